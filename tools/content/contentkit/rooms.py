"""The world's rooms: the shared room, the five fairies' houses, the salon and the wardrobe.

Each room is one template: furniture and props as vertex-coloured meshes, named objects for the
mini-game triggers (with colliders, so a tap can find them), highlight zones with a sub-zone and a
marker each, move points and a spawn point. The room code adds its behaviour to these objects by name.
"""
import math
import sys

from .glb import Gltf
from . import events, lookandfind
from .meshkit import (Part, add, cylinder, ellipsoid, fix_winding_normals, merge, quat_axis, quat_mul, rotate,
                      rounded_box, tube)

WOOD = (0.86, 0.64, 0.45)
WOOD_DARK = (0.68, 0.47, 0.32)
CREAM = (1.0, 0.96, 0.88)
WHITE = (1.0, 1.0, 1.0)
LEAF = (0.45, 0.78, 0.45)
GLASS = (0.75, 0.9, 1.0)


def _c(col):
    return tuple(col) + (1.0,) if len(col) == 3 else tuple(col)


def box(c, h, col, r=0.3):
    return rounded_box(c, h, r).colored(_c(col))


def ball(c, r, col):
    return ellipsoid(c, (r, r, r), 16, 10).colored(_c(col))


# ---- props: each returns a list of parts in the prop's own space (y up, front +z) ----------------

def table(top_col, leg_col=WOOD_DARK, w=0.9, d=0.6, h=0.55):
    parts = [box((0, h, 0), (w / 2, 0.04, d / 2), top_col, 0.25)]
    for sx in (-1, 1):
        for sz in (-1, 1):
            parts.append(cylinder((sx * (w / 2 - 0.08), 0, sz * (d / 2 - 0.08)), 0.035, h).colored(_c(leg_col)))
    return parts


def chair(col):
    return [box((0, 0.3, 0), (0.2, 0.04, 0.2), col), box((0, 0.55, -0.18), (0.2, 0.22, 0.035), col)] + \
           [cylinder((sx * 0.15, 0, sz * 0.15), 0.025, 0.3).colored(_c(WOOD_DARK)) for sx in (-1, 1) for sz in (-1, 1)]


def plant(pot_col):
    return [cylinder((0, 0, 0), 0.16, 0.3).colored(_c(pot_col)), ball((0, 0.5, 0), 0.25, LEAF),
            ball((0.15, 0.62, 0.05), 0.16, (0.55, 0.85, 0.5)), ball((-0.12, 0.66, -0.04), 0.15, (0.4, 0.72, 0.42))]


def lamp(shade_col):
    return [cylinder((0, 0, 0), 0.18, 0.04).colored(_c(WOOD_DARK)), cylinder((0, 0.04, 0), 0.025, 1.2).colored(_c(WOOD_DARK)),
            tube([(0, 1.2, 0), (0, 1.45, 0)], [0.26, 0.16], nu=20).colored(_c(shade_col))]


def shelf(col, books):
    # a back, two sides and shelves, with the books standing out in front
    parts = [box((0, 0.9, -0.15), (0.6, 0.9, 0.04), col, 0.18)]
    for sx in (-1, 1):
        parts.append(box((sx * 0.57, 0.9, 0.0), (0.04, 0.9, 0.18), col, 0.25))
    for row in range(3):
        y = 0.35 + row * 0.55
        parts.append(box((0, y - 0.05, 0.0), (0.55, 0.025, 0.17), WOOD_DARK, 0.2))
        for k in range(6):
            bc = books[(row * 6 + k) % len(books)]
            parts.append(box((-0.42 + k * 0.168, y + 0.14, 0.02), (0.06, 0.17 - 0.03 * (k % 2), 0.11), bc, 0.3))
    return parts


def rug(col, r=1.8):
    parts = [cylinder((0, 0.0, 0), r, 0.02, nu=40).colored(_c(col))]
    parts.append(cylinder((0, 0.012, 0), r * 0.75, 0.02, nu=40).colored(_c(tuple(min(1, c + 0.1) for c in col))))
    return parts


def sofa(col):
    return [box((0, 0.25, 0), (0.9, 0.22, 0.38), col, 0.35), box((0, 0.6, -0.3), (0.9, 0.3, 0.12), col, 0.4),
            box((-0.85, 0.45, 0), (0.12, 0.25, 0.38), col, 0.45), box((0.85, 0.45, 0), (0.12, 0.25, 0.38), col, 0.45),
            ball((-0.45, 0.55, -0.1), 0.17, WHITE), ball((0.45, 0.55, -0.1), 0.17, (1.0, 0.85, 0.6))]


def bed(col, sheet):
    return [box((0, 0.25, 0), (0.6, 0.2, 1.0), WOOD, 0.3), box((0, 0.5, 0.05), (0.55, 0.1, 0.92), sheet, 0.5),
            box((0, 0.62, -0.7), (0.35, 0.08, 0.18), WHITE, 0.6), box((0, 0.8, -1.0), (0.62, 0.55, 0.06), col, 0.3)]


def window(frame_col):
    return [box((0, 1.6, 0), (0.6, 0.7, 0.05), frame_col, 0.2), box((0, 1.6, 0.03), (0.5, 0.6, 0.03), GLASS, 0.2),
            box((0, 1.6, 0.06), (0.03, 0.6, 0.02), frame_col, 0.2), box((0, 1.6, 0.06), (0.5, 0.03, 0.02), frame_col, 0.2)]


def door(col, knob=(1.0, 0.85, 0.35)):
    return [box((0, 1.05, 0), (0.55, 1.05, 0.08), col, 0.2), ellipsoid((0, 2.1, 0), (0.55, 0.35, 0.08), 20, 8).colored(_c(col)),
            ball((0.38, 1.0, 0.1), 0.06, knob), box((0, 1.7, 0.09), (0.25, 0.2, 0.02), GLASS, 0.5)]


def painting(frame_col, sky, hill, sun=(1.0, 0.85, 0.35)):
    """A framed picture for a wall: a sky, a round hill and a sun, standing out towards +z."""
    return [box((0, 0, 0), (0.42, 0.32, 0.04), frame_col, 0.2), box((0, 0, 0.035), (0.35, 0.25, 0.01), sky, 0.15),
            ellipsoid((0.05, -0.2, 0.05), (0.33, 0.16, 0.012), 20, 6).colored(_c(hill)),
            ball((-0.18, 0.1, 0.05), 0.07, sun)]


def armchair(col):
    return [box((0, 0.22, 0), (0.42, 0.2, 0.38), col, 0.4), box((0, 0.58, -0.3), (0.42, 0.3, 0.1), col, 0.45),
            box((-0.4, 0.42, 0), (0.1, 0.2, 0.36), col, 0.5), box((0.4, 0.42, 0), (0.1, 0.2, 0.36), col, 0.5),
            ball((0, 0.5, -0.12), 0.14, WHITE)]


def toy_chest(col, lid):
    return [box((0, 0.25, 0), (0.45, 0.25, 0.3), col, 0.25), box((0, 0.53, 0), (0.47, 0.06, 0.32), lid, 0.4),
            ball((0, 0.4, 0.31), 0.06, (1.0, 0.85, 0.35)), ball((-0.25, 0.66, 0.05), 0.09, (1.0, 0.5, 0.55)),
            box((0.2, 0.68, 0.0), (0.08, 0.08, 0.08), (0.5, 0.75, 1.0), 0.4)]


def cushion(col, r=0.34):
    return [ellipsoid((0, 0.1, 0), (r, 0.1, r), 20, 8).colored(_c(col)), ball((0, 0.2, 0), 0.04, WHITE)]


def balloons(cols):
    parts = []
    for k, col in enumerate(cols):
        x, z = (k - 1) * 0.28, 0.08 * (k % 2)
        top = (x, 1.7 + 0.15 * (k % 2), z)
        parts.append(ellipsoid(top, (0.2, 0.25, 0.2), 16, 10).colored(_c(col)))
        parts.append(tube([(0, 0.12, 0), (x * 0.5, 0.8, z), (top[0], top[1] - 0.25, z)], [0.008, 0.008, 0.008], nu=5,
                          caps=False).colored(_c(WHITE)))
    parts.append(cylinder((0, 0, 0), 0.1, 0.12).colored(_c(WOOD_DARK)))
    return parts


def vase(col, flowers):
    parts = [tube([(0, 0, 0), (0, 0.18, 0), (0, 0.36, 0)], [0.1, 0.14, 0.07], nu=16).colored(_c(col))]
    for k, fc in enumerate(flowers):
        a = k / len(flowers) * 2 * math.pi
        head = (math.sin(a) * 0.1, 0.6 + 0.05 * (k % 2), math.cos(a) * 0.1)
        parts.append(tube([(0, 0.3, 0), head], [0.012, 0.012], nu=5, caps=False).colored(_c(LEAF)))
        parts.append(ball(head, 0.065, fc))
        parts.append(ball((head[0], head[1] + 0.01, head[2]), 0.03, (1.0, 0.9, 0.4)))
    return parts


def teddy(col):
    light = tuple(min(1, c + 0.15) for c in col)
    return [ellipsoid((0, 0.16, 0), (0.15, 0.17, 0.13), 16, 10).colored(_c(col)), ball((0, 0.42, 0), 0.13, col),
            ball((-0.1, 0.53, 0), 0.05, col), ball((0.1, 0.53, 0), 0.05, col), ball((0, 0.39, 0.11), 0.05, light),
            ball((-0.045, 0.45, 0.11), 0.018, (0.25, 0.2, 0.25)), ball((0.045, 0.45, 0.11), 0.018, (0.25, 0.2, 0.25)),
            ball((-0.13, 0.2, 0.05), 0.06, col), ball((0.13, 0.2, 0.05), 0.06, col)]


def mushroom(cap_col):
    parts = [cylinder((0, 0, 0), 0.12, 0.32).colored(_c(CREAM)),
             ellipsoid((0, 0.32, 0), (0.3, 0.2, 0.3), 20, 8, lat0=0.0).colored(_c(cap_col))]
    for k in range(5):
        a = k / 5 * 2 * math.pi
        parts.append(ball((math.sin(a) * 0.17, 0.475, math.cos(a) * 0.17), 0.04, WHITE))
    return parts


def wall_clock(col):
    parts = [cylinder((0, 0, 0), 0.3, 0.05, nu=28).colored(_c(col)), cylinder((0, 0.05, 0), 0.25, 0.01, nu=28).colored(_c(WHITE)),
             box((0, 0.07, 0.08), (0.015, 0.005, 0.1), (0.3, 0.25, 0.35), 0.3), box((0.05, 0.07, 0), (0.07, 0.005, 0.012), (0.3, 0.25, 0.35), 0.3)]
    for k in range(4):
        a = k / 4 * 2 * math.pi
        parts.append(ball((math.sin(a) * 0.2, 0.07, math.cos(a) * 0.2), 0.02, col))
    # the face looks along +y; turn it to face +z like the other wall things
    return [p.transformed(quat_axis((1, 0, 0), 90)) for p in parts]


def rainbow(r=1.1):
    cols = [(1.0, 0.55, 0.6), (1.0, 0.75, 0.45), (1.0, 0.92, 0.5), (0.6, 0.88, 0.6), (0.55, 0.75, 1.0), (0.75, 0.6, 1.0)]
    parts = []
    for k, col in enumerate(cols):
        rr = r - k * 0.09
        pts = [(math.cos(math.pi * i / 16) * rr, math.sin(math.pi * i / 16) * rr, 0.0) for i in range(17)]
        parts.append(tube(pts, [0.05] * 17, nu=8).colored(_c(col)))
    for sx in (-1, 1):
        parts.append(ellipsoid((sx * (r - 0.22), 0.02, 0.04), (0.3, 0.15, 0.1), 14, 8).colored(_c(WHITE)))
    return parts


def garland(radius, a0, a1, y, cols, n=22):
    """Little pennants on a string along the wall."""
    parts = []
    pts = []
    for i in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * i / n)
        sag = 0.12 * math.sin(math.pi * i / n * 4) ** 2
        pts.append((math.sin(a) * radius, y - sag, math.cos(a) * radius))
    parts.append(tube(pts, [0.012] * len(pts), nu=5).colored(_c(WOOD_DARK)))
    for i in range(n):
        p = pts[i]
        parts.append(ellipsoid((p[0], p[1] - 0.04, p[2]), (0.11, 0.2, 0.09), 8, 6, lat1=0.0, lat0=-math.pi / 2)
                     .colored(_c(cols[i % len(cols)])))
    return parts


def fairy_statue(col, wing=(0.85, 0.95, 1.0)):
    """A little fairy figure on a pedestal (the room's friendly spirit)."""
    return [cylinder((0, 0, 0), 0.25, 0.5).colored(_c(CREAM)), cylinder((0, 0.5, 0), 0.28, 0.05).colored(_c(col)),
            tube([(0, 0.55, 0), (0, 0.9, 0)], [0.16, 0.07], nu=16).colored(_c(col)), ball((0, 1.02, 0), 0.12, (1.0, 0.88, 0.8)),
            ellipsoid((0, 1.08, -0.02), (0.13, 0.1, 0.13), 14, 8, lat0=0.0).colored(_c((1.0, 0.8, 0.45))),
            ellipsoid((-0.17, 0.85, -0.08), (0.14, 0.2, 0.02), 12, 8).colored(_c(wing)),
            ellipsoid((0.17, 0.85, -0.08), (0.14, 0.2, 0.02), 12, 8).colored(_c(wing)),
            ball((-0.04, 1.03, 0.11), 0.02, (0.3, 0.25, 0.4)), ball((0.04, 1.03, 0.11), 0.02, (0.3, 0.25, 0.4))]


def slumberscope(col):
    """A dream telescope on a tripod, pointing up at the window."""
    q = quat_axis((1, 0, 0), -35)
    tube_parts = [tube([(0, 0, -0.35), (0, 0, 0.35)], [0.07, 0.1], nu=16).colored(_c(col)),
                  cylinder((0, 0, 0), 0.11, 0.04).transformed(quat_axis((1, 0, 0), 90), (0, 0, 0.36)).colored((1.0, 0.85, 0.35, 1)),
                  ball((0, 0.0, -0.38), 0.05, (0.95, 0.85, 0.55))]
    parts = [p.transformed(q, (0, 1.05, 0)) for p in tube_parts]
    for k in range(3):
        a = k / 3 * 2 * math.pi
        parts.append(tube([(0, 1.0, 0), (math.sin(a) * 0.35, 0, math.cos(a) * 0.35)], [0.02, 0.02], nu=6).colored(_c(WOOD_DARK)))
    parts += [ball((0.25, 1.45, 0.1), 0.04, (1.0, 0.95, 0.6)), ball((-0.2, 1.6, -0.05), 0.03, (1.0, 0.95, 0.6))]
    return parts


def lantern(col):
    return [cylinder((0, 0, 0), 0.12, 0.03).colored(_c(WOOD_DARK)), tube([(0, 0.03, 0), (0, 0.15, 0), (0, 0.3, 0)], [0.1, 0.14, 0.09], nu=12).colored(_c(col)),
            ball((0, 0.18, 0), 0.06, (1.0, 0.95, 0.7)), cylinder((0, 0.3, 0), 0.1, 0.03).colored(_c(WOOD_DARK)),
            tube([(-0.05, 0.33, 0), (0, 0.4, 0), (0.05, 0.33, 0)], [0.01, 0.01, 0.01], nu=5).colored(_c(WOOD_DARK))]


def butterfly(col):
    return [ellipsoid((-0.09, 0.03, 0), (0.09, 0.07, 0.01), 10, 6).colored(_c(col)), ellipsoid((0.09, 0.03, 0), (0.09, 0.07, 0.01), 10, 6).colored(_c(col)),
            ellipsoid((-0.07, -0.06, 0), (0.06, 0.05, 0.01), 10, 6).colored(_c(col)), ellipsoid((0.07, -0.06, 0), (0.06, 0.05, 0.01), 10, 6).colored(_c(col)),
            ellipsoid((0, 0, 0.01), (0.015, 0.08, 0.015), 8, 6).colored((0.35, 0.3, 0.4, 1))]


def flower_pot(pot, petals):
    parts = [tube([(0, 0, 0), (0, 0.2, 0)], [0.1, 0.13], nu=14).colored(_c(pot)), ball((0, 0.22, 0), 0.11, LEAF)]
    for k in range(5):
        a = k / 5 * 2 * math.pi
        parts.append(ball((math.sin(a) * 0.07, 0.34, math.cos(a) * 0.07), 0.05, petals))
    parts.append(ball((0, 0.35, 0), 0.04, (1.0, 0.9, 0.4)))
    return parts


def candle(col):
    return [cylinder((0, 0, 0), 0.05, 0.2).colored(_c(col)), ellipsoid((0, 0.25, 0), (0.025, 0.045, 0.025), 8, 6).colored((1.0, 0.8, 0.35, 1))]


def pouf(col):
    return [ellipsoid((0, 0.18, 0), (0.3, 0.18, 0.3), 20, 10).colored(_c(col)),
            ball((0, 0.36, 0), 0.04, WHITE)]


def mirror_stand(frame_col):
    return [cylinder((0, 0, 0), 0.22, 0.04).colored(_c(frame_col)), cylinder((0, 0.04, 0), 0.03, 0.5).colored(_c(frame_col)),
            ellipsoid((0, 1.0, 0), (0.3, 0.45, 0.04), 20, 8).colored(_c(frame_col)),
            ellipsoid((0, 1.0, 0.03), (0.25, 0.4, 0.02), 20, 8).colored(_c(GLASS))]


def dresser(col, knobs):
    parts = [box((0, 0.4, 0), (0.5, 0.4, 0.25), col, 0.2)]
    for row in range(3):
        parts.append(box((0, 0.16 + row * 0.25, 0.24), (0.44, 0.1, 0.02), tuple(min(1, c + 0.08) for c in col), 0.3))
        parts.append(ball((0, 0.16 + row * 0.25, 0.27), 0.03, knobs))
    return parts


def points_board(frame_col):
    """A gomoku board hung on the wall, a few stones already played."""
    parts = [box((0, 0, 0), (0.48, 0.38, 0.04), frame_col, 0.2), box((0, 0, 0.035), (0.42, 0.32, 0.01), (0.98, 0.9, 0.7), 0.1)]
    for k in range(7):
        parts.append(box((-0.36 + 0.12 * k, 0, 0.05), (0.004, 0.3, 0.004), (0.6, 0.45, 0.35), 0.5))
        parts.append(box((0, -0.27 + 0.09 * k, 0.05), (0.4, 0.004, 0.004), (0.6, 0.45, 0.35), 0.5))
    for k, (i, j) in enumerate(((2, 3), (3, 3), (3, 2), (4, 4), (2, 2), (4, 2))):
        parts.append(ball((-0.36 + 0.12 * i, -0.27 + 0.09 * j, 0.06), 0.035, WHITE if k % 2 else (0.35, 0.3, 0.45)))
    return parts


def star(col, r=0.2):
    pts = []
    p = Part()
    for k in range(10):
        a = k / 10 * 2 * math.pi
        rr = r if k % 2 == 0 else r * 0.45
        pts.append((math.sin(a) * rr, math.cos(a) * rr))
    # a flat star, thick enough to read from the side
    for z, nz in ((0.03, 1), (-0.03, -1)):
        c = len(p.pos)
        p.pos.append((0, 0, z)); p.nrm.append((0, 0, nz)); p.uv.append((0.5, 0.5))
        for x, y in pts:
            p.pos.append((x, y, z)); p.nrm.append((0, 0, nz)); p.uv.append((0.5, 0.5))
        for k in range(10):
            a, b = c + 1 + k, c + 1 + (k + 1) % 10
            p.tri += [c, a, b] if nz > 0 else [c, b, a]
    return [fix_winding_normals(p).colored(_c(col))]


PROPS = {
    # trigger kind -> (builder, collider half size)
    "GomokuTrigger": (lambda t: table(t["accent"]) + [box((0, 0.62, 0), (0.3, 0.025, 0.3), (0.98, 0.9, 0.7), 0.15)] +
                      [ball((-0.2 + 0.1 * (k % 5), 0.66, -0.2 + 0.1 * (k // 5)), 0.03, WHITE if k % 2 else (0.3, 0.25, 0.35))
                       for k in range(0, 25, 3)], (0.5, 0.4, 0.35)),
    "MemoTrigger": (lambda t: [box((0, 0.2, 0), (0.35, 0.2, 0.25), t["main"], 0.3)] +
                    [box((-0.18 + 0.12 * k, 0.42, 0), (0.05, 0.02, 0.07), (WHITE, t["accent"])[k % 2], 0.3) for k in range(4)],
                    (0.4, 0.3, 0.3)),
    "Match3Trigger": (lambda t: [cylinder((0, 0, 0), 0.22, 0.5).colored((0.85, 0.95, 1.0, 1.0))] +
                      [ball((math.sin(k) * 0.12, 0.1 + 0.07 * k, math.cos(k) * 0.12), 0.06,
                            [(1, 0.4, 0.5), (1, 0.85, 0.3), (0.4, 0.8, 1), (0.6, 0.9, 0.4)][k % 4]) for k in range(6)] +
                      [ball((0, 0.55, 0), 0.08, t["accent"])], (0.25, 0.35, 0.25)),
    "Match3dTrigger": (lambda t: [box((0, 0.25, 0), (0.45, 0.25, 0.3), t["main"], 0.25), box((0, 0.52, 0), (0.47, 0.04, 0.32), t["accent"], 0.3),
                                  ball((0.2, 0.62, 0), 0.1, (1.0, 0.55, 0.55)), box((-0.15, 0.63, 0.05), (0.08, 0.08, 0.08), (0.5, 0.75, 1.0), 0.4)],
                       (0.5, 0.4, 0.35)),
    "PuzzleTrigger": (lambda t: [tube([(-0.3, 0, 0.15), (0, 1.4, 0)], [0.03, 0.03], nu=8).colored(_c(WOOD_DARK)),
                                 tube([(0.3, 0, 0.15), (0, 1.4, 0)], [0.03, 0.03], nu=8).colored(_c(WOOD_DARK)),
                                 box((0, 0.95, 0.08), (0.4, 0.32, 0.03), (0.98, 0.92, 0.8), 0.15)] +
                      [box((-0.2 + 0.2 * (k % 3), 0.8 + 0.15 * (k // 3), 0.12), (0.09, 0.07, 0.01),
                           [(1, 0.6, 0.7), (0.6, 0.8, 1), (1, 0.9, 0.5)][k % 3], 0.3) for k in range(6)], (0.45, 0.75, 0.25)),
    "PaintingTrigger": (lambda t: [tube([(-0.3, 0, 0.15), (0, 1.5, 0)], [0.03, 0.03], nu=8).colored(_c(WOOD)),
                                   tube([(0.3, 0, 0.15), (0, 1.5, 0)], [0.03, 0.03], nu=8).colored(_c(WOOD)),
                                   box((0, 1.0, 0.08), (0.38, 0.42, 0.03), WHITE, 0.15),
                                   ball((-0.1, 1.1, 0.12), 0.09, (1, 0.5, 0.6)), ball((0.12, 0.95, 0.12), 0.1, (0.5, 0.8, 1.0)),
                                   ball((0.0, 0.8, 0.12), 0.07, (1.0, 0.9, 0.4))], (0.45, 0.8, 0.25)),
    "SalonMiniGameTrigger": (lambda t: [box((0, 0.4, 0), (0.5, 0.4, 0.25), t["main"], 0.3),
                                        ellipsoid((0, 1.25, -0.1), (0.4, 0.5, 0.04), 24, 8).colored((0.95, 0.85, 0.55, 1)),
                                        ellipsoid((0, 1.25, -0.06), (0.34, 0.44, 0.02), 24, 8).colored(_c(GLASS)),
                                        ball((-0.3, 0.85, 0.05), 0.05, (1, 0.5, 0.7)), cylinder((0.3, 0.8, 0.05), 0.04, 0.12).colored((0.8, 0.5, 1.0, 1))],
                             (0.5, 0.9, 0.3)),
    "WardrobeMinigameTrigger": (lambda t: [box((0, 1.0, 0), (0.6, 1.0, 0.3), t["main"], 0.15),
                                           box((-0.29, 1.0, 0.28), (0.28, 0.92, 0.03), t["accent"], 0.2),
                                           box((0.29, 1.0, 0.28), (0.28, 0.92, 0.03), t["accent"], 0.2),
                                           ball((-0.06, 1.0, 0.33), 0.04, (1, 0.85, 0.35)), ball((0.06, 1.0, 0.33), 0.04, (1, 0.85, 0.35))],
                                (0.65, 1.05, 0.35)),
    "NewsTrigger": (lambda t: table(WOOD, w=1.0, d=0.55, h=0.6) + [box((0, 0.95, -0.05), (0.35, 0.25, 0.03), (0.35, 0.35, 0.45), 0.15),
                                                                   box((0, 0.95, -0.02), (0.31, 0.21, 0.01), (0.55, 0.85, 1.0), 0.1),
                                                                   cylinder((0, 0.64, -0.05), 0.04, 0.08).colored((0.35, 0.35, 0.45, 1)),
                                                                   box((0, 0.65, 0.15), (0.25, 0.015, 0.08), (0.9, 0.9, 0.95), 0.3)],
                    (0.55, 0.6, 0.3)),
    "MusicVideosTrigger": (lambda t: [box((0, 0.45, 0), (0.4, 0.45, 0.25), t["accent"], 0.35),
                                      cylinder((0, 0.55, 0.24), 0.22, 0.03).colored((0.3, 0.25, 0.35, 1)),
                                      ball((0, 0.55, 0.28), 0.08, (1.0, 0.85, 0.4)), ball((-0.2, 1.05, 0), 0.06, t["main"]),
                                      tube([(-0.16, 1.05, 0), (-0.12, 1.3, 0)], [0.012, 0.012], nu=6).colored(_c(t["main"]))],
                           (0.45, 0.6, 0.3)),
    "FindDifferencesTrigger": (lambda t: [box((-0.3, 1.5, 0), (0.25, 0.2, 0.03), WOOD, 0.2), box((-0.3, 1.5, 0.03), (0.2, 0.15, 0.01), (0.7, 0.9, 0.6), 0.2),
                                          box((0.3, 1.5, 0), (0.25, 0.2, 0.03), WOOD, 0.2), box((0.3, 1.5, 0.03), (0.2, 0.15, 0.01), (0.7, 0.85, 0.6), 0.2)],
                               (0.6, 0.3, 0.15)),
    "DobbleTrigger": (lambda t: [cylinder((0, 0, 0), 0.3, 0.5).colored(_c(t["accent"]))] +
                      [cylinder((0.0, 0.5 + 0.02 * k, 0.0), 0.22, 0.015).colored((1, 1, 1, 1)) for k in range(4)] +
                      [ball((0.08, 0.6, 0.05), 0.04, (1, 0.4, 0.5)), ball((-0.07, 0.6, -0.04), 0.04, (0.4, 0.7, 1))], (0.35, 0.4, 0.35)),
    "LookAndFindTrigger": (lambda t: [cylinder((0, 0, 0), 0.25, 0.6).colored(_c(WOOD)),
                                      tube([(0, 0.7, 0), (0.15, 0.85, 0)], [0.03, 0.03], nu=8).colored(_c(WOOD_DARK)),
                                      tube([(0.2, 0.9, 0), (0.2, 0.9, 0.05)], [0.12, 0.12], nu=20).colored(_c(GLASS))],
                           (0.3, 0.55, 0.3)),
    "TapFeyTrigger": (lambda t: fairy_statue(t["accent"]), (0.32, 0.62, 0.32)),
    "SlumberscopeTrigger": (lambda t: slumberscope(t["main"]), (0.42, 0.85, 0.42)),
    "BallTrigger": (lambda t: [cylinder((0, 0, 0), 0.15, 0.7).colored(_c(WOOD_DARK)), ball((0, 0.95, 0), 0.25, (0.8, 0.7, 1.0)),
                               ball((0.08, 1.05, 0.15), 0.06, WHITE)], (0.3, 0.6, 0.3)),
}

HOUSE_THEMES = {
    "Quilla": dict(main=(1.0, 0.7, 0.8), accent=(1.0, 0.5, 0.65), wall=(1.0, 0.88, 0.92), floor=(0.95, 0.78, 0.65)),
    "Linnet": dict(main=(0.6, 0.8, 1.0), accent=(0.4, 0.6, 0.95), wall=(0.88, 0.94, 1.0), floor=(0.9, 0.8, 0.68)),
    "Hazelle": dict(main=(0.65, 0.85, 0.55), accent=(0.95, 0.65, 0.35), wall=(0.92, 0.98, 0.86), floor=(0.82, 0.66, 0.5)),
    "Marvie": dict(main=(0.8, 0.65, 1.0), accent=(0.6, 0.45, 0.9), wall=(0.94, 0.9, 1.0), floor=(0.88, 0.76, 0.66)),
    "Yselle": dict(main=(1.0, 0.88, 0.45), accent=(1.0, 0.6, 0.35), wall=(1.0, 0.97, 0.85), floor=(0.94, 0.8, 0.62)),
}
BASE_THEME = dict(main=(0.75, 0.85, 1.0), accent=(1.0, 0.7, 0.8), wall=(0.98, 0.93, 1.0), floor=(0.92, 0.78, 0.62))
BOOKS = [(1, 0.5, 0.55), (0.5, 0.7, 1), (1, 0.85, 0.4), (0.6, 0.85, 0.5), (0.8, 0.6, 1.0)]


def shell(theme, radius, wall_h=5.0, windows=4):
    parts = [cylinder((0, -0.05, 0), radius, 0.05, nu=48).colored(_c(theme["floor"]))]
    # soft plank rings on the floor
    for k in range(1, 6):
        parts.append(cylinder((0, 0.001 * k, 0), radius * (1 - k * 0.16), 0.002, nu=48)
                     .colored(_c(tuple(c * (0.96 if k % 2 else 1.02) for c in theme["floor"]))))
    # the wall: a ring open towards the camera (front, +z)
    wall = Part()
    nu = 40
    a0, a1 = math.radians(55), math.radians(305)
    for j in (0, 1):
        for i in range(nu + 1):
            a = a0 + (a1 - a0) * i / nu
            wall.pos.append((math.sin(a) * radius, j * wall_h, math.cos(a) * radius))
            wall.nrm.append((-math.sin(a), 0, -math.cos(a)))
            wall.uv.append((i / nu, j))
    for i in range(nu):
        a, b, c, d = i, i + 1, i + nu + 1, i + nu + 2
        wall.tri += [a, c, b, b, c, d]
    wall.colored(_c(theme["wall"]))
    parts.append(fix_winding_normals(wall))
    # a skirting board
    parts.append(_ring_band(radius - 0.02, 0.0, 0.18, a0, a1, theme["accent"]))
    return parts


def _ring_band(r, y0, h, a0, a1, col, nu=40):
    p = Part()
    for j in (0, 1):
        for i in range(nu + 1):
            a = a0 + (a1 - a0) * i / nu
            p.pos.append((math.sin(a) * r, y0 + j * h, math.cos(a) * r))
            p.nrm.append((-math.sin(a), 0, -math.cos(a)))
            p.uv.append((0, 0))
    for i in range(nu):
        a, b, c, d = i, i + 1, i + nu + 1, i + nu + 2
        p.tri += [a, c, b, b, c, d]
    return fix_winding_normals(p.colored(_c(col)))


def look_back(pitch_down):
    """A camera's turn: facing back into the room (-z) and tilted down by pitch_down degrees."""
    return quat_mul(quat_axis((0, 1, 0), 180), quat_axis((1, 0, 0), pitch_down))


# Furniture that stands on the floor: a box around its mesh stops the fairy.
SOLID = ("Sofa", "Bookshelf", "Coffee Table", "Vase", "Toy Chest", "Balloons", "Bed", "Shelf", "Table", "Chair", "Pouf",
         "Dresser", "Globe", "Floor Lamp", "Hat Stand", "Plant", "Lamp", "Armchair", "Mushroom", "Flower Pot")


def solid(name):
    base = name.rstrip("0123456789 ")
    return {"components": [{"type": "BoxCollider"}]} if base in SOLID else None


def _wall_pose(radius, deg, inset=0.15):
    a = math.radians(deg)
    pos = (math.sin(a) * (radius - inset), 0, math.cos(a) * (radius - inset))
    rot = quat_axis((0, 1, 0), deg + 180)  # facing the room's centre
    return pos, rot


# Where a zone starts to glow and where the fairy stands in it: the zones stand close together.
ZONE_IN, ZONE_NEAR = 1.25, 2.6
# The phone's texts of each tappable object: "zone_<name>_desc" and "zone_<name>_title".
ZONE_KEYS = {
    "NewsTrigger": "computer", "MusicVideosTrigger": "music_videos", "GomokuTrigger": "gomoku", "MemoTrigger": "memo",
    "Match3Trigger": "match3", "Match3dTrigger": "match3d", "PuzzleTrigger": "puzzle", "PaintingTrigger": "painting",
    "SalonMiniGameTrigger": "salon", "WardrobeMinigameTrigger": "wardrobe", "FindDifferencesTrigger": "find_differences",
    "DobbleTrigger": "dobble", "LookAndFindTrigger": "look_and_find", "BallTrigger": "ball", "TapFeyTrigger": "fairy_statue",
    "SlumberscopeTrigger": "slumberscope", "Door Quilla": "door_quilla", "Door Linnet": "door_linnet",
    "Door Hazelle": "door_hazelle", "Door Marvie": "door_marvie", "Door Yselle": "door_yselle", "Exit": "exit",
}


class RoomWriter:
    """One room template. Keeps every node's place in the room so the events can aim at its objects."""

    def __init__(self, name, radius):
        self.g = Gltf()
        self.name = name
        self.radius = radius
        self.parent = {}
        self.world = {}
        self.centre = {}
        self.root = self.node(name)
        self.mat = self.g.material("Room", roughness=0.85, extras=events.ROOM_MATERIAL)
        self.props = self.node("Props", parent=self.root)
        self.zones = self.node("Zones", parent=self.root)
        self.points = self.node("MovePoints", parent=self.root)
        self.zone_count = 0
        self.point_count = 0
        self.tris = 0
        self.renderers = []  # every mesh node, in the order made

    def node(self, name, translation=None, rotation=None, parent=None, mesh=None, extras=None):
        i = self.g.node(name, translation=translation, rotation=rotation, mesh=mesh, parent=parent, extras=extras)
        self.parent[i] = parent
        t, q = tuple(translation or (0, 0, 0)), tuple(rotation or (0, 0, 0, 1))
        if parent is not None:
            pt, pq = self.world[parent]
            t, q = add(pt, rotate(pq, t)), quat_mul(pq, q)
        self.world[i] = (t, q)
        return i

    def path(self, i):
        """The node's path from the template root, the form the template's references take."""
        names = []
        while i is not None and i != self.root:
            names.append(self.g.doc["nodes"][i]["name"])
            i = self.parent[i]
        return "/".join(reversed(names))

    def find(self, path):
        for i in self.parent:
            if self.path(i) == path:
                return i
        raise KeyError(path)

    def set_extras(self, i, extras):
        self.g.doc["nodes"][i]["extras"] = extras

    def mesh_node(self, name, parts, parent, translation=None, rotation=None, extras=None):
        m = merge(parts)
        self.tris += len(m.tri) // 3
        # the room shader draws vertex colours only: no texture coordinates
        mesh = self.g.mesh(name, [{"positions": m.pos, "normals": m.nrm, "colors": m.col, "byte_colors": True,
                                   "indices": m.tri, "material": self.mat}])
        i = self.node(name, translation=translation, rotation=rotation, mesh=mesh, parent=parent, extras=extras)
        lo = [min(v[k] for v in m.pos) for k in range(3)]
        hi = [max(v[k] for v in m.pos) for k in range(3)]
        t, q = self.world[i]
        self.centre[i] = add(t, rotate(q, tuple((a + b) / 2 for a, b in zip(lo, hi))))
        self.renderers.append(i)
        return i

    def picture_node(self, name, parent, w, h, png_bytes, z=0.035):
        """A flat picture facing +z, w x h metres, unlit and textured (the photo wall's frames swap
        its texture for a downloaded thumbnail)."""
        tex = self.g.image("PhotoWall Default", png_bytes)
        mat = self.g.material(name, texture=tex, roughness=1.0)
        self.g.doc["materials"][mat]["extensions"] = {"KHR_materials_unlit": {}}
        used = self.g.doc.setdefault("extensionsUsed", [])
        if "KHR_materials_unlit" not in used:
            used.append("KHR_materials_unlit")
        hw, hh = w / 2, h / 2
        pos = [(-hw, -hh, z), (hw, -hh, z), (hw, hh, z), (-hw, hh, z)]
        mesh = self.g.mesh(name, [{"positions": pos, "normals": [(0, 0, 1)] * 4,
                                   "uvs": [(0, 1), (1, 1), (1, 0), (0, 0)], "indices": [0, 1, 2, 0, 2, 3], "material": mat}])
        self.tris += 2
        i = self.node(name, mesh=mesh, parent=parent)
        t, q = self.world[i]
        self.centre[i] = add(t, rotate(q, (0, 0, z)))
        self.renderers.append(i)
        return i

    def prop(self, name, parts, pos, rot=None, parent=None):
        extras = solid(name) if self.walkable else None
        return self.mesh_node(name, parts, self.props if parent is None else parent, pos, rot, extras=extras)

    walkable = False  # the rooms the fairy walks through: their furniture stops her

    def walls(self, shell, height=5.0, count=32, thick=3.0):
        """Boxes just outside the round wall, so the fairy cannot walk through it (thick, so that
        turning the view into one never pushes the rig out on its far side)."""
        width = 2 * math.pi * (self.radius + thick / 2) / count * 1.15
        for k in range(count):
            deg = k * 360.0 / count
            a = math.radians(deg)
            r = self.radius + thick / 2
            self.node("Wall %d" % (k + 1), translation=(math.sin(a) * r, height / 2, math.cos(a) * r),
                      rotation=quat_axis((0, 1, 0), deg), parent=shell,
                      extras={"components": [{"type": "BoxCollider", "fields": {"size": [width, height, thick]}}]})

    def trigger(self, kind, theme, pos, rot=None, name=None, extra_fields=None):
        """A tappable object inside its own highlight zone: the zone with its ring point, the spot
        (the object, glowing around its middle) and the far marker, a little star above it."""
        self.zone_count += 1
        k = self.zone_count
        builder, half = PROPS[kind] if kind in PROPS else (lambda t: door(t["accent"]), (0.6, 1.3, 0.15))
        key = "zone_%s_desc" % ZONE_KEYS[name or kind]
        zone_path = "Zones/Zone %d" % k
        object_path = zone_path + "/SubZone/" + (name or kind)
        zone = self.node("Zone %d" % k, translation=pos, rotation=rot, parent=self.zones)
        self.node("ZonePoint", translation=(0, 0.05, 0), parent=zone,
                  extras={"components": [{"type": "ZonePoint", "fields": {"MaxScale": 1.6}}]})
        sub = self.node("SubZone", parent=zone)
        comps = [{"type": "BoxCollider", "fields": {"center": [0, half[1], 0], "size": [2 * h for h in half]}},
                 {"type": kind, "fields": dict(extra_fields or {})}]
        spot = kind not in ("BallTrigger", "QuitFromLocationTrigger")
        if spot:  # the ball and a house's way out act at once: they are no spots of the phone's
            comps.append({"type": "HighlightSubZone", "fields": {"WispcallDescKey": key, "HighlightPoint": object_path + "/GlowPoint",
                                                                 "Radius": round(max(half) * 0.9, 3)}})
        obj = self.mesh_node(name or kind, builder(theme), sub, extras={"components": comps})
        self.node("GlowPoint", translation=(0, half[1], 0), parent=obj)
        marker = self.node("Marker", translation=(0, 2 * half[1] + 0.35, 0), parent=zone)
        self.marker_mesh(marker)
        self.set_extras(zone, {"components": [
            {"type": "SphereCollider", "fields": {"radius": 2.2, "isTrigger": True}},
            {"type": "HighlightZone", "fields": {"RootZoneTransform": zone_path, "HighlightPivot": zone_path,
                                                 "HighlightOffDistance": ZONE_IN, "HighlightNearDistance": ZONE_NEAR,
                                                 "WispcallDescKey": key, "ZonePoints": [zone_path + "/ZonePoint"],
                                                 "SubZones": [object_path] if spot else [],
                                                 "SelectTrigger": zone_path + "/Marker"}}]})
        return zone

    def marker_mesh(self, marker):
        # The star is no room object: the colour event leaves it alone (not among the renderers).
        m = merge(star((1.0, 0.85, 0.35), 0.22))
        mesh = self.g.mesh("Marker Star", [{"positions": m.pos, "normals": m.nrm, "colors": m.col, "byte_colors": True,
                                            "indices": m.tri, "material": self.mat}])
        self.g.doc["nodes"][marker]["mesh"] = mesh

    def tap_target(self, kind, name, parts, pos, rot, half, fields=None):
        """A tappable object outside the zones (it checks its own distance to the camera)."""
        comps = [{"type": "BoxCollider", "fields": {"center": [0, 0, 0], "size": [2 * h for h in half]}},
                 {"type": kind, "fields": dict(fields or {})}]
        return self.mesh_node(name, parts, self.props, pos, rot, extras={"components": comps})

    def point(self, name, pos, yaw=0.0):
        self.point_count += 1
        return self.node(name, translation=pos, rotation=quat_axis((0, 1, 0), yaw), parent=self.points)

    def finish(self, spawn, camera, pitch_down):
        """Where the fairy stands and the camera starts, the zones' far markers and the room's sun."""
        self.node("SpawnPoint", translation=spawn, parent=self.root)
        self.node("CameraStart", translation=camera, rotation=look_back(pitch_down), parent=self.root)
        self.markers()
        self.light()
        # The new-episode ball's lists, fetched from any room (the ball itself stands in the base room only).
        ball = [i for i in self.parent if self.g.doc["nodes"][i]["name"] == "BallTrigger"]
        if not self.walkable:
            return self
        self.set_extras(self.zones, {"components": [{"type": "HighlightZonesRoot"}]})
        self.set_extras(self.root, {"components": [{"type": "BallController",
                                                    "fields": {"Ball": self.path(ball[0]) if ball else None}}]})
        return self

    def markers(self):
        # The far marker of each zone walks the fairy to the move point nearest to it.
        points = [i for i in self.parent if self.parent[i] == self.points]
        for zone in [i for i in self.parent if self.parent[i] == self.zones]:
            marker = [i for i in self.parent if self.parent[i] == zone and self.g.doc["nodes"][i]["name"] == "Marker"][0]
            zt = self.world[zone][0]
            near = min(range(len(points)), key=lambda k: (self.world[points[k]][0][0] - zt[0]) ** 2 +
                       (self.world[points[k]][0][2] - zt[2]) ** 2)
            fields = {"PosId": near, "IsTutorialZone": zone == self.tutorial_zone, "NeedAction": True,
                      "HighlightZone": self.path(zone)}
            # a trigger: taps find it, nobody bumps into it
            self.set_extras(marker, {"components": [{"type": "SphereCollider", "fields": {"radius": 0.35, "isTrigger": True}},
                                                    {"type": "SelectPointTrigger", "fields": fields}]})

    tutorial_zone = None

    def light(self):
        self.node("Directional Light", rotation=quat_mul(quat_axis((0, 1, 0), 160), quat_axis((1, 0, 0), 50)), parent=self.root,
                  extras={"components": [{"type": "Light", "fields": {"type": "Directional", "color": [1, 0.97, 0.92, 1], "intensity": 1.0}}]})

    def bytes(self):
        return self.g.tobytes()


def _on_floor(deg, dist):
    a = math.radians(deg)
    return (math.sin(a) * dist, 0, math.cos(a) * dist), quat_axis((0, 1, 0), deg + 180)


def _on_wall(radius, deg, y, inset=0.06):
    pos, rot = _wall_pose(radius, deg, inset)
    return (pos[0], y, pos[2]), rot


def photo_default(w, h):
    """The picture an empty photo-wall frame shows: a soft sky with a little heart."""
    from .png import Canvas
    c = Canvas(w, h, (0.93, 0.88, 1.0, 1.0))
    c.ellipse(w * 0.5, h * 1.05, w * 0.7, h * 0.45, (0.78, 0.9, 0.72, 1.0))
    r = min(w, h) * 0.12
    cx, cy = w * 0.5, h * 0.42
    c.ellipse(cx - r * 0.55, cy, r * 0.62, r * 0.62, (1.0, 0.6, 0.72, 1.0))
    c.ellipse(cx + r * 0.55, cy, r * 0.62, r * 0.62, (1.0, 0.6, 0.72, 1.0))
    c.polygon([(cx - r * 1.15, cy + r * 0.15), (cx + r * 1.15, cy + r * 0.15), (cx, cy + r * 1.5)], (1.0, 0.6, 0.72, 1.0))
    return c.png()


# The room's photo wall: landscape (H) and portrait (V) frames side by side along the wall.
PHOTO_WALL = [("Frame H1", 127, True), ("Frame V1", 133.5, False), ("Frame H2", 140, True),
              ("Frame V2", 146.5, False), ("Frame H3", 153, True)]
PHOTO_WALL_Y = 1.85


def photo_wall(w, radius):
    wall = w.node("PhotoWall", parent=w.props)
    names = []
    default = photo_default(48, 48)
    for name, deg, horizontal in PHOTO_WALL:
        pw, ph = (0.64, 0.48) if horizontal else (0.42, 0.56)
        pos, rot = _on_wall(radius, deg, PHOTO_WALL_Y)
        col = (1.0, 0.78, 0.86) if horizontal else (0.78, 0.72, 1.0)
        frame = w.mesh_node(name, [box((0, 0, 0), (pw / 2 + 0.05, ph / 2 + 0.05, 0.03), col, 0.2)], wall, pos, rot,
                            extras={"components": [{"type": "BoxCollider",
                                                    "fields": {"center": [0, 0, 0.03], "size": [pw + 0.1, ph + 0.1, 0.1]}}]})
        w.picture_node("Picture " + name[6:], frame, pw, ph, default)
        names += [name, "Picture " + name[6:]]
    return names


def base_room():
    t = BASE_THEME
    R = 7.0
    w = RoomWriter("RoomBase", R)
    w.walkable = True
    w.walls(w.prop("Shell", shell(t, R), (0, 0, 0)))
    w.prop("Rug", rug((0.8, 0.7, 1.0), 2.2), (0, 0.02, 0))
    for k, deg in enumerate((120, 165, 195, 240)):
        pos, rot = _wall_pose(R, deg, 0.05)
        w.prop("Window %d" % (k + 1), window(t["accent"]), pos, rot)
    # doors to the five houses along the back wall; the Yselle house stays shut until its event opens it
    for fairy, deg in (("Quilla", 80), ("Linnet", 105), ("Hazelle", 180), ("Marvie", 255), ("Yselle", 280)):
        pos, rot = _wall_pose(R, deg, 0.12)
        fields = {"MoveToScene": "Room" + fairy, "IsLock": fairy == "Yselle"}
        w.trigger("MoveToLocationTrigger", HOUSE_THEMES[fairy], pos, rot, name="Door " + fairy, extra_fields=fields)
    layout = [("NewsTrigger", 140, 5.6), ("MusicVideosTrigger", 215, 5.6), ("GomokuTrigger", 150, 3.2),
              ("MemoTrigger", 205, 3.4), ("Match3Trigger", 95, 4.6), ("Match3dTrigger", 265, 4.6),
              ("PuzzleTrigger", 60, 5.4), ("PaintingTrigger", 300, 5.4), ("SalonMiniGameTrigger", 125, 6.2),
              ("WardrobeMinigameTrigger", 235, 6.2), ("FindDifferencesTrigger", 180, 6.7), ("DobbleTrigger", 75, 3.0),
              ("LookAndFindTrigger", 285, 3.0), ("BallTrigger", 0, 1.2), ("TapFeyTrigger", 168, 4.9),
              ("SlumberscopeTrigger", 196, 4.9)]
    for kind, deg, dist in layout:
        pos, rot = _on_floor(deg, dist)
        # match-3 is the walking tutorial's first game
        fields = {"IsTutorialGame": True} if kind == "Match3Trigger" else None
        zone = w.trigger(kind, t, pos, rot, extra_fields=fields)
        if kind == "Match3Trigger":
            w.tutorial_zone = zone
    w.prop("Sofa", sofa((0.7, 0.8, 1.0)), (0, 0, -2.2))
    for k, deg in enumerate((45, 315, 170)):
        a = math.radians(deg)
        w.prop("Plant %d" % (k + 1), plant(t["accent"]), (math.sin(a) * 6.3, 0, math.cos(a) * 6.3))
    for k, deg in enumerate((110, 250)):
        a = math.radians(deg)
        w.prop("Lamp %d" % (k + 1), lamp((1.0, 0.93, 0.7)), (math.sin(a) * 6.4, 0, math.cos(a) * 6.4))
    # the things the colour-restoration event drains and brings back one by one
    for k, (deg, y, sky) in enumerate(((92, 3.1, (0.7, 0.85, 1.0)), (130, 3.0, (1.0, 0.85, 0.9)),
                                       (230, 3.0, (0.85, 0.8, 1.0)), (268, 3.1, (0.75, 0.95, 0.9)))):
        pos, rot = _on_wall(R, deg, y)
        w.prop("Painting %d" % (k + 1), painting(HOUSE_THEMES[("Quilla", "Linnet", "Hazelle", "Marvie")[k]]["accent"], sky,
                                                  (0.55, 0.82, 0.5)), pos, rot)
    pos, rot = _on_wall(R, 180, 2.75)
    w.prop("Rainbow", rainbow(1.15), pos, rot)
    pos, rot = _on_wall(R, 152, 3.05)
    w.prop("Clock", wall_clock((0.55, 0.75, 1.0)), pos, rot)
    w.prop("Garland", garland(R - 0.08, 62, 298, 4.3, [(1, 0.6, 0.7), (1, 0.85, 0.45), (0.6, 0.85, 1), (0.7, 0.9, 0.6), (0.8, 0.65, 1)]),
           (0, 0, 0))
    pos, rot = _wall_pose(R, 223, 0.35)
    w.prop("Bookshelf", shelf((0.95, 0.8, 0.95), BOOKS), pos, rot)
    photo_wall(w, R)
    for k, x in enumerate((-2.1, 2.1)):
        w.prop("Armchair %d" % (k + 1), armchair(((1.0, 0.75, 0.82), (0.75, 0.9, 0.75))[k]), (x, 0, -1.5),
               quat_axis((0, 1, 0), 35 if x < 0 else -35))
    w.prop("Coffee Table", table((1.0, 0.9, 0.7), w=0.8, d=0.5, h=0.32), (0, 0, -1.15))
    w.prop("Vase", vase((0.6, 0.75, 1.0), [(1, 0.5, 0.6), (1, 0.85, 0.4), (0.8, 0.6, 1), (1, 0.65, 0.8)]), (0, 0.36, -1.15))
    w.prop("Teddy", teddy((0.85, 0.65, 0.45)), (0.45, 0.47, -2.12))
    pos, rot = _on_floor(38, 5.0)
    w.prop("Toy Chest", toy_chest((0.6, 0.8, 1.0), (1.0, 0.7, 0.8)), pos, rot)
    pos, rot = _on_floor(322, 5.2)
    w.prop("Balloons", balloons([(1, 0.55, 0.65), (0.6, 0.8, 1.0), (1, 0.88, 0.45)]), pos, rot)
    for k, (x, z, col) in enumerate(((1.05, 0.85, (1.0, 0.7, 0.8)), (-1.1, 0.95, (0.7, 0.85, 1.0)))):
        w.prop("Cushion %d" % (k + 1), cushion(col), (x, 0.03, z))
    for k, x in enumerate((2.6, -2.6)):
        w.prop("Mushroom %d" % (k + 1), mushroom(((1.0, 0.45, 0.5), (0.7, 0.55, 1.0))[k]), (x, 0, 2.6))
    for k, x in enumerate((1.3, -1.3)):
        w.prop("Flower Pot %d" % (k + 1), flower_pot(WOOD, ((1, 0.55, 0.7), (0.75, 0.6, 1.0))[k]), (x, 0, -2.6))
    for k in range(8):
        a = k / 8 * 2 * math.pi
        w.point("Point %d" % (k + 1), (math.sin(a) * 2.6, 0, math.cos(a) * 2.6), math.degrees(a) + 180)
    lookandfind.hide_things(w, sys.modules[__name__])
    w.finish(spawn=(0, 0, 2.0), camera=(0, 2.4, 6.5), pitch_down=12)
    events.colour_restoration(w, BASE_OBJECTS)
    events.yselle_house(w, [], door="Zones/Zone 5/SubZone/Door Yselle")
    return w


PHOTO_WALL_NODES = [n for name, _, _ in PHOTO_WALL for n in (name, "Picture " + name[6:])]

# The colour-restoration event's objects in the order its tasks restore them (one per task; the
# walls and floor come back last).
BASE_OBJECTS = [
    ("Ball", ["BallTrigger"]), ("Sofa", ["Sofa"]), ("Teddy", ["Teddy"]), ("Rug", ["Rug"]), ("Cushions", ["Cushion 1", "Cushion 2"]),
    ("Coffee Table", ["Coffee Table"]), ("Vase", ["Vase"]), ("Match-3", ["Match3Trigger"]), ("Rainbow", ["Rainbow"]),
    ("Armchair 1", ["Armchair 1"]), ("Armchair 2", ["Armchair 2"]), ("Dobble", ["DobbleTrigger"]),
    ("Look and Find", ["LookAndFindTrigger"]), ("Painting 1", ["Painting 1"]), ("Gomoku", ["GomokuTrigger"]),
    ("Memo", ["MemoTrigger"]), ("Flower Pots", ["Flower Pot 1", "Flower Pot 2"]), ("Toy Chest", ["Toy Chest"]),
    ("Balloons", ["Balloons"]), ("Door Quilla", ["Door Quilla"]), ("Painting 2", ["Painting 2"] + PHOTO_WALL_NODES), ("Match-3D", ["Match3dTrigger"]),
    ("Door Linnet", ["Door Linnet"]), ("Puzzle", ["PuzzleTrigger"]), ("Painting", ["PaintingTrigger"]),
    ("Clock", ["Clock"]), ("Door Hazelle", ["Door Hazelle"]), ("News", ["NewsTrigger"]), ("Music Videos", ["MusicVideosTrigger"]),
    ("Window 1", ["Window 1"]), ("Window 2", ["Window 2"]), ("Door Marvie", ["Door Marvie"]), ("Fairy Statue", ["TapFeyTrigger"]),
    ("Slumberscope", ["SlumberscopeTrigger"]), ("Painting 3", ["Painting 3"]), ("Mushrooms", ["Mushroom 1", "Mushroom 2"]),
    ("Door Yselle", ["Door Yselle"]), ("Salon", ["SalonMiniGameTrigger"]), ("Wardrobe", ["WardrobeMinigameTrigger"]),
    ("Window 3", ["Window 3"]), ("Window 4", ["Window 4"]), ("Bookshelf", ["Bookshelf"]), ("Painting 4", ["Painting 4"]),
    ("Find the Differences", ["FindDifferencesTrigger"]), ("Plant 1", ["Plant 1"]), ("Plant 2", ["Plant 2"]), ("Plant 3", ["Plant 3"]),
    ("Lamp 1", ["Lamp 1"]), ("Lamp 2", ["Lamp 2"]), ("Garland", ["Garland"]), ("Walls and Floor", ["Shell"]),
]


def house(fairy):
    t = HOUSE_THEMES[fairy]
    R = 4.8
    w = RoomWriter("Room" + fairy, R)
    w.walkable = True
    w.walls(w.prop("Shell", shell(t, R), (0, 0, 0)))
    w.prop("Rug", rug(t["main"], 1.5), (0, 0.02, 0.3))
    for k, deg in enumerate((140, 220)):
        pos, rot = _wall_pose(R, deg, 0.05)
        w.prop("Window %d" % (k + 1), window(t["accent"]), pos, rot)
    pos, rot = _wall_pose(R, 180, 0.1)
    w.prop("Bed", bed(t["main"], t["wall"]), (pos[0], 0, pos[2] + 1.0), rot)
    pos, rot = _wall_pose(R, 110, 0.3)
    w.prop("Shelf", shelf(t["main"], BOOKS), pos, rot)
    w.prop("Table", table(t["accent"]), (1.2, 0, -0.5))
    w.prop("Chair", chair(t["main"]), (1.2, 0, 0.1), quat_axis((0, 1, 0), 180))
    w.prop("Plant", plant(t["accent"]), (-3.6, 0, -2.2))
    w.prop("Lamp", lamp(t["main"]), (-2.6, 0, -3.3))
    games = {"Quilla": ["PaintingTrigger", "MemoTrigger"], "Linnet": ["MusicVideosTrigger", "PuzzleTrigger"],
             "Hazelle": ["Match3Trigger", "LookAndFindTrigger"], "Marvie": ["GomokuTrigger", "FindDifferencesTrigger"],
             "Yselle": ["SalonMiniGameTrigger", "Match3dTrigger"]}[fairy]
    for kind, deg in zip(games, (250, 75)):
        pos, rot = _wall_pose(R, deg, 1.0)
        # a house's look-and-find table plays in the house itself
        w.trigger(kind, t, pos, rot, extra_fields={"sceneType": "Room" + fairy} if kind == "LookAndFindTrigger" else None)
    pos, rot = _wall_pose(R, 300, 0.12)
    w.trigger("QuitFromLocationTrigger", t, pos, rot, name="Exit")
    for k in range(5):
        a = k / 5 * 2 * math.pi
        w.point("Point %d" % (k + 1), (math.sin(a) * 1.8, 0, math.cos(a) * 1.8), math.degrees(a) + 180)
    if fairy != "Yselle":  # the Yselle house gets its things from its event instead
        cosy(w, t)
    if fairy == "Marvie":  # her wall board opens the gomoku game right in the room
        pos, rot = _on_wall(R, 95, 1.55)
        w.tap_target("PointsTrigger", "Points Board", points_board(t["accent"]), pos, rot, (0.5, 0.4, 0.08), {"MinDistance": 7})
    objects = yselle_objects(w, t) if fairy == "Yselle" else []
    lookandfind.hide_things(w, sys.modules[__name__])
    w.finish(spawn=(0, 0, 1.6), camera=(0, 2.0, 4.6), pitch_down=12)
    events.colour_restoration(w, [])
    events.yselle_house(w, objects)
    return w


def cosy(w, t):
    """The small things that make a house a home."""
    R = w.radius
    pos, rot = _on_wall(R, 160, 2.8)
    w.prop("Painting", painting(t["accent"], (0.75, 0.88, 1.0), (0.55, 0.82, 0.5)), pos, rot)
    pos, rot = _on_wall(R, 200, 2.7)
    w.prop("Clock", wall_clock(t["accent"]), pos, rot)
    w.prop("Garland", garland(R - 0.08, 98, 262, 3.55, [t["main"], t["accent"], WHITE, (1.0, 0.85, 0.45)]), (0, 0, 0))
    w.prop("Teddy", teddy((0.9, 0.7, 0.5)), (0.3, 0.55, -3.55))
    w.prop("Vase", vase(t["main"], [(1, 0.55, 0.65), (1, 0.85, 0.4), (0.7, 0.6, 1.0)]), (1.0, 0.59, -0.5))
    for k, p in enumerate(((1.05, 0.03, 0.75), (-1.05, 0.03, 0.8))):
        w.prop("Cushion %d" % (k + 1), cushion((t["main"], t["accent"])[k], 0.28), p)
    w.prop("Mushroom", mushroom(t["accent"]), (-2.0, 0, 1.5))
    w.prop("Pouf", pouf(t["main"]), (-1.4, 0, -1.3))


def yselle_objects(w, t):
    """The Yselle house's event objects, in the order its tasks reveal them. Each is one node under
    "EventObjects"; a node with parts holds them as children."""
    R = w.radius
    root = w.node("EventObjects", parent=w.root)
    made = {}

    def one(name, parts, pos, rot=None):
        made[name] = w.mesh_node(name, parts, root, pos, rot, extras=solid(name))

    def group(name, items, rot=None):
        g = w.node(name, translation=items[0][1], parent=root)
        base = items[0][1]
        for k, (parts, pos) in enumerate(items):
            w.mesh_node("%s %d" % (name, k + 1), parts, g, tuple(a - b for a, b in zip(pos, base)), rot)
        made[name] = g

    warm = [(1.0, 0.55, 0.6), (1.0, 0.8, 0.4), (0.65, 0.8, 1.0), (0.8, 0.65, 1.0), (0.65, 0.88, 0.6)]
    group("Flower Pots", [(flower_pot(t["accent"], warm[k]), (4.3, 0, 0.5 - 0.4 * k)) for k in range(3)])
    group("Cushions", [(cushion(warm[k], 0.28), p) for k, p in enumerate(((1.05, 0.03, 0.75), (-1.05, 0.03, 0.8), (0.0, 0.03, -0.95)))])
    one("Teddy", teddy((0.95, 0.75, 0.5)), (0.3, 0.55, -3.55))
    group("Lanterns", [(lantern(warm[k]), (-3.5 + 0.2 * k, 0, -0.2 + 0.4 * k)) for k in range(3)])
    pos, rot = _on_wall(R, 140, 2.85)
    one("Painting 1", painting(t["accent"], (0.7, 0.85, 1.0), (0.55, 0.82, 0.5)), pos, rot)
    one("Mushroom 1", mushroom((1.0, 0.5, 0.45)), (-2.0, 0, 1.5))
    group("Candles", [(candle(warm[k]), (0.95 + 0.22 * k, 0.59, -0.55 + 0.06 * (k % 2))) for k in range(3)])
    pos, rot = _on_wall(R, 200, 2.4)
    group("Butterflies", [(butterfly(warm[k]), add(pos, rotate(rot, ((k - 1) * 0.45, 0.3 * (k % 2), 0.0)))) for k in range(3)], rot)
    one("Pouf", pouf((1.0, 0.75, 0.6)), (-1.3, 0, -1.2))
    one("Vase", vase((0.6, 0.75, 1.0), warm[:4]), *_on_floor(130, 4.3))
    pos, rot = _on_wall(R, 220, 2.85)
    one("Painting 2", painting(t["accent"], (1.0, 0.85, 0.9), (0.6, 0.85, 0.55)), pos, rot)
    one("Toy Chest", toy_chest((0.65, 0.8, 1.0), t["accent"]), *_on_floor(205, 3.9))
    one("Mushroom 2", mushroom((0.7, 0.55, 1.0)), (2.0, 0, 1.7))
    pos, rot = _on_wall(R, 120, 2.7)
    group("Stars", [(star(t["main"] if k % 2 else (1.0, 0.95, 0.6)), add(pos, rotate(rot, ((k - 1) * 0.42, 0.35 * ((k + 1) % 2), 0.0))))
                    for k in range(3)], rot)
    one("Bunny", teddy((1.0, 0.93, 0.95)), (-1.5, 0, 0.1), quat_axis((0, 1, 0), 30))
    pos, rot = _on_wall(R, 160, 2.45)
    one("Clock", wall_clock(t["accent"]), pos, rot)
    one("Armchair", armchair(t["main"]), (2.6, 0, -2.0), quat_axis((0, 1, 0), -55))
    one("Star Rug", [p.transformed(quat_axis((1, 0, 0), -90)) for p in star((1.0, 0.8, 0.6), 0.65)], (0, 0.03, -1.9))
    one("Balloons", balloons(warm[:3]), *_on_floor(265, 4.3))
    pos, rot = _on_wall(R, 276, 2.9)
    one("Painting 3", painting(t["accent"], (0.85, 0.8, 1.0), (0.6, 0.8, 0.55)), pos, rot)
    one("Heart Pillow", cushion((1.0, 0.55, 0.65), 0.2), (-0.3, 0.55, -3.9))
    one("Hat Stand", [cylinder((0, 0, 0), 0.2, 0.04).colored(_c(WOOD_DARK)), cylinder((0, 0.04, 0), 0.03, 1.5).colored(_c(WOOD_DARK)),
                      tube([(0, 1.45, 0), (0, 1.6, 0)], [0.22, 0.12], nu=16).colored(_c(t["accent"])),
                      cylinder((0, 1.44, 0), 0.28, 0.02).colored(_c(t["accent"])), ball((0.14, 1.3, 0.1), 0.06, (1.0, 0.6, 0.7))],
        *_on_floor(283, 4.25))
    one("Dresser", dresser((1.0, 0.9, 0.7), (1.0, 0.7, 0.4)), *_on_floor(150, 4.3))
    dpos = w.world[made["Dresser"]][0]
    one("Jewel Box", [box((0, 0.08, 0), (0.14, 0.08, 0.1), (0.8, 0.6, 1.0), 0.3), ball((-0.05, 0.18, 0), 0.04, (1, 0.5, 0.6)),
                      ball((0.05, 0.18, 0.02), 0.04, (0.5, 0.8, 1.0))], (dpos[0], 0.8, dpos[2]), w.world[made["Dresser"]][1])
    one("Globe", [cylinder((0, 0, 0), 0.15, 0.04).colored(_c(WOOD_DARK)), cylinder((0, 0.04, 0), 0.025, 0.5).colored(_c(WOOD_DARK)),
                  ball((0, 0.72, 0), 0.22, (0.55, 0.75, 1.0)), ellipsoid((0.05, 0.78, 0.12), (0.1, 0.08, 0.1), 10, 6).colored((0.6, 0.85, 0.5, 1)),
                  ellipsoid((-0.1, 0.65, 0.1), (0.08, 0.06, 0.12), 10, 6).colored((0.6, 0.85, 0.5, 1))], (-2.1, 0, -1.8))
    one("Floor Lamp", lamp((1.0, 0.8, 0.55)), (-1.0, 0, -3.0))
    one("Crown Pillow", cushion((0.8, 0.6, 1.0), 0.22) + [cylinder((0, 0.2, 0), 0.1, 0.08).colored((1.0, 0.85, 0.35, 1))] +
        [ball((math.sin(k * 1.2566) * 0.1, 0.31, math.cos(k * 1.2566) * 0.1), 0.025, (1.0, 0.85, 0.35)) for k in range(5)], (1.35, 0, -1.55))
    one("Fairy Statue", fairy_statue(t["main"]), (0.98, 0, -3.0), quat_axis((0, 1, 0), -15))
    w.prop("Garland", garland(R - 0.08, 98, 262, 3.55, warm), (0, 0, 0), parent=root)
    made["Garland"] = w.renderers[-1]
    pos, rot = _on_wall(R, 180, 2.35)
    one("Rainbow", rainbow(1.0), pos, rot)
    return [made[n] for n in made]


SALON_MAKEUP = [("MakeupLipsTrigger", "lipstick"), ("MakeupBrowTrigger", "pencil"), ("MakeupEyeTrigger", "mascara"),
                ("MakeupEyeShadowTrigger", "palette"), ("MakeupBlushTrigger", "compact"), ("MakeupSkinColorTrigger", "jar"),
                ("MakeupHairsTrigger", "comb"), ("MakeupJewelriesTrigger", "box"), ("GameModeTrigger", "hand")]
SALON_MANICURE = [("ManicureNailsTrigger", "polish"), ("ManicureNailStickersTrigger", "stickers"),
                  ("ManicureJewelriesTrigger", "box"), ("GameModeTrigger", "mirror")]


def salon_thing(kind):
    """A small tappable object on a salon table, standing on y = 0."""
    pink, lilac, gold, mint = (1, 0.45, 0.65), (0.7, 0.55, 1), (1, 0.82, 0.35), (0.55, 0.9, 0.75)
    if kind == "lipstick":
        return [cylinder((0, 0, 0), 0.035, 0.09).colored(_c(gold)), cylinder((0, 0.09, 0), 0.026, 0.06).colored(_c((0.95, 0.2, 0.45)))]
    if kind == "pencil":
        return [cylinder((0, 0, 0), 0.014, 0.17).colored(_c((0.55, 0.35, 0.25))), ball((0, 0.17, 0), 0.016, (0.3, 0.2, 0.15))]
    if kind == "mascara":
        return [cylinder((0, 0, 0), 0.024, 0.12).colored(_c(lilac)), cylinder((0, 0.12, 0), 0.012, 0.05).colored(_c(gold))]
    if kind == "palette":
        return [box((0, 0.015, 0), (0.08, 0.015, 0.055), WHITE, 0.4)] + \
               [ball((-0.05 + 0.05 * k, 0.035, 0), 0.018, c) for k, c in enumerate([(0.6, 0.75, 1), (0.8, 0.6, 1), (1, 0.7, 0.55)])]
    if kind == "compact":
        return [cylinder((0, 0, 0), 0.06, 0.03).colored(_c(pink)), ball((0, 0.035, 0), 0.035, (1, 0.65, 0.7))]
    if kind == "jar":
        return [cylinder((0, 0, 0), 0.05, 0.07).colored(_c((1, 0.88, 0.78))), cylinder((0, 0.07, 0), 0.055, 0.025).colored(_c(mint))]
    if kind == "comb":
        return [box((0, 0.02, 0), (0.085, 0.02, 0.02), lilac, 0.4)] + \
               [cylinder((-0.07 + 0.02 * k, 0.04, 0), 0.006, 0.05).colored(_c(lilac)) for k in range(8)]
    if kind == "box":
        return [box((0, 0.04, 0), (0.07, 0.04, 0.05), pink, 0.3), ball((0, 0.09, 0), 0.025, gold)]
    if kind == "hand":
        return [ball((0, 0.05, 0), 0.05, (1, 0.85, 0.78))] + \
               [cylinder((-0.036 + 0.018 * k, 0.08, 0), 0.009, 0.06).colored(_c((1, 0.85, 0.78))) for k in range(5)] + \
               [cylinder((-0.036 + 0.018 * k, 0.14, 0), 0.009, 0.012).colored(_c(pink)) for k in range(5)]
    if kind == "polish":
        return [cylinder((0, 0, 0), 0.035, 0.07).colored(_c((1, 0.3, 0.55))), cylinder((0, 0.07, 0), 0.016, 0.06).colored(_c(WOOD_DARK))]
    if kind == "stickers":
        return [box((0, 0.008, 0), (0.07, 0.008, 0.05), WHITE, 0.3)] + \
               [ball((-0.04 + 0.04 * k, 0.018, 0), 0.014, c) for k, c in enumerate([gold, pink, mint])]
    # a hand mirror: back to the makeup table
    return [cylinder((0, 0, 0), 0.012, 0.08).colored(_c(gold)), ellipsoid((0, 0.13, 0), (0.05, 0.06, 0.012), 16, 8).colored(_c(gold)),
            ellipsoid((0, 0.13, -0.008), (0.042, 0.052, 0.008), 16, 8).colored(_c(GLASS))]


def salon():
    """The salon: the fairy stands at the origin facing the camera (-z); the makeup and manicure
    tables hold the tappable objects on the camera's left, the photo backdrop stands behind her."""
    t = dict(main=(1.0, 0.75, 0.85), accent=(0.85, 0.6, 1.0), wall=(1.0, 0.92, 0.96), floor=(0.98, 0.86, 0.9))
    R = 5.0
    w = RoomWriter("BeautySaloon_v_0_0_1", R)
    floor = -0.233  # her feet at her salon spawn height
    w.prop("Shell", shell(t, R), (0, floor, 0))
    w.prop("Rug", rug((1.0, 0.8, 0.9), 1.3), (0, floor + 0.02, 0))
    back = quat_axis((0, 1, 0), 180)
    w.prop("Mirror", [ellipsoid((0, 1.35, 0), (0.75, 0.95, 0.04), 24, 8).colored((0.95, 0.85, 0.55, 1)),
                      ellipsoid((0, 1.35, -0.04), (0.67, 0.87, 0.02), 24, 8).colored(_c(GLASS))], (0, floor, 1.6), back)

    def table_with(name, things, pos, top_h, cols):
        node = w.prop(name, table(t["main"], w=0.62 + 0.2 * cols, d=0.42, h=top_h), pos, back)
        for k, (cls, kind) in enumerate(things):
            row, col = divmod(k, cols)
            x = (col - (cols - 1) / 2) * 0.2
            z = -0.09 + row * 0.18
            w.mesh_node(cls if cls not in [c for c, _ in things[:k]] else cls + " 2", salon_thing(kind), node,
                        translation=(x, top_h + 0.04, z),
                        extras={"components": [{"type": "BoxCollider", "fields": {"center": [0, 0.07, 0], "size": [0.18, 0.2, 0.17]}},
                                               {"type": cls}]})
        return node

    table_with("MakeUpTable", SALON_MAKEUP, (0.95, floor, 0.25), 0.72, 5)
    table_with("ManicureTable", SALON_MANICURE, (0.56, floor, -0.5), 0.45, 2)
    w.prop("FotoTable", [box((0, 1.2, 0), (1.4, 1.2, 0.03), (1.0, 0.86, 0.95), 0.2)] +
           [ball((-1.2 + 0.3 * k, 2.3 - 0.06 * (k % 2), -0.04), 0.09, [(1, 0.6, 0.75), (0.75, 0.7, 1), (1, 0.9, 0.5)][k % 3]) for k in range(9)] +
           [ellipsoid((0, 0.0, -0.05), (1.1, 0.02, 0.5), 24, 6).colored(_c((1, 0.75, 0.85)))], (0, floor, 0.9), back)
    w.prop("Plant 1", plant(t["accent"]), (-2.2, floor, 1.2))
    w.prop("Plant 2", plant(t["accent"]), (2.2, floor, 1.2))
    return w.finish(spawn=(-0.026, -0.233, -0.007), camera=(0, 0.62, -2.45), pitch_down=-4)


def wardrobe():
    t = dict(main=(0.85, 0.75, 1.0), accent=(1.0, 0.75, 0.85), wall=(0.96, 0.93, 1.0), floor=(0.9, 0.82, 0.95))
    R = 4.5
    w = RoomWriter("Wardrobe", R)
    w.prop("Shell", shell(t, R), (0, 0, 0))
    w.prop("Podium", [cylinder((0, 0, 0), 0.8, 0.15, nu=40).colored(_c(WHITE)),
                      cylinder((0, 0.15, 0), 0.7, 0.02, nu=40).colored(_c(t["accent"]))], (0, 0, 0))
    for k, x in enumerate((-2.4, 2.4)):
        parts = [box((0, 1.2, 0), (0.8, 1.2, 0.35), t["main"], 0.12)]
        for j in range(4):
            col = [(1, 0.6, 0.7), (0.6, 0.8, 1), (1, 0.9, 0.5), (0.7, 0.9, 0.6)][(j + k) % 4]
            parts.append(box((-0.5 + j * 0.33, 1.3, 0.2), (0.13, 0.45, 0.05), col, 0.4))
        w.prop("Closet %d" % (k + 1), parts, (x, 0, -2.6), quat_axis((0, 1, 0), -x * 8))
    w.prop("Mirror", [ellipsoid((0, 1.4, 0), (0.6, 1.0, 0.05), 24, 8).colored((0.95, 0.85, 0.55, 1)),
                      ellipsoid((0, 1.4, 0.04), (0.52, 0.92, 0.02), 24, 8).colored(_c(GLASS))], (0, 0, -3.8))
    return w.finish(spawn=(0, 0.17, 0), camera=(0, 1.1, 3.0), pitch_down=5)


def all_rooms():
    rooms = [base_room()] + [house(f) for f in ("Quilla", "Linnet", "Hazelle", "Marvie", "Yselle")] + [salon(), wardrobe()]
    return rooms
