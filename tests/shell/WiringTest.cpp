#include <gtest/gtest.h>

#include "AppState.h"
#include "Hooks.h"
#include "shell/Wiring.h"

namespace tv {
namespace {

TEST(Wiring, StartUpLeavesNoHookEmpty) {
  ResetAppState();
  EXPECT_EQ(MissingHooks(App().hooks).size(), 21u);  // nothing installed yet
  InstallCoreHooks(App().hooks);
  EXPECT_EQ(MissingHooks(App().hooks), std::vector<std::string>{});
  ResetAppState();
}

TEST(Wiring, AnEmptyHookIsNamed) {
  ResetAppState();
  InstallCoreHooks(App().hooks);
  App().hooks.replotActivePlot = nullptr;
  EXPECT_EQ(MissingHooks(App().hooks), std::vector<std::string>{"replotActivePlot"});
  EXPECT_FALSE(ReplotActivePlot(true));
  ResetAppState();
}

}  // namespace
}  // namespace tv
