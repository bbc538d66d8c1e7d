"""The five fairies: one shared skeleton, a chibi body with a painted face, wings, hair styles,
clothes sets, nails and jewels, and their animation clips."""
import math

from . import face
from .glb import Gltf
from .meshkit import (Part, add, ellipsoid, fix_winding, fix_winding_normals, grid, lerp, merge, mul, norm,
                      quat_axis, quat_euler, quat_mul, skin_weights, sub, tube)
from .skeleton import JEWEL_BONES, SKELETON

HEAD_C = (0.0, 0.95, 0.0)
HEAD_R = (0.26, 0.235, 0.24)

# Colour themes: skin, eyes, hair (base, streak, tips), outfits (three sets, three colours each), wings.
THEMES = {
    "Quilla": dict(skin=(1.0, 0.86, 0.78), eye=(0.85, 0.35, 0.55), lip=(0.95, 0.45, 0.55), blush=(1.0, 0.55, 0.62),
                   brow=(0.75, 0.5, 0.3), shadow=(0.95, 0.6, 0.8),
                   hair=[(1.0, 0.82, 0.45), (1.0, 0.65, 0.7), (1.0, 0.93, 0.7)], hair_styles=[2, 0, 1],
                   sets=[[(1.0, 0.55, 0.72), (1.0, 1.0, 1.0), (1.0, 0.85, 0.35)],
                         [(0.98, 0.75, 0.85), (0.8, 0.45, 0.7), (1.0, 1.0, 1.0)],
                         [(1.0, 0.45, 0.55), (1.0, 0.82, 0.88), (0.55, 0.85, 0.55)]],
                   wing=(1.0, 0.7, 0.88)),
    "Linnet": dict(skin=(1.0, 0.88, 0.8), eye=(0.25, 0.55, 0.95), lip=(0.95, 0.5, 0.5), blush=(1.0, 0.6, 0.6),
                   brow=(0.45, 0.28, 0.18), shadow=(0.55, 0.75, 1.0),
                   hair=[(0.55, 0.33, 0.2), (0.8, 0.55, 0.35), (0.35, 0.2, 0.12)], hair_styles=[1, 0, 2],
                   sets=[[(0.45, 0.7, 1.0), (1.0, 1.0, 1.0), (1.0, 0.85, 0.4)],
                         [(0.6, 0.9, 0.95), (0.3, 0.5, 0.85), (1.0, 1.0, 1.0)],
                         [(0.35, 0.55, 0.9), (0.8, 0.9, 1.0), (1.0, 0.6, 0.7)]],
                   wing=(0.7, 0.88, 1.0)),
    "Hazelle": dict(skin=(0.93, 0.74, 0.6), eye=(0.35, 0.65, 0.3), lip=(0.85, 0.42, 0.4), blush=(0.95, 0.5, 0.45),
                    brow=(0.3, 0.18, 0.1), shadow=(0.6, 0.8, 0.45),
                    hair=[(0.45, 0.26, 0.12), (0.7, 0.45, 0.2), (0.3, 0.17, 0.08)], hair_styles=[0, 2, 1],
                    sets=[[(0.5, 0.8, 0.4), (1.0, 0.95, 0.75), (0.95, 0.55, 0.3)],
                          [(0.75, 0.9, 0.5), (0.4, 0.6, 0.3), (1.0, 1.0, 1.0)],
                          [(0.95, 0.65, 0.35), (0.55, 0.8, 0.4), (1.0, 0.95, 0.8)]],
                    wing=(0.75, 1.0, 0.7)),
    "Marvie": dict(skin=(0.72, 0.5, 0.38), eye=(0.6, 0.35, 0.85), lip=(0.8, 0.35, 0.5), blush=(0.9, 0.45, 0.55),
                   brow=(0.15, 0.12, 0.2), shadow=(0.75, 0.55, 0.95),
                   hair=[(0.22, 0.18, 0.38), (0.55, 0.45, 0.85), (0.12, 0.1, 0.22)], hair_styles=[1, 2, 0],
                   sets=[[(0.7, 0.5, 0.95), (1.0, 0.9, 1.0), (1.0, 0.8, 0.35)],
                         [(0.85, 0.7, 1.0), (0.5, 0.3, 0.75), (1.0, 1.0, 1.0)],
                         [(0.55, 0.35, 0.85), (0.95, 0.75, 0.95), (0.5, 0.85, 0.9)]],
                   wing=(0.85, 0.75, 1.0)),
    "Yselle": dict(skin=(1.0, 0.87, 0.76), eye=(0.9, 0.55, 0.15), lip=(0.95, 0.45, 0.4), blush=(1.0, 0.6, 0.5),
                   brow=(0.7, 0.3, 0.12), shadow=(1.0, 0.8, 0.45),
                   hair=[(0.95, 0.45, 0.2), (1.0, 0.75, 0.35), (0.8, 0.3, 0.15)], hair_styles=[2, 1, 0],
                   sets=[[(1.0, 0.85, 0.3), (1.0, 1.0, 1.0), (1.0, 0.55, 0.35)],
                         [(1.0, 0.95, 0.6), (0.95, 0.6, 0.2), (1.0, 1.0, 1.0)],
                         [(1.0, 0.7, 0.3), (1.0, 0.95, 0.75), (0.6, 0.8, 1.0)]],
                   wing=(1.0, 0.95, 0.65)),
}
FAIRIES = ["Quilla", "Linnet", "Hazelle", "Marvie", "Yselle"]

TORSO = ["Hips", "Spine", "Chest"]
ARM = lambda s: ["Shoulder." + s, "UpperArm." + s, "LowerArm." + s, "Hand." + s]
LEG = lambda s: ["UpperLeg." + s, "LowerLeg." + s, "Foot." + s, "Toe." + s]


def _with(part, bones=None, fixed=None):
    part.bones = bones
    part.fixed = fixed
    return part


def _head_piece(lon0, lon1, nu, nv, uvfn, scale=1.0, lat0=-math.pi / 2, lat1=math.pi / 2):
    cx, cy, cz = HEAD_C
    rx, ry, rz = (r * scale for r in HEAD_R)

    def shape(lon, lat):
        # chubby cheeks and a softer chin
        k = 1.0
        if lat < 0:
            k -= 0.06 * math.sin(-lat) ** 2
        k += 0.03 * math.cos(lat) * max(0.0, math.cos(lon)) * math.exp(-((lat + 0.35) / 0.3) ** 2)
        return k

    def fn(u, v):
        lon = lon0 + (lon1 - lon0) * u
        lat = lat1 + (lat0 - lat1) * v
        k = shape(lon, lat)
        x = math.cos(lat) * math.sin(lon)
        y = math.sin(lat)
        z = math.cos(lat) * math.cos(lon)
        return ((cx + x * rx * k, cy + y * ry * k, cz + z * rz * k), (x / rx, y / ry, z / rz))

    def uvf(u, v):
        pos, _ = fn(u, v)
        return uvfn(pos)

    return grid(nu, nv, fn, uvf)


def body_parts():
    parts = []
    face_uv = lambda p: face.face_uv(p[0], p[1])
    skin_uv = lambda p: face.SKIN_UV
    head_front = _head_piece(-math.pi / 2, math.pi / 2, 24, 22, face_uv)
    head_back = _head_piece(math.pi / 2, 3 * math.pi / 2, 20, 22, skin_uv)
    parts.append(_with(fix_winding(head_front, HEAD_C), fixed={"Head": 1.0}))
    parts.append(_with(fix_winding(head_back, HEAD_C), fixed={"Head": 1.0}))
    for s, sx in (("L", 1), ("R", -1)):
        ear = tube([(sx * 0.225, 0.94, 0.0), (sx * 0.275, 0.965, -0.015), (sx * 0.325, 1.0, -0.035)],
                   [0.03, 0.02, 0.004], nu=10, squash=(1.0, 0.55), uv=face.SKIN_UV)
        parts.append(_with(ear, fixed={"Ear." + s: 1.0}))
        arm = tube([(sx * 0.06, 0.64, 0.0), (sx * 0.105, 0.63, 0.0), (sx * 0.16, 0.525, 0.005), (sx * 0.205, 0.44, 0.01)],
                   [0.032, 0.029, 0.024, 0.02], nu=12, uv=face.SKIN_UV)
        parts.append(_with(arm, bones=ARM(s)[:3]))
        hand = ellipsoid((sx * 0.218, 0.405, 0.01), (0.019, 0.027, 0.024), 12, 8)
        hand.uv = [face.SKIN_UV] * len(hand.pos)
        parts.append(_with(hand, fixed={"Hand." + s: 1.0}))
        for fname, (z, ln) in (("Index", (0.022, 0.034)), ("Middle", (0.008, 0.038)), ("Ring", (-0.007, 0.034)),
                               ("Pinky", (-0.02, 0.027))):
            a = SKELETON.head[fname + "." + s]
            b = add(a, (sx * 0.004, -ln, 0.0))
            f = tube([a, b], [0.0065, 0.0058], nu=8, uv=face.SKIN_UV)
            parts.append(_with(f, fixed={fname + "." + s: 1.0}))
        ta = SKELETON.head["Thumb." + s]
        th = tube([ta, add(ta, (-sx * 0.004, -0.022, 0.018))], [0.007, 0.006], nu=8, uv=face.SKIN_UV)
        parts.append(_with(th, fixed={"Thumb." + s: 1.0}))
        leg = tube([(sx * 0.058, 0.41, 0.0), (sx * 0.063, 0.30, 0.0), (sx * 0.066, 0.2, 0.0), (sx * 0.07, 0.07, 0.0)],
                   [0.042, 0.036, 0.03, 0.024], nu=12, uv=face.SKIN_UV)
        parts.append(_with(leg, bones=LEG(s)[:3]))
        foot = ellipsoid((sx * 0.07, 0.035, 0.025), (0.03, 0.03, 0.055), 12, 8)
        foot.uv = [face.SKIN_UV] * len(foot.pos)
        parts.append(_with(foot, bones=["Foot." + s, "Toe." + s]))
    neck = tube([(0, 0.64, 0), (0, 0.70, 0), (0, 0.76, -0.01)], [0.037, 0.035, 0.04], nu=12, caps=False, uv=face.SKIN_UV)
    parts.append(_with(neck, bones=["Chest", "Neck", "Head"]))
    torso = ellipsoid((0, 0.55, 0), (0.088, 0.12, 0.068), 16, 12)
    torso.uv = [face.SKIN_UV] * len(torso.pos)
    parts.append(_with(torso, bones=TORSO + ["Neck"]))
    hips = ellipsoid((0, 0.435, 0), (0.085, 0.065, 0.065), 16, 10)
    hips.uv = [face.SKIN_UV] * len(hips.pos)
    parts.append(_with(hips, bones=["Hips", "Spine", "UpperLeg.L", "UpperLeg.R"]))
    return parts


def face_overlay_part():
    def uvf(p):
        return face.face_uv(p[0], p[1])

    p = _head_piece(-1.05, 1.05, 20, 14, uvf, scale=1.006, lat0=-0.55, lat1=0.45)
    return _with(fix_winding(p, HEAD_C), fixed={"Head": 1.0})


def wing_parts(tint):
    parts = []
    for s, sx in (("L", 1), ("R", -1)):
        for lobe, (tip, width, n) in enumerate((((0.36, 0.92, -0.2), 0.13, 16), ((0.25, 0.44, -0.17), 0.08, 12))):
            root = (sx * 0.025, 0.60, -0.075)
            tipx = (sx * tip[0], tip[1], tip[2])
            axis = sub(tipx, root)
            side = norm((-axis[1] * sx, axis[0] * sx, 0))
            p = Part()
            p.pos.append(root)
            p.nrm.append((0, 0, -1))
            p.uv.append((0.5, 0.0))
            p.col.append(tint + (0.9,))
            for i in range(n + 1):
                t = i / n
                ang = math.pi * t
                along = (1 - math.cos(ang)) / 2
                wv = math.sin(ang) * width * (0.6 + 0.6 * along)
                pt = add(add(root, mul(axis, along * 1.0)), mul(side, wv * (1 if i < n / 2 else 1)))
                pt = add(root, add(mul(axis, along), mul(side, math.sin(ang) * width * (1.2 - 0.5 * abs(t - 0.6)))))
                p.pos.append((pt[0], pt[1], pt[2] - 0.02 * math.sin(ang)))
                p.nrm.append((0, 0, -1))
                p.uv.append((t, 1.0))
                p.col.append(tuple(min(1.0, c * 0.9 + 0.12) for c in tint) + (0.55,))
            for i in range(n):
                p.tri += [0, i + 1, i + 2]
            # both faces: the back copy keeps the wing visible from the front too
            back = Part()
            back.pos = list(p.pos)
            back.nrm = [(0, 0, 1)] * len(p.pos)
            back.uv, back.col = list(p.uv), list(p.col)
            for i in range(0, len(p.tri), 3):
                a, b, c = p.tri[i:i + 3]
                back.tri += [a, c, b]
            p.extend(back)
            parts.append(_with(fix_winding_normals(p), bones=["Wing." + s, "WingTip." + s]))
    return parts


# ---- hair ----------------------------------------------------------------------------------

def _hair_cap(front_line, back_line, scale=1.085, nu=36, nv=18, streak=0.0):
    """The hair shell over the head: its lower edge runs from front_line (radians of latitude at the
    front) to back_line at the back, scalloped into bangs at the front."""
    cx, cy, cz = HEAD_C
    rx, ry, rz = (r * scale for r in HEAD_R)

    def edge(lon):
        f = (1 + math.cos(lon)) / 2
        base = back_line + (front_line - back_line) * f ** 1.6
        scallop = 0.1 * abs(math.sin(lon * 7)) * f ** 3
        return base + scallop

    def fn(u, v):
        lon = u * 2 * math.pi
        lo = edge(lon)
        lat = math.pi / 2 - (math.pi / 2 - lo) * v
        puff = 1.0 + 0.05 * v * v
        x = math.cos(lat) * math.sin(lon)
        y = math.sin(lat)
        z = math.cos(lat) * math.cos(lon)
        return ((cx + x * rx * puff, cy + y * ry * puff, cz + z * rz * puff), (x, y, z))

    p = grid(nu, nv, fn)
    p.col = []
    for i, v in enumerate(p.pos):
        u = p.uv[i][0]
        s = 1.0 if streak and abs(math.sin(u * math.pi * 9)) > 0.8 else 0.0
        tip = max(0.0, min(1.0, (p.uv[i][1] - 0.7) / 0.3))
        p.col.append((s * streak, tip, 0.0, 1.0))
    # inner face so the shell has no see-through gaps at the edge
    inner = Part()
    inner.pos = [lerp(v, HEAD_C, 0.04) for v in p.pos]
    inner.nrm = [mul(n, -1) for n in p.nrm]
    inner.uv, inner.col = list(p.uv), list(p.col)
    for i in range(0, len(p.tri), 3):
        a, b, c = p.tri[i:i + 3]
        inner.tri += [a, c, b]
    fix_winding(p, HEAD_C)
    out = Part()
    out.extend(p)
    out.extend(inner)
    return fix_winding_normals(out)


def hair_style(index):
    """0: a soft bob with bangs, 1: long flowing hair, 2: two buns and a little ponytail."""
    parts = []
    if index == 0:
        cap = _hair_cap(0.42, -0.45, streak=1.0)
        parts.append(_with(cap, bones=["Head", "HairFront", "HairBack"]))
    elif index == 1:
        cap = _hair_cap(0.45, -0.55, streak=1.0)
        parts.append(_with(cap, bones=["Head", "HairFront", "HairBack"]))
        # a curtain of hair down the back
        def fn(u, v):
            lon = math.pi * (0.45 + 1.1 * u)
            y = 0.97 - 0.42 * v - 0.05 * v * abs(math.sin(u * math.pi * 4))
            r = 0.272 - 0.07 * v ** 0.8 + 0.012 * math.sin(u * math.pi * 6) * v
            wave = 0.02 * math.sin(v * math.pi * 2 + u * 3)
            return ((math.sin(lon) * (r + wave), y, math.cos(lon) * (r * 0.95 + wave) - 0.03 * v), (math.sin(lon), 0.2, math.cos(lon)))
        sheet = grid(20, 12, fn)
        sheet.col = [(0.0, max(0.0, (uv[1] - 0.6) / 0.4), 0, 1) for uv in sheet.uv]
        back = Part()
        back.pos = [lerp(v, (0, v[1], 0), 0.06) for v in sheet.pos]
        back.nrm = [mul(n, -1) for n in sheet.nrm]
        back.uv, back.col = list(sheet.uv), list(sheet.col)
        for i in range(0, len(sheet.tri), 3):
            a, b, c = sheet.tri[i:i + 3]
            back.tri += [a, c, b]
        sheet.extend(back)
        parts.append(_with(fix_winding_normals(sheet), bones=["Head", "HairBack", "HairTail", "Chest"]))
    else:
        cap = _hair_cap(0.45, -0.35, streak=0.0)
        parts.append(_with(cap, bones=["Head", "HairFront", "HairBack"]))
        for sx in (1, -1):
            bun = ellipsoid((sx * 0.17, 1.16, -0.04), (0.085, 0.08, 0.08), 14, 10)
            bun.col = [(0.0, 0.0, 0.0, 1.0)] * len(bun.pos)
            parts.append(_with(bun, fixed={"Head": 1.0}))
            band = tube([(sx * 0.12, 1.12, -0.01), (sx * 0.135, 1.13, -0.02)], [0.05, 0.05], nu=12, caps=False)
            band.col = [(1.0, 0.0, 0.0, 1.0)] * len(band.pos)
            parts.append(_with(band, fixed={"Head": 1.0}))
        tail = tube([(0, 0.98, -0.24), (0, 0.88, -0.3), (0, 0.76, -0.3), (0, 0.66, -0.27)], [0.05, 0.055, 0.04, 0.01], nu=12)
        tail.col = [(0.0, max(0.0, (0.85 - p[1]) / 0.2), 0.0, 1.0) for p in tail.pos]
        parts.append(_with(tail, bones=["HairBack", "HairTail"]))
    return parts


# ---- clothes -------------------------------------------------------------------------------

def _shell(part, grow):
    p = Part()
    p.pos = [add(v, mul(n, grow)) for v, n in zip(part.pos, part.nrm)]
    p.nrm, p.uv, p.tri = list(part.nrm), list(part.uv), list(part.tri)
    return p


def _skirt(y_top, y_bottom, r_top, r_bottom, waves, wave_depth, length_wave=0.0, nu=40, nv=8, layer=(0, 0, 0, 1)):
    def fn(u, v):
        a = u * 2 * math.pi
        r = r_top + (r_bottom - r_top) * v ** 0.8
        r += wave_depth * v * math.sin(a * waves)
        y = y_top + (y_bottom - y_top) * v
        y += length_wave * v * math.cos(a * waves)
        return ((math.sin(a) * r, y, math.cos(a) * r * 0.85), (math.sin(a), 0.35, math.cos(a)))
    s = grid(nu, nv, fn)
    s.col = [layer] * len(s.pos)
    inner = Part()
    inner.pos = [(v[0] * 0.985, v[1], v[2] * 0.985) for v in s.pos]
    inner.nrm = [mul(n, -1) for n in s.nrm]
    inner.uv, inner.col = list(s.uv), list(s.col)
    for i in range(0, len(s.tri), 3):
        a, b, c = s.tri[i:i + 3]
        inner.tri += [a, c, b]
    fix_winding(s, (0, (y_top + y_bottom) / 2, 0))
    out = Part()
    out.extend(s)
    out.extend(inner)
    return fix_winding_normals(out)


def _bodice(y0, y1, grow=0.008, layer=(0, 0, 0, 1)):
    t = ellipsoid((0, 0.55, 0), (0.088, 0.12, 0.068), 16, 12, lat0=math.asin(max(-1.0, (y0 - 0.55) / 0.12)), lat1=math.asin(min(1.0, (y1 - 0.55) / 0.12)))
    b = _shell(t, grow)
    b.col = [layer] * len(b.pos)
    return fix_winding(b, (0, 0.55, 0))


def clothes_set(index):
    """Returns (top parts, bottom parts). Vertex colour channels pick the paint layer: r -> "_Color1", g -> "_Color2"."""
    top, bottom = [], []
    L0, L1, L2 = (0, 0, 0, 1), (1, 0, 0, 1), (0, 1, 0, 1)
    if index == 0:  # sundress with a bow
        top.append(_with(_bodice(0.46, 0.66, layer=L0), bones=TORSO))
        top.append(_with(_skirt(0.49, 0.28, 0.095, 0.18, 10, 0.012, layer=L0), bones=["Hips", "Spine", "UpperLeg.L", "UpperLeg.R"]))
        top.append(_with(_skirt(0.305, 0.275, 0.172, 0.185, 10, 0.012, nv=2, layer=L1), bones=["Hips", "UpperLeg.L", "UpperLeg.R"]))
        for sx in (1, -1):
            bow = ellipsoid((sx * 0.03, 0.635, 0.07), (0.03, 0.018, 0.012), 10, 6)
            bow.col = [L2] * len(bow.pos)
            top.append(_with(bow, fixed={"Chest": 1.0}))
        for s, sx in (("L", 1), ("R", -1)):
            shoe = _shell(ellipsoid((sx * 0.07, 0.035, 0.025), (0.03, 0.03, 0.055), 12, 8), 0.006)
            shoe.col = [L0] * len(shoe.pos)
            bottom.append(_with(fix_winding(shoe, (sx * 0.07, 0.035, 0.025)), bones=["Foot." + s, "Toe." + s]))
    elif index == 1:  # tunic with puffed sleeves, leggings and boots
        top.append(_with(_bodice(0.40, 0.66, grow=0.01, layer=L0), bones=TORSO + ["UpperLeg.L", "UpperLeg.R"]))
        top.append(_with(_skirt(0.45, 0.36, 0.095, 0.12, 6, 0.006, layer=L1), bones=["Hips", "UpperLeg.L", "UpperLeg.R"]))
        for s, sx in (("L", 1), ("R", -1)):
            puff = ellipsoid((sx * 0.09, 0.625, 0.0), (0.045, 0.04, 0.042), 12, 8)
            puff.col = [L1] * len(puff.pos)
            top.append(_with(fix_winding(puff, (sx * 0.09, 0.625, 0.0)), bones=["Shoulder." + s, "UpperArm." + s]))
            leg = tube([(sx * 0.058, 0.41, 0.0), (sx * 0.063, 0.30, 0.0), (sx * 0.066, 0.2, 0.0), (sx * 0.07, 0.08, 0.0)],
                       [0.046, 0.04, 0.034, 0.028], nu=12, caps=False)
            leg.col = [L2] * len(leg.pos)
            bottom.append(_with(leg, bones=LEG(s)[:3]))
            boot = tube([(sx * 0.07, 0.13, 0.0), (sx * 0.07, 0.06, 0.005)], [0.034, 0.031], nu=12, caps=False)
            boot.col = [L0] * len(boot.pos)
            bottom.append(_with(boot, bones=["LowerLeg." + s, "Foot." + s]))
            shoe = _shell(ellipsoid((sx * 0.07, 0.035, 0.025), (0.03, 0.03, 0.055), 12, 8), 0.007)
            shoe.col = [L0] * len(shoe.pos)
            bottom.append(_with(fix_winding(shoe, (sx * 0.07, 0.035, 0.025)), bones=["Foot." + s, "Toe." + s]))
    else:  # petal dress and slippers with pompoms
        top.append(_with(_bodice(0.47, 0.655, layer=L0), bones=TORSO))
        for k in range(8):
            a = k / 8 * 2 * math.pi
            for ring, (y, r, lay) in enumerate(((0.43, 0.115, L1), (0.36, 0.14, L0))):
                aa = a + ring * math.pi / 8
                c = (math.sin(aa) * r, y, math.cos(aa) * r * 0.85)
                petal = ellipsoid((0, -0.04, 0), (0.045, 0.075, 0.012), 10, 8)
                q = quat_mul(quat_axis((0, 1, 0), math.degrees(aa)), quat_axis((1, 0, 0), -25))
                petal = petal.transformed(q=q, t=c)
                petal.col = [lay] * len(petal.pos)
                top.append(_with(fix_winding_normals(petal), bones=["Hips", "UpperLeg.L", "UpperLeg.R"]))
        collar = tube([(0, 0.655, 0.0), (0, 0.665, 0.0)], [0.06, 0.05], nu=16, caps=False)
        collar.col = [L2] * len(collar.pos)
        top.append(_with(collar, fixed={"Chest": 1.0}))
        for s, sx in (("L", 1), ("R", -1)):
            shoe = _shell(ellipsoid((sx * 0.07, 0.035, 0.025), (0.03, 0.03, 0.055), 12, 8), 0.006)
            shoe.col = [L0] * len(shoe.pos)
            bottom.append(_with(fix_winding(shoe, (sx * 0.07, 0.035, 0.025)), bones=["Foot." + s, "Toe." + s]))
            pom = ellipsoid((sx * 0.07, 0.06, 0.075), (0.018, 0.018, 0.018), 8, 6)
            pom.col = [L2] * len(pom.pos)
            bottom.append(_with(pom, fixed={"Toe." + s: 1.0}))
    return top, bottom


# ---- nails ---------------------------------------------------------------------------------

NAIL_SHAPES = ["Round", "Square", "Almond"]


def nail_parts(shape, grow=0.0):
    parts = []
    for s, sx in (("L", 1), ("R", -1)):
        for fname in ("Index", "Middle", "Ring", "Pinky", "Thumb"):
            bone = fname + "." + s
            a = SKELETON.head[bone]
            tipd = (sx * 0.004, -0.034, 0.0) if fname != "Thumb" else (-sx * 0.004, -0.022, 0.018)
            tip = add(a, mul(tipd, 0.92))
            out = (sx, 0.0, 0.0) if fname != "Thumb" else (sx * 0.6, 0.0, 0.8)
            c = add(tip, mul(norm(out), 0.0052 + grow))
            ln = {"Round": 0.0075, "Square": 0.0085, "Almond": 0.011}[shape]
            w = {"Round": 0.0052, "Square": 0.0058, "Almond": 0.0046}[shape]
            nail = ellipsoid((0, 0, 0), (0.0022 + grow, ln + grow, w + grow), 6, 4)
            if shape == "Square":
                nail.pos = [(v[0], max(v[1], -ln * 0.75), v[2]) for v in nail.pos]
            if shape == "Almond":
                nail.pos = [(v[0], v[1], v[2] * (1 - 0.6 * max(0.0, -v[1] / ln))) for v in nail.pos]
            q = quat_axis((0, 0, 1), 0) if fname != "Thumb" else quat_axis((0, 1, 0), sx * 50)
            nail = nail.transformed(q=q, t=c)
            nail.uv = [(0.5 + (v[2] - c[2]) / (2 * (w + grow) + 1e-9), 0.5 - (v[1] - c[1]) / (2 * (ln + grow) + 1e-9))
                       for v in nail.pos]
            nail.col = [(1, 1, 1, 1)] * len(nail.pos)
            parts.append(_with(fix_winding(nail, c), fixed={bone: 1.0}))
    return parts


# ---- writing -------------------------------------------------------------------------------

def add_skeleton(g, parent, prefix=""):
    """Adds the skeleton node tree under parent; returns name -> node index."""
    nodes = {}
    for name in SKELETON.bones:
        p = SKELETON.parent[name]
        nodes[name] = g.node(prefix + name, translation=SKELETON.local(name),
                             parent=parent if p is None else nodes[p])
    return nodes


def inverse_binds():
    out = []
    for name in SKELETON.bones:
        x, y, z = SKELETON.head[name]
        out.append((1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -x, -y, -z, 1))
    return out


def skinned_primitive(parts, material, bake=None):
    m = merge(parts)
    joints, weights = skin_weights(parts, SKELETON)
    cols = m.col
    if bake:
        cols = [bake(c) for c in cols]
    return {"positions": m.pos, "normals": m.nrm, "uvs": m.uv, "colors": cols, "joints": joints,
            "weights": weights, "indices": m.tri, "material": material}


def paint_bake(layer_colors):
    """Preview helper: what the paintable shader shows for vertex-colour layer weights."""
    def bake(c):
        w1, w2, w3 = c[0], c[1], c[2]
        w0 = max(0.0, 1 - w1 - w2 - w3)
        ws = [w0, w1, w2, w3]
        out = [0.0, 0.0, 0.0]
        for w, lc in zip(ws, layer_colors + [(1, 1, 1)] * 4):
            for k in range(3):
                out[k] += w * lc[k]
        return (out[0], out[1], out[2], 1.0)
    return bake
