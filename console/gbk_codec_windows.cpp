/*
 * Converts between GBK and UTF-8 on Windows by way of UTF-16, through the shared text helpers, and
 * also supplies the UTF-8/UTF-16 pair the command line uses.
 */
#include "console/gbk_codec.h"
#include "console/wide_text.h"
#include "text/gbk.h"

namespace console {

std::wstring utf8_to_wide(std::string_view utf8) {
  return text::to_wide(utf8, text::kUtf8CodePage);
}

std::string wide_to_utf8(std::wstring_view wide) {
  return text::from_wide(wide, text::kUtf8CodePage);
}

std::string gbk_to_utf8(std::string_view gbk) {
  return wide_to_utf8(text::gbk_to_wide(gbk));
}

std::optional<std::string> utf8_to_gbk(std::string_view utf8) {
  bool lossless = true;
  std::string gbk = text::wide_to_gbk(utf8_to_wide(utf8), &lossless);
  // A single character GBK cannot spell fails the whole text.
  if (!lossless) return std::nullopt;
  return gbk;
}

}  // namespace console
