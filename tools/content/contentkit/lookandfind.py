"""The look-and-find things hidden in every room: small toys on the floor, the furniture and the
walls, each hidden until a round switches it on. They sit on the layer "LookAndFind" (LAYER), the
only colliders a round keeps on, and carry a tap target with the sparkle it leaves behind."""
import math

from . import events
from .meshkit import quat_axis

LAYER = 8  # "LookAndFind" (the game names the layer when it registers the look-and-find scene)
COUNT = 18  # a hard round asks for 15
SIZE = 1.4
SPARKLE = ([1.0, 0.95, 0.6, 1.0], [0.75, 0.6, 1.0, 0.0])


def _things(rooms):
    """One small builder per kind: (name, parts, collider radius)."""
    r = rooms
    gold, pink, blue, mint, lilac = (1.0, 0.85, 0.3), (1.0, 0.5, 0.7), (0.5, 0.75, 1.0), (0.5, 0.9, 0.7), (0.75, 0.6, 1.0)
    return [
        ("Star", r.star(gold, 0.13), 0.14),
        ("Gem", [r.ellipsoid((0, 0.08, 0), (0.08, 0.1, 0.08), 6, 4).colored(r._c(blue))], 0.12),
        ("Candy", [r.ball((0, 0.07, 0), 0.06, pink), r.ellipsoid((-0.09, 0.07, 0), (0.04, 0.03, 0.03), 6, 4).colored(r._c(pink)),
                   r.ellipsoid((0.09, 0.07, 0), (0.04, 0.03, 0.03), 6, 4).colored(r._c(pink))], 0.13),
        ("Shell", [r.ellipsoid((0, 0.04, 0), (0.09, 0.05, 0.07), 10, 6).colored(r._c((1.0, 0.82, 0.75))),
                   r.ball((0, 0.08, -0.04), 0.025, (1.0, 0.7, 0.6))], 0.11),
        ("Acorn", [r.ball((0, 0.07, 0), 0.065, (0.8, 0.55, 0.3)), r.ellipsoid((0, 0.12, 0), (0.07, 0.03, 0.07), 10, 6)
                   .colored(r._c((0.55, 0.38, 0.25)))], 0.1),
        ("Button", [r.cylinder((0, 0, 0), 0.09, 0.03).colored(r._c(mint))] +
                   [r.ball((math.sin(k * 1.571) * 0.03, 0.035, math.cos(k * 1.571) * 0.03), 0.012, (1, 1, 1)) for k in range(4)], 0.11),
        ("Flower", [r.ball((math.sin(k * 1.2566) * 0.06, 0.05, math.cos(k * 1.2566) * 0.06), 0.04, lilac) for k in range(5)] +
                   [r.ball((0, 0.06, 0), 0.035, gold)], 0.12),
        ("Bell", [r.tube([(0, 0.02, 0), (0, 0.14, 0)], [0.08, 0.03], nu=10).colored(r._c(gold)), r.ball((0, 0.0, 0), 0.025, gold)], 0.11),
        ("Heart", [r.ball((-0.04, 0.1, 0), 0.05, pink), r.ball((0.04, 0.1, 0), 0.05, pink),
                   r.ellipsoid((0, 0.06, 0), (0.06, 0.06, 0.04), 8, 6).colored(r._c(pink))], 0.12),
    ]


def _spots(radius):
    """Where the things hide: on the floor round the room, half way up the walls and up high."""
    spots = []
    for k in range(COUNT):
        deg = 62 + (236 / COUNT) * k + (7 if k % 2 else 0)
        a = math.radians(deg)
        kind = k % 3
        if kind == 0:  # on the floor near the wall
            d = radius * (0.62 + 0.1 * ((k // 3) % 3))
            spots.append(((math.sin(a) * d, 0.0, math.cos(a) * d), deg, False))
        elif kind == 1:  # on the wall at eye height
            d = radius - 0.12
            spots.append(((math.sin(a) * d, 1.0 + 0.35 * ((k // 3) % 3), math.cos(a) * d), deg, True))
        else:  # out in the room
            d = radius * (0.3 + 0.08 * ((k // 3) % 4))
            spots.append(((math.sin(a + 0.4) * d, 0.0, math.cos(a + 0.4) * d), deg, False))
    return spots


def hide_things(w, rooms):
    """The round's objects of room writer w (rooms: the room module, for its shapes)."""
    # the collisions controller switches on what lies under it: nothing but itself
    root = w.node("LookAndFind", parent=w.root)
    points = w.node("LookAndFindPoints", parent=w.root)
    fx = w.node("LookAndFindFx", parent=points)
    w.set_extras(fx, {"active": False, "components": events.effect_components(w.path(fx), SPARKLE, "MeshRenderer", 40)})
    things = _things(rooms)
    items = []
    for k, (pos, deg, on_wall) in enumerate(_spots(w.radius)):
        name, parts, radius = things[k % len(things)]
        # big enough for small fingers to find and tap
        parts = [p.transformed(s=(SIZE, SIZE, SIZE)) for p in parts]
        radius *= SIZE
        rot = quat_axis((0, 1, 0), deg + 180)
        if on_wall:  # stands on a little shelf, facing into the room
            parts = parts + [rooms.box((0, -0.02, 0), (0.14, 0.02, 0.09), rooms.WOOD, 0.3)]
        i = w.mesh_node("%s %d" % (name, k + 1), parts, points, pos, rot, extras={
            "active": False, "layer": LAYER,
            "components": [{"type": "SphereCollider", "fields": {"center": [0, 0.07 * SIZE, 0], "radius": radius + 0.04}},
                           {"type": "LookAndFindItemTrigger", "fields": {"destructionEffect": w.path(fx)}}]})
        w.renderers.remove(i)  # no room object: the colour event leaves it alone
        items.append(w.path(i))
    w.set_extras(points, {"components": [{"type": "LookAndFindPointsController", "fields": {"items": items}}]})
    w.set_extras(root, {"components": [{"type": "LookAndFindCollisionsController"}]})
    return items
