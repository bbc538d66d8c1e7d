"""Match-3 content: the candy, element, block, fruit and booster pictures (one shape per colour, so
the candies read apart in greyscale too), the game configuration, and the level and tutorial files.

Every level is played before it is written: a simple player (plain lines of three only, no special
candies, so weaker than a child with stripes and bombs) must win it within its limit in some of a
few seeded games, else the generator stops. Deterministic: the same code writes the same bytes."""
import json
import math
import random

from .png import Canvas
from .ui_skin import _heart, _poly, _star_pts

SIZE = 96
NS = "Mosslight.Game.Common."
COLORS = ["Blue", "Green", "Orange", "Purple", "Red", "Yellow"]
# main, light, dark per colour
PAL = {
    "Blue": ((0.22, 0.52, 1.0, 1), (0.62, 0.82, 1.0, 1), (0.1, 0.3, 0.75, 1)),
    "Green": ((0.28, 0.8, 0.3, 1), (0.66, 0.95, 0.6, 1), (0.12, 0.52, 0.16, 1)),
    "Orange": ((1.0, 0.56, 0.1, 1), (1.0, 0.8, 0.5, 1), (0.8, 0.34, 0.02, 1)),
    "Purple": ((0.62, 0.3, 0.9, 1), (0.84, 0.66, 1.0, 1), (0.4, 0.14, 0.66, 1)),
    "Red": ((0.95, 0.18, 0.3, 1), (1.0, 0.6, 0.66, 1), (0.68, 0.06, 0.16, 1)),
    "Yellow": ((1.0, 0.86, 0.12, 1), (1.0, 0.96, 0.62, 1), (0.85, 0.62, 0.0, 1)),
}
WHITE = (1, 1, 1, 1)
INK = (0.25, 0.12, 0.3, 1)
SHADOW = (0.25, 0.1, 0.3, 0.28)
SHINE = (1, 1, 1, 0.7)


def _hexagon(r, cx=48, cy=48):
    return [(cx + r * math.cos(math.pi / 6 + k * math.pi / 3), cy + r * math.sin(math.pi / 6 + k * math.pi / 3))
            for k in range(6)]


def _shape(c, color, fill, r, dy=0):
    """The colour's own shape at radius r (centre 48, 48 + dy)."""
    cy = 48 + dy
    if color == "Blue":
        c.ellipse(48, cy, r, r, fill)
    elif color == "Green":
        c.rounded_rect(48 - r * 0.9, cy - r * 0.9, 48 + r * 0.9, cy + r * 0.9, r * 0.32, fill)
    elif color == "Orange":
        _poly(c, _hexagon(r * 1.02, 48, cy), fill)
    elif color == "Purple":
        for k in range(5):
            a = -math.pi / 2 + k * 2 * math.pi / 5
            c.ellipse(48 + r * 0.5 * math.cos(a), cy + r * 0.5 * math.sin(a), r * 0.5, r * 0.5, fill)
        c.ellipse(48, cy, r * 0.55, r * 0.55, fill)
    elif color == "Red":
        _heart(c, 48, cy + r * 0.08, r * 1.02, fill)
    else:  # Yellow: a rounded star
        _poly(c, _star_pts(48, cy + r * 0.06, r * 1.12, inner=0.55), fill)


def _face(c, cy=50, scale=1.0):
    c.ellipse(48 - 10 * scale, cy - 3, 3.6 * scale, 4.6 * scale, INK)
    c.ellipse(48 + 10 * scale, cy - 3, 3.6 * scale, 4.6 * scale, INK)
    c.ellipse(48 - 9 * scale, cy - 4.5, 1.3 * scale, 1.3 * scale, WHITE)
    c.ellipse(48 + 11 * scale, cy - 4.5, 1.3 * scale, 1.3 * scale, WHITE)
    c.arc(48, cy + 2, 7 * scale, 0.55, math.pi - 0.55, 2.6 * scale, INK)
    c.ellipse(48 - 17 * scale, cy + 4, 4 * scale, 2.6 * scale, (1, 0.5, 0.6, 0.55))
    c.ellipse(48 + 17 * scale, cy + 4, 4 * scale, 2.6 * scale, (1, 0.5, 0.6, 0.55))


def candy(color, face=True, r=36):
    c = Canvas(SIZE, SIZE)
    main, light, dark = PAL[color]
    _shape(c, color, SHADOW, r, dy=4)
    _shape(c, color, dark, r)
    _shape(c, color, main, r - 4)
    c.ellipse(36, 30, 9, 6, SHINE, angle=-0.6)
    if face:
        _face(c)
    return c


def striped(color, vertical):
    c = candy(color, face=False)
    for k in (-13, 0, 13):
        if vertical:
            c.rounded_rect(48 + k - 3.5, 22, 48 + k + 3.5, 74, 3.5, (1, 1, 1, 0.92))
        else:
            c.rounded_rect(22, 48 + k - 3.5, 74, 48 + k + 3.5, 3.5, (1, 1, 1, 0.92))
    # small arrow tips show which way it fires
    if vertical:
        _poly(c, [(48, 2), (40, 12), (56, 12)], WHITE)
        _poly(c, [(48, 94), (40, 84), (56, 84)], WHITE)
    else:
        _poly(c, [(2, 48), (12, 40), (12, 56)], WHITE)
        _poly(c, [(94, 48), (84, 40), (84, 56)], WHITE)
    return c


def wrapped(color):
    c = Canvas(SIZE, SIZE)
    main, light, dark = PAL[color]
    for side in (-1, 1):
        x0 = 48 + side * 24
        x1 = 48 + side * 46
        _poly(c, [(x0, 48), (x1, 28), (x1, 68)], dark)
        _poly(c, [(x0, 48), (x1 - side * 4, 33), (x1 - side * 4, 63)], light)
    _shape(c, color, SHADOW, 28, dy=3)
    _shape(c, color, dark, 28)
    _shape(c, color, main, 24)
    c.arc(48, 48, 30, 0, 2 * math.pi, 3, (1, 1, 1, 0.9))
    c.ellipse(40, 38, 6, 4, SHINE, angle=-0.6)
    _face(c, 50, 0.8)
    return c


def color_bomb():
    c = Canvas(SIZE, SIZE)
    c.ellipse(48, 52, 38, 38, SHADOW)
    c.ellipse(48, 48, 38, 38, (0.32, 0.18, 0.12, 1))
    c.ellipse(48, 48, 33, 33, (0.45, 0.27, 0.17, 1))
    rnd = random.Random(7)
    for k in range(22):
        a = rnd.random() * 2 * math.pi
        d = math.sqrt(rnd.random()) * 26
        col = PAL[COLORS[k % 6]][0]
        c.ellipse(48 + d * math.cos(a), 48 + d * math.sin(a), 5, 2.4, col, angle=rnd.random() * math.pi)
    c.ellipse(36, 30, 9, 6, (1, 1, 1, 0.45), angle=-0.6)
    return c


def honey():
    c = Canvas(SIZE, SIZE)
    c.rounded_rect(2, 2, 94, 94, 16, (1.0, 0.72, 0.1, 0.62))
    for (x, y) in ((24, 24), (56, 24), (40, 50), (72, 50), (24, 76), (56, 76)):
        _poly(c, _hexagon(11, x, y), (1.0, 0.86, 0.35, 0.55))
    c.rounded_rect(2, 2, 94, 94, 16, (0, 0, 0, 0))
    return c


def ice():
    c = Canvas(SIZE, SIZE)
    c.rounded_rect(3, 3, 93, 93, 14, (0.75, 0.92, 1.0, 0.55))
    c.rounded_rect(3, 3, 93, 12, 6, (1, 1, 1, 0.6))
    _poly(c, [(14, 70), (70, 14), (80, 14), (14, 80)], (1, 1, 1, 0.55))
    _poly(c, [(40, 86), (86, 40), (86, 50), (50, 86)], (1, 1, 1, 0.4))
    c.arc(48, 48, 44, 0, 2 * math.pi, 0.1, (0, 0, 0, 0))
    return c


def syrup(layers):
    c = Canvas(SIZE, SIZE)
    col = (0.98, 0.45, 0.7, 0.5) if layers == 1 else (0.85, 0.22, 0.55, 0.62)
    c.rounded_rect(2, 2, 94, 94, 18, col)
    for x in (22, 48, 74):
        c.ellipse(x, 90, 7, 6, col)
    if layers == 2:
        c.rounded_rect(8, 8, 88, 88, 14, (1, 1, 1, 0.0))
        for x in (22, 48, 74):
            c.ellipse(x, 8, 8, 6, (1, 0.75, 0.88, 0.7))
    return c


def marshmallow():
    c = Canvas(SIZE, SIZE)
    c.rounded_rect(6, 10, 90, 92, 26, SHADOW)
    c.rounded_rect(6, 6, 90, 88, 26, (0.96, 0.8, 0.9, 1))
    c.rounded_rect(10, 8, 86, 80, 22, (1.0, 0.96, 0.98, 1))
    c.ellipse(30, 24, 10, 6, (1, 1, 1, 1), angle=-0.4)
    _face(c, 52, 1.0)
    return c


def chocolate():
    c = Canvas(SIZE, SIZE)
    c.rounded_rect(4, 8, 92, 92, 10, SHADOW)
    c.rounded_rect(4, 4, 92, 88, 10, (0.36, 0.2, 0.1, 1))
    for gx in range(2):
        for gy in range(2):
            x0, y0 = 10 + gx * 40, 10 + gy * 38
            c.rounded_rect(x0, y0, x0 + 36, y0 + 34, 6, (0.55, 0.33, 0.18, 1))
            c.rounded_rect(x0 + 4, y0 + 3, x0 + 30, y0 + 10, 3, (0.7, 0.47, 0.3, 1))
    return c


def unbreakable():
    c = Canvas(SIZE, SIZE)
    c.rounded_rect(4, 8, 92, 92, 14, SHADOW)
    c.rounded_rect(4, 4, 92, 88, 14, (0.42, 0.44, 0.52, 1))
    c.rounded_rect(10, 10, 86, 80, 10, (0.62, 0.64, 0.72, 1))
    for (x0, y0, x1, y1) in ((14, 14, 46, 40), (50, 14, 82, 40), (14, 46, 34, 76), (38, 46, 82, 76)):
        c.rounded_rect(x0, y0, x1, y1, 5, (0.72, 0.74, 0.82, 1))
    # a little padlock: this one stays
    c.arc(48, 44, 10, math.pi, 2 * math.pi, 4, (0.3, 0.3, 0.38, 1))
    c.rounded_rect(34, 44, 62, 66, 5, (1.0, 0.78, 0.2, 1))
    c.ellipse(48, 54, 3, 4, (0.45, 0.3, 0.05, 1))
    return c


def cherry():
    c = Canvas(SIZE, SIZE)
    green = (0.22, 0.6, 0.2, 1)
    c.arc(60, 80, 50, -2.3, -1.7, 4, green)
    c.arc(30, 80, 48, -1.45, -0.9, 4, green)
    c.ellipse(58, 18, 14, 7, (0.35, 0.78, 0.3, 1), angle=-0.4)
    for x in (30, 66):
        c.ellipse(x, 68, 20, 20, SHADOW)
        c.ellipse(x, 64, 20, 20, (0.7, 0.02, 0.12, 1))
        c.ellipse(x, 63, 17, 17, (0.95, 0.12, 0.22, 1))
        c.ellipse(x - 6, 56, 5, 3.5, SHINE, angle=-0.6)
    return c


def watermelon():
    c = Canvas(SIZE, SIZE)
    # a half slice: rind, white, red, seeds
    _poly(c, [(48 + 44 * math.cos(a), 30 + 44 * math.sin(a)) for a in [k * math.pi / 24 for k in range(25)]],
          (0.15, 0.55, 0.2, 1))
    _poly(c, [(48 + 38 * math.cos(a), 30 + 38 * math.sin(a)) for a in [k * math.pi / 24 for k in range(25)]],
          (0.85, 1.0, 0.8, 1))
    _poly(c, [(48 + 33 * math.cos(a), 30 + 33 * math.sin(a)) for a in [k * math.pi / 24 for k in range(25)]],
          (1.0, 0.3, 0.38, 1))
    for (x, y) in ((34, 42), (48, 50), (62, 42), (42, 36), (56, 36)):
        c.ellipse(x, y, 2.2, 3.6, INK)
    return c


def background(dark):
    c = Canvas(SIZE, SIZE)
    col = (0.88, 0.8, 1.0, 0.9) if dark else (0.97, 0.94, 1.0, 0.92)
    c.rounded_rect(1, 1, 95, 95, 10, col)
    return c


def booster(kind):
    c = Canvas(SIZE, SIZE)
    if kind == "Lollipop":
        c.rounded_rect(45, 50, 52, 92, 3.5, (0.98, 0.94, 0.88, 1))
        c.ellipse(48, 36, 32, 32, (0.9, 0.2, 0.5, 1))
        c.arc(48, 36, 20, 0, 4.6, 7, WHITE)
        c.arc(48, 36, 9, 1.5, 6.0, 5, (1.0, 0.7, 0.85, 1))
    elif kind == "Bomb":
        c.ellipse(44, 58, 32, 32, SHADOW)
        c.ellipse(44, 54, 32, 32, (0.22, 0.2, 0.32, 1))
        c.ellipse(34, 42, 9, 6, (1, 1, 1, 0.5), angle=-0.6)
        c.rounded_rect(56, 16, 70, 30, 4, (0.5, 0.45, 0.6, 1))
        c.arc(78, 18, 12, 2.6, 4.2, 3, (0.6, 0.42, 0.22, 1))
        _poly(c, _star_pts(82, 8, 10, inner=0.45, n=6), (1.0, 0.75, 0.1, 1))
    elif kind == "Switch":
        c.ellipse(48, 48, 42, 42, (0.3, 0.7, 1.0, 1))
        c.arc(48, 48, 24, 3.5, 5.9, 7, WHITE)
        _poly(c, [(74, 34), (60, 26), (70, 48)], WHITE)
        c.arc(48, 48, 24, 0.35, 2.8, 7, WHITE)
        _poly(c, [(22, 62), (36, 70), (26, 48)], WHITE)
    else:  # ColorBomb
        c = color_bomb()
        for (x, y) in ((12, 14), (84, 20), (86, 80)):
            _poly(c, _star_pts(x, y, 10, inner=0.4, n=4), (1.0, 0.9, 0.3, 1))
    return c


def map_badge(kind):
    c = Canvas(SIZE, SIZE)
    rim, face = {"Complete": ((0.85, 0.3, 0.6, 1), (1.0, 0.55, 0.78, 1)),
                 "Current": ((0.95, 0.6, 0.05, 1), (1.0, 0.84, 0.25, 1)),
                 "Locked": ((0.55, 0.5, 0.68, 1), (0.76, 0.72, 0.86, 1))}[kind]
    c.ellipse(48, 52, 44, 44, SHADOW)
    c.ellipse(48, 48, 44, 44, WHITE)
    c.ellipse(48, 48, 39, 39, rim)
    c.ellipse(48, 48, 33, 33, face)
    c.ellipse(36, 32, 10, 6, (1, 1, 1, 0.55), angle=-0.6)
    return c


def lock():
    c = Canvas(SIZE, SIZE)
    c.arc(48, 40, 18, math.pi, 2 * math.pi, 8, (0.4, 0.36, 0.5, 1))
    c.rounded_rect(22, 40, 74, 84, 10, (0.4, 0.36, 0.5, 1))
    c.rounded_rect(27, 45, 69, 79, 7, (1.0, 0.8, 0.3, 1))
    c.ellipse(48, 58, 5, 6, (0.45, 0.3, 0.05, 1))
    c.rounded_rect(46, 60, 50, 72, 2, (0.45, 0.3, 0.05, 1))
    return c


def fx(kind):
    if kind == "Line":
        c = Canvas(SIZE, 24)
        for k in range(6):
            a = 0.18 + 0.16 * k
            c.rounded_rect(k * 3, 2 + k * 1.5, SIZE - k * 3, 22 - k * 1.5, 10 - k * 1.4, (1, 1, 1, a))
        return c
    c = Canvas(SIZE, SIZE)
    if kind == "Sparkle":
        _poly(c, _star_pts(48, 48, 46, inner=0.28, n=4), (1, 1, 1, 0.95))
        c.ellipse(48, 48, 12, 12, WHITE)
    elif kind == "Ring":
        c.arc(48, 48, 38, 0, 2 * math.pi, 10, (1, 1, 1, 0.9))
        c.arc(48, 48, 26, 0, 2 * math.pi, 4, (1, 1, 1, 0.5))
    else:  # Highlight: a glowing frame around a cell
        for k in range(4):
            c.rounded_rect(2 + k * 2, 2 + k * 2, 94 - k * 2, 94 - k * 2, 16, (1, 0.95, 0.4, 0.25 + 0.2 * k))
        c.rounded_rect(12, 12, 84, 84, 10, (0, 0, 0, 0))
    return c


def pictures():
    """Every picture by its packed path (the board's and the goals' "Game/" names)."""
    out = {}
    for col in COLORS:
        out["Game/%sCandy" % col] = candy(col)
        out["Game/%sCandyHorizontalStriped" % col] = striped(col, False)
        out["Game/%sCandyVerticalStriped" % col] = striped(col, True)
        out["Game/%sCandyWrapped" % col] = wrapped(col)
    out["Game/ColorBomb"] = color_bomb()
    out["Game/Honey"] = honey()
    out["Game/Ice"] = ice()
    out["Game/Syrup1"] = syrup(1)
    out["Game/Syrup2"] = syrup(2)
    out["Game/Marshmallow"] = marshmallow()
    out["Game/Chocolate"] = chocolate()
    out["Game/Unbreakable"] = unbreakable()
    out["Game/Cherry"] = cherry()
    out["Game/Watermelon"] = watermelon()
    out["Game/LightBg"] = background(False)
    out["Game/DarkBg"] = background(True)
    for kind in ("Lollipop", "Bomb", "Switch", "ColorBomb"):
        out["Game/Booster%s" % kind] = booster(kind)
    for kind in ("Complete", "Current", "Locked"):
        out["Game/MapLevel%s" % kind] = map_badge(kind)
    out["Game/Lock"] = lock()
    for kind in ("Sparkle", "Ring", "Line", "Highlight"):
        out["Game/Fx%s" % kind] = fx(kind)
    return out


# ---- configuration -----------------------------------------------------------------------------

CONFIG = {
    "defaultTileScore": 20,
    "scoreOverrides": [
        {"$type": NS + "TileScore", "type": "SpecialCandy", "score": 60},
        {"$type": NS + "TileScore", "type": "SpecialBlock", "score": 40},
        {"$type": NS + "TileScore", "type": "Collectable", "score": 300},
        {"$type": NS + "ElementScore", "type": "Honey", "score": 40},
        {"$type": NS + "ElementScore", "type": "Ice", "score": 40},
        {"$type": NS + "ElementScore", "type": "Syrup1", "score": 30},
        {"$type": NS + "ElementScore", "type": "Syrup2", "score": 30},
    ],
    "defaultZoomLevel": 1.0,
    "defaultCanvasScalingMatch": 0.5,
    "resolutionOverrides": [],
    "maxLives": 5,
    "timeToNextLife": 1200,
    "livesRefillCost": 100,
    "initialCoins": 100,
}
SCORE = {"candy": 20, "block": 40, "fruit": 300, "element": {"Honey": 40, "Ice": 40, "Syrup1": 30, "Syrup2": 30}}


# ---- levels --------------------------------------------------------------------------------------
# A layout row: one letter per cell. '.' a random candy, '#' a hole, 'h' honey, 'i' ice, 's' syrup,
# 'S' two syrups (each under a random candy), 'M' marshmallow, 'C' chocolate, 'U' unbreakable,
# 'c' a cherry, 'w' a watermelon.

LEVELS = [
    dict(id=1, colors=4, limit=20, goals=[("candy", "Red", 12)],
         rows=["......."] * 7),
    dict(id=2, colors=4, limit=20, goals=[("score", 2000)],
         rows=["......."] * 7),
    dict(id=3, colors=5, limit=22, goals=[("element", "Honey", 11)],
         rows=[".......", ".hhhhh.", ".h...h.", ".h...h.", ".h...h.", ".......", "......."]),
    dict(id=4, colors=5, limit=22, goals=[("element", "Ice", 8)],
         rows=["........", "........", "..i..i..", ".i.ii.i.", "........", "..i..i..", "........", "........"]),
    dict(id=5, colors=5, limit=22, goals=[("block", "Marshmallow", 7)],
         rows=[".......", ".......", ".......", "M.M.M.M", ".M.M.M.", ".......", "......."]),
    dict(id=6, colors=5, limit=22, goals=[("fruit", "Cherry", 2)], chance=25, booster="Lollipop",
         rows=["...c...", ".......", ".......", ".......", ".......", ".......", "......."]),
    dict(id=7, colors=5, limit=24, goals=[("element", "Syrup2", 6), ("candy", "Blue", 10)], booster="Bomb",
         rows=["........", "........", "........", "..S..S..", "...SS...", "..S..S..", "........", "........"]),
    dict(id=8, colors=5, limit=26, goals=[("chocolate",)], booster="Switch",
         rows=[".......", ".......", ".......", ".......", ".......", "C.....C", "CC...CC"]),
    dict(id=9, colors=5, limit=90, time=True, goals=[("candy", "Green", 14), ("candy", "Yellow", 14)],
         booster="ColorBomb", rows=["........"] * 8),
    dict(id=10, colors=5, limit=30, goals=[("fruit", "Watermelon", 2), ("block", "Marshmallow", 6)], chance=25,
         award="Wrapped",
         rows=["#.......#", ".........", "...w.....", "..M...M..", ".M.....M.", "..M...M..", ".........",
               "....U....", "#.......#"]),
]


def level_colors(lv):
    """The level's candy colours: the easy levels use the four most different."""
    return ["Red", "Blue", "Green", "Yellow", "Purple", "Orange"][:lv["colors"]]


class Sim:
    """The simple player's board: plain candies 0..n-1, blocks and fruit as letters, holes None."""

    def __init__(self, layout, names, cells, rnd, chance, owed):
        self.rows = len(layout)
        self.cols = len(layout[0])
        self.names = names
        self.n = len(names)
        self.t = [row[:] for row in cells]
        self.el = [[{"h": "Honey", "i": "Ice", "s": "Syrup1", "S": "Syrup2"}.get(ch) for ch in row] for row in layout]
        self.hole = [[ch == "#" for ch in row] for row in layout]
        self.rnd = rnd
        self.chance = chance
        self.owed = list(owed)
        self.got = {"candy": {}, "element": {}, "block": {}, "fruit": {}}
        self.score = 0
        self.choc_destroyed = False

    def candy(self, x, y):
        v = self.t[y][x]
        return v if isinstance(v, int) else None

    def lines(self):
        hit = set()
        for y in range(self.rows):
            for x in range(self.cols - 2):
                c = self.candy(x, y)
                if c is not None and c == self.candy(x + 1, y) == self.candy(x + 2, y):
                    hit.update({(x, y), (x + 1, y), (x + 2, y)})
        for x in range(self.cols):
            for y in range(self.rows - 2):
                c = self.candy(x, y)
                if c is not None and c == self.candy(x, y + 1) == self.candy(x, y + 2):
                    hit.update({(x, y), (x, y + 1), (x, y + 2)})
        return hit

    def runs(self, x, y):
        """The lines of three or more through one cell."""
        c = self.candy(x, y)
        out = set()
        if c is None:
            return out
        for dx, dy in ((1, 0), (0, 1)):
            line = [(x, y)]
            for sgn in (-1, 1):
                k = 1
                while True:
                    px, py = x + sgn * k * dx, y + sgn * k * dy
                    if not (0 <= px < self.cols and 0 <= py < self.rows) or self.candy(px, py) != c:
                        break
                    line.append((px, py))
                    k += 1
            if len(line) >= 3:
                out.update(line)
        return out

    def bump(self, kind, name, k=1):
        self.got[kind][name] = self.got[kind].get(name, 0) + k

    def explode(self, hit):
        near = set()
        for (x, y) in hit:
            self.bump("candy", self.names[self.t[y][x]])
            self.score += SCORE["candy"]
            e = self.el[y][x]
            if e:
                self.bump("element", e)
                self.score += SCORE["element"][e]
                self.el[y][x] = "Syrup1" if e == "Syrup2" else None
            self.t[y][x] = None
            near.update({(x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)})
        for (x, y) in near:
            if 0 <= x < self.cols and 0 <= y < self.rows and self.t[y][x] in ("M", "C"):
                self.bump("block", "Marshmallow" if self.t[y][x] == "M" else "Chocolate")
                self.choc_destroyed |= self.t[y][x] == "C"
                self.score += SCORE["block"]
                self.t[y][x] = None

    def gravity(self):
        for x in range(self.cols):
            for y in range(self.rows - 1, -1, -1):
                v = self.t[y][x]
                if v is None or v in ("M", "C", "U") or self.hole[y][x]:
                    continue
                target = None
                for k in range(y + 1, self.rows):
                    if self.t[k][x] in ("M", "C", "U"):
                        break
                    if not self.hole[k][x] and self.t[k][x] is None:
                        target = k
                if target is not None:
                    self.t[target][x], self.t[y][x] = v, None
            for y in range(self.rows):
                if self.t[y][x] in ("M", "C", "U"):
                    break
                if not self.hole[y][x] and self.t[y][x] is None:
                    if self.owed and self.chance >= self.rnd.randrange(100):
                        self.t[y][x] = self.owed.pop(self.rnd.randrange(len(self.owed)))
                    else:
                        self.t[y][x] = self.rnd.randrange(self.n)

    def fruit(self):
        any_ = False
        for x in range(self.cols):
            for y in range(self.rows - 1, -1, -1):
                v = self.t[y][x]
                if v is None or v == "U":
                    continue
                if v in ("c", "w"):
                    self.bump("fruit", "Cherry" if v == "c" else "Watermelon")
                    self.score += SCORE["fruit"]
                    self.t[y][x] = None
                    any_ = True
                break
        return any_

    def chocolate(self):
        if self.choc_destroyed:
            return
        chocs = [(x, y) for y in range(self.rows) for x in range(self.cols) if self.t[y][x] == "C"]
        self.rnd.shuffle(chocs)
        for (x, y) in chocs:
            for (nx, ny) in ((x - 1, y), (x + 1, y), (x, y + 1), (x, y - 1)):
                if 0 <= nx < self.cols and 0 <= ny < self.rows and self.t[ny][nx] not in (None, "M", "C", "U"):
                    self.t[ny][nx] = "C"
                    return

    def settle(self):
        for _ in range(60):
            self.gravity()
            hit = self.lines()
            if hit:
                self.explode(hit)
                continue
            if self.fruit():
                continue
            break
        self.chocolate()
        self.choc_destroyed = False

    def swaps(self):
        out = []
        for y in range(self.rows):
            for x in range(self.cols):
                for (nx, ny) in ((x + 1, y), (x, y + 1)):
                    if nx >= self.cols or ny >= self.rows:
                        continue
                    a, b = self.t[y][x], self.t[ny][nx]
                    if a is None or b is None or a in ("M", "C", "U") or b in ("M", "C", "U"):
                        continue
                    if self.el[y][x] == "Ice" or self.el[ny][nx] == "Ice":
                        continue
                    self.t[y][x], self.t[ny][nx] = b, a
                    hit = self.runs(x, y) | self.runs(nx, ny)
                    self.t[y][x], self.t[ny][nx] = a, b
                    if hit:
                        out.append(((x, y), (nx, ny), hit))
        return out


def _goal_done(sim, goal):
    kind = goal[0]
    if kind == "score":
        return sim.score >= goal[1]
    if kind == "chocolate":
        return not any(v == "C" for row in sim.t for v in row)
    return sim.got[kind].get(goal[1], 0) >= goal[2]


def _gain(sim, goal, hit):
    """How much a swap's first line gives towards an open goal (the simple player's taste)."""
    if _goal_done(sim, goal):
        return 0
    kind = goal[0]
    g = 0
    for (x, y) in hit:
        if kind == "candy":
            g += sim.names[sim.t[y][x]] == goal[1] if isinstance(sim.t[y][x], int) else 0
        elif kind == "element":
            g += 3 * (sim.el[y][x] is not None)
        elif kind in ("block", "chocolate"):
            for (nx, ny) in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                if 0 <= nx < sim.cols and 0 <= ny < sim.rows and sim.t[ny][nx] in ("M", "C"):
                    g += 3
        elif kind == "fruit":
            g += y
    return g


def _cells(lv, rnd):
    """The starting board: explicit colours with no line of three, and fruit and blocks."""
    layout = lv["rows"]
    n = lv["colors"]
    cells = []
    for y, row in enumerate(layout):
        line = []
        for x, ch in enumerate(row):
            if ch in "MCU":
                line.append(ch)
            elif ch in "cw":
                line.append(ch)
            elif ch == "#":
                line.append(None)
            else:
                bad = set()
                if x >= 2 and isinstance(line[x - 1], int) and line[x - 1] == line[x - 2]:
                    bad.add(line[x - 1])
                if y >= 2 and isinstance(cells[y - 1][x], int) and cells[y - 1][x] == cells[y - 2][x]:
                    bad.add(cells[y - 1][x])
                line.append(rnd.choice([c for c in range(n) if c not in bad]))
        cells.append(line)
    return cells


def _owed(lv, cells):
    owed = []
    for g in lv["goals"]:
        if g[0] == "fruit":
            letter = "c" if g[1] == "Cherry" else "w"
            placed = sum(v == letter for row in cells for v in row)
            owed += [letter] * max(0, g[2] - placed)
    return owed


def play(lv, cells, seed):
    """One game of the simple player; the score when it wins, else None."""
    rnd = random.Random(seed)
    sim = Sim(lv["rows"], level_colors(lv), cells, rnd, lv.get("chance", 0), _owed(lv, cells))
    moves = lv["limit"] // 4 if lv.get("time") else lv["limit"]
    for _ in range(moves):
        options = sim.swaps()
        if not options:
            return None
        best = max(sum(_gain(sim, g, o[2]) for g in lv["goals"]) for o in options)
        pick = rnd.choice([o for o in options if sum(_gain(sim, g, o[2]) for g in lv["goals"]) == best])
        (ax, ay), (bx, by), _ = pick
        sim.t[ay][ax], sim.t[by][bx] = sim.t[by][bx], sim.t[ay][ax]
        sim.explode(sim.lines())
        sim.settle()
        if all(_goal_done(sim, g) for g in lv["goals"]):
            return sim.score
    return None


def _tile(ch, v, names):
    el = {"h": "Honey", "i": "Ice", "s": "Syrup1", "S": "Syrup2"}.get(ch)
    if ch == "#":
        return {"$type": NS + "HoleTile"}
    if v in ("M", "C", "U"):
        t = {"$type": NS + "SpecialBlockTile", "type": {"M": "Marshmallow", "C": "Chocolate", "U": "Unbreakable"}[v]}
    elif v in ("c", "w"):
        t = {"$type": NS + "CollectableTile", "type": "Cherry" if v == "c" else "Watermelon"}
    else:
        t = {"$type": NS + "CandyTile", "type": names[v] + "Candy"}
    if el:
        t["elementType"] = el
    return t


def _goal(g):
    if g[0] == "score":
        return {"$type": NS + "ReachScoreGoal", "score": g[1]}
    if g[0] == "candy":
        return {"$type": NS + "CollectCandyGoal", "candyType": g[1], "amount": g[2]}
    if g[0] == "element":
        return {"$type": NS + "CollectElementGoal", "elementType": g[1], "amount": g[2]}
    if g[0] == "block":
        return {"$type": NS + "CollectSpecialBlockGoal", "specialBlockType": g[1], "amount": g[2]}
    if g[0] == "fruit":
        return {"$type": NS + "CollectCollectableGoal", "collectableType": g[1], "amount": g[2]}
    return {"$type": NS + "DestroyAllChocolateGoal", "completed": False}


def _swipe_step(sim, rnd, hint):
    """A field step on one of the opening board's moves: the tile to drag and where to."""
    options = sim.swaps()
    options.sort(key=lambda o: (-len(o[2]), o[0][1], o[0][0]))
    (ax, ay), (bx, by), hit = options[0]
    gesture = "SwipeRight" if bx > ax else "SwipeDown"
    highlights = sorted({(ax, ay), (bx, by)} | set(hit), key=lambda p: (p[1], p[0]))
    return {"$type": NS + "TutorialFieldStep", "hint": hint, "characterPlace": "Left",
            "highlights": [{"x": x, "y": y} for (x, y) in highlights],
            "gestureCoordinate": {"x": ax, "y": ay}, "gestureType": gesture}


def _tutorial(lv, cells):
    sim = Sim(lv["rows"], level_colors(lv), cells, random.Random(0), 0, [])
    steps = []
    if "booster" in lv:
        steps.append({"$type": NS + "TutorialBoosterStep", "hint": "Pick the booster", "characterPlace": "Right",
                      "booster": lv["booster"]})
        if lv["booster"] == "Switch":
            steps.append(_swipe_step(sim, None, "Swap any two neighbours"))
        else:
            # the booster goes on a candy in the middle of the board
            x, y = len(lv["rows"][0]) // 2, len(lv["rows"]) // 2
            while not isinstance(cells[y][x], int):
                y -= 1
            steps.append({"$type": NS + "TutorialFieldStep", "hint": "Tap a candy", "characterPlace": "Left",
                          "highlights": [{"x": x, "y": y}], "gestureCoordinate": {"x": x, "y": y},
                          "gestureType": "Tap"})
    else:
        steps.append(_swipe_step(sim, None, "Make a line of three"))
    steps.append({"$type": NS + "TutorialGoalsStep", "hint": "Reach the goals", "characterPlace": "Right"})
    return {"steps": steps}


GAMES = 12


def level_files(log=lambda s: None):
    """{path: bytes} of the configuration, the levels and the tutorials; every level played first."""
    out = {"game_configuration.json": _dump(CONFIG)}
    for lv in LEVELS:
        rnd = random.Random(1000 + lv["id"])
        for attempt in range(40):
            cells = _cells(lv, rnd)
            scores = [s for s in (play(lv, cells, 77 * lv["id"] + g) for g in range(GAMES)) if s is not None]
            # a child plays better than the simple player, but a board it never wins is not kept
            if len(scores) * 3 >= GAMES:
                break
        else:
            raise RuntimeError("match-3 level %d: the simple player never wins it" % lv["id"])
        scores.sort()
        median = scores[len(scores) // 2]
        log("match-3 level %d: board %d won %d of %d games, median score %d"
            % (lv["id"], attempt + 1, len(scores), GAMES, median))
        level = {
            "id": lv["id"], "width": len(lv["rows"][0]), "height": len(lv["rows"]),
            "tiles": [_tile(ch, cells[y][x], level_colors(lv)) for y, row in enumerate(lv["rows"]) for x, ch in enumerate(row)],
            "limitType": "Time" if lv.get("time") else "Moves",
            "difficulty": "Simple" if lv["id"] <= 5 else "Normal",
            "limit": lv["limit"],
            "goals": [_goal(g) for g in lv["goals"]],
            "availableColors": level_colors(lv),
            "score1": _round(scores[0] * 0.5), "score2": _round(median * 0.9), "score3": _round(median * 1.4),
            "awardSpecialCandies": not lv.get("time", False),
            "awardedSpecialCandyType": lv.get("award", "Striped"),
            "collectableChance": lv.get("chance", 0),
            "availableBoosters": {b: True for b in ("Lollipop", "Bomb", "Switch", "ColorBomb")},
        }
        out["Levels/%d.json" % lv["id"]] = _dump(level)
        if lv["id"] <= 9:
            out["Tutorials/%d.json" % lv["id"]] = _dump(_tutorial(lv, cells))
    return out


def _round(v):
    return max(100, int(round(v / 100.0)) * 100)


def _dump(obj):
    return (json.dumps(obj, separators=(",", ":")) + "\n").encode("utf-8")


def write_all(out_root, log=lambda s: None):
    import os
    written = []

    def put(rel, data):
        full = os.path.join(out_root, rel)
        os.makedirs(os.path.dirname(full) or ".", exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)
        written.append(rel)

    for path, pic in pictures().items():
        put(path + ".png", pic.png())
    for path, data in level_files(log).items():
        put(path, data)
    return written
