"""The mini-games' pictures and sounds: 57 dobble symbols (memo deals the first 16 as its card
faces), the round dobble card, the tutorial ring and hand, the memo card back, the gomoku board with
each fairy's stone, its hint ring and win line, and the board's short sound effects, synthesised. Deterministic: the same code writes the same bytes."""
import math
import os
import struct
import wave

from .png import Canvas
from .ui_skin import _heart, _poly, _star_pts

SYMBOL_COUNT = 57
SIZE = 96

# Three bright colour sets; a symbol's kind is id % kinds, its colour set id // kinds, so the first
# kinds-many ids are all different shapes.
PALETTES = [
    {"main": (1.0, 0.36, 0.5, 1), "light": (1.0, 0.62, 0.72, 1), "dark": (0.78, 0.16, 0.32, 1)},
    {"main": (0.3, 0.62, 1.0, 1), "light": (0.6, 0.82, 1.0, 1), "dark": (0.16, 0.38, 0.8, 1)},
    {"main": (1.0, 0.74, 0.16, 1), "light": (1.0, 0.88, 0.5, 1), "dark": (0.85, 0.5, 0.08, 1)},
]
GREEN = (0.35, 0.75, 0.35, 1)
BROWN = (0.55, 0.35, 0.2, 1)
WHITE = (1, 1, 1, 1)
INK = (0.25, 0.14, 0.3, 1)
SHADOW = (0.3, 0.15, 0.35, 0.2)
SHINE = (1, 1, 1, 0.65)


def _face(c, cx, cy, r):
    """Two dots and a smile: a friendly face on round things."""
    c.ellipse(cx - 0.35 * r, cy - 0.1 * r, 0.1 * r, 0.13 * r, INK)
    c.ellipse(cx + 0.35 * r, cy - 0.1 * r, 0.1 * r, 0.13 * r, INK)
    c.arc(cx, cy + 0.1 * r, 0.3 * r, 0.35 * math.pi - math.pi / 2 + math.pi / 2, 0.65 * math.pi, 0.07 * r + 1, INK)


def _star(c, p):
    _poly(c, _star_pts(48, 52, 40), SHADOW)
    _poly(c, _star_pts(48, 48, 40), p["dark"])
    _poly(c, _star_pts(48, 48, 32), p["main"])
    c.ellipse(38, 34, 6, 4, SHINE, angle=-0.6)


def _heart_kind(c, p):
    _heart(c, 48, 52, 36, SHADOW)
    _heart(c, 48, 48, 36, p["dark"])
    _heart(c, 48, 46, 30, p["main"])
    c.ellipse(34, 34, 7, 5, SHINE, angle=-0.6)


def _flower(c, p):
    for k in range(5):
        a = -math.pi / 2 + k * 2 * math.pi / 5
        c.ellipse(48 + 24 * math.cos(a), 48 + 24 * math.sin(a), 17, 17, p["main"])
    c.ellipse(48, 48, 15, 15, (1.0, 0.85, 0.3, 1))
    _face(c, 48, 48, 14)


def _apple(c, p):
    c.ellipse(48, 56, 36, 34, SHADOW, soft=3)
    c.ellipse(37, 54, 24, 30, p["main"])
    c.ellipse(59, 54, 24, 30, p["main"])
    c.rounded_rect(45, 12, 51, 30, 3, BROWN)
    c.ellipse(62, 20, 12, 6, GREEN, angle=-0.5)
    c.ellipse(34, 42, 7, 5, SHINE, angle=-0.6)


def _cherries(c, p):
    c.arc(48, 78, 44, -2.2, -1.6, 4, GREEN)
    c.arc(48, 78, 44, -1.55, -0.95, 4, GREEN)
    c.ellipse(30, 66, 18, 18, p["dark"])
    c.ellipse(66, 66, 18, 18, p["dark"])
    c.ellipse(30, 64, 15, 15, p["main"])
    c.ellipse(66, 64, 15, 15, p["main"])
    c.ellipse(58, 18, 12, 6, GREEN, angle=-0.4)


def _moon(c, p):
    cx, cy, r = 48, 48, 38

    def sdf(x, y):
        outer = math.hypot(x - cx, y - cy) - r
        inner = math.hypot(x - cx - 20, y - cy + 12) - r * 0.8
        return max(outer, -inner)
    c.shape(sdf, p["main"], (cx - r, cy - r, cx + r, cy + r), 1.2)
    c.ellipse(30, 52, 5, 6, INK)
    c.arc(34, 62, 8, 0.3, 2.2, 3, INK)


def _cloud(c, p):
    for x, y, r in ((30, 56, 20), (50, 44, 24), (70, 56, 18), (48, 62, 20)):
        c.ellipse(x, y, r, r, p["light"])
    _face(c, 50, 56, 18)


def _drop(c, p):
    _poly(c, [(48, 8), (22, 54), (74, 54)], p["main"])
    c.ellipse(48, 62, 27, 27, p["main"])
    c.ellipse(38, 58, 6, 9, SHINE)


def _sun(c, p):
    for k in range(8):
        a = k * math.pi / 4
        _poly(c, [(48 + 44 * math.cos(a), 48 + 44 * math.sin(a)),
                  (48 + 26 * math.cos(a + 0.35), 48 + 26 * math.sin(a + 0.35)),
                  (48 + 26 * math.cos(a - 0.35), 48 + 26 * math.sin(a - 0.35))], p["dark"])
    c.ellipse(48, 48, 28, 28, p["main"])
    _face(c, 48, 48, 24)


def _balloon(c, p):
    c.arc(58, 80, 14, -math.pi, 0, 3, INK)
    c.ellipse(48, 40, 30, 34, p["main"])
    _poly(c, [(44, 74), (52, 74), (48, 68)], p["dark"])
    c.ellipse(38, 28, 7, 10, SHINE, angle=-0.4)


def _mushroom(c, p):
    c.rounded_rect(36, 48, 60, 84, 10, (1.0, 0.93, 0.82, 1))

    def cap(x, y):
        return max(math.hypot((x - 48) / 40, (y - 50) / 36) - 1, y - 50) * 36
    c.shape(cap, p["main"], (8, 14, 88, 52), 1.2)
    for x, y, r in ((34, 32, 6), (58, 26, 7), (66, 42, 5)):
        c.ellipse(x, y, r, r, WHITE)


def _fish(c, p):
    _poly(c, [(70, 48), (92, 28), (92, 68)], p["dark"])
    c.ellipse(44, 48, 34, 24, p["main"])
    c.ellipse(30, 44, 5, 5, INK)
    c.arc(44, 48, 14, -0.6, 0.6, 3, p["light"])


def _butterfly(c, p):
    for sx in (-1, 1):
        c.ellipse(48 + sx * 20, 36, 20, 22, p["main"], angle=sx * 0.4)
        c.ellipse(48 + sx * 16, 64, 14, 16, p["light"], angle=-sx * 0.4)
    c.rounded_rect(44, 24, 52, 80, 4, INK)
    c.arc(48, 18, 10, -2.6, -2.0, 2, INK)
    c.arc(48, 18, 10, -1.1, -0.5, 2, INK)


def _gem(c, p):
    pts = [(24, 34), (38, 16), (58, 16), (72, 34), (48, 84)]
    _poly(c, pts, p["dark"])
    _poly(c, [(30, 34), (40, 22), (56, 22), (66, 34), (48, 74)], p["main"])
    _poly(c, [(40, 22), (48, 34), (56, 22)], p["light"])


def _crown(c, p):
    _poly(c, [(14, 74), (14, 30), (32, 50), (48, 20), (64, 50), (82, 30), (82, 74)], p["main"])
    c.rounded_rect(14, 70, 82, 82, 4, p["dark"])
    for x in (14, 48, 82):
        c.ellipse(x, 24 if x == 48 else 30, 6, 6, WHITE)


def _ball(c, p):
    c.ellipse(48, 48, 38, 38, p["main"])
    c.arc(48, 48, 30, -0.3, 1.9, 7, WHITE)
    c.arc(48, 48, 30, 2.9, 5.1, 7, p["light"])
    c.ellipse(34, 32, 7, 5, SHINE, angle=-0.6)


def _cat(c, p):
    _poly(c, [(18, 40), (24, 10), (44, 28)], p["main"])
    _poly(c, [(78, 40), (72, 10), (52, 28)], p["main"])
    c.ellipse(48, 54, 36, 32, p["main"])
    _face(c, 48, 54, 30)
    c.ellipse(48, 60, 4, 3, (1.0, 0.5, 0.6, 1))


def _candy(c, p):
    _poly(c, [(30, 48), (8, 30), (8, 66)], p["dark"])
    _poly(c, [(66, 48), (88, 30), (88, 66)], p["dark"])
    c.ellipse(48, 48, 24, 22, p["main"])
    c.arc(48, 48, 13, 0.5, 2.6, 5, WHITE)


def _lollipop(c, p):
    c.rounded_rect(45, 54, 51, 92, 3, (0.95, 0.9, 0.85, 1))
    c.ellipse(48, 36, 30, 30, p["main"])
    c.arc(48, 36, 18, 0, 4.5, 6, WHITE)
    c.arc(48, 36, 8, 1.5, 6.0, 5, p["light"])


def _bunny(c, p):
    c.ellipse(34, 26, 9, 22, p["light"], angle=-0.15)
    c.ellipse(62, 26, 9, 22, p["light"], angle=0.15)
    c.ellipse(48, 60, 32, 28, p["light"])
    _face(c, 48, 60, 26)
    c.ellipse(48, 66, 4, 3, p["dark"])


def _leaf(c, p):
    c.ellipse(48, 48, 40, 22, p["main"] if p is not PALETTES[0] else GREEN, angle=-0.7)
    c.arc(48, 48, 34, 2.1, 2.6, 3, WHITE)
    _poly(c, [(24, 72), (72, 24), (74, 26), (26, 74)], WHITE)


KINDS = [_star, _heart_kind, _flower, _apple, _cherries, _moon, _cloud, _drop, _sun, _balloon, _mushroom,
         _fish, _butterfly, _gem, _crown, _ball, _cat, _candy, _bunny]


def symbol(i):
    c = Canvas(SIZE, SIZE)
    KINDS[i % len(KINDS)](c, PALETTES[(i // len(KINDS)) % len(PALETTES)])
    return c


def card(size=256):
    c = Canvas(size, size)
    h = size / 2
    c.ellipse(h, h + 4, h - 6, h - 6, SHADOW, soft=6)
    c.ellipse(h, h, h - 6, h - 6, (0.86, 0.72, 0.98, 1))
    c.ellipse(h, h, h - 16, h - 16, (1.0, 0.99, 1.0, 1))
    return c


def ring(size=128):
    c = Canvas(size, size)
    c.arc(size / 2, size / 2, size / 2 - 10, 0, 2 * math.pi, 9, (1.0, 0.78, 0.2, 1))
    return c


def hand(size=96):
    c = Canvas(size, size)
    skin = (1.0, 0.86, 0.74, 1)
    edge = (0.8, 0.55, 0.45, 1)
    c.rounded_rect(22, 8, 40, 62, 9, edge)
    c.rounded_rect(25, 11, 37, 60, 6, skin)
    c.rounded_rect(20, 44, 78, 90, 18, edge)
    c.rounded_rect(23, 47, 75, 87, 15, skin)
    return c


def card_back(size=160):
    c = Canvas(size, size)
    c.rounded_rect(4, 6, size - 4, size - 2, 26, SHADOW, soft=4)
    c.rounded_rect(4, 4, size - 4, size - 6, 26, (0.56, 0.36, 0.82, 1))
    c.rounded_rect(14, 14, size - 14, size - 16, 18, (0.68, 0.5, 0.92, 1))
    _poly(c, _star_pts(size / 2, size / 2 - 4, size * 0.26), (1.0, 0.85, 0.35, 1))
    for x, y in ((34, 36), (size - 34, size - 40), (size - 38, 38), (36, size - 42)):
        c.ellipse(x, y, 5, 5, (1, 1, 1, 0.8))
    return c


# ---- gomoku ---------------------------------------------------------------------------------------

GOMOKU_CELLS = 15
GOMOKU_CELL = 40  # pixels per cell: the board is drawn at the size it is shown

# Each fairy's stone: her colour and a white mark, so the two sides differ by shape as well as hue.
STONES = {
    "Quilla": ((1.0, 0.42, 0.62, 1), "heart"),
    "Linnet": ((0.25, 0.55, 0.98, 1), "drop"),
    "Hazelle": ((0.3, 0.72, 0.3, 1), "leaf"),
    "Marvie": ((0.6, 0.38, 0.9, 1), "moon"),
    "Yselle": ((1.0, 0.66, 0.12, 1), "star"),
}


def gomoku_board():
    n, cell = GOMOKU_CELLS, GOMOKU_CELL
    size = n * cell
    c = Canvas(size, size)
    c.rounded_rect(0, 0, size, size, 36, (0.86, 0.62, 0.4, 1))
    c.rounded_rect(8, 8, size - 8, size - 8, 30, (1.0, 0.88, 0.66, 1))
    line = (0.62, 0.42, 0.3, 1)
    lo, hi = cell / 2, size - cell / 2
    for k in range(n):
        p = cell / 2 + k * cell
        c.rounded_rect(lo - 1.5, p - 1.5, hi + 1.5, p + 1.5, 1.5, line)
        c.rounded_rect(p - 1.5, lo - 1.5, p + 1.5, hi + 1.5, 1.5, line)
    for gx, gy in ((3, 3), (11, 3), (7, 7), (3, 11), (11, 11)):
        c.ellipse(cell / 2 + gx * cell, cell / 2 + gy * cell, 6, 6, line)
    return c


def _mix(a, b, t):
    return tuple(a[i] * (1 - t) + b[i] * t for i in range(3)) + (1,)


def gomoku_stone(colour, mark, size=96):
    c = Canvas(size, size)
    h = size / 2
    c.ellipse(h, h + 4, h - 4, h - 4, SHADOW, soft=4)
    c.ellipse(h, h, h - 5, h - 5, _mix(colour, (0.2, 0.1, 0.25), 0.35))
    c.ellipse(h, h, h - 9, h - 9, colour)
    c.ellipse(h - 4, h - 6, h - 20, h - 22, _mix(colour, (1, 1, 1), 0.25))
    mark_col = (1, 1, 1, 0.95)
    if mark == "heart":
        _heart(c, h, h + 3, 18, mark_col)
    elif mark == "star":
        _poly(c, _star_pts(h, h + 2, 21), mark_col)
    elif mark == "leaf":
        c.ellipse(h, h, 20, 11, mark_col, angle=-0.7)
    elif mark == "drop":
        _poly(c, [(h, h - 22), (h - 13, h + 2), (h + 13, h + 2)], mark_col)
        c.ellipse(h, h + 6, 14, 14, mark_col)
    elif mark == "moon":
        def sdf(x, y):
            return max(math.hypot(x - h, y - h) - 19, -(math.hypot(x - h - 10, y - h + 6) - 16))
        c.shape(sdf, mark_col, (h - 20, h - 20, h + 20, h + 20), 1.2)
    c.ellipse(h - 16, h - 18, 9, 6, SHINE, angle=-0.6)
    return c


def gomoku_hint(size=96):
    c = Canvas(size, size)
    h = size / 2
    c.arc(h, h, h - 10, 0, 2 * math.pi, 14, (1.0, 0.85, 0.3, 0.35), soft=5)
    c.arc(h, h, h - 10, 0, 2 * math.pi, 6, (1.0, 0.78, 0.2, 1))
    for k in range(4):
        a = k * math.pi / 2 + math.pi / 4
        _poly(c, _star_pts(h + (h - 8) * math.cos(a), h + (h - 8) * math.sin(a), 8), (1, 1, 1, 1))
    return c


def gomoku_win_line(w=256, hgt=40):
    c = Canvas(w, hgt)
    m = hgt / 2
    c.rounded_rect(2, 2, w - 2, hgt - 2, m - 2, (1.0, 0.85, 0.3, 0.45), soft=4)
    c.rounded_rect(8, m - 7, w - 8, m + 7, 7, (1.0, 0.72, 0.15, 0.95))
    c.rounded_rect(14, m - 3, w - 14, m + 1, 2, (1, 1, 1, 0.9))
    return c


# ---- sounds ---------------------------------------------------------------------------------------

RATE = 11025


def _tone(freqs, seconds, volume=0.5, attack=0.005, release=0.06, slide=0.0, noise=0.0):
    """Notes one after another (each for seconds / len), a pitch slide per note and a little
    seeded noise for the crunchy ones."""
    out = []
    seed = 12345
    per = seconds / len(freqs)
    for f in freqs:
        n = int(per * RATE)
        phase = 0.0
        for i in range(n):
            t = i / RATE
            env = min(1.0, t / attack) * min(1.0, (per - t) / release)
            phase += 2 * math.pi * f * (1 + slide * t / per) / RATE
            s = 0.75 * math.sin(phase) + 0.25 * math.sin(2 * phase)
            if noise:
                seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
                s = s * (1 - noise) + noise * ((seed / 0x7FFFFFFF) * 2 - 1)
            out.append(volume * env * s)
    return out


# The board's clip names and their sounds.
SOUNDS = {
    "Error": _tone([220, 180], 0.24, slide=-0.2),
    "CandyMatch": _tone([660, 880], 0.16),
    "CandyFalling": _tone([520], 0.12, slide=-0.5),
    "Honey": _tone([392, 494], 0.2, attack=0.02),
    "Ice": _tone([1568, 2093], 0.16, noise=0.3),
    "Syrup": _tone([330, 294], 0.22, attack=0.03),
    "Chocolate": _tone([262], 0.16, noise=0.4),
    "Marshmallow": _tone([440], 0.18, attack=0.04, slide=0.3),
    "Collectable": _tone([784, 988, 1175], 0.27),
    "ChocolateExpand": _tone([196, 247], 0.22, noise=0.2),
    "BoosterAward": _tone([523, 659, 784, 1047], 0.4),
    "LineVerticalHorizontal": _tone([600], 0.2, slide=1.0, noise=0.1),
    "CandyWrap": _tone([700, 520], 0.2, noise=0.15),
    "ColorBomb": _tone([300, 600, 900], 0.3, noise=0.25),
}


def _wav_bytes(samples):
    import io
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32767)) for s in samples))
    return buf.getvalue()


def write_all(out_root):
    """Writes every file; returns their paths relative to out_root."""
    written = []

    def put(rel, data):
        full = os.path.join(out_root, rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)
        written.append(rel)

    for i in range(SYMBOL_COUNT):
        put("Sprites/Dobble/Icon %d.png" % i, symbol(i).png())
    put("Sprites/Dobble/Card.png", card().png())
    put("Sprites/Dobble/Ring.png", ring().png())
    put("Sprites/Dobble/Hand.png", hand().png())
    put("Sprites/Memo/CardBack.png", card_back().png())
    put("Sprites/Gomoku/Board.png", gomoku_board().png())
    put("Sprites/Gomoku/Hint.png", gomoku_hint().png())
    put("Sprites/Gomoku/WinLine.png", gomoku_win_line().png())
    for name, (colour, mark) in STONES.items():
        put("Sprites/Fairies/%s/Gomoku.png" % name, gomoku_stone(colour, mark).png())
    for name, samples in SOUNDS.items():
        put("Sounds/MiniGames/%s.wav" % name, _wav_bytes(samples))
    return written
