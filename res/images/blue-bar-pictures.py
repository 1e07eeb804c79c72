# Draws the two pictures of the blue view bar (230 x 50, RGBA PNGs): a band of rounded tiles in
# the program's blues that fades in from the left, with a white swoosh.
#   blue-bar.png (359)          the standard picture
#   blue-bar-foreign.png (361)  the picture of markets outside Germany, Austria and Switzerland:
#                               the same band in warmer tones
import math
import os, sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from artwork import write_png_set  # noqa: E402

SS = 4
WIDTH, HEIGHT = 230, 50
HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, tile_colours):
    # The band fades in over its first 90 columns. With name@2x.png of twice the pixels for
    # screens at a device scale of 2.
    write_png_set(os.path.join(HERE, name), WIDTH, HEIGHT, lambda x, y: sample(x, y, tile_colours), SS,
                  lambda px: min(1.0, px / 90.0))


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


write("blue-bar.png", [(165, 181, 231), (120, 140, 210), (60, 80, 180), (0, 40, 160), (0, 0, 153)])
write("blue-bar-foreign.png", [(250, 200, 120), (240, 160, 80), (220, 110, 50), (180, 60, 40), (0, 0, 153)])
