/*
 * Windows form of platform_tick_count, a direct call to GetTickCount.
 */
#include <windows.h>

#include "names/tick_counter.h"

namespace names {

std::uint32_t platform_tick_count() {
  return GetTickCount();
}

}  // namespace names
