#pragma once
// GBK (code page 936) and UTF-8, both ways: the Windows code pages on Windows (the same
// conversion as the window program's), iconv's CP936 elsewhere.

#include <optional>
#include <string>
#include <string_view>

namespace console {

// UTF-8 for a GBK text. Characters that do not decode become U+FFFD.
std::string gbk_to_utf8(std::string_view gbk);

// GBK for a UTF-8 text, or nothing when GBK cannot spell one of its characters.
std::optional<std::string> utf8_to_gbk(std::string_view utf8);

}  // namespace console
