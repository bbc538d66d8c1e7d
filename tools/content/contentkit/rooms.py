"""The world's rooms: the shared room, the five fairies' houses, the salon and the wardrobe.

Each room is one template: furniture and props as vertex-coloured meshes, named objects for the
mini-game triggers (with colliders, so a tap can find them), highlight zones with a sub-zone and a
marker each, move points and a spawn point. The room code adds its behaviour to these objects by name.
"""
import math

from .glb import Gltf
from .meshkit import Part, cylinder, ellipsoid, merge, quat_axis, quat_mul, rounded_box, tube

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
    from .meshkit import fix_winding_normals
    parts.append(fix_winding_normals(wall))
    # a skirting board
    parts.append(_ring_band(radius - 0.02, 0.0, 0.18, a0, a1, theme["accent"]))
    return parts


def _ring_band(r, y0, h, a0, a1, col, nu=40):
    from .meshkit import fix_winding_normals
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


def _wall_pose(radius, deg, inset=0.15):
    a = math.radians(deg)
    pos = (math.sin(a) * (radius - inset), 0, math.cos(a) * (radius - inset))
    rot = quat_axis((0, 1, 0), deg + 180)  # facing the room's centre
    return pos, rot


class RoomWriter:
    def __init__(self, name):
        self.g = Gltf()
        self.root = self.g.node(name)
        self.mat = self.g.material("Room", roughness=0.85, extras={"shader": "Lumora/Room"})
        self.props = self.g.node("Props", parent=self.root)
        self.zones = self.g.node("Zones", parent=self.root)
        self.points = self.g.node("MovePoints", parent=self.root)
        self.zone_count = 0
        self.tris = 0

    def mesh_node(self, name, parts, parent, translation=None, rotation=None, extras=None):
        m = merge(parts)
        self.tris += len(m.tri) // 3
        mesh = self.g.mesh(name, [{"positions": m.pos, "normals": m.nrm, "uvs": m.uv, "colors": m.col,
                                   "indices": m.tri, "material": self.mat}])
        return self.g.node(name, translation=translation, rotation=rotation, mesh=mesh, parent=parent, extras=extras)

    def prop(self, name, parts, pos, rot=None):
        return self.mesh_node(name, parts, self.props, pos, rot)

    def trigger(self, kind, theme, pos, rot=None, name=None, extra_fields=None):
        """A tappable object inside its own highlight zone (zone, sub-zone, marker)."""
        self.zone_count += 1
        k = self.zone_count
        builder, half = PROPS[kind] if kind in PROPS else (lambda t: door(t["accent"]), (0.6, 1.3, 0.15))
        zone = self.g.node("Zone %d" % k, translation=pos, rotation=rot, parent=self.zones,
                           extras={"components": [{"type": "SphereCollider", "fields": {"radius": 2.2, "isTrigger": True}}]})
        sub = self.g.node("SubZone", parent=zone)
        comps = [{"type": "BoxCollider", "fields": {"center": [0, half[1], 0], "size": [2 * h for h in half]}}]
        self.mesh_node(name or kind, builder(theme), sub, extras={"components": comps, "trigger": kind,
                                                                  **({"fields": extra_fields} if extra_fields else {})})
        self.g.node("Marker", translation=(0, 2 * half[1] + 0.35, 0), parent=zone)
        return zone

    def point(self, name, pos, yaw=0.0):
        return self.g.node(name, translation=pos, rotation=quat_axis((0, 1, 0), yaw), parent=self.points)

    def finish(self, spawn, camera, pitch_down):
        """Where the fairy stands and the camera starts, and the room's sun."""
        self.g.node("SpawnPoint", translation=spawn, parent=self.root)
        self.g.node("CameraStart", translation=camera, rotation=look_back(pitch_down), parent=self.root)
        self.light()
        return self

    def light(self):
        self.g.node("Directional Light", rotation=quat_mul(quat_axis((0, 1, 0), 160), quat_axis((1, 0, 0), 50)), parent=self.root,
                    extras={"components": [{"type": "Light", "fields": {"type": "Directional", "color": [1, 0.97, 0.92, 1], "intensity": 1.0}}]})

    def bytes(self):
        return self.g.tobytes()


def base_room():
    t = BASE_THEME
    w = RoomWriter("RoomBase")
    R = 7.0
    w.prop("Shell", shell(t, R), (0, 0, 0))
    w.prop("Rug", rug((0.8, 0.7, 1.0), 2.2), (0, 0.02, 0))
    for k, deg in enumerate((120, 165, 195, 240)):
        pos, rot = _wall_pose(R, deg, 0.05)
        w.prop("Window %d" % (k + 1), window(t["accent"]), pos, rot)
    # doors to the five houses along the back wall
    for k, (fairy, deg) in enumerate((("Quilla", 80), ("Linnet", 105), ("Hazelle", 180), ("Marvie", 255), ("Yselle", 280))):
        pos, rot = _wall_pose(R, deg, 0.12)
        w.zone_count += 0
        zone = w.trigger("MoveToLocationTrigger", HOUSE_THEMES[fairy], pos, rot, name="Door " + fairy,
                         extra_fields={"MoveToScene": "Room" + fairy})
        del zone
    layout = [("NewsTrigger", 140, 5.6), ("MusicVideosTrigger", 215, 5.6), ("GomokuTrigger", 150, 3.2),
              ("MemoTrigger", 205, 3.4), ("Match3Trigger", 95, 4.6), ("Match3dTrigger", 265, 4.6),
              ("PuzzleTrigger", 60, 5.4), ("PaintingTrigger", 300, 5.4), ("SalonMiniGameTrigger", 125, 6.2),
              ("WardrobeMinigameTrigger", 235, 6.2), ("FindDifferencesTrigger", 180, 6.7), ("DobbleTrigger", 75, 3.0),
              ("LookAndFindTrigger", 285, 3.0), ("BallTrigger", 0, 1.2)]
    for kind, deg, dist in layout:
        a = math.radians(deg)
        w.trigger(kind, t, (math.sin(a) * dist, 0, math.cos(a) * dist), quat_axis((0, 1, 0), deg + 180))
    w.prop("Sofa", sofa((0.7, 0.8, 1.0)), (0, 0, -2.2))
    for k, deg in enumerate((45, 315, 170)):
        a = math.radians(deg)
        w.prop("Plant %d" % (k + 1), plant(t["accent"]), (math.sin(a) * 6.3, 0, math.cos(a) * 6.3))
    for k, deg in enumerate((110, 250)):
        a = math.radians(deg)
        w.prop("Lamp %d" % (k + 1), lamp((1.0, 0.93, 0.7)), (math.sin(a) * 6.4, 0, math.cos(a) * 6.4))
    for k in range(8):
        a = k / 8 * 2 * math.pi
        w.point("Point %d" % (k + 1), (math.sin(a) * 2.6, 0, math.cos(a) * 2.6), math.degrees(a) + 180)
    return w.finish(spawn=(0, 0, 2.0), camera=(0, 2.4, 6.5), pitch_down=12)


def house(fairy):
    t = HOUSE_THEMES[fairy]
    w = RoomWriter("Room" + fairy)
    R = 4.8
    w.prop("Shell", shell(t, R), (0, 0, 0))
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
        w.trigger(kind, t, pos, rot)
    pos, rot = _wall_pose(R, 300, 0.12)
    w.trigger("QuitFromLocationTrigger", t, pos, rot, name="Exit")
    for k in range(5):
        a = k / 5 * 2 * math.pi
        w.point("Point %d" % (k + 1), (math.sin(a) * 1.8, 0, math.cos(a) * 1.8), math.degrees(a) + 180)
    return w.finish(spawn=(0, 0, 1.6), camera=(0, 2.0, 4.6), pitch_down=12)


def salon():
    t = dict(main=(1.0, 0.75, 0.85), accent=(0.85, 0.6, 1.0), wall=(1.0, 0.92, 0.96), floor=(0.98, 0.86, 0.9))
    w = RoomWriter("BeautySaloon_v_0_0_1")
    R = 5.0
    w.prop("Shell", shell(t, R), (0, 0, 0))
    w.prop("Rug", rug((1.0, 0.8, 0.9), 1.3), (0, 0.02, 0.6))
    tables = [("MakeupTable", -2.2), ("ManicureTable", 0.0), ("JewelryTable", 2.2)]
    spot = 0
    for name, x in tables:
        parts = table(t["main"], w=1.2, d=0.6, h=0.7) + [ellipsoid((0, 1.5, -0.25), (0.45, 0.55, 0.04), 24, 8).colored((0.95, 0.85, 0.55, 1)),
                                                          ellipsoid((0, 1.5, -0.21), (0.39, 0.49, 0.02), 24, 8).colored(_c(GLASS))]
        node = w.prop(name, parts, (x, 0, -3.2))
        # four tappable spots on each table: bottles, brushes, boxes
        for k in range(4):
            spot += 1
            sx = -0.4 + k * 0.27
            col = [(1, 0.5, 0.7), (0.6, 0.8, 1), (1, 0.85, 0.4), (0.7, 0.55, 1)][k]
            w.mesh_node("Spot %d" % spot, [cylinder((0, 0, 0), 0.06, 0.16).colored(_c(col)), ball((0, 0.2, 0), 0.05, WHITE)],
                        node, translation=(sx, 0.74, 0.1),
                        extras={"components": [{"type": "BoxCollider", "fields": {"center": [0, 0.1, 0], "size": [0.2, 0.3, 0.2]}}]})
    w.prop("Chair", chair(t["accent"]), (0, 0, -2.0))
    w.prop("Plant 1", plant(t["accent"]), (-3.8, 0, -1.5))
    w.prop("Plant 2", plant(t["accent"]), (3.8, 0, -1.5))
    return w.finish(spawn=(-0.026, 0, -0.007), camera=(0, 1.1, 2.6), pitch_down=6)


def wardrobe():
    t = dict(main=(0.85, 0.75, 1.0), accent=(1.0, 0.75, 0.85), wall=(0.96, 0.93, 1.0), floor=(0.9, 0.82, 0.95))
    w = RoomWriter("Wardrobe")
    R = 4.5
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
