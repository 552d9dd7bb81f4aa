#pragma once
// Marks the user places on a stereonet apart from the data: a symbol at a
// position, or a line through a list of nodes. Collections hold shared
// objects, so a selection or an undo set refers to the plot's own annotations.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/KeyedCollection.h"
#include "stereonet/Symbols.h"

namespace tv {

struct PlotRecord;

class LineNode {
 public:
  int16_t Y = 0;  // net units, north positive
  int16_t X = 0;  // net units, east positive
};

class LineNodes {
 public:
  // Appends a node (under `key` unless empty); null when the key is taken.
  std::shared_ptr<LineNode> Add(int16_t X, int16_t Y, const std::string& key);
  std::shared_ptr<LineNode> Item(int32_t position) const { return nodes_.Item(position); }
  std::shared_ptr<LineNode> Item(const std::string& key) const { return nodes_.Item(key); }
  int32_t Count() const { return nodes_.Count(); }
  bool Remove(int32_t position) { return nodes_.Remove(position); }
  bool Remove(const std::string& key) { return nodes_.Remove(key); }
  // A list of new nodes at the same places under the same keys.
  std::shared_ptr<LineNodes> Copy() const;
  auto begin() const { return nodes_.begin(); }
  auto end() const { return nodes_.end(); }

 private:
  KeyedCollection<LineNode> nodes_;
};

class Annotation {
 public:
  int16_t lineStyle = 0;
  int16_t Size = 1;
  int16_t Colour = 7;  // palette index
  int16_t SymbolType = 1;
  int16_t Y = 0;
  int16_t X = 0;
  std::string Tag;  // the key the annotation was added under

  // The node list; an empty one is made on first read and kept.
  std::shared_ptr<tv::LineNodes> LineNodes();
  void SetLineNodes(std::shared_ptr<tv::LineNodes> nodes) { nodes_ = std::move(nodes); }

 private:
  std::shared_ptr<tv::LineNodes> nodes_;
};

class Annotations {
 public:
  // Makes an annotation; a line annotation (kPolylineSymbol) starts with one
  // node at (X, Y) under "1". With a key the annotation is added under it and
  // tagged with it. Null, and nothing added, when the key is already present.
  std::shared_ptr<Annotation> Add(int16_t X, int16_t Y, int16_t SymbolType, int16_t Colour,
                                  int16_t Size, std::optional<int16_t> lineStyle,
                                  const std::string& key);
  // Adds an existing annotation itself (not a copy); its Tag is left as it is.
  // Null when the key is already present.
  std::shared_ptr<Annotation> AddAnnotation(const std::shared_ptr<Annotation>& annotation,
                                            const std::string& key);
  std::shared_ptr<Annotation> Item(int32_t position) const { return items_.Item(position); }
  std::shared_ptr<Annotation> Item(const std::string& key) const { return items_.Item(key); }
  int32_t Count() const { return items_.Count(); }
  bool Remove(int32_t position) { return items_.Remove(position); }
  bool Remove(const std::string& key) { return items_.Remove(key); }
  // Removes that very annotation; false when the collection does not hold it.
  bool Remove(const std::shared_ptr<Annotation>& annotation);
  // The key an annotation was added under ("" for none or no such position), and
  // the position of an annotation (0 when not held).
  std::string KeyAt(int32_t position) const { return items_.KeyAt(position); }
  int32_t PositionOf(const std::shared_ptr<Annotation>& annotation) const;
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  KeyedCollection<Annotation> items_;
};

// The plot's annotations, made empty on first use.
Annotations& AnnotationsOf(PlotRecord& record);

}  // namespace tv
