#pragma once
// Link windows and a main window for the link's tests: they record what the
// link asks of them and run the window events as the real windows do.
#include <memory>
#include <vector>

#include "AppState.h"
#include "mapinfo/LinkSession.h"
#include "mapinfo/LinkWindows.h"
#include "platform/testing/FakePlatform.h"

namespace tv {

class RecordingLinkWindow : public LinkWindow {
 public:
  explicit RecordingLinkWindow(int64_t handle) : handle_(handle) {}
  int64_t Handle() const override { return handle_; }
  void Show() override {
    open = true;
    LinkWindowActivate(*this);
  }
  // Clears open before passing the event on, so a repeated or nested Unload stops at the first
  // line and the link hears of one unload for each Show.
  void Unload() override {
    if (!open) return;
    open = false;
    LinkWindowUnload(*this);
  }
  bool IsMinimised() const override { return minimised; }
  void SetPlacement(double l, double t, double w, double h) override {
    left = l;
    top = t;
    width = w;
    height = h;
  }
  void InnerSize(int32_t& w, int32_t& h) const override {
    w = innerWidth;
    h = innerHeight;
  }
  void Mirror() override { ++mirrors; }
  // The user activates the window.
  void Activate() { LinkWindowActivate(*this); }

  bool open = false;
  bool minimised = false;
  double left = 0, top = 0, width = 0, height = 0;
  int32_t innerWidth = 600, innerHeight = 400;
  int mirrors = 0;

 private:
  int64_t handle_;
};

class RecordingLinkHost : public LinkWindowHost {
 public:
  struct Move {
    int64_t handle;
    int32_t left, top, width, height;
    bool repaint;
  };
  // A refusal uses up no handle and records nothing. Otherwise made shares ownership, which lets a
  // test inspect a window after the link has let go of it.
  std::shared_ptr<LinkWindow> CreateLinkWindow() override {
    if (refuse) return nullptr;
    auto window = std::make_shared<RecordingLinkWindow>(nextHandle++);
    made.push_back(window);
    return window;
  }
  int64_t MainWindowHandle() const override { return 77; }
  MainWindowMetrics MainWindowSize() const override { return metrics; }
  bool MoveWindow(int64_t handle, int32_t l, int32_t t, int32_t w, int32_t h,
                  bool repaint) override {
    moves.push_back({handle, l, t, w, h, repaint});
    return true;
  }

  bool refuse = false;
  int64_t nextHandle = 501;
  MainWindowMetrics metrics{12000, 9000, 300, 420};
  std::vector<std::shared_ptr<RecordingLinkWindow>> made;
  std::vector<Move> moves;
};

// A fresh program with the scripted GIS and the recording main window.
struct LinkFixture {
  LinkFixture() { App().mapinfo.linkWindowHost = &host; }
  ScriptedGisApplication& Gis() { return *platform.gis.app; }
  MapInfoState& M() { return App().mapinfo; }
  // Windows are numbered from 1. The slot must still hold a window: at() only checks the range,
  // and closing the link empties the slots.
  RecordingLinkWindow& Window(int n) {
    return static_cast<RecordingLinkWindow&>(
        *App().mapinfo.gLinkWindows.at(static_cast<std::size_t>(n)));
  }

  FakePlatform platform;
  RecordingLinkHost host;
};

}  // namespace tv
