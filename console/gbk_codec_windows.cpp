#include "app/text/gbk.h"
#include "console/gbk_codec.h"
#include "console/wide_text.h"

namespace console {

std::wstring utf8_to_wide(std::string_view utf8) {
  return app::to_wide(utf8, app::kUtf8CodePage);
}

std::string wide_to_utf8(std::wstring_view wide) {
  return app::from_wide(wide, app::kUtf8CodePage);
}

std::string gbk_to_utf8(std::string_view gbk) {
  return wide_to_utf8(app::gbk_to_wide(gbk));
}

std::optional<std::string> utf8_to_gbk(std::string_view utf8) {
  bool lossless = true;
  std::string gbk = app::wide_to_gbk(utf8_to_wide(utf8), &lossless);
  if (!lossless) return std::nullopt;
  return gbk;
}

}  // namespace console
