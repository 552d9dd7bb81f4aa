/*
 * Holds the one AppState, built on first use; a reset replaces it, so earlier references dangle.
 */
#include "AppState.h"

#include <memory>

namespace tv {

namespace {
std::unique_ptr<AppState>& Instance() {
  static std::unique_ptr<AppState> state = std::make_unique<AppState>();
  return state;
}
}  // namespace

AppState& App() { return *Instance(); }

void ResetAppState() { Instance() = std::make_unique<AppState>(); }

}  // namespace tv
