#pragma once
// The name core's host on Windows: real message boxes, and the fatal runtime error that shows
// its box and ends the process with exit code -1.

#include "platform/host.h"

namespace app {

class WindowsHost final : public platform::Host {
 public:
  int message_box(std::string_view text, std::string_view caption, std::uint32_t style) override;
  // Box without owner, caption "错误", stop icon and OK; then the skin library's modules are
  // released and the process ends with -1. The exit clean-up does not run.
  [[noreturn]] void fatal_error(std::string_view text) override;
};

}  // namespace app
