"""Mesh building: parametric shapes, merging, normals, automatic skin weights, quaternions."""
import math


def add(a, b): return (a[0] + b[0], a[1] + b[1], a[2] + b[2])
def sub(a, b): return (a[0] - b[0], a[1] - b[1], a[2] - b[2])
def mul(a, s): return (a[0] * s, a[1] * s, a[2] * s)
def dot(a, b): return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]
def cross(a, b): return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])
def length(a): return math.sqrt(dot(a, a))


def norm(a):
    l = length(a)
    return (0.0, 1.0, 0.0) if l < 1e-12 else (a[0] / l, a[1] / l, a[2] / l)


def lerp(a, b, t): return tuple(x + (y - x) * t for x, y in zip(a, b))


def quat_axis(axis, degrees):
    axis = norm(axis)
    h = math.radians(degrees) / 2
    s = math.sin(h)
    return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(h))


def quat_mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz)


def quat_euler(x=0.0, y=0.0, z=0.0):
    """Degrees, applied Z then X then Y (yaw last)."""
    return quat_mul(quat_axis((0, 1, 0), y), quat_mul(quat_axis((1, 0, 0), x), quat_axis((0, 0, 1), z)))


def rotate(q, v):
    x, y, z, w = q
    u = (x, y, z)
    t = mul(cross(u, v), 2)
    return add(add(v, mul(t, w)), cross(u, t))


class Part:
    """One surface: vertices with normals, uvs, colours and the bones allowed to move it."""

    def __init__(self):
        self.pos, self.nrm, self.uv, self.col, self.tri = [], [], [], [], []
        self.bones = None  # list of bone names allowed for automatic weights, or a fixed {name: weight}
        self.fixed = None

    def extend(self, other):
        base = len(self.pos)
        self.pos += other.pos
        self.nrm += other.nrm
        self.uv += other.uv
        self.col += other.col
        self.tri += [i + base for i in other.tri]
        return self

    def transformed(self, q=(0, 0, 0, 1), t=(0, 0, 0), s=(1, 1, 1)):
        p = Part()
        p.bones, p.fixed = self.bones, self.fixed
        for v, n in zip(self.pos, self.nrm):
            sv = (v[0] * s[0], v[1] * s[1], v[2] * s[2])
            p.pos.append(add(rotate(q, sv), t))
            sn = norm((n[0] / s[0], n[1] / s[1], n[2] / s[2]))
            p.nrm.append(rotate(q, sn))
        p.uv, p.col, p.tri = list(self.uv), list(self.col), list(self.tri)
        return p

    def colored(self, c):
        self.col = [tuple(c) for _ in self.pos]
        return self

    def flipped(self):
        """Mirror across x (left/right) keeping outward faces outward."""
        p = Part()
        p.bones, p.fixed = self.bones, self.fixed
        p.pos = [(-v[0], v[1], v[2]) for v in self.pos]
        p.nrm = [(-n[0], n[1], n[2]) for n in self.nrm]
        p.uv, p.col = list(self.uv), list(self.col)
        for i in range(0, len(self.tri), 3):
            a, b, c = self.tri[i:i + 3]
            p.tri += [a, c, b]
        return p

    def triangle_count(self):
        return len(self.tri) // 3


def grid(nu, nv, fn, uvfn=None, closed_u=True):
    """A (nu x nv) parametric surface; fn(u, v) -> (pos, normal); counter-clockwise seen from outside."""
    p = Part()
    cols = nu + 1
    for j in range(nv + 1):
        v = j / nv
        for i in range(cols):
            u = i / nu
            pos, n = fn(u, v)
            p.pos.append(pos)
            p.nrm.append(norm(n))
            p.uv.append(uvfn(u, v) if uvfn else (u, v))
    for j in range(nv):
        for i in range(nu):
            a = j * cols + i
            b = a + 1
            c = a + cols
            d = c + 1
            p.tri += [a, c, b, b, c, d]
    return p


def ellipsoid(center, radii, nu=24, nv=16, uvfn=None, lat0=-math.pi / 2, lat1=math.pi / 2, bulge=None):
    """v runs from lat1 (top) to lat0; u around from +z (front) through +x."""
    cx, cy, cz = center
    rx, ry, rz = radii

    def fn(u, v):
        lon = u * 2 * math.pi
        lat = lat1 + (lat0 - lat1) * v
        x = math.cos(lat) * math.sin(lon)
        y = math.sin(lat)
        z = math.cos(lat) * math.cos(lon)
        k = bulge(lon, lat) if bulge else 1.0
        return ((cx + x * rx * k, cy + y * ry * k, cz + z * rz * k), (x / rx, y / ry, z / rz))

    return grid(nu, nv, fn, uvfn)


def tube(points, radii, nu=16, caps=True, squash=(1.0, 1.0), uv=(0.5, 0.5)):
    """A smooth tube through points with a radius per point, rounded caps at both ends."""
    n = len(points)
    frames = []
    for i in range(n):
        d = norm(sub(points[min(i + 1, n - 1)], points[max(i - 1, 0)]))
        ref = (0, 0, 1) if abs(d[2]) < 0.9 else (1, 0, 0)
        a = norm(cross(d, ref))
        b = cross(d, a)
        frames.append((d, a, b))
    rings = []
    if caps:
        d, a, b = frames[0]
        for k in (3, 2, 1):
            ang = k / 4 * math.pi / 2
            rings.append((sub(points[0], mul(d, radii[0] * math.sin(ang))), radii[0] * math.cos(ang), frames[0], -math.sin(ang)))
    for i in range(n):
        rings.append((points[i], radii[i], frames[i], 0.0))
    if caps:
        d, a, b = frames[-1]
        for k in (1, 2, 3):
            ang = k / 4 * math.pi / 2
            rings.append((add(points[-1], mul(d, radii[-1] * math.sin(ang))), radii[-1] * math.cos(ang), frames[-1], math.sin(ang)))
    p = Part()
    for (c, r, (d, a, b), along) in rings:
        for i in range(nu + 1):
            t = i / nu * 2 * math.pi
            dirv = add(mul(a, math.cos(t) * squash[0]), mul(b, math.sin(t) * squash[1]))
            nrm = norm(add(mul(norm(dirv), math.sqrt(max(0.0, 1 - along * along))), mul(d, along)))
            p.pos.append(add(c, mul(dirv, max(r, 1e-4))))
            p.nrm.append(nrm)
            p.uv.append(uv)
    cols = nu + 1
    for j in range(len(rings) - 1):
        for i in range(nu):
            a0 = j * cols + i
            b0 = a0 + 1
            c0 = a0 + cols
            d0 = c0 + 1
            p.tri += [a0, b0, c0, b0, d0, c0]
    if caps:
        # close the ends with a fan to the tips
        for end, ring in ((0, 0), (1, len(rings) - 1)):
            tip = rings[ring]
            d = tip[2][0]
            tip_pos = add(points[0], mul(d, -radii[0])) if end == 0 else add(points[-1], mul(d, radii[-1]))
            ti = len(p.pos)
            p.pos.append(tip_pos)
            p.nrm.append(mul(d, -1 if end == 0 else 1))
            p.uv.append(uv)
            base = ring * cols
            for i in range(nu):
                if end == 0:
                    p.tri += [ti, base + i + 1, base + i]
                else:
                    p.tri += [ti, base + i, base + i + 1]
    return p


def fix_winding(p, center):
    """Makes every triangle face away from center (for closed convex-ish shapes)."""
    for i in range(0, len(p.tri), 3):
        a, b, c = p.tri[i:i + 3]
        n = cross(sub(p.pos[b], p.pos[a]), sub(p.pos[c], p.pos[a]))
        m = mul(add(add(p.pos[a], p.pos[b]), p.pos[c]), 1 / 3)
        if dot(n, sub(m, center)) < 0:
            p.tri[i + 1], p.tri[i + 2] = c, b
    return p


def fix_winding_normals(p):
    """Makes every triangle agree with its vertex normals."""
    for i in range(0, len(p.tri), 3):
        a, b, c = p.tri[i:i + 3]
        n = cross(sub(p.pos[b], p.pos[a]), sub(p.pos[c], p.pos[a]))
        avg = add(add(p.nrm[a], p.nrm[b]), p.nrm[c])
        if dot(n, avg) < 0:
            p.tri[i + 1], p.tri[i + 2] = c, b
    return p


def seg_dist(p, a, b):
    ab = sub(b, a)
    l2 = dot(ab, ab)
    t = 0.0 if l2 < 1e-12 else max(0.0, min(1.0, dot(sub(p, a), ab) / l2))
    return length(sub(p, add(a, mul(ab, t))))


def skin_weights(parts, skeleton):
    """Per vertex four (joint index, weight) pairs from the distance to the allowed bones' segments."""
    joints, weights = [], []
    for part in parts:
        for v in part.pos:
            if part.fixed:
                items = sorted(part.fixed.items(), key=lambda kv: -kv[1])[:4]
                cand = [(skeleton.index(n), w) for n, w in items]
            else:
                cand = []
                for name in part.bones:
                    a, b = skeleton.segment(name)
                    d = seg_dist(v, a, b)
                    cand.append((skeleton.index(name), 1.0 / (d ** 4 + 1e-7)))
                cand.sort(key=lambda c: -c[1])
                cand = cand[:4]
            total = sum(w for _, w in cand)
            cand = [(j, w / total) for j, w in cand]
            # drop tiny influences so weights stay clean
            cand = [(j, w) for j, w in cand if w > 0.02] or cand[:1]
            total = sum(w for _, w in cand)
            cand = [(j, w / total) for j, w in cand]
            while len(cand) < 4:
                cand.append((0, 0.0))
            joints.append(tuple(j for j, _ in cand))
            weights.append(tuple(w for _, w in cand))
    return joints, weights


def merge(parts):
    out = Part()
    for p in parts:
        if not p.col:
            p.col = [(1, 1, 1, 1)] * len(p.pos)
        out.extend(p)
    return out


def rounded_box(center, half, roundness=0.25, nu=16, nv=10):
    """A box with soft edges (a superellipsoid); roundness 0 is nearly sharp, 1 an ellipsoid."""
    e = max(0.12, min(1.0, roundness))
    cx, cy, cz = center
    hx, hy, hz = half

    def spow(v, p):
        return math.copysign(abs(v) ** p, v)

    def fn(u, v):
        lon = u * 2 * math.pi
        lat = math.pi / 2 - v * math.pi
        cl, sl = math.cos(lat), math.sin(lat)
        x = spow(cl, e) * spow(math.sin(lon), e)
        y = spow(sl, e)
        z = spow(cl, e) * spow(math.cos(lon), e)
        nx = spow(cl, 2 - e) * spow(math.sin(lon), 2 - e) / hx
        ny = spow(sl, 2 - e) / hy
        nz = spow(cl, 2 - e) * spow(math.cos(lon), 2 - e) / hz
        return ((cx + hx * x, cy + hy * y, cz + hz * z), (nx, ny, nz))

    return fix_winding(grid(nu, nv, fn), center)


def cylinder(center, radius, height, nu=24, top=True, bottom=False):
    cx, cy, cz = center
    p = Part()
    for j in (0, 1):
        for i in range(nu + 1):
            a = i / nu * 2 * math.pi
            p.pos.append((cx + math.sin(a) * radius, cy + j * height, cz + math.cos(a) * radius))
            p.nrm.append((math.sin(a), 0, math.cos(a)))
            p.uv.append((i / nu, j))
    cols = nu + 1
    for i in range(nu):
        a, b, c, d = i, i + 1, i + cols, i + cols + 1
        p.tri += [a, b, c, b, d, c]
    for cap, y, ny in ((top, cy + height, 1), (bottom, cy, -1)):
        if not cap:
            continue
        ci = len(p.pos)
        p.pos.append((cx, y, cz))
        p.nrm.append((0, ny, 0))
        p.uv.append((0.5, 0.5))
        for i in range(nu + 1):
            a = i / nu * 2 * math.pi
            p.pos.append((cx + math.sin(a) * radius, y, cz + math.cos(a) * radius))
            p.nrm.append((0, ny, 0))
            p.uv.append((0.5 + 0.5 * math.sin(a), 0.5 + 0.5 * math.cos(a)))
        for i in range(nu):
            p.tri += [ci, ci + 1 + i, ci + 2 + i]
    return fix_winding_normals(p)
