#pragma once
// What the main window's menus, toolbar buttons and intro buttons start.
#include <cstdint>

namespace tv {

// The start method of the intro buttons, the Open button and the File menu.
// The first call closes the intro window and makes room for the run's plots;
// a later call first closes the current plot's window when it holds no data.
// code: 1 a rose diagram, 2 a blank plot, 3 the GIS link, 6 a workspace, 91..96
// the recent file of that item, anything else a data file as a new plot.
void IntroButtonStart(int16_t code);
// The first call's preparation alone (also before a file named on the command
// line opens, so that a later start action keeps that plot).
void PrepareFirstAction();

// The main window's close: asks every open plot window in slot order (with the
// closing flag set), then closes the GIS link and writes the exit settings.
// False, with the flag cleared, when a plot window refused.
bool CloseProgram();

// The data-format dialog for settings only (mode 13 from the main window, 14
// from a plot window), with the tool dialogs out of the way.
void ShowDataConventions(int16_t mode);
// The print page dialog, refused without a default printer.
void ShowPrintPage();
// The toolbar's Save and Rotate buttons act only on a plot with data.
void SaveButton();
void RotateButton();

}  // namespace tv
