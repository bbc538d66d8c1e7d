"""Match-3D: the heap's toys, fruit and sweets, the podium with the ground, and the level files.

Every toy is one low-poly vertex-coloured mesh (under 800 triangles) whose node, mesh and pair name
are the toy's name; the game gives each a convex hull of its points as its collision shape. The
toys sit in one template, `Prefabs/MiniGames/Match3d/Toys`; the stage (ground and podium) in
`Prefabs/MiniGames/Match3d/Stage`. Levels are `Presets/MiniGames/Match3d/Levels/Level NN.json`,
numbered with two digits so the folder's order is the level order."""
import json
import math

from .events import ROOM_MATERIAL
from .glb import Gltf
from .meshkit import Part, cylinder, ellipsoid, merge, quat_axis, rounded_box, tube

INK = (0.22, 0.12, 0.28, 1)
WHITE = (1, 1, 1, 1)
LEAF = (0.36, 0.78, 0.32, 1)
STEM = (0.5, 0.32, 0.18, 1)


def _c(col):
    return tuple(col) + (1.0,) if len(col) == 3 else tuple(col)


def ball(c, r, col, nu=12, nv=8):
    return ellipsoid(c, r if isinstance(r, tuple) else (r, r, r), nu, nv).colored(_c(col))


def eyes(y, z, spread=0.09, r=0.035):
    """Two dark dots with a white sparkle each: the friendly face on fruit and toys."""
    out = []
    for sx in (-1, 1):
        out.append(ball((sx * spread, y, z), (r, r * 1.3, r * 0.6), INK, 6, 4))
        out.append(ball((sx * spread + 0.012, y + 0.015, z + r * 0.5), r * 0.35, WHITE, 4, 3))
    return out


def smile(y, z, w=0.05):
    return [tube([(-w, y + 0.012, z), (0, y - 0.01, z + 0.004), (w, y + 0.012, z)], [0.01, 0.012, 0.01], nu=5, caps=False).colored(INK)]


def leaf(c, length, angle, col=LEAF):
    q = quat_axis((0, 0, 1), angle)
    p = ellipsoid((0, length / 2, 0), (length * 0.3, length / 2, length * 0.12), 6, 4).colored(col)
    return p.transformed(q=q, t=c)


def star_prism(r_out, r_in, depth, col, points=5):
    """A puffy star: a fan of triangles front and back with side walls."""
    p = Part()
    ring = []
    for k in range(points * 2):
        a = math.pi / 2 + k * math.pi / points
        r = r_out if k % 2 == 0 else r_in
        ring.append((math.cos(a) * r, math.sin(a) * r))
    for zs in (1, -1):
        base = len(p.pos)
        p.pos.append((0, 0, zs * depth * 1.4))
        p.nrm.append((0, 0, zs))
        p.uv.append((0.5, 0.5))
        for x, y in ring:
            p.pos.append((x, y, zs * depth))
            p.nrm.append((x * 0.3, y * 0.3, zs))
            p.uv.append((0.5, 0.5))
        n = len(ring)
        for k in range(n):
            a, b = base + 1 + k, base + 1 + (k + 1) % n
            p.tri += [base, a, b] if zs > 0 else [base, b, a]
    n = len(ring)
    for k in range(n):
        (x0, y0), (x1, y1) = ring[k], ring[(k + 1) % n]
        nx, ny = y1 - y0, -(x1 - x0)
        base = len(p.pos)
        for x, y, z in ((x0, y0, depth), (x1, y1, depth), (x0, y0, -depth), (x1, y1, -depth)):
            p.pos.append((x, y, z))
            p.nrm.append((nx, ny, 0))
            p.uv.append((0.5, 0.5))
        p.tri += [base, base + 2, base + 1, base + 1, base + 2, base + 3]
    from .meshkit import norm
    p.nrm = [norm(n) for n in p.nrm]
    return p.colored(_c(col))


def heart_shape(col):
    parts = [ball((-0.09, 0.05, 0), (0.14, 0.14, 0.11), col), ball((0.09, 0.05, 0), (0.14, 0.14, 0.11), col)]
    cone = tube([(0, 0.02, 0), (0, -0.2, 0)], [0.2, 0.02], nu=12, caps=True, squash=(1.0, 0.55)).colored(_c(col))
    return parts + [cone]


# ---- the toys: each returns parts in its own space, centred near the origin, about 0.5 m across ----

def apple():
    return [ball((0, 0, 0), (0.24, 0.22, 0.24), (1.0, 0.28, 0.3)), cylinder((0, 0.18, 0), 0.02, 0.1, nu=6).colored(STEM),
            leaf((0.02, 0.24, 0), 0.14, -60)] + eyes(0.02, 0.22) + smile(-0.06, 0.225)


def orange():
    return [ball((0, 0, 0), 0.23, (1.0, 0.6, 0.12)), leaf((0, 0.21, 0), 0.12, -40)] + eyes(0.03, 0.215) + smile(-0.05, 0.22)


def lemon():
    return [ball((0, 0, 0), (0.26, 0.18, 0.18), (1.0, 0.9, 0.2)), ball((0.25, 0, 0), 0.05, (0.95, 0.85, 0.15), 6, 4),
            ball((-0.25, 0, 0), 0.05, (0.95, 0.85, 0.15), 6, 4)] + eyes(0.02, 0.17) + smile(-0.05, 0.175)


def pear():
    return [ball((0, -0.06, 0), 0.2, (0.62, 0.86, 0.3)), ball((0, 0.12, 0), 0.13, (0.62, 0.86, 0.3)),
            cylinder((0, 0.22, 0), 0.02, 0.09, nu=6).colored(STEM)] + eyes(-0.02, 0.19) + smile(-0.1, 0.185)


def strawberry():
    body = tube([(0, 0.14, 0), (0, 0.02, 0), (0, -0.2, 0)], [0.2, 0.19, 0.03], nu=12).colored(_c((1.0, 0.22, 0.35)))
    seeds = [ball((math.sin(a) * 0.17, y, math.cos(a) * 0.17), 0.02, (1.0, 0.92, 0.5), 4, 3)
             for y, a in ((0.06, 0.5), (0.06, 2.6), (-0.06, 1.5), (-0.06, 3.6), (0.06, 4.7), (-0.06, 5.6))]
    tops = [leaf((0, 0.14, 0), 0.1, a) for a in (-60, 0, 60)]
    return [body] + seeds + tops + eyes(0.04, 0.185)


def cherries():
    red = (0.92, 0.1, 0.25)
    return [ball((-0.12, -0.1, 0), 0.13, red), ball((0.12, -0.1, 0), 0.13, red),
            tube([(-0.1, 0.0, 0), (-0.02, 0.16, 0), (0.02, 0.24, 0)], [0.015, 0.015, 0.015], nu=5, caps=False).colored(_c(LEAF)),
            tube([(0.1, 0.0, 0), (0.04, 0.16, 0), (0.02, 0.24, 0)], [0.015, 0.015, 0.015], nu=5, caps=False).colored(_c(LEAF)),
            leaf((0.02, 0.23, 0), 0.12, -70)]


def grapes():
    purple = (0.62, 0.32, 0.9)
    grapes = [ball((x, y, z), 0.085, purple, 7, 5) for x, y, z in
              ((0, 0.12, 0), (-0.1, 0.08, 0.03), (0.1, 0.08, 0.03), (-0.06, -0.02, 0.05), (0.06, -0.02, 0.05),
               (0, -0.12, 0.04), (0, 0.04, -0.07), (-0.09, 0.06, -0.06), (0.09, 0.06, -0.06))]
    return grapes + [cylinder((0, 0.18, 0), 0.018, 0.08, nu=6).colored(STEM), leaf((0.02, 0.2, 0), 0.13, -55)]


def watermelon():
    # a slice: a fat wedge, green rind, red flesh, dark seeds
    p = Part()
    rind, flesh = _c((0.3, 0.72, 0.3)), _c((1.0, 0.35, 0.42))
    n = 8
    for zs in (0.07, -0.07):
        base = len(p.pos)
        p.pos.append((0, 0.14, zs))
        p.nrm.append((0, 0, 1 if zs > 0 else -1))
        p.col.append(flesh)
        p.uv.append((0.5, 0.5))
        for k in range(n + 1):
            a = math.pi + k * math.pi / n
            p.pos.append((math.cos(a) * 0.28, 0.14 + math.sin(a) * 0.28, zs))
            p.nrm.append((0, 0, 1 if zs > 0 else -1))
            p.col.append(flesh if k not in (0, n) else rind)
            p.uv.append((0.5, 0.5))
        for k in range(n):
            a, b = base + 1 + k, base + 2 + k
            p.tri += [base, a, b] if zs < 0 else [base, b, a]
    band = Part()
    for k in range(n + 1):
        a = math.pi + k * math.pi / n
        x, y = math.cos(a) * 0.29, 0.14 + math.sin(a) * 0.29
        for z in (0.075, -0.075):
            band.pos.append((x, y, z))
            band.nrm.append((math.cos(a), math.sin(a), 0))
            band.col.append(rind)
            band.uv.append((0.5, 0.5))
    for k in range(n):
        a = 2 * k
        band.tri += [a, a + 1, a + 2, a + 1, a + 3, a + 2]
    top = rounded_box((0, 0.14, 0), (0.28, 0.012, 0.07), 0.3, 6, 4).colored(flesh)
    seeds = [ball((x, 0.04, 0.072), (0.015, 0.025, 0.01), INK, 4, 3) for x in (-0.12, 0, 0.12)]
    return [p, band, top] + seeds


def carrot():
    return [tube([(0, 0.2, 0), (0, 0.0, 0), (0, -0.24, 0)], [0.11, 0.09, 0.015], nu=10).colored(_c((1.0, 0.55, 0.1))),
            leaf((0, 0.2, 0), 0.16, -25), leaf((0, 0.2, 0), 0.16, 25), leaf((0, 0.2, 0), 0.14, 0)] + eyes(0.08, 0.1, 0.045, 0.022)


def cupcake():
    return [tube([(0, -0.2, 0), (0, 0.0, 0)], [0.15, 0.2], nu=12).colored(_c((0.4, 0.72, 1.0))),
            ball((0, 0.06, 0), (0.22, 0.12, 0.22), (1.0, 0.72, 0.86)), ball((0, 0.15, 0), (0.14, 0.1, 0.14), (1.0, 0.8, 0.9)),
            ball((0, 0.26, 0), 0.05, (0.95, 0.12, 0.3), 8, 6)]


def donut():
    p = Part()
    R, r = 0.17, 0.085
    nu, nv = 16, 8
    for j in range(nv + 1):
        v = j / nv * 2 * math.pi
        for i in range(nu + 1):
            u = i / nu * 2 * math.pi
            x, z = math.cos(u) * (R + r * math.cos(v)), math.sin(u) * (R + r * math.cos(v))
            y = r * math.sin(v)
            p.pos.append((x, y, z))
            p.nrm.append((math.cos(u) * math.cos(v), math.sin(v), math.sin(u) * math.cos(v)))
            p.uv.append((0.5, 0.5))
            p.col.append(_c((1.0, 0.5, 0.78)) if math.sin(v) > -0.1 else _c((0.92, 0.7, 0.45)))
    cols = nu + 1
    for j in range(nv):
        for i in range(nu):
            a = j * cols + i
            p.tri += [a, a + 1, a + cols, a + 1, a + cols + 1, a + cols]
    sprinkles = [rounded_box((math.cos(a) * 0.17, 0.085, math.sin(a) * 0.17), (0.02, 0.008, 0.008), 0.3, 4, 3).colored(_c(c))
                 for a, c in zip((0.3, 1.3, 2.4, 3.5, 4.4, 5.5), ((1, 1, 0.3), (0.3, 0.8, 1), (1, 1, 1), (0.5, 1, 0.5), (1, 1, 0.3), (0.3, 0.8, 1)))]
    return [p] + sprinkles


def lollipop():
    swirl = ball((0, 0.1, 0), (0.17, 0.17, 0.06), (1.0, 0.35, 0.65))
    # a paler stripe on the front and back keeps the candy look
    stripe = [ball((0, 0.1, s * 0.045), (0.1, 0.1, 0.03), (1.0, 0.85, 0.95), 10, 6) for s in (1, -1)]
    return [swirl] + stripe + [cylinder((0, -0.27, 0), 0.02, 0.22, nu=6).colored(WHITE)]


def candy():
    col = (0.3, 0.82, 1.0)
    return [ball((0, 0, 0), (0.14, 0.12, 0.12), col),
            tube([(0.12, 0, 0), (0.26, 0, 0)], [0.03, 0.1], nu=8, squash=(1.0, 0.5)).colored(_c((0.6, 0.92, 1.0))),
            tube([(-0.12, 0, 0), (-0.26, 0, 0)], [0.03, 0.1], nu=8, squash=(1.0, 0.5)).colored(_c((0.6, 0.92, 1.0)))]


def icecream():
    return [tube([(0, -0.26, 0), (0, 0.04, 0)], [0.02, 0.13], nu=10).colored(_c((0.95, 0.72, 0.42))),
            ball((0, 0.1, 0), 0.14, (0.7, 0.95, 0.75)), ball((0, 0.22, 0), 0.11, (1.0, 0.7, 0.82)),
            ball((0, 0.33, 0), 0.035, (0.95, 0.12, 0.3), 6, 4)]


def cookie():
    chips = [ball((x, 0.04, z), 0.025, (0.45, 0.25, 0.12), 5, 3) for x, z in ((0.08, 0.05), (-0.1, 0.02), (0.0, -0.1), (0.05, 0.12), (-0.06, -0.05))]
    return [cylinder((0, -0.03, 0), 0.2, 0.07, nu=14, top=True, bottom=True).colored(_c((0.96, 0.74, 0.42)))] + chips


def star():
    return [star_prism(0.26, 0.12, 0.06, (1.0, 0.84, 0.15))] + eyes(0.02, 0.085, 0.05, 0.025)


def heart():
    return heart_shape((1.0, 0.3, 0.5)) + eyes(0.04, 0.1, 0.07, 0.028)


def duck():
    yellow = (1.0, 0.86, 0.2)
    return [ball((0, -0.05, 0), (0.2, 0.15, 0.24), yellow), ball((0, 0.13, 0.09), 0.12, yellow),
            ball((0, 0.11, 0.22), (0.06, 0.025, 0.06), (1.0, 0.55, 0.1), 8, 5), ball((0, 0.02, -0.22), (0.08, 0.06, 0.06), yellow, 8, 5)] + \
        [ball((sx * 0.06, 0.17, 0.19), 0.02, INK, 5, 3) for sx in (-1, 1)]


def teddy():
    brown = (0.78, 0.55, 0.35)
    return [ball((0, 0, 0), 0.2, brown), ball((-0.15, 0.15, 0), 0.07, brown, 8, 6), ball((0.15, 0.15, 0), 0.07, brown, 8, 6),
            ball((0, -0.05, 0.16), (0.08, 0.06, 0.05), (0.96, 0.84, 0.7), 8, 5), ball((0, -0.03, 0.2), 0.025, INK, 5, 3)] + \
        eyes(0.05, 0.18, 0.07, 0.026)


def beachball():
    parts = []
    cols = [(1.0, 0.3, 0.35), (1, 1, 1), (0.3, 0.6, 1.0), (1, 1, 1), (1.0, 0.85, 0.2), (1, 1, 1)]
    for k, col in enumerate(cols):
        seg = ellipsoid((0, 0, 0), (0.22, 0.22, 0.22), 2, 8)
        seg = seg.transformed(q=quat_axis((0, 1, 0), k * 60))
        parts.append(seg.colored(_c(col)))
    return [ball((0, 0, 0), 0.215, (1, 1, 1), 12, 8)] + parts


def block():
    return [rounded_box((0, 0, 0), (0.18, 0.18, 0.18), 0.3, 8, 6).colored(_c((0.4, 0.85, 0.55))),
            star_prism(0.11, 0.05, 0.01, (1, 1, 1)).transformed(t=(0, 0, 0.18))]


def gift():
    box = rounded_box((0, -0.03, 0), (0.19, 0.16, 0.19), 0.2, 8, 6).colored(_c((0.65, 0.45, 1.0)))
    ribbons = [rounded_box((0, -0.03, 0), (0.045, 0.17, 0.2), 0.2, 4, 4).colored(_c((1.0, 0.85, 0.25))),
               rounded_box((0, -0.03, 0), (0.2, 0.17, 0.045), 0.2, 4, 4).colored(_c((1.0, 0.85, 0.25)))]
    bow = [ball((sx * 0.07, 0.16, 0), (0.07, 0.045, 0.04), (1.0, 0.85, 0.25), 8, 5) for sx in (-1, 1)]
    return [box] + ribbons + bow


def mushroom():
    return [tube([(0, -0.2, 0), (0, 0.02, 0)], [0.09, 0.08], nu=10).colored(_c((1.0, 0.95, 0.85))),
            ball((0, 0.06, 0), (0.24, 0.15, 0.24), (1.0, 0.25, 0.3), 12, 6)] + \
        [ball((x, 0.16, z), 0.035, WHITE, 6, 3) for x, z in ((0.1, 0.05), (-0.1, 0.08), (0.0, -0.12), (0.03, 0.15))] + \
        eyes(-0.1, 0.085, 0.04, 0.02)


def crown():
    gold = (1.0, 0.8, 0.15)
    base = tube([(0, -0.12, 0), (0, 0.04, 0)], [0.2, 0.2], nu=10, caps=True).colored(_c(gold))
    spikes = [tube([(math.cos(a) * 0.17, 0.04, math.sin(a) * 0.17), (math.cos(a) * 0.17, 0.18, math.sin(a) * 0.17)], [0.06, 0.01], nu=5).colored(_c(gold))
              for a in (k * 2 * math.pi / 5 for k in range(5))]
    gems = [ball((math.cos(a) * 0.2, -0.04, math.sin(a) * 0.2), 0.03, (0.95, 0.2, 0.5), 5, 3)
            for a in (k * 2 * math.pi / 5 for k in range(5))]
    return [base] + spikes + gems


def rocket():
    return [tube([(0, -0.2, 0), (0, 0.1, 0), (0, 0.28, 0)], [0.11, 0.11, 0.01], nu=12).colored(WHITE),
            ball((0, 0.06, 0.1), (0.05, 0.05, 0.02), (0.3, 0.7, 1.0), 8, 5)] + \
        [rounded_box((math.cos(a) * 0.12, -0.16, math.sin(a) * 0.12), (0.04, 0.07, 0.04), 0.3, 4, 4).colored(_c((1.0, 0.3, 0.35)))
         for a in (0.0, 2.1, 4.2)]


def bow():
    pink = (1.0, 0.45, 0.72)
    return [ball((-0.14, 0, 0), (0.13, 0.1, 0.06), pink, 10, 6), ball((0.14, 0, 0), (0.13, 0.1, 0.06), pink, 10, 6),
            ball((0, 0, 0), 0.06, (1.0, 0.3, 0.6), 8, 5)]


TOYS = [
    ("Apple", apple), ("Orange", orange), ("Lemon", lemon), ("Pear", pear), ("Strawberry", strawberry),
    ("Cherries", cherries), ("Grapes", grapes), ("Watermelon", watermelon), ("Carrot", carrot), ("Cupcake", cupcake),
    ("Donut", donut), ("Lollipop", lollipop), ("Candy", candy), ("IceCream", icecream), ("Cookie", cookie),
    ("Star", star), ("Heart", heart), ("Duck", duck), ("Teddy", teddy), ("BeachBall", beachball),
    ("Block", block), ("Gift", gift), ("Mushroom", mushroom), ("Crown", crown), ("Rocket", rocket), ("Bow", bow),
]
MAX_TRIANGLES = 800
TOY_SCALE = 2.0  # a toy is about 1 m: big enough to grab on a phone from the game's camera

# The levels: pairs and time rise; later levels ask for a score above the pair count.
LEVELS = [
    # pairs, time, score, max multiplier
    (4, 60, 0, 2), (6, 75, 0, 3), (8, 90, 0, 3), (10, 100, 0, 3), (10, 90, 14, 4), (12, 110, 0, 4),
    (12, 100, 18, 4), (14, 120, 0, 4), (14, 110, 22, 5), (16, 130, 0, 5), (18, 140, 26, 5), (20, 150, 0, 5),
    (22, 160, 32, 5), (24, 170, 0, 5), (26, 180, 40, 5),
]


def _toy_mesh(g, mat, name, parts):
    m = merge(parts)
    tris = len(m.tri) // 3
    if tris >= MAX_TRIANGLES:
        raise ValueError("%s has %d triangles" % (name, tris))
    # sit the toy on its centre: the physics body turns about the node's origin
    lo = [min(v[k] for v in m.pos) for k in range(3)]
    hi = [max(v[k] for v in m.pos) for k in range(3)]
    mid = [(a + b) / 2 for a, b in zip(lo, hi)]
    pos = [((v[0] - mid[0]) * TOY_SCALE, (v[1] - mid[1]) * TOY_SCALE, (v[2] - mid[2]) * TOY_SCALE) for v in m.pos]
    return g.mesh(name, [{"positions": pos, "normals": m.nrm, "colors": m.col, "byte_colors": True,
                          "indices": m.tri, "material": mat}])


def toys_glb():
    g = Gltf()
    mat = g.material("Toy", roughness=0.6, extras=ROOM_MATERIAL)
    root = g.node("Toys")
    for name, fn in TOYS:
        g.node(name, mesh=_toy_mesh(g, mat, name, fn()), parent=root)
    return g.tobytes()


def stage_glb():
    g = Gltf()
    mat = g.material("Stage", roughness=0.85, extras=ROOM_MATERIAL)
    root = g.node("Stage")
    # the ground: a soft mint play mat with a rounded rim, 10 x 7 m
    mat_parts = [rounded_box((0, -0.25, 0), (5.4, 0.25, 3.9), 0.08, 12, 6).colored(_c((0.45, 0.82, 0.7))),
                 rounded_box((0, -0.02, 0), (5.0, 0.04, 3.5), 0.1, 12, 4).colored(_c((0.62, 0.9, 0.78)))]
    # a flat sheet just under the pad's top: the rounded boxes' seams never show the sky through
    sheet = Part()
    sheet.pos = [(-5.2, 0.004, -3.7), (5.2, 0.004, -3.7), (-5.2, 0.004, 3.7), (5.2, 0.004, 3.7)]
    sheet.nrm = [(0, 1, 0)] * 4
    sheet.uv = [(0.5, 0.5)] * 4
    sheet.tri = [0, 2, 1, 1, 2, 3]
    mat_parts.append(sheet.colored(_c((0.62, 0.9, 0.78))))
    dots = [ball((x, 0.0, z), (0.22, 0.03, 0.22), (1.0, 0.85, 0.4), 8, 3) for x in (-4.2, -2.1, 0, 2.1, 4.2) for z in (-2.8, 2.8)]
    ground = g.node("Ground", mesh=_plain_mesh(g, mat, "Ground", mat_parts + dots), parent=root,
                    extras={"components": [{"type": "BoxCollider", "fields": {"center": [0, -0.25, 0], "size": [10.0, 0.5, 7.0]}}]})
    # invisible walls keep the heap on the mat (they widen with it on wide screens)
    for name, c, s in (("Wall N", (0, 1.5, 3.75), (11, 3, 0.5)), ("Wall S", (0, 1.5, -3.75), (11, 3, 0.5)),
                       ("Wall E", (5.25, 1.5, 0), (0.5, 3, 8)), ("Wall W", (-5.25, 1.5, 0), (0.5, 3, 8))):
        g.node(name, translation=c, parent=ground, extras={"components": [{"type": "BoxCollider", "fields": {"size": list(s)}}]})
    # the podium: a round lilac stand with a golden rim and two pale place marks on top
    podium = [cylinder((0, 0, 0), 1.3, 0.4, nu=24, top=True).colored(_c((0.78, 0.62, 1.0))),
              tube([(0, 0.36, 0), (0, 0.46, 0)], [1.34, 1.34], nu=24, caps=False).colored(_c((1.0, 0.82, 0.3)))]
    marks = [cylinder((sx * 0.65, 0.44, 0), 0.5, 0.015, nu=16, top=True).colored(_c((1.0, 0.96, 0.85))) for sx in (-1, 1)]
    g.node("Podium", translation=(0, 0, -2.2), mesh=_plain_mesh(g, mat, "Podium", podium + marks), parent=root,
           extras={"components": [{"type": "BoxCollider", "fields": {"center": [0, 0.22, 0], "size": [2.6, 0.44, 2.6]}}]})
    return g.tobytes()


def _plain_mesh(g, mat, name, parts):
    m = merge(parts)
    return g.mesh(name, [{"positions": m.pos, "normals": m.nrm, "colors": m.col, "byte_colors": True,
                          "indices": m.tri, "material": mat}])


def level_files():
    out = {}
    for n, (pairs, time, score, mult) in enumerate(LEVELS, 1):
        doc = {"LevelNumber": n, "Score": score, "Time": time, "Pairs": pairs, "TimeToScore": 10, "PairNames": [],
               "ActivateMultiplierTime": 3.0, "MultiplierDuration": 5.0, "MaxMultiplier": mult}
        if n == 1:
            doc["PairNames"] = ["Apple", "Star"]  # the first heap always has a friendly face and a star
        out["Presets/MiniGames/Match3d/Levels/Level %02d.json" % n] = (json.dumps(doc, indent=2) + "\n").encode("utf-8")
    return out


def write_all(put):
    put("Prefabs/MiniGames/Match3d/Toys.glb", toys_glb())
    put("Prefabs/MiniGames/Match3d/Stage.glb", stage_glb())
    for rel, data in level_files().items():
        put(rel, data)
