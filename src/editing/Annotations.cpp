/*
 * Builds and searches the keyed, ordered collections that hold a plot's annotations and the nodes
 * of its polylines. A plot's collection and an annotation's node list are made when first asked
 * for, so callers need no null check. Positions count from 1, which leaves 0 free to mean not
 * found.
 */
#include "editing/Annotations.h"

#include "data/PlotRecord.h"

namespace tv {

std::shared_ptr<LineNode> LineNodes::Add(int16_t X, int16_t Y, const std::string& key) {
  auto node = std::make_shared<LineNode>();
  node->X = X;
  node->Y = Y;
  return nodes_.Add(node, key) ? node : nullptr;
}

std::shared_ptr<LineNodes> LineNodes::Copy() const {
  auto copy = std::make_shared<LineNodes>();
  for (int32_t i = 1; i <= nodes_.Count(); ++i) {
    const std::shared_ptr<LineNode> node = nodes_.Item(i);
    // Each node is made anew, so moving one in the copy leaves the source's node where it was.
    copy->Add(node->X, node->Y, nodes_.KeyAt(i));
  }
  return copy;
}

std::shared_ptr<tv::LineNodes> Annotation::LineNodes() {
  if (!nodes_) nodes_ = std::make_shared<tv::LineNodes>();
  return nodes_;
}

std::shared_ptr<Annotation> Annotations::Add(int16_t X, int16_t Y, int16_t SymbolType,
                                             int16_t Colour, int16_t Size,
                                             std::optional<int16_t> lineStyle,
                                             const std::string& key) {
  auto a = std::make_shared<Annotation>();
  a->X = X;
  a->Y = Y;
  a->SymbolType = SymbolType;
  a->Colour = Colour;
  a->Size = Size;
  if (lineStyle) a->lineStyle = *lineStyle;
  if (SymbolType == kPolylineSymbol) {
    auto nodes = std::make_shared<tv::LineNodes>();
    nodes->Add(X, Y, "1");
    a->SetLineNodes(nodes);
  }
  if (!items_.Add(a, key)) return nullptr;
  // Reached only once the collection has taken the key; a refused annotation is dropped untagged.
  a->Tag = key;
  return a;
}

std::shared_ptr<Annotation> Annotations::AddAnnotation(
    const std::shared_ptr<Annotation>& annotation, const std::string& key) {
  return items_.Add(annotation, key) ? annotation : nullptr;
}

bool Annotations::Remove(const std::shared_ptr<Annotation>& annotation) {
  const int32_t position = PositionOf(annotation);
  // Position 0, not held, ends the test before anything is removed.
  return position > 0 && items_.Remove(position);
}

// Compares pointers, not contents: another annotation with equal fields is no match.
int32_t Annotations::PositionOf(const std::shared_ptr<Annotation>& annotation) const {
  for (int32_t i = 1; i <= items_.Count(); ++i)
    if (items_.Item(i) == annotation) return i;
  return 0;
}

Annotations& AnnotationsOf(PlotRecord& record) {
  if (!record.PlotAnnotations) record.PlotAnnotations = std::make_shared<Annotations>();
  return *record.PlotAnnotations;
}

}  // namespace tv
