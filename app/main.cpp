// Program entry. The order is the program's start-up: the platform layer (run directory, hidden
// tool window), the empty name lists, the exit clean-up, the first window, the message loop;
// then shutdown.
//
// The first window is 启动画面, opened as an ordinary window. It hands over to 主窗口 by itself
// and destroys itself once 主窗口 has been closed; then no window is left and the loop ends.

#include <windows.h>

#include <optional>

#include "app/name_state.h"
#include "app/runtime/dpi.h"
#include "app/runtime/program.h"
#include "app/splash/splash_window.h"
#include "app/windows_host.h"
#include "platform/host.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // First of all: whatever fails from here on, memory running out included, ends in the fatal box.
  app::WindowsHost host;
  platform::set_host(&host);
  // Before the first window: the manifest has normally said it already.
  app::declare_dpi_awareness();
  {
    app::Program program;
    app::名字状态().创建名表();
    program.register_exit_cleanup([] { app::名字状态().释放名表(); });
    app::启动画面 first;
    if (!first.open()) platform::运行时错误(std::nullopt, "载入启动窗口失败");
    program.run_message_loop();
    program.shutdown();
  }
  return 0;
}
