#pragma once
// Selections passed both ways between a linked plot and the GIS: rows picked
// with the two custom tools select their points on the net, and points selected
// on the net select their rows in the GIS.
#include <cstdint>
#include <optional>
#include <string>

namespace tv {

// The custom tools installed at link start.
inline constexpr int16_t kPointTool = 2001;
inline constexpr int16_t kMarqueeTool = 2002;
// The code the GIS is left with when a callback's text cannot be read.
inline constexpr int32_t kToolTextNotRead = 13;

// A custom tool was used: "MI:x1,y1,shift,control,x2,y2,tool", numbers with a
// period. Point tool: the rows under (x1, y1); marquee tool: the rows inside
// the rectangle; then their points are selected. Any other tool selects the
// points of the previous search again. Text that does not start with "MI:"
// does nothing; a tool field or a coordinate that is no number searches and
// selects nothing and leaves kToolTextNotRead as the GIS's error code.
void HandleToolButton(const std::string& info);
// Drops a plot's link to its table (a plot edited by hand leaves the link).
void DropPlotLink(int32_t plot);
// Every plot leaves the link that is closed: its flag and its table link go,
// and a highlight of rows picked through the link is taken off its plot, so
// that it is edited, selected and captioned as a plot never linked.
void UnlinkPlots();

// The rows of a map window's objects at a point, or inside a rectangle when the
// second corner is given, into gMISearchHits. Only on a map link window; on
// another the previous hits stay. False when the search could not be made.
[[nodiscard]] bool SearchMIRows(double x1, double y1, std::optional<double> x2 = std::nullopt,
                                std::optional<double> y2 = std::nullopt);

// Selects and highlights the points of the hits that belong to the current
// plot's table (or, when none do, to the table of another open plot, which
// then becomes current) and selects the same rows in the GIS.
void SelectPlotPointsFromMI();

// After a marquee on a linked plot: collects the selection and selects the
// rows of its points in the GIS. Points without a GIS row are left out.
void SelectMIRowsFromPlot();

// Builds "Select * From <table> Where RowID = r1 or RowID = r2 ..." in one
// text, growing it once per row.
class SelectStatement {
 public:
  explicit SelectStatement(std::string table) : table_(std::move(table)) {}
  void Add(int32_t row);
  bool Empty() const { return rows_ == 0; }
  const std::string& Text() const { return text_; }

 private:
  std::string table_;
  std::string text_;
  int32_t rows_ = 0;
};

}  // namespace tv
