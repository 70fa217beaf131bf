/*
 * Keeps the one live Program in a static pointer, tracks its open windows through calls from
 * Window, and runs the message loop that ends once the last of them is destroyed. Every fetched
 * message goes through dispatch, where Esc and Tab are taken before translation. Shutdown runs
 * once, from a call or from the destructor, and stops handlers before the exit clean-up, the
 * platform releases and the tool window's destruction.
 */
#include "app/runtime/program.h"

#include <algorithm>
#include <utility>

#include "app/runtime/window.h"
#include "app/runtime/window_class.h"
#include "platform/releases.h"
#include "platform/run_directory.h"

namespace app {

Program* Program::current_ = nullptr;

namespace {

constexpr wchar_t kToolClass[] = L"LiutingNamerTool";

}  // namespace

Program::Program() {
  current_ = this;
  SetCurrentDirectoryW(platform::run_directory().c_str());
  register_window_class(kToolClass, DefWindowProcW);  // and no background brush
  tool_window_.reset(CreateWindowExW(WS_EX_TOOLWINDOW, kToolClass, L"", 0, 0, 0, 0, 0, nullptr,
                                     nullptr, instance(), nullptr));
}

Program::~Program() {
  shutdown();
  // Windows still open now (a test that ends early) are destroyed while this is their program.
  while (!open_.empty()) {
    Window* const last = open_.back();
    // A successful DestroyWindow removes the entry through window_destroyed; when it fails the
    // entry is erased here, or the loop would never end.
    if (!DestroyWindow(last->hwnd())) std::erase(open_, last);
  }
  if (current_ == this) current_ = nullptr;
}

bool Program::register_exit_cleanup(void (*cleanup)()) {
  if (exit_cleanup_ != nullptr || cleanup == nullptr) return false;
  exit_cleanup_ = cleanup;
  return true;
}

int Program::run_message_loop() {
  // The flag is set before the early return, so it is set even when 0 comes back at once.
  loop_running_ = true;
  if (open_.empty()) return 0;
  MSG message;
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(message.wParam);
    // GetMessageW gives -1 on error; the loop then ends with 0.
    if (got == -1) return 0;
    dispatch(message);
  }
}

void Program::dispatch(MSG& message) {
  if (handle_key(message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

void Program::dispatch_pending() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Leave it for whoever runs a loop after this.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    dispatch(message);
  }
}

bool Program::handle_key(const MSG& message) {
  if (message.message != WM_KEYDOWN || message.hwnd == nullptr) return false;
  if (message.wParam != VK_ESCAPE && message.wParam != VK_TAB) return false;
  // The key's top-level window is the active one: the focus lies in it.
  Window* const target = find_open(GetAncestor(message.hwnd, GA_ROOT));
  if (target == nullptr || !IsWindowEnabled(target->hwnd())) return false;
  if (message.wParam == VK_ESCAPE) {
    target->close();  // as its close box would
    return true;
  }
  // GetKeyState is negative while the key is down, so Shift+Tab moves backwards.
  const bool backwards = GetKeyState(VK_SHIFT) < 0;
  if (HWND next = GetNextDlgTabItem(target->hwnd(), GetFocus(), backwards ? TRUE : FALSE)) {
    SetFocus(next);
  }
  return true;
}

void Program::shutdown() {
  if (shut_down_) return;
  shut_down_ = true;
  shutting_down_ = true;
  // The pointer is cleared before the call, so the routine runs at most once.
  if (exit_cleanup_ != nullptr) std::exchange(exit_cleanup_, nullptr)();
  platform::run_releases();
  tool_window_.reset();
}

Window* Program::find_open(HWND window) const {
  if (window == nullptr) return nullptr;
  const auto found =
      std::find_if(open_.begin(), open_.end(), [&](Window* w) { return w->hwnd() == window; });
  return found == open_.end() ? nullptr : *found;
}

void Program::window_created(Window& window) {
  open_.push_back(&window);
}

void Program::window_destroyed(Window& window) {
  std::erase(open_, &window);
  // During shutdown a destroyed last window posts no quit message.
  if (open_.empty() && loop_running_ && !shutting_down_) PostQuitMessage(0);
}

}  // namespace app
