#!/usr/bin/env python3
"""Draws the tutorial's pictures (hand, click ring, highlight window and frame) into content/sprites/tutorial.

Plain Python (zlib only): each picture is a signed-distance shape, antialiased over one pixel.
Run from the repository root: python3 scripts/make_tutorial_sprites.py
"""
import math
import os
import struct
import zlib

OUT = os.path.join("content", "sprites", "tutorial")


def write_png(path, w, h, pixel):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            r, g, b, a = pixel(x + 0.5, h - y - 0.5)  # y up, like the screen
            rows += bytes((int(r), int(g), int(b), int(a)))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def cover(d):
    """Coverage of a pixel whose centre is at signed distance d (negative inside)."""
    return max(0.0, min(1.0, 0.5 - d))


def rounded_box(px, py, cx, cy, hw, hh, r):
    qx, qy = abs(px - cx) - hw + r, abs(py - cy) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def hand_distance(x, y):
    # A hand pointing up: the index finger, three folded fingers, the palm and the thumb.
    finger = rounded_box(x, y, 50, 90, 11, 30, 11)
    knuckles = min(rounded_box(x, y, 72, 66, 10, 14, 9), rounded_box(x, y, 92, 62, 10, 13, 9),
                   rounded_box(x, y, 110, 57, 9, 11, 8))
    palm = rounded_box(x, y, 78, 38, 38, 30, 16)
    thumb = rounded_box(x, y, 34, 50, 10, 20, 9)
    return min(finger, knuckles, palm, thumb)


def hand(pressed):
    fill = (236, 236, 240) if pressed else (255, 255, 255)
    line = (40, 40, 52)

    def pixel(x, y):
        if pressed:  # the pressed hand leans into the tap: a little lower and smaller
            x, y = 64 + (x - 64) / 0.94, 8 + (y - 8) / 0.94 + 3
        d = hand_distance(x, y)
        outer = cover(d - 4.0)
        inner = cover(d)
        a = outer
        if a <= 0:
            return (0, 0, 0, 0)
        t = inner / a if a > 0 else 0
        c = [line[i] + (fill[i] - line[i]) * t for i in range(3)]
        return (*c, 255 * a)

    return pixel


def ring(radius, width, soft=1.0):
    def pixel(x, y):
        d = abs(math.hypot(x - 64, y - 64) - radius) - width / 2
        return (255, 255, 255, 255 * cover(d / soft))

    return pixel


def hole(size):
    # Opaque outside an inscribed circle, clear inside: the window's centre piece over the dimmed screen.
    def pixel(x, y):
        d = math.hypot(x - size / 2, y - size / 2) - size / 2 + 1
        return (255, 255, 255, 255 * (1 - cover(d)))

    return pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "hand_idle.png"), 128, 128, hand(False))
    write_png(os.path.join(OUT, "hand_down.png"), 128, 128, hand(True))
    write_png(os.path.join(OUT, "click_ring.png"), 128, 128, ring(52, 9))
    write_png(os.path.join(OUT, "window_ring.png"), 128, 128, ring(60, 5))
    write_png(os.path.join(OUT, "window_hole.png"), 256, 256, hole(256))


if __name__ == "__main__":
    main()
