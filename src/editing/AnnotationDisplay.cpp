/*
 * Paints annotations onto the current plot's picture and keeps the record's AnnotationsShown flag
 * in step with what is visible. DrawAnnotationSymbol picks the colour and branches between a line
 * and a single symbol; HideAnnotations runs it over the whole collection, while
 * RemoveAllAnnotations empties the collection and replots instead of erasing piece by piece. Both
 * refresh the toolbar and Edit menus last, once the flag is set.
 */
#include "editing/AnnotationDisplay.h"

#include <algorithm>
#include <optional>

#include "AppState.h"
#include "Hooks.h"
#include "editing/Annotations.h"
#include "platform/Surface.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/Symbols.h"

namespace tv {

namespace {

// The background slot of the symbol table: its colour erases.
constexpr int kPlotColoursSlot = 17;

void DrawLine(Surface& s, Annotation& a, int16_t colour) {
  const std::optional<Rgb> c = PaletteRgb(colour);
  if (!c) return;
  const auto nodes = a.LineNodes();
  if (nodes->Count() == 0) return;
  // The surface is shared with other drawing, so its pen is saved here and put back after the
  // line.
  const int16_t style = s.DrawStyle();
  const int16_t width = s.DrawWidth();
  s.SetDrawStyle(a.lineStyle);
  s.SetDrawWidth(std::clamp<int>(a.Size, 1, kMaxDrawWidth));
  bool first = true;
  // LineTo continues from the last point drawn, so the first node has to be set with PSet; a line
  // of one node shows as a dot.
  for (const auto& node : *nodes) {
    if (first) {
      s.PSet(node->X, node->Y, *c);
      first = false;
    } else {
      s.LineTo(node->X, node->Y, *c);
    }
  }
  s.SetDrawStyle(style);
  s.SetDrawWidth(width);
}

}  // namespace

void DrawAnnotationSymbol(Annotation& annotation, bool erase) {
  AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  Surface* picture = SymbolPicture(plot);
  if (!picture) return;
  const int16_t colour = erase ? app.settings.SymbolArray(kPlotColoursSlot, 0) : annotation.Colour;
  if (annotation.SymbolType == kPolylineSymbol) {
    if (Surface* target = SurfaceFor(picture)) DrawLine(*target, annotation, colour);
    return;
  }
  PlotSymbol(*picture, annotation.X, annotation.Y, colour, annotation.SymbolType, annotation.Size,
             0, 0);
}

void HideAnnotations(bool hide) {
  AppState& app = App();
  PlotRecord* r = app.plots.CurrentRecord();
  if (!r) return;
  r->AnnotationsShown = TruthFlag(!hide);
  for (const auto& a : AnnotationsOf(*r)) DrawAnnotationSymbol(*a, hide);
  hook::SetToolbarButtons();
  hook::SetEditMenus();
}

void RemoveAllAnnotations() {
  AppState& app = App();
  PlotRecord* r = app.plots.CurrentRecord();
  if (!r) return;
  Annotations& list = AnnotationsOf(*r);
  while (list.Count() > 0) list.Remove(1);
  hook::ReplotActivePlot(false);
  // Set after the replot and on a record fetched again, so the flag ends false whatever the replot
  // did with it.
  if (PlotRecord* after = app.plots.CurrentRecord()) after->AnnotationsShown = kFalse16;
  hook::SetToolbarButtons();
  hook::SetEditMenus();
}

int32_t CountAnnotations(int32_t plot) {
  PlotStore& plots = App().plots;
  if (plot < 1 || !plots.IsSlot(plot)) return 0;
  return AnnotationsOf(plots.gPlotData(plot)).Count();
}

}  // namespace tv
