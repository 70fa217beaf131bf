#!/usr/bin/env python3
"""Draws the program's icon and writes it as a Windows .ico with one image for each size that
Windows asks for at the display scales it offers (16 to 64 pixels, and 256 for large views), all
in 32-bit colour with alpha. The images of 32 pixels and more are stored as PNG, which Windows
reads since Vista (a third of the size, and the program carries its icon in every copy); the
small ones stay bitmaps. The motif: a willow branch drooping over a shore of ink-washed
water on rice paper, with a red seal in the corner.

    make_icon.py OUTPUT.ico

The picture is laid out on a 48-unit square and drawn at each size on a grid of samples (4 x 4
per pixel, 2 x 2 for the largest), later shapes over earlier ones; each pixel takes the mean of
its samples (empty samples are transparent)."""

import math
import struct
import sys
import zlib

SIZES = (16, 20, 24, 32, 40, 48, 64, 256)
PNG_FROM = 32
UNITS = 48

# Set for the image being drawn by use_size().
SIZE = 48
SUB = 4
GRID = SIZE * SUB


def use_size(size):
    """Draws the next image at `size` pixels: the samples of the grid stay in 48-unit space."""
    global SIZE, SUB, GRID
    SIZE = size
    SUB = 2 if size > 64 else 4
    GRID = SIZE * SUB


def to_units(sample):
    return (sample + 0.5) / SUB * UNITS / SIZE


def to_sample(units):
    return int(units * SUB * SIZE / UNITS)

PAPER = (241, 232, 212)
WATER = (170, 188, 190)
SHORE_INK = (62, 72, 78)
BRANCH_INK = (38, 38, 36)
STRAND = (62, 98, 58)
LEAF = (96, 152, 82)
LEAF_DARK = (70, 122, 64)
BORDER_INK = (44, 44, 44)
SEAL = (182, 36, 34)
SEAL_MARK = (250, 236, 228)


def samples():
    for sy in range(GRID):
        y = to_units(sy)
        for sx in range(GRID):
            yield sx, sy, to_units(sx), y


def in_rounded_rect(x, y, left, top, right, bottom, radius):
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2 and left <= x <= right and top <= y <= bottom


def bezier(p0, p1, p2, steps=24):
    points = []
    for i in range(steps + 1):
        t = i / steps
        a, b, c = (1 - t) ** 2, 2 * (1 - t) * t, t * t
        points.append((a * p0[0] + b * p1[0] + c * p2[0], a * p0[1] + b * p1[1] + c * p2[1]))
    return points


def segment_distance(x, y, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
    px, py = ax + t * dx, ay + t * dy
    return math.hypot(x - px, y - py)


def stroke(grid, points, width_at, colour, clip=None):
    """A polyline whose half-width may taper from start (t=0) to end (t=1)."""
    count = len(points) - 1
    for i in range(count):
        a, b = points[i], points[i + 1]
        half = width_at(i / count)
        x0 = to_sample(min(a[0], b[0]) - half)
        x1 = to_sample(max(a[0], b[0]) + half) + 1
        y0 = to_sample(min(a[1], b[1]) - half)
        y1 = to_sample(max(a[1], b[1]) + half) + 1
        for sy in range(max(0, y0), min(GRID, y1 + 1)):
            for sx in range(max(0, x0), min(GRID, x1 + 1)):
                x, y = to_units(sx), to_units(sy)
                if clip and not clip(x, y):
                    continue
                if segment_distance(x, y, a, b) <= half:
                    grid[sy][sx] = colour


def leaf(grid, cx, cy, angle, length, width, colour):
    ca, sa = math.cos(angle), math.sin(angle)
    reach = length + 1
    for sy in range(max(0, to_sample(cy - reach)), min(GRID, to_sample(cy + reach) + 1)):
        for sx in range(max(0, to_sample(cx - reach)), min(GRID, to_sample(cx + reach) + 1)):
            x, y = to_units(sx) - cx, to_units(sy) - cy
            u = x * ca + y * sa
            v = -x * sa + y * ca
            # A willow leaf: long, pointed at both ends.
            if abs(u) <= length and abs(v) <= width * (1 - (u / length) ** 2):
                grid[sy][sx] = colour


def paper(x, y):
    return in_rounded_rect(x, y, 2, 2, 46, 46, 7)


def shore(x):
    return 33.5 + 1.6 * math.sin(x / 4.2) + 0.04 * (x - 24)


def draw():
    grid = [[None] * GRID for _ in range(GRID)]
    for sx, sy, x, y in samples():
        if paper(x, y):
            grid[sy][sx] = WATER if y > shore(x) else PAPER
    # Ink strokes of the water: the shore line and two ripples.
    stroke(grid, [(x, shore(x)) for x in [2 + i * 0.5 for i in range(89)]],
           lambda t: 0.55 + 0.35 * math.sin(math.pi * t), SHORE_INK, paper)
    stroke(grid, bezier((8, 39.5), (15, 38.2), (22, 39.6)), lambda t: 0.4, SHORE_INK, paper)
    stroke(grid, bezier((14, 43), (21, 41.8), (27, 43.2)), lambda t: 0.35, SHORE_INK, paper)

    # The branch comes in from the upper left and thins out to the right.
    branch = bezier((1.5, 7.5), (18, 2.5), (35, 9.5))
    stroke(grid, branch, lambda t: 1.5 - 0.9 * t, BRANCH_INK, paper)
    strands = [
        ((7, 6.3), (5.5, 18), (9, 31)),
        ((13, 5.0), (12.5, 16), (16, 28)),
        ((19, 4.8), (19.5, 18), (24, 33)),
        ((25, 5.6), (26.5, 15), (30.5, 25)),
        ((31, 7.6), (33, 14), (37, 20)),
    ]
    for n, (start, bend, end) in enumerate(strands):
        points = bezier(start, bend, end, 20)
        stroke(grid, points, lambda t: 0.45, STRAND, paper)
        for i in range(3, len(points) - 1, 3):
            (ax, ay), (bx, by) = points[i - 1], points[i + 1]
            along = math.atan2(by - ay, bx - ax)
            side = 1 if (i // 3 + n) % 2 else -1
            angle = along + side * 0.55
            off = 1.4
            cx = points[i][0] + off * math.cos(angle)
            cy = points[i][1] + off * math.sin(angle)
            leaf(grid, cx, cy, angle, 1.9, 0.75, LEAF if side > 0 else LEAF_DARK)

    # The seal, red with a pale mark, sitting on the water at the lower right.
    for sx, sy, x, y in samples():
        if 33 <= x <= 42 and 34.5 <= y <= 43.5:
            grid[sy][sx] = SEAL
    stroke(grid, [(35.2, 37), (39.8, 37)], lambda t: 0.45, SEAL_MARK)
    stroke(grid, [(37.5, 36.5), (37.5, 41.8)], lambda t: 0.45, SEAL_MARK)
    stroke(grid, [(35.2, 41.5), (39.8, 41.5)], lambda t: 0.45, SEAL_MARK)

    # The paper's ink edge.
    for sx, sy, x, y in samples():
        if paper(x, y) and not in_rounded_rect(x, y, 3.1, 3.1, 44.9, 44.9, 5.9):
            grid[sy][sx] = BORDER_INK
    return grid


def pixels(grid):
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            r = g = b = n = 0
            for sy in range(py * SUB, (py + 1) * SUB):
                for sx in range(px * SUB, (px + 1) * SUB):
                    c = grid[sy][sx]
                    if c is not None:
                        r, g, b, n = r + c[0], g + c[1], b + c[2], n + 1
            if n == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((r // n, g // n, b // n, round(255 * n / (SUB * SUB))))
        rows.append(row)
    return rows


def bitmap_image(rows):
    """A bottom-up 32-bit DIB (twice the height, as icons count it) with its AND mask."""
    size = len(rows)
    xor = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            xor += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, len(xor) + len(mask),
                         0, 0, 0, 0)
    return header + bytes(xor) + bytes(mask)


def png_image(rows):
    """An RGBA PNG, without time or text chunks, so that the same drawing gives the same bytes."""
    size = len(rows)
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for pixel in row:
            raw += bytes(pixel)

    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data +
                struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b'\x89PNG\r\n\x1a\n' +
            chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))


def ico(images):
    """ICONDIR, one ICONDIRENTRY per image (smallest first), then the images."""
    directory = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b''
    data = b''
    for size, image in images:
        side = size if size < 256 else 0  # 0 stands for 256
        entries += struct.pack('<BBBBHHII', side, side, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
        data += image
    return directory + entries + data


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    images = []
    for size in SIZES:
        use_size(size)
        rows = pixels(draw())
        images.append((size, png_image(rows) if size >= PNG_FROM else bitmap_image(rows)))
    with open(sys.argv[1], 'wb') as out:
        out.write(ico(images))


if __name__ == '__main__':
    main()
