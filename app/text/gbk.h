#pragma once
// The window boundary: texts are GBK inside the program and UTF-16 in the wide Windows API. The
// conversion names code page 936 explicitly, so it does not depend on the system's ANSI code page
// or display language.

#include <string>
#include <string_view>

namespace app {

std::wstring gbk_to_wide(std::string_view gbk);

// GBK for `wide`. Characters that GBK does not have become '?'; `lossless`, when given, tells
// whether every character converted.
std::string wide_to_gbk(std::wstring_view wide, bool* lossless = nullptr);

}  // namespace app
