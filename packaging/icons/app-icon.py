# Draws the program's desktop icon in the sizes desktops ask of the hicolor theme: the login
# dialog's picture (res/icons/login-icon.py), drawn again at each size rather than scaled as pixels.
# velmora.svg beside it is the same picture in the same shapes, for any size.
import os
import runpy
import sys

here = os.path.dirname(os.path.abspath(__file__))
res = os.path.join(os.path.dirname(os.path.dirname(here)), "res")
sys.path.insert(0, res)
from artwork import render, write_png  # noqa: E402

# The login picture's script writes its own 32 x 32 file when loaded; keep that from happening
# here by lending it a writer that does nothing.
import artwork  # noqa: E402

original_write = artwork.write_png
artwork.write_png = lambda path, picture: None
login_icon = runpy.run_path(os.path.join(res, "icons", "login-icon.py"))
artwork.write_png = original_write

SIZES = (16, 24, 32, 48, 64, 128, 256)

for size in SIZES:
    scale = login_icon["SIZE"] / size
    samples = max(2, 8 * 32 // size)
    picture = render(size, size, lambda x, y: login_icon["sample"](x * scale, y * scale), samples)
    write_png(os.path.join(here, f"velmora-{size}.png"), picture)
