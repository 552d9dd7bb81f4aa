/*
 * Points the global Platform() at doubles held as members, so a test scripts or inspects the same
 * object that the program reaches through the service. The constructor runs InstallFakes, and a
 * test may run it again midway.
 */
#pragma once
// A fresh program state with every platform double installed, for the lifetime
// of the object; afterwards the platform is empty again.
#include "AppState.h"
#include "platform/Services.h"
#include "platform/testing/FixedClipboard.h"
#include "platform/testing/MemorySettingsStore.h"
#include "platform/testing/RecordingBusyPointer.h"
#include "platform/testing/RecordingHelpViewer.h"
#include "platform/testing/ScriptedDialogRunner.h"
#include "platform/testing/ScriptedFileDialogs.h"
#include "platform/testing/ScriptedFontColourDialogs.h"
#include "platform/testing/ScriptedGis.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/ScriptedPrinter.h"

namespace tv {

struct FakePlatform {
  FakePlatform() { InstallFakes(); }
  ~FakePlatform() {
    // The members are destroyed after this body, so Platform() lets go of their addresses first.
    Platform() = Services{};
    ResetAppState();
  }
  // Platform() holds the addresses of this object's members; a copy would have doubles that nobody
  // calls.
  FakePlatform(const FakePlatform&) = delete;
  FakePlatform& operator=(const FakePlatform&) = delete;

  // Starts again from a fresh state with fresh doubles (the settings kept).
  void InstallFakes() {
    ResetAppState();
    // Assigned in place: addresses stay the same, but queued scripts and records are lost. The
    // store and the clipboard are not reassigned, so their contents and the store's write log
    // carry over.
    boxes = ScriptedMessageBoxes{};
    runner = ScriptedDialogRunner{};
    files = ScriptedFileDialogs{};
    printer = ScriptedPrinter{};
    fontColour = ScriptedFontColourDialogs{};
    busy = RecordingBusyPointer{};
    help = RecordingHelpViewer{};
    gis = ScriptedGisAutomation{};
    Platform() = Services{};
    Platform().messages = &boxes;
    Platform().settings = &store;
    Platform().clipboard = &clipboard;
    Platform().dialogs = &runner;
    Platform().busy = &busy;
    Platform().files = &files;
    Platform().help = &help;
    Platform().printer = &printer;
    Platform().fontColour = &fontColour;
    Platform().gis = &gis;
  }

  ScriptedMessageBoxes boxes;
  MemorySettingsStore store;
  FixedClipboard clipboard;
  ScriptedDialogRunner runner;
  RecordingBusyPointer busy;
  ScriptedFileDialogs files;
  RecordingHelpViewer help;
  ScriptedPrinter printer;
  ScriptedFontColourDialogs fontColour;
  ScriptedGisAutomation gis;
};

}  // namespace tv
