// SkinH_EL.dll under Wine at the edges: a skin attached from inside a skinned window's own
// handler, a quit met while the close box is held down, a monochrome first paint, progress ranges
// as wide as int, windows of classes the library does not know, and the close box as the mouse
// finds it.
#include <climits>

#include "tests/skinlib/skin_test_support.h"

namespace {

using namespace skin_test;

void park_cursor() {
  SetCursorPos(5, 760);
}

TEST_F(SkinLibrary, ASkinAttachedFromInsideAHandlerIsTheOneDrawn) {
  ASSERT_EQ(attach(block(9)), 0);
  TestWindow w;
  // The window's own WM_SETTEXT attaches skin 6, once: the library must not go on drawing the
  // caption with skin 9's theme, which that attach replaced.
  bool attached = false;
  const Bytes six = block(6);
  own_handler() = [&](HWND hwnd, UINT msg) {
    if (hwnd != w.window || msg != WM_SETTEXT || attached) return;
    attached = true;
    EXPECT_EQ(attach(six), 0);
  };
  SetWindowTextW(w.window, L"另一个皮肤");
  ASSERT_TRUE(attached);
  expect_skinned(w, skin(6), false);
  const Capture shot(w.window);
  RECT window_rc;
  GetWindowRect(w.window, &window_rc);
  POINT client{0, 0};
  ClientToScreen(w.window, &client);
  const COLORREF caption =
      shot.pixel(window_rc.right - window_rc.left - 70, (client.y - window_rc.top) / 2 + 2);
  EXPECT_TRUE(caption == skin_colour(skin(6), Colour::caption_active) ||
              caption == skin_colour(skin(6), Colour::caption_inactive))
      << "caption " << hex(caption);
}

TEST_F(SkinLibrary, AQuitMetWhileTheCloseBoxIsHeldGoesBackToTheLoop) {
  ASSERT_EQ(attach(block(9)), 0);
  TestWindow w;
  park_cursor();
  PostQuitMessage(7);
  SendMessageW(w.window, WM_NCLBUTTONDOWN, HTCLOSE, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit was lost";
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_TRUE(IsWindow(w.window)) << "a quit is no click on the close box";
}

TEST_F(SkinLibrary, AMonochromeFirstPaintLeavesLaterPaintsInColour) {
  ASSERT_EQ(attach(block(9)), 0);
  // The first paint of the library goes to a monochrome memory DC (WM_PRINTCLIENT), through a
  // button larger than anything of the window that follows (its caption band included).
  HWND holder = CreateWindowExW(0, kClass, L"", WS_POPUP, 0, 0, 700, 500, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  HWND button = CreateWindowExW(0, L"Button", L"男", WS_CHILD | BS_PUSHBUTTON, 0, 0, 640, 400,
                                holder, nullptr, GetModuleHandleW(nullptr), nullptr);
  HDC mono = CreateCompatibleDC(nullptr);
  HBITMAP bits = CreateBitmap(640, 400, 1, 1, nullptr);
  HGDIOBJ old = SelectObject(mono, bits);
  SendMessageW(button, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mono), PRF_CLIENT);
  SelectObject(mono, old);
  DeleteObject(bits);
  DeleteDC(mono);
  DestroyWindow(holder);

  TestWindow w;
  expect_skinned(w, skin(9), false);
}

TEST_F(SkinLibrary, ProgressRangesAsWideAsIntFillAsANarrowOne) {
  ASSERT_EQ(attach(block(9)), 0);
  TestWindow w;
  const COLORREF bar = skin_colour(skin(9), Colour::progress_bar);
  const auto filled = [&](int low, int high, int pos) {
    SendMessageW(w.progress, PBM_SETRANGE32, static_cast<WPARAM>(low), high);
    SendMessageW(w.progress, PBM_SETPOS, static_cast<WPARAM>(pos), 0);
    return Capture(w.window).count(w.progress, bar);
  };
  const int half = filled(0, 100, 50);
  ASSERT_GT(half, 400);
  struct Range {
    int low, high, pos;
  };
  for (const Range r : {Range{-2000000000, 2000000000, 0}, Range{INT_MIN, INT_MAX, 0},
                        Range{0, INT_MAX, INT_MAX / 2 + 1}}) {
    EXPECT_EQ(filled(r.low, r.high, r.pos), half) << r.low << ".." << r.high << " at " << r.pos;
  }
}

LRESULT CALLBACK plain_procedure(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return DefWindowProcW(hwnd, msg, wp, lp);
}

TEST_F(SkinLibrary, WindowsOfClassesItDoesNotKnowAreLeftAlone) {
  // A class another module of the process registered (a third-party input method's candidate
  // window, say), and the input method's own class, each made before the skin and after it.
  const HMODULE other = GetModuleHandleW(L"kernel32.dll");
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = plain_procedure;
  wc.hInstance = other;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = L"SkinLibForeignWindow";
  RegisterClassExW(&wc);
  struct Made {
    HWND hwnd;
    LONG_PTR procedure;
  };
  std::vector<Made> made;
  const auto make = [&](int x) {
    HWND foreign = CreateWindowExW(0, wc.lpszClassName, L"外来窗口",
                                   WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, x, 420,
                                   200, 120, nullptr, nullptr, other, nullptr);
    HWND ime = CreateWindowExW(0, L"IME", L"Default IME", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(foreign, nullptr);
    ASSERT_NE(ime, nullptr);
    for (HWND hwnd : {foreign, ime}) made.push_back({hwnd, GetWindowLongPtrW(hwnd, GWLP_WNDPROC)});
  };
  const auto expect_untouched = [&](const char* when) {
    SCOPED_TRACE(when);
    settle();
    for (const Made& m : made) {
      EXPECT_EQ(GetWindowLongPtrW(m.hwnd, GWLP_WNDPROC), m.procedure);
      EXPECT_EQ(SendMessageW(m.hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"文字")), TRUE);
    }
    for (std::size_t i = 0; i < made.size(); i += 2) {
      RECT client;
      GetClientRect(made[i].hwnd, &client);
      EXPECT_EQ(hex(Capture(made[i].hwnd).at(made[i].hwnd, client.right / 2, client.bottom / 2)),
                hex(GetSysColor(COLOR_BTNFACE)));
    }
  };
  make(20);
  ASSERT_EQ(attach(block(9)), 0);
  make(240);
  expect_untouched("skinned");
  FreeLibrary(lib_.module);
  lib_.module = nullptr;
  expect_untouched("after the library unloaded");
  for (const Made& m : made) DestroyWindow(m.hwnd);
  UnregisterClassW(wc.lpszClassName, other);
}

TEST_F(SkinLibrary, AClickOnAnyPixelOfTheDrawnCloseBoxCloses) {
  ASSERT_EQ(attach(block(9)), 0);
  RECT box;
  RECT window_rc;
  {
    TestWindow w;
    box = drawn_close_box(w.window);
    GetWindowRect(w.window, &window_rc);
    ASSERT_GT(box.right - box.left, 8);
    ASSERT_GT(box.bottom - box.top, 8);
    // Every pixel of the box, and the ring just outside it, as the mouse would find them.
    for (int y = box.top - 1; y <= box.bottom; ++y) {
      for (int x = box.left - 1; x <= box.right; ++x) {
        const POINT pt{x, y};
        const bool inside = PtInRect(&box, pt) != FALSE;
        const LRESULT hit = SendMessageW(w.window, WM_NCHITTEST, 0,
                                         MAKELPARAM(window_rc.left + x, window_rc.top + y));
        EXPECT_EQ(hit == HTCLOSE, inside) << "at " << x << "," << y << " hit " << hit;
      }
    }
  }
  // Real clicks at the corners of the box and just outside each side.
  const LONG mid_x = (box.left + box.right) / 2, mid_y = (box.top + box.bottom) / 2;
  const std::pair<POINT, bool> clicks[] = {
      {{box.left, box.top}, true},        {{box.right - 1, box.top}, true},
      {{box.left, box.bottom - 1}, true}, {{box.right - 1, box.bottom - 1}, true},
      {{box.left - 1, mid_y}, false},     {{box.right, mid_y}, false},
      {{mid_x, box.top - 1}, false},      {{mid_x, box.bottom}, false},
  };
  for (const auto& [at, closes] : clicks) {
    TestWindow w;
    click_at({window_rc.left + at.x, window_rc.top + at.y});
    EXPECT_EQ(!IsWindow(w.window), closes) << "click at " << at.x << "," << at.y;
    park_cursor();
  }
}

}  // namespace
