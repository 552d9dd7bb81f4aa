/*
 * Reads the vector layers of a GIS file into plain tables and writes copies of such tables in
 * other formats, both through GDAL. Reading goes from file to layer to feature; each feature adds
 * one row of text and one shape, so the two lists share their indexes. Writing does not use the
 * values held in memory: it opens the table's own file again and copies the layer from there. GDAL
 * is set up before the first dataset is opened, and failures come back as an empty or false result
 * with a text in the error argument.
 */
#include "platform/gis/GisTables.h"

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>

#include "platform/gis/GisNames.h"

namespace tv::gis {

namespace {

namespace fs = std::filesystem;

void InitialiseGdal() {
  static std::once_flag once;
  std::call_once(once, [] {
    GDALAllRegister();
    // Failures come back as results; GDAL's own messages are not printed.
    CPLSetErrorHandler(CPLQuietErrorHandler);
  });
}

// GDAL keeps its last message even though the quiet handler prints nothing; the fallback covers
// failures for which it left none.
std::string LastGdalError(const std::string& fallback) {
  const char* message = CPLGetLastErrorMsg();
  return message && *message ? std::string(message) : fallback;
}

struct DatasetCloser {
  void operator()(GDALDataset* d) const { GDALClose(d); }
};
using Dataset = std::unique_ptr<GDALDataset, DatasetCloser>;

Dataset OpenVector(const std::string& path) {
  // Clears the message of an earlier failure, so that LastGdalError cannot report it for this
  // file.
  CPLErrorReset();
  return Dataset(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
}

// Widens the bounds by a point that must already be in the shape's parts. A lone point in a lone
// part is the first one and sets the bounds, since the zeros they start with would otherwise count
// as a point at the origin. Points (2, 3) and then (5, 1) give x 2 to 5 and y 1 to 3.
void Grow(Shape& shape, const Point& p) {
  if (shape.parts.size() == 1 && shape.parts[0].size() == 1) {
    shape.minX = shape.maxX = p.x;
    shape.minY = shape.maxY = p.y;
    return;
  }
  shape.minX = std::min(shape.minX, p.x);
  shape.maxX = std::max(shape.maxX, p.x);
  shape.minY = std::min(shape.minY, p.y);
  shape.maxY = std::max(shape.maxY, p.y);
}

void AddPart(Shape& shape, ShapeKind kind, const OGRSimpleCurve& curve) {
  // A shape holds one kind only: the first part stored decides it, and parts of another kind in a
  // mixed collection are dropped.
  if (shape.kind != ShapeKind::None && shape.kind != kind) return;
  // The finite points are gathered first, so a curve with none of them leaves neither an empty
  // part nor a kind behind.
  std::vector<Point> part;
  for (int i = 0; i < curve.getNumPoints(); ++i) {
    const Point p{curve.getX(i), curve.getY(i)};
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    part.push_back(p);
  }
  if (part.empty()) return;
  shape.kind = kind;
  shape.parts.push_back({});
  // Points go in one at a time because Grow recognises the first point by the sizes of the lists.
  for (const Point& p : part) {
    shape.parts.back().push_back(p);
    Grow(shape, p);
  }
}

void AddGeometry(Shape& shape, const OGRGeometry* g, int depth) {
  // The depth limit ends the recursion on deeply nested collections; whatever lies below it is
  // left out.
  if (!g || g->IsEmpty() || depth > 8) return;
  // Flattening drops the Z and M variants of a type, so a 3D point is handled as a point and its
  // height is ignored.
  switch (wkbFlatten(g->getGeometryType())) {
    case wkbPoint: {
      const auto* p = g->toPoint();
      if (!std::isfinite(p->getX()) || !std::isfinite(p->getY())) return;
      if (shape.kind != ShapeKind::None && shape.kind != ShapeKind::Point) return;
      shape.kind = ShapeKind::Point;
      shape.parts.push_back({{p->getX(), p->getY()}});
      Grow(shape, shape.parts.back()[0]);
      return;
    }
    case wkbLineString:
    case wkbLinearRing:
      AddPart(shape, ShapeKind::Line, *g->toSimpleCurve());
      return;
    case wkbPolygon: {
      // Holes are stored as further parts after the outer ring, with nothing to mark them as
      // holes.
      const auto* polygon = g->toPolygon();
      if (const auto* ring = polygon->getExteriorRing()) AddPart(shape, ShapeKind::Region, *ring);
      for (int i = 0; i < polygon->getNumInteriorRings(); ++i)
        AddPart(shape, ShapeKind::Region, *polygon->getInteriorRing(i));
      return;
    }
    case wkbMultiPoint:
    case wkbMultiLineString:
    case wkbMultiPolygon:
    case wkbGeometryCollection: {
      const auto* collection = g->toGeometryCollection();
      for (int i = 0; i < collection->getNumGeometries(); ++i)
        AddGeometry(shape, collection->getGeometryRef(i), depth + 1);
      return;
    }
    default: {
      // Curves and other kinds are read as their linear approximation.
      std::unique_ptr<OGRGeometry> linear(g->getLinearGeometry());
      // Recurses only when the approximation has another type; a geometry that comes back as the
      // same type would end up here again, so it adds nothing.
      if (linear && wkbFlatten(linear->getGeometryType()) != wkbFlatten(g->getGeometryType()))
        AddGeometry(shape, linear.get(), depth + 1);
      return;
    }
  }
}

// A null or unset field becomes empty text, so it can no longer be told from an empty string. Only
// text of layers that declare UTF-8 is converted; other text is kept byte for byte.
std::string FieldText(OGRFeature& feature, int field, OGRFieldType type, bool utf8) {
  if (!feature.IsFieldSetAndNotNull(field)) return std::string();
  switch (type) {
    case OFTInteger:
      return std::to_string(feature.GetFieldAsInteger(field));
    case OFTInteger64:
      return std::to_string(feature.GetFieldAsInteger64(field));
    case OFTReal:
      return NumberText(feature.GetFieldAsDouble(field));
    default: {
      const char* text = feature.GetFieldAsString(field);
      return utf8 ? Utf8To1252(text ? text : "") : std::string(text ? text : "");
    }
  }
}

std::optional<Table> ReadLayer(OGRLayer& layer, std::string& error) {
  Table table;
  table.layer = layer.GetName();
  OGRFeatureDefn* definition = layer.GetLayerDefn();
  const int fields = definition->GetFieldCount();
  if (fields > kMaxColumns) {
    error = "The table has too many columns.";
    return std::nullopt;
  }
  std::vector<std::string> names;
  std::vector<OGRFieldType> types;
  for (int i = 0; i < fields; ++i) {
    OGRFieldDefn* field = definition->GetFieldDefn(i);
    // The names given so far are passed along, so that two fields whose names turn into the same
    // identifier still get different ones.
    const std::string name = UniqueName(IdentifierOf(field->GetNameRef()), names);
    names.push_back(name);
    types.push_back(field->GetType());
    table.columns.push_back({name, field->GetType() == OFTInteger ||
                                       field->GetType() == OFTInteger64 ||
                                       field->GetType() == OFTReal});
  }
  const bool utf8 = layer.TestCapability(OLCStringsAsUTF8) != 0;
  layer.ResetReading();
  for (auto& feature : layer) {
    // Tested before a row is added: a layer of exactly kMaxRows rows is accepted, and one more row
    // refuses the whole table.
    if (table.RowCount() >= kMaxRows) {
      error = "The table has too many rows.";
      return std::nullopt;
    }
    std::vector<std::string> row;
    row.reserve(static_cast<std::size_t>(fields));
    for (int i = 0; i < fields; ++i)
      row.push_back(FieldText(*feature, i, types[static_cast<std::size_t>(i)], utf8));
    table.values.push_back(std::move(row));
    // A feature without geometry still adds a shape, of kind None, to keep shapes in step with
    // values.
    Shape shape;
    AddGeometry(shape, feature->GetGeometryRef(), 0);
    table.shapes.push_back(std::move(shape));
  }
  return table;
}

struct Writer {
  const char* driver;
  const char* datasetOption;  // "" for none
  const char* layerOption;
};

std::optional<Writer> WriterFor(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  // Lower case makes the match ignore case, so "ROADS.TAB" is written like "roads.tab". The
  // unsigned char parameter matters because tolower is undefined for negative values.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  if (ext == ".tab") return Writer{"MapInfo File", "", ""};
  if (ext == ".mif") return Writer{"MapInfo File", "FORMAT=MIF", ""};
  if (ext == ".gpkg") return Writer{"GPKG", "", ""};
  if (ext == ".shp") return Writer{"ESRI Shapefile", "", ""};
  if (ext == ".csv") return Writer{"CSV", "", "GEOMETRY=AS_WKT"};
  return std::nullopt;
}

// Copies the layer feature by feature; the new features get identifiers of
// their new file (some formats refuse those of another).
bool CopyFeatures(OGRLayer& source, GDALDataset& target, const std::string& name, char** options) {
  OGRFeatureDefn* definition = source.GetLayerDefn();
  OGRLayer* layer =
      target.CreateLayer(name.c_str(), source.GetSpatialRef(), definition->GetGeomType(), options);
  if (!layer) return false;
  for (int i = 0; i < definition->GetFieldCount(); ++i)
    if (layer->CreateField(definition->GetFieldDefn(i)) != OGRERR_NONE) return false;
  source.ResetReading();
  for (auto& feature : source) {
    std::unique_ptr<OGRFeature> copy(OGRFeature::CreateFeature(layer->GetLayerDefn()));
    // TRUE makes the copy forgiving: a field the new layer cannot take is passed over instead of
    // failing the feature.
    if (copy->SetFrom(feature.get(), TRUE) != OGRERR_NONE) return false;
    copy->SetFID(OGRNullFID);
    if (layer->CreateFeature(copy.get()) != OGRERR_NONE) return false;
  }
  return true;
}

}  // namespace

bool Table::Mappable() const {
  for (const Shape& s : shapes)
    if (s.kind != ShapeKind::None) return true;
  return false;
}

// The first shape with a kind sets the bounds and later ones widen them. When there is none, the
// four outputs stay as the caller left them.
bool Table::Extent(double& minX, double& minY, double& maxX, double& maxY) const {
  bool any = false;
  for (const Shape& s : shapes) {
    if (s.kind == ShapeKind::None) continue;
    minX = any ? std::min(minX, s.minX) : s.minX;
    minY = any ? std::min(minY, s.minY) : s.minY;
    maxX = any ? std::max(maxX, s.maxX) : s.maxX;
    maxY = any ? std::max(maxY, s.maxY) : s.maxY;
    any = true;
  }
  return any;
}

std::optional<std::vector<Table>> ReadGisFile(const std::string& path, std::string& error) {
  InitialiseGdal();
  std::error_code ec;
  // Refuses folders too, which some GDAL drivers would open as a dataset.
  if (!fs::is_regular_file(fs::path(path), ec)) {
    error = "The file cannot be found.";
    return std::nullopt;
  }
  Dataset dataset = OpenVector(path);
  if (!dataset) {
    error = LastGdalError("The file holds no table that can be read.");
    return std::nullopt;
  }
  const int layers = dataset->GetLayerCount();
  if (layers < 1 || layers > kMaxLayers) {
    error = layers < 1 ? "The file holds no table that can be read."
                       : "The file holds too many tables.";
    return std::nullopt;
  }
  std::vector<Table> tables;
  for (int i = 0; i < layers; ++i) {
    OGRLayer* layer = dataset->GetLayer(i);
    if (!layer) continue;
    std::optional<Table> table = ReadLayer(*layer, error);
    // One unreadable layer refuses the whole file; the tables already read are discarded.
    if (!table) return std::nullopt;
    table->path = path;
    table->alias = IdentifierOf(layers == 1 ? fs::path(path).stem().string() : table->layer);
    tables.push_back(std::move(*table));
  }
  if (tables.empty()) {
    error = "The file holds no table that can be read.";
    return std::nullopt;
  }
  return tables;
}

bool CanWriteGisFile(const std::string& path) { return WriterFor(path).has_value(); }

bool WriteGisCopy(const Table& table, const std::string& path, std::string& error) {
  InitialiseGdal();
  const std::optional<Writer> writer = WriterFor(path);
  GDALDriver* driver = writer ? GetGDALDriverManager()->GetDriverByName(writer->driver) : nullptr;
  if (!driver) {
    error = "Tables cannot be saved in that format.";
    return false;
  }
  // Copied from the file because the table in memory lacks the coordinate system and exact field
  // types, and holds text in Windows-1252.
  Dataset source = OpenVector(table.path);
  OGRLayer* layer = source ? source->GetLayerByName(table.layer.c_str()) : nullptr;
  if (!layer) {
    error = LastGdalError("The table's file can no longer be read.");
    return false;
  }
  // Written into a folder of its own beside the target, then moved into place.
  const fs::path target(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::error_code ec;
  fs::path scratch;
  for (int k = 0; k < 1000 && scratch.empty(); ++k) {
    fs::path candidate = folder / (".tarvelin-save-" + std::to_string(k));
    // False for a name that exists as well as for a failure, so a leftover folder 0 leads to
    // folder 1; only when all 1000 names fail is the target folder reported as not writable.
    if (fs::create_directory(candidate, ec)) scratch = candidate;
  }
  if (scratch.empty()) {
    error = "The folder cannot be written to.";
    return false;
  }
  bool written = false;
  {
    // This block ends the life of the output dataset: closing it flushes its files, which must
    // happen before they are moved.
    CPLStringList datasetOptions;
    if (*writer->datasetOption) datasetOptions.AddString(writer->datasetOption);
    CPLStringList layerOptions;
    if (*writer->layerOption) layerOptions.AddString(writer->layerOption);
    // The file already bears its final name, so companions the driver writes, such as a
    // shapefile's .dbf and .shx, are named to match and can be moved unchanged.
    const fs::path file = scratch / target.filename();
    Dataset out(driver->Create(file.string().c_str(), 0, 0, 0, GDT_Unknown, datasetOptions.List()));
    if (out) written = CopyFeatures(*layer, *out, target.stem().string(), layerOptions.List());
    if (!written) error = LastGdalError("The table could not be written.");
  }
  if (written) {
    for (const auto& entry : fs::directory_iterator(scratch, ec)) {
      // Replaces an existing file of the same name.
      fs::rename(entry.path(), folder / entry.path().filename(), ec);
      if (ec) {
        error = "The table could not be moved into place.";
        written = false;
        break;
      }
    }
  }
  // Runs after success and failure alike; an error in the clean-up does not change the result.
  fs::remove_all(scratch, ec);
  return written;
}

}  // namespace tv::gis
