#pragma once
// A program with plot windows and a GIS, for the tests of importing tables and
// passing selections: the scripted GIS answers for small tables kept here, with
// a cursor per table, as a GIS answers the statements and expressions sent.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../shell/ShellTestSupport.h"
#include "data/ColumnMap.h"
#include "data/FormatDialogModel.h"
#include "data/FormatRules.h"
#include "geometry/Numbers.h"
#include "mapinfo/MapInfoLink.h"
#include "mapinfo/TableDialog.h"

namespace tv {

struct ScriptedTable {
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
  int32_t cursor = 0;
  // The row count the GIS claims, when it is not the number of rows.
  std::string claimedRows;
};

// The data-format dialog confirmed with dips and dip directions in the given
// columns of the table, as planes.
inline ScriptedDialogRunner::Script PlanesFromColumns(int dipColumn, int directionColumn) {
  return [=](ModalDialog& d) {
    auto& f = static_cast<FileFormatModel&>(d);
    f.ClickTab(kDataFormatsPage);
    f.TypeComboText(Cbo::Columns, 0, std::to_string(dipColumn));
    f.TypeComboText(Cbo::Columns, 1, std::to_string(directionColumn));
    f.ClickTab(kPlotAsPage);
    f.PressDataType(DataType::kPlanes);
  };
}

// Faults in columns 2 to 5 (dip, dip direction, plunge, trend), plotted as planes.
inline ScriptedDialogRunner::Script FaultsFromColumns() {
  return [](ModalDialog& d) {
    auto& f = static_cast<FileFormatModel&>(d);
    f.ClickTab(kDataFormatsPage);
    f.ClickOption(Opt::Primary, Code(PrimaryDataType::kPlanes));
    f.ClickOption(Opt::Secondary, Code(SecondaryDataType::kLine));
    const std::pair<int, int> columns[] = {{0, 2}, {1, 3}, {3, 4}, {4, 5}};
    for (const auto& [box, column] : columns)
      f.TypeComboText(Cbo::Columns, box, std::to_string(column));
    f.ClickTab(kPlotAsPage);
    f.PressDataType(DataType::kPlanes);
  };
}

// A marquee on a plot's net, as a drag leaves it: edges left, top, width and height.
inline void MarqueeOn(int32_t plot, float left, float top, float width, float height) {
  App().edit.gSelection = {plot};
  auto& m = App().edit.gMarquee;
  m[1] = left;
  m[2] = top;
  m[3] = width;
  m[4] = height;
}
// A marquee around one point of a plot and nothing else.
inline void MarqueeAround(int32_t plot, int32_t point) {
  const DataGrid& grid = App().plots.grdData(plot);
  const int32_t row = App().plots.gPointGridRow(plot, point);
  MarqueeOn(plot, static_cast<float>(Val(grid.TextMatrix(row, 1)) - 0.5),
            static_cast<float>(Val(grid.TextMatrix(row, 2)) + 0.5), 1, -1);
}

class ImportTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    tables.clear();
    order.clear();
    unfetchable.clear();
    GivePlotsPictures();
    Gis().onDo = [this](const std::string& s) { return Do(s); };
    Gis().evaluator = [this](const std::string& e) { return Eval(e); };
    App().mapinfo.gMIApp = gis.app;
    App().mapinfo.gMapInfoLinked = kLinkAttached;
  }

  ScriptedGisApplication& Gis() { return *gis.app; }

  // Tables the GIS has open, in order.
  void Open(const std::string& name, ScriptedTable table) {
    tables[name] = std::move(table);
    order.push_back(name);
    Gis().SetTables(order);
    App().mapinfo.gMITables.assign(1, std::string());
    for (const std::string& n : order) App().mapinfo.gMITables.push_back(n);
  }
  // A table of sites: dip, dip direction and a name per row.
  static ScriptedTable Sites(int rows) {
    ScriptedTable t;
    t.columns = {"Site", "Dip", "DipDir"};
    for (int i = 1; i <= rows; ++i)
      t.rows.push_back(
          {"S" + std::to_string(i), std::to_string(10 + i % 80), std::to_string((i * 37) % 360)});
    return t;
  }

  // The current plot's link; null when none.
  std::shared_ptr<MITarLink> LinkOf(int32_t plot) {
    return App().mapinfo.gMITarLinks.Item(std::to_string(plot));
  }
  std::vector<std::string> StatementsStarting(const std::string& head) const {
    std::vector<std::string> found;
    for (const std::string& s : gis.app->statements)
      if (s.rfind(head, 0) == 0) found.push_back(s);
    return found;
  }

  std::map<std::string, ScriptedTable> tables;
  std::vector<std::string> order;
  std::set<int32_t> unfetchable;  // records whose fetch fails with an error code

 private:
  bool Do(const std::string& s) {
    if (s.rfind("Select * From ", 0) == 0) return true;
    const std::string fetchRec = "Fetch Rec ", from = " From ";
    auto at = s.find(from);
    if (at == std::string::npos) return false;
    auto it = tables.find(s.substr(at + from.size()));
    if (it == tables.end()) return false;
    ScriptedTable& t = it->second;
    const std::string head = s.substr(0, at);
    if (head == "Fetch First") {
      t.cursor = 1;
    } else if (head == "Fetch Next") {
      ++t.cursor;
    } else if (head.rfind(fetchRec, 0) == 0) {
      const int32_t i = std::stoi(head.substr(fetchRec.size()));
      if (unfetchable.count(i) != 0 || i < 1 || i > static_cast<int32_t>(t.rows.size())) {
        Gis().lastError = 4;
        return false;
      }
      t.cursor = i;
    } else {
      return false;
    }
    return true;
  }

  std::optional<std::string> Eval(const std::string& e) {
    for (auto& [name, t] : tables) {
      const auto columns = static_cast<int32_t>(t.columns.size());
      if (e == "TableInfo(" + name + ",3)") return "1";
      if (e == "TableInfo(" + name + ",4)") return std::to_string(columns);
      if (e == "TableInfo(" + name + ",8)")
        return t.claimedRows.empty() ? std::to_string(t.rows.size()) : t.claimedRows;
      if (e == "EOT(" + name + ")")
        return t.cursor > static_cast<int32_t>(t.rows.size()) ? "T" : "F";
      for (int32_t c = 1; c <= columns; ++c) {
        const bool byNumber = e == name + ".Col(" + std::to_string(c) + ")";
        const bool byName = e == name + "." + t.columns[static_cast<std::size_t>(c - 1)];
        if (byNumber || byName) {
          if (t.cursor < 1 || t.cursor > static_cast<int32_t>(t.rows.size())) return std::nullopt;
          return t.rows[static_cast<std::size_t>(t.cursor - 1)][static_cast<std::size_t>(c - 1)];
        }
        if (e == "ColumnInfo(" + name + ",\"COL" + std::to_string(c) + "\",1)")
          return t.columns[static_cast<std::size_t>(c - 1)];
      }
    }
    return std::nullopt;
  }
};

}  // namespace tv
