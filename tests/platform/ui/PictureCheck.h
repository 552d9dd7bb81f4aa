#pragma once
// Pictures compared with the control images kept in tests/controls, within a
// small tolerance: a pixel differs when one of its channels differs by more
// than the channel tolerance, and a picture matches while no more than the
// allowed count of pixels differ. That takes up the last bit of a blend or of
// a glyph's edge, never a symbol moved by a pixel or a circle left out.
//
// Every picture is saved in the build's pictures folder to be looked at. On a
// mismatch a difference image is saved beside it (NAME-difference.png: the
// differing pixels red on a pale copy of the control) and the failure names the
// control, the picture and the difference image.
//
// TARVELIN_WRITE_CONTROLS=1 in the environment writes the controls instead of
// comparing: for a new picture, or after a drawing was changed on purpose. Look
// at every rewritten control before committing it.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

namespace tv::pictures {

struct Tolerance {
  int channel = 8;  // of 255
  int pixels = 4;
};

::testing::AssertionResult MatchesControl(const QImage& picture, const QString& name,
                                          Tolerance tolerance = {});

// The pixels of `picture` that stray from `control` beyond the tolerance; -1
// when their sizes differ. `difference`, when given, is made the difference image.
long long DifferingPixels(const QImage& picture, const QImage& control, int channelTolerance,
                          QImage* difference = nullptr);

}  // namespace tv::pictures
