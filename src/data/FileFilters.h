#pragma once
// The filters of the program's file dialogs: description and pattern pairs
// joined by vertical bars.
namespace tv {

inline constexpr const char* kOpenFileFilter =
    "All files (*.*)|*.*|Text files (*.txt)|*.txt|Tarvelin binary files(*.tpx)|*.tpx|"
    "Tarvelin Workspace files (.twk)|*.twk";
inline constexpr const char* kSaveFileFilter =
    "All files (*.*)|*.*|Text files (*.txt)|*.txt|Tarvelin binary files(*.tpx)|*.tpx";
// The binary plot files of kSaveFileFilter, counted from 1.
inline constexpr int16_t kPlotFileFilter = 3;
inline constexpr const char* kWorkspaceFileFilter =
    "Tarvelin Workspace files (.twk)|*.twk|All files (*.*)|*.*|";

}  // namespace tv
