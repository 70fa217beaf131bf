#pragma once
#include <cstdint>

namespace platform {

// Milliseconds since the system started, wrapping at 2^32: GetTickCount on Windows, a monotonic
// clock elsewhere.
std::uint32_t tick_count();

}  // namespace platform
