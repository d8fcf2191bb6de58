#!/usr/bin/env python3
"""Draws the pictures Pollwick ships that do not come from the flag set: the
five engine logos, the company logo and the flags of Isle of Man and Jersey,
which the public-domain flag set lacks. Only the Python standard library is
used. Run it once by hand; the PNG files it writes are committed.

The engine logos are plain letters on coloured tiles, deliberately not the
engines' own marks.
"""

import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
SAMPLES = 4  # per axis, for smooth edges


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def hex_colour(text, alpha=255):
    text = text.lstrip("#")
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16), alpha)


class Canvas:
    """Layers of shapes, each a test inside(x, y) on continuous coordinates,
    rendered with supersampling so curved and slanted edges are smooth."""

    def __init__(self, width, height, background=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.layers = [(lambda x, y: True, background)]

    def add(self, inside, colour):
        self.layers.append((inside, colour))

    def pixels(self):
        rows = []
        n = SAMPLES
        for py in range(self.height):
            row = []
            for px in range(self.width):
                acc = [0.0, 0.0, 0.0, 0.0]
                for sy in range(n):
                    for sx in range(n):
                        x = px + (sx + 0.5) / n
                        y = py + (sy + 0.5) / n
                        colour = (0, 0, 0, 0)
                        for inside, c in self.layers:
                            if inside(x, y):
                                colour = c
                        a = colour[3] / 255.0
                        acc[0] += colour[0] * a
                        acc[1] += colour[1] * a
                        acc[2] += colour[2] * a
                        acc[3] += a
                count = n * n
                alpha = acc[3] / count
                if alpha > 0:
                    rgb = [round(acc[i] / acc[3]) for i in range(3)]
                else:
                    rgb = [0, 0, 0]
                row.append((rgb[0], rgb[1], rgb[2], round(alpha * 255)))
            rows.append(row)
        return rows

    def save(self, path):
        write_png(path, self.width, self.height, self.pixels())


def rounded_rect(x0, y0, x1, y1, radius):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2

    return inside


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def thick_line(ax, ay, bx, by, width):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        px, py = ax + t * dx, ay + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2

    return inside


def bitmap(rows, left, top, cell=1.0):
    """A shape from text art: '#' cells are inside."""
    cells = {(c, r) for r, line in enumerate(rows) for c, ch in enumerate(line) if ch == "#"}

    def inside(x, y):
        return (int((x - left) // cell), int((y - top) // cell)) in cells if x >= left and y >= top else False

    return inside


GLYPHS = {
    "G": ["..####..", ".######.", "##....##", "##......", "##..####",
          "##..####", "##....##", "##....##", ".######.", "..####.."],
    "Y": ["##....##", "##....##", ".##..##.", ".##..##.", "..####..",
          "...##...", "...##...", "...##...", "...##...", "...##..."],
    "B": ["######..", "#######.", "##...##.", "##...##.", "######..",
          "#######.", "##....##", "##....##", "#######.", "######.."],
    "A": ["...##...", "..####..", "..####..", ".##..##.", ".##..##.",
          "##....##", "########", "########", "##....##", "##....##"],
    "O": ["..####..", ".######.", "##....##", "##....##", "##....##",
          "##....##", "##....##", "##....##", ".######.", "..####.."],
}

ENGINES = [
    ("google", "G", "#3B78E7"),
    ("yahoo", "Y", "#6B2FBF"),
    ("bing", "B", "#0F8A7E"),
    ("ask", "A", "#D0342C"),
    ("aol", "O", "#2B2B2B"),
]


def engine_logo(letter, colour):
    canvas = Canvas(16, 16)
    canvas.add(rounded_rect(0, 0, 16, 16, 3.2), hex_colour(colour))
    canvas.add(bitmap(GLYPHS[letter], 4, 3), hex_colour("#FFFFFF"))
    return canvas


def company_logo():
    # A rising rank chart on a tile: bars climbing to the right and a trend line.
    canvas = Canvas(64, 64)
    canvas.add(rounded_rect(0, 0, 64, 64, 12), hex_colour("#1F4E79"))
    bars = [(10, 40), (22, 32), (34, 24), (46, 14)]
    for x, top in bars:
        canvas.add(rounded_rect(x, top, x + 8, 54, 1.5), hex_colour("#9CC3E6"))
    canvas.add(thick_line(12, 34, 50, 9, 3.2), hex_colour("#FFC83D"))
    canvas.add(lambda x, y: (x - 50) ** 2 + (y - 9) ** 2 <= 4.0 ** 2, hex_colour("#FFC83D"))
    return canvas


def isle_of_man():
    # Red field with the three-legged emblem in the middle.
    canvas = Canvas(16, 11, hex_colour("#CF142B"))
    emblem = [
        "................",
        ".......####.....",
        ".......#........",
        ".......#........",
        ".......##.......",
        "......####......",
        ".....##..##.....",
        "....##....##....",
        "...##......#....",
        "...#.......##...",
        "................",
    ]
    canvas.add(bitmap(emblem, 0, 0), hex_colour("#FFFFFF"))
    canvas.add(rect(7, 5, 9, 6), hex_colour("#F4C430"))
    return canvas


def jersey():
    # White field with a red saltire and the badge at the top.
    canvas = Canvas(16, 11, hex_colour("#FFFFFF"))
    canvas.add(thick_line(0, 0, 16, 11, 1.8), hex_colour("#DF112D"))
    canvas.add(thick_line(16, 0, 0, 11, 1.8), hex_colour("#DF112D"))
    canvas.add(rect(6.5, 0.5, 9.5, 1.5), hex_colour("#FFD100"))
    canvas.add(rounded_rect(6.5, 1.5, 9.5, 4.5, 1.0), hex_colour("#DF112D"))
    canvas.add(rect(7.5, 2.5, 8.5, 3.5), hex_colour("#FFD100"))
    return canvas


def main():
    os.makedirs(os.path.join(ROOT, "engines"), exist_ok=True)
    os.makedirs(os.path.join(ROOT, "country"), exist_ok=True)
    for name, letter, colour in ENGINES:
        engine_logo(letter, colour).save(os.path.join(ROOT, "engines", name + ".png"))
    company_logo().save(os.path.join(ROOT, "pollwick.png"))
    isle_of_man().save(os.path.join(ROOT, "country", "Isle-of-Man.png"))
    jersey().save(os.path.join(ROOT, "country", "Jersey.png"))


if __name__ == "__main__":
    main()
