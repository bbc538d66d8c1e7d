"""The salon's tile pictures: each fairy's hair styles on a little head, every jewel as the model
draws it (its kind's shape in its own metal and gem colours), the jewellery categories, the nail
sticker category and the round colour swatch. 128 x 128, transparent around the picture."""
import math

from . import fairy, fairy_files  # fairy_files calls back into this module, so its names are read late
from .png import Canvas

SIZE = 128
INK = (0.42, 0.24, 0.42)  # the soft plum outline of every picture
SKIN = (1.0, 0.86, 0.78)
NAIL = (1.0, 0.93, 0.95)
# a jewellery category sits on a pastel disc, so it reads apart from the jewels listed beside it
GROUP_DISC = (0.93, 0.87, 1.0)
# every category is drawn in gold and pink, a pairing that none of the three-jewel categories'
# items has, so a category never looks like one of its own jewels
GROUP_SAMPLE = 4


def _shade(col, k):
    return tuple(max(0.0, min(1.0, v * k)) for v in col[:3])


def _mixw(col, t):
    return tuple(v + (1.0 - v) * t for v in col[:3])


def _rgba(col, a=1.0):
    return tuple(col[:3]) + (a,)


def jewel_colours(index):
    """The metal and gem of jewel number index (from 1), as the jewel models pick them."""
    gems = fairy_files.GEMS
    return (fairy_files.GOLD if index % 2 == 0 else fairy_files.SILVER), gems[index % len(gems)]


# ---- shapes with an outline and a shine -----------------------------------------------------

def _ellipse_sdf(cx, cy, rx, ry, angle=0.0):
    ca, sa = math.cos(angle), math.sin(angle)

    def sdf(x, y):
        dx, dy = x - cx, y - cy
        u, v = dx * ca + dy * sa, -dx * sa + dy * ca
        return (math.sqrt((u / rx) ** 2 + (v / ry) ** 2) - 1.0) * min(rx, ry)
    return sdf


def _ring_sdf(cx, cy, rx, ry, thick):
    e = _ellipse_sdf(cx, cy, rx, ry)
    return lambda x, y: abs(e(x, y)) - thick / 2


def _outlined(c, sdf, bbox, col, line=2.5, outline=None):
    """Fills sdf in col with a darker rim around it."""
    ink = outline or _shade(col, 0.62)
    x0, y0, x1, y1 = bbox
    c.shape(lambda x, y: sdf(x, y) - line, _rgba(ink), (x0 - line, y0 - line, x1 + line, y1 + line))
    c.shape(sdf, _rgba(col), bbox)


def gem(c, cx, cy, rx, ry, col, angle=0.0, sparkle=True):
    """A glossy round gem."""
    r = max(rx, ry)
    _outlined(c, _ellipse_sdf(cx, cy, rx, ry, angle), (cx - r, cy - r, cx + r, cy + r), col)
    c.ellipse(cx + rx * 0.18, cy + ry * 0.3, rx * 0.62, ry * 0.5, _rgba(_shade(col, 0.86), 0.55), soft=4)
    c.ellipse(cx - rx * 0.34, cy - ry * 0.38, rx * 0.3, ry * 0.2, (1, 1, 1, 0.85), angle=-0.6)
    if sparkle:
        _sparkle(c, cx + rx * 0.55, cy - ry * 0.75, max(3.0, r * 0.28))


def _sparkle(c, x, y, r):
    """A four-point twinkle."""
    def sdf(px, py):
        dx, dy = abs(px - x), abs(py - y)
        return (math.sqrt(dx) + math.sqrt(dy) - math.sqrt(r)) * 2.0
    c.shape(sdf, (1, 1, 1, 0.95), (x - r, y - r, x + r, y + r))


def metal_arc(c, cx, cy, r, a0, a1, thick, metal):
    c.arc(cx, cy, r, a0, a1, thick + 5, _rgba(_shade(metal, 0.6)))
    c.arc(cx, cy, r, a0, a1, thick, _rgba(metal))
    c.arc(cx, cy, r - thick * 0.18, a0 + 0.15, a0 + (a1 - a0) * 0.45, max(1.5, thick * 0.3), (1, 1, 1, 0.7))


def metal_bead(c, cx, cy, r, metal):
    gem(c, cx, cy, r, r, metal, sparkle=False)


def _disc(c, col):
    c.ellipse(SIZE / 2, SIZE / 2 + 2, 60, 60, _rgba(_shade(col, 0.9), 0.55), soft=3)
    c.ellipse(SIZE / 2, SIZE / 2, 58, 58, _rgba(col))


# ---- the jewels, after their models ---------------------------------------------------------

def _earring(c, x, y, s, metal, stone):
    """A hook with a drop hanging from it."""
    metal_arc(c, x, y, 8 * s, -math.pi * 1.1, math.pi * 0.15, 4.5 * s, metal)
    metal_bead(c, x, y + 11 * s, 4.5 * s, metal)
    gem(c, x, y + 30 * s, 13 * s, 17 * s, stone)


def _necklace(c, metal, stone, s=1.0, cy=34.0):
    metal_arc(c, 64, cy, 44 * s, math.pi * 0.08, math.pi * 0.92, 5 * s, metal)
    for k in range(1, 8):  # a few links along the chain
        a = math.pi * (0.08 + 0.84 * k / 8)
        c.ellipse(64 + 44 * s * math.cos(a), cy + 44 * s * math.sin(a), 2.2 * s, 2.2 * s, (1, 1, 1, 0.6))
    metal_bead(c, 64, cy + 48 * s, 5 * s, metal)
    gem(c, 64, cy + 66 * s, 15 * s, 17 * s, stone)


def _barrette(c, metal, stone, s=1.0, cy=64.0):
    """Two rounded wings and a metal knot: a little bow."""
    for sx in (1, -1):
        gem(c, 64 + sx * 27 * s, cy, 26 * s, 19 * s, stone, angle=sx * 0.25, sparkle=sx > 0)
    metal_bead(c, 64, cy, 11 * s, metal)


def _ring(c, metal, stone, s=1.0):
    cx, cy = 64, 76
    r = 30 * s
    c.shape(_ring_sdf(cx, cy, r, r * 0.92, 10 * s + 5), _rgba(_shade(metal, 0.6)), (cx - r - 12, cy - r - 12, cx + r + 12, cy + r + 12))
    c.shape(_ring_sdf(cx, cy, r, r * 0.92, 10 * s), _rgba(metal), (cx - r - 8, cy - r - 8, cx + r + 8, cy + r + 8))
    c.arc(cx, cy, r - 1.5, math.pi * 0.7, math.pi * 1.2, 3 * s, (1, 1, 1, 0.7))
    # the setting and its stone on top of the band
    metal_bead(c, cx, cy - r + 2, 9 * s, metal)
    gem(c, cx, cy - r - 12 * s, 17 * s, 16 * s, stone)


def _bracelet(c, metal, stone, s=1.0):
    cx, cy, rx, ry = 64, 66, 46 * s, 26 * s
    c.shape(_ring_sdf(cx, cy, rx, ry, 9 * s + 5), _rgba(_shade(metal, 0.6)), (cx - rx - 10, cy - ry - 10, cx + rx + 10, cy + ry + 10))
    c.shape(_ring_sdf(cx, cy, rx, ry, 9 * s), _rgba(metal), (cx - rx - 8, cy - ry - 8, cx + rx + 8, cy + ry + 8))
    beads = sorted(((math.sin(a), a) for a in (k * math.pi / 3 + math.pi / 6 for k in range(6))))
    for depth, a in beads:  # the far beads first, smaller
        r = (8.5 + 3.0 * depth) * s
        gem(c, cx + rx * math.cos(a), cy + ry * math.sin(a), r, r, stone, sparkle=depth > 0.9)


def _fingertip(c, nail=NAIL):
    c.rounded_rect(30, 26, 98, 150, 32, _rgba(_shade(SKIN, 0.8)))
    c.rounded_rect(33, 29, 95, 150, 30, _rgba(SKIN))
    c.rounded_rect(43, 30, 85, 92, 20, _rgba(_shade(nail, 0.78)))
    c.rounded_rect(45, 32, 83, 90, 18, _rgba(nail))
    c.ellipse(54, 50, 4, 10, (1, 1, 1, 0.75))


def _nail_decor(c, stone, s=1.0):
    _fingertip(c)
    gem(c, 64, 60, 15 * s, 15 * s, stone)
    c.ellipse(52, 80, 4 * s, 4 * s, _rgba(_mixw(stone, 0.3)))
    c.ellipse(76, 80, 4 * s, 4 * s, _rgba(_mixw(stone, 0.3)))


def jewel(kind, index, group=False):
    c = Canvas(SIZE, SIZE)
    metal, stone = jewel_colours(index)
    if group:
        _disc(c, GROUP_DISC)
    s = 0.86 if group else 1.0
    if kind == "Earrings":
        if group:
            _earring(c, 42, 24, s, metal, stone)
            _earring(c, 86, 24, s, metal, stone)
        else:
            _earring(c, 64, 22, 1.4, metal, stone)
    elif kind == "Necklace":
        _necklace(c, metal, stone, s, 30 if group else 24)
    elif kind == "Barrettes":
        _barrette(c, metal, stone, s)
    elif kind == "Rings":
        _ring(c, metal, stone, s)
    elif kind == "Bracelet":
        _bracelet(c, metal, stone, s)
    elif kind == "NailDecor":
        _nail_decor(c, stone, s)
    return c


# ---- hair styles on a little head -----------------------------------------------------------

def _rrect_sdf(cx, cy, hx, hy, r):
    def sdf(x, y):
        qx, qy = abs(x - cx) - (hx - r), abs(y - cy) - (hy - r)
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return sdf


def _union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def _cut(f, g):
    """f where g is inside."""
    return lambda x, y: max(f(x, y), g(x, y))


def _hair_fill(c, sdf, bbox, base, tips, tip_from):
    """The hair in its base colour, its ends turning to the tips' colour as the model's do."""
    ink = _shade(base, 0.6)
    x0, y0, x1, y1 = bbox
    c.shape(lambda x, y: sdf(x, y) - 2.5, _rgba(ink), (x0 - 3, y0 - 3, x1 + 3, y1 + 3))
    c.shape(sdf, _rgba(base), bbox)
    if tip_from < y1:
        c.shape(_cut(sdf, lambda x, y: (tip_from - y) * 0.5), _rgba(tips, 0.9), (x0, tip_from - 2, x1, y1), soft=6)


def _fringe(y0, depth, waves, x0=20, x1=108):
    """Inside above a scalloped fringe line."""
    def sdf(x, y):
        t = (x - x0) / (x1 - x0)
        line = y0 + depth * abs(math.sin(t * math.pi * waves))
        return y - line
    return sdf


def _face(c, th):
    skin = th["skin"]
    c.rounded_rect(54, 90, 74, 118, 8, _rgba(_shade(skin, 0.85)))  # neck
    c.ellipse(64, 134, 40, 22, (0.96, 0.72, 0.86, 1))  # shoulders in a soft top
    c.ellipse(64, 134, 37, 19, (1.0, 0.82, 0.92, 1))
    _outlined(c, _ellipse_sdf(64, 68, 31, 29), (33, 39, 95, 97), skin, line=2.0, outline=_shade(skin, 0.78))
    eye = th["eye"]
    for sx in (1, -1):
        c.ellipse(64 + sx * 12, 74, 4.2, 5.6, _rgba(_shade(eye, 0.55)))
        c.ellipse(64 + sx * 12 - 1.2, 72.2, 1.5, 1.7, (1, 1, 1, 0.95))
        c.ellipse(64 + sx * 21, 83, 5.5, 3.2, _rgba(th["blush"], 0.55), soft=2)
    c.arc(64, 80, 5, math.pi * 0.2, math.pi * 0.8, 2.2, _rgba(_shade(th["lip"], 0.85)))


def _streaks(c, col):
    """Two strands of the hair's second colour on each side of the crown, along the head's curve."""
    for a0 in (-2.75, -2.35, -1.05, -0.65):
        c.arc(64, 64, 31, a0, a0 + 0.22, 3.0, _rgba(col, 0.85))


def hair(name, style):
    """One of the fairy's hair styles on her head, in her default hair colours."""
    th = fairy.THEMES[name]
    base, streak, tips = th["hair"]
    c = Canvas(SIZE, SIZE)
    cap = _ellipse_sdf(64, 62, 38, 36)
    if style == 0:  # the bob: hair to the chin, bangs over the brow
        back_round = _union(_ellipse_sdf(64, 62, 40, 38), _rrect_sdf(64, 72, 41, 29, 18))
        _hair_fill(c, back_round, (22, 22, 106, 102), base, tips, 90)
        _face(c, th)
        front = _cut(cap, _fringe(54, 7, 3.5))
        _hair_fill(c, front, (24, 24, 104, 64), base, tips, 200)
        _streaks(c, streak)
    elif style == 1:  # long flowing hair down past the shoulders
        def curtain(x, y):
            half = 40 + max(0.0, y - 62) * 0.18 + 2.5 * math.sin(y * 0.25)
            side = abs(x - 64) - half
            return max(side, y - 126, 62 - y)
        back = _union(_ellipse_sdf(64, 62, 41, 39), curtain)
        _hair_fill(c, back, (18, 22, 110, 127), base, tips, 104)
        _face(c, th)
        # a side part: the fringe sweeps from one side
        front = _cut(cap, lambda x, y: y - (46 + 0.22 * (x - 30) + 6 * math.sin((x - 24) * 0.09)))
        _hair_fill(c, front, (24, 24, 104, 72), base, tips, 200)
        for sx in (1, -1):  # locks framing the face
            lock = _ellipse_sdf(64 + sx * 33, 84, 8, 26, angle=-sx * 0.12)
            _hair_fill(c, lock, (64 + sx * 33 - 10, 56, 64 + sx * 33 + 10, 112), base, tips, 98)
        _streaks(c, streak)
    else:  # two buns with bands and a little ponytail
        tail = _ellipse_sdf(100, 96, 9, 22, angle=-0.35)
        _hair_fill(c, tail, (86, 72, 114, 120), base, tips, 104)
        for sx in (1, -1):
            bx = 64 + sx * 34
            _hair_fill(c, _ellipse_sdf(bx, 26, 17, 16), (bx - 17, 10, bx + 17, 42), base, tips, 200)
            c.ellipse(bx - sx * 4 - 4, 20, 4, 3, (1, 1, 1, 0.45), angle=-0.5)
        _hair_fill(c, _ellipse_sdf(64, 62, 39, 37), (24, 24, 104, 92), base, tips, 200)
        _face(c, th)
        front = _cut(cap, _fringe(50, 4, 5))
        _hair_fill(c, front, (24, 24, 104, 60), base, tips, 200)
        for sx in (1, -1):  # the bands, in the hair's second colour
            bx = 64 + sx * 26
            c.ellipse(bx, 36, 9, 5, _rgba(_shade(streak, 0.7)), angle=sx * 0.7)
            c.ellipse(bx, 36, 7.5, 3.6, _rgba(streak), angle=sx * 0.7)
    return c


# ---- the sticker category and the swatch ----------------------------------------------------

def stickers():
    """A nail with stickers on it, on the category disc."""
    c = Canvas(SIZE, SIZE)
    _disc(c, GROUP_DISC)
    _fingertip(c, (1.0, 0.62, 0.78))
    from .face import _heart, _star
    _heart(c, 57, 52, 9, (1, 1, 1, 1))
    _star(c, 74, 72, 9, (1, 0.9, 0.3, 1))
    c.ellipse(56, 76, 3, 3, (1, 1, 1, 1))
    return c


def swatch():
    """A round dab of colour for the palette tiles: white, tinted by the tile; a darker rim keeps a
    pale colour apart from the card behind it."""
    c = Canvas(SIZE, SIZE)
    c.ellipse(64, 64, 60, 60, (0.72, 0.72, 0.72, 1), soft=1.5)
    c.ellipse(64, 64, 54, 54, (1, 1, 1, 1), soft=1.5)
    return c


def write_all(put):
    """Writes every salon tile picture through put(resource file path, bytes)."""
    for kind, n in fairy_files.JEWEL_COUNTS.items():
        put("Sprites/Jewelries/Groups/%s.png" % kind, jewel(kind, GROUP_SAMPLE, group=True).png())
        for i in range(1, n + 1):
            put("Sprites/Jewelries/%s %d.png" % (kind, i), jewel(kind, i).png())
    for name in fairy.FAIRIES:
        for n in range(3):
            put(hair_path(name, n) + ".png", hair(name, fairy.THEMES[name]["hair_styles"][n]).png())
    put(STICKERS_PATH + ".png", stickers().png())
    put(SWATCH_PATH + ".png", swatch().png())


def hair_path(name, n):
    """Hair style n (from 0) of a fairy, as a resource path."""
    return "Sprites/Hairs/%s Hair %d" % (name, n + 1)


STICKERS_PATH = "Sprites/Salon/NailStickers"
SWATCH_PATH = "Sprites/Salon/Swatch"
