#pragma once
// The main window's girdle panel and grid-density slider as plain C++: the
// state of their controls and every handler. The window mirrors this state and
// passes the user's actions in; code that sets a box's text or a check box
// runs the same handler as the user.
//
// Rows 0..10 are the rows of the current plot's girdle table: 0 the girdle of
// the statistics, 1..8 the user girdles, 9 the mean plane, 10 the beta axis.
// Rows 0, 9 and 10 are computed and cannot be typed into.
#include <cstdint>
#include <string>

#include "platform/Colour.h"
#include "shell/Controls.h"

namespace tv {

inline constexpr int16_t kFirstUserGirdle = 1;
inline constexpr int16_t kLastUserGirdle = 8;
inline constexpr int16_t kGirdlePanelRows = 11;
inline constexpr int16_t kBetaAxisGirdleRow = 10;
inline constexpr int kGridDensityMin = 20;
inline constexpr int kGridDensityMax = 150;
// The active girdle's box: yellow on dark red.
inline constexpr Rgb kActiveGirdleBack = 128;
inline constexpr Rgb kActiveGirdleText = 65535;
inline constexpr const char* kActiveGirdleHint =
    "<Shift>+Left or <Shift>+Right mousebutton to change orientation of active girdle";

// The caption a slider position shows: tens, halves to the even ten.
int GridDensityCaption(int sliderValue);
// Where the slider rests: the panel's caption, within the slider's range.
int GridSliderValue();

// Shows or hides the panel and, when shown, fills it from the current plot.
void ShowGirdlePanelState(bool show);
// The rows from the current plot; with computedEnabled the check boxes of rows
// 0, 9 and 10 stay enabled even with an empty text.
void FillGirdleRows(bool computedEnabled);
// Ends active-girdle editing.
void GirdleBoxDisplay();
// Parses box i into girdle row i of the current plot.
void UpdateGirdles(int16_t i);

// Handlers (user or code).
void GirdleTextFocused(int16_t i);
void SetGirdleText(int16_t i, const std::string& text);
void GirdleTextLostFocus(int16_t i);
void SetGirdleCheck(int16_t i, bool value);
void GirdleCommand(int16_t i);  // 0 "Linestyle...", 1 "Deactivate"
void GridSliderScrolled(int value);
void GridSliderChanged(int value);
void GridSliderLostFocus();

}  // namespace tv
