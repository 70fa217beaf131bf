#pragma once
// The readings (Hanyu Pinyin) and traditional forms the program carries, made at build time from
// the reviewed tables under data/names/readings/. Characters are GBK codes: lead byte << 8 | trail.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace embedded::readings {

// GBK two-byte codes: lead 0x81-0xFE, trail 0x40-0xFE without 0x7F.
inline constexpr unsigned kFirstLead = 0x81;
inline constexpr unsigned kFirstTrail = 0x40;
inline constexpr unsigned kTrailsPerLead = 190;

// Syllables spelt with tone marks in lower case (UTF-8), numbered from 1; 0 is the empty text.
extern const std::span<const std::string_view> kSyllables;

// For each two-byte GBK code in lead, then trail order, its character's usual syllable number,
// 0 when none is known.
extern const std::span<const std::uint16_t> kCharacterSyllablesByCode;

struct TraditionalPair {
  std::uint16_t simplified;
  std::uint16_t traditional;
};
// Characters whose traditional form is another character, sorted by `simplified`.
extern const std::span<const TraditionalPair> kTraditionalCharacters;

// A reviewed entry of one or two characters (unused places 0).
struct EntryReading {
  std::array<std::uint16_t, 2> text;
  std::array<std::uint16_t, 2> syllables;
  std::array<std::uint16_t, 2> traditional;
};
// Every surname of both surname lists, sorted by text.
extern const std::span<const EntryReading> kSurnameReadings;
// Given and martial-arts names whose reading or traditional form is not that of their
// characters one by one, sorted by text.
extern const std::span<const EntryReading> kGivenNameReadings;

}  // namespace embedded::readings
