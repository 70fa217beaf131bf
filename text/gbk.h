#pragma once
// The window boundary: texts are GBK inside the program and UTF-16 in the wide Windows API. The
// conversion names code page 936 explicitly, so it does not depend on the system's ANSI code page
// or display language.

#include <string>
#include <string_view>

namespace text {

// Code pages the program converts with: GBK for its own texts, UTF-8 for the console program's
// command line and output.
inline constexpr unsigned kGbkCodePage = 936;
inline constexpr unsigned kUtf8CodePage = 65001;

// UTF-16 for `bytes` in `code_page`; bytes that do not decode become U+FFFD.
std::wstring to_wide(std::string_view bytes, unsigned code_page);

// `wide` in `code_page`. Characters the code page does not have become '?';
// `lossless`, when given, tells whether every character converted.
std::string from_wide(std::wstring_view wide, unsigned code_page, bool* lossless = nullptr);

inline std::wstring gbk_to_wide(std::string_view gbk) {
  return to_wide(gbk, kGbkCodePage);
}

inline std::string wide_to_gbk(std::wstring_view wide, bool* lossless = nullptr) {
  return from_wide(wide, kGbkCodePage, lossless);
}

}  // namespace text
