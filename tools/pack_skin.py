#!/usr/bin/env python3
"""Packs a skin source into the skin library's container.

    pack_skin.py SOURCE OUTPUT [XZ]

Container: the bytes ".SHE", 0x00 0x03, the unpacked size as a 32-bit little-endian number, then
the source compressed by xz-utils in its LZMA ("alone") format with properties lc 3, lp 0, pb 2
(properties byte 0x5D) and an 8 MiB dictionary. The source's bytes are packed as they are.
"""
import struct
import subprocess
import sys


def main() -> int:
    if len(sys.argv) not in (3, 4):
        print(__doc__, file=sys.stderr)
        return 2
    src, out = sys.argv[1], sys.argv[2]
    xz = sys.argv[3] if len(sys.argv) == 4 else "xz"
    with open(src, "rb") as f:
        raw = f.read()
    stream = subprocess.run(
        [xz, "--format=lzma", "--lzma1=preset=9,dict=8MiB,lc=3,lp=0,pb=2", "--stdout", "-"],
        input=raw, check=True, capture_output=True).stdout
    if stream[0] != 0x5D or struct.unpack_from("<I", stream, 1)[0] != 8 << 20:
        print(f"pack_skin: unexpected LZMA header from {xz}", file=sys.stderr)
        return 1
    with open(out, "wb") as f:
        f.write(b".SHE\x00\x03" + struct.pack("<I", len(raw)) + stream)
    return 0


if __name__ == "__main__":
    sys.exit(main())
