#pragma once
// Names as the user asked for them: one per line, a JSON array of objects, or CSV with a
// header; clean (a one-character given name without its two padding spaces) or raw; in UTF-8
// or GBK.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/name_maker.h"
#include "console/options.h"
#include "console/output.h"

namespace console {

// GBK to UTF-8 a character at a time, from a table that learns each two-byte character the first
// time it is met: names are made of a few thousand characters, met millions of times.
class GbkToUtf8 {
 public:
  GbkToUtf8();
  // Writes the UTF-8 form of `gbk` at `out` (room for 3 bytes per GBK byte) and returns its end.
  char* append(std::string_view gbk, char* out);

 private:
  struct Entry {
    std::uint8_t length;  // 0 until learnt
    char bytes[3];
  };
  static const Entry& learn(Entry& entry, std::string_view character);
  // The names' characters lie in the GB2312 rows (both bytes 0xA1-0xFE), whose table fits a
  // first-level cache; the rest of GBK has a table of its own.
  std::unique_ptr<std::array<Entry, 94 * 94>> gb2312_;    // lead and trail 0xA1-0xFE
  std::unique_ptr<std::array<Entry, 126 * 191>> others_;  // lead 0x81-0xFE, trail 0x40-0xFE
};

class NameWriter {
 public:
  // `typed_surname` is the typed surname as names show it (UTF-8; see names/typed_surname.h),
  // for a kind that uses it. The writer expects `options.count` names.
  NameWriter(const Options& options, std::optional<std::string_view> typed_surname, Output& output);

  void begin();
  void write(const MadeName& name);
  void end();

 private:
  char* put(std::string_view gbk, char* out);
  char* put_surname(const MadeName& name, char* out);

  std::uint32_t count_;
  std::uint32_t written_ = 0;
  Format format_;
  Encoding encoding_;
  bool raw_;
  std::optional<std::string> typed_surname_;  // escaped for the format, in the output encoding
  bool quote_name_ = false;                   // CSV: the typed surname needs quotes
  std::string record_tail_;                   // ,"kind":"single","sex":"male"} and the like
  std::size_t record_bound_;
  Output& output_;
  GbkToUtf8 utf8_;
};

}  // namespace console
