#include "app/windows_host.h"

#include <windows.h>

#include "platform/releases.h"
#include "text/gbk.h"

namespace app {

int WindowsHost::message_box(std::string_view text, std::string_view caption, std::uint32_t style) {
  const int pressed = MessageBoxW(nullptr, text::gbk_to_wide(text).c_str(),
                                  text::gbk_to_wide(caption).c_str(), style);
  // IDOK 1 .. IDNO 7 become 0 .. 6; a box that could not be shown counts as OK.
  return pressed >= IDOK && pressed <= IDNO ? pressed - IDOK : 0;
}

void WindowsHost::fatal_error(std::string_view text) {
  MessageBoxW(nullptr, text::gbk_to_wide(text).c_str(), text::gbk_to_wide("错误").c_str(),
              MB_ICONHAND | MB_OK);
  platform::run_releases();  // the exit clean-up is skipped, the libraries are not
  ExitProcess(static_cast<UINT>(-1));
}

}  // namespace app
