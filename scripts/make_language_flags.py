#!/usr/bin/env python3
"""Draws the 18 x 13 language flags of resources/Languages as 24-bit BMP files.

Simplified flags of our own, pixel by pixel; magenta (255, 0, 255) would be transparent.
Run again after changing a flag: python3 scripts/make_language_flags.py
"""
import os
import struct

W, H = 18, 13
HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "Languages")


def english(x, y):
    # Blue field, white diagonals, white cross with a red cross inside it.
    blue, white, red = (1, 33, 105), (255, 255, 255), (200, 16, 46)
    cx, cy = (W - 1) / 2, (H - 1) / 2
    if abs(x - cx) <= 0.6 or abs(y - cy) <= 0.6:
        return red
    if abs(x - cx) <= 1.6 or abs(y - cy) <= 1.6:
        return white
    d1 = abs((x - cx) * (H - 1) - (y - cy) * (W - 1)) / (W - 1)
    d2 = abs((x - cx) * (H - 1) + (y - cy) * (W - 1)) / (W - 1)
    if min(d1, d2) <= 0.8:
        return white
    return blue


def chinese(x, y):
    red, yellow = (222, 41, 16), (255, 222, 0)
    big = {(3, 1), (3, 2), (1, 3), (2, 3), (3, 3), (4, 3), (5, 3), (2, 4), (3, 4), (4, 4), (2, 5),
           (4, 5)}
    small = {(7, 1), (8, 2), (8, 4), (7, 5)}
    return yellow if (x, y) in big or (x, y) in small else red


def german(x, y):
    return [(0, 0, 0), (221, 0, 0), (255, 206, 0)][min(y * 3 // H, 2)]


def french(x, y):
    return [(0, 35, 149), (255, 255, 255), (237, 41, 57)][min(x * 3 // W, 2)]


def write_bmp(path, pixel):
    row_bytes = (W * 3 + 3) // 4 * 4
    data = bytearray()
    for y in range(H - 1, -1, -1):  # bottom-up
        row = bytearray()
        for x in range(W):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += bytes(row_bytes - len(row))
        data += row
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


for name, pixel in [("English", english), ("Chinese", chinese), ("German", german),
                    ("French", french)]:
    write_bmp(os.path.join(HERE, name + ".bmp"), pixel)
