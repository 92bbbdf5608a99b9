"""A tiny RGBA canvas and PNG writer (standard library only)."""
import struct
import zlib


class Canvas:
    """RGBA pixels, origin top-left, y down (as PNG stores them)."""

    def __init__(self, width, height):
        self.w = width
        self.h = height
        self.px = [[(0, 0, 0, 0)] * width for _ in range(height)]

    def get(self, x, y):
        return self.px[y][x]

    def set(self, x, y, rgba):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = tuple(int(max(0, min(255, round(v)))) for v in rgba)

    def blend(self, x, y, rgb, alpha=1.0):
        """Source-over blend of an opaque colour with coverage `alpha` (0..1)."""
        if not (0 <= x < self.w and 0 <= y < self.h) or alpha <= 0:
            return
        alpha = min(1.0, alpha)
        r0, g0, b0, a0 = self.px[y][x]
        a0 /= 255.0
        a = alpha + a0 * (1 - alpha)
        if a <= 0:
            return
        r = (rgb[0] * alpha + r0 * a0 * (1 - alpha)) / a
        g = (rgb[1] * alpha + g0 * a0 * (1 - alpha)) / a
        b = (rgb[2] * alpha + b0 * a0 * (1 - alpha)) / a
        self.set(x, y, (r, g, b, a * 255))

    def rect(self, x0, y0, x1, y1, rgb, alpha=1.0):
        """Fills x0 <= x < x1, y0 <= y < y1."""
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.blend(x, y, rgb, alpha)

    def clear(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = (0, 0, 0, 0)

    def save(self, path):
        raw = bytearray()
        for row in self.px:
            raw.append(0)  # filter: none
            for p in row:
                raw.extend(p)

        def chunk(tag, data):
            body = tag + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        ihdr = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)
