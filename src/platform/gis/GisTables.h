#pragma once
// Tables of the GIS session, read whole from GIS files through GDAL/OGR (MapInfo
// TAB and MIF, GeoPackage, shapefiles, CSV): column names, every row's values as
// Windows-1252 text (numbers in the C locale), and every row's shape.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tv::gis {

struct Point {
  double x = 0;
  double y = 0;
};

enum class ShapeKind { None, Point, Line, Region };

// One row's map object: points, lines or the rings of regions.
struct Shape {
  ShapeKind kind = ShapeKind::None;
  std::vector<std::vector<Point>> parts;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;  // valid unless kind is None

  // The middle of its bounds.
  Point Centre() const { return {(minX + maxX) / 2, (minY + maxY) / 2}; }
};

struct Column {
  std::string name;  // an identifier, unique in its table
  bool numeric = false;
};

struct Table {
  std::string alias;  // its name in the session: an identifier
  std::string path;   // the file it was read from (UTF-8)
  std::string layer;  // its layer in that file (UTF-8)
  std::vector<Column> columns;
  std::vector<std::vector<std::string>> values;  // rows 0.., columns 0..
  std::vector<Shape> shapes;                     // one per row

  int32_t RowCount() const { return static_cast<int32_t>(values.size()); }
  int32_t ColumnCount() const { return static_cast<int32_t>(columns.size()); }
  bool Mappable() const;
  // The bounds of all its shapes; false when it has none.
  bool Extent(double& minX, double& minY, double& maxX, double& maxY) const;
};

// More rows, columns or layers than these are refused.
inline constexpr int64_t kMaxRows = 2'000'000;
inline constexpr int kMaxColumns = 1000;
inline constexpr int kMaxLayers = 100;

// Every vector layer of a file as a table (aliases made of the file's name for a
// single layer, else of the layers' names; not yet unique in a session). Nothing,
// with the reason in `error`, when the file cannot be read.
std::optional<std::vector<Table>> ReadGisFile(const std::string& path, std::string& error);

// The file extensions WriteGisCopy can write, and the driver of each.
bool CanWriteGisFile(const std::string& path);
// Writes a copy of a table's layer into a new file whose format follows its
// extension; the files appear only once fully written.
bool WriteGisCopy(const Table& table, const std::string& path, std::string& error);

}  // namespace tv::gis
