#!/usr/bin/env python3
"""Defines the skin table from packed skin blocks.

    embed_skins.py OUTPUT.cpp HEADER BLOCK1 ... BLOCK33

Defines `embedded::皮肤表`, an array of 33 byte spans; the first block given is skin number 1.
"""
import sys


def main() -> int:
    out, header, blocks = sys.argv[1], sys.argv[2], sys.argv[3:]
    if len(blocks) != 33:
        print(f"embed_skins: {len(blocks)} skins, expected 33", file=sys.stderr)
        return 1
    lines = ["// Generated from the packed skins at build time; do not edit.",
             f'#include "{header}"', "", "namespace embedded {", "namespace {"]
    for number, path in enumerate(blocks, start=1):
        with open(path, "rb") as f:
            data = f.read()
        lines.append(f"constexpr unsigned char skin{number}[{len(data)}] = {{")
        for i in range(0, len(data), 24):
            lines.append("    " + ",".join(str(b) for b in data[i:i + 24]) + ",")
        lines.append("};")
    lines += ["}  // namespace",
              "const std::array<std::span<const unsigned char>, 33> 皮肤表{{"]
    lines += [f"    skin{n}," for n in range(1, 34)]
    lines += ["}};", "}  // namespace embedded", ""]
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
