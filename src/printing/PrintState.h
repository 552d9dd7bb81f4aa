#pragma once
// Run-wide state of printing: the print page and its plot circles.
#include <cstdint>

namespace tv {

struct PrintState {};

}  // namespace tv
