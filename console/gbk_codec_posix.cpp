#include <iconv.h>

#include <cerrno>

#include "console/gbk_codec.h"

namespace console {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// One conversion descriptor, closed when it goes.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (valid()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts `in` whole; on a sequence it cannot convert, `on_bad` decides: true skips
  // `skip` input bytes after appending `replacement`, false gives up.
  template <class OnBad>
  bool convert(std::string_view in, std::string& out, OnBad on_bad) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* in_ptr = const_cast<char*>(in.data());
    std::size_t in_left = in.size();
    char buffer[256];
    while (in_left > 0) {
      char* out_ptr = buffer;
      std::size_t out_left = sizeof buffer;
      const std::size_t result = iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left);
      out.append(buffer, static_cast<std::size_t>(out_ptr - buffer));
      if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
      if (!on_bad(out)) return false;
      // One byte of a character that does not decode: a lead byte takes its trail with it.
      const std::size_t skip = in_left >= 2 && static_cast<unsigned char>(*in_ptr) >= 0x81 ? 2 : 1;
      in_ptr += skip;
      in_left -= skip;
    }
    return true;
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::string gbk_to_utf8(std::string_view gbk) {
  std::string utf8;
  Converter converter("UTF-8", "CP936");
  if (!converter.valid()) return std::string(gbk);
  converter.convert(gbk, utf8, [](std::string& out) {
    out += kReplacement;
    return true;
  });
  return utf8;
}

std::optional<std::string> utf8_to_gbk(std::string_view utf8) {
  std::string gbk;
  Converter converter("CP936", "UTF-8");
  if (!converter.valid()) return std::nullopt;
  if (!converter.convert(utf8, gbk, [](std::string&) { return false; })) return std::nullopt;
  return gbk;
}

}  // namespace console
