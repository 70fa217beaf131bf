#pragma once
#include <cstdint>

namespace names {

// Milliseconds since the system started, wrapping at 2^32: GetTickCount on Windows, a monotonic
// clock elsewhere.
std::uint32_t platform_tick_count();

}  // namespace names
