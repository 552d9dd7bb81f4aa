// The preview boxes of the preferences dialog, drawn from its working state.
// The axis lines of the net style, rose axes and colour previews (lineCross)
// are drawn with their boxes rather than kept as controls of their own.
#include <cmath>
#include <span>

#include "AppState.h"
#include "geometry/Constants.h"
#include "platform/Surface.h"
#include "shell/PreferencesDialog.h"
#include "shell/SymbolSelect.h"
#include "stereonet/SymbolPreview.h"

namespace tv {

namespace {

constexpr int kPlotColoursRow = 17;
constexpr int kSimpleRoseRow = 16;
// Plot box k from 3 up takes its colour and style from symbol row k + 21, so box 3 reads row 24
// and box 17 row 38.
constexpr int kFillRowOffset = 21;
constexpr Rgb kBoxBackground = kWhite;

// Symbols are drawn in the palette being edited, which is the program's only
// once OK has written it back; the program's palette is back afterwards.
class WorkingPalette {
 public:
  // saved_ is filled in the initialiser, before the body overwrites the setting, so it holds the
  // program's palette and not the working one.
  explicit WorkingPalette(const Palette& working) : saved_(App().settings.ColourArray) {
    App().settings.ColourArray = working;
  }
  // Runs on every way out of the painting method, an exception included, so the guard has to live
  // until the last drawing call.
  ~WorkingPalette() { App().settings.ColourArray = saved_; }
  WorkingPalette(const WorkingPalette&) = delete;
  WorkingPalette& operator=(const WorkingPalette&) = delete;

 private:
  Palette saved_;
};

// Every other preview box: -100..100 both ways, y up, cleared in `background`.
void Prepare(Surface& box, Rgb background) {
  box.Scale(-100, 100, 100, -100);
  box.SetBackColor(background);
  box.SetDrawMode(kCopyPen);
  box.SetDrawStyle(kDrawSolid);
  box.SetDrawWidth(1);
  box.SetFillStyle(kFillTransparent);
  box.Cls();
}

// A shape's outline and interior, then the surface's plain state again.
void Swatch(Surface& box, Rgb fill, int16_t fillStyle, Rgb border) {
  // Box is passed only the border colour, so the fill colour and style must be set on the surface
  // before it is called.
  box.SetFillColor(fill);
  box.SetFillStyle(fillStyle);
  box.Box(-70, -60, 70, 60, border);
  box.SetFillStyle(kFillTransparent);
}

void Disc(Surface& box, double r, Rgb fill, Rgb border, bool outlined) {
  box.SetFillColor(fill);
  box.SetFillStyle(kFillSolid);
  // Without an outline the circle is drawn in the invisible style, which drops the border but
  // leaves the filled interior.
  if (!outlined) box.SetDrawStyle(kDrawInvisible);
  box.Circle(0, 0, r, border);
  box.SetDrawStyle(kDrawSolid);
  box.SetFillStyle(kFillTransparent);
}

// Marks from radius `from` to `to` at each azimuth (radians clockwise from north).
void Ticks(Surface& box, std::span<const double> azimuths, double from, double to, Rgb c) {
  // Azimuth 0 points up, so x comes from the sine and y from the cosine: kPi / 2 from 80 to 92
  // gives a mark from (80, 0) to (92, 0).
  for (const double az : azimuths) {
    const double s = std::sin(az), k = std::cos(az);
    box.Line(from * s, from * k, to * s, to * k, c);
  }
}

}  // namespace

// SlotRow maps the slot to its row in the working table; a slot without a row is left unpainted.
// The plot colours are looked up here with white and black as fallbacks, while the symbol's own
// colour is handed on as an index, which is why the palette has to be swapped first.
void PreferencesModel::PaintSymbolSlot(Surface& box, int k) const {
  const int row = SlotRow(k);
  if (row < 0) return;
  const Rgb back = WorkColour(workSymbols_(kPlotColoursRow, 0)).value_or(kBoxBackground);
  const Rgb fore = WorkColour(workSymbols_(kPlotColoursRow, 1)).value_or(kBlack);
  WorkingPalette palette(workColours_);
  PaintSymbolPreview(box, back, fore, workSymbols_(row, 0), workSymbols_(row, 1),
                     workSymbols_(row, 2));
}

void PreferencesModel::PaintSymbolType(Surface& box, int k) const {
  if (k < 0 || k >= kSymbolTypeBoxes) return;
  WorkingPalette palette(workColours_);
  PaintSymbolTypeBox(box, static_cast<int16_t>(k), kBoxBackground);
}

void PreferencesModel::PaintLineItem(Surface& box, int k) const {
  if (k < 0 || k >= kPrefLineItems) return;
  Prepare(box, WorkColour(workSymbols_(kPlotColoursRow, 0)).value_or(kBoxBackground));
  // Girdle items keep their colour in an array of their own, while the contour items after them
  // use field 0 of symbol row k - 1.
  const int16_t index = k < kPrefGirdleItems ? workGirdleColours_[static_cast<std::size_t>(k)]
                                             : workSymbols_(k - 1, 0);
  const std::optional<Rgb> colour = WorkColour(index);
  if (!colour) return;
  const LineSample& sample = samples_[static_cast<std::size_t>(k)];
  // Samples count line styles from 1 and the surface from 0, so sample style 1 is drawn in style
  // 0.
  box.SetDrawStyle(sample.style - 1);
  box.SetDrawWidth(sample.width);
  box.Line(-85, 0, 85, 0, *colour);
  box.SetDrawStyle(kDrawSolid);
  box.SetDrawWidth(1);
}

void PreferencesModel::PaintLineStyle(Surface& box, int k) const {
  if (k < 0 || k >= kPrefLineStyles) return;
  Prepare(box, kBoxBackground);
  box.SetDrawStyle(k);
  box.Line(-85, 0, 85, 0, kBlack);
  box.SetDrawStyle(kDrawSolid);
}

// Boxes 1 and 2 preview the plot's background and axis colours as a rectangle and a disc with axis
// lines; box 0 and the boxes from 3 up show a fill swatch. A fill or axis colour outside the
// palette leaves the box cleared and empty.
void PreferencesModel::PaintPlotBox(Surface& box, int k) const {
  if (k < 0 || k >= kPrefPlotBoxes) return;
  const std::optional<Rgb> back = WorkColour(workSymbols_(kPlotColoursRow, 0));
  const std::optional<Rgb> axes = WorkColour(workSymbols_(kPlotColoursRow, 1));
  if (k == 1 || k == 2) {
    Prepare(box, kBoxBackground);
    if (!back || !axes) return;
    if (k == 1) {
      Swatch(box, *back, kFillSolid, *axes);
      box.Line(-70, 0, 70, 0, *axes);
      box.Line(0, -60, 0, 60, *axes);
    } else {
      Disc(box, 70, *back, *axes, true);
      box.Line(-70, 0, 70, 0, *axes);
      box.Line(0, -70, 0, 70, *axes);
    }
    return;
  }
  Prepare(box, k == 0 ? back.value_or(kBoxBackground) : kBoxBackground);
  const int row = k == 0 ? kSimpleRoseRow : k + kFillRowOffset;
  const std::optional<Rgb> fill = WorkColour(workSymbols_(row, 0));
  const int16_t style = workSymbols_(row, 1);
  // A fill this program cannot draw leaves the swatch out.
  if (!fill || style < kFillSolid || style > kFillDiagonalCross) return;
  // From box 15 on the outline takes the fill's colour; the swatches before it are outlined in
  // black.
  Swatch(box, *fill, style, k >= 15 ? *fill : kBlack);
}

void PreferencesModel::PaintPattern(Surface& box, int k) const {
  if (k < 0 || k >= kPrefPatternBoxes) return;
  Prepare(box, kBoxBackground);
  // The style comes from the table ClickPattern reads, so the picture shows the pattern a click
  // stores.
  Swatch(box, kBlack, kPatternFillStyles[k], kBlack);
}

void PreferencesModel::PaintAxes(Surface& box, int k) const {
  if (k < 0 || k >= kPrefAxesStyles) return;
  Prepare(box, kBoxBackground);
  const std::optional<Rgb> back = WorkColour(workSymbols_(kPlotColoursRow, 0));
  const std::optional<Rgb> axes = WorkColour(workSymbols_(kPlotColoursRow, 1));
  if (!back || !axes) return;
  const Rgb a = *axes;
  Disc(box, 80, *back, a, true);
  switch (k) {
    case 0:
      box.Line(-8, 0, 8, 0, a);
      box.Line(0, -8, 0, 8, a);
      break;
    case 1: {
      box.Line(-8, 0, 8, 0, a);
      box.Line(0, -8, 0, 8, a);
      // North is left out, since the line after the switch draws it for every style.
      const double around[] = {kPi / 2, kPi, 3 * kPi / 2};
      Ticks(box, around, 80, 92, a);
      break;
    }
    case 2:
      box.Line(-80, 0, 80, 0, a);
      box.Line(0, -80, 0, 80, a);
      for (int d = 20; d <= 60; d += 20) {
        box.Line(-4, d, 4, d, a);
        box.Line(-4, -d, 4, -d, a);
        box.Line(d, -4, d, 4, a);
        box.Line(-d, -4, -d, 4, a);
      }
      break;
    default:
      // Nine diameters 20 degrees apart make 18 rays; i stops at 8 because t = kPi would repeat
      // the first diameter.
      for (int i = 0; i < 9; ++i) {
        const double t = i * kPi / 9;
        box.Line(80 * std::cos(t), 80 * std::sin(t), -80 * std::cos(t), -80 * std::sin(t), a);
      }
      break;
  }
  box.Line(0, 80, 0, 92, a);  // north
}

void PreferencesModel::PaintRoseAxes(Surface& box, int k) const {
  if (k < 0 || k >= kPrefAxesStyles) return;
  Prepare(box, kBoxBackground);
  const std::optional<Rgb> back = WorkColour(workSymbols_(kPlotColoursRow, 0));
  const std::optional<Rgb> axes = WorkColour(workSymbols_(kPlotColoursRow, 1));
  if (!back || !axes) return;
  const Rgb a = *axes;
  Disc(box, 70, *back, a, workRoseOuterCircle_);
  const double quadrants[] = {0, kPi / 2, kPi, 3 * kPi / 2};
  switch (k) {
    case 0:
      box.Line(0, -70, 0, 70, a);
      box.Line(-70, 0, 70, 0, a);
      break;
    case 1:
      Ticks(box, quadrants, 70, 80, a);
      break;
    case 2:
      // Only azimuth 0 is passed, so this style has a single tick at north.
      Ticks(box, std::span<const double>(quadrants).first(1), 70, 80, a);
      break;
    default: {
      const double octants[] = {0,   kPi / 4,     kPi / 2,     3 * kPi / 4,
                                kPi, 5 * kPi / 4, 3 * kPi / 2, 7 * kPi / 4};
      Ticks(box, octants, 70, 80, a);
      // The compass marks: an "N" above the north tick.
      if (workShowCompass_) {
        box.Line(-6, 82, -6, 98, a);
        box.Line(-6, 98, 6, 82, a);
        box.Line(6, 82, 6, 98, a);
      }
      break;
    }
  }
}

}  // namespace tv
