// A program that the process tests start: it runs the shell as program entry does and ends as
// the mode on its command line asks, so that the test can watch it from outside.
//   shell_child normal MARKER   主窗口 as first window; ends when the player closes it
//   shell_child keeper MARKER   the same, with a hidden second window that keeps it alive
//   shell_child fatal MARKER    a name list read below 1 from inside the message loop
//   shell_child throw MARKER    a handler that throws: the exception ends at the window procedure
//   shell_child created MARKER  a created handler that throws, the same way
//   shell_child alloc MARKER    a handler whose allocation of 2^60 bytes fails
// The exit clean-up writes "cleanup" to MARKER, so the test sees whether and how often it ran.

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/name_state.h"
#include "app/runtime/program.h"
#include "app/windows/help_window.h"
#include "app/windows/main_window.h"
#include "app/windows_host.h"
#include "platform/host.h"

namespace {

const char* g_marker = nullptr;

void cleanup() {
  app::名字状态().释放名表();
  if (std::FILE* file = std::fopen(g_marker, "ab")) {
    std::fputs("cleanup\n", file);
    std::fclose(file);
  }
}

void CALLBACK read_below_one(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  (void)app::名字状态().单姓表().读(0);
}

constexpr app::ControlRow kThrowingRows[] = {
    {app::ControlKind::push_button, "button", 301, 0, 10, 10, 80, 24, "throw", true},
};
constexpr app::WindowForm kThrowingForm{"throwing", 200, 100, app::Frame::fixed, kThrowingRows};

// More than any address space holds: the allocation fails wherever the test runs. Volatile, so
// that the compiler cannot see through the allocation.
volatile std::size_t g_huge_allocation = std::size_t{1} << 60;

class ThrowingWindow final : public app::Window {
 public:
  ThrowingWindow() : Window(kThrowingForm) {}
  bool throw_when_created = false;
  bool allocate_on_click = false;

 private:
  void on_created() override {
    if (throw_when_created) throw std::runtime_error("created handler failed");
  }
  void on_command(int, int) override {
    if (allocate_on_click) {
      const std::vector<char> huge(g_huge_allocation);
    }
    throw std::runtime_error("handler failed");
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const char* const mode = argv[1];
  g_marker = argv[2];
  app::WindowsHost host;
  platform::set_host(&host);
  app::Program program;
  app::名字状态().创建名表();
  program.register_exit_cleanup(&cleanup);
  app::主窗口 first;
  if (!first.open()) platform::运行时错误(std::nullopt, "载入启动窗口失败");
  app::帮助窗口 keeper;
  ThrowingWindow throwing;
  if (std::strcmp(mode, "throw") == 0 || std::strcmp(mode, "alloc") == 0) {
    throwing.allocate_on_click = std::strcmp(mode, "alloc") == 0;
    throwing.open();
    PostMessageW(throwing.control(301), BM_CLICK, 0, 0);
  } else if (std::strcmp(mode, "created") == 0) {
    throwing.throw_when_created = true;
    throwing.open();
  } else if (std::strcmp(mode, "keeper") == 0) {
    keeper.open();
    ShowWindow(keeper.hwnd(), SW_HIDE);
    SetWindowTextW(keeper.hwnd(), L"keeper");
  } else if (std::strcmp(mode, "fatal") == 0) {
    SetTimer(nullptr, 0, 50, &read_below_one);
  }
  const int code = program.run_message_loop();
  program.shutdown();
  return code;
}
