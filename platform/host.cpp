/*
 * Routes every message box and fatal error through one Host pointer. It starts at a host that
 * writes to standard error, and set_host swaps it. 信息框 and 运行时错误 fill in the defaults and build
 * the fatal text before handing over.
 */
#include "platform/host.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

// The Windows MessageBox style bits MB_TASKMODAL and MB_SYSTEMMODAL.
constexpr std::uint32_t kTaskModal = 0x2000;
constexpr std::uint32_t kSystemModal = 0x1000;

// Used until the shell installs its own: the core still reports, on standard error.
class StderrHost final : public Host {
 public:
  int message_box(std::string_view text, std::string_view caption, std::uint32_t) override {
    std::fprintf(stderr, "%.*s %.*s\n", static_cast<int>(caption.size()), caption.data(),
                 static_cast<int>(text.size()), text.data());
    return 0;
  }
  [[noreturn]] void fatal_error(std::string_view text) override {
    std::fprintf(stderr, "%.*s", static_cast<int>(text.size()), text.data());
    // _Exit ends the process at once, running no atexit handlers and no static destructors.
    std::_Exit(-1);
  }
};

StderrHost g_stderr_host;
Host* g_host = &g_stderr_host;

}  // namespace

Host* set_host(Host* host) {
  Host* const previous = g_host;
  // A null host brings back the standard-error host, so g_host is never null.
  g_host = host ? host : &g_stderr_host;
  return previous;
}

int 信息框(std::string_view text, std::optional<std::string_view> caption, std::uint32_t style) {
  // Example: style 48 (0x30) becomes 0x2030, while 0x1030 stays as it is.
  if ((style & kSystemModal) == 0) style |= kTaskModal;
  return g_host->message_box(text, caption.value_or("信息："), style);
}

std::string fatal_error_text(std::optional<int> number, std::string_view message) {
  std::string text = "运行时出错!\r\n\r\n";
  // With a number and a message the text gets both blocks; with neither it is the opening line
  // alone.
  if (number) text += "错误代码：" + std::to_string(*number) + "\r\n\r\n";
  if (!message.empty()) {
    text += "错误信息：";
    text += message;
    text += "\r\n";
  }
  return text;
}

void 运行时错误(std::optional<int> number, std::string_view message) {
  g_host->fatal_error(fatal_error_text(number, message));
  std::_Exit(-1);  // a host that returns must still not let the program go on
}

void 内存不足(std::size_t bytes) {
  // The byte count is written in decimal; with no number, the box has no error-code block.
  运行时错误(std::nullopt, "分配 " + std::to_string(bytes) + " 字节内存失败!");
}

}  // namespace platform
