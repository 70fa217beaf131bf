/*
 * Returns GetTickCount directly: milliseconds since system start, wrapping at 2^32.
 */
#include <windows.h>

#include "platform/tick_counter.h"

namespace platform {

std::uint32_t tick_count() {
  return GetTickCount();
}

}  // namespace platform
