/*
 * Gives steady_clock milliseconds cut to 32 bits, so the count wraps as GetTickCount does.
 */
#include <chrono>

#include "platform/tick_counter.h"

namespace platform {

std::uint32_t tick_count() {
  const auto since_boot = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(since_boot).count());
}

}  // namespace platform
