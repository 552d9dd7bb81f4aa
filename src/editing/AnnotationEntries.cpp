#include "editing/AnnotationEntries.h"

#include <memory>
#include <string>

#include "data/PlotRecord.h"
#include "editing/Annotations.h"
#include "geometry/Numbers.h"

namespace tv {

std::vector<AnnotationEntry> AnnotationEntries(PlotRecord& record) {
  std::vector<AnnotationEntry> entries;
  for (const std::shared_ptr<Annotation>& a : AnnotationsOf(record)) {
    AnnotationEntry e;
    e.X = a->X;
    e.Y = a->Y;
    e.SymbolType = a->SymbolType;
    e.Colour = a->Colour;
    e.Size = a->Size;
    e.lineStyle = a->lineStyle;
    e.Tag = a->Tag;
    for (const std::shared_ptr<LineNode>& node : *a->LineNodes())
      e.nodes.push_back({node->X, node->Y});
    entries.push_back(std::move(e));
  }
  return entries;
}

void AddAnnotationEntries(PlotRecord& record, const std::vector<AnnotationEntry>& entries) {
  Annotations& annotations = AnnotationsOf(record);
  // Keys are only added here, so a number found taken stays taken: the search
  // for the lowest free one goes on from where it stopped last, and a file of
  // thousands of annotations under one tag reads in one pass.
  long long lowestFree = 1;
  for (const AnnotationEntry& e : entries) {
    std::string key = e.Tag;
    if (key.empty() || annotations.Item(key)) {
      while (annotations.Item(IntText(lowestFree))) ++lowestFree;
      key = IntText(lowestFree);
    }
    std::shared_ptr<Annotation> a =
        annotations.Add(e.X, e.Y, e.SymbolType, e.Colour, e.Size, e.lineStyle, key);
    if (!a) continue;  // cannot happen: the key is free
    if (e.nodes.empty() && e.SymbolType != kPolylineSymbol) continue;
    // The stored nodes include the first one, which Add made already.
    auto nodes = std::make_shared<LineNodes>();
    bool first = true;
    for (const auto& n : e.nodes) {
      nodes->Add(n[0], n[1], first && e.SymbolType == kPolylineSymbol ? "1" : "");
      first = false;
    }
    a->SetLineNodes(nodes);
  }
}

}  // namespace tv
