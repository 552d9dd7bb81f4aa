/*
 * Compares a rendered picture with a stored control image, allowing a set distance per channel and
 * a set number of pixels beyond it. MatchesControl saves the picture first, then either writes it
 * as the new control or has DifferingPixels count the differences and paint them. The painted
 * image is saved only when the check fails for too many differing pixels.
 */
#include "PictureCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <algorithm>
#include <cstdlib>

namespace tv::pictures {

namespace {

// Unset, empty and "0" mean compare; any other value, even "no", writes the controls.
bool WritingControls() {
  const QByteArray v = qgetenv("TARVELIN_WRITE_CONTROLS");
  return !v.isEmpty() && v != "0";
}

// The largest single difference, not the sum: (10, 20, 30) against (12, 15, 30) at equal alpha
// gives 5.
int ChannelDistance(QRgb a, QRgb b) {
  const int d[] = {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))};
  int most = 0;
  for (int x : d) most = std::max(most, x);
  return most;
}

}  // namespace

// Returns -1 for pictures of different sizes, before `difference` is touched. A pixel counts only
// when its distance exceeds the tolerance, so one exactly at it passes.
long long DifferingPixels(const QImage& picture, const QImage& control, int channelTolerance,
                          QImage* difference) {
  if (picture.size() != control.size()) return -1;
  // Both pictures need the same 32-bit layout, since the rows below are read as QRgb.
  const QImage a = picture.convertToFormat(QImage::Format_ARGB32);
  const QImage b = control.convertToFormat(QImage::Format_ARGB32);
  if (difference) *difference = QImage(b.size(), QImage::Format_RGB32);
  long long differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    auto* pd = difference ? reinterpret_cast<QRgb*>(difference->scanLine(y)) : nullptr;
    for (int x = 0; x < a.width(); ++x) {
      const bool differs = ChannelDistance(pa[x], pb[x]) > channelTolerance;
      differing += differs;
      if (pd) {
        // The control is faded to its lightest quarter, black becoming 255 - 63 = 192 and white
        // staying 255, so that the red pixels stand out.
        const int grey = 255 - (255 - qGray(pb[x])) / 4;
        pd[x] = differs ? qRgb(255, 0, 0) : qRgb(grey, grey, grey);
      }
    }
  }
  return differing;
}

::testing::AssertionResult MatchesControl(const QImage& picture, const QString& name,
                                          Tolerance tolerance) {
  const QString outputs = TARVELIN_OUTPUT;
  const QString controls = TARVELIN_CONTROLS;
  const QString saved = outputs + "/" + name;
  const QString control = controls + "/" + name;
  const QString difference = outputs + "/" + QFileInfo(name).completeBaseName() + "-difference.png";
  if (picture.isNull())
    return ::testing::AssertionFailure() << "no picture for " << name.toStdString();
  // Saved before any comparison, so the picture can be looked at when the check fails or no
  // control exists yet.
  if (!QDir().mkpath(outputs) || !picture.save(saved))
    return ::testing::AssertionFailure() << "cannot save " << saved.toStdString();
  // A marked image from an earlier run would otherwise remain beside a picture that now matches.
  QFile::remove(difference);
  // In this mode the picture becomes the control and the check succeeds without comparing
  // anything.
  if (WritingControls()) {
    if (!QDir().mkpath(controls) || !picture.save(control))
      return ::testing::AssertionFailure() << "cannot write the control " << control.toStdString();
    return ::testing::AssertionSuccess();
  }
  const QImage expected(control);
  // Null when the control is missing or cannot be read as an image.
  if (expected.isNull())
    return ::testing::AssertionFailure()
           << "no control image " << control.toStdString() << " for " << saved.toStdString()
           << " (TARVELIN_WRITE_CONTROLS=1 writes it)";
  QImage marked;
  const long long differing = DifferingPixels(picture, expected, tolerance.channel, &marked);
  // Only a size mismatch gives a negative count, so the message names both sizes.
  if (differing < 0)
    return ::testing::AssertionFailure()
           << saved.toStdString() << " is " << picture.width() << "x" << picture.height()
           << ", its control " << control.toStdString() << " " << expected.width() << "x"
           << expected.height();
  // The limit itself is allowed: with 0 a single differing pixel fails, with 5 the sixth does.
  if (differing > tolerance.pixels) {
    marked.save(difference);
    return ::testing::AssertionFailure()
           << differing << " pixels of " << saved.toStdString() << " differ from "
           << control.toStdString() << " by more than " << tolerance.channel
           << " in a channel (at most " << tolerance.pixels
           << " may); the differences are marked in " << difference.toStdString();
  }
  return ::testing::AssertionSuccess();
}

}  // namespace tv::pictures
