#!/usr/bin/env python3
"""Draws the more-games icons of the shipped remote folder (run it after changing a design, commit the PNGs):
    tools/icongen/make_icons.py assets/remote/icons
Only the standard library: the pictures are drawn pixel by pixel with soft edges and written as RGBA PNGs."""
import math
import struct
import sys
import zlib
from pathlib import Path

SIZE = 96


def blend(dst, src, alpha):
    return tuple(round(d + (s - d) * alpha) for d, s in zip(dst, src))


def coverage(distance):
    """How much of a pixel lies inside a shape whose edge is `distance` pixels away (negative: inside)."""
    return max(0.0, min(1.0, 0.5 - distance))


def rounded_box(x, y, radius):
    qx = abs(x - SIZE / 2) - (SIZE / 2 - radius)
    qy = abs(y - SIZE / 2) - (SIZE / 2 - radius)
    outside = math.hypot(max(qx, 0), max(qy, 0))
    return outside + min(max(qx, qy), 0) - radius


def ring(x, y, cx, cy, r, width):
    return abs(math.hypot(x - cx, y - cy) - r) - width / 2


def triangle(x, y, a, b, c):
    """Signed distance to a triangle (negative inside)."""
    def edge(p, q):
        ex, ey = q[0] - p[0], q[1] - p[1]
        wx, wy = x - p[0], y - p[1]
        t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
        return math.hypot(wx - ex * t, wy - ey * t), ex * wy - ey * wx
    d = [edge(a, b), edge(b, c), edge(c, a)]
    inside = all(s >= 0 for _, s in d) or all(s <= 0 for _, s in d)
    nearest = min(v for v, _ in d)
    return -nearest if inside else nearest


def trail_kings(x, y):
    sky = blend((255, 166, 48), (214, 82, 24), y / SIZE)
    color = sky
    hill = y - (64 + 8 * math.sin(x / 13))
    color = blend(color, (120, 64, 30), coverage(-hill))
    for cx in (30, 66):
        color = blend(color, (34, 30, 30), coverage(ring(x, y, cx, 58, 12, 6)))
        color = blend(color, (250, 236, 210), coverage(math.hypot(x - cx, y - 58) - 3))
    frame = triangle(x, y, (30, 58), (52, 36), (66, 58))
    color = blend(color, (250, 236, 210), coverage(abs(frame) - 2))
    return color


def snow_rush(x, y):
    color = blend((86, 170, 240), (30, 78, 170), y / SIZE)
    color = blend(color, (235, 244, 255), coverage(triangle(x, y, (8, 80), (40, 26), (72, 80))))
    color = blend(color, (200, 220, 245), coverage(triangle(x, y, (44, 80), (68, 40), (92, 80))))
    color = blend(color, (255, 255, 255), coverage(78 - y))
    color = blend(color, (255, 210, 64), coverage(math.hypot(x - 74, y - 20) - 9))
    return color


def draw(paint):
    rows = []
    for y in range(SIZE):
        row = bytearray([0])  # no filter
        for x in range(SIZE):
            r, g, b = paint(x + 0.5, y + 0.5)
            a = round(255 * coverage(rounded_box(x + 0.5, y + 0.5, 18)))
            row += bytes((r, g, b, a))
        rows.append(bytes(row))
    return b"".join(rows)


def png(width, height, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "assets/remote/icons")
    out.mkdir(parents=True, exist_ok=True)
    for name, paint in (("trail_kings", trail_kings), ("snow_rush", snow_rush)):
        (out / f"{name}.png").write_bytes(png(SIZE, SIZE, draw(paint)))
        print(out / f"{name}.png")


if __name__ == "__main__":
    main()
