#pragma once
// What the tests of SkinH_EL.dll share: the library loaded afresh for each test, a window with one
// control of each kind the program uses, and the pixels of a window read back.
#include <windows.h>
// windows.h first: the others build on it.
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "data/embedded_binary.h"
#include "skinlib/skin_format.h"
#include "tests/skinlib/tab_pages.h"

namespace skin_test {

using AttachRes = int(__stdcall*)(const unsigned char*, std::int32_t, const char*, std::int32_t,
                                  std::int32_t, std::int32_t);
using SetAero = int(__stdcall*)(std::int32_t);
using Bytes = std::vector<unsigned char>;
using skinlib::Colour;

inline constexpr wchar_t kClass[] = L"SkinLibTestWindow";

// What a test adds to the own procedure of its windows (kClass), ahead of DefWindowProcW.
inline std::function<void(HWND, UINT)>& own_handler() {
  static std::function<void(HWND, UINT)> handler;
  return handler;
}

inline LRESULT CALLBACK test_window_procedure(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (own_handler()) own_handler()(hwnd, msg);
  return DefWindowProcW(hwnd, msg, wp, lp);
}

// The first bytes of a stdcall function's name-mangled-free export must be callable as declared.
struct Library {
  HMODULE module = nullptr;
  AttachRes attach = nullptr;
  SetAero aero = nullptr;
};

inline COLORREF skin_colour(const skinlib::Skin& skin, Colour c) {
  const auto rgb = skin[c];
  return RGB(rgb.r, rgb.g, rgb.b);
}

inline std::string hex(COLORREF c) {
  char text[16];
  snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

// Lets the windows paint and Wine hand their pixels to the display.
inline void settle() {
  for (int round = 0; round < 10; ++round) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(15);
  }
}

// A window with one control of each kind, laid out apart so each can be read on its own.
struct TestWindow {
  HWND window = nullptr;
  HWND label = nullptr, edit = nullptr, button = nullptr, check = nullptr, progress = nullptr,
       tab = nullptr;

  TestWindow() {
    window =
        CreateWindowExW(0, kClass, L"皮肤测试 Skin test",
                        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN,
                        40, 40, 420, 340, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    const auto child = [this](const wchar_t* cls, const wchar_t* text, DWORD style, DWORD ex, int x,
                              int y, int w, int h) {
      HWND hwnd = CreateWindowExW(ex, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, window,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
      SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
      return hwnd;
    };
    label = child(L"Static", L"标签", SS_LEFT, 0, 10, 10, 120, 20);
    edit = child(L"Edit", L"", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 140, 10, 120, 24);
    button = child(L"Button", L"男", BS_PUSHBUTTON, 0, 10, 40, 100, 28);
    check = child(L"Button", L"选项", BS_AUTOCHECKBOX, 0, 120, 40, 150, 24);
    progress = child(PROGRESS_CLASSW, L"", 0, WS_EX_STATICEDGE, 10, 80, 200, 16);
    tab = child(WC_TABCONTROLW, L"", WS_CLIPSIBLINGS, 0, 10, 110, 300, 150);
    SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(progress, PBM_SETRANGE32, 0, 100);
    SendMessageW(progress, PBM_SETPOS, 50, 0);
    add_tabs(tab);
    ShowWindow(window, SW_SHOW);
    activate();
  }
  // Makes the window the active one and waits until it is: under Wine the display confirms the
  // activation later, and the caption is drawn inactive until then (longer on a loaded machine).
  void activate() const {
    for (int round = 0; round < 100; ++round) {
      SetForegroundWindow(window);
      settle();
      if (GetForegroundWindow() == window && GetActiveWindow() == window) return;
    }
  }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  ~TestWindow() {
    DestroyWindow(window);
    settle();
  }
};

// What a window shows, frame included: read from the window's own pixels rather than from the
// screen, so that another program's window in front of it (tests share the display) cannot
// change the result.
class Capture {
 public:
  explicit Capture(HWND hwnd) {
    settle();
    RECT rc;
    GetWindowRect(hwnd, &rc);
    origin_ = {rc.left, rc.top};
    width_ = rc.right - rc.left;
    height_ = rc.bottom - rc.top;
    HDC source = GetWindowDC(hwnd);
    HDC memory = CreateCompatibleDC(source);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width_, -height_, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width_, height_, source, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* p = static_cast<const std::uint32_t*>(bits);
    pixels_.assign(p, p + width_ * height_);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(hwnd, source);
  }

  // The pixel at a point of a window's client area (any window inside the captured one).
  COLORREF at(HWND hwnd, int x, int y) const {
    POINT pt{x, y};
    ClientToScreen(hwnd, &pt);
    return pixel(pt.x - origin_.x, pt.y - origin_.y);
  }
  int width() const { return width_; }
  int height() const { return height_; }
  // The pixel at a point of the captured window itself, frame included.
  COLORREF pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
    const std::uint32_t v = pixels_[static_cast<std::size_t>(y * width_ + x)];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  // How many pixels of a child's client area have this colour.
  int count(HWND hwnd, COLORREF colour) const {
    return count_if(hwnd, [colour](COLORREF p) { return p == colour; });
  }
  // How many pixels lie nearer to `text` than to `background`: text is drawn smoothed, so its
  // strokes blend the two colours and only their cores have the text colour itself.
  int count_text(HWND hwnd, COLORREF text, COLORREF background) const {
    const auto distance = [](COLORREF a, COLORREF b) {
      return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
             std::abs(GetBValue(a) - GetBValue(b));
    };
    return count_if(hwnd, [&](COLORREF p) { return distance(p, text) < distance(p, background); });
  }
  // A fingerprint of what a window inside the captured one shows, its frame included: any pixel
  // that changes changes it.
  std::uint64_t fingerprint(HWND hwnd) const {
    RECT rc;
    GetWindowRect(hwnd, &rc);
    std::uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a
    const auto mix = [&hash](std::uint64_t v) {
      hash ^= v;
      hash *= 0x100000001B3ull;
    };
    mix(static_cast<std::uint64_t>(rc.right - rc.left) << 32 | (rc.bottom - rc.top));
    for (int y = rc.top; y < rc.bottom; ++y) {
      for (int x = rc.left; x < rc.right; ++x) mix(pixel(x - origin_.x, y - origin_.y));
    }
    return hash;
  }
  // The whole capture as a 32-bit BMP file, to look at when a fingerprint differs.
  void save_bmp(const std::wstring& path) const {
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{sizeof info, width_, -height_, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    const DWORD bytes = static_cast<DWORD>(pixels_.size() * 4);
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + bytes;
    HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(out, &file, sizeof file, &written, nullptr);
    WriteFile(out, &info, sizeof info, &written, nullptr);
    WriteFile(out, pixels_.data(), bytes, &written, nullptr);
    CloseHandle(out);
  }
  template <typename Predicate>
  int count_if(HWND hwnd, Predicate predicate) const {
    RECT rc;
    GetClientRect(hwnd, &rc);
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y) {
      for (int x = rc.left; x < rc.right; ++x) n += predicate(at(hwnd, x, y)) ? 1 : 0;
    }
    return n;
  }

 private:
  POINT origin_{};
  int width_ = 0, height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

// The skinned look of one test window, in the colours of `skin`.
inline void expect_skinned(const TestWindow& w, const skinlib::Skin& skin, bool aero) {
  const Capture shot(w.window);
  const auto c = [&skin](Colour colour) { return skin_colour(skin, colour); };
  RECT client;
  GetClientRect(w.window, &client);
  EXPECT_EQ(hex(shot.at(w.window, client.right - 5, client.bottom - 5)), hex(c(Colour::window)))
      << "window background";
  EXPECT_EQ(hex(shot.at(w.label, 115, 10)), hex(c(Colour::window))) << "label background";
  EXPECT_GT(shot.count_text(w.label, c(Colour::text), c(Colour::window)), 5) << "label text";
  EXPECT_EQ(hex(shot.at(w.edit, 100, 10)), hex(c(Colour::edit))) << "edit field";
  RECT edit_rc;
  GetWindowRect(w.edit, &edit_rc);
  EXPECT_EQ(hex(shot.at(w.edit, -2, 5)), hex(c(Colour::edit_border))) << "edit border";
  if (!aero) {
    EXPECT_EQ(hex(shot.at(w.button, 6, 14)), hex(c(Colour::button))) << "button face";
  } else {
    EXPECT_NE(hex(shot.at(w.button, 6, 4)), hex(shot.at(w.button, 6, 22))) << "button sheen";
  }
  EXPECT_GT(shot.count_text(w.button, c(Colour::button_text), c(Colour::button)), 5)
      << "button caption";
  EXPECT_GT(shot.count(w.check, c(Colour::check_mark)), 6) << "check mark";
  EXPECT_GT(shot.count_text(w.check, c(Colour::text), c(Colour::window)), 5) << "check box caption";
  EXPECT_EQ(hex(shot.at(w.check, 140, 2)), hex(c(Colour::window))) << "check box background";
  if (!aero) {
    EXPECT_GT(shot.count(w.progress, c(Colour::progress_bar)), 800) << "progress bar";
    EXPECT_EQ(hex(shot.at(w.progress, 180, 8)), hex(c(Colour::progress_track))) << "track";
  }
  EXPECT_EQ(hex(shot.at(w.tab, 150, 100)), hex(c(Colour::window))) << "tab page";
  EXPECT_GT(shot.count(w.tab, c(Colour::tab_border)), 300) << "tab frame";
  EXPECT_GT(shot.count_text(w.tab, c(Colour::tab_text), c(Colour::tab)), 10) << "tab captions";
  RECT item;
  SendMessageW(w.tab, TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
  if (!aero) {
    EXPECT_EQ(hex(shot.at(w.tab, item.left + 3, item.bottom - 3)), hex(c(Colour::tab)))
        << "unselected tab";
  }
  // The caption bar: a pixel between the icon and the title.
  POINT client_origin{0, 0};
  ClientToScreen(w.window, &client_origin);
  RECT window_rc;
  GetWindowRect(w.window, &window_rc);
  const int caption_y = (client_origin.y - window_rc.top) / 2 + 2;
  const COLORREF caption = shot.pixel(window_rc.right - window_rc.left - 70, caption_y);
  if (!aero) {
    EXPECT_TRUE(caption == c(Colour::caption_active) || caption == c(Colour::caption_inactive))
        << "caption " << hex(caption);
  }
}

// The close box as a flat skin draws it: the box of pixels in the right half of the caption band
// that are not the caption's colour, in window coordinates.
inline RECT drawn_close_box(HWND window) {
  const Capture shot(window);
  RECT window_rc;
  GetWindowRect(window, &window_rc);
  POINT client{0, 0};
  ClientToScreen(window, &client);
  const int border = client.x - window_rc.left, band_bottom = client.y - window_rc.top;
  const COLORREF caption = shot.pixel(shot.width() / 2, (border + band_bottom) / 2);
  RECT box{shot.width(), shot.height(), 0, 0};
  for (int y = border; y < band_bottom; ++y) {
    for (int x = shot.width() / 2; x < shot.width() - border; ++x) {
      if (shot.pixel(x, y) == caption) continue;
      box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
             std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
    }
  }
  return box;
}

// A click of the left button at a point of the screen, as the mouse gives it.
inline void click_at(POINT screen) {
  SetCursorPos(screen.x, screen.y);
  INPUT input[2] = {};
  input[0].type = input[1].type = INPUT_MOUSE;
  input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, input, sizeof(INPUT));
  settle();
}

inline void expect_system_look(const TestWindow& w) {
  const Capture shot(w.window);
  RECT client;
  GetClientRect(w.window, &client);
  EXPECT_EQ(hex(shot.at(w.window, client.right - 5, client.bottom - 5)),
            hex(GetSysColor(COLOR_BTNFACE)));
  EXPECT_EQ(hex(shot.at(w.edit, 100, 10)), hex(GetSysColor(COLOR_WINDOW)));
}

class SkinLibrary : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    INITCOMMONCONTROLSEX icc{sizeof icc,
                             ICC_TAB_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = test_window_procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClass;
    RegisterClassExW(&wc);
  }

  // A fresh library for every test: unloading it takes its skin and its hooks away again.
  void SetUp() override {
    lib_.module = LoadLibraryW(L"SkinH_EL.dll");
    ASSERT_NE(lib_.module, nullptr);
    lib_.attach = reinterpret_cast<AttachRes>(
        reinterpret_cast<void*>(GetProcAddress(lib_.module, "SkinH_AttachRes")));
    lib_.aero = reinterpret_cast<SetAero>(
        reinterpret_cast<void*>(GetProcAddress(lib_.module, "SkinH_SetAero")));
    ASSERT_NE(lib_.attach, nullptr);
    ASSERT_NE(lib_.aero, nullptr);
  }
  void TearDown() override {
    own_handler() = nullptr;
    if (lib_.module) FreeLibrary(lib_.module);
  }

  static Bytes block(int number) {
    const auto span = embedded::皮肤表[static_cast<std::size_t>(number - 1)];
    return Bytes(span.begin(), span.end());
  }
  static skinlib::Skin skin(int number) { return *skinlib::load_skin(block(number)).skin; }

  int attach(const Bytes& data) {
    return lib_.attach(data.empty() ? nullptr : data.data(), static_cast<std::int32_t>(data.size()),
                       "", 0, 0, 0);
  }

  Library lib_;
};

}  // namespace skin_test
