/*
 * Converts between GBK and UTF-16 with the Windows code-page functions, each in two passes: one to
 * measure, one to write into a string of exactly that size.
 */
#include "app/text/gbk.h"

#include <windows.h>

namespace app {
namespace {
constexpr UINT kGbk = 936;
}

std::wstring gbk_to_wide(std::string_view gbk) {
  if (gbk.empty()) return {};
  const int size = static_cast<int>(gbk.size());
  // A failed conversion gives length 0, and so an empty result.
  const int length = MultiByteToWideChar(kGbk, 0, gbk.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(kGbk, 0, gbk.data(), size, wide.data(), length);
  return wide;
}

std::string wide_to_gbk(std::wstring_view wide, bool* lossless) {
  if (lossless) *lossless = true;
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  // WC_NO_BEST_FIT_CHARS keeps characters outside GBK from turning into lookalikes, so
  // used_default reports any loss.
  const int length = WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0,
                                         nullptr, nullptr);
  std::string gbk(static_cast<std::size_t>(length), '\0');
  BOOL used_default = FALSE;
  WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(), size, gbk.data(), length, nullptr,
                      &used_default);
  if (lossless) *lossless = !used_default;
  return gbk;
}

}  // namespace app
