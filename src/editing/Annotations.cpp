#include "editing/Annotations.h"

#include "data/PlotRecord.h"

namespace tv {

std::shared_ptr<LineNode> LineNodes::Add(int16_t X, int16_t Y, const std::string& key) {
  auto node = std::make_shared<LineNode>();
  node->X = X;
  node->Y = Y;
  return nodes_.Add(node, key) ? node : nullptr;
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
  a->Tag = key;
  return a;
}

std::shared_ptr<Annotation> Annotations::AddAnnotation(std::shared_ptr<Annotation> annotation,
                                                       const std::string& key) {
  return items_.Add(annotation, key) ? annotation : nullptr;
}

Annotations& AnnotationsOf(PlotRecord& record) {
  if (!record.PlotAnnotations) record.PlotAnnotations = std::make_shared<Annotations>();
  return *record.PlotAnnotations;
}

}  // namespace tv
