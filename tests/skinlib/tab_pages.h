#pragma once
// The four pages of the program's tab control, as the skin tests and the gallery lay them out.
#include <windows.h>
// windows.h first: the others build on it.
#include <commctrl.h>

namespace skin_test {

inline void add_tabs(HWND tab) {
  const wchar_t* pages[] = {L"单姓", L"复姓", L"指定姓氏", L"武侠名"};
  for (int i = 0; i < 4; ++i) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(pages[i]);
    SendMessageW(tab, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  }
}

}  // namespace skin_test
