#pragma once
// UTF-16 and UTF-8, for the Windows command line and console. Windows only.

#include <string>
#include <string_view>

namespace console {

std::wstring utf8_to_wide(std::string_view utf8);
std::string wide_to_utf8(std::wstring_view wide);

}  // namespace console
