#!/usr/bin/env python3
"""Writes the tag service's fixture (hoteltags.json, agencytags.json): tags, 16 x 16 icons,
defined tags and taggings of hotels of the search fixture (IFF = 1000000 + 1000 * region + n)."""
import base64, json, struct, zlib, os

# Shapes of the icons the hotel tags offer for new tags (pixel x, y inside 16 x 16).
SHAPES = {
    "square": lambda x, y: True,
    "circle": lambda x, y: (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 56,
    "diamond": lambda x, y: abs(x - 7.5) + abs(y - 7.5) <= 8,
    "triangle": lambda x, y: y >= 2 and abs(x - 7.5) <= (y - 1) / 2,
    "cross": lambda x, y: 5 <= x <= 10 or 5 <= y <= 10,
    "ring": lambda x, y: 20 <= (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 56,
}

def png(rgb, shape="square"):
    inside = SHAPES[shape]
    raw = b''.join(b'\x00' + b''.join(bytes(rgb + (255,)) if inside(x, y) else bytes((0, 0, 0, 0))
                                       for x in range(16)) for y in range(16))
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 16, 16, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))

def iff(region, n):
    return 1000000 + 1000 * region + n

def store(tags, icons, defined, taggings, base):
    return {
        "serial": base,
        "tags": [{"id": i, "text": t, "readonly": ro} for i, t, ro in tags],
        "icons": [{"id": i, "icon": base64.b64encode(png(*c) if isinstance(c[0], tuple) else png(c)).decode()}
                  for i, c in icons],
        "defined_tags": [{"tag_id": t, "icon_id": i} for t, i in defined],
        # region -> hotel -> tags
        "taggings": {str(r): {str(h): ts for h, ts in hotels.items()} for r, hotels in taggings.items()},
    }

hotel = store(
    tags=[(1, "Łódź – polecane", True), (2, "Cœur de ville", False), (3, "Strandnah", False),
          (4, "Familienfreundlich", False), (5, "Ruhige Lage", False), (6, "Zażółć gęślą jaźń", False)],
    # The first five are in use; the others are the service's choice of icons for new tags.
    icons=[(11, (220, 40, 40)), (12, (40, 140, 220)), (13, (240, 200, 30)), (14, (40, 170, 80)),
           (15, (150, 60, 180))] +
          [(16 + n, (colour, shape)) for n, (colour, shape) in enumerate(
              [(colour, shape) for shape in ("circle", "diamond", "triangle", "cross", "ring")
               for colour in ((200, 30, 30), (30, 110, 200), (20, 150, 60), (230, 140, 0))])],
    defined=[(3, 13), (4, 14), (1, 11), (2, 12), (5, 15)],
    taggings={100: {iff(100, 1): [3, 4], iff(100, 2): [3], iff(100, 3): [1, 2, 3, 4, 5],
                    iff(100, 5): [4, 5]},
              101: {iff(101, 1): [3], iff(101, 2): [4, 5]}},
    base=1700000100)

agency = store(
    tags=[(7, "Stammkunde Müller", False), (8, "Vertragshotel", True)],
    icons=[(21, (250, 120, 0)), (22, (0, 120, 120))],
    defined=[(8, 22), (7, 21)],
    taggings={100: {iff(100, 1): [8], iff(100, 4): [7, 8]}},
    base=1700000200)

here = os.path.dirname(os.path.abspath(__file__))
for name, data in (("hoteltags", hotel), ("agencytags", agency)):
    with open(os.path.join(here, name + ".json"), "w", encoding="utf-8") as out:
        json.dump(data, out, ensure_ascii=False, indent=1)
        out.write("\n")
