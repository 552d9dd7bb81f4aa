#pragma once
// Pages printed to PDF by the program's printer and read back with poppler's
// tools: the sheet set up, its words where pdftotext finds them, its first
// page rendered by pdftoppm.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <string>
#include <vector>

#include "platform/Services.h"
#include "platform/qt/QtPrinter.h"

namespace tv::printed_pdf {

inline QString Pdftotext() { return QStandardPaths::findExecutable("pdftotext"); }
inline QString Pdftoppm() { return QStandardPaths::findExecutable("pdftoppm"); }

// A sheet printed without a printer, as the program makes it: A4 upright with
// margins of 12 and 15 mm unless told otherwise, at the resolution given;
// `ownMargins` keeps the margins the program's printer gives the sheet.
inline void UsePdfSheet(QtPrinter& printer, const QString& file, int dpi,
                        QPageLayout::Orientation orientation = QPageLayout::Portrait,
                        QPageSize::PageSizeId paper = QPageSize::A4, bool ownMargins = false) {
  QPrinter& device = printer.Device();
  device.setOutputFormat(QPrinter::PdfFormat);
  device.setOutputFileName(file);
  device.setResolution(dpi);
  device.setPageSize(QPageSize(paper));
  device.setPageOrientation(orientation);
  if (!ownMargins) device.setPageMargins(QMarginsF(12, 15, 12, 15), QPageLayout::Millimeter);
  Platform().printer = &printer;
}

// The first page of a PDF as pdftoppm renders it at dpi, written beside `stem`;
// a null image when it could not be rendered.
inline QImage RenderPdf(const QString& tool, const QString& pdf, const QString& stem, double dpi) {
  QProcess render;
  render.start(tool, {"-r", QString::number(dpi), "-png", "-singlefile", pdf, stem});
  if (!render.waitForFinished(60000) || render.exitCode() != 0) {
    ADD_FAILURE() << "pdftoppm: " << render.readAllStandardError().toStdString();
    return QImage();
  }
  return QImage(stem + ".png");
}

// A word of a PDF page where pdftotext finds it: points from the sheet's top
// left, y downwards.
struct PdfWord {
  std::string text;
  double left, top, right, bottom;
};

inline std::vector<PdfWord> PdfWords(const QString& tool, const QString& pdf, const QString& out) {
  QProcess run;
  run.start(tool, {"-bbox", pdf, out});
  if (!run.waitForFinished(60000) || run.exitCode() != 0) {
    ADD_FAILURE() << "pdftotext: " << run.readAllStandardError().toStdString();
    return {};
  }
  QFile f(out);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QString html = QString::fromUtf8(f.readAll());
  static const QRegularExpression word(
      "<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" "
      "yMax=\"([-0-9.]+)\">([^<]*)</word>");
  std::vector<PdfWord> words;
  for (auto it = word.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    QString text = m.captured(5);
    text.replace("&lt;", "<")
        .replace("&gt;", ">")
        .replace("&quot;", "\"")
        .replace("&apos;", "'")
        .replace("&amp;", "&");
    // Ligatures (fi) read as their letters.
    text = text.normalized(QString::NormalizationForm_KC);
    words.push_back({text.toStdString(), m.captured(1).toDouble(), m.captured(2).toDouble(),
                     m.captured(3).toDouble(), m.captured(4).toDouble()});
  }
  return words;
}

// The words of a text, cut at blanks, tabs and line ends.
inline std::vector<std::string> WordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (const char ch : text + " ") {
    if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += ch;
    }
  }
  return words;
}

}  // namespace tv::printed_pdf
