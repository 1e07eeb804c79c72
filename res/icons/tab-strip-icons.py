# Draws the pictures of the customer tab strip (RGBA PNGs, supersampled shapes; each with a
# name@2x.png of twice the pixels for screens at a device scale of 2):
#   tab-close.png (icon 277, 14 x 14)       grey cross, the close button on the selected tab
#   tab-close-hover.png (icon 152, 14 x 14) white cross on a dark-blue disc, the same hovered
#   tab-add.png (366, 24 x 13)              two 12 x 13 plus signs side by side: normal, hovered
#   settings.png (icon 312, 23 x 22)        dark-blue cog wheel, the settings button
#   settings-busy.png (icon 313, 23 x 22)   the same greyed while the settings open
import math
import os, sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from artwork import write_png_set  # noqa: E402

SS = 8
HERE = os.path.dirname(os.path.abspath(__file__))
DARK_BLUE = (0, 0, 153)
GREY = (102, 102, 102)
LIGHT_GREY = (170, 170, 170)
WHITE = (255, 255, 255)


def write(name, width, height, sample):
    write_png_set(os.path.join(HERE, name), width, height, sample, SS)


def near_segment(x, y, ax, ay, bx, by, half_width):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) <= half_width


def cross(x, y, lo, hi, half_width):
    return near_segment(x, y, lo, lo, hi, hi, half_width) or near_segment(x, y, lo, hi, hi, lo, half_width)


def close_normal(x, y):
    return GREY if cross(x, y, 3.5, 10.5, 1.0) else None


def close_hover(x, y):
    if math.hypot(x - 7, y - 7) > 6.8:
        return None
    return WHITE if cross(x, y, 4.2, 9.8, 1.0) else DARK_BLUE


def plus(colour):
    def sample(x, y):
        x %= 12
        if (5.0 <= x <= 7.0 and 2.5 <= y <= 10.5) or (2.0 <= x <= 10.0 and 5.5 <= y <= 7.5):
            return colour
        return None
    return sample


def add_tab(x, y):
    return plus(GREY if x < 12 else DARK_BLUE)(x, y)


def cog(colour):
    def sample(x, y):
        cx, cy = 11.5, 11.0
        r = math.hypot(x - cx, y - cy)
        angle = math.atan2(y - cy, x - cx)
        # eight teeth: the outline swings between 7.2 and 9.8
        outer = 7.2 + (2.6 if math.cos(8 * angle) > 0.15 else 0.0)
        if 3.0 <= r <= outer:
            return colour
        return None
    return sample


write("tab-close.png", 14, 14, close_normal)
write("tab-close-hover.png", 14, 14, close_hover)
write("tab-add.png", 24, 13, add_tab)
write("settings.png", 23, 22, cog(DARK_BLUE))
write("settings-busy.png", 23, 22, cog(LIGHT_GREY))
