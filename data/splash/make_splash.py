#!/usr/bin/env python3
"""Draws the splash picture and writes it as splash.gif beside this script.

    make_splash.py [OUTPUT.gif] [--png PREVIEW.png]

The splash window takes its shape from this picture: every pixel that is not pure white stays,
every white pixel is cut away. So the picture is white (palette index 255, also the transparent
index) everywhere except the logo, inside columns 57-220 and rows 25-61, and the solid black band
(index 0) over columns 45-235, rows 78-89 that the progress bar covers.

The logo: a pale jade wash laid with one stroke of a wide brush, the program's name 柳汀墨阙 in
brush script over it, a willow twig hanging into the wash from the left and a small cinnabar seal
with 名 at the right. Everything is drawn at four times the size and averaged down. Ink is blended
into the wash colour, never into white, and the wash itself is cut hard, so the window's edge is
clean on any desktop.

Needs Python 3 (standard library) and ImageMagick's `convert` with the AR PL UKai font
(fonts-arphic-ukai) to rasterise the glyphs. The result is deterministic.
"""
import math
import os
import random
import subprocess
import sys

WIDTH, HEIGHT = 289, 90
SCALE = 4  # drawn at 4x, averaged down
LOGO_BOX = (57, 25, 220, 61)  # inclusive columns and rows the logo must stay inside
BAND = (45, 78, 235, 89)  # inclusive, solid black
KAI_FONT = "/usr/share/fonts/truetype/arphic/ukai.ttc"

WASH_LIGHT = (226, 234, 221)  # pale jade, the paper the ink lies on
WASH_DEEP = (196, 212, 194)  # the wash where the brush held more water
INK = (24, 36, 30)  # ink with a breath of green
INK_GREEN = (34, 72, 50)  # the first character, 柳, in willow-dark green
WILLOW = (70, 112, 58)
WILLOW_DARK = (40, 74, 44)
SEAL = (168, 38, 30)


# --- coverage maps at 4x -----------------------------------------------------------------------

class Layer:
    """A coverage map (0..1) over the whole picture at SCALE times its size."""

    def __init__(self):
        self.w, self.h = WIDTH * SCALE, HEIGHT * SCALE
        self.a = [0.0] * (self.w * self.h)

    def put(self, x, y, v):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = y * self.w + x
            if v > self.a[i]:
                self.a[i] = v

    def disc(self, cx, cy, r, v=1.0):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if d <= r:
                    self.put(x, y, v)

    def ellipse(self, cx, cy, rx, ry, angle, v=1.0):
        c, s = math.cos(angle), math.sin(angle)
        r = max(rx, ry)
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                dx, dy = x + 0.5 - cx, y + 0.5 - cy
                u, w = dx * c + dy * s, -dx * s + dy * c
                if (u / rx) ** 2 + (w / ry) ** 2 <= 1.0:
                    self.put(x, y, v)

    def down(self, x, y):
        """Mean coverage of output pixel (x, y)."""
        total = 0.0
        for yy in range(y * SCALE, (y + 1) * SCALE):
            row = yy * self.w
            for xx in range(x * SCALE, (x + 1) * SCALE):
                total += self.a[row + xx]
        return total / (SCALE * SCALE)


def glyph_layer(text, font, pointsize, x, y, stroke=0.0):
    """Rasterises text with ImageMagick at 4x; (x, y) is the baseline origin in picture pixels."""
    layer = Layer()
    cmd = ["convert", "-size", f"{layer.w}x{layer.h}", "xc:black", "-font", font,
           "-pointsize", str(pointsize * SCALE), "-fill", "white", "-stroke", "white",
           "-strokewidth", str(stroke * SCALE),
           "-annotate", f"+{int(x * SCALE)}+{int(y * SCALE)}", text,
           "-colorspace", "gray", "-depth", "8", "gray:-"]
    raw = subprocess.run(cmd, check=True, capture_output=True).stdout
    if len(raw) != layer.w * layer.h:
        sys.exit(f"make_splash: convert gave {len(raw)} bytes for {layer.w}x{layer.h}")
    layer.a = [b / 255.0 for b in raw]
    return layer


def wash_layer(rng):
    """One broad horizontal stroke: a rounded, pressed entry at the left, a body whose edges
    waver, and a dry-brush tail at the right where the bristles part into streaks."""
    layer = Layer()
    x0, x1 = 58.5 * SCALE, 219.5 * SCALE
    top, bottom = 27.0 * SCALE, 59.5 * SCALE
    mid = (top + bottom) / 2
    half = (bottom - top) / 2
    # Bristle streaks of the tail: each parts from the stroke at its own length.
    streaks = []
    y = top
    while y < bottom:
        hgt = rng.uniform(2.0, 5.0) * SCALE
        streaks.append((y, y + hgt, rng.uniform(0.86, 1.0)))
        y += hgt + rng.uniform(0.3, 0.9) * SCALE
    phase = [rng.uniform(0, 2 * math.pi) for _ in range(4)]
    for yy in range(int(top) - SCALE * 2, int(bottom) + SCALE * 2):
        for xx in range(int(x0), int(x1) + 1):
            t = (xx - x0) / (x1 - x0)
            # The edge wavers gently; the stroke is fullest a third of the way in.
            waver = (math.sin(t * 9.0 + phase[0]) * 0.7 + math.sin(t * 23.0 + phase[1]) * 0.35) * SCALE
            body = half * (0.93 + 0.07 * math.sin(t * math.pi)) + waver
            if t < 0.06:  # the rounded entry where the brush was set down
                body *= math.sqrt(max(0.0, 1 - ((0.06 - t) / 0.06) ** 2))
            top_edge = mid - body - (0.6 * SCALE if t < 0.3 else 0)
            bottom_edge = mid + body * (0.96 + 0.04 * math.sin(t * 5 + phase[2]))
            if not top_edge <= yy + 0.5 <= bottom_edge:
                continue
            if t > 0.80:
                inside = False
                for s0, s1, reach in streaks:
                    if s0 <= yy < s1 and t <= reach:
                        inside = True
                        break
                if not inside:
                    continue
            layer.put(xx, yy, 1.0)
    return layer


def willow_layers(rng):
    """A twig that enters at the top left and lets its strands hang down over the wash."""
    stems, leaves = Layer(), Layer()
    strands = [  # start x, start y, length, sway
        (60.5, 26.0, 31.0, 6.5), (66.5, 26.3, 26.0, -1.5), (72.5, 26.8, 33.0, 4.5),
        (79.5, 27.2, 21.0, 2.5), (86.0, 27.6, 12.0, -1.0),
    ]
    # the twig itself, along the top edge of the wash
    for i in range(0, 200):
        t = i / 199
        x = 57.5 + t * 32.0
        y = 26.0 + 1.4 * math.sin(t * math.pi) - 0.8 * t
        stems.disc(x * SCALE, y * SCALE, 0.55 * SCALE)
    for sx, sy, length, sway in strands:
        pts = []
        for i in range(0, 241):
            t = i / 240
            x = sx + sway * (t ** 1.6) + 0.9 * math.sin(t * 4 + sx)
            y = sy + length * t
            pts.append((x, y))
            stems.disc(x * SCALE, y * SCALE, (0.5 - 0.2 * t) * SCALE)
        # leaves: narrow, drooping, on alternate sides, fewer near the tip
        side = 1
        k = 22
        while k < len(pts) - 4:
            x, y = pts[k]
            angle = math.pi / 2 + side * rng.uniform(0.55, 0.85)
            size = rng.uniform(2.0, 2.8)
            cx = x + math.cos(angle) * size * 0.7
            cy = y + math.sin(angle) * size * 0.7
            leaves.ellipse(cx * SCALE, cy * SCALE, size * SCALE, 0.62 * SCALE, angle)
            side = -side
            k += int(rng.uniform(20, 30))
    return stems, leaves


def seal_layers():
    """A small square cinnabar seal; its character is left in the colour of the paper."""
    seal = Layer()
    x0, y0, size = 207.0, 45.0, 11.0
    for yy in range(int(y0 * SCALE), int((y0 + size) * SCALE)):
        for xx in range(int(x0 * SCALE), int((x0 + size) * SCALE)):
            seal.put(xx, yy, 1.0)
    mark = glyph_layer("名", KAI_FONT, 10.5, x0 + 0.4, y0 + 9.3)
    return seal, mark


# --- composing -----------------------------------------------------------------------------------

def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def compose():
    rng = random.Random(1999)
    wash = wash_layer(rng)
    stems, leaves = willow_layers(rng)
    name = glyph_layer("柳汀墨阙", KAI_FONT, 29, 92.0, 53.0, stroke=0.5)
    seal, mark = seal_layers()

    pixels = [None] * (WIDTH * HEIGHT)
    grain = random.Random(7)
    for y in range(HEIGHT):
        for x in range(WIDTH):
            i = y * WIDTH + x
            inside_box = LOGO_BOX[0] <= x <= LOGO_BOX[2] and LOGO_BOX[1] <= y <= LOGO_BOX[3]
            if BAND[0] <= x <= BAND[2] and BAND[1] <= y <= BAND[3]:
                pixels[i] = (0, 0, 0)
                continue
            if not inside_box:
                pixels[i] = None  # white, cut away
                continue
            w = wash.down(x, y)
            st, lf = stems.down(x, y), leaves.down(x, y)
            nm = name.down(x, y)
            sl, mk = seal.down(x, y), mark.down(x, y)
            ink_cover = max(nm, st, lf, sl)
            if w < 0.5 and ink_cover < 0.5:
                pixels[i] = None
                continue
            # The paper under the ink: the wash, deeper towards its lower edge and grained.
            depth = min(1.0, max(0.0, (y - 27) / 33.0)) ** 1.4
            paper = mix(WASH_LIGHT, WASH_DEEP, 0.25 + 0.6 * depth + grain.uniform(-0.08, 0.08))
            colour = paper
            if sl > 0:
                colour = mix(colour, SEAL, sl)
                colour = mix(colour, WASH_LIGHT, mk * sl)
            if lf > 0:
                colour = mix(colour, WILLOW, lf)
            if st > 0:
                colour = mix(colour, WILLOW_DARK, st)
            if nm > 0:
                # 柳 in willow green, the rest in ink, the colour running from one to the other
                t = min(1.0, max(0.0, (x - 112) / 20.0))
                colour = mix(colour, mix(INK_GREEN, INK, t), nm)
            pixels[i] = tuple(int(round(c)) for c in colour)
    return pixels


# --- palette -------------------------------------------------------------------------------------

def median_cut(colours, n):
    """colours: dict rgb -> count. Returns at most n colours, each the weighted mean of a box."""
    boxes = [list(colours.items())]
    while len(boxes) < n:
        best, best_range = None, 0
        for bi, box in enumerate(boxes):
            if len(box) < 2:
                continue
            for ch in range(3):
                vals = [c[0][ch] for c in box]
                r = (max(vals) - min(vals)) * math.sqrt(sum(c[1] for c in box))
                if r > best_range:
                    best, best_range, best_ch = bi, r, ch
        if best is None:
            break
        box = sorted(boxes.pop(best), key=lambda c: c[0][best_ch])
        total = sum(c[1] for c in box)
        acc, cut = 0, 1
        for k, c in enumerate(box):
            acc += c[1]
            if acc >= total / 2:
                cut = max(1, min(len(box) - 1, k + 1))
                break
        boxes += [box[:cut], box[cut:]]
    out = []
    for box in boxes:
        total = sum(c[1] for c in box)
        out.append(tuple(int(round(sum(c[0][ch] * c[1] for c in box) / total)) for ch in range(3)))
    return out


def build_palette(pixels):
    counts = {}
    for p in pixels:
        if p is not None and p != (0, 0, 0):
            counts[p] = counts.get(p, 0) + 1
    chosen = median_cut(counts, 254)
    for c in chosen:
        assert c != (255, 255, 255)
    palette = [(0, 0, 0)] + chosen
    while len(palette) < 255:  # unused entries repeat black
        palette.append((0, 0, 0))
    palette.append((255, 255, 255))
    return palette


def index_pixels(pixels, palette):
    cache = {(0, 0, 0): 0}
    out = bytearray()
    for p in pixels:
        if p is None:
            out.append(255)
            continue
        if p not in cache:
            cache[p] = min(range(255), key=lambda k: sum((p[c] - palette[k][c]) ** 2
                                                         for c in range(3)))
        out.append(cache[p])
    return out


# --- GIF writing ---------------------------------------------------------------------------------

def lzw_encode(indices, min_code_size):
    """GIF's variable-width LZW, codes packed least significant bit first."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    out = bytearray()
    bit_buffer, bit_count = 0, 0

    def emit(code, width):
        nonlocal bit_buffer, bit_count
        bit_buffer |= code << bit_count
        bit_count += width
        while bit_count >= 8:
            out.append(bit_buffer & 0xFF)
            bit_buffer >>= 8
            bit_count -= 8

    def reset():
        return {}, end + 1, min_code_size + 1

    table, next_code, width = reset()
    emit(clear, width)
    prefix = None
    for k in indices:
        if prefix is None:
            prefix = k
            continue
        key = (prefix, k)
        if key in table:
            prefix = table[key]
            continue
        emit(prefix, width)
        table[key] = next_code
        # The decoder adds this entry one code later; it widens once its next free code no
        # longer fits, so the encoder widens after adding code 2^width.
        if next_code == (1 << width) and width < 12:
            width += 1
        next_code += 1
        if next_code == 4096:
            emit(clear, width)
            table, next_code, width = reset()
        prefix = k
    if prefix is not None:
        emit(prefix, width)
    emit(end, width)
    if bit_count:
        out.append(bit_buffer & 0xFF)
    return bytes(out)


def write_gif(path, palette, indices):
    le16 = lambda v: bytes((v & 0xFF, v >> 8))
    data = bytearray(b"GIF89a")
    data += le16(WIDTH) + le16(HEIGHT) + bytes((0xF7, 0, 0))  # 256-entry global table
    for c in palette:
        data += bytes(c)
    # graphic control: disposal 0, no user input, transparent index 255, delay 0
    data += bytes((0x21, 0xF9, 4, 0x01, 0, 0, 255, 0))
    data += bytes((0x2C,)) + le16(0) + le16(0) + le16(WIDTH) + le16(HEIGHT) + bytes((0,))
    data += bytes((8,))
    stream = lzw_encode(indices, 8)
    for i in range(0, len(stream), 255):
        block = stream[i:i + 255]
        data += bytes((len(block),)) + block
    data += bytes((0, 0x3B))
    with open(path, "wb") as f:
        f.write(data)
    return len(data)


def check(path, palette, indices):
    """Decodes the file with ImageMagick and compares every pixel."""
    raw = subprocess.run(["convert", path, "-coalesce", "rgb:-"], check=True,
                         capture_output=True).stdout
    expected = b"".join(bytes(palette[k]) for k in indices)
    if raw != expected:
        sys.exit("make_splash: ImageMagick decodes the picture differently")


def main():
    args = sys.argv[1:]
    preview = None
    if "--png" in args:
        k = args.index("--png")
        preview = args[k + 1]
        del args[k:k + 2]
    out = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                            "splash.gif")
    pixels = compose()
    palette = build_palette(pixels)
    indices = index_pixels(pixels, palette)
    for y in range(HEIGHT):
        for x in range(WIDTH):
            k = indices[y * WIDTH + x]
            in_logo = LOGO_BOX[0] <= x <= LOGO_BOX[2] and LOGO_BOX[1] <= y <= LOGO_BOX[3]
            in_band = BAND[0] <= x <= BAND[2] and BAND[1] <= y <= BAND[3]
            assert (k == 0) if in_band else (in_logo or k == 255), (x, y)
    size = write_gif(out, palette, indices)
    check(out, palette, indices)
    logo = sum(1 for y in range(LOGO_BOX[1], LOGO_BOX[3] + 1)
               for x in range(LOGO_BOX[0], LOGO_BOX[2] + 1) if indices[y * WIDTH + x] != 255)
    print(f"{out}: {size} bytes, logo {logo} pixels, {len(set(indices))} indices used")
    if preview:
        subprocess.run(["convert", out, "-coalesce", preview], check=True)


if __name__ == "__main__":
    main()
