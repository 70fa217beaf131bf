// SkinH_EL.dll unloaded while a skinned window's procedure was replaced again after the
// library's: that window still calls the library's procedure, so the library must stay loaded.
// A program of its own, because the module then stays for the rest of the process.
#include "tests/skinlib/skin_test_support.h"

namespace {

using namespace skin_test;

WNDPROC g_behind = nullptr;  // what the later subclass calls on to: the library's procedure

LRESULT CALLBACK later_subclass(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return CallWindowProcW(g_behind, hwnd, msg, wp, lp);
}

TEST_F(SkinLibrary, AWindowSubclassedAgainKeepsTheLibraryLoaded) {
  ASSERT_EQ(attach(block(9)), 0);
  TestWindow w;
  g_behind = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(w.button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&later_subclass)));
  FreeLibrary(lib_.module);
  lib_.module = nullptr;
  EXPECT_NE(GetModuleHandleW(L"SkinH_EL.dll"), nullptr);

  // The window works on through the library's procedure; the others went back to their own.
  SendMessageW(w.button, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"女"));
  SendMessageW(w.button, BM_SETSTATE, TRUE, 0);
  SendMessageW(w.button, BM_CLICK, 0, 0);
  RedrawWindow(w.window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  wchar_t text[8] = {};
  GetWindowTextW(w.button, text, 8);
  EXPECT_STREQ(text, L"女");
  expect_system_look(w);
  SetWindowLongPtrW(w.button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_behind));
}

}  // namespace
