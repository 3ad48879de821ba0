#!/usr/bin/env python3
"""Draws the desktop icon of the installed game (run it after changing the design, commit the PNG):
    packaging/make_icon.py packaging/dirtline.png
A dirt bike jumping over a desert dune in a rounded square, in the game's colours. Only the standard
library: every pixel is sampled 4 x 4 times against signed distances and written as an RGBA PNG."""
import math
import struct
import sys
import zlib

SIZE = 256
SAMPLES = 4


def hex_colour(value, alpha=1.0):
    return ((value >> 16) & 255, (value >> 8) & 255, value & 255, alpha)


SKY_TOP = hex_colour(0x5EB6F0)
SKY_BOTTOM = hex_colour(0xFBE3B0)
DUNE_FAR = hex_colour(0xE9B872)
DUNE_NEAR = hex_colour(0xC98A4B)
DUNE_EDGE = hex_colour(0xF2CD8A)
SUN = hex_colour(0xFFF3C4)
TYRE = hex_colour(0x1A1D24)
RIM = hex_colour(0xB8C2D0)
FRAME = hex_colour(0xFF8C1A)
FRAME_DARK = hex_colour(0xB65A08)
SEAT = hex_colour(0x20242E)
BORDER = hex_colour(0x14213D)


def rounded_box(x, y, half, radius):
    qx = abs(x - SIZE / 2) - (half - radius)
    qy = abs(y - SIZE / 2) - (half - radius)
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius


def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def segment(x, y, a, b, width):
    ex, ey = b[0] - a[0], b[1] - a[1]
    wx, wy = x - a[0], y - a[1]
    t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
    return math.hypot(wx - ex * t, wy - ey * t) - width / 2


def polygon(x, y, points):
    """Signed distance to a simple polygon (negative inside)."""
    distance = float("inf")
    inside = False
    for i, a in enumerate(points):
        b = points[i - 1]
        distance = min(distance, segment(x, y, a, b, 0))
        if (a[1] > y) != (b[1] > y) and x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0]:
            inside = not inside
    return -distance if inside else distance


def dune(x, base, height, phase):
    return base - height * math.sin(x / SIZE * math.pi * 1.2 + phase)


# The bike leans back as it flies: every point turns about its centre.
TILT = math.radians(-14)
CENTRE = (128, 122)


def turned(point):
    dx, dy = point[0] - CENTRE[0], point[1] - CENTRE[1]
    return (CENTRE[0] + dx * math.cos(TILT) - dy * math.sin(TILT),
            CENTRE[1] + dx * math.sin(TILT) + dy * math.cos(TILT))


REAR = turned((76, 150))
FRONT = turned((184, 150))
WHEEL = 30
FRAME_SHAPE = [turned(p) for p in [(92, 112), (150, 104), (170, 96), (176, 112), (140, 136), (104, 138)]]
SEAT_SHAPE = [turned(p) for p in [(86, 104), (132, 98), (136, 108), (92, 114)]]
FORK = (turned((176, 100)), FRONT)
HANDLEBAR = (turned((166, 86)), turned((184, 90)))
SWING_ARM = (turned((110, 134)), REAR)


def layers(x, y):
    """Shapes from back to front as (signed distance, colour)."""
    t = y / SIZE
    sky = tuple(a + (b - a) * t for a, b in zip(SKY_TOP[:3], SKY_BOTTOM[:3])) + (1.0,)
    yield -1, sky
    yield circle(x, y, 196, 58, 26), SUN
    yield dune(x, 200, 18, 0.6) - y, DUNE_FAR
    near = dune(x, 236, 26, 2.4)
    yield near - 6 - y, DUNE_EDGE
    yield near - y, DUNE_NEAR
    for wheel in (REAR, FRONT):
        yield circle(x, y, wheel[0], wheel[1], WHEEL), TYRE
        yield abs(circle(x, y, wheel[0], wheel[1], WHEEL - 13)) - 3, RIM
        yield circle(x, y, wheel[0], wheel[1], 6), RIM
    yield segment(x, y, *SWING_ARM, 9), RIM
    yield segment(x, y, *FORK, 9), RIM
    yield segment(x, y, *HANDLEBAR, 7), SEAT
    yield polygon(x, y, FRAME_SHAPE) - 1, FRAME_DARK
    yield polygon(x, y, FRAME_SHAPE) + 3, FRAME
    yield polygon(x, y, SEAT_SHAPE), SEAT


def pixel(px, py):
    total = [0.0, 0.0, 0.0, 0.0]
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            x = px + (sx + 0.5) / SAMPLES
            y = py + (sy + 0.5) / SAMPLES
            outline = rounded_box(x, y, SIZE / 2 - 6, 48)
            if outline > 0:
                continue
            colour = (0.0, 0.0, 0.0)
            for distance, shape_colour in layers(x, y):
                if shape_colour is None or distance > 0:
                    continue
                alpha = shape_colour[3]
                colour = tuple(c + (s - c) * alpha for c, s in zip(colour, shape_colour[:3]))
            if outline > -6:
                colour = BORDER[:3]
            total[0] += colour[0]
            total[1] += colour[1]
            total[2] += colour[2]
            total[3] += 255
    n = SAMPLES * SAMPLES
    alpha = total[3] / n
    if alpha == 0:
        return (0, 0, 0, 0)
    covered = total[3] / 255
    return tuple(round(c / covered) for c in total[:3]) + (round(alpha),)


def write_png(path, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in rows)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                  chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_icon.py OUT.png")
    write_png(sys.argv[1], [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)])


if __name__ == "__main__":
    main()
