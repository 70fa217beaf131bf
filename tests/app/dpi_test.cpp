// The program's windows at the display scale Wine was started with (LTN_DPI: 96, 120, 144 or
// 192 dots per inch, see tools/wine-dpi.sh). The run at 96 writes what the windows measure at
// 100 % (LTN_DPI_BASELINE); the runs at the other scales compare with it: every client area and
// every control scaled by dpi / 96 within 3 pixels, fonts scaled with them, and no text cut off,
// measured in each control's own font. The splash window's picture, shape and bar scale together.

// The test asks Windows 10's functions directly (the program looks them up at run time).
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0A00
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "app/runtime/scaling.h"
#include "app/splash/splash_window.h"
#include "app/windows/help_window.h"
#include "app/windows/main_window.h"
#include "handles/gdi.h"
#include "tests/app/shell_test_support.h"
#include "text/gbk.h"

namespace {

constexpr int kTolerance = 3;

int expected_dpi() {
  const char* dpi = std::getenv("LTN_DPI");
  return dpi != nullptr && *dpi != '\0' ? std::atoi(dpi) : app::kFormDpi;
}

double scale() {
  return expected_dpi() / double{app::kFormDpi};
}

// What a window measures at 100 %: its client area and the em height of its controls' font.
struct Measures {
  int client_width = 0;
  int client_height = 0;
  int font_em = 0;
};

std::string baseline_path() {
  const char* path = std::getenv("LTN_DPI_BASELINE");
  return path != nullptr ? path : "";
}

std::map<std::string, Measures>& baseline() {
  static std::map<std::string, Measures> measures = [] {
    std::map<std::string, Measures> read;
    std::ifstream in(baseline_path());
    std::string name;
    Measures m;
    while (in >> name >> m.client_width >> m.client_height >> m.font_em) read[name] = m;
    return read;
  }();
  return measures;
}

// The run at 100 % records its measures for the others.
void record(const std::string& name, const Measures& measures) {
  if (expected_dpi() != app::kFormDpi || baseline_path().empty()) return;
  baseline()[name] = measures;
  std::ofstream out(baseline_path(), std::ios::trunc);
  for (const auto& [window, m] : baseline()) {
    out << window << ' ' << m.client_width << ' ' << m.client_height << ' ' << m.font_em << '\n';
  }
}

TEXTMETRICW metrics_of(HFONT font) {
  const handles::WindowDc screen(nullptr);
  const handles::SelectGuard selected(screen.get(), font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen.get(), &metrics);
  return metrics;
}

int em_height(HFONT font) {
  const TEXTMETRICW metrics = metrics_of(font);
  return metrics.tmHeight - metrics.tmInternalLeading;
}

HFONT font_of(HWND control) {
  const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  return font != nullptr ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

// The size `text` takes in `font`; within `width` when it may wrap.
SIZE text_size(HFONT font, const std::wstring& words, UINT format, int width = 0) {
  const handles::WindowDc screen(nullptr);
  const handles::SelectGuard selected(screen.get(), font);
  RECT area{0, 0, width, 0};
  DrawTextW(screen.get(), words.c_str(), static_cast<int>(words.size()), &area,
            format | DT_CALCRECT | DT_NOPREFIX);
  return SIZE{area.right - area.left, area.bottom - area.top};
}

RECT client_of(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return r;
}

// Where a control's text does not fit its rectangle at the window's scale; empty when it does.
std::string clipped_text(HWND control, const app::ControlRow& row, int dpi) {
  const std::wstring words = text::gbk_to_wide(row.text);
  HFONT const font = font_of(control);
  const RECT client = client_of(control);
  const TEXTMETRICW metrics = metrics_of(font);
  std::ostringstream problem;
  const auto single_line = [&](int room, int height_needed) {
    const SIZE size = text_size(font, words, DT_SINGLELINE);
    if (size.cx > room) problem << "text " << size.cx << " px wide in " << room << " px; ";
    if (height_needed > client.bottom) {
      problem << "text " << height_needed << " px high in " << client.bottom << " px; ";
    }
  };
  switch (row.kind) {
    case app::ControlKind::label:
      single_line(client.right, metrics.tmHeight);
      break;
    case app::ControlKind::push_button:
      // A button's face lies inside its raised edge.
      single_line(client.right - 2 * app::scale_to_dpi(2, dpi), metrics.tmHeight);
      break;
    case app::ControlKind::check_box:
      // The box and the gap after it come first; the text must not need a second line.
      single_line(client.right - app::scale_to_dpi(16, dpi), metrics.tmHeight);
      break;
    case app::ControlKind::wrapped_label: {
      const SIZE size = text_size(font, words, DT_WORDBREAK, client.right);
      if (size.cy > client.bottom) {
        problem << "wrapped text " << size.cy << " px high in " << client.bottom << " px; ";
      }
      break;
    }
    case app::ControlKind::edit_box:
      if (metrics.tmHeight > client.bottom) {
        problem << "a line " << metrics.tmHeight << " px high in " << client.bottom << " px; ";
      }
      break;
    case app::ControlKind::tab_control: {
      const RECT parent_client = client_of(GetParent(control));
      for (int page = 0; page < TabCtrl_GetItemCount(control); ++page) {
        wchar_t buffer[32] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = buffer;
        item.cchTextMax = 32;
        TabCtrl_GetItem(control, page, &item);
        RECT tab{};
        TabCtrl_GetItemRect(control, page, &tab);
        const SIZE size = text_size(font, buffer, DT_SINGLELINE);
        if (size.cx > tab.right - tab.left || metrics.tmHeight > tab.bottom - tab.top) {
          problem << "tab " << page + 1 << " smaller than its text; ";
        }
        // The tab's text, centred in it, on the window: the tab's own edge may be cut at 100 %.
        const LONG text_right = (tab.left + tab.right + size.cx) / 2;
        if (text_right > parent_client.right) {
          problem << "tab " << page + 1 << " text ends at " << text_right << " of "
                  << parent_client.right << "; ";
        }
      }
      break;
    }
    case app::ControlKind::progress_bar:
      break;
    case app::ControlKind::custom:
      // The splash caption: its glyphs (em height) centred in its rows.
      if (!words.empty()) single_line(client.right, metrics.tmHeight - metrics.tmInternalLeading);
      break;
  }
  return problem.str();
}

// A window of the program as a test opens it.
struct WindowCase {
  const char* name;
  std::function<std::unique_ptr<app::Window>()> make;
};

const WindowCase kWindows[] = {
    {"main", [] { return std::make_unique<app::主窗口>(); }},
    {"help", [] { return std::make_unique<app::帮助窗口>(); }},
    // Last: it attaches the skin for the whole process.
    {"splash", [] { return std::make_unique<app::启动画面>(); }},
};

class DpiTest : public shell_test::ShellTest {};

TEST_F(DpiTest, TheProcessIsPerMonitorAwareByItsManifestAtTheScaleOfItsPrefix) {
  EXPECT_EQ(GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()),
            DPI_AWARENESS_PER_MONITOR_AWARE);
  EXPECT_EQ(static_cast<int>(GetDpiForSystem()), expected_dpi());
}

TEST_F(DpiTest, EveryWindowAndControlScalesAndNoTextIsCut) {
  const int dpi = expected_dpi();
  for (const WindowCase& c : kWindows) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<app::Window> window = c.make();
    ASSERT_TRUE(window->open());
    HWND const hwnd = window->hwnd();
    EXPECT_EQ(window->dpi(), dpi);

    const RECT client = client_of(hwnd);
    const Measures measured{client.right, client.bottom, em_height(window->font())};
    record(c.name, measured);
    ASSERT_TRUE(baseline().count(c.name)) << "no measures at 100 % in " << baseline_path();
    const Measures& at_100 = baseline()[c.name];
    EXPECT_NEAR(measured.client_width, at_100.client_width * scale(), kTolerance);
    EXPECT_NEAR(measured.client_height, at_100.client_height * scale(), kTolerance);
    // Fonts come in whole pixels: one more for the rounding of the em.
    EXPECT_NEAR(measured.font_em, at_100.font_em * scale(), 1.0 + scale());

    for (const app::ControlRow& row : window->form().controls) {
      SCOPED_TRACE(std::string(row.name));
      HWND const control = window->control(row.id);
      ASSERT_NE(control, nullptr);
      const RECT r = shell_test::rect_in(control, GetParent(control));
      EXPECT_NEAR(r.left, row.left * scale(), kTolerance);
      EXPECT_NEAR(r.top, row.top * scale(), kTolerance);
      EXPECT_NEAR(r.right, (row.left + row.width) * scale(), kTolerance);
      EXPECT_NEAR(r.bottom, (row.top + row.height) * scale(), kTolerance);
      EXPECT_EQ(clipped_text(control, row, dpi), "");
    }
    window->close();
  }
}

// The splash window's shape is made from its picture at the same scale as its bar: the bar lies
// wholly inside the shape, and the shape ends where the picture's logo and band end.
TEST_F(DpiTest, TheSplashPictureShapeAndBarScaleTogether) {
  const int dpi = expected_dpi();
  app::启动画面 splash;
  ASSERT_TRUE(splash.open());
  handles::UniqueRegion shape(CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(GetWindowRgn(splash.hwnd(), shape.get()), ERROR);
  RECT box{};
  GetRgnBox(shape.get(), &box);
  const auto s = [dpi](int value) { return app::scale_to_dpi(value, dpi); };
  // Band: columns 45-235, rows 78-89; logo within columns 57-220 from row 25.
  EXPECT_EQ(box.left, s(45));
  EXPECT_EQ(box.top, s(25));
  EXPECT_EQ(box.right, s(236));
  EXPECT_EQ(box.bottom, s(90));

  const RECT bar = shell_test::rect_in(splash.control(app::启动画面控件::进度条1), splash.hwnd());
  handles::UniqueRegion outside(CreateRectRgnIndirect(&bar));
  EXPECT_EQ(CombineRgn(outside.get(), outside.get(), shape.get(), RGN_DIFF), NULLREGION)
      << "the bar lies inside the shape";

  LOGFONTW caption{};
  ASSERT_NE(GetObjectW(splash.透明标签1().font(), sizeof caption, &caption), 0);
  EXPECT_NEAR(-caption.lfHeight, 10 * scale(), 1.0) << "the caption's 10 pixels, scaled";
  splash.close();
}

// A window moved to a monitor of another scale takes the rectangle Windows suggests and lays its
// controls out again with a font for that scale; moved back, it is as it was.
TEST_F(DpiTest, AMoveToAnotherScaleLaysTheWindowOutAgain) {
  app::主窗口 window;
  ASSERT_TRUE(window.open());
  HWND const hwnd = window.hwnd();
  const int dpi = window.dpi();
  const int other = dpi == 192 ? 120 : 192;
  const HFONT original_font = window.font();
  const int original_em = em_height(original_font);
  RECT original{};
  GetWindowRect(hwnd, &original);

  const auto move_to = [&](int new_dpi, RECT suggested) {
    SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(new_dpi, new_dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    RECT now{};
    GetWindowRect(hwnd, &now);
    EXPECT_TRUE(EqualRect(&now, &suggested)) << "takes the suggested rectangle";
    EXPECT_EQ(window.dpi(), new_dpi);
    const double factor = new_dpi / double{app::kFormDpi};
    for (const app::ControlRow& row : window.form().controls) {
      SCOPED_TRACE(std::string(row.name));
      HWND const control = window.control(row.id);
      const RECT r = shell_test::rect_in(control, hwnd);
      EXPECT_NEAR(r.left, row.left * factor, kTolerance);
      EXPECT_NEAR(r.bottom, (row.top + row.height) * factor, kTolerance);
      EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), window.font());
      EXPECT_EQ(clipped_text(control, row, new_dpi), "");
    }
  };
  const double ratio = other / double(dpi);
  move_to(other, RECT{original.left, original.top,
                      original.left + static_cast<LONG>((original.right - original.left) * ratio),
                      original.top + static_cast<LONG>((original.bottom - original.top) * ratio)});
  EXPECT_NEAR(em_height(window.font()), original_em * ratio, 1.0 + ratio);

  move_to(dpi, original);
  EXPECT_EQ(em_height(window.font()), original_em);
  if (dpi == app::kFormDpi) {
    EXPECT_EQ(window.font(), original_font) << "the stock font again at 100 %";
  }
}

}  // namespace
