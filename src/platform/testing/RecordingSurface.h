#pragma once
// A surface that draws nothing and remembers every primitive with the state it
// was drawn in. Text metrics are fixed: 10 units per character, 20 units a
// line, signed like the scale.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/Surface.h"

namespace tv {

enum class DrawKind { Cls, Point, Line, Box, FilledBox, Circle, Ellipse, Arc, Pie, Text };

struct DrawCall {
  DrawKind kind = DrawKind::Cls;
  // Line and box: the two points. Point and round shapes: the centre in (x1, y1).
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double r = 0;           // circle, arc and pie radius
  double rx = 0, ry = 0;  // ellipse semi-axes
  double a0 = 0, a1 = 0;  // arc and pie angles as given
  double sweep = 0;       // their counter-clockwise sweep
  std::string text;       // printed text
  bool lineEnd = false;
  Rgb colour = 0;  // line colour; ForeColor for text; BackColor for Cls
  int16_t drawMode = 0, drawStyle = 0, drawWidth = 0, fillStyle = 0;
  Rgb fillColour = 0;
  FontSpec font;
  double afterX = 0, afterY = 0;  // current position after the call
};

class RecordingSurface : public Surface {
 public:
  static constexpr double kCharWidth = 10;
  static constexpr double kLineHeight = 20;

  // The device only matters for the twips scale and the pixel mapping.
  explicit RecordingSurface(double deviceWidth = 1000, double deviceHeight = 1000,
                            double twipsPerPixel = 15)
      : Surface(deviceWidth, deviceHeight, twipsPerPixel) {}

  const std::vector<DrawCall>& Calls() const { return calls_; }
  std::vector<DrawCall> CallsOf(DrawKind kind) const;
  std::size_t Count(DrawKind kind) const;
  // The last call; a Cls record when nothing was drawn.
  const DrawCall& Last() const;
  // Every printed text in order.
  std::vector<std::string> Texts() const;
  // Whether a line joins the two points, in either direction, within tol.
  bool HasLine(double x1, double y1, double x2, double y2, double tol = 1e-9) const;
  void Clear() { calls_.clear(); }

 protected:
  void RenderCls() override;
  void RenderPoint(double x, double y, Rgb c) override;
  void RenderLine(double x1, double y1, double x2, double y2, Rgb c) override;
  void RenderBox(double x1, double y1, double x2, double y2, Rgb c, bool filled) override;
  void RenderCircle(double cx, double cy, double r, Rgb c) override;
  void RenderEllipse(double cx, double cy, double rx, double ry, Rgb c) override;
  void RenderArc(double cx, double cy, double r, double a0, double a1, double sweep, Rgb c,
                 bool pie) override;
  void RenderText(double x, double y, const std::string& text, bool lineEnd) override;
  double MeasureTextWidth(const std::string& text) const override {
    return kCharWidth * static_cast<double>(text.size());
  }
  double MeasureTextHeight() const override { return kLineHeight; }

 private:
  DrawCall& Record(DrawKind kind, Rgb colour);

  std::vector<DrawCall> calls_;
};

}  // namespace tv
