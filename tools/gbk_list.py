#!/usr/bin/env python3
"""Turns a name list (UTF-8, one entry per line) into GBK constants for the program.

    gbk_list.py INPUT.txt OUTPUT.cpp NAMESPACE SYMBOL COUNT [HEADER]

The output defines `const std::array<std::string_view, COUNT> NAMESPACE::SYMBOL` holding every line
of INPUT in GBK, in file order, byte for byte (leading spaces included). The conversion uses
Python's own GBK codec, so it does not depend on the build machine's locale. The build fails when a
line holds a character that GBK lacks, when a line is empty or holds a control character, or when
the file does not have exactly COUNT lines.
"""
import sys


def fail(msg: str) -> int:
    print("gbk_list: " + msg, file=sys.stderr)
    return 1


def main() -> int:
    if len(sys.argv) not in (6, 7):
        print(__doc__, file=sys.stderr)
        return 2
    src, out, namespace, symbol, count = sys.argv[1:6]
    header = sys.argv[6] if len(sys.argv) == 7 else None
    try:
        with open(src, "rb") as f:
            text = f.read().decode("utf-8", errors="strict")
    except UnicodeDecodeError as e:
        return fail(f"{src}: not UTF-8: {e}")
    if not text.endswith("\n"):
        return fail(f"{src}: the last line must end with a newline")
    entries = text[:-1].split("\n")
    encoded = []
    for number, entry in enumerate(entries, start=1):
        if not entry:
            return fail(f"{src}:{number}: empty line")
        if any(ord(c) < 0x20 or ord(c) == 0x7F for c in entry):
            return fail(f"{src}:{number}: control character")
        try:
            encoded.append(entry.encode("gbk", errors="strict"))
        except UnicodeEncodeError:
            return fail(f"{src}:{number}: {entry!r} has a character that GBK does not have")
    if len(encoded) != int(count):
        return fail(f"{src}: {len(encoded)} lines, expected {count}")

    def literal(b: bytes) -> str:
        # Octal escapes take at most three digits, so no escape can swallow the next byte.
        return '"' + "".join(f"\\{x:03o}" for x in b) + '"'

    lines = ["// Generated from " + src.rsplit("/", 1)[-1] + " at build time; do not edit."]
    if header:
        lines.append(f'#include "{header}"')
    lines += ["#include <array>", "#include <string_view>", "",
              f"namespace {namespace} {{", "using namespace std::string_view_literals;",
              f"extern const std::array<std::string_view, {count}> {symbol};",
              f"const std::array<std::string_view, {count}> {symbol}{{"]
    for entry, b in zip(entries, encoded):
        lines.append(f"    {literal(b)}sv,  // {entry}")
    lines += ["};", f"}}  // namespace {namespace}", ""]
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
