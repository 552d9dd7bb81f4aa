#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "../../printing/ui/PrintedPdf.h"
#include "geometry/Constants.h"
#include "platform/FontSpec.h"
#include "platform/qt/PrinterSurface.h"

namespace tv {
namespace {

// What a plot page draws: the net frame, a filled disc, a girdle in not-XOR
// mode, hatches, dashes and text beside the net.
void DrawPage(PrinterSurface& page) {
  const double w = page.ScaleWidth();
  const double h = page.ScaleHeight();
  // The net's centre in the middle of the page, its radius 1000 units over 6 cm.
  const double f = 2000.0 / (6 * 567);
  page.Scale(-w / 2 * f, h / 2 * f, w / 2 * f, -h / 2 * f);
  page.SetFillStyle(kFillSolid);
  page.SetFillColor(MakeRgb(255, 255, 200));
  page.SetDrawWidth(2);
  page.Circle(0, 0, 1000);
  page.SetDrawWidth(1);
  page.Line(-50, 0, 50, 0);
  page.Line(0, -50, 0, 50);
  page.Line(0, 1000, 0, 1050);
  page.SetDrawMode(kNotXorPen);
  page.SetDrawStyle(kDrawDash);
  page.Arc(1500, 0, 1802.8, 2.16, 4.12, MakeRgb(255, 0, 0));
  page.SetDrawMode(kCopyPen);
  page.SetDrawStyle(kDrawSolid);
  page.SetFillStyle(kFillDownwardDiagonal);
  page.SetFillColor(MakeRgb(0, 0, 255));
  page.Pie(0, 0, 400, 0.5, 1.2);
  page.SetCurrentX(1150);
  page.SetCurrentY(900);
  page.Print("Tarvelin legend \xB0", true);
  page.SetCurrentX(1150);
  page.Print("second line", true);
}

// A4 at 600 dots an inch, with margins of 10 mm.
void SetUpA4(QPdfWriter& writer) {
  writer.setResolution(600);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

TEST(PrinterSurface, WritesAPdfPageInTwipsUntilGivenAScale) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("page.pdf");
  {
    QPdfWriter writer(path);
    SetUpA4(writer);
    PrinterSurface page(&writer);
    ASSERT_TRUE(page.IsReady());
    // A4 is 210 mm wide: less the margins 190 mm, 10772 twips (1440 per inch).
    EXPECT_NEAR(page.ScaleWidth(), 190 / 25.4 * 1440, 30);
    EXPECT_NEAR(page.ScaleHeight(), 277 / 25.4 * 1440, 30);
    DrawPage(page);
    EXPECT_LT(page.TextHeight(), 0);
    EXPECT_GT(page.TextWidth("abc"), 0);
    EXPECT_TRUE(page.EndDoc());
    // Drawing after the end is ignored.
    page.Circle(0, 0, 10);
    EXPECT_FALSE(page.EndDoc());
  }
  QFile pdf(path);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  QByteArray bytes = pdf.readAll();
  EXPECT_GT(bytes.size(), 1000);
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  EXPECT_TRUE(bytes.contains("%%EOF"));

#ifdef TARVELIN_OUTPUT
  QDir().mkpath(TARVELIN_OUTPUT);
  QFile::remove(QString(TARVELIN_OUTPUT) + "/printer-page.pdf");
  QFile::copy(path, QString(TARVELIN_OUTPUT) + "/printer-page.pdf");
#endif
}

// A tab steps on by the font it is printed in, so that a table printed small
// is narrower; each word stands where the width measured for it ends.
TEST(PrinterSurface, TabsStepOnByTheSizeOfTheFont) {
  const QString pdftotext = printed_pdf::Pdftotext();
  ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) is needed";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("tabs.pdf");
  const std::string line = "\t\t\t(Normalised)";
  constexpr double kMargin = 10 / 25.4 * 72;  // points
  struct Printed {
    float size;
    double left, top, width;  // twips
  } printed[] = {{12, 500, 1000, 0}, {6, 500, 2000, 0}};
  {
    QPdfWriter writer(path);
    SetUpA4(writer);
    PrinterSurface page(&writer);
    ASSERT_TRUE(page.IsReady());
    for (Printed& p : printed) {
      FontSpec font;
      font.size = p.size;
      page.SetFont(font);
      p.width = page.TextWidth(line);
      page.SetCurrentX(p.left);
      page.SetCurrentY(p.top);
      page.Print(line, true);
    }
    EXPECT_TRUE(page.EndDoc());
  }
  EXPECT_NEAR(printed[1].width / printed[0].width, 0.5, 0.05);
  const std::vector<printed_pdf::PdfWord> words =
      printed_pdf::PdfWords(pdftotext, path, dir.filePath("tabs.html"));
  std::vector<double> rights;
  for (const printed_pdf::PdfWord& w : words)
    if (w.text == "(Normalised)") rights.push_back(w.right);
  ASSERT_EQ(rights.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i)
    EXPECT_NEAR(rights[i], kMargin + (printed[i].left + printed[i].width) / 20, 2) << i;
}

}  // namespace
}  // namespace tv
