# Draws the two pictures of the blue view bar (230 x 50, RGBA PNGs): a band of rounded tiles in
# the program's blues that fades in from the left, with a white swoosh.
#   blue-bar.png (359)          the standard picture
#   blue-bar-foreign.png (361)  the picture of markets outside Germany, Austria and Switzerland:
#                               the same band in warmer tones
import math, os, struct, zlib

SS = 4
WIDTH, HEIGHT = 230, 50
HERE = os.path.dirname(os.path.abspath(__file__))


def picture(tile_colours):
    rows = []
    for py in range(HEIGHT):
        row = bytearray([0])
        for px in range(WIDTH):
            acc = [0, 0, 0]
            hits = 0
            for sy in range(SS):
                for sx in range(SS):
                    c = sample(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS, tile_colours)
                    if c is not None:
                        hits += 1
                        for i in range(3):
                            acc[i] += c[i]
            fade = min(1.0, px / 90.0)
            if hits:
                row += bytes([acc[0] // hits, acc[1] // hits, acc[2] // hits, round(255 * fade * hits / (SS * SS))])
            else:
                row += bytes([0, 0, 0, 0])
        rows.append(bytes(row))
    return rows


def sample(x, y, tile_colours):
    # Five tiles of 40 x 40 with a gap of 6, rounded corners of 8.
    for i, colour in enumerate(tile_colours):
        left, top = 2 + i * 46, 5
        r = 8.0
        cx = min(max(x, left + r), left + 40 - r)
        cy = min(max(y, top + r), top + 40 - r)
        if (x - cx) ** 2 + (y - cy) ** 2 <= r * r and left <= x <= left + 40 and top <= y <= top + 40:
            # a white swoosh across the band
            wave = 27 + 9 * math.sin(x / 230.0 * 2 * math.pi)
            if abs(y - wave) <= 2.0:
                return (255, 255, 255)
            return colour
    return None


def write(name, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
    png += chunk(b"IEND", b"")
    open(os.path.join(HERE, name), "wb").write(png)


write("blue-bar.png", picture([(165, 181, 231), (120, 140, 210), (60, 80, 180), (0, 40, 160), (0, 0, 153)]))
write("blue-bar-foreign.png", picture([(250, 200, 120), (240, 160, 80), (220, 110, 50), (180, 60, 40), (0, 0, 153)]))
