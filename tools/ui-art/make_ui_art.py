#!/usr/bin/env python3
"""Draws the UI sprites: one PNG per sprite in assets/ui/<name>.png, and
assets/ui/sprites.json with the nine-slice border (left, bottom, right, top,
in the sprite's pixels) of every sprite meant to be stretched, and
assets/ui/icons.json naming the icon font's code points the screens use.

Every shape is a signed distance (pixels, negative inside) turned into
coverage over one pixel, so edges are smooth at any size without
supersampling. Tintable sprites (button, button_round, pill, bar_fill) are
drawn in greys: the theme's colour multiplies them, keeping their shading.
Corners, lips and highlights stay inside the borders, so the stretched
middle holds only flat colour or a gentle vertical gradient.

Standard library only; the output is committed and the build never runs
this. Run it again after changing a sprite:  python3 tools/ui-art/make_ui_art.py
"""
import json
import math
import struct
import sys
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "assets/ui"


# --- distances -------------------------------------------------------------

def rounded_box(x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    # Not exact, but close enough near the edge for coverage.
    def d(x, y):
        k = math.hypot((x - cx) / rx, (y - cy) / ry)
        return (k - 1) * min(rx, ry)
    return d


def segment_distance(x, y, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
    return math.hypot(x - ax - t * vx, y - ay - t * vy)


def polygon(points):
    """Exact distance to a simple polygon, negative inside."""
    n = len(points)
    def d(x, y):
        best = 1e9
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[i - 1]
            best = min(best, segment_distance(x, y, ax, ay, bx, by))
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
        return -best if inside else best
    return d


def polyline(points, half_width):
    def d(x, y):
        return min(segment_distance(x, y, *points[i], *points[i + 1]) for i in range(len(points) - 1)) - half_width
    return d


def star_points(cx, cy, outer, inner, n=5):
    pts = []
    for k in range(2 * n):
        r = outer if k % 2 == 0 else inner
        a = math.pi * k / n - math.pi / 2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def grow(d, amount):
    return lambda x, y: d(x, y) - amount


def scaled(d, ax, ay, s):
    """The shape scaled by s about (ax, ay)."""
    return lambda x, y: d(ax + (x - ax) / s, ay + (y - ay) / s) * s


def union(*ds):
    return lambda x, y: min(f(x, y) for f in ds)


def subtract(d, cut):
    return lambda x, y: max(d(x, y), -cut(x, y))


def intersect(d, other):
    return lambda x, y: max(d(x, y), other(x, y))


# --- paint -----------------------------------------------------------------

def rgb(hex_colour, alpha=1.0):
    h = hex_colour.lstrip("#")
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, alpha)


def flat(colour):
    return lambda x, y: colour


def vertical(y0, top, y1, bottom):
    def p(x, y):
        t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        return tuple(a + (b - a) * t for a, b in zip(top, bottom))
    return p


def shade_right(paint, cx, amount):
    """Darkens the half right of cx: the facets of a bevelled shape."""
    def p(x, y):
        c = paint(x, y)
        if x <= cx:
            return c
        return (c[0] * amount, c[1] * amount, c[2] * amount, c[3])
    return p


def grey(v, alpha=1.0):
    return (v, v, v, alpha)


# --- raster ----------------------------------------------------------------

def render(width, height, layers):
    """Layers bottom first, each (distance, paint); straight-alpha RGBA rows."""
    raw = bytearray()
    base_paint = layers[0][1]
    for py in range(height):
        raw.append(0)  # PNG filter: none
        y = py + 0.5
        for px in range(width):
            x = px + 0.5
            r = g = b = a = 0.0  # premultiplied
            for dist, paint in layers:
                cover = 0.5 - dist(x, y)
                if cover <= 0:
                    continue
                cr, cg, cb, ca = paint(x, y)
                ca *= min(cover, 1.0)
                r = cr * ca + r * (1 - ca)
                g = cg * ca + g * (1 - ca)
                b = cb * ca + b * (1 - ca)
                a = ca + a * (1 - ca)
            if a > 0:
                out = (r / a, g / a, b / a)
            else:
                # Transparent texels keep the edge's colour, so filtering never darkens the rim.
                out = base_paint(x, y)[:3]
            raw.extend(max(0, min(255, round(v * 255))) for v in out)
            raw.append(max(0, min(255, round(a * 255))))
    return bytes(raw)


def png(width, height, raw):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


# --- sprites ---------------------------------------------------------------

INK = rgb("#141a3a")  # the dark outline of the arcade look


def bevel_button(w, h, r, lip, face_top, face_bottom, lip_colour, outline):
    """A rounded button: outline, a darker lip showing below the face, the
    face's gradient and a gloss band across its top."""
    return [
        (rounded_box(2, 2, w - 2, h - 2, r), flat(outline)),
        (rounded_box(6, 6, w - 6, h - 6, r - 4), flat(lip_colour)),
        (rounded_box(6, 6, w - 6, h - 6 - lip, r - 4), vertical(6, face_top, h - 6 - lip, face_bottom)),
        (intersect(rounded_box(12, 10, w - 12, 38, 14), rounded_box(6, 6, w - 6, h - 6 - lip, r - 4)),
         vertical(10, (1, 1, 1, 0.55), 38, (1, 1, 1, 0.08))),
    ]


def panel():
    return 128, 128, [
        (rounded_box(1, 1, 127, 127, 40), flat(rgb("#1f2a55"))),
        (rounded_box(5, 5, 123, 123, 36), vertical(5, rgb("#ffffff"), 123, rgb("#e3eaf7"))),
        (subtract(rounded_box(5, 5, 123, 123, 36), rounded_box(5, 9, 123, 123, 36)), flat(rgb("#ffffff", 0.9))),
        (subtract(rounded_box(5, 5, 123, 123, 36), rounded_box(5, 5, 123, 118, 36)), flat(rgb("#b8c4de"))),
    ], [48, 48, 48, 48]


def panel_dark():
    return 128, 128, [
        (rounded_box(1, 1, 127, 127, 40), flat(rgb("#5b74d6"))),
        (rounded_box(5, 5, 123, 123, 36), vertical(5, rgb("#28397a"), 123, rgb("#141d47"))),
        (subtract(rounded_box(5, 5, 123, 123, 36), rounded_box(5, 8, 123, 123, 36)), flat(rgb("#8ea2ff", 0.7))),
    ], [48, 48, 48, 48]


def button():
    return 128, 128, bevel_button(128, 128, 36, 12, grey(1.0), grey(0.86), grey(0.58), grey(0.2)), [44, 56, 44, 44]


def button_round():
    face = circle(64, 58, 54)
    return 128, 128, [
        (circle(64, 64, 62), flat(grey(0.2))),
        (circle(64, 64, 58), flat(grey(0.58))),
        (face, vertical(4, grey(1.0), 112, grey(0.84))),
        (intersect(ellipse(64, 30, 38, 20), face), vertical(10, (1, 1, 1, 0.6), 50, (1, 1, 1, 0.05))),
    ], None


def pill():
    return 128, 64, [
        (rounded_box(1, 1, 127, 63, 31), flat(grey(0.25))),
        (rounded_box(4, 4, 124, 60, 28), vertical(4, grey(1.0), 60, grey(0.84))),
        (intersect(rounded_box(10, 7, 118, 24, 9), rounded_box(4, 4, 124, 60, 28)),
         vertical(7, (1, 1, 1, 0.5), 24, (1, 1, 1, 0.05))),
    ], [32, 32, 32, 32]


def coin():
    star = grow(polygon(star_points(64, 66, 27, 12)), 2)
    return 128, 128, [
        (circle(64, 64, 62), flat(rgb("#8a3f00"))),
        (circle(64, 64, 57), vertical(8, rgb("#ffe66b"), 120, rgb("#f59a0a"))),
        (grow(lambda x, y: abs(math.hypot(x - 64, y - 64) - 43), 3), flat(rgb("#d9780a"))),
        (circle(64, 64, 40), vertical(24, rgb("#ffd43b"), 104, rgb("#fbb118"))),
        (star, flat(rgb("#c25e00"))),
        (scaled(star, 64, 66, 0.86), vertical(40, rgb("#fff7c2"), 90, rgb("#ffe066"))),
        (subtract(circle(64, 64, 54), circle(72, 72, 54)), flat((1, 1, 1, 0.45))),
    ], None


def gem():
    outline = [(22, 44), (42, 20), (86, 20), (106, 44), (64, 110)]
    table = [(42, 20), (86, 20), (76, 44), (52, 44)]
    return 128, 128, [
        (grow(polygon(outline), 5), flat(rgb("#3a0a3c"))),
        (polygon(outline), flat(rgb("#e0348f"))),
        (polygon([(22, 44), (42, 20), (52, 44)]), flat(rgb("#ff7ac4"))),
        (polygon(table), vertical(20, rgb("#ffd6ee"), 44, rgb("#ff9ad2"))),
        (polygon([(86, 20), (106, 44), (76, 44)]), flat(rgb("#f0509f"))),
        (polygon([(22, 44), (52, 44), (64, 110)]), flat(rgb("#ff5fb0"))),
        (polygon([(52, 44), (76, 44), (64, 110)]), vertical(44, rgb("#ffb3dc"), 110, rgb("#ff6fb8"))),
        (polygon([(76, 44), (106, 44), (64, 110)]), flat(rgb("#c21f74"))),
        (polygon([(46, 24), (58, 24), (50, 36)]), flat((1, 1, 1, 0.85))),
    ], None


def star_layers(face_top, face_bottom, outline):
    shape = grow(polygon(star_points(64, 68, 56, 25)), 4)
    return [
        (grow(shape, 4), flat(outline)),
        (shape, shade_right(vertical(8, face_top, 120, face_bottom), 64, 0.86)),
    ]


def star():
    layers = star_layers(rgb("#fff176"), rgb("#ffab00"), rgb("#7a3300"))
    inner = scaled(grow(polygon(star_points(64, 68, 56, 25)), 4), 64, 60, 0.55)
    layers.append((inner, flat((1, 1, 1, 0.3))))
    return 128, 128, layers, None


def star_empty():
    return 128, 128, star_layers(rgb("#46508a"), rgb("#2a3163"), rgb("#10142e")), None


def lock():
    def shackle_path(x, y):
        cx, cy, r = 64, 48, 24
        if y <= cy:
            return abs(math.hypot(x - cx, y - cy) - r)
        return min(segment_distance(x, y, cx - r, cy, cx - r, cy + 24), segment_distance(x, y, cx + r, cy, cx + r, cy + 24))
    body = rounded_box(22, 58, 106, 120, 16)
    keyhole = union(circle(64, 82, 9), polygon([(59, 84), (69, 84), (72, 104), (56, 104)]))
    return 128, 128, [
        (grow(shackle_path, 13), flat(INK)),
        (grow(shackle_path, 8), vertical(16, rgb("#f1f4fb"), 72, rgb("#8b93aa"))),
        (grow(body, 4), flat(INK)),
        (body, vertical(58, rgb("#ffe066"), 120, rgb("#f08c00"))),
        (subtract(body, rounded_box(22, 63, 106, 120, 16)), flat((1, 1, 1, 0.55))),
        (keyhole, flat(rgb("#5c2a00"))),
    ], None


def video_badge():
    disc = circle(64, 64, 54)
    play = grow(polygon([(50, 40), (50, 88), (90, 64)]), 4)
    return 128, 128, [
        (circle(64, 64, 62), flat(rgb("#3d0018"))),
        (circle(64, 64, 58), flat(rgb("#ffffff"))),
        (disc, vertical(10, rgb("#ff5a6e"), 118, rgb("#d6103b"))),
        (subtract(disc, circle(64, 74, 56)), flat((1, 1, 1, 0.35))),
        (grow(play, 3), flat(rgb("#7a0022", 0.6))),
        (play, flat(rgb("#ffffff"))),
    ], None


def nitro_flame():
    outline = [(64, 4), (76, 30), (92, 22), (90, 46), (108, 62), (110, 88), (98, 112), (64, 124),
               (30, 112), (18, 88), (22, 62), (38, 48), (36, 24), (52, 34)]
    shape = grow(polygon(outline), 2)
    return 128, 128, [
        (grow(shape, 5), flat(rgb("#06124a"))),
        (shape, vertical(4, rgb("#4fb8ff"), 124, rgb("#1a4dff"))),
        (scaled(shape, 64, 118, 0.7), vertical(30, rgb("#a6f4ff"), 124, rgb("#3fd0ff"))),
        (scaled(shape, 64, 116, 0.4), flat(rgb("#ffffff"))),
    ], None


def control():
    """A driving control's face on its backing plate: a dark, half-clear
    plate wide enough to read over snow or sand, a light rim that reads over
    asphalt and night, then the face. Tinted like button; the plate stays
    dark whatever the colour."""
    return 128, 128, [
        (rounded_box(0.5, 0.5, 127.5, 127.5, 40), flat(grey(0.06, 0.72))),
        (rounded_box(7, 7, 121, 121, 34), flat(grey(1.0))),
        (rounded_box(11, 11, 117, 117, 30), vertical(11, grey(0.92), 117, grey(0.7))),
        (intersect(rounded_box(16, 14, 112, 40, 14), rounded_box(11, 11, 117, 117, 30)),
         vertical(14, (1, 1, 1, 0.45), 40, (1, 1, 1, 0.05))),
    ], [48, 48, 48, 48]


def control_round():
    face = circle(64, 64, 51)
    return 128, 128, [
        (circle(64, 64, 63.5), flat(grey(0.06, 0.72))),
        (circle(64, 64, 56), flat(grey(1.0))),
        (face, vertical(13, grey(0.92), 115, grey(0.7))),
        (intersect(ellipse(64, 34, 36, 18), face), vertical(16, (1, 1, 1, 0.45), 52, (1, 1, 1, 0.05))),
    ], None


def ring():
    """A gauge's ring, grey to be tinted: its track and, filled radially, its level."""
    return 128, 128, [
        (grow(lambda x, y: abs(math.hypot(x - 64, y - 64) - 56), 7.5), flat(grey(1.0))),
    ], None


def steering_wheel():
    """A racing wheel seen from the driver's seat: a grippy rim with an
    orange mark at twelve o'clock, so its turn shows at a glance, three
    spokes and a hub, on a dark backing plate."""
    s = 512
    c = s / 2
    rim_mid, rim_half = 196, 30
    rim = grow(lambda x, y: abs(math.hypot(x - c, y - c) - rim_mid), rim_half)

    def top_mark(x, y):
        # The rim's arc within 11 degrees of straight up.
        a = math.degrees(math.atan2(x - c, c - y))
        return max(rim(x, y), (abs(a) - 11) * 4)

    spokes = union(
        polyline([(c - 70, c + 8), (c - rim_mid, c + 18)], 20),
        polyline([(c + 70, c + 8), (c + rim_mid, c + 18)], 20),
        polyline([(c, c + 60), (c, c + rim_mid)], 24),
    )
    hub = circle(c, c + 8, 78)
    return s, s, [
        (circle(c, c, 254), flat(rgb("#0a1430", 0.6))),
        (grow(spokes, 6), flat(INK)),
        (spokes, vertical(c - 40, rgb("#e6ecf8"), c + rim_mid, rgb("#8e9ab8"))),
        (grow(rim, 6), flat(INK)),
        (rim, vertical(c - rim_mid - rim_half, rgb("#4a5678"), c + rim_mid + rim_half, rgb("#1e2640"))),
        (intersect(grow(lambda x, y: abs(math.hypot(x - c, y - c) - rim_mid - 12), 6), rim),
         flat((1, 1, 1, 0.18))),
        (top_mark, vertical(c - rim_mid - rim_half, rgb("#ffb347"), c - rim_mid + rim_half, rgb("#ff7a00"))),
        (grow(hub, 6), flat(INK)),
        (hub, vertical(c - 70, rgb("#3b57b0"), c + 86, rgb("#1b2b57"))),
        (grow(lambda x, y: abs(circle(c, c + 8, 56)(x, y)), 3), flat(rgb("#5fa8ff", 0.8))),
    ], None


def level_button():
    return 160, 160, bevel_button(160, 160, 40, 14, rgb("#5cc8ff"), rgb("#1f7ff0"), rgb("#0d4aa6"), INK), \
        [48, 62, 48, 48]


def shadow():
    box = rounded_box(24, 24, 104, 104, 20)
    def paint(x, y):
        d = box(x, y)
        t = max(0.0, min(1.0, (d + 12) / 34))
        return (0, 0, 0, 0.55 * (1 - t * t * (3 - 2 * t)))
    return 128, 128, [(lambda x, y: -1.0, paint)], [56, 56, 56, 56]


def bar_back():
    return 64, 32, [
        (rounded_box(0.5, 0.5, 63.5, 31.5, 15.5), flat(rgb("#0b1030", 0.9))),
        (subtract(rounded_box(2, 2, 62, 30, 14), rounded_box(2, 6, 62, 30, 14)), flat((0, 0, 0, 0.45))),
        (subtract(rounded_box(2, 2, 62, 30, 14), rounded_box(2, 2, 62, 28, 14)), flat((1, 1, 1, 0.18))),
    ], [16, 16, 16, 16]


def bar_fill():
    face = rounded_box(3, 3, 61, 29, 13)
    return 64, 32, [
        (face, vertical(3, grey(1.0), 29, grey(0.78))),
        (intersect(rounded_box(7, 5, 57, 13, 4), face), flat((1, 1, 1, 0.6))),
    ], [16, 16, 16, 16]


def check():
    path = [(26, 66), (52, 92), (102, 36)]
    return 128, 128, [
        (polyline(path, 17), flat(rgb("#0b3d12"))),
        (polyline(path, 11), vertical(30, rgb("#a3f56c"), 100, rgb("#2fb83a"))),
        (polyline([(30, 63), (52, 85), (98, 34)], 3), flat((1, 1, 1, 0.4))),
    ], None


def garage_backdrop():
    w, h, horizon = 640, 360, 210
    vx = w / 2

    def paint(x, y):
        if y < horizon:
            t = y / horizon
            base = [0.05 + 0.13 * t, 0.06 + 0.10 * t, 0.20 + 0.25 * t]
            # Wall panels and the spotlight from above the car.
            if abs(((x - vx) / 64) % 1 - 0.5) > 0.47:
                base = [c * 0.8 for c in base]
            spread = 40 + y * 0.95
            beam = max(0.0, 1 - abs(x - vx) / spread) ** 1.5 * (0.35 + 0.65 * t)
            base = [base[0] + 0.18 * beam, base[1] + 0.26 * beam, base[2] + 0.45 * beam]
        else:
            t = (y - horizon) / (h - horizon)
            base = [0.13 - 0.08 * t, 0.11 - 0.07 * t, 0.33 - 0.2 * t]
            depth = y - horizon + 0.5
            # The floor's grid runs to the vanishing point.
            u = (x - vx) / depth * 6
            line = max(0.0, 1 - abs(u - round(u)) * depth / 6 / 1.2)
            z = 900 / depth
            # Rows closer together than a few pixels fade out instead of shimmering.
            spacing = depth * depth / 900
            row = max(0.0, 1 - abs(z - round(z)) * spacing / 1.2) * min(1.0, max(0.0, (spacing - 3) / 9))
            line = max(line * min(1.0, max(0.0, (depth - 15) / 60)), row)
            base = [base[0] + 0.05 * line, base[1] + 0.12 * line, base[2] + 0.22 * line]
            # Glow of the turntable under the car.
            g = math.hypot((x - vx) / 250, (y - 290) / 60)
            glow = max(0.0, 1 - g) ** 2
            base = [base[0] + 0.10 * glow, base[1] + 0.30 * glow, base[2] + 0.45 * glow]
        # The neon strip along the foot of the wall.
        strip = max(0.0, 1 - abs(y - horizon) / 5) ** 2
        base = [base[0] + 0.25 * strip, base[1] + 0.75 * strip, base[2] + 0.9 * strip]
        return (min(1.0, base[0]), min(1.0, base[1]), min(1.0, base[2]), 1.0)

    ring = grow(lambda x, y: abs(ellipse(vx, 292, 200, 44)(x, y)), 1.8)
    return w, h, [
        (lambda x, y: -1.0, paint),
        (ellipse(vx, 296, 196, 42), flat((0.02, 0.03, 0.1, 0.55))),
        (ring, flat(rgb("#5fe1ff", 0.85))),
    ], None


SPRITES = {
    "panel": panel, "panel_dark": panel_dark, "button": button, "button_round": button_round, "pill": pill,
    "coin": coin, "gem": gem, "star": star, "star_empty": star_empty, "lock": lock, "video_badge": video_badge,
    "nitro_flame": nitro_flame, "level_button": level_button, "garage_backdrop": garage_backdrop,
    "shadow": shadow, "bar_back": bar_back, "bar_fill": bar_fill, "check": check,
    "control": control, "control_round": control_round, "ring": ring, "steering_wheel": steering_wheel,
}


# Code points of the icon font's glyphs the screens use
# (assets/fonts/materialdesignicons-webfont.ttf, Material Design Icons 1.6):
# a text in that font holding the code point draws the icon.
ICONS = {
    "account": 0xF004, "arrow-left": 0xF04D, "car": 0xF10B, "cart": 0xF110, "check": 0xF12C,
    "chevron-left": 0xF141, "chevron-right": 0xF142, "close": 0xF156, "coin": 0xF178, "currency-usd": 0xF1B3,
    "fire": 0xF238, "gift": 0xF2A1, "heart": 0xF2D1, "home": 0xF2DC, "information": 0xF2FC, "lock": 0xF33E,
    "menu": 0xF35C, "music-note": 0xF387, "pause": 0xF3E4, "play": 0xF40A, "refresh": 0xF450, "replay": 0xF459,
    "settings": 0xF493, "speedometer": 0xF4C5, "star": 0xF4CE, "timer": 0xF51B, "trophy": 0xF538,
    "vibrate": 0xF566, "video": 0xF567, "volume-high": 0xF57E, "volume-off": 0xF581,
}


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    borders = {}
    for name, make in SPRITES.items():
        width, height, layers, border = make()
        (OUT / f"{name}.png").write_bytes(png(width, height, render(width, height, layers)))
        if border:
            borders[name] = {"border": border}
        print(f"ui/{name}.png {width}x{height}" + (f" border {border}" if border else ""))
    lines = [f'  "{name}": {{"border": {json.dumps(borders[name]["border"])}}}' for name in sorted(borders)]
    (OUT / "sprites.json").write_text("{\n" + ",\n".join(lines) + "\n}\n")
    icons = {name: f"U+{code:04X}" for name, code in sorted(ICONS.items())}
    (OUT / "icons.json").write_text(json.dumps(icons, indent=2) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
