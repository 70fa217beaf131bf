#pragma once
// Exceptions end at the window procedure: one that leaves an event handler becomes the
// program's fatal runtime error instead of unwinding through the system's code.

#include <exception>
#include <optional>

#include "platform/host.h"

namespace app {

template <typename Handler>
auto run_guarded(Handler&& handler) -> decltype(handler()) {
  try {
    return handler();
  } catch (const std::exception& error) {
    platform::运行时错误(std::nullopt, error.what());
  } catch (...) {
    platform::运行时错误(std::nullopt, "");
  }
}

}  // namespace app
