/*
 * Builds real vector files on disk through GDAL and hands out their full paths. Constructing the
 * fixture makes a fresh folder, registers GDAL's drivers and writes the same generated sites in
 * two formats; further files can be added to that folder while the object lives. Paths it returned
 * stop being valid once it is destroyed, since the whole folder goes with it.
 */
#pragma once
// A small GIS fixture made with GDAL in a temporary folder: 30 field sites with
// their dip, dip direction and rock type, as a point layer in a MapInfo TAB and
// in a GeoPackage. Removed again with the object.
#include <gdal_priv.h>
#include <ogrsf_frmts.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace tv::testing {

struct FixtureSite {
  std::string name;
  int dip;
  int dipDirection;
  std::string rock;
  double x, y;
};

// Values follow from the index alone, so a test can call this again to get what the files hold.
// Site 7 is "S07": dip 10 + 91 % 80 = 21, direction 259, gneiss, at x 10.0, y 61.04, the first of
// the second row of six. Dips stay within 10 to 89 and directions within 0 to 359.
inline std::vector<FixtureSite> FixtureSites() {
  static const char* const rocks[] = {"granite", "gneiss", "schist"};
  std::vector<FixtureSite> sites;
  for (int i = 1; i <= 30; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "S%02d", i);
    sites.push_back({name, 10 + (i * 13) % 80, (i * 37) % 360, rocks[i % 3],
                     10.0 + ((i - 1) % 6) * 0.05, 61.0 + ((i - 1) / 6) * 0.04});
  }
  return sites;
}

class GisFixture {
 public:
  GisFixture() {
    // Counts fixtures within the process, while the process id keeps parallel test runs apart.
    static int made = 0;
    folder = (std::filesystem::temp_directory_path() /
              ("tarvelin-gis-" + std::to_string(getpid()) + "-" + std::to_string(++made)))
                 .string();
    std::filesystem::create_directories(folder);
    // Must come before WriteSites, which looks its driver up by name.
    GDALAllRegister();
    tab = WriteSites("sites.tab", "MapInfo File", "sites");
    gpkg = WriteSites("sites.gpkg", "GPKG", "sites");
  }
  ~GisFixture() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  // A copy would remove the folder while the other object still uses it.
  GisFixture(const GisFixture&) = delete;
  GisFixture& operator=(const GisFixture&) = delete;

  // The sites in a file of the folder, with their columns named as given.
  std::string WriteSites(const std::string& file, const char* driverName,
                         const std::string& layerName,
                         const std::vector<std::string>& columns = {"Site", "Dip", "DipDir",
                                                                    "RockType"}) {
    const std::string path = folder + "/" + file;
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(driverName);
    GDALDataset* ds = driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
    OGRSpatialReference wgs84;
    wgs84.SetWellKnownGeogCS("WGS84");
    // Keeps x as longitude and y as latitude; GDAL 3 would otherwise take WGS84 in latitude,
    // longitude order.
    wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    OGRLayer* layer = ds->CreateLayer(layerName.c_str(), &wgs84, wkbPoint, nullptr);
    const OGRFieldType types[] = {OFTString, OFTInteger, OFTInteger, OFTString};
    // Reads exactly four names, so `columns` needs at least four, in the order of `types`; the
    // field indexes below rely on that order.
    for (int i = 0; i < 4; ++i) {
      OGRFieldDefn field(columns[static_cast<std::size_t>(i)].c_str(), types[i]);
      if (types[i] == OFTString) field.SetWidth(20);
      layer->CreateField(&field);
    }
    for (const FixtureSite& s : FixtureSites()) {
      OGRFeature* f = OGRFeature::CreateFeature(layer->GetLayerDefn());
      f->SetField(0, s.name.c_str());
      f->SetField(1, s.dip);
      f->SetField(2, s.dipDirection);
      f->SetField(3, s.rock.c_str());
      OGRPoint p(s.x, s.y);
      f->SetGeometry(&p);
      if (layer->CreateFeature(f) != OGRERR_NONE) std::abort();
      OGRFeature::DestroyFeature(f);
    }
    // Closing flushes the data, so the file is ready to open only after this.
    GDALClose(ds);
    return path;
  }

  // A GeoPackage of one line and one region, and a table without shapes.
  std::string WriteShapes(const std::string& file) {
    const std::string path = folder + "/" + file;
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GPKG");
    GDALDataset* ds = driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
    auto add = [&](const char* name, OGRwkbGeometryType type, const char* wkt) {
      OGRLayer* layer = ds->CreateLayer(name, nullptr, type, nullptr);
      OGRFieldDefn field("Label", OFTString);
      layer->CreateField(&field);
      OGRFeature* f = OGRFeature::CreateFeature(layer->GetLayerDefn());
      f->SetField(0, name);
      if (wkt) {
        OGRGeometry* g = nullptr;
        OGRGeometryFactory::createFromWkt(wkt, nullptr, &g);
        // The feature takes ownership of the geometry here, unlike SetGeometry, which copies it.
        f->SetGeometryDirectly(g);
      }
      if (layer->CreateFeature(f) != OGRERR_NONE) std::abort();
      OGRFeature::DestroyFeature(f);
    };
    add("fault", wkbLineString, "LINESTRING (10.0 61.0, 10.2 61.1)");
    add("outcrop", wkbPolygon,
        "POLYGON ((10.1 61.05, 10.15 61.05, 10.15 61.1, 10.1 61.1, 10.1 61.05))");
    add("notes", wkbNone, nullptr);
    GDALClose(ds);
    return path;
  }

  std::string folder, tab, gpkg;
};

}  // namespace tv::testing
