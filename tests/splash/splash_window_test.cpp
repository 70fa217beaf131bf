// 启动画面 on a real window under Wine: its form, its shape, what its created handler leaves,
// and the two ways it ends: the one hand-over to 主窗口, and Esc before it.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/picture/gif_decoder.h"
#include "app/picture/shape_runs.h"
#include "app/splash/splash_window.h"
#include "data/embedded_binary.h"
#include "handles/gdi.h"
#include "platform/run_directory.h"
#include "tests/app/shell_test_support.h"
#include "text/gbk.h"

namespace {

namespace id = app::启动画面控件;
using shell_test::ShellTest;

// The title of 主窗口 as wide text, converted from GBK, so the comparisons below are against the
// exact window text.
const std::wstring kMainTitle = text::gbk_to_wide("柳汀墨阙自动取名程序");

// Counts the windows titled as 主窗口 that this thread creates, as they are created.
class MainWindowCreations {
 public:
  // count_ is static and shared, so each new counter zeroes it. The hook is limited to this thread
  // and sees each window as it is being created.
  MainWindowCreations() {
    count_ = 0;
    hook_ = SetWindowsHookExW(WH_CBT, &hook, nullptr, GetCurrentThreadId());
  }
  MainWindowCreations(const MainWindowCreations&) = delete;
  MainWindowCreations& operator=(const MainWindowCreations&) = delete;
  ~MainWindowCreations() { UnhookWindowsHookEx(hook_); }
  int count() const { return count_; }

 private:
  // On HCBT_CREATEWND the title comes from the creation parameters, and a title given as a
  // resource number is skipped. The next hook is called on every path, so creation goes on.
  static LRESULT CALLBACK hook(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_CREATEWND) {
      const auto* create = reinterpret_cast<CBT_CREATEWNDW*>(lparam)->lpcs;
      if (create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName) &&
          kMainTitle == create->lpszName) {
        ++count_;
      }
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
  }
  // Static because the hook procedure gets no pointer to the object; two live counters would add
  // into one total.
  static inline int count_ = 0;
  HHOOK hook_ = nullptr;
};

// The exit clean-up of these tests: counts its runs.
int g_cleanups = 0;
// Counted so a test can see that shutdown runs the registered clean-up exactly once.
void counting_cleanup() {
  ++g_cleanups;
  app::名字状态().释放名表();
}

// The union of the picture's runs, built rectangle by rectangle.
handles::UniqueRegion expected_shape() {
  // The embedded picture is decoded. Each run that shape_runs gives for it, with white passed as
  // its colour, becomes a rectangle one pixel high from x0 to x1 and is OR-ed into a region that
  // starts empty.
  picture::Bitmap bitmap;
  EXPECT_EQ(picture::decode_gif(embedded::启动画面图片, bitmap), picture::GifError::none);
  handles::UniqueRegion shape(CreateRectRgn(0, 0, 0, 0));
  for (const picture::Run& run : picture::shape_runs(bitmap, picture::Rgb{255, 255, 255})) {
    handles::UniqueRegion row(CreateRectRgn(run.x0, run.y, run.x1, run.y + 1));
    CombineRgn(shape.get(), shape.get(), row.get(), RGN_OR);
  }
  return shape;
}

// The visible children of `window`, top of the stacking order first.
std::vector<HWND> visible_children(HWND window) {
  std::vector<HWND> children;
  // GW_CHILD gives the topmost child and GW_HWNDNEXT walks down, so the vector keeps stacking
  // order. Hidden children, such as the timers' windows, are left out.
  for (HWND c = GetWindow(window, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    if (IsWindowVisible(c)) children.push_back(c);
  }
  return children;
}

// 主窗口 as this thread made it (other programs on the display may show one too).
HWND main_window_of_this_thread() {
  // Only this thread's top-level windows are visited. The first with the title is stored through
  // the LPARAM, and FALSE stops the walk.
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM result) -> BOOL {
        if (app::window_text_wide(window) != kMainTitle) return TRUE;
        *reinterpret_cast<HWND*>(result) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

using SplashWindow = ShellTest;

TEST_F(SplashWindow, OpensFramelessCentredAndShapedByItsPicture) {
  app::启动画面 splash;
  ASSERT_TRUE(splash.open());
  HWND const window = splash.hwnd();

  RECT outer;
  GetWindowRect(window, &outer);
  // Centred with integer division of the screen size less 289×89; on a 1024-wide screen, for
  // example, left is (1024 − 289) / 2 = 367.
  EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - 289) / 2);
  EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - 89) / 2);
  EXPECT_EQ(outer.right - outer.left, 289);
  EXPECT_EQ(outer.bottom - outer.top, 89);
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 289) << "no frame: the client area is the whole window";
  EXPECT_EQ(client.bottom, 89);

  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  EXPECT_NE(style & WS_POPUP, 0u);
  EXPECT_EQ(style & (WS_CAPTION | WS_BORDER | WS_DLGFRAME | WS_THICKFRAME | WS_SYSMENU |
                     WS_MINIMIZEBOX | WS_MAXIMIZEBOX),
            0u);
  // A taskbar button with an empty caption: an ordinary, unowned, visible window.
  const auto extended = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
  EXPECT_EQ(extended & (WS_EX_TOOLWINDOW | WS_EX_TOPMOST), 0u);
  EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);
  EXPECT_EQ(GetAncestor(window, GA_PARENT), GetDesktopWindow());
  EXPECT_EQ(GetWindowTextLengthW(window), 0);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(GetActiveWindow(), window);
  // Dragging inside it does not move it: every point of it is client area.
  EXPECT_EQ(SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(outer.left + 150, outer.top + 40)),
            HTCLIENT);

  handles::UniqueRegion held(CreateRectRgn(0, 0, 0, 0));
  // COMPLEXREGION means the region is more than one rectangle. The probes use the bar's place
  // below: (45,78) is its top-left pixel and (235,88) its bottom-right one, while (236,80) lies
  // just right of it. The corner (0,0) is cut out.
  ASSERT_EQ(GetWindowRgn(window, held.get()), COMPLEXREGION);
  EXPECT_TRUE(EqualRgn(held.get(), expected_shape().get()));
  EXPECT_FALSE(PtInRegion(held.get(), 0, 0));
  EXPECT_TRUE(PtInRegion(held.get(), 45, 78));
  EXPECT_TRUE(PtInRegion(held.get(), 235, 88));
  EXPECT_FALSE(PtInRegion(held.get(), 236, 80));
}

TEST_F(SplashWindow, ItsControlsLieAsTheFormSaysInTheFormsStackingOrder) {
  app::启动画面 splash;
  ASSERT_TRUE(splash.open());
  HWND const window = splash.hwnd();
  HWND const label = splash.control(id::透明标签1);
  HWND const bar = splash.control(id::进度条1);
  HWND const box = splash.control(id::图片框1);
  ASSERT_TRUE(label && bar && box);
  // Top first: the label, then the bar, then the picture box that fills the whole 289×89 client
  // area beneath them.
  EXPECT_EQ(visible_children(window), (std::vector<HWND>{label, bar, box}));

  struct Place {
    HWND control;
    RECT rect;
  };
  // Client coordinates, with right and bottom exclusive. The bar is 191×11 at (45,78), and the
  // label's 80 pixels lie within the bar's span.
  for (const Place& p : {Place{label, {103, 78, 183, 89}}, Place{bar, {45, 78, 236, 89}},
                         Place{box, {0, 0, 289, 89}}}) {
    const RECT r = shell_test::rect_in(p.control, window);
    EXPECT_TRUE(EqualRect(&r, &p.rect))
        << r.left << "," << r.top << " " << r.right << "," << r.bottom;
    EXPECT_EQ(GetWindowLongPtrW(p.control, GWL_STYLE) & WS_TABSTOP, 0);
  }
  EXPECT_EQ(text::wide_to_gbk(app::window_text_wide(label)),
            "");  // the caption is painted, not a window text
  EXPECT_NE(GetWindowLongPtrW(bar, GWL_EXSTYLE) & WS_EX_STATICEDGE, 0);
  EXPECT_EQ(GetWindowLongPtrW(bar, GWL_STYLE) & PBS_SMOOTH, 0);

  // The timers' windows: hidden, 时钟1's on the window, 时钟2's on 图片框1.
  HWND const timer1 = splash.时钟1().window();
  HWND const timer2 = splash.时钟2().window();
  ASSERT_TRUE(timer1 && timer2);
  EXPECT_EQ(GetParent(timer1), window);
  EXPECT_EQ(GetParent(timer2), box);
  EXPECT_FALSE(IsWindowVisible(timer1));
  EXPECT_FALSE(IsWindowVisible(timer2));
}

TEST_F(SplashWindow, TheCreatedHandlerSkinsSetsTheRangeAndStartsBothTimers) {
  const std::filesystem::path library =
      std::filesystem::path(platform::run_directory()) / L"SkinH_EL.dll";
  app::启动画面 splash;
  ASSERT_TRUE(splash.open());
  // Checked right after open(), so the created handler has already run by the time open() returns.
  EXPECT_TRUE(std::filesystem::exists(library)) << "载入皮肤 has put the skin library in place";
  EXPECT_EQ(splash.进度条1().minimum(), 1);
  EXPECT_EQ(splash.进度条1().maximum(), 100);
  EXPECT_EQ(splash.进度条1().position(), 0);
  HWND const bar = splash.control(id::进度条1);
  // The stored 0 lies below the minimum of 1, so the control shows 1.
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 1) << "shown empty";
  EXPECT_EQ(splash.时钟1().period(), 15);
  EXPECT_EQ(splash.时钟2().period(), 1);
}

TEST_F(SplashWindow, HandsOverToTheMainWindowOnceAndEndsTheProgramWhenItCloses) {
  // Reset because every test in this file shares the counter.
  g_cleanups = 0;
  program.register_exit_cleanup(&counting_cleanup);
  MainWindowCreations creations;
  app::启动画面 splash;
  ASSERT_TRUE(splash.open());
  HWND const window = splash.hwnd();

  // Watched from inside the loop and the modal wait: once 主窗口 is there, the position is
  // followed for a while before 主窗口 is closed.
  struct Seen {
    int position_at_hand_over = -1;
    int last_position = -1;
    bool splash_hidden_and_disabled = true;
    bool splash_still_open = true;
    bool rising = true;
    bool bar_full = true;
  } seen;
  // Statics, because the captureless timer callback below gets no pointer to this test's locals.
  static Seen* watched;
  static app::启动画面* splash_watched;
  watched = &seen;
  splash_watched = &splash;
  // A thread timer with no window, called every 10 ms from whichever loop is dispatching. It waits
  // for 主窗口, records the stored position seen first, then stops itself and closes 主窗口 once the
  // position is 30 past that.
  SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR timer, DWORD) {
    Seen& s = *watched;
    HWND const main = main_window_of_this_thread();
    if (main == nullptr) return;
    const int position = splash_watched->进度条1().position();
    HWND const splash_window = splash_watched->hwnd();
    if (splash_window == nullptr) return;
    s.splash_still_open = s.splash_still_open && IsWindow(splash_window);
    s.splash_hidden_and_disabled = s.splash_hidden_and_disabled &&
                                   !IsWindowVisible(splash_window) &&
                                   !IsWindowEnabled(splash_window);
    if (s.position_at_hand_over < 0) s.position_at_hand_over = position;
    s.rising = s.rising && position >= s.last_position;
    HWND const bar = splash_watched->control(id::进度条1);
    // Past the maximum of 100, the shown position must stay at 100 while the stored one keeps
    // rising.
    s.bar_full = s.bar_full && SendMessageW(bar, PBM_GETPOS, 0, 0) == 100;
    s.last_position = position;
    if (position >= s.position_at_hand_over + 30) {
      KillTimer(nullptr, timer);
      PostMessageW(main, WM_CLOSE, 0, 0);
    }
  });

  // The loop ends with 0 only after 主窗口 has closed. The splash window, seen open throughout, is
  // gone by then.
  EXPECT_EQ(program.run_message_loop(), 0);
  EXPECT_EQ(creations.count(), 1);
  EXPECT_GE(seen.position_at_hand_over, 100);
  EXPECT_GE(seen.last_position, seen.position_at_hand_over + 30) << "the ticks went on";
  EXPECT_TRUE(seen.rising);
  EXPECT_TRUE(seen.bar_full) << "past the maximum the bar stays full";
  EXPECT_TRUE(seen.splash_hidden_and_disabled);
  EXPECT_TRUE(seen.splash_still_open) << "the hidden splash window kept the program alive";
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(splash.is_open());
  EXPECT_TRUE(program.open_windows().empty());

  // The second call checks that the clean-up runs once, not once per call.
  program.shutdown();
  program.shutdown();
  EXPECT_EQ(g_cleanups, 1);
}

TEST_F(SplashWindow, EscBeforeTheHandOverEndsTheProgramWithoutTheMainWindow) {
  g_cleanups = 0;
  program.register_exit_cleanup(&counting_cleanup);
  MainWindowCreations creations;
  app::启动画面 splash;
  ASSERT_TRUE(splash.open());
  HWND const window = splash.hwnd();
  static HWND esc_target;
  esc_target = window;
  // After a few ticks, Esc as the player presses it on the active splash window.
  SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    shell_test::post_key(GetFocus() != nullptr ? GetFocus() : esc_target, VK_ESCAPE);
  });

  EXPECT_EQ(program.run_message_loop(), 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(creations.count(), 0);
  // A position strictly between 0 and 100 means the ticks had begun and the hand-over, seen above
  // at 100 or later, had not come.
  EXPECT_GT(splash.进度条1().position(), 0);
  EXPECT_LT(splash.进度条1().position(), 100);

  program.shutdown();
  EXPECT_EQ(g_cleanups, 1);
}

}  // namespace
