# Shared by the scripts that draw the program's pictures under res/: a shape function rendered
# with supersampling into RGBA rows, and a minimal PNG writer, so no imaging library is needed.
import struct, zlib


def render(width, height, sample, samples_per_edge, opacity=None):
    """Rows of RGBA pixels; `sample(x, y)` gives a colour or None, `opacity(px)` fades columns."""
    ss = samples_per_edge
    rows = []
    for py in range(height):
        row = bytearray([0])
        for px in range(width):
            acc = [0, 0, 0]
            hits = 0
            for sy in range(ss):
                for sx in range(ss):
                    c = sample(px + (sx + 0.5) / ss, py + (sy + 0.5) / ss)
                    if c is not None:
                        hits += 1
                        for i in range(3):
                            acc[i] += c[i]
            if hits:
                alpha = 255 * hits / (ss * ss) if opacity is None else 255 * opacity(px) * hits / (ss * ss)
                row += bytes([acc[0] // hits, acc[1] // hits, acc[2] // hits, round(alpha)])
            else:
                row += bytes([0, 0, 0, 0])
        rows.append(bytes(row))
    return width, height, rows


def write_png(path, picture):
    width, height, rows = picture

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


def render_scaled(scale, width, height, sample, samples_per_edge, opacity=None):
    """The picture of render() drawn at `scale` times its pixels (the set for denser screens):
    the same shape sampled at the finer grid, so edges stay sharp instead of doubled."""
    fade = None if opacity is None else (lambda px: opacity(px / scale))
    return render(width * scale, height * scale, lambda x, y: sample(x / scale, y / scale), samples_per_edge, fade)


def write_png_set(path, width, height, sample, samples_per_edge, opacity=None):
    """`path` at its size and `name@2x.png` beside it at twice the pixels."""
    write_png(path, render(width, height, sample, samples_per_edge, opacity))
    root, ext = path.rsplit(".", 1)
    write_png(root + "@2x." + ext, render_scaled(2, width, height, sample, samples_per_edge, opacity))
