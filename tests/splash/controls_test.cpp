// The splash window's own controls on real windows: the timer of a form and its period rules,
// the progress bar that keeps what was written to it, and the label that paints no background.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "app/runtime/scaling.h"
#include "app/splash/controls.h"
#include "tests/app/shell_test_support.h"

namespace {

using namespace std::chrono_literals;
using shell_test::ShellTest;

constexpr app::ControlRow kTimerRow{
    app::ControlKind::custom, "时钟", 401, 0, 0, 0, 26, 26, "", false};
constexpr app::ControlRow kBarRow{
    app::ControlKind::custom, "进度条", 402, 0, 10, 10, 191, 11, "", false};
constexpr app::ControlRow kLabelRow{app::ControlKind::custom, "标签", 403, 0, 10, 10, 80, 11,
                                    "数据库加载中...",        false};

LRESULT CALLBACK blue_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_ERASEBKGND) {
    RECT area;
    GetClientRect(window, &area);
    HBRUSH const blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(reinterpret_cast<HDC>(wparam), &area, blue);
    DeleteObject(blue);
    return 1;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// A plain blue top-level window to put one control on.
class ControlsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = &blue_procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"ltn_splash_controls_test";
    RegisterClassW(&window_class);  // fails harmlessly when an earlier case registered it
    parent_.reset(CreateWindowExW(0, L"ltn_splash_controls_test", L"", WS_POPUP | WS_CLIPCHILDREN,
                                  60, 60, 220, 60, nullptr, nullptr, window_class.hInstance,
                                  nullptr));
    ASSERT_TRUE(parent_);
    ShowWindow(parent_.get(), SW_SHOWNOACTIVATE);
  }
  void TearDown() override {
    parent_.reset();
    ShellTest::TearDown();
  }

  // Dispatches messages for `duration`, as the message loop would.
  void pump_for(std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) {
      program.dispatch_pending();
      std::this_thread::sleep_for(1ms);
    }
  }

  handles::UniqueWindow parent_;
};

TEST_F(ControlsTest, ATimerTicksAtItsPeriodOnAHiddenChildWindowOfItsOwn) {
  int ticks = 0;
  app::FormTimer timer([&] { ++ticks; });
  HWND const window = timer.create(parent_.get(), kTimerRow);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetParent(window), parent_.get());
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_EQ(timer.period(), 0);
  pump_for(150ms);
  EXPECT_EQ(ticks, 0) << "created stopped";

  timer.set_period(10);
  pump_for(300ms);
  EXPECT_GT(ticks, 3);

  timer.set_period(0);
  program.dispatch_pending();
  const int stopped_at = ticks;
  pump_for(150ms);
  EXPECT_EQ(ticks, stopped_at) << "0 stops it";
}

// The rule for writing a period, seen on a timer that has expired and not yet ticked (nothing is
// dispatched while it waits): the same period again leaves it as it is, so its tick comes at the
// next dispatch; another period restarts it from now (a minute: it cannot expire before the
// dispatch that follows), and 0 stops it. Only the waits' lower bounds matter, so a slow or busy
// machine cannot turn a right answer into a wrong one.
TEST_F(ControlsTest, WritingTheSamePeriodKeepsTheTimerAnotherRestartsItAndZeroStopsIt) {
  constexpr int kMinute = 60'000;
  const struct {
    const char* what;
    int written;
    bool ticks_at_next_dispatch;
  } cases[] = {
      {"the same period", 30, true},
      {"another period", kMinute, false},
      {"zero", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int ticks = 0;
    app::FormTimer timer([&] { ++ticks; });
    ASSERT_NE(timer.create(parent_.get(), kTimerRow), nullptr);
    timer.set_period(30);
    std::this_thread::sleep_for(100ms);  // expired, its tick not yet taken
    timer.set_period(c.written);
    program.dispatch_pending();
    EXPECT_EQ(ticks > 0, c.ticks_at_next_dispatch);
  }
}

TEST_F(ControlsTest, ATimerStopsWithItsWindowAndTicksNoHandlerDuringShutdown) {
  int ticks = 0;
  app::FormTimer timer([&] { ++ticks; });
  timer.set_period(5);  // before its window exists: it starts when the window is made
  ASSERT_NE(timer.create(parent_.get(), kTimerRow), nullptr);
  pump_for(200ms);
  EXPECT_GT(ticks, 0);

  program.shutdown();
  const int before = ticks;
  pump_for(100ms);
  EXPECT_EQ(ticks, before) << "no handler runs once shutdown has begun";

  parent_.reset();
  EXPECT_EQ(timer.window(), nullptr);
  EXPECT_EQ(timer.period(), 0);
}

TEST_F(ControlsTest, TheProgressBarKeepsWhatWasWrittenAndShowsTheClampedPart) {
  app::StoredProgressBar bar;
  HWND const control = bar.create(parent_.get(), kBarRow);
  ASSERT_NE(control, nullptr);
  wchar_t class_name[64] = {};
  GetClassNameW(control, class_name, 64);
  EXPECT_STREQ(class_name, PROGRESS_CLASSW);
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
  EXPECT_EQ(style & (PBS_SMOOTH | PBS_VERTICAL), 0u) << "segmented, horizontal";
  EXPECT_NE(GetWindowLongPtrW(control, GWL_EXSTYLE) & WS_EX_STATICEDGE, 0);

  const auto shown_range = [&] {
    PBRANGE range{};
    SendMessageW(control, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    return std::pair{range.iLow, range.iHigh};
  };
  const auto shown_position = [&] {
    return static_cast<int>(SendMessageW(control, PBM_GETPOS, 0, 0));
  };
  EXPECT_EQ(shown_range(), std::pair(0, 100));
  EXPECT_EQ(bar.position(), 0);

  bar.set_minimum(100);
  bar.set_maximum(1);  // the wrong way round: shown from the smaller bound
  EXPECT_EQ(bar.minimum(), 100);
  EXPECT_EQ(bar.maximum(), 1);
  EXPECT_EQ(shown_range(), std::pair(1, 100));
  EXPECT_EQ(shown_position(), 1) << "the stored 0 is shown as the range's start";

  bar.set_position(150);
  EXPECT_EQ(bar.position(), 150);
  EXPECT_EQ(shown_position(), 100);
  bar.set_position(-7);
  EXPECT_EQ(bar.position(), 0);
  bar.set_position(99999);
  EXPECT_EQ(bar.position(), 32767);
  bar.set_maximum(40000);
  EXPECT_EQ(bar.maximum(), 32767);
  EXPECT_EQ(shown_range(), std::pair(100, 32767));
  EXPECT_EQ(shown_position(), 32767);
}

TEST_F(ControlsTest, TheTransparentLabelKeepsWhatLiesBeneathAndDrawsWhiteThenBlack) {
  app::TransparentLabel label;
  HWND const window = label.create(parent_.get(), kLabelRow, app::kFormDpi);
  ASSERT_NE(window, nullptr);
  EXPECT_NE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TRANSPARENT, 0);

  LOGFONTW font{};
  ASSERT_NE(GetObjectW(label.font(), sizeof font, &font), 0);
  EXPECT_EQ(font.lfHeight, -10);
  EXPECT_EQ(font.lfWeight, 400);
  EXPECT_EQ(font.lfCharSet, GB2312_CHARSET);
  EXPECT_FALSE(font.lfItalic || font.lfUnderline || font.lfStrikeOut);
  EXPECT_STREQ(font.lfFaceName, L"");
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), label.font());

  RedrawWindow(parent_.get(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  InvalidateRect(window, nullptr, TRUE);  // as 时钟2 does: erase requested
  pump_for(100ms);

  // The label's own rectangle, read from the parent's pixels: blue between the glyphs, white and
  // black in them, and the white of a glyph lies above and to the left of its black.
  HDC const screen = GetDC(parent_.get());
  const RECT at = shell_test::rect_in(window, parent_.get());
  // Glyph edges are smoothed into the blue, so light and dark are told by their red part.
  const COLORREF kBlue = RGB(0, 0, 255);
  int blue = 0, light = 0, dark = 0, dark_with_edge = 0, button_face = 0;
  for (int y = at.top; y < at.bottom; ++y) {
    for (int x = at.left; x < at.right; ++x) {
      const COLORREF pixel = GetPixel(screen, x, y);
      if (pixel == kBlue) ++blue;
      if (pixel == GetSysColor(COLOR_BTNFACE)) ++button_face;
      if (GetRValue(pixel) >= 128) ++light;
      if (GetRValue(pixel) < 64 && GetBValue(pixel) < 160) {
        ++dark;
        if (x > at.left && y > at.top && GetPixel(screen, x - 1, y - 1) != kBlue) ++dark_with_edge;
      }
    }
  }
  ReleaseDC(parent_.get(), screen);
  EXPECT_GT(blue, (at.right - at.left) * (at.bottom - at.top) / 3) << "no background painted";
  EXPECT_GT(light, 10);
  EXPECT_GT(dark, 10);
  EXPECT_GT(dark_with_edge, dark * 3 / 4) << "the white text lies one pixel up and left";
  EXPECT_EQ(button_face, 0) << "no background painted";
}

}  // namespace
