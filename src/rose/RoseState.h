#pragma once
// Run-wide state of rose diagrams and the rose dialog.
#include <cstdint>

namespace tv {

struct RoseState {};

}  // namespace tv
