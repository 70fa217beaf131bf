#!/usr/bin/env python3
"""Turns a binary file into a C++ source that defines it as a byte span.

    embed_binary.py INPUT OUTPUT.cpp NAMESPACE SYMBOL [HEADER]

The output defines `const std::span<const unsigned char> NAMESPACE::SYMBOL` over a constant array
holding the file's bytes, unchanged. HEADER, when given, is included first so that the definition
is checked against its declaration.
"""
import sys


def main() -> int:
    if len(sys.argv) not in (5, 6):
        print(__doc__, file=sys.stderr)
        return 2
    src, out, namespace, symbol = sys.argv[1:5]
    header = sys.argv[5] if len(sys.argv) == 6 else None
    with open(src, "rb") as f:
        data = f.read()
    if not data:
        print(f"embed_binary: {src} is empty", file=sys.stderr)
        return 1
    lines = ["// Generated from " + src.rsplit("/", 1)[-1] + " at build time; do not edit."]
    if header:
        lines.append(f'#include "{header}"')
    lines += ["#include <span>", "", f"namespace {namespace} {{", "namespace {",
              f"constexpr unsigned char bytes[{len(data)}] = {{"]
    for i in range(0, len(data), 24):
        lines.append("    " + ",".join(str(b) for b in data[i:i + 24]) + ",")
    lines += ["};", "}  // namespace",
              f"extern const std::span<const unsigned char> {symbol};",
              f"const std::span<const unsigned char> {symbol}{{bytes}};",
              f"}}  // namespace {namespace}", ""]
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
