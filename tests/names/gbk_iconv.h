#pragma once
// GBK to UTF-8 through glibc's iconv, an implementation independent of the build's Python codec.

#include <iconv.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace test_text {

inline std::string gbk_to_utf8(std::string_view gbk) {
  iconv_t cd = iconv_open("UTF-8", "GBK");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no GBK in iconv");
  std::string in(gbk), out(gbk.size() * 4 + 4, '\0');
  char* in_ptr = in.data();
  char* out_ptr = out.data();
  std::size_t in_left = in.size(), out_left = out.size();
  const std::size_t result = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
  iconv_close(cd);
  if (result == static_cast<std::size_t>(-1) || in_left != 0) return "<invalid GBK>";
  out.resize(out.size() - out_left);
  return out;
}

}  // namespace test_text
