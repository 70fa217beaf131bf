#include "console/name_writer.h"

#include <cstring>

#include "console/gbk_codec.h"
#include "console/utf8.h"
#include "names/name_readings.h"

namespace console {
namespace {

constexpr std::string_view kPadding = "  ";  // in front of every one-character given name

char* copy(std::string_view bytes, char* out) {
  std::memcpy(out, bytes.data(), bytes.size());
  return out + bytes.size();
}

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

// A reading in GBK. GBK has the tone-marked small letters of pinyin but not the capitals; a
// capital it lacks is written without its tone mark, as the rules for personal names allow for
// capitals (Ouyáng Fēng).
std::optional<std::string> pinyin_in_gbk(std::string_view utf8) {
  static constexpr std::pair<char32_t, char> kCapitals[] = {
      {U'Ā', 'A'}, {U'Á', 'A'}, {U'Ǎ', 'A'}, {U'À', 'A'}, {U'Ō', 'O'}, {U'Ó', 'O'},
      {U'Ǒ', 'O'}, {U'Ò', 'O'}, {U'Ē', 'E'}, {U'É', 'E'}, {U'Ě', 'E'}, {U'È', 'E'},
      {U'Ń', 'N'}, {U'Ň', 'N'}, {U'Ǹ', 'N'}, {U'Ḿ', 'M'}};
  std::string plain;
  for (char32_t c : decode_utf8(utf8).value_or(std::u32string{})) {
    for (const auto& [capital, letter] : kCapitals) {
      if (c == capital) c = static_cast<char32_t>(letter);
    }
    plain += encode_utf8(c);
  }
  return utf8_to_gbk(plain);
}

std::uint32_t packed(std::string_view part) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < part.size() && i < 4; ++i) {
    value |= std::uint32_t{static_cast<unsigned char>(part[i])} << (8 * i);
  }
  return value;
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
      entry = &(*gb2312_)[(lead - 0xA1u) * 94u + (trail - 0xA1u)];
    } else if (lead != 0x80 && lead != 0xFF && trail >= 0x40 && trail != 0x7F && trail != 0xFF) {
      entry = &(*others_)[(lead - 0x81u) * 191u + (trail - 0x40u)];
    } else {
      // Not a two-byte character: the codec decides (the euro sign, or U+FFFD).
      out = copy(gbk_to_utf8(gbk.substr(i, 1)), out);
      ++i;
      continue;
    }
    if (entry->length == 0) learn(*entry, gbk.substr(i, 2));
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
      pinyin_(options.pinyin),
      traditional_(options.script == Script::traditional),
      output_(output) {
  if (typed_surname) {
    quote_name_ = format_ == Format::csv && csv_needs_quotes(*typed_surname);
    std::string text = escaped(*typed_surname, format_);
    if (encoding_ == Encoding::gbk) text = utf8_to_gbk(text).value_or(text);
    typed_surname_ = std::move(text);
    // A surname GBK cannot spell is no surname we can read.
    const auto gbk = utf8_to_gbk(*typed_surname);
    typed_forms_ = gbk ? forms(*gbk, true) : PartForms{};
  }
  const std::string kind(kind_name(options.kind)), sex(sex_name(options.sex));
  if (format_ == Format::json)
    record_tail_ = "\",\"kind\":\"" + kind + "\",\"sex\":\"" + sex + "\"";
  if (format_ == Format::csv) record_tail_ = "," + kind + "," + sex;
  // A record holds the name twice, its parts once more and its traditional form, each at most
  // twice as long in UTF-8 as in GBK; and its reading, at most four bytes a letter of the name.
  const std::size_t surname = typed_surname_ ? typed_surname_->size() : 0;
  record_bound_ = 8 * (surname + 64) + record_tail_.size() + 128;
}

char* NameWriter::put(std::string_view gbk, char* out) {
  return encoding_ == Encoding::gbk ? copy(gbk, out) : utf8_.append(gbk, out);
}

char* NameWriter::put_surname(const MadeName& name, char* out) {
  return typed_surname_ ? copy(*typed_surname_, out) : put(name.surname, out);
}

PartForms NameWriter::forms(std::string_view gbk, bool surname) const {
  const names::NameReading reading =
      surname ? names::read_surname(gbk) : names::read_given_name(gbk);
  PartForms part;
  if (reading.pinyin) {
    part.pinyin = encoding_ == Encoding::gbk ? pinyin_in_gbk(*reading.pinyin) : reading.pinyin;
  }
  if (reading.traditional) {
    part.traditional =
        encoding_ == Encoding::gbk ? *reading.traditional : gbk_to_utf8(*reading.traditional);
  }
  return part;
}

const PartForms& NameWriter::surname_forms(const MadeName& name) {
  if (typed_forms_) return *typed_forms_;
  const auto [it, added] = surnames_.try_emplace(packed(name.surname));
  if (added) it->second = forms(name.surname, true);
  return it->second;
}

const PartForms& NameWriter::given_forms(std::string_view given) {
  const auto [it, added] = given_names_.try_emplace(packed(given));
  if (added) it->second = forms(given, false);
  return it->second;
}

char* NameWriter::put_pinyin(const PartForms& surname, const PartForms& given, char* out) const {
  if (!surname.pinyin || !given.pinyin) return out;
  out = copy(*surname.pinyin, out);
  if (!surname.pinyin->empty()) *out++ = ' ';
  return copy(*given.pinyin, out);
}

char* NameWriter::put_traditional(const PartForms& surname, const PartForms& given,
                                  char* out) const {
  if (!surname.traditional || !given.traditional) return out;
  return copy(*given.traditional, copy(*surname.traditional, out));
}

void NameWriter::begin() {
  if (format_ == Format::json) output_.append("[\n");
  if (format_ == Format::csv) {
    output_.append("name,surname,given_name,kind,sex,pinyin,traditional\n");
  }
}

void NameWriter::write(const MadeName& name) {
  std::string_view given = name.given;
  if (!raw_ && given.starts_with(kPadding)) given.remove_prefix(kPadding.size());
  char* out = output_.room(record_bound_);
  const bool readings = format_ != Format::text || pinyin_ || traditional_;
  const PartForms* surname = readings ? &surname_forms(name) : nullptr;
  const PartForms* given_part = readings ? &given_forms(given) : nullptr;
  switch (format_) {
    case Format::text:
      // A traditional form is known for every name here: the program refuses a typed surname
      // without one before it writes anything.
      out = traditional_ ? put_traditional(*surname, *given_part, out)
                         : put(given, put_surname(name, out));
      if (pinyin_) out = put_pinyin(*surname, *given_part, copy("\t", out));
      break;
    case Format::json:
      out = copy("{\"name\":\"", out);
      out = put(given, put_surname(name, out));
      out = copy("\",\"surname\":\"", out);
      out = put_surname(name, out);
      out = copy("\",\"given_name\":\"", out);
      out = put(given, out);
      out = copy(record_tail_, out);
      out = copy(",\"pinyin\":", out);
      if (surname->pinyin && given_part->pinyin) {
        out = copy("\"", put_pinyin(*surname, *given_part, copy("\"", out)));
      } else {
        out = copy("null", out);
      }
      out = copy(",\"traditional\":", out);
      if (surname->traditional && given_part->traditional) {
        out = copy("\"", put_traditional(*surname, *given_part, copy("\"", out)));
      } else {
        out = copy("null", out);
      }
      *out++ = '}';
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
      // Readings and traditional characters hold no comma or quote; empty when not known.
      out = put_pinyin(*surname, *given_part, copy(",", out));
      out = put_traditional(*surname, *given_part, copy(",", out));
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
