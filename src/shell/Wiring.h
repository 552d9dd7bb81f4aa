#pragma once
// The one place where the hooks are installed at start-up.
#include <string>
#include <vector>

namespace tv {

struct Hooks;

// Installs every hook the core fills, and a named stand-in for each one whose
// window or tool does not exist yet. The windows install theirs afterwards.
void InstallCoreHooks(Hooks& hooks);

// The start-up check: the names of the hooks and platform services left empty.
std::vector<std::string> MissingWiring();

}  // namespace tv
