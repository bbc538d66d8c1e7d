"""Small PNG encoder and an RGBA canvas with soft shapes (standard library only)."""
import math
import struct
import zlib


def encode_png(width, height, rgba):
    """rgba: bytes-like of width*height*4. Deterministic output (fixed zlib level, no time chunk)."""
    raw = bytearray()
    stride = width * 4
    for y in range(height):
        raw.append(0)
        raw += rgba[y * stride:(y + 1) * stride]

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def _clamp01(v):
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


class Canvas:
    """Float RGBA canvas, straight alpha, drawn with anti-aliased shapes."""

    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.w = width
        self.h = height
        self.px = [list(fill) for _ in range(width * height)]

    def blend(self, x, y, color, coverage):
        if coverage <= 0.0 or x < 0 or y < 0 or x >= self.w or y >= self.h:
            return
        a = _clamp01(color[3] * coverage)
        p = self.px[y * self.w + x]
        out_a = a + p[3] * (1 - a)
        if out_a <= 1e-6:
            return
        for i in range(3):
            p[i] = (color[i] * a + p[i] * p[3] * (1 - a)) / out_a
        p[3] = out_a

    def shape(self, sdf, color, bbox, soft=1.0):
        """Fills where the signed distance (in pixels, negative inside) is below zero, edge softened."""
        x0, y0, x1, y1 = bbox
        x0 = max(0, int(math.floor(x0)) - 2)
        y0 = max(0, int(math.floor(y0)) - 2)
        x1 = min(self.w - 1, int(math.ceil(x1)) + 2)
        y1 = min(self.h - 1, int(math.ceil(y1)) + 2)
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                d = sdf(x + 0.5, y + 0.5)
                cov = _clamp01(0.5 - d / soft)
                if cov > 0:
                    self.blend(x, y, color, cov)

    def ellipse(self, cx, cy, rx, ry, color, soft=1.0, angle=0.0):
        ca, sa = math.cos(angle), math.sin(angle)

        def sdf(x, y):
            dx, dy = x - cx, y - cy
            u = dx * ca + dy * sa
            v = -dx * sa + dy * ca
            k = math.sqrt((u / rx) ** 2 + (v / ry) ** 2)
            return (k - 1.0) * min(rx, ry)

        r = max(rx, ry)
        self.shape(sdf, color, (cx - r, cy - r, cx + r, cy + r), soft)

    def rounded_rect(self, x0, y0, x1, y1, radius, color, soft=1.0):
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        hx, hy = (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

        def sdf(x, y):
            qx = abs(x - cx) - hx
            qy = abs(y - cy) - hy
            outside = math.hypot(max(qx, 0), max(qy, 0))
            return outside + min(max(qx, qy), 0) - radius

        self.shape(sdf, color, (x0, y0, x1, y1), soft)

    def arc(self, cx, cy, r, a0, a1, thickness, color, soft=1.0):
        """A stroke along a circle from angle a0 to a1 (radians, y down), round caps."""
        def sdf(x, y):
            ang = math.atan2(y - cy, x - cx)
            best = 1e9
            # distance to the arc when the angle is inside, else to the caps
            t = ang
            while t < a0:
                t += 2 * math.pi
            if t <= a1:
                best = abs(math.hypot(x - cx, y - cy) - r)
            for a in (a0, a1):
                px, py = cx + r * math.cos(a), cy + r * math.sin(a)
                best = min(best, math.hypot(x - px, y - py))
            return best - thickness / 2

        self.shape(sdf, color, (cx - r - thickness, cy - r - thickness, cx + r + thickness, cy + r + thickness), soft)

    def polygon(self, pts, color, soft=1.2):
        """Fills a closed polygon (any winding) with an anti-aliased edge."""
        def sdf(x, y):
            inside = False
            best = 1e9
            j = len(pts) - 1
            for i in range(len(pts)):
                xi, yi = pts[i]
                xj, yj = pts[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi + 1e-12) + xi:
                    inside = not inside
                ex, ey = xj - xi, yj - yi
                t = max(0, min(1, ((x - xi) * ex + (y - yi) * ey) / (ex * ex + ey * ey + 1e-12)))
                best = min(best, math.hypot(x - xi - ex * t, y - yi - ey * t))
                j = i
            return -best if inside else best
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        self.shape(sdf, color, (min(xs), min(ys), max(xs), max(ys)), soft)

    def fill(self, color):
        for p in self.px:
            p[:] = list(color)

    def tobytes(self):
        out = bytearray(self.w * self.h * 4)
        for i, p in enumerate(self.px):
            out[i * 4 + 0] = int(round(_clamp01(p[0]) * 255))
            out[i * 4 + 1] = int(round(_clamp01(p[1]) * 255))
            out[i * 4 + 2] = int(round(_clamp01(p[2]) * 255))
            out[i * 4 + 3] = int(round(_clamp01(p[3]) * 255))
        return bytes(out)

    def png(self):
        return encode_png(self.w, self.h, self.tobytes())
