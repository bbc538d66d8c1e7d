"""The UI skin: rounded buttons with a pressed state, panels, popup frames, toggles, sliders, a
soft menu backdrop with sparkles and the icons of currencies, bonuses and settings.

Every picture is drawn at twice the size it shows at 1280 x 720, so it stays crisp on larger
screens. Nine-slice borders (left, bottom, right, top, in pixels) go to SpriteBorders.json.
"""
import math

from .png import Canvas

# Button colours: top and bottom of the gradient, and the rim. Texts on them are deep plum.
BUTTONS = {
    "Pink": ((1.0, 0.78, 0.87), (1.0, 0.62, 0.78), (0.93, 0.45, 0.64)),
    "Blue": ((0.78, 0.9, 1.0), (0.6, 0.8, 1.0), (0.42, 0.62, 0.92)),
    "Green": ((0.8, 0.96, 0.74), (0.63, 0.9, 0.58), (0.42, 0.74, 0.4)),
    "Yellow": ((1.0, 0.95, 0.66), (1.0, 0.86, 0.42), (0.92, 0.7, 0.25)),
    "Lilac": ((0.9, 0.84, 1.0), (0.8, 0.7, 1.0), (0.62, 0.5, 0.9)),
    "White": ((1.0, 1.0, 1.0), (0.95, 0.95, 0.98), (0.8, 0.78, 0.88)),
    # the one strong button: white text on it
    "Purple": ((0.5, 0.3, 0.76), (0.4, 0.2, 0.64), (0.3, 0.13, 0.5)),
}
TEXT_DARK = (0.24, 0.12, 0.31)   # deep plum, 4.5:1 or better on every pastel here
TEXT_LIGHT = (1.0, 1.0, 1.0)


def _mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def _rrect_sdf(cx, cy, hx, hy, r):
    def sdf(x, y):
        qx = abs(x - cx) - (hx - r)
        qy = abs(y - cy) - (hy - r)
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return sdf


def _gradient_fill(c, sdf, bbox, top, bottom, y0, y1, soft=1.2):
    x0, ya, x1, yb = bbox
    for y in range(max(0, int(ya) - 2), min(c.h, int(yb) + 3)):
        t = min(1.0, max(0.0, (y - y0) / max(1.0, y1 - y0)))
        col = _mix(top, bottom, t) + (1.0,)
        for x in range(max(0, int(x0) - 2), min(c.w, int(x1) + 3)):
            d = sdf(x + 0.5, y + 0.5)
            cov = min(1.0, max(0.0, 0.5 - d / soft))
            if cov > 0:
                c.blend(x, y, col, cov)


def _shadow(c, cx, cy, hx, hy, r, blur, alpha, col=(0.35, 0.2, 0.45)):
    sdf = _rrect_sdf(cx, cy, hx, hy, r)
    for y in range(c.h):
        for x in range(c.w):
            d = sdf(x + 0.5, y + 0.5)
            if d < blur:
                a = alpha * (1 - max(0.0, d) / blur) ** 2
                c.blend(x, y, col + (1.0,), a)


def button(name, pressed=False, size=160, radius=56):
    top, bottom, rim = BUTTONS[name]
    if pressed:
        top, bottom, rim = (_mix(v, (0.3, 0.2, 0.35), 0.14) for v in (top, bottom, rim))
    c = Canvas(size, size)
    pad = 8
    cx, cy = size / 2, size / 2 - 4
    hx, hy = size / 2 - pad, size / 2 - pad - 4
    drop = 2 if pressed else 6
    _shadow(c, cx, cy + drop, hx, hy, radius, 8, 0.28)
    # the rim underneath shows as a darker lower edge (a soft 3D look)
    rim_sdf = _rrect_sdf(cx, cy + (2 if pressed else 5), hx, hy, radius)
    c.shape(rim_sdf, rim + (1.0,), (cx - hx, cy - hy, cx + hx, cy + hy + 6), 1.2)
    face = _rrect_sdf(cx, cy, hx, hy, radius)
    _gradient_fill(c, face, (cx - hx, cy - hy, cx + hx, cy + hy), top, bottom, cy - hy, cy + hy)
    # a glossy band near the top
    gloss = _rrect_sdf(cx, cy - hy * 0.55, hx - 14, hy * 0.28, radius * 0.5)
    # (fainter on the strong button, whose white text crosses it)
    shine = 0.1 if name == "Purple" else 0.35
    c.shape(gloss, (1, 1, 1, shine if not pressed else shine / 2), (cx - hx, cy - hy, cx + hx, cy), 3.0)
    return c, (64, 64, 64, 64)


def panel(size=192, radius=64, fill=(1.0, 0.99, 1.0), edge=(0.86, 0.78, 0.96)):
    c = Canvas(size, size)
    cx, cy = size / 2, size / 2 - 3
    hx, hy = size / 2 - 14, size / 2 - 16
    _shadow(c, cx, cy + 6, hx, hy, radius, 12, 0.22)
    c.shape(_rrect_sdf(cx, cy, hx, hy, radius), edge + (1.0,), (0, 0, size, size), 1.2)
    c.shape(_rrect_sdf(cx, cy, hx - 6, hy - 6, radius - 6), fill + (1.0,), (0, 0, size, size), 1.2)
    return c, (80, 80, 80, 80)


def popup_frame(size=256, radius=72):
    c = Canvas(size, size)
    cx, cy = size / 2, size / 2 - 4
    hx, hy = size / 2 - 18, size / 2 - 22
    _shadow(c, cx, cy + 8, hx, hy, radius, 16, 0.3)
    _gradient_fill(c, _rrect_sdf(cx, cy, hx, hy, radius), (0, 0, size, size), (0.98, 0.7, 0.85), (0.78, 0.62, 0.98), cy - hy, cy + hy)
    c.shape(_rrect_sdf(cx, cy, hx - 10, hy - 10, radius - 10), (1.0, 0.99, 1.0, 1.0), (0, 0, size, size), 1.2)
    # little sparkles on the frame
    for (sx, sy) in ((cx - hx + 24, cy - hy + 24), (cx + hx - 26, cy + hy - 26)):
        _sparkle(c, sx, sy, 7, (1, 1, 1, 0.9))
    return c, (100, 100, 100, 100)


def _sparkle(c, x, y, r, col):
    c.ellipse(x, y, r * 0.28, r, col)
    c.ellipse(x, y, r, r * 0.28, col)
    c.ellipse(x, y, r * 0.35, r * 0.35, col)


def close_button(size=112):
    c = Canvas(size, size)
    cx = cy = size / 2
    c.ellipse(cx, cy + 4, size / 2 - 6, size / 2 - 6, (0.4, 0.15, 0.3, 0.25), soft=6)
    c.ellipse(cx, cy + 2, size / 2 - 10, size / 2 - 10, (0.86, 0.3, 0.5, 1))
    c.ellipse(cx, cy, size / 2 - 10, size / 2 - 10, (1.0, 0.5, 0.68, 1))
    c.ellipse(cx, cy - 14, size / 2 - 26, 12, (1, 1, 1, 0.3), soft=4)
    w = 9
    for ang in (math.pi / 4, -math.pi / 4):
        ca, sa = math.cos(ang), math.sin(ang)

        def sdf(x, y, ca=ca, sa=sa):
            u = (x - cx) * ca + (y - cy) * sa
            v = -(x - cx) * sa + (y - cy) * ca
            return _rrect_sdf(0, 0, 24, w, w)(u, v)
        c.shape(sdf, (1, 1, 1, 1), (0, 0, size, size), 1.2)
    return c, None


def toggle(on, w=192, h=104):
    c = Canvas(w, h)
    r = h / 2 - 10
    track = (0.55, 0.85, 0.55) if on else (0.82, 0.8, 0.88)
    _shadow(c, w / 2, h / 2 + 3, w / 2 - 10, r, r, 6, 0.2)
    c.shape(_rrect_sdf(w / 2, h / 2, w / 2 - 10, r, r), track + (1.0,), (0, 0, w, h), 1.2)
    kx = w - 10 - r if on else 10 + r
    c.ellipse(kx, h / 2 + 3, r - 5, r - 5, (0.3, 0.2, 0.35, 0.25), soft=4)
    c.ellipse(kx, h / 2, r - 6, r - 6, (1, 1, 1, 1))
    if on:  # a tick reads as "on" without colour too
        c.arc(kx - 2, h / 2 - 16, 22, math.pi * 0.3, math.pi * 0.75, 7, (0.35, 0.7, 0.35, 1))
    return c, None


def slider_background(w=96, h=48):
    c = Canvas(w, h)
    c.shape(_rrect_sdf(w / 2, h / 2, w / 2 - 4, h / 2 - 8, h / 2 - 8), (0.86, 0.82, 0.94, 1), (0, 0, w, h), 1.2)
    c.shape(_rrect_sdf(w / 2, h / 2 + 2, w / 2 - 8, h / 2 - 13, h / 2 - 13), (0.93, 0.9, 0.98, 1), (0, 0, w, h), 1.2)
    return c, (24, 24, 24, 24)


def slider_fill(w=96, h=48):
    c = Canvas(w, h)
    _gradient_fill(c, _rrect_sdf(w / 2, h / 2, w / 2 - 4, h / 2 - 8, h / 2 - 8), (0, 0, w, h),
                   (1.0, 0.72, 0.86), (0.86, 0.5, 0.8), 8, h - 8)
    return c, (24, 24, 24, 24)


def slider_handle(size=96):
    c = Canvas(size, size)
    cx = cy = size / 2
    c.ellipse(cx, cy + 4, size / 2 - 8, size / 2 - 8, (0.3, 0.2, 0.4, 0.25), soft=5)
    c.ellipse(cx, cy, size / 2 - 10, size / 2 - 10, (0.62, 0.42, 0.88, 1))
    c.ellipse(cx, cy, size / 2 - 18, size / 2 - 18, (1, 1, 1, 1))
    c.ellipse(cx, cy, 10, 10, (1.0, 0.6, 0.8, 1))
    return c, None


def backdrop(w=640, h=360, seed=7):
    """A soft lilac-to-peach gradient with round glows and sparkles."""
    c = Canvas(w, h)
    top, mid, bottom = (0.8, 0.78, 1.0), (0.98, 0.8, 0.93), (1.0, 0.89, 0.8)
    for y in range(h):
        t = y / (h - 1)
        col = _mix(top, mid, t * 2) if t < 0.5 else _mix(mid, bottom, (t - 0.5) * 2)
        for x in range(w):
            p = c.px[y * w + x]
            p[0], p[1], p[2], p[3] = col[0], col[1], col[2], 1.0
    rnd = _Rand(seed)
    for _ in range(9):
        x, y, r = rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(40, 110)
        _glow(c, x, y, r, (1, 1, 1, 0.16), soft=r * 0.8)
    for _ in range(46):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        r = rnd.uniform(2.5, 6.5)
        _sparkle(c, x, y, r, (1, 1, 1, rnd.uniform(0.55, 0.95)))
    return c, None


def _glow(c, x, y, r, col, soft):
    """A round glow whose soft edge fades out in full: drawn over its whole reach, not cut at its
    radius (which leaves square patches on the backdrop)."""
    def sdf(px, py):
        return math.hypot(px - x, py - y) - r
    reach = r + soft / 2 + 1
    c.shape(sdf, col, (x - reach, y - reach, x + reach, y + reach), soft)


def progress_bar(fill, w=1280, h=72):
    """The loading bar's track or its fill, drawn at the bar's full size: the bar fills by
    cutting the picture, so its rounded ends keep their shape."""
    c = Canvas(w, h)
    r = h / 2 - 6
    if fill:
        _gradient_fill(c, _rrect_sdf(w / 2, h / 2, w / 2 - 6, r, r), (0, 0, w, h),
                       (1.0, 0.8, 0.5), (0.98, 0.55, 0.62), 6, h - 6)
        c.shape(_rrect_sdf(w / 2, h / 2 - r * 0.45, w / 2 - 24, r * 0.28, r * 0.28), (1, 1, 1, 0.35),
                (0, 0, w, h / 2), 3.0)
    else:
        c.shape(_rrect_sdf(w / 2, h / 2 + 2, w / 2 - 2, r + 4, r + 4), (0.35, 0.2, 0.45, 0.2), (0, 0, w, h), 3.0)
        c.shape(_rrect_sdf(w / 2, h / 2, w / 2 - 2, r + 4, r + 4), (0.62, 0.5, 0.86, 1), (0, 0, w, h), 1.2)
        c.shape(_rrect_sdf(w / 2, h / 2, w / 2 - 6, r, r), (0.95, 0.92, 1.0, 1), (0, 0, w, h), 1.2)
    return c, None


class _Rand:
    """A tiny fixed generator so the picture never changes between runs or Python versions."""

    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFF

    def next(self):
        self.s = (1103515245 * self.s + 12345) & 0x7FFFFFFF
        return self.s / 0x7FFFFFFF

    def uniform(self, a, b):
        return a + (b - a) * self.next()


# ---- icons (128 x 128) ---------------------------------------------------------------------------

def _star_pts(cx, cy, r, inner=0.45, n=5, rot=-math.pi / 2):
    return [(cx + (r if k % 2 == 0 else r * inner) * math.cos(rot + k * math.pi / n),
             cy + (r if k % 2 == 0 else r * inner) * math.sin(rot + k * math.pi / n)) for k in range(2 * n)]


def _poly(c, pts, col, soft=1.2):
    c.polygon(pts, col, soft)


def _heart(c, cx, cy, r, col):
    """Two round lobes over a soft point: one signed distance, so edges stay smooth."""
    lobes = ((cx - 0.48 * r, cy - 0.28 * r), (cx + 0.48 * r, cy - 0.28 * r))
    lr = 0.56 * r
    tri = [(cx - 1.0 * r, cy - 0.12 * r), (cx + 1.0 * r, cy - 0.12 * r), (cx, cy + 0.95 * r)]

    def tri_sdf(x, y):
        inside = True
        best = 1e9
        for i in range(3):
            (x0, y0), (x1, y1) = tri[i], tri[(i + 1) % 3]
            ex, ey = x1 - x0, y1 - y0
            if (x - x0) * ey - (y - y0) * ex > 0:
                inside = False
            t = max(0, min(1, ((x - x0) * ex + (y - y0) * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(x - x0 - ex * t, y - y0 - ey * t))
        return -best if inside else best

    def sdf(x, y):
        d = min(math.hypot(x - lx, y - ly) - lr for lx, ly in lobes)
        return min(d, tri_sdf(x, y) - 0.12 * r)
    c.shape(sdf, col, (cx - 1.2 * r, cy - 1.0 * r, cx + 1.2 * r, cy + 1.2 * r))


def icon(kind):
    c = Canvas(128, 128)
    S = (0.3, 0.15, 0.35, 0.22)  # soft drop shadow
    if kind == "Coin":
        c.ellipse(64, 70, 50, 50, S, soft=6)
        c.ellipse(64, 66, 50, 50, (0.9, 0.6, 0.15, 1))
        c.ellipse(64, 62, 48, 48, (1.0, 0.8, 0.25, 1))
        c.ellipse(64, 62, 38, 38, (1.0, 0.88, 0.45, 1))
        _poly(c, _star_pts(64, 63, 24), (1.0, 0.75, 0.2, 1))
        c.ellipse(48, 44, 10, 6, (1, 1, 1, 0.6), angle=-0.6)
    elif kind == "Heart":
        _heart(c, 64, 70, 44, S)
        _heart(c, 64, 64, 44, (0.95, 0.25, 0.45, 1))
        _heart(c, 64, 62, 38, (1.0, 0.42, 0.58, 1))
        c.ellipse(46, 46, 10, 7, (1, 1, 1, 0.7), angle=-0.6)
    elif kind == "Energy":
        bolt = [(74, 10), (30, 72), (60, 72), (50, 118), (98, 52), (68, 52), (82, 10)]
        _poly(c, [(x, y + 4) for x, y in bolt], S)
        _poly(c, bolt, (1.0, 0.72, 0.15, 1))
        _poly(c, [(74, 18), (40, 66), (62, 66), (56, 98), (88, 58), (62, 58), (76, 18)], (1.0, 0.88, 0.35, 1))
    elif kind == "Like":
        c.ellipse(64, 68, 50, 50, S, soft=6)
        c.ellipse(64, 64, 50, 50, (0.55, 0.4, 0.95, 1))
        _heart(c, 64, 64, 26, (1, 1, 1, 1))
        _poly(c, _star_pts(94, 30, 14), (1.0, 0.85, 0.3, 1))
    elif kind == "Sound":
        _poly(c, [(24, 50), (44, 50), (70, 26), (70, 102), (44, 78), (24, 78)], (0.55, 0.4, 0.9, 1))
        c.arc(72, 64, 20, -math.pi / 3.2, math.pi / 3.2, 8, (0.55, 0.4, 0.9, 1))
        c.arc(72, 64, 36, -math.pi / 3.2, math.pi / 3.2, 8, (0.55, 0.4, 0.9, 1))
    elif kind == "Music":
        col = (1.0, 0.45, 0.65, 1)
        c.ellipse(42, 92, 18, 14, col, angle=-0.35)
        c.ellipse(90, 80, 18, 14, col, angle=-0.35)
        c.rounded_rect(52, 26, 62, 92, 4, col)
        c.rounded_rect(100, 16, 110, 80, 4, col)
        _poly(c, [(52, 24), (110, 12), (110, 34), (52, 46)], col)
    elif kind == "Notifications":
        col = (1.0, 0.72, 0.2, 1)
        c.ellipse(64, 60, 34, 38, col)
        c.rounded_rect(26, 66, 102, 92, 10, col)
        c.ellipse(64, 100, 12, 12, (0.95, 0.55, 0.15, 1))
        c.ellipse(64, 22, 8, 8, col)
        c.ellipse(52, 48, 8, 12, (1, 1, 1, 0.5), angle=0.3)
    elif kind == "Language":
        c.ellipse(64, 64, 48, 48, (0.35, 0.7, 1.0, 1))
        for blob in ((48, 46, 18, 14), (78, 70, 20, 16), (46, 84, 12, 10), (86, 40, 10, 8)):
            c.ellipse(*blob, (0.5, 0.85, 0.45, 1))
        c.arc(64, 64, 48, 0, 2 * math.pi - 0.01, 5, (0.25, 0.5, 0.85, 1))
    elif kind == "ExtraMove":
        c.ellipse(64, 68, 50, 50, S, soft=6)
        c.ellipse(64, 64, 50, 50, (0.4, 0.8, 0.55, 1))
        c.rounded_rect(56, 36, 72, 92, 6, (1, 1, 1, 1))
        c.rounded_rect(36, 56, 92, 72, 6, (1, 1, 1, 1))
    elif kind == "ExtraTime":
        c.ellipse(64, 68, 50, 50, S, soft=6)
        c.ellipse(64, 64, 50, 50, (0.4, 0.65, 1.0, 1))
        c.ellipse(64, 64, 38, 38, (1, 1, 1, 1))
        c.rounded_rect(60, 36, 68, 68, 4, (0.3, 0.35, 0.6, 1))
        c.rounded_rect(60, 60, 88, 68, 4, (0.3, 0.35, 0.6, 1))
    elif kind == "Hints":
        c.ellipse(64, 52, 34, 34, (1.0, 0.9, 0.35, 1))
        c.rounded_rect(48, 78, 80, 104, 8, (0.7, 0.7, 0.8, 1))
        c.ellipse(52, 40, 9, 12, (1, 1, 1, 0.7), angle=0.4)
        for a in range(5):
            ang = math.pi * (1.1 + a * 0.2)
            c.ellipse(64 + 50 * math.cos(ang), 52 + 50 * math.sin(ang), 5, 5, (1.0, 0.85, 0.3, 1))
    elif kind == "StargleeHelp":
        _poly(c, _star_pts(64, 66, 50), S)
        _poly(c, _star_pts(64, 62, 50), (1.0, 0.75, 0.2, 1))
        _poly(c, _star_pts(64, 62, 38), (1.0, 0.9, 0.45, 1))
        c.ellipse(52, 66, 5, 7, (0.35, 0.2, 0.3, 1))
        c.ellipse(76, 66, 5, 7, (0.35, 0.2, 0.3, 1))
        c.arc(64, 72, 10, math.pi * 0.15, math.pi * 0.85, 4, (0.35, 0.2, 0.3, 1))
    elif kind == "Bomb":
        c.ellipse(60, 72, 40, 40, (0.35, 0.3, 0.5, 1))
        c.ellipse(48, 58, 10, 8, (1, 1, 1, 0.4), angle=-0.6)
        c.rounded_rect(78, 24, 92, 44, 4, (0.6, 0.5, 0.4, 1))
        _poly(c, _star_pts(96, 20, 14), (1.0, 0.7, 0.2, 1))
    elif kind == "ColorBomb":
        for k, col in enumerate(((1, 0.4, 0.55), (1, 0.8, 0.3), (0.45, 0.8, 1), (0.6, 0.9, 0.45))):
            a = k * math.pi / 2
            c.ellipse(64 + 18 * math.cos(a), 64 + 18 * math.sin(a), 30, 30, col + (1,))
        c.ellipse(64, 64, 18, 18, (1, 1, 1, 1))
    elif kind == "Lollipop":
        c.rounded_rect(60, 64, 68, 122, 4, (0.95, 0.92, 0.85, 1))
        c.ellipse(64, 50, 40, 40, (1.0, 0.45, 0.62, 1))
        c.arc(64, 50, 26, 0, 5.5, 8, (1, 1, 1, 1))
        c.arc(64, 50, 12, 0, 5.0, 7, (1, 1, 1, 1))
    elif kind == "Switch":
        col = (0.5, 0.45, 0.9, 1)
        _poly(c, [(24, 46), (84, 46), (84, 30), (108, 54), (84, 78), (84, 62), (24, 62)], col)
        _poly(c, [(104, 82), (44, 82), (44, 66), (20, 90), (44, 114), (44, 98), (104, 98)], (1.0, 0.5, 0.7, 1))
    elif kind == "Coins":  # a little pile: the bigger coin reward
        for (x, y) in ((40, 82), (88, 82), (64, 56)):
            c.ellipse(x, y + 6, 30, 30, S, soft=5)
            c.ellipse(x, y + 3, 30, 30, (0.9, 0.6, 0.15, 1))
            c.ellipse(x, y, 29, 29, (1.0, 0.8, 0.25, 1))
            c.ellipse(x, y, 22, 22, (1.0, 0.88, 0.45, 1))
            _poly(c, _star_pts(x, y + 1, 14), (1.0, 0.75, 0.2, 1))
        c.ellipse(54, 42, 7, 4, (1, 1, 1, 0.6), angle=-0.6)
    elif kind in STARS:  # the events' stars: gold for rewards, blue and pink for the two events
        outer, inner, shine = STARS[kind]
        _poly(c, _star_pts(64, 70, 54, inner=0.5), S)
        _poly(c, _star_pts(64, 66, 54, inner=0.5), outer)
        _poly(c, _star_pts(64, 68, 40, inner=0.5), inner)
        c.ellipse(50, 50, 9, 6, shine, angle=-0.6)
    elif kind == "Check":  # a reward already taken
        c.ellipse(64, 68, 48, 48, S, soft=6)
        c.ellipse(64, 64, 48, 48, (0.3, 0.72, 0.4, 1))
        c.ellipse(64, 60, 40, 40, (0.42, 0.82, 0.5, 1))
        c.polygon([(38, 64), (48, 54), (58, 66), (84, 40), (94, 50), (58, 86)], (1, 1, 1, 1))
    elif kind == "Sensitivity":  # a fingertip's touch with its ripples
        col = (0.4, 0.7, 0.95, 1)
        c.ellipse(64, 64, 14, 14, col)
        c.arc(64, 64, 30, 0, 2 * math.pi - 0.01, 7, col)
        c.arc(64, 64, 48, -math.pi * 0.8, -math.pi * 0.2, 7, col)
        c.arc(64, 64, 48, math.pi * 0.2, math.pi * 0.8, 7, col)
    elif kind == "Smile":  # the phone's idle face
        c.ellipse(64, 68, 50, 50, S, soft=6)
        c.ellipse(64, 64, 50, 50, (1.0, 0.8, 0.3, 1))
        c.ellipse(64, 62, 44, 44, (1.0, 0.88, 0.45, 1))
        c.ellipse(46, 52, 6, 9, (0.35, 0.2, 0.3, 1))
        c.ellipse(82, 52, 6, 9, (0.35, 0.2, 0.3, 1))
        c.arc(64, 66, 22, math.pi * 0.15, math.pi * 0.85, 7, (0.35, 0.2, 0.3, 1))
        c.ellipse(34, 74, 8, 5, (1.0, 0.55, 0.6, 0.8))
        c.ellipse(94, 74, 8, 5, (1.0, 0.55, 0.6, 0.8))
    elif kind == "Info":  # the phone has something to tell
        c.ellipse(64, 68, 50, 50, S, soft=6)
        c.ellipse(64, 64, 50, 50, (0.45, 0.6, 1.0, 1))
        c.ellipse(64, 36, 9, 9, (1, 1, 1, 1))
        c.rounded_rect(56, 54, 72, 98, 7, (1, 1, 1, 1))
    elif kind == "Menu":
        c.ellipse(64, 68, 50, 50, S, soft=6)
        c.ellipse(64, 64, 50, 50, (0.62, 0.45, 0.92, 1))
        for y in (44, 64, 84):
            c.rounded_rect(38, y - 6, 90, y + 6, 6, (1, 1, 1, 1))
    elif kind == "Hand":  # the tutorial's pointing finger
        skin, edge = (1.0, 0.86, 0.74, 1), (0.85, 0.55, 0.45, 1)
        c.rounded_rect(50, 8, 78, 80, 14, edge)
        c.rounded_rect(53, 11, 75, 78, 11, skin)
        c.ellipse(66, 88, 36, 30, edge)
        c.ellipse(66, 88, 33, 27, skin)
        c.ellipse(60, 20, 5, 7, (1, 1, 1, 0.6))
    else:
        raise ValueError(kind)
    return c, None


# Star colours: edge, face, shine.
STARS = {
    "Star": ((0.95, 0.6, 0.1, 1), (1.0, 0.82, 0.3, 1), (1, 1, 1, 0.7)),
    "Star Blue": ((0.25, 0.5, 0.95, 1), (0.5, 0.75, 1.0, 1), (1, 1, 1, 0.7)),
    "Star Pink": ((0.88, 0.3, 0.6, 1), (1.0, 0.6, 0.8, 1), (1, 1, 1, 0.7)),
}

ICONS = ["Coin", "Coins", "Heart", "Energy", "Like", "Star", "Star Blue", "Star Pink", "Check", "Sound", "Music", "Notifications", "Language",
         "Sensitivity", "Smile", "Info", "Menu", "Hand"]
# The bonuses' pictures, where the shop's presets name them.
BONUS_ICONS = ["ExtraMove", "ExtraTime", "Hints", "StargleeHelp", "Bomb", "ColorBomb", "Lollipop", "Switch"]


def all_sprites():
    """(resource path without extension, canvas, border or None)."""
    out = []
    for name in BUTTONS:
        c, b = button(name)
        out.append(("Sprites/UI/Button %s" % name, c, b))
        c, b = button(name, pressed=True)
        out.append(("Sprites/UI/Button %s Pressed" % name, c, b))
    c, b = panel()
    out.append(("Sprites/UI/Panel", c, b))
    c, b = panel(fill=(0.96, 0.93, 1.0), edge=(0.8, 0.7, 0.95))
    out.append(("Sprites/UI/Card", c, b))
    c, b = popup_frame()
    out.append(("Sprites/UI/Popup Frame", c, b))
    c, b = close_button()
    out.append(("Sprites/UI/Close", c, b))
    for on in (True, False):
        c, b = toggle(on)
        out.append(("Sprites/UI/Toggle %s" % ("On" if on else "Off"), c, b))
    for fn, name in ((slider_background, "Slider Background"), (slider_fill, "Slider Fill"), (slider_handle, "Slider Handle")):
        c, b = fn()
        out.append(("Sprites/UI/" + name, c, b))
    c, b = backdrop()
    out.append(("Sprites/UI/Backdrop", c, b))
    for fill, name in ((False, "Progress Back"), (True, "Progress Fill")):
        c, b = progress_bar(fill)
        out.append(("Sprites/UI/" + name, c, b))
    for k in ICONS:
        c, b = icon(k)
        out.append(("Sprites/Icons/" + k, c, b))
    for k in BONUS_ICONS:
        c, b = icon(k)
        out.append(("Sprites/Bonuses/" + k, c, b))
    return out


def write_all(out_root):
    """Writes every skin picture and SpriteBorders.json (nine-slice borders by resource path)."""
    import json
    import os
    written = []
    borders = {}
    for path, canvas, border in all_sprites():
        full = os.path.join(out_root, path + ".png")
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(canvas.png())
        written.append(path + ".png")
        if border:
            borders[path] = list(border)
    rel = "Sprites/UI/SpriteBorders.json"
    with open(os.path.join(out_root, rel), "w", encoding="utf-8", newline="\n") as f:
        f.write(json.dumps(borders, indent=2, sort_keys=True) + "\n")
    written.append(rel)
    return written
