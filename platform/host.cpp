#include "platform/host.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

constexpr std::uint32_t kTaskModal = 0x2000;

// The parts of a fatal box's text.
constexpr std::string_view kFatalHead = "运行时出错!\r\n\r\n";
constexpr std::string_view kNumberHead = "错误代码：";
constexpr std::string_view kMessageHead = "错误信息：";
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
    std::_Exit(-1);
  }
};

StderrHost g_stderr_host;
Host* g_host = &g_stderr_host;

}  // namespace

Host* set_host(Host* host) {
  Host* const previous = g_host;
  g_host = host ? host : &g_stderr_host;
  return previous;
}

int 信息框(std::string_view text, std::optional<std::string_view> caption, std::uint32_t style) {
  if ((style & kSystemModal) == 0) style |= kTaskModal;
  return g_host->message_box(text, caption.value_or("信息："), style);
}

std::string fatal_error_text(std::optional<int> number, std::string_view message) {
  std::string text(kFatalHead);
  if (number) text += std::string(kNumberHead) + std::to_string(*number) + "\r\n\r\n";
  if (!message.empty()) {
    text += kMessageHead;
    text += message;
    text += "\r\n";
  }
  return text;
}

void 运行时错误(std::optional<int> number, std::string_view message) {
  g_host->fatal_error(fatal_error_text(number, message));
  std::_Exit(-1);  // a host that returns must still not let the program go on
}

// Runs where memory has run out, so it allocates nothing: the text is put together in a buffer of
// its own. A second failure while the first one's box is up (a handler that runs inside the box's
// wait and allocates) ends the process at once, rather than stacking box upon box until the stack
// runs out.
void 内存不足(std::size_t bytes) {
  static bool reporting = false;
  if (reporting) std::_Exit(-1);
  reporting = true;
  std::array<char, 128> text;
  char* end = text.data();
  const auto put = [&end](std::string_view part) {
    end = std::copy(part.begin(), part.end(), end);
  };
  put(kFatalHead);
  put(kMessageHead);
  put("分配 ");
  std::array<char, 24> digits;
  const auto [digits_end, fault] =
      std::to_chars(digits.data(), digits.data() + digits.size(), bytes);
  put({digits.data(), static_cast<std::size_t>(digits_end - digits.data())});
  put(" 字节内存失败!\r\n");
  g_host->fatal_error({text.data(), static_cast<std::size_t>(end - text.data())});
  std::_Exit(-1);
}

}  // namespace platform
