#pragma once
// The drawing surface of a plot picture, legend picture or printer page: a user
// scale, a pen and fill state, a current position and the drawing primitives.
//
// Every surface shares the rules kept in this class (state checks, the current
// position, the arc sweep); implementations only render. Rules in short:
// - Scale: user coordinates map linearly onto the device; y grows upward when
//   ScaleHeight is negative. SetTwipsScale() is the device's own scale (twips from
//   the top-left corner), also the scale of a new surface.
// - Colours are 0x00BBGGRR; the high byte of a value is ignored.
// - DrawMode 13 copies, 10 draws not-XOR (drawing twice restores the pixels).
//   Text is always drawn copying.
// - DrawStyle 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 invisible.
//   Dashed styles only at DrawWidth 1: a wider pen draws styles 1-4 solid.
//   Style 5 hides outlines and lines at any width; fills and dots still draw.
// - FillStyle 0 solid, 1 transparent, 2 horizontal, 3 vertical, 4 upward
//   diagonal, 5 downward diagonal, 6 cross, 7 diagonal cross; hatches follow the
//   device (an upward diagonal rises to the right as seen), gaps stay untouched.
// - DrawWidth is in device pixels, kept within 1..kMaxDrawWidth.
// - Position: lines and boxes leave it at their second point, points and round
//   shapes at their centre, Print without line end just after the text, with a
//   line end at ScaleLeft one text height lower; Cls at (0, 0).
// - Invalid values never reach the device: a setter given a code outside its
//   range keeps the old value, a primitive with a coordinate that is not finite
//   or a negative radius draws nothing and leaves the position alone.
// - Radii of circles and arcs are measured along x, so a circle stays round on
//   the device; an ellipse's semi-axes are along x and along y.
// - Arcs and pies run counter-clockwise in user coordinates (0 = +x, pi/2 = +y)
//   from a0 to a1; a1 below a0 wraps through 0; a sweep of 2 pi or more is the
//   full circle, a zero sweep draws nothing.
// - Text is one line with its top-left corner at the current position; a line
//   break inside it is drawn as a blank.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Colour.h"
#include "platform/FontSpec.h"

namespace tv {

inline constexpr int16_t kCopyPen = 13;
inline constexpr int16_t kNotXorPen = 10;

inline constexpr int16_t kDrawSolid = 0;
inline constexpr int16_t kDrawDash = 1;
inline constexpr int16_t kDrawDot = 2;
inline constexpr int16_t kDrawDashDot = 3;
inline constexpr int16_t kDrawDashDotDot = 4;
inline constexpr int16_t kDrawInvisible = 5;

inline constexpr int16_t kFillSolid = 0;
inline constexpr int16_t kFillTransparent = 1;
inline constexpr int16_t kFillHorizontal = 2;
inline constexpr int16_t kFillVertical = 3;
inline constexpr int16_t kFillUpwardDiagonal = 4;
inline constexpr int16_t kFillDownwardDiagonal = 5;
inline constexpr int16_t kFillCross = 6;
inline constexpr int16_t kFillDiagonalCross = 7;

inline constexpr int16_t kMaxDrawWidth = 100;

// One outline of a batch: a line from (x1, y1) to (x2, y2), or a circle or an
// arc (from a0 to a1) about (x1, y1) of radius r.
struct Outline {
  enum class Kind : uint8_t { Line, Circle, Arc };
  Kind kind = Kind::Line;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double r = 0, a0 = 0, a1 = 0;
  Rgb colour = 0;
};

class Surface {
 public:
  virtual ~Surface() = default;
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  // User scale: (x1, y1) is the top-left corner, (x2, y2) the bottom-right one.
  // A zero or non-finite width or height is refused (the scale stays).
  void Scale(double x1, double y1, double x2, double y2);
  void SetTwipsScale();
  double ScaleLeft() const { return scaleLeft_; }
  double ScaleTop() const { return scaleTop_; }
  double ScaleWidth() const { return scaleWidth_; }
  double ScaleHeight() const { return scaleHeight_; }

  // Device size in pixels, and the mapping between user units and pixels.
  double DeviceWidth() const { return deviceWidth_; }
  double DeviceHeight() const { return deviceHeight_; }
  // Asked for every place a page's layout weighs: defined here, to be inlined.
  double DeviceX(double x) const { return (x - scaleLeft_) * deviceWidth_ / scaleWidth_; }
  double DeviceY(double y) const { return (y - scaleTop_) * deviceHeight_ / scaleHeight_; }
  double UserX(double px) const { return scaleLeft_ + px * scaleWidth_ / deviceWidth_; }
  double UserY(double py) const { return scaleTop_ + py * scaleHeight_ / deviceHeight_; }
  double PixelsPerUnitX() const { return deviceWidth_ / std::fabs(scaleWidth_); }  // positive
  double PixelsPerUnitY() const { return deviceHeight_ / std::fabs(scaleHeight_); }
  // Twips a device pixel (a point is 20 twips), whatever the user scale.
  double TwipsPerPixel() const { return twipsPerPixel_; }

  Rgb ForeColor() const { return foreColor_; }
  Rgb BackColor() const { return backColor_; }
  Rgb FillColor() const { return fillColor_; }
  void SetForeColor(Rgb c) { foreColor_ = c & 0xFFFFFF; }
  void SetBackColor(Rgb c) { backColor_ = c & 0xFFFFFF; }
  void SetFillColor(Rgb c) { fillColor_ = c & 0xFFFFFF; }

  int16_t FillStyle() const { return fillStyle_; }
  int16_t DrawMode() const { return drawMode_; }
  int16_t DrawStyle() const { return drawStyle_; }
  int16_t DrawWidth() const { return drawWidth_; }
  void SetFillStyle(int style);  // 0..7, else kept
  void SetDrawMode(int mode);    // 10 or 13, else kept
  void SetDrawStyle(int style);  // 0..5, else kept
  void SetDrawWidth(int width);  // clamped to 1..kMaxDrawWidth

  const FontSpec& Font() const { return font_; }
  void SetFont(const FontSpec& font);  // size clamped to 1..1000 points (kept if not finite)

  double CurrentX() const { return currentX_; }
  double CurrentY() const { return currentY_; }
  void SetCurrentX(double x);  // not finite: kept
  void SetCurrentY(double y);

  // Paints the whole surface in BackColor and moves the position to (0, 0).
  void Cls();
  // A dot of DrawWidth pixels.
  void PSet(double x, double y) { PSet(x, y, foreColor_); }
  void PSet(double x, double y, Rgb c);
  void Line(double x1, double y1, double x2, double y2) { Line(x1, y1, x2, y2, foreColor_); }
  void Line(double x1, double y1, double x2, double y2, Rgb c);
  // From the current position.
  void LineTo(double x, double y) { LineTo(x, y, foreColor_); }
  void LineTo(double x, double y, Rgb c);
  // Outline in c, interior by FillStyle and FillColor.
  void Box(double x1, double y1, double x2, double y2) { Box(x1, y1, x2, y2, foreColor_); }
  void Box(double x1, double y1, double x2, double y2, Rgb c);
  // Filled with c whatever the fill settings.
  void FilledBox(double x1, double y1, double x2, double y2) {
    FilledBox(x1, y1, x2, y2, foreColor_);
  }
  void FilledBox(double x1, double y1, double x2, double y2, Rgb c);
  void Circle(double cx, double cy, double r) { Circle(cx, cy, r, foreColor_); }
  void Circle(double cx, double cy, double r, Rgb c);
  void Ellipse(double cx, double cy, double rx, double ry) { Ellipse(cx, cy, rx, ry, foreColor_); }
  void Ellipse(double cx, double cy, double rx, double ry, Rgb c);
  // Outline only, never filled.
  void Arc(double cx, double cy, double r, double a0, double a1) {
    Arc(cx, cy, r, a0, a1, foreColor_);
  }
  void Arc(double cx, double cy, double r, double a0, double a1, Rgb c);
  // Arc with both radii to the centre, interior by FillStyle and FillColor.
  void Pie(double cx, double cy, double r, double a0, double a1) {
    Pie(cx, cy, r, a0, a1, foreColor_);
  }
  void Pie(double cx, double cy, double r, double a0, double a1, Rgb c);

  // Runs work(part) once for every part 0..parts-1 on up to `threads` threads
  // at once; returns when all are done. Empty, everything is drawn here.
  // What a surface keeps from one batch of a drawing to the next goes in
  // `kept`, and is given back when the last copy of the SideBySide goes.
  struct SideBySide {
    using Run = std::function<void(int parts, const std::function<void(int)>& work)>;
    SideBySide() : threads(0) {}
    SideBySide(int threadsAtOnce, Run runParts)
        : threads(threadsAtOnce),
          run(std::move(runParts)),
          kept(std::make_shared<std::shared_ptr<void>>()) {}
    int threads;
    Run run;
    std::shared_ptr<std::shared_ptr<void>> kept;
    explicit operator bool() const { return threads > 1 && run != nullptr; }
    void operator()(int parts, const std::function<void(int)>& work) const { run(parts, work); }
  };
  // Draws the outlines in their order, as Line, Circle and Arc would one by one.
  // Given sideBySide, a surface may share them out where every pixel comes out
  // as it would one by one.
  void Outlines(const std::vector<Outline>& outlines, const SideBySide& sideBySide = {});

  // Draws parts 0..parts-1 as draw(part, surface) would draw them one after
  // another on this surface. Given sideBySide, a surface may draw each part on
  // a layer of its own that starts in this surface's state, the layers side by
  // side, and lay them on in their order. So a part must draw only opaque
  // pixels that do not depend on what lies below (no not-XOR, no hatches, no
  // text), never start from the position it finds, and leave the state as it
  // found it but for the position.
  using PartDrawing = std::function<void(int part, Surface& on)>;
  void DrawParts(int parts, const PartDrawing& draw, const SideBySide& sideBySide = {});

  // While held, a surface may keep its device open between primitives (what is
  // drawn is the same); one hold at a time, released before anything else
  // reads the device. See SurfaceHold.
  virtual void HoldDevice(bool held) { (void)held; }

  // Text in ForeColor and Font (Windows-1252 bytes).
  void Print(std::string_view text, bool lineEnd = true);
  // Signed like ScaleWidth and ScaleHeight; the height is that of one line.
  double TextWidth(std::string_view text) const;
  double TextHeight(std::string_view text = {}) const;
  // How far right, in device pixels, the text printed since the last Cls
  // reaches (0 when none was), whether or not the device holds all of it.
  double TextRight() const { return textRight_; }

  // The counter-clockwise sweep from a0 to a1 by the rule above; negative when
  // an angle is not finite.
  static double ArcSweep(double a0, double a1);

 protected:
  // A new surface has the twips scale of its device.
  Surface(double deviceWidth, double deviceHeight, double twipsPerPixel);
  // A resize keeps a user scale (its units stretch) and follows a twips scale.
  void SetDeviceSize(double width, double height);

  // Rendering, in user coordinates, after the checks; the position has already
  // moved. sweep is the checked counter-clockwise sweep (0 < sweep <= 2 pi).
  virtual void RenderCls() = 0;
  virtual void RenderPoint(double x, double y, Rgb c) = 0;
  virtual void RenderLine(double x1, double y1, double x2, double y2, Rgb c) = 0;
  virtual void RenderBox(double x1, double y1, double x2, double y2, Rgb c, bool filled) = 0;
  virtual void RenderCircle(double cx, double cy, double r, Rgb c) = 0;
  virtual void RenderEllipse(double cx, double cy, double rx, double ry, Rgb c) = 0;
  virtual void RenderArc(double cx, double cy, double r, double a0, double a1, double sweep, Rgb c,
                         bool pie) = 0;
  virtual void RenderText(double x, double y, const std::string& text, bool lineEnd) = 0;
  // The checked outlines of a batch (an arc's sweep ArcSweep(a0, a1) above 0);
  // by default rendered one by one.
  virtual void RenderOutlines(const std::vector<Outline>& outlines, const SideBySide& sideBySide);
  void RenderOutline(const Outline& o);
  // By default the parts one after another on this surface.
  virtual void RenderParts(int parts, const PartDrawing& draw, const SideBySide& sideBySide);
  // Takes the scale, colours, styles, font and position of another surface.
  void TakeStateOf(const Surface& other);
  // No position until something is drawn; whether there is one.
  void ForgetPosition();
  bool HasPosition() const;
  // Unsigned extents of one line of text in user units.
  virtual double MeasureTextWidth(const std::string& text) const = 0;
  virtual double MeasureTextHeight() const = 0;

 private:
  void MoveTo(double x, double y) {
    currentX_ = x;
    currentY_ = y;
  }
  void DrawArc(double cx, double cy, double r, double a0, double a1, Rgb c, bool pie);

  double deviceWidth_;
  double deviceHeight_;
  double twipsPerPixel_;
  bool twipsScale_ = true;
  double scaleLeft_ = 0;
  double scaleTop_ = 0;
  double scaleWidth_ = 1;
  double scaleHeight_ = 1;
  Rgb foreColor_ = kBlack;
  Rgb backColor_ = kWhite;
  Rgb fillColor_ = kBlack;
  int16_t fillStyle_ = kFillTransparent;
  int16_t drawMode_ = kCopyPen;
  int16_t drawStyle_ = kDrawSolid;
  int16_t drawWidth_ = 1;
  FontSpec font_;
  double textRight_ = 0;
  double currentX_ = 0;
  double currentY_ = 0;
};

// Holds a surface's device open for the lifetime of the object.
class SurfaceHold {
 public:
  explicit SurfaceHold(Surface& s) : s_(s) { s_.HoldDevice(true); }
  ~SurfaceHold() { s_.HoldDevice(false); }
  SurfaceHold(const SurfaceHold&) = delete;
  SurfaceHold& operator=(const SurfaceHold&) = delete;

 private:
  Surface& s_;
};

}  // namespace tv
