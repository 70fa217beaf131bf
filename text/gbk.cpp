/*
 * Converts between code-page bytes and UTF-16 with the Windows conversion calls, each in two
 * passes: the first measures the output length, the second fills a buffer of exactly that size.
 */
#include "text/gbk.h"

#include <windows.h>

namespace text {

std::wstring to_wide(std::string_view bytes, unsigned code_page) {
  // A zero length would make the measuring call fail, so empty input returns at once.
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(code_page, 0, bytes.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(code_page, 0, bytes.data(), size, wide.data(), length);
  return wide;
}

std::string from_wide(std::wstring_view wide, unsigned code_page, bool* lossless) {
  if (lossless) *lossless = true;
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  // UTF-8 takes neither the best-fit flag nor a default character: it spells every character.
  const bool utf8 = code_page == kUtf8CodePage;
  // Without best fit, a character lacking an exact match becomes the default character rather than
  // a look-alike, so used_default catches it.
  const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  const int length =
      WideCharToMultiByte(code_page, flags, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  BOOL used_default = FALSE;
  WideCharToMultiByte(code_page, flags, wide.data(), size, text.data(), length, nullptr,
                      utf8 ? nullptr : &used_default);
  if (lossless && used_default) *lossless = false;
  return text;
}

}  // namespace text
