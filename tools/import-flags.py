#!/usr/bin/env python3
"""Copies the country flags from Debian's public-domain famfamfam-flag-png
package into resources/country under the names the program looks up. Run it
once by hand when the set changes; the copied files are committed, so the build
never needs the package. Isle of Man and Jersey are not in the set:
tools/draw-images.py draws them.

The few flags narrower than 16 pixels (Nepal, Switzerland) are centred on a
transparent 16-pixel-wide canvas, so every flag lines up in tables and reports.
"""

import os
import shutil
import struct
import sys
import zlib

SOURCE = "/usr/share/flags/countries/16x11"
DEST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "country")
WIDTH = 16

# The set's file name, then the name the program uses.
FLAGS = [
    ("us", "United-States"),
    ("gb", "United-Kingdom"),
    ("jp", "Japan"),
    ("nz", "New-Zealand"),
    ("pl", "Poland"),
    ("ca", "Canada"),
    ("au", "Australia"),
    ("ar", "Argentina"),
    ("at", "Austria"),
    ("be", "Belgium"),
    ("cl", "Chile"),
    ("cn", "China"),
    ("dk", "Denmark"),
    ("fr", "France"),
    ("de", "Germany"),
    ("gr", "Greece"),
    ("hk", "Hong-Kong"),
    ("in", "India"),
    ("ie", "Ireland"),
    ("it", "Italy"),
    ("jm", "Jamaica"),
    ("kr", "Korea"),
    ("lb", "Lebanon"),
    ("my", "Malaysia"),
    ("mx", "Mexico"),
    ("nl", "Netherlands"),
    ("no", "Norway"),
    ("ph", "Philippines"),
    ("pt", "Portugal"),
    ("sg", "Singapore"),
    ("es", "Spain"),
    ("tw", "Taiwan"),
    ("th", "Thailand"),
    ("tr", "Turkey"),
    ("vn", "Vietnam"),
    ("ba", "Bosnian"),
    ("br", "Brazil"),
    ("dm", "Dominica"),
    ("gh", "Ghana"),
    ("ci", "Ivory-Coast"),
    ("ru", "Russia"),
    ("ve", "Venezuela"),
    ("af", "Afghanistan"),
    ("dz", "Algeria"),
    ("ao", "Angola"),
    ("ai", "Anguilla"),
    ("ag", "Antigua-and-Barbuda"),
    ("am", "Armenia"),
    ("az", "Azerbaijan"),
    ("bs", "Bahamas"),
    ("bh", "Bahrain"),
    ("bd", "Bangladesh"),
    ("by", "Belarus"),
    ("bz", "Belize"),
    ("bj", "Benin"),
    ("bo", "Bolivia"),
    ("bw", "Botswana"),
    ("bn", "Brunei"),
    ("bg", "Bulgaria"),
    ("bi", "Burundi"),
    ("cf", "CentralAfricanRepublic"),
    ("co", "Colombia"),
    ("cg", "Congo"),
    ("cr", "Costa-Rica"),
    ("cu", "Cuba"),
    ("cz", "Czech-Republic"),
    ("dj", "Djibouti"),
    ("do", "Dominican-Republic"),
    ("ec", "Ecuador"),
    ("eg", "Egypt"),
    ("sv", "El-Salvador"),
    ("et", "Ethiopia"),
    ("fj", "Fiji"),
    ("fi", "Finland"),
    ("gm", "Gambia"),
    ("ge", "Georgia"),
    ("gi", "Gibraltar"),
    ("gl", "Greenland"),
    ("gt", "Guatemala"),
    ("gy", "Guyana"),
    ("ht", "Haiti"),
    ("hn", "Honduras"),
    ("hu", "Hungary"),
    ("hr", "Croatia"),
    ("me", "Montenegro"),
    ("id", "Indonesia"),
    ("il", "Israel"),
    ("jo", "Jordan"),
    ("kz", "Kazakhstan"),
    ("kw", "Kuwait"),
    ("kg", "Kyrgyzstan"),
    ("la", "Laos"),
    ("lv", "Latvia"),
    ("ly", "Libya"),
    ("li", "Liechtenstein"),
    ("lt", "Lithuania"),
    ("lu", "Luxembourg"),
    ("mv", "Maldives"),
    ("mt", "Malta"),
    ("mu", "Mauritius"),
    ("fm", "Micronesia"),
    ("md", "Moldova"),
    ("ms", "Montserrat"),
    ("ma", "Morocco"),
    ("mz", "Mozambique"),
    ("na", "Namibia"),
    ("nr", "Nauru"),
    ("np", "Nepal"),
    ("ni", "Nicaragua"),
    ("ng", "Nigeria"),
    ("nu", "Niue"),
    ("om", "Oman"),
    ("pk", "Pakistan"),
    ("pa", "Panama"),
    ("py", "Paraguay"),
    ("pe", "Peru"),
    ("pr", "Puerto-Rico"),
    ("qa", "Qatar"),
    ("ro", "Romania"),
    ("rw", "Rwanda"),
    ("vc", "Saint Vincent and the Grenadines"),
    ("sh", "Saint-Helena"),
    ("ws", "Samoa"),
    ("st", "Sao-Tome-and-Principe"),
    ("sa", "Saudi-Arabia"),
    ("sn", "Senegal"),
    ("rs", "Serbia"),
    ("sc", "Seychelles"),
    ("sl", "Sierra-Leone"),
    ("sk", "Slovakia"),
    ("si", "Slovenia"),
    ("sb", "Solomon-Islands"),
    ("za", "South-Africa"),
    ("se", "Sweden"),
    ("ch", "Switzerland"),
    ("tj", "Tajikistan"),
    ("tz", "Tanzania"),
    ("tl", "Timor-Leste"),
    ("tk", "Tokelau"),
    ("to", "Tonga"),
    ("tt", "Trinidad-and-Tobago"),
    ("tm", "Turkmenistan"),
    ("ug", "Uganda"),
    ("ua", "Ukraine"),
    ("uy", "Uruguay"),
    ("uz", "Uzbekistan"),
    ("vu", "Vanuatu"),
    ("zm", "Zambia"),
    ("zw", "Zimbabwe"),
    ("ae", "United Arab Emirates"),
    ("is", "Iceland"),
    ("tn", "Tunisia"),
    ("lk", "Sri Lanka"),
    ("ee", "Estonia"),
    ("ke", "Kenya"),
    ("gw", "Guinea-Bissau"),
]


def read_png(path):
    """8-bit RGB or RGBA, not interlaced: rows of RGBA tuples."""
    data = open(path, "rb").read()
    pos, idat, header = 8, b"", None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        sys.exit("%s: unexpected PNG format" % path)
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + predictor) & 0xFF
        previous = line
        row = []
        for x in range(width):
            px = line[x * channels:(x + 1) * channels]
            row.append(tuple(px) if channels == 4 else tuple(px) + (255,))
        rows.append(row)
    return width, height, rows


def write_png(path, width, height, rows):
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for pixel in row:
            raw += bytes(pixel)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


def main():
    if not os.path.isdir(SOURCE):
        sys.exit("Install famfamfam-flag-png first (apt-get install famfamfam-flag-png).")
    os.makedirs(DEST, exist_ok=True)
    for code, name in FLAGS:
        source = os.path.join(SOURCE, code + ".png")
        target = os.path.join(DEST, name + ".png")
        width, height, rows = read_png(source)
        if width >= WIDTH:
            shutil.copyfile(source, target)
            continue
        left = (WIDTH - width) // 2
        blank = (0, 0, 0, 0)
        padded = [[blank] * left + row + [blank] * (WIDTH - width - left) for row in rows]
        write_png(target, WIDTH, height, padded)


if __name__ == "__main__":
    main()
