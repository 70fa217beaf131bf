// A gallery of the skinned controls, for screenshots: a window laid out like the program's main
// window (tab control, labels, edit boxes, buttons, check box, wide help button), a help-style
// window with wrapped labels, and a shaped splash-style window with its progress bar.
//
//   skin_gallery.exe SKIN [AERO] [SECONDS] [PAGE]
//
// SKIN 0 leaves the system look. The program ends by itself after SECONDS (default 4).
#include <windows.h>
// windows.h first: the others build on it.
#include <commctrl.h>
#include <shellapi.h>

#include <cstdint>
#include <cstdlib>
#include <cwchar>

#include "data/embedded_binary.h"
#include "tests/skinlib/tab_pages.h"

namespace {

using AttachRes = int(__stdcall*)(const unsigned char*, std::int32_t, const char*, std::int32_t,
                                  std::int32_t, std::int32_t);
using SetAero = int(__stdcall*)(std::int32_t);

constexpr wchar_t kClass[] = L"SkinGalleryWindow";
constexpr UINT_PTR kQuitTimer = 1;
constexpr UINT_PTR kStepTimer = 2;

HWND g_progress = nullptr;

LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_TIMER:
      if (wp == kQuitTimer) PostQuitMessage(0);
      if (wp == kStepTimer && g_progress) SendMessageW(g_progress, PBM_DELTAPOS, 1, 0);
      return 0;
    case WM_CLOSE:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

HWND child(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, DWORD ex, int x,
           int y, int w, int h) {
  HWND hwnd = CreateWindowExW(ex, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  return hwnd;
}

HWND make_window(const wchar_t* title, DWORD style, int x, int y, int w, int h) {
  return CreateWindowExW(0, kClass, title, style, x, y, w, h, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  const int skin = argc > 1 ? _wtoi(argv[1]) : 9;
  const int aero = argc > 2 ? _wtoi(argv[2]) : 1;
  const int seconds = argc > 3 ? _wtoi(argv[3]) : 4;
  const int page = argc > 4 ? _wtoi(argv[4]) : 3;

  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&icc);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = window_proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kClass;
  RegisterClassExW(&wc);

  // The splash: frameless, shaped, a progress bar along its bottom, attached while it is created.
  HWND splash = make_window(L"", WS_POPUP, 30, 30, 289, 89);
  HRGN shape = CreateRoundRectRgn(40, 10, 250, 70, 30, 30);
  HRGN band = CreateRectRgn(45, 78, 236, 89);
  CombineRgn(shape, shape, band, RGN_OR);
  DeleteObject(band);
  SetWindowRgn(splash, shape, TRUE);
  child(splash, L"Static", L"柳汀墨阙", SS_CENTER | SS_CENTERIMAGE, 0, 60, 25, 170, 30);
  g_progress = child(splash, PROGRESS_CLASSW, L"", 0, WS_EX_STATICEDGE, 45, 78, 191, 11);
  SendMessageW(g_progress, PBM_SETRANGE32, 1, 100);
  SendMessageW(g_progress, PBM_SETPOS, 40, 0);

  if (skin >= 1 && skin <= 33) {
    if (HMODULE lib = LoadLibraryW(L"SkinH_EL.dll")) {
      auto attach = reinterpret_cast<AttachRes>(
          reinterpret_cast<void*>(GetProcAddress(lib, "SkinH_AttachRes")));
      auto set_aero =
          reinterpret_cast<SetAero>(reinterpret_cast<void*>(GetProcAddress(lib, "SkinH_SetAero")));
      const auto block = embedded::皮肤表[static_cast<std::size_t>(skin - 1)];
      if (attach) attach(block.data(), static_cast<std::int32_t>(block.size()), "", 0, 0, 0);
      if (set_aero && aero) set_aero(1);
    }
  }
  ShowWindow(splash, SW_SHOWNOACTIVATE);

  // The main window, as the program lays it out (a 352 x 216 tab control in a 222 x 229 window is
  // cut off there; here the window is wide enough to show all of it).
  HWND main = make_window(L"柳汀墨阙自动取名程序",
                          WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN,
                          340, 30, 372, 270);
  HWND tab = child(main, WC_TABCONTROLW, L"", WS_CLIPSIBLINGS, 0, 0, 0, 352, 216);
  skin_test::add_tabs(tab);
  SendMessageW(tab, TCM_SETCURSEL, static_cast<WPARAM>(page), 0);
  child(tab, L"Static", L"生成名字", SS_LEFT | SS_CENTERIMAGE, 0, 8, 72, 48, 24);
  child(tab, L"Static", L"指定姓氏", SS_LEFT | SS_CENTERIMAGE, 0, 8, 32, 48, 24);
  child(tab, L"Edit", L"慕容清扬", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 72, 72, 112, 24);
  child(tab, L"Button", L"复姓  女", BS_PUSHBUTTON, 0, 112, 136, 64, 24);
  child(tab, L"Button", L"复姓  男", BS_PUSHBUTTON, 0, 24, 136, 64, 24);
  child(tab, L"Button", L"单姓  女", BS_PUSHBUTTON, 0, 112, 104, 64, 24);
  child(tab, L"Button", L"单姓  男", BS_PUSHBUTTON, 0, 24, 104, 64, 24);
  child(tab, L"Edit", L"", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 72, 32, 112, 24);
  HWND check = child(tab, L"Button", L"没有指定姓氏请不要选中这个选项",
                     BS_AUTOCHECKBOX | BS_MULTILINE, 0, 200, 40, 140, 40);
  SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
  child(tab, L"Button", L"未选中的选项", BS_AUTOCHECKBOX, 0, 200, 86, 140, 24);
  child(main, L"Button", L"帮助与版权声明", BS_PUSHBUTTON, 0, -12, 198, 233 + 140, 18);
  ShowWindow(main, SW_SHOW);

  // A help-style window: a fixed frame, wrapped labels.
  HWND help =
      make_window(L"帮助与版权声明", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 340, 320, 314, 206);
  child(help, L"Static",
        L"  姓氏数据库来源于百家姓，记录444个单姓和66个复姓。\r\n"
        L"武侠起名功能，名字数据库来源于云岫录武侠名数据库。\r\n"
        L"其他起名功能全部调用系统字库数据。",
        SS_LEFT, 0, 8, 8, 290, 80);
  child(help, L"Static", L"柳汀墨阙 · 水墨与柳色", SS_LEFT, 0, 8, 100, 290, 40);
  ShowWindow(help, SW_SHOWNOACTIVATE);
  SetForegroundWindow(main);

  SetTimer(main, kQuitTimer, static_cast<UINT>(seconds * 1000), nullptr);
  SetTimer(main, kStepTimer, 30, nullptr);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  LocalFree(argv);
  return 0;
}
