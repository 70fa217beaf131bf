#pragma once
// How the program reaches its user. The name core, the skin side and the shell show message boxes
// and raise fatal runtime errors only through the host installed here: the Windows shell installs
// one that shows real boxes and ends the process, the console program one that writes to standard
// error; tests install one that records.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Host {
 public:
  virtual ~Host() = default;
  // A message box with no owner window. Texts are GBK. Returns the pressed button as
  // 0 OK, 1 Cancel, 2 Abort, 3 Retry, 4 Ignore, 5 Yes, 6 No.
  virtual int message_box(std::string_view text, std::string_view caption, std::uint32_t style) = 0;
  // Shows the fatal error box and ends the process with exit code -1, without the exit
  // clean-up. `text` is the box's whole text (see fatal_error_text).
  [[noreturn]] virtual void fatal_error(std::string_view text) = 0;
};

// Installs the host; returns the one it replaces. Without a host, message boxes write to
// standard error and answer OK, and fatal errors write there and end the process with -1.
Host* set_host(Host* host);

// A message box as the program's operations show it: caption "信息：" when none is given, and
// task-modal (0x2000) added unless the style asks for system-modal (0x1000).
int 信息框(std::string_view text, std::optional<std::string_view> caption = std::nullopt,
           std::uint32_t style = 0);

// A fault the program cannot continue from. Never returns.
[[noreturn]] void 运行时错误(std::optional<int> number, std::string_view message);

// The fatal box's text: "运行时出错!" CR LF CR LF, then "错误代码：" number CR LF CR LF when
// there is a number, then "错误信息：" message CR LF when there is a message.
std::string fatal_error_text(std::optional<int> number, std::string_view message);

// The fatal errors with numbers.
inline constexpr int kIndexAboveLength = 1;  // "数组成员引用下标超出定义范围"
inline constexpr int kIndexBelowOne = 4;     // "数组成员引用下标必须大于等于1"
inline constexpr int kStackMismatch = 6;     // "调用DLL命令后发现堆栈错误"

// "分配 %d 字节内存失败!" for the byte count asked for.
[[noreturn]] void 内存不足(std::size_t bytes);

}  // namespace platform
