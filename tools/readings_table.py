#!/usr/bin/env python3
"""Turns the reviewed reading tables (data/names/readings/) into compact constants.

    readings_table.py READINGS_DIR OUTPUT.cpp

Reads 汉字表.txt (every GBK Chinese character: reading, traditional form), the surname tables
单姓表.txt and 复姓表.txt and the tables of the given-name and martial-arts lists (entry, reading
with one syllable per character, traditional form). Writes what data/readings.h declares:

- the distinct syllables, spelt with tone marks (UTF-8), numbered from 1;
- for every two-byte GBK code, its character's syllable number (0: no reading known);
- the characters whose traditional form differs, as GBK code pairs;
- every surname with its syllables and traditional form;
- the given names whose reviewed reading or traditional form is not that of their characters
  one by one (the rest are read character by character, with the same result).

The build fails on a table whose entries are not its list's (the list files are the folder's
parent's), a table line that is malformed, a reading whose syllables do not match the
characters, or a traditional form that GBK cannot spell or whose length differs.
"""
import os
import sys

GIVEN_LISTS = ["男单名表", "男双名表", "女单名表", "女双名表", "武侠男名表", "武侠女名表"]
SURNAME_LISTS = ["单姓表", "复姓表"]
LEADS = range(0x81, 0xFF)
TRAILS = [t for t in range(0x40, 0xFF) if t != 0x7F]


class Fail(Exception):
    pass


def code(c: str) -> int:
    try:
        b = c.encode("gbk")
    except UnicodeEncodeError:
        raise Fail(f"{c!r} is not a GBK character")
    if len(b) != 2:
        raise Fail(f"{c!r} is not a two-byte GBK character")
    return b[0] << 8 | b[1]


def rows(path: str):
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, start=1):
            line = line.rstrip("\n")
            fields = line.split("\t")
            if len(fields) != 3:
                raise Fail(f"{path}:{number}: not three tab-separated fields")
            yield number, fields


def check_against_list(folder: str, name: str, table_entries: list) -> None:
    with open(os.path.join(folder, "..", name + ".txt"), encoding="utf-8") as f:
        entries = [line.rstrip("\n").strip(" ") for line in f]
    if entries != table_entries:
        wrong = next((i for i, (a, b) in enumerate(zip(entries, table_entries)) if a != b),
                     min(len(entries), len(table_entries)))
        raise Fail(f"readings/{name}.txt does not match {name}.txt from line {wrong + 1}: "
                   "run tools/readings_draft.mjs and review the new lines")


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    folder, out = sys.argv[1:]
    syllables: dict[str, int] = {}

    def syllable(s: str, where: str) -> int:
        if not s or not all(ch.isalpha() for ch in s) or s != s.lower():
            raise Fail(f"{where}: {s!r} is not a syllable")
        return syllables.setdefault(s, len(syllables) + 1)

    char_syllable: dict[int, int] = {}
    char_traditional: dict[int, int] = {}
    table = os.path.join(folder, "汉字表.txt")
    for number, (c, reading, traditional) in rows(table):
        where = f"{table}:{number}"
        if len(c) != 1 or len(traditional) != 1:
            raise Fail(f"{where}: one character and its traditional form expected")
        char_syllable[code(c)] = syllable(reading, where) if reading else 0
        if traditional != c:
            char_traditional[code(c)] = code(traditional)

    def entry(text, reading, traditional, where):
        chars = list(text.strip(" "))
        parts = reading.split(" ")
        if not 1 <= len(chars) <= 2 or len(parts) != len(chars) or len(traditional) != len(chars):
            raise Fail(f"{where}: {text!r}: a reading or traditional form of another length")
        return ([code(c) for c in chars], [syllable(p, where) for p in parts],
                [code(c) for c in traditional])

    def list_entries(name):
        """The entries of one list's table, checked against the list itself."""
        path = os.path.join(folder, name + ".txt")
        check_against_list(folder, name, [fields[0] for _, fields in rows(path)])
        for number, fields in rows(path):
            yield entry(*fields, f"{path}:{number}")

    surnames = {}
    for name in SURNAME_LISTS:
        for text, syl, trad in list_entries(name):
            surnames[tuple(text)] = (syl, trad)

    given = {}
    for name in GIVEN_LISTS:
        for text, syl, trad in list_entries(name):
            by_character = ([char_syllable.get(c, 0) for c in text],
                            [char_traditional.get(c, c) for c in text])
            if (syl, trad) != by_character:
                given[tuple(text)] = (syl, trad)

    def pair(values):
        return "{" + ", ".join(f"0x{v:04X}" for v in (list(values) + [0, 0])[:2]) + "}"

    def entries(table):
        return [f"    {{{pair(t)}, {pair(s)}, {pair(tr)}}},"
                for t, (s, tr) in sorted(table.items(), key=lambda kv: list(kv[0]) + [0])]

    spelled = sorted(syllables, key=syllables.get)
    lines = ["// Generated from data/names/readings/ at build time; do not edit.",
             '#include "data/readings.h"', "", "namespace embedded::readings {", "namespace {",
             "constexpr std::string_view kSyllableTexts[] = {", '    "",']
    # Octal escapes: the compiler turns narrow literals into GBK, and these are UTF-8.
    lines += ['    "' + "".join(f"\\{b:03o}" for b in s.encode("utf-8")) + f'",  // {s}'
              for s in spelled]
    lines += ["};", "constexpr std::uint16_t kCharacterSyllables[] = {"]
    grid = [char_syllable.get(lead << 8 | trail, 0) for lead in LEADS for trail in TRAILS]
    for i in range(0, len(grid), 16):
        lines.append("    " + ", ".join(str(v) for v in grid[i:i + 16]) + ",")
    lines += ["};", "constexpr TraditionalPair kTraditional[] = {"]
    lines += [f"    {{0x{s:04X}, 0x{t:04X}}}," for s, t in sorted(char_traditional.items())]
    lines += ["};", "constexpr EntryReading kSurnames[] = {"]
    lines += entries(surnames)
    lines += ["};", "constexpr EntryReading kGivenNames[] = {"]
    lines += entries(given)
    lines += ["};", "}  // namespace", "",
              "const std::span<const std::string_view> kSyllables{kSyllableTexts};",
              "const std::span<const std::uint16_t> kCharacterSyllablesByCode{kCharacterSyllables};",
              "const std::span<const TraditionalPair> kTraditionalCharacters{kTraditional};",
              "const std::span<const EntryReading> kSurnameReadings{kSurnames};",
              "const std::span<const EntryReading> kGivenNameReadings{kGivenNames};",
              "}  // namespace embedded::readings", ""]
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Fail as e:
        print("readings_table: " + str(e), file=sys.stderr)
        sys.exit(1)
