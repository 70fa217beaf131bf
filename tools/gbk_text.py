#!/usr/bin/env python3
"""Turns a UTF-8 text file into a Windows text file in GBK with CR LF line ends.

    gbk_text.py INPUT OUTPUT

Notepad on any Windows, Chinese or not, shows such a file, which it would not for UTF-8 without
a byte order mark on older systems. The conversion uses Python's own GBK codec, so it does not
depend on the build machine's locale; the build fails on a character that GBK lacks.
"""
import sys


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    src, out = sys.argv[1:3]
    with open(src, "rb") as f:
        raw = f.read()
    try:
        text = raw.decode("utf-8", errors="strict")
    except UnicodeDecodeError as e:
        print(f"gbk_text: {src}: not UTF-8: {e}", file=sys.stderr)
        return 1
    lines = text.replace("\r\n", "\n").split("\n")
    try:
        data = "\r\n".join(lines).encode("gbk", errors="strict")
    except UnicodeEncodeError as e:
        print(f"gbk_text: {src}: {text[e.start:e.end]!r} has no GBK form", file=sys.stderr)
        return 1
    with open(out, "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
