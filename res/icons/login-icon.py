# Draws the login icon (32 x 32, RGBA): a rounded blue tile with a person and a golden key.
import math
import os, sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from artwork import write_png_set  # noqa: E402

SIZE = 32
SS = 8  # samples per pixel edge

def inside_rounded_square(x, y):
    r = 6.0
    lo, hi = 1.0, 31.0
    cx = min(max(x, lo + r), hi - r)
    cy = min(max(y, lo + r), hi - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r and lo <= x <= hi and lo <= y <= hi

def head(x, y):
    return (x - 13.0) ** 2 + (y - 11.0) ** 2 <= 5.2 ** 2

def body(x, y):
    # upper half of an ellipse, cut by the tile's bottom edge
    return y >= 18.0 and ((x - 13.0) / 9.5) ** 2 + ((y - 28.5) / 10.5) ** 2 <= 1.0 and y <= 28.5

def key(x, y):
    ring = (x - 22.5) ** 2 + (y - 20.5) ** 2
    if 2.0 ** 2 <= ring <= 4.3 ** 2:
        return True
    # shaft and two teeth, slanting down to the right
    if 24.5 <= x <= 29.5 and 23.0 <= y <= 25.0 and x - y >= -1.5:
        return False
    if 25.0 <= y <= 27.0 and 24.0 <= x <= 29.0:
        return False
    if 21.5 <= x <= 23.5 and 24.5 <= y <= 30.0:
        return True
    if 23.5 <= x <= 26.0 and 26.0 <= y <= 27.5:
        return True
    if 23.5 <= x <= 25.5 and 28.5 <= y <= 30.0:
        return True
    return False

TILE_TOP = (0, 122, 184)
TILE_BOTTOM = (0, 78, 128)
PERSON = (255, 255, 255)
KEY = (255, 196, 40)
KEY_EDGE = (150, 100, 0)

def sample(x, y):
    if not inside_rounded_square(x, y):
        return None
    if key(x, y):
        return KEY
    if head(x, y) or body(x, y):
        return PERSON
    t = (y - 1.0) / 30.0
    return tuple(round(a + (b - a) * t) for a, b in zip(TILE_TOP, TILE_BOTTOM))

# With login@2x.png of twice the pixels for screens at a device scale of 2.
write_png_set(os.path.join(os.path.dirname(os.path.abspath(__file__)), "login.png"), SIZE, SIZE, sample, SS)
