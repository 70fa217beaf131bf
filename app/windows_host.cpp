#include "app/windows_host.h"

#include <windows.h>

#include <array>
#include <string>

#include "platform/releases.h"
#include "text/gbk.h"

namespace app {

int WindowsHost::message_box(std::string_view text, std::string_view caption, std::uint32_t style) {
  const int pressed = MessageBoxW(nullptr, text::gbk_to_wide(text).c_str(),
                                  text::gbk_to_wide(caption).c_str(), style);
  // IDOK 1 .. IDNO 7 become 0 .. 6; a box that could not be shown counts as OK.
  return pressed >= IDOK && pressed <= IDNO ? pressed - IDOK : 0;
}

// The fatal box may be shown because memory has run out: its text is converted into a buffer of
// its own, and only a text too long for that (none of the program's is) is converted the usual way.
void WindowsHost::fatal_error(std::string_view text) {
  std::array<wchar_t, 1024> fixed;
  const int length = text.empty() ? 0
                                  : MultiByteToWideChar(text::kGbkCodePage, 0, text.data(),
                                                        static_cast<int>(text.size()), fixed.data(),
                                                        static_cast<int>(fixed.size() - 1));
  std::wstring converted;
  const wchar_t* wide = fixed.data();
  if (length > 0 || text.empty()) {
    fixed[static_cast<std::size_t>(length)] = L'\0';
  } else {
    converted = text::gbk_to_wide(text);
    wide = converted.c_str();
  }
  MessageBoxW(nullptr, wide, L"错误", MB_ICONHAND | MB_OK);
  platform::run_releases();  // the exit clean-up is skipped, the libraries are not
  ExitProcess(static_cast<UINT>(-1));
}

}  // namespace app
