/*
 * Writes made names as records. The constructor prepares the per-run texts (the escaped typed
 * surname, the record tail and a byte bound per record). Then write reserves that bound in the
 * output, builds the record in place and advances. Calls go begin, then write once per name, then
 * end, which closes the JSON array and flushes. GBK turns into UTF-8 through GbkToUtf8, which asks
 * the codec about each two-byte character once and afterwards copies it from its table.
 */
#include "console/name_writer.h"

#include <cstring>

#include "console/gbk_codec.h"

namespace console {
namespace {

constexpr std::string_view kPadding = "  ";  // in front of every one-character given name

char* copy(std::string_view bytes, char* out) {
  std::memcpy(out, bytes.data(), bytes.size());
  return out + bytes.size();
}

// Only JSON and CSV escape anything: JSON puts a backslash before a quote or backslash, CSV
// doubles a quote, and text output passes unchanged.
std::string escaped(std::string_view utf8, Format format) {
  std::string text;
  for (const char c : utf8) {
    if (format == Format::json && (c == '"' || c == '\\')) text += '\\';
    if (format == Format::csv && c == '"') text += '"';
    text += c;
  }
  return text;
}

bool csv_needs_quotes(std::string_view text) {
  return text.find_first_of(",\"\r\n") != text.npos;
}

}  // namespace

GbkToUtf8::GbkToUtf8()
    : gb2312_(std::make_unique<std::array<Entry, 94 * 94>>()),
      others_(std::make_unique<std::array<Entry, 126 * 191>>()) {}

const GbkToUtf8::Entry& GbkToUtf8::learn(Entry& entry, std::string_view character) {
  const std::string utf8 = gbk_to_utf8(character);
  entry.length = static_cast<std::uint8_t>(std::min<std::size_t>(utf8.size(), 3));
  std::memcpy(entry.bytes, utf8.data(), entry.length);
  return entry;
}

char* GbkToUtf8::append(std::string_view gbk, char* out) {
  std::size_t i = 0;
  while (i < gbk.size()) {
    const auto lead = static_cast<unsigned char>(gbk[i]);
    if (lead < 0x80) {
      *out++ = static_cast<char>(lead);
      ++i;
      continue;
    }
    const auto trail = i + 1 < gbk.size() ? static_cast<unsigned char>(gbk[i + 1]) : 0u;
    Entry* entry = nullptr;
    if (lead >= 0xA1 && lead != 0xFF && trail >= 0xA1 && trail != 0xFF) {
      // Lead 0xB0 with trail 0xA1 lands at index (0xB0-0xA1)*94 + 0 = 15*94 = 1410.
      entry = &(*gb2312_)[(lead - 0xA1u) * 94u + (trail - 0xA1u)];
    } else if (lead != 0x80 && lead != 0xFF && trail >= 0x40 && trail != 0x7F && trail != 0xFF) {
      // Covers any other pair with lead 0x81-0xFE and trail 0x40-0xFE except 0x7F, GB2312 leads
      // with low trails included; lead 0x81 with trail 0x40 is index 0.
      entry = &(*others_)[(lead - 0x81u) * 191u + (trail - 0x40u)];
    } else {
      // Not a two-byte character: the codec decides (the euro sign, or U+FFFD).
      out = copy(gbk_to_utf8(gbk.substr(i, 1)), out);
      ++i;
      continue;
    }
    if (entry->length == 0) learn(*entry, gbk.substr(i, 2));
    // Copying all three bytes needs the caller's room of three bytes per GBK byte; only `length`
    // of them count as written.
    std::memcpy(out, entry->bytes, 3);
    out += entry->length;
    i += 2;
  }
  return out;
}

NameWriter::NameWriter(const Options& options, std::optional<std::string_view> typed_surname,
                       Output& output)
    : count_(options.count),
      format_(options.format),
      encoding_(options.encoding),
      raw_(options.raw),
      output_(output) {
  if (typed_surname) {
    // Quoting is decided once, from the typed surname; when it is set, the full-name and surname
    // fields of every record are quoted.
    quote_name_ = format_ == Format::csv && csv_needs_quotes(*typed_surname);
    std::string text = escaped(*typed_surname, format_);
    // When GBK cannot spell the escaped surname, its UTF-8 text is kept as is.
    if (encoding_ == Encoding::gbk) text = utf8_to_gbk(text).value_or(text);
    typed_surname_ = std::move(text);
  }
  const std::string kind(kind_name(options.kind)), sex(sex_name(options.sex));
  if (format_ == Format::json)
    record_tail_ = "\",\"kind\":\"" + kind + "\",\"sex\":\"" + sex + "\"}";
  if (format_ == Format::csv) record_tail_ = "," + kind + "," + sex;
  // A record holds the name twice and its parts once more at most, each part at most twice as
  // long in UTF-8 as in GBK, plus the fixed texts.
  const std::size_t surname = typed_surname_ ? typed_surname_->size() : 0;
  // For a 6-byte surname and a 30-byte tail: 4*(6+64) + 30 + 64 = 374 bytes reserved per record.
  record_bound_ = 4 * (surname + 64) + record_tail_.size() + 64;
}

char* NameWriter::put(std::string_view gbk, char* out) {
  return encoding_ == Encoding::gbk ? copy(gbk, out) : utf8_.append(gbk, out);
}

char* NameWriter::put_surname(const MadeName& name, char* out) {
  return typed_surname_ ? copy(*typed_surname_, out) : put(name.surname, out);
}

void NameWriter::begin() {
  if (format_ == Format::json) output_.append("[\n");
  if (format_ == Format::csv) output_.append("name,surname,given_name,kind,sex\n");
}

void NameWriter::write(const MadeName& name) {
  std::string_view given = name.given;
  // Without --raw, the two leading padding spaces of a one-character given name are dropped; a
  // given name without them is left alone.
  if (!raw_ && given.starts_with(kPadding)) given.remove_prefix(kPadding.size());
  char* out = output_.room(record_bound_);
  switch (format_) {
    case Format::text:
      out = put(given, put_surname(name, out));
      break;
    case Format::json:
      out = copy("{\"name\":\"", out);
      out = put(given, put_surname(name, out));
      out = copy("\",\"surname\":\"", out);
      out = put_surname(name, out);
      out = copy("\",\"given_name\":\"", out);
      out = put(given, out);
      out = copy(record_tail_, out);
      break;
    case Format::csv:
      if (quote_name_) *out++ = '"';
      out = put(given, put_surname(name, out));
      if (quote_name_) *out++ = '"';
      *out++ = ',';
      if (quote_name_) *out++ = '"';
      out = put_surname(name, out);
      if (quote_name_) *out++ = '"';
      *out++ = ',';
      out = put(given, out);
      out = copy(record_tail_, out);
      break;
  }
  // A JSON record's comma ends its own line, so every block the output writes ends a line.
  if (format_ == Format::json && ++written_ < count_) *out++ = ',';
  *out++ = '\n';
  output_.advance(out);
}

void NameWriter::end() {
  if (format_ == Format::json) output_.append("]\n");
  output_.flush();
}

}  // namespace console
