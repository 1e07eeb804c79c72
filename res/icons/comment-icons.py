# Draws the pictures of the hotel comments (RGBA PNGs, supersampled shapes):
#   comment-icons.png (373, 96 x 16)   six 16 x 16 icons side by side:
#       0 document with a red cross (an icon that does not exist)
#       1 blue speech bubble (a commented hotel)
#       2 waste bin (delete a comment)
#       3 letter K, 4 letter I, 5 letter E (the categories, white on coloured discs)
#   comment-busy.png (375, 600 x 50)   twelve 50 x 50 frames of a turning ring of dots
import math
import os, sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from artwork import write_png_set  # noqa: E402

SS = 8
HERE = os.path.dirname(os.path.abspath(__file__))
WHITE = (255, 255, 255)
GREY = (110, 110, 110)
LIGHT = (235, 235, 235)
RED = (200, 20, 20)
BLUE = (30, 90, 200)
CATEGORY_COLOURS = [(190, 110, 0), (0, 130, 60), (30, 90, 200)]


def near_segment(x, y, ax, ay, bx, by, half_width):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) <= half_width


def document_with_cross(x, y):
    if near_segment(x, y, 5, 6, 13, 14, 1.1) or near_segment(x, y, 5, 14, 13, 6, 1.1):
        return RED
    if 2 <= x <= 12 and 1 <= y <= 15:
        if x < 3 or x > 11 or y < 2 or y > 14:
            return GREY
        return LIGHT
    return None


def speech_bubble(x, y):
    inside = ((x - 8) / 7.2) ** 2 + ((y - 6.5) / 5.5) ** 2 <= 1
    tail = near_segment(x, y, 4.5, 10, 3, 15, 1.3)
    if not (inside or tail):
        return None
    if inside and (near_segment(x, y, 4.5, 5, 11.5, 5, 0.6) or near_segment(x, y, 4.5, 8, 9.5, 8, 0.6)):
        return WHITE
    return BLUE


def waste_bin(x, y):
    if 2 <= x <= 14 and 3 <= y <= 4.5 or 6 <= x <= 10 and 1.5 <= y <= 3:
        return GREY
    if 3.5 <= x <= 12.5 and 5 <= y <= 15:
        if x < 4.8 or x > 11.2 or y > 13.8:
            return GREY
        if any(abs(x - column) < 0.6 for column in (6.5, 8, 9.5)) and 6.5 <= y <= 12.5:
            return GREY
        return LIGHT
    return None


def letter(strokes, colour):
    def sample(x, y):
        if math.hypot(x - 8, y - 8) > 7.6:
            return None
        if any(near_segment(x, y, *stroke, 1.0) for stroke in strokes):
            return WHITE
        return colour
    return sample


LETTER_K = [(5.5, 3.5, 5.5, 12.5), (10.5, 3.5, 6, 8.3), (6.8, 7.6, 10.8, 12.5)]
LETTER_I = [(8, 3.5, 8, 12.5), (6, 3.5, 10, 3.5), (6, 12.5, 10, 12.5)]
LETTER_E = [(5.5, 3.5, 5.5, 12.5), (5.5, 3.5, 10.5, 3.5), (5.5, 8, 9.5, 8), (5.5, 12.5, 10.5, 12.5)]

ICONS = [document_with_cross, speech_bubble, waste_bin, letter(LETTER_K, CATEGORY_COLOURS[0]),
         letter(LETTER_I, CATEGORY_COLOURS[1]), letter(LETTER_E, CATEGORY_COLOURS[2])]


def strip(x, y):
    index = int(x // 16)
    return ICONS[index](x - 16 * index, y) if index < len(ICONS) else None


FRAMES = 12


def busy(x, y):
    frame = int(x // 50)
    fx, fy = x - 50 * frame, y
    for dot in range(FRAMES):
        angle = 2 * math.pi * dot / FRAMES
        cx, cy = 25 + 16 * math.cos(angle), 25 + 16 * math.sin(angle)
        if math.hypot(fx - cx, fy - cy) <= 3.2:
            # The dot at the frame's position is darkest; the trail fades behind it.
            age = (frame - dot) % FRAMES
            shade = min(220, 40 + age * 16)
            return (shade, shade, min(255, shade + 30))
    return None


# Each with name@2x.png of twice the pixels for screens at a device scale of 2.
write_png_set(os.path.join(HERE, "comment-icons.png"), 16 * len(ICONS), 16, strip, SS)
write_png_set(os.path.join(HERE, "comment-busy.png"), 50 * FRAMES, 50, busy, 4)
