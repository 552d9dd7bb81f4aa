#pragma once
// The link to the GIS application (MapInfoLink), the link of one plot to one
// GIS table with its row maps both ways (MITarLink), and the collection of
// plot links keyed by plot number (MITarLinks).
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "geometry/Tagged.h"
#include "platform/KeyedCollection.h"

namespace tv {

class GisApplication;

// The answer of a row lookup that finds nothing.
inline constexpr int32_t kNoLinkedRow = -9999;

// Link types: 2 attached to a GIS already running, 1 a new one started, 0 none.
inline constexpr int16_t kLinkAttached = 2;
inline constexpr int16_t kLinkStarted = 1;
inline constexpr int16_t kLinkNone = 0;

class MapInfoLink {
 public:
  // Attaches to the running GIS or starts one through the platform's automation
  // layer. On failure LinkType is 0 and the user has been told why.
  MapInfoLink();

  const std::shared_ptr<GisApplication>& MILink() const { return app_; }
  int16_t LinkType() const { return linkType_; }

 private:
  std::shared_ptr<GisApplication> app_;
  int16_t linkType_ = kLinkNone;
};

// The GIS column number (from 1) of each of the ten column slots of a data
// format, as the data-format dialog's column map holds it.
using MIColumnSlots = std::array<Tagged, 10>;

class MITarLink {
 public:
  const std::shared_ptr<MIColumnSlots>& DataColumns() const { return dataColumns_; }
  void SetDataColumns(std::shared_ptr<MIColumnSlots> columns) { dataColumns_ = std::move(columns); }

  // The plot data row of a GIS row, kNoLinkedRow when it has none.
  int32_t GetTarRow(int32_t miRow) const;
  // The GIS row of a plot data row, kNoLinkedRow when it has none.
  int32_t GetMIRow(int32_t plotRow) const;
  // Records the pair in both maps; false (and nothing recorded) when either row
  // is recorded already.
  [[nodiscard]] bool AddRow(int32_t miRow, int32_t plotRow);
  int32_t RowCount() const { return static_cast<int32_t>(rowsByMIRow_.size()); }
  void ClearRows();

  const std::string& MITableName() const { return tableName_; }
  void SetMITableName(std::string name) { tableName_ = std::move(name); }
  int32_t IDfIndex() const { return plot_; }
  void SetIDfIndex(int32_t plot) { plot_ = plot; }

 private:
  int32_t plot_ = 0;
  std::string tableName_;
  std::shared_ptr<MIColumnSlots> dataColumns_;
  std::map<int32_t, int32_t> rowsByMIRow_;
  std::map<int32_t, int32_t> miRowsByRow_;
};

class MITarLinks {
 public:
  using LinkPtr = std::shared_ptr<MITarLink>;

  // A new link for the plot; it joins the collection, under the plot number's
  // decimal text, only for a plot number above 0. Null (nothing added) when
  // the plot has a link already.
  LinkPtr Add(int32_t plot, const std::string& tableName, std::shared_ptr<MIColumnSlots> columns);
  // By position from 1, in order of adding; null when there is none.
  LinkPtr Item(int32_t position) const { return links_.Item(position); }
  // By key, the plot number's decimal text; null when there is none.
  LinkPtr Item(const std::string& key) const { return links_.Item(key); }
  int32_t Count() const { return links_.Count(); }
  bool Remove(int32_t position) { return links_.Remove(position); }
  bool Remove(const std::string& key) { return links_.Remove(key); }

  // In order of adding.
  auto begin() const { return links_.begin(); }
  auto end() const { return links_.end(); }

 private:
  KeyedCollection<MITarLink> links_;
};

}  // namespace tv
