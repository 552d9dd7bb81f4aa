#pragma once
// What the plot window's menu items do where they do more than call one
// operation: copying the plot or legend picture, closing all plots, switching
// the statistics box, the two information boxes of the Edit menu, and the
// items that press or toggle a toolbar button.
#include <cstdint>

namespace tv {

inline constexpr int16_t kPlotImage = 0;
inline constexpr int16_t kLegendImage = 1;

// "Copy plot &image to Clipboard" (kPlotImage) and "Copy legen&d image to
// Clipboard": the picture is redrawn on white and put on the clipboard as a
// bitmap, then redrawn on its own background. False when the current plot has
// no such picture or the clipboard took nothing.
bool CopyPlotPicture(int16_t index);

// "C&lose All": closes the window of every open slot in turn; a window whose
// save question is cancelled stays, and the others still close.
void CloseAllPlots();
// The first half of "&Quit": every slot's window asked to close in slot order
// (the main window's close follows).
void ClosePlotsToQuit();

// "Show Advanced Statistics &box": the current plot switches between its
// normal and advanced statistics box (each shown only while the statistics
// are); no replot, both texts are kept up to date.
void SwitchStatisticsBox();

// The information boxes of "Add Po&int..." and "To manually edit girdles...".
void ShowAddPointHelp();
void ShowGirdleEditHelp();

// "Remove All Annotations": only on a plot that has annotations.
void RemoveAllAnnotationsItem();
// "Remove last Overlay la&yer".
void RemoveLastOverlayItem();
// "Remove Annotation Points" / "Plot Annotation Points": the toolbar's
// annotation button set by the item's caption.
void PlotAnnotationItem(int32_t plot);
// "Hide Ann&otations" / "Show Ann&otations".
void ToggleAnnotationsItem();
// "Overlay Secondary on Primary" (option 7) and the three slip-arrow items
// (options 8..10): the option's toolbar button toggled silently, then the
// option switched once by the button's new state.
void SymbolOptionItem(int16_t option);
// "Edit &Girdles..." and the View items of the display buttons: the toolbar
// button toggled, whose handler acts.
void ToggleDisplayButton(int16_t index);
// "Show Data Classification dialog...".
void ToggleClassificationButton();

}  // namespace tv
