"""The two world events' content: the controllers in the rooms with the objects they fade, hide and
bring back, their effects, the two cut scenes, the camera points from which each restored object is
watched, and the event presets (the faded look per task, the start pack of the first event).

Cut-scene timelines call the controller through message markers "CutSceneUpdateColors(<n>)" sent to
the cut scene's root: n counts from 1 in the colour-restoration scene (object n - 1 is drained) and
from 0 in the Yselle house scene (the n-th group of its queue fades away).
"""
import json
import math

from .glb import Gltf
from .meshkit import add, ellipsoid, merge, mul, norm, quat_axis, quat_mul, sub, tube

ROOM_MATERIAL = {"shader": "Lumora/Room", "keywords": ["_USEGLOW_NONE", "_USEHUE_NONE"],
                 "vectors": {"_Hue": [0.0, 0.5, 0.5, 0.5]}}

HUE_PRESET = "Presets/Events/HuePreset"
START_CONFIG = "Presets/Events/ColorRestorationEventConfig"
GRUMVOK = "Prefabs/Events/Grumvok"
YSELLE_CUT_SCENE = "Prefabs/Events/YselleCutScene"
VIEW_POINTS = "RestoreObjectsVeiewPositionsForEvents"

# One object per task of each event (the task configurations' MaxTaskCount).
COLOUR_TASKS = 51
YSELLE_TASKS = 30

# Markers: the first one after this many seconds, then one every step; the scene ends a little later.
GRUMVOK_TIMING = (2.0, 0.2, 2.0)
YSELLE_TIMING = (1.5, 0.3, 2.0)


def timeline_length(n, timing):
    first, step, tail = timing
    return first + step * (n - 1) + tail


# ---- effects -------------------------------------------------------------------------------------

def effect_components(path, colours, shape, burst=60, clip="Sounds/Tap2"):
    """A one-shot sparkle burst with its sound. shape: "MeshRenderer" (aimed at an object's renderer
    when played) or "Sphere"."""
    start, end = colours
    shape_fields = {"shapeType": shape}
    if shape == "Sphere":
        shape_fields["radius"] = 0.45
    return [{"type": "ParticleSystem", "fields": {
                "main": {"duration": 1.2, "loop": False, "startLifetime": 1.1, "startSpeed": 0.7, "startSize": 0.11,
                         "startColor": start, "gravityModifier": -0.06, "playOnAwake": False, "maxParticles": 240},
                "emission": {"rateOverTime": 0, "bursts": [{"time": 0.0, "count": burst}, {"time": 0.35, "count": burst // 2}]},
                "shape": shape_fields,
                "colorOverLifetime": {"start": start, "end": end},
                "sizeOverLifetime": {"start": 1.0, "end": 0.1}}},
            {"type": "EffectController", "fields": {"effect": path, "source": None, "clip": clip}}]


RESTORE_COLOURS = ([1.0, 0.92, 0.55, 1.0], [1.0, 0.55, 0.85, 0.0])   # golden sparkles turning pink
DRAIN_COLOURS = ([0.78, 0.76, 0.86, 1.0], [0.55, 0.52, 0.62, 0.0])   # soft grey puffs


def _effect(w, name, parent, colours, shape):
    i = w.node(name, parent=parent)
    w.set_extras(i, {"components": effect_components(w.path(i), colours, shape)})
    return i


def _events_node(w):
    for i, p in w.parent.items():
        if p == w.root and w.g.doc["nodes"][i]["name"] == "Events":
            return i
    return w.node("Events", parent=w.root)


# ---- camera points -------------------------------------------------------------------------------

def view_pose(w, target, height, distance):
    """A camera pose that watches target from the room's middle, or, for the things near the room's
    open front, from further out in front, so the room stays behind what it shows; always inside
    the walls' circle."""
    anchor = (0.0, 0.0, 1.2)
    d = (anchor[0] - target[0], 0.0, anchor[2] - target[2])
    if target[2] > anchor[2] + 0.5 or math.hypot(d[0], d[2]) < 0.5:
        d = (0.0, 0.0, 1.0)
    else:
        d = norm(d)
    pos = add((target[0], 0.0, target[2]), mul(d, distance))
    limit = w.radius - 0.9
    r = math.hypot(pos[0], pos[2])
    if r > limit:
        pos = (pos[0] * limit / r, 0.0, pos[2] * limit / r)
    return camera_looking((pos[0], height, pos[2]), target)


def camera_looking(pos, target):
    """A pose at pos turned towards target (a camera looks along its +z)."""
    look = sub(target, pos)
    yaw = math.degrees(math.atan2(look[0], look[2]))
    pitch = math.degrees(math.atan2(-look[1], math.hypot(look[0], look[2])))
    return pos, quat_mul(quat_axis((0, 1, 0), yaw), quat_axis((1, 0, 0), pitch))


def _object_centre(w, nodes):
    cs = []
    for n in nodes:
        if n in w.centre:
            cs.append(w.centre[n])
        cs += [w.centre[c] for c in w.renderers if _under(w, c, n)]
    return tuple(sum(c[k] for c in cs) / len(cs) for k in range(3))


def _under(w, node, ancestor):
    p = w.parent.get(node)
    while p is not None:
        if p == ancestor:
            return True
        p = w.parent.get(p)
    return False


# ---- the controllers in the rooms ----------------------------------------------------------------

def colour_restoration(w, objects):
    """ColorRestorationEventController in a room; objects: (label, [node names]) in task order
    (empty outside the base room, where the controller only starts the event)."""
    ev = _events_node(w)
    node = w.node("ColorRestorationEvent", parent=ev)
    fx = _effect(w, "RestoreColorFx", node, RESTORE_COLOURS, "MeshRenderer")
    by_name = {w.g.doc["nodes"][i]["name"]: i for i in w.renderers}
    items, points = [], []
    for label, names in objects:
        nodes = [by_name[n] for n in names]
        items.append({"editorName": label, "objects": [w.path(n) for n in nodes]})
        points.append(view_pose(w, _object_centre(w, nodes), 2.4, 3.4))
    if objects:
        missing = set(w.renderers) - {by_name[n] for _, names in objects for n in names}
        assert not missing, "renderers the event never restores: %s" % [w.path(i) for i in missing]
        assert len(objects) == COLOUR_TASKS, len(objects)
    fields = {"HuePresetAsset": HUE_PRESET, "DelayTimeComplete": 2.5, "RestoreColorFx": w.path(fx),
              "GrumvokPreloader": None, "objects": items}
    if objects:
        pre = w.node("GrumvokPreloader", parent=ev)
        from .presets import guid
        w.set_extras(pre, {"components": [{"type": "GrumvokPreloader", "fields": {"grumvokRef": {"Guid": guid(GRUMVOK)}}}]})
        fields["GrumvokPreloader"] = w.path(pre)
        w.view_points = getattr(w, "view_points", {})
        w.view_points["ColorRestoration"] = points
        w.colour_labels = [label for label, _ in objects]
    w.set_extras(node, {"components": [{"type": "ColorRestorationEventController", "fields": fields}]})


# Small things must stay drawn from across the room, yet fade out once their group's reference point
# is sent far away (1000 m up): 0.02 of the screen's height does both for everything in the house
# (the smallest, the jewel box, stands at 0.025 from the far wall; the garland at 0.013 from 1000 m).
LOD_TRANSITION = 0.02


def yselle_house(w, objects, door=None):
    """YselleHouseEventController in a room: objects are the house's hidden things (Yselle house only),
    door the trigger that leads into the house (base room only)."""
    ev = _events_node(w)
    node = w.node("YselleHouseEvent", parent=ev)
    fx = _effect(w, "RestoreColorFx", node, RESTORE_COLOURS, "Sphere")
    fields = {"DelayTimeComplete": 2.5, "RestoreColorFx": w.path(fx), "cutSceneController": None,
              "objects": [w.path(o) for o in objects], "yselleHouseTrigger": door}
    if objects:
        assert len(objects) == YSELLE_TASKS, len(objects)
        for o in objects:
            rs = [o] if o in w.centre else [c for c in w.renderers if _under(w, c, o)]
            kept = w.g.doc["nodes"][o].get("extras", {}).get("components", [])  # a solid one keeps its collider
            w.set_extras(o, {"components": kept + [{"type": "LODGroup", "fields": {
                "fadeMode": "CrossFade", "animateCrossFading": True, "recalculateBounds": True,
                "lods": [{"screenRelativeTransitionHeight": LOD_TRANSITION, "renderers": [w.path(r) for r in rs]}]}}]})
        cut = w.node("CutScene", parent=ev)
        queue = [w.path(o) for o in objects]
        w.set_extras(cut, {"active": False, "template": YSELLE_CUT_SCENE, "components": [{"type": "Event2Controller", "fields": {
            "SetColorFx": ["%s/Effects/DrainFx %d" % (w.path(cut), k + 1) for k in range(YSELLE_EFFECTS)],
            "_yselleHouseEventController": w.path(node), "playableDirector": w.path(cut),
            "DisableQueue": queue, "LODGroups": queue}}]})
        fields["cutSceneController"] = w.path(cut)
        w.view_points = getattr(w, "view_points", {})
        w.view_points["YselleHouse"] = [view_pose(w, _object_centre(w, [o]), 2.0, 2.6) for o in objects]
        w.yselle_labels = [w.g.doc["nodes"][o]["name"] for o in objects]
    w.set_extras(node, {"components": [{"type": "YselleHouseEventController", "fields": fields}]})


# ---- the cut scenes ------------------------------------------------------------------------------

GRUMVOK_EFFECTS = 8
YSELLE_EFFECTS = 5
CLOUD = (0.7, 0.68, 0.8)


def _c(col):
    return tuple(col) + (1.0,) if len(col) == 3 else tuple(col)


def creature_parts():
    """Grumvok: a small grumpy raincloud with big eyes, who takes the colours away (and is sorry later)."""
    parts = [ellipsoid((0, 0, 0), (0.55, 0.42, 0.42), 20, 12).colored(_c(CLOUD))]
    for x, y, r in ((-0.45, -0.08, 0.3), (0.45, -0.08, 0.3), (-0.22, 0.3, 0.3), (0.22, 0.32, 0.28), (0.0, -0.22, 0.32)):
        parts.append(ellipsoid((x, y, -0.02), (r, r * 0.9, r), 14, 10).colored(_c(CLOUD)))
    for sx in (-1, 1):
        parts.append(ellipsoid((sx * 0.17, 0.05, 0.36), (0.13, 0.15, 0.07), 14, 10).colored((1, 1, 1, 1)))
        parts.append(ellipsoid((sx * 0.15, 0.03, 0.42), (0.07, 0.08, 0.03), 12, 8).colored((0.25, 0.2, 0.35, 1)))
        parts.append(ellipsoid((sx * 0.13, 0.07, 0.45), (0.025, 0.025, 0.01), 8, 6).colored((1, 1, 1, 1)))
        # frowning brows and rosy cheeks: grumpy, never scary
        parts.append(tube([(sx * 0.28, 0.24, 0.38), (sx * 0.08, 0.19, 0.42)], [0.025, 0.025], nu=6).colored((0.45, 0.42, 0.55, 1)))
        parts.append(ellipsoid((sx * 0.3, -0.08, 0.36), (0.06, 0.035, 0.02), 10, 6).colored((1.0, 0.65, 0.75, 1)))
        parts.append(tube([(sx * 0.5, -0.15, 0.1), (sx * 0.72, -0.3, 0.15)], [0.06, 0.05], nu=8).colored(_c(CLOUD)))
    parts.append(tube([(-0.08, -0.14, 0.42), (0.0, -0.11, 0.43), (0.08, -0.14, 0.42)], [0.018, 0.018, 0.018], nu=6)
                 .colored((0.35, 0.3, 0.45, 1)))
    # a few grey drops falling from under the cloud
    for x, y in ((-0.25, -0.6), (0.1, -0.72), (0.3, -0.55)):
        parts.append(ellipsoid((x, y, 0.0), (0.04, 0.07, 0.04), 8, 6).colored((0.75, 0.78, 0.9, 1)))
    return parts


def _flight(path_fn, length, fps=8):
    n = max(2, int(length * fps) + 1)
    times = [length * i / (n - 1) for i in range(n)]
    pos = [path_fn(t) for t in times]
    rot = [quat_axis((0, 0, 1), 8 * math.sin(t * 3.1)) for t in times]
    return times, pos, rot


def _cut_scene_file(name, length, n, timing, first_index, effects, path_fn, camera_pose, controller=None):
    g = Gltf()
    comps = []
    if controller:
        comps.append(controller)
    first, step, _ = timing
    markers = [{"time": round(first + step * k, 4), "target": "", "message": "CutSceneUpdateColors(%d)" % (k + first_index)}
               for k in range(n)]
    comps.append({"type": "PlayableDirector", "fields": {"duration": round(length, 4), "playOnAwake": False, "markers": markers}})
    # Hidden until it plays: its camera would take over the room's view.
    root = g.node(name, extras={"active": False, "components": comps})
    mat = g.material("Room", roughness=0.85, extras=ROOM_MATERIAL)
    m = merge(creature_parts())
    creature = g.node("Grumvok", mesh=g.mesh("Grumvok", [{"positions": m.pos, "normals": m.nrm, "colors": m.col, "byte_colors": True,
                                                           "indices": m.tri, "material": mat}]), parent=root)
    times, pos, rot = _flight(path_fn, length)
    g.animation("Fly", [(creature, "translation", times, pos, "LINEAR"), (creature, "rotation", times, rot, "LINEAR")],
                {"loop": False, "length": round(length, 4)})
    cam_pos, cam_rot = camera_pose
    g.node("CutSceneCamera", translation=cam_pos, rotation=cam_rot, parent=root,
           extras={"components": [{"type": "Camera", "fields": {"fieldOfView": 55, "depth": 10, "clearFlags": 1,
                                                                "backgroundColor": [0.85, 0.9, 1.0, 1.0]}}]})
    fx = g.node("Effects", parent=root)
    for k in range(effects):
        g.node("DrainFx %d" % (k + 1), parent=fx,
               extras={"components": effect_components("Effects/DrainFx %d" % (k + 1), DRAIN_COLOURS, "MeshRenderer", burst=40)})
    g.set_extras({"animator": {"parameters": [], "defaultState": "Fly", "states": [{"name": "Fly", "clip": "Fly", "loop": False}],
                               "transitions": []}})
    return g.tobytes()


def _loop_path(radius, y, length, enter, leave):
    """In from one side, round the room once, out the other side."""
    def at(t):
        u = t / length
        if u < 0.12:
            return tuple(a + (b - a) * (u / 0.12) for a, b in zip(enter, (0.0, y, radius)))
        if u > 0.9:
            return tuple(a + (b - a) * ((u - 0.9) / 0.1) for a, b in zip((0.0, y, radius), leave))
        a = (u - 0.12) / 0.78 * 2 * math.pi
        return (math.sin(a) * radius, y + 0.25 * math.sin(a * 5), math.cos(a) * radius)
    return at


def grumvok_file():
    length = timeline_length(COLOUR_TASKS, GRUMVOK_TIMING)
    ctrl = {"type": "GrumvokController", "fields": {
        "SetColorFx": ["Effects/DrainFx %d" % (k + 1) for k in range(GRUMVOK_EFFECTS)], "playableDirector": ""}}
    return _cut_scene_file("Grumvok", length, COLOUR_TASKS, GRUMVOK_TIMING, 1, GRUMVOK_EFFECTS,
                           _loop_path(3.6, 3.0, length, (7.5, 4.5, 3.0), (-7.5, 4.5, 3.0)),
                           camera_looking((0.0, 4.2, 8.6), (0.0, 1.4, -1.5)), ctrl)


def yselle_cut_scene_file():
    # The controller sits on the room's node that builds this template, beside the house's objects.
    length = timeline_length(YSELLE_TASKS, YSELLE_TIMING)
    return _cut_scene_file("YselleCutScene", length, YSELLE_TASKS, YSELLE_TIMING, 0, YSELLE_EFFECTS,
                           _loop_path(2.4, 2.4, length, (5.5, 3.5, 2.0), (-5.5, 3.5, 2.0)),
                           camera_looking((0.0, 3.0, 6.0), (0.0, 1.0, -1.2)))


def view_points_file(rooms):
    """The persistent object of every event's camera points (point i watches object i)."""
    g = Gltf()
    root = g.node(VIEW_POINTS, extras={"components": [{"type": "RestoreObjectsByEvent"}]})
    for event, room in (("ColorRestoration", "RoomBase"), ("YselleHouse", "RoomYselle")):
        w = [r for r in rooms if r.name == room][0]
        node = g.node(event, parent=root)
        names = []
        for k, (pos, rot) in enumerate(w.view_points[event]):
            g.node("Point %d" % k, translation=pos, rotation=rot, parent=node)
            names.append("%s/Point %d" % (event, k))
        g.doc["nodes"][node]["extras"] = {"components": [{"type": "RestoreObjectsViewPositions",
                                                          "fields": {"EventType": event, "Points": names}}]}
    return g.tobytes()


# ---- presets -------------------------------------------------------------------------------------

def hue_preset(labels):
    """The drained look of each colour-restoration object: nearly grey, a little light and soft,
    a soft grey, never dark (hue shift, saturation, brightness, contrast as the room shader reads them)."""
    items = []
    for k, label in enumerate(labels):
        items.append({"editorName": label, "hue": 0.0, "saturation": round(0.06 + 0.02 * (k % 4), 3),
                      "brightness": round(0.43 + 0.01 * (k % 3), 3), "contrast": 0.46})
    return {"hueItems": items, "defaultHue": [0.0, 0.5, 0.5, 0.5]}


START_PACK = {"BonusStartRewards": [{"Type": "HINT", "Count": 3}, {"Type": "EXTRA_TIME", "Count": 2},
                                    {"Type": "EXTRA_MOVE", "Count": 3}],
              "CurrencySoftStartReward": 150}


def _json(data):
    return (json.dumps(data, indent=2, ensure_ascii=False) + "\n").encode("utf-8")


# The walking rig's teleport: a soft rising shimmer as she goes, a falling one as she arrives.
TELEPORT_SOUNDS = {"TeleportIn": ([784, 988, 1319], 0.36, 0.4), "TeleportOut": ([1319, 988, 784], 0.36, -0.2)}


def write_all(put, rooms):
    from .minigames import _tone, _wav_bytes
    for name, (notes, seconds, slide) in TELEPORT_SOUNDS.items():
        put("Sounds/%s.wav" % name, _wav_bytes(_tone(notes, seconds, volume=0.35, attack=0.02, release=0.08, slide=slide, noise=0.05)))
    base = [r for r in rooms if r.name == "RoomBase"][0]
    put(GRUMVOK + ".glb", grumvok_file())
    put(YSELLE_CUT_SCENE + ".glb", yselle_cut_scene_file())
    put(VIEW_POINTS + ".glb", view_points_file(rooms))
    put(HUE_PRESET + ".json", _json(hue_preset(base.colour_labels)))
    put(START_CONFIG + ".json", _json(START_PACK))
