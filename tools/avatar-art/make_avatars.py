#!/usr/bin/env python3
"""Draws the avatar pictures: one 128x128 PNG per ID of
assets/catalogue/avatars.json, written to assets/Avatars-assets/<ID>.png.

Each avatar is a coloured badge with its own white emblem and a letter, so
that the pictures stay apart at the top bar's 96 px. Standard library only;
the output is committed and the build never runs this. Run it again after
adding an avatar to the catalogue:  python3 tools/avatar-art/make_avatars.py
"""
import colorsys
import json
import math
import struct
import sys
import zlib
from pathlib import Path

SIZE = 128
SAMPLES = 4  # per axis, for smooth edges
ROOT = Path(__file__).resolve().parents[2]

# 5x7 glyphs, '#' = ink.
GLYPHS = {
    "A": [" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    "B": ["#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "],
    "C": [" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "],
    "D": ["#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "],
    "E": ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"],
    "F": ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "],
    "G": [" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"],
    "H": ["#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    "J": ["  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "],
    "K": ["#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"],
    "L": ["#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"],
    "M": ["#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"],
    "N": ["#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"],
    "P": ["#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "],
    "R": ["#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"],
    "S": [" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "],
    "T": ["#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "],
    "V": ["#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "],
    "W": ["#   #", "#   #", "#   #", "# # #", "# # #", "## ##", "#   #"],
    "X": ["#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"],
    "Z": ["#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"],
}
LETTERS = "ABCDEFGHJKLMNPRSTVWXZ"


def polygon(n, radius, rotation=0.0, inner=None):
    """Vertices of a regular polygon, or of a star when `inner` is given."""
    points = []
    count = n * 2 if inner else n
    for k in range(count):
        r = radius if not inner or k % 2 == 0 else inner
        a = rotation + 2 * math.pi * k / count - math.pi / 2
        points.append((r * math.cos(a), r * math.sin(a)))
    return points


def inside_polygon(x, y, points):
    inside = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def poly(points):
    return lambda x, y: inside_polygon(x, y, points)


def heart(x, y):
    x, y = x / 40.0, -(y - 4) / 40.0
    return (x * x + y * y - 1) ** 3 - x * x * y ** 3 <= 0


def drop(x, y):
    if y >= 8:
        return x * x + (y - 8) ** 2 <= 30 * 30
    return abs(x) <= (y + 42) * 30 / 50 * (1 if y >= -42 else 0) and y >= -42


def shield(x, y):
    if y <= 0:
        return abs(x) <= 34 and y >= -38
    return abs(x) <= 34 * (1 - (y / 44) ** 2) ** 0.5 if y <= 44 else False


def plus(x, y):
    return (abs(x) <= 14 and abs(y) <= 42) or (abs(y) <= 14 and abs(x) <= 42)


def ring(x, y):
    d = math.hypot(x, y)
    return 26 <= d <= 42


def crescent(x, y):
    return math.hypot(x, y) <= 42 and math.hypot(x - 18, y - 10) > 32


def rounded_square(x, y):
    qx, qy = max(abs(x) - 26, 0), max(abs(y) - 26, 0)
    return math.hypot(qx, qy) <= 12


EMBLEMS = [
    lambda x, y: math.hypot(x, y) <= 40,          # disc
    poly(polygon(5, 46, inner=20)),               # star
    poly(polygon(4, 46)),                         # diamond
    poly(polygon(3, 48)),                         # triangle
    poly(polygon(6, 42)),                         # hexagon
    heart,
    rounded_square,
    plus,
    shield,
    poly(polygon(8, 42, rotation=math.pi / 8)),   # octagon
    ring,
    poly(polygon(4, 48, inner=16)),               # sparkle
    drop,
    poly(polygon(3, 48, rotation=math.pi)),       # triangle down
    crescent,
    poly(polygon(5, 42)),                         # pentagon
]


def colour(index):
    # Golden-angle hue steps keep neighbouring IDs far apart in colour.
    hue = (index * 0.618034) % 1.0
    r, g, b = colorsys.hsv_to_rgb(hue, 0.62, 0.86)
    return r, g, b


def letter_mask(letter, scale=5):
    rows = GLYPHS[letter]
    width, height = 5 * scale, 7 * scale
    ox, oy = -width / 2, -height / 2
    def inside(x, y):
        cx, cy = int((x - ox) // scale), int((y - oy) // scale)
        return 0 <= cx < 5 and 0 <= cy < 7 and rows[cy][cx] == "#"
    return inside


def render(avatar_id):
    emblem = EMBLEMS[avatar_id % len(EMBLEMS)]
    letter = letter_mask(LETTERS[avatar_id % len(LETTERS)])
    base = colour(avatar_id)
    dark = tuple(c * 0.35 for c in base)
    rim = tuple(c * 0.6 for c in base)
    pixels = bytearray()
    half = SIZE / 2
    for py in range(SIZE):
        pixels.append(0)  # PNG filter: none
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES - half
                    y = py + (sy + 0.5) / SAMPLES - half
                    d = math.hypot(x, y)
                    if d > 62:
                        continue
                    if d > 57:
                        c = rim
                    elif letter(x, y):
                        c = dark
                    elif emblem(x, y):
                        c = (1.0, 1.0, 1.0)
                    else:
                        shade = 1.0 - 0.25 * (y + half) / SIZE  # lighter at the top
                        c = tuple(min(1.0, v * shade + 0.08) for v in base)
                    acc[0] += c[0]
                    acc[1] += c[1]
                    acc[2] += c[2]
                    acc[3] += 1
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if acc[3]:
                rgb = [round(255 * v / acc[3]) for v in acc[:3]]
            else:
                rgb = [0, 0, 0]
            pixels.extend(bytes(rgb + [round(255 * alpha)]))
    return bytes(pixels)


def png(raw):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    catalogue = json.loads((ROOT / "assets/catalogue/avatars.json").read_text())
    out = ROOT / "assets/Avatars-assets"
    out.mkdir(parents=True, exist_ok=True)
    for entry in catalogue:
        avatar_id = entry["ID"]
        (out / f"{avatar_id}.png").write_bytes(png(render(avatar_id)))
        print(f"Avatars-assets/{avatar_id}.png")
    return 0


if __name__ == "__main__":
    sys.exit(main())
