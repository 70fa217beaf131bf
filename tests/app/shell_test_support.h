#pragma once
// What the window tests share: a fixture that gives each case its own Program and empty name
// lists, a way to act from inside a running loop or modal wait, and clicks as a player makes
// them.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "app/name_state.h"
#include "app/runtime/program.h"
#include "app/runtime/window.h"

namespace shell_test {

// Runs `action` soon from whatever loop dispatches messages next (the program's loop or a modal
// wait), as the callback of a thread timer.
inline std::deque<std::function<void()>>& pending_actions() {
  static std::deque<std::function<void()>> actions;
  return actions;
}
inline void CALLBACK run_pending(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (pending_actions().empty()) return;
  std::function<void()> action = std::move(pending_actions().front());
  pending_actions().pop_front();
  action();
}
inline void run_soon(std::function<void()> action) {
  pending_actions().push_back(std::move(action));
  SetTimer(nullptr, 0, 1, &run_pending);
}

// A click with the mouse, as the button sees it.
inline void click(HWND button) {
  SendMessageW(button, BM_CLICK, 0, 0);
}

// A click on tab `page` (1-based) of a tab control, at the middle of its tab.
inline void click_tab(HWND tab, int page) {
  RECT item{};
  SendMessageW(tab, TCM_GETITEMRECT, static_cast<WPARAM>(page - 1),
               reinterpret_cast<LPARAM>(&item));
  const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
  SendMessageW(tab, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(tab, WM_LBUTTONUP, 0, at);
}

// A key pressed while `window` has the focus; it travels through the queue and the program's
// keyboard rules like a real one.
inline void post_key(HWND window, WPARAM key) {
  PostMessageW(window, WM_KEYDOWN, key, 1);
}

// A rectangle relative to the client area of `parent`.
inline RECT rect_in(HWND window, HWND parent) {
  RECT r{};
  GetWindowRect(window, &r);
  MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The window has the outer size `width` x `height` and stands centred on the screen.
inline void expect_outer_size_centred(HWND window, int width, int height) {
  RECT outer;
  GetWindowRect(window, &outer);
  EXPECT_EQ(outer.right - outer.left, width);
  EXPECT_EQ(outer.bottom - outer.top, height);
  EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
  EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
}

inline bool has_quit_message(WPARAM* code = nullptr) {
  MSG message;
  if (!PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) return false;
  if (code) *code = message.wParam;
  return true;
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override { app::名字状态().创建名表(); }
  void TearDown() override {
    // What a case leaves queued is dispatched (paint messages only go away that way), and a
    // quit message it left is dropped.
    pending_actions().clear();
    program.dispatch_pending();
    MSG message;
    while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    if (app::名字状态().名表已创建()) app::名字状态().释放名表();
  }

  app::Program program;
};

}  // namespace shell_test
