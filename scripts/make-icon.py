#!/usr/bin/env python3
"""Draws Tuvek's icon: data/icons/tuvek-32.png and data/icons/tuvek.svg.

The picture: a one-pixel bright blue (#0000FF) circle that fills the 32 x 32 square,
with a one-pixel silver (#C0C0C0) shadow along its lower-right outside; every other
pixel is transparent. The PNG is written with zlib alone, so the script needs nothing
beyond Python 3. Run it from anywhere: python3 scripts/make-icon.py [--output DIR]
(DIR defaults to data/icons of this source tree).
"""

import argparse
import pathlib
import struct
import zlib

SIZE = 32
CENTRE = 15  # pixel column and row of the circle's centre
RADIUS = 15  # the circle spans pixels 0..30; column and row 31 take the shadow
BLUE = (0x00, 0x00, 0xFF, 0xFF)
SILVER = (0xC0, 0xC0, 0xC0, 0xFF)
CLEAR = (0x00, 0x00, 0x00, 0x00)


def CirclePixels(centre, radius):
    """The pixels of a one-pixel, 8-connected circle (the midpoint algorithm)."""
    pixels = set()
    x, y = radius, 0
    error = 1 - radius
    while x >= y:
        for dx, dy in ((x, y), (y, x)):
            for sx in (1, -1):
                for sy in (1, -1):
                    pixels.add((centre + sx * dx, centre + sy * dy))
        y += 1
        if error < 0:
            error += 2 * y + 1
        else:
            x -= 1
            error += 2 * (y - x) + 1
    return pixels


def Picture():
    """Rows of RGBA tuples."""
    circle = CirclePixels(CENTRE, RADIUS)
    rows = [[CLEAR] * SIZE for _ in range(SIZE)]
    for x, y in circle:
        rows[y][x] = BLUE
    # The shadow: the circle moved one pixel right and down, kept only outside it.
    for x, y in circle:
        sx, sy = x + 1, y + 1
        if (sx, sy) in circle or not (0 <= sx < SIZE and 0 <= sy < SIZE):
            continue
        if (sx - CENTRE) ** 2 + (sy - CENTRE) ** 2 > RADIUS ** 2:
            rows[sy][sx] = SILVER
    return rows


def PngChunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def PngBytes(rows):
    height, width = len(rows), len(rows[0])
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    raw = b"".join(b"\x00" + b"".join(bytes(pixel) for pixel in row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + PngChunk(b"IHDR", header)
            + PngChunk(b"IDAT", zlib.compress(raw, 9)) + PngChunk(b"IEND", b""))


SVG = """<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
  <title>Tuvek</title>
  <desc>A bright blue ring that fills the square, with a silver shadow along its lower right.</desc>
  <defs>
    <mask id="outside" maskUnits="userSpaceOnUse" x="0" y="0" width="32" height="32">
      <rect x="0" y="0" width="32" height="32" fill="#FFFFFF"/>
      <circle cx="15.5" cy="15.5" r="15.5" fill="#000000"/>
    </mask>
  </defs>
  <circle cx="16.5" cy="16.5" r="15" fill="none" stroke="#C0C0C0" stroke-width="1" mask="url(#outside)"/>
  <circle cx="15.5" cy="15.5" r="15" fill="none" stroke="#0000FF" stroke-width="1"/>
</svg>
"""


def Main():
    parser = argparse.ArgumentParser(description="Draws tuvek-32.png and tuvek.svg.")
    parser.add_argument("--output", type=pathlib.Path,
                        default=pathlib.Path(__file__).resolve().parent.parent / "data" / "icons",
                        help="folder to write the two files into (default: data/icons)")
    icons = parser.parse_args().output
    icons.mkdir(parents=True, exist_ok=True)
    (icons / "tuvek-32.png").write_bytes(PngBytes(Picture()))
    (icons / "tuvek.svg").write_text(SVG, encoding="utf-8")


if __name__ == "__main__":
    Main()
