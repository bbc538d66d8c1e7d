"""Animation clips of the fairies and the animator that plays them (states, parameters, transitions).

Clips are sampled at 30 frames a second from small pose functions; a pose maps bone names to
local rotations (Euler degrees) and the root to a translation.
"""
import math

from .meshkit import quat_euler
from .skeleton import SKELETON

FPS = 15


def _s(t, period, phase=0.0):
    return math.sin(2 * math.pi * (t / period + phase))


def _arms_down():
    return {}


def idle(t):
    b = _s(t, 2.0)
    return {"Chest": (1.5 * b, 0, 0), "Head": (0, 0, 2.5 * _s(t, 4.0)), "UpperArm.L": (0, 0, 3 + 2 * b),
            "UpperArm.R": (0, 0, -3 - 2 * b), "Wing.L": (0, 10 + 8 * _s(t, 1.0), 0), "Wing.R": (0, -10 - 8 * _s(t, 1.0), 0)}, (0, 0.004 * b, 0)


def walk(t):
    p = 0.8
    s = _s(t, p)
    c = math.cos(2 * math.pi * t / p)
    return {"UpperLeg.L": (-28 * s, 0, 0), "UpperLeg.R": (28 * s, 0, 0),
            "LowerLeg.L": (max(0.0, 35 * -c), 0, 0), "LowerLeg.R": (max(0.0, 35 * c), 0, 0),
            "UpperArm.L": (22 * s, 0, 4), "UpperArm.R": (-22 * s, 0, -4), "Spine": (0, 5 * s, 0),
            "Head": (0, -3 * s, 0), "Wing.L": (0, 14 + 6 * _s(t, 0.4), 0), "Wing.R": (0, -14 - 6 * _s(t, 0.4), 0)}, \
        (0, 0.012 * abs(_s(t, p)), 0)


def fly(t):
    f = _s(t, 0.35)
    bob = _s(t, 1.6)
    return {"Wing.L": (0, 25 + 30 * f, 0), "Wing.R": (0, -25 - 30 * f, 0), "WingTip.L": (0, 10 * f, 0),
            "WingTip.R": (0, -10 * f, 0), "UpperLeg.L": (12, 0, 0), "UpperLeg.R": (20, 0, 0),
            "LowerLeg.L": (35, 0, 0), "LowerLeg.R": (45, 0, 0), "UpperArm.L": (0, 0, 35 + 6 * bob),
            "UpperArm.R": (0, 0, -35 - 6 * bob), "LowerArm.L": (0, 0, 10), "LowerArm.R": (0, 0, -10),
            "Chest": (-4, 0, 0)}, (0, 0.16 + 0.03 * bob, 0)


def pose(n):
    """The five painting poses (PaintPose_ID 1..5)."""
    poses = {
        1: {"UpperArm.L": (0, 0, 25), "LowerArm.L": (0, -60, 70), "UpperArm.R": (0, 0, -25), "LowerArm.R": (0, 60, -70)},
        2: {"UpperArm.R": (0, 0, -150), "LowerArm.R": (0, 0, -20), "UpperArm.L": (0, 0, 10), "Head": (0, 0, -6)},
        3: {"UpperArm.L": (-35, 0, -12), "LowerArm.L": (-70, 0, -20), "UpperArm.R": (-35, 0, 12), "LowerArm.R": (-70, 0, 20),
            "Head": (5, 0, 8)},
        4: {"UpperArm.L": (0, 0, 70), "UpperArm.R": (0, 0, -70), "UpperLeg.L": (0, 0, 8), "UpperLeg.R": (0, 0, -8)},
        5: {"UpperLeg.R": (40, 0, 0), "LowerLeg.R": (70, 0, 0), "UpperArm.L": (0, 0, 120), "UpperArm.R": (0, 0, -40),
            "Spine": (0, 10, 0)},
    }[n]

    def fn(t):
        rot, root = idle(t)
        rot = dict(rot)
        rot.update(poses)
        return rot, root
    return fn


def salon(t):
    rot, root = idle(t)
    rot = dict(rot)
    rot.update({"UpperArm.L": (-20, 0, -8), "LowerArm.L": (-50, 0, -25), "UpperArm.R": (-20, 0, 8), "LowerArm.R": (-50, 0, 25)})
    return rot, root


def salon_manicure(t):
    rot, root = idle(t)
    rot = dict(rot)
    rot.update({"UpperArm.L": (-55, 0, 10), "LowerArm.L": (-40, 0, 0), "Hand.L": (0, 0, 20),
                "UpperArm.R": (-55, 0, -10), "LowerArm.R": (-40, 0, 0), "Hand.R": (0, 0, -20), "Head": (12, 0, 0)})
    return rot, root


def salon_photo(t):
    rot, root = idle(t)
    rot = dict(rot)
    rot.update({"UpperArm.R": (0, 0, -135), "LowerArm.R": (0, 0, -35), "UpperArm.L": (0, -30, 20),
                "LowerArm.L": (0, -70, 80), "Head": (0, 0, 8), "Hips": (0, 0, -3)})
    return rot, root


def greeting(t):
    """Waves hello; "LerpPos" rises to 1 and falls back to 0 with it (see GREETING_LERP)."""
    up = min(1.0, t / 0.3, (1.6 - t) / 0.3) if t < 1.6 else 0.0
    up = max(0.0, up)
    wave = _s(t, 0.4)
    return {"UpperArm.R": (0, 0, -140 * up), "LowerArm.R": (0, 0, (-20 + 25 * wave) * up), "Head": (0, 0, 6 * up),
            "UpperArm.L": (0, 0, 5), "Wing.L": (0, 12, 0), "Wing.R": (0, -12, 0)}, (0, 0, 0)


GREETING_LENGTH = 1.8
GREETING_LERP = ([0.0, 0.3, 1.5, 1.8], [0.0, 1.0, 1.0, 0.0])


def admire_nails(t):
    up = max(0.0, min(1.0, t / 0.3, (1.5 - t) / 0.3))
    return {"UpperArm.L": (-60 * up, 0, 10 * up), "LowerArm.L": (-60 * up, 0, 0), "Hand.L": (0, -60 * up, 20 * up),
            "Head": (15 * up, 10 * up, 0)}, (0, 0, 0)


def kiss(t):
    up = max(0.0, min(1.0, t / 0.25, (1.2 - t) / 0.25))
    return {"UpperArm.R": (-60 * up, 0, -10 * up), "LowerArm.R": (-100 * up, 0, 0), "Head": (0, 0, 8 * up),
            "Chest": (0, -10 * up, 0)}, (0, 0, 0)


def paint_complete(t):
    jump = max(0.0, math.sin(math.pi * min(1.0, t / 0.6)))
    return {"UpperArm.L": (0, 0, 140 * jump), "UpperArm.R": (0, 0, -140 * jump), "LowerLeg.L": (40 * jump, 0, 0),
            "LowerLeg.R": (40 * jump, 0, 0), "Wing.L": (0, 35 * jump, 0), "Wing.R": (0, -35 * jump, 0)}, (0, 0.12 * jump, 0)


CLIPS = [
    # name, function, length, loops
    ("Idle", idle, 4.0, True),
    ("Walk", walk, 0.8, True),
    ("Fly", fly, 1.4, True),
    ("Pose1", pose(1), 4.0, True),
    ("Pose2", pose(2), 4.0, True),
    ("Pose3", pose(3), 4.0, True),
    ("Pose4", pose(4), 4.0, True),
    ("Pose5", pose(5), 4.0, True),
    ("Salon", salon, 4.0, True),
    ("SalonManicure", salon_manicure, 4.0, True),
    ("SalonPhoto", salon_photo, 4.0, True),
    ("Greeting", greeting, GREETING_LENGTH, False),
    ("AdmireNails", admire_nails, 1.5, False),
    ("Kiss", kiss, 1.2, False),
    ("PaintComplete", paint_complete, 1.2, False),
]

ANIMATED_BONES = sorted({b for _, fn, _, _ in CLIPS for b in fn(0.1)[0].keys()} | {"Root"}, key=SKELETON.bones.index)


def sample(fn, length):
    n = max(2, int(round(length * FPS)) + 1)
    times = [length * i / (n - 1) for i in range(n)]
    frames = [fn(t) for t in times]
    rot = {}
    for b in ANIMATED_BONES:
        if b == "Root":
            continue
        rot[b] = [quat_euler(*f[0].get(b, (0, 0, 0))) for f in frames]
    root = [tuple(a + b for a, b in zip(SKELETON.local("Root"), f[1])) for f in frames]
    return times, rot, root


def add_clips(g, nodes):
    for name, fn, length, loops in CLIPS:
        times, rot, root = sample(fn, length)
        channels = [(nodes[b], "rotation", times, rot[b], "LINEAR") for b in rot]
        channels.append((nodes["Root"], "translation", times, root, "LINEAR"))
        extras = {"loop": loops}
        if name == "Greeting":
            extras["floats"] = {"LerpPos": {"times": GREETING_LERP[0], "values": GREETING_LERP[1]}}
        g.animation(name, channels, extras)


# The animator: parameters the game sets, and how the states follow them.
ACTIONS = {1: "Greeting", 2: "AdmireNails", 3: "Kiss"}


def animator():
    params = [
        {"name": "VectorX", "type": "Float", "default": 0},
        {"name": "VectorZ", "type": "Float", "default": 0},
        {"name": "LerpPos", "type": "Float", "default": 0},
        {"name": "ActionID", "type": "Int", "default": 0},
        {"name": "UseAction", "type": "Trigger"},
        {"name": "PaintPose_ID", "type": "Int", "default": 0},
        {"name": "IsFly", "type": "Bool", "default": False},
        {"name": "IsSalon", "type": "Bool", "default": False},
        {"name": "IsManicure", "type": "Bool", "default": False},
        {"name": "IsPhoto", "type": "Bool", "default": False},
        {"name": "isPaintComplete", "type": "Trigger"},
    ]
    states = [{"name": n, "clip": n, "loop": loops} for n, _, _, loops in CLIPS]
    moving = [("VectorX", "Greater", 0.1), ("VectorX", "Less", -0.1), ("VectorZ", "Greater", 0.1), ("VectorZ", "Less", -0.1)]
    still = [{"parameter": "VectorX", "mode": "Less", "threshold": 0.1}, {"parameter": "VectorX", "mode": "Greater", "threshold": -0.1},
             {"parameter": "VectorZ", "mode": "Less", "threshold": 0.1}, {"parameter": "VectorZ", "mode": "Greater", "threshold": -0.1}]
    not_fly = {"parameter": "IsFly", "mode": "IfNot"}
    not_salon = {"parameter": "IsSalon", "mode": "IfNot"}
    tr = []
    # any one axis past the dead zone walks
    for p, mode, th in moving:
        tr.append({"from": "Idle", "to": "Walk", "duration": 0.15,
                   "conditions": [{"parameter": p, "mode": mode, "threshold": th}, not_fly, not_salon]})
    tr.append({"from": "Walk", "to": "Idle", "duration": 0.2, "conditions": still})
    for src_state in ("Idle", "Walk"):
        tr.append({"from": src_state, "to": "Fly", "duration": 0.25, "conditions": [{"parameter": "IsFly", "mode": "If"}]})
    tr.append({"from": "Fly", "to": "Idle", "duration": 0.25, "conditions": [not_fly]})
    for n in range(1, 6):
        tr.append({"from": "Idle", "to": "Pose%d" % n, "duration": 0.25,
                   "conditions": [{"parameter": "PaintPose_ID", "mode": "Equals", "threshold": n}, not_salon, not_fly]})
        tr.append({"from": "Pose%d" % n, "to": "Idle", "duration": 0.25,
                   "conditions": [{"parameter": "PaintPose_ID", "mode": "NotEqual", "threshold": n}]})
        tr.append({"from": "Pose%d" % n, "to": "Salon", "duration": 0.25, "conditions": [{"parameter": "IsSalon", "mode": "If"}]})
    for src_state in ("Idle", "Walk", "Fly"):
        tr.append({"from": src_state, "to": "Salon", "duration": 0.25, "conditions": [{"parameter": "IsSalon", "mode": "If"}]})
    tr.append({"from": "Salon", "to": "SalonManicure", "duration": 0.25, "conditions": [{"parameter": "IsManicure", "mode": "If"}]})
    tr.append({"from": "SalonManicure", "to": "Salon", "duration": 0.25, "conditions": [{"parameter": "IsManicure", "mode": "IfNot"}]})
    tr.append({"from": "Salon", "to": "SalonPhoto", "duration": 0.25, "conditions": [{"parameter": "IsPhoto", "mode": "If"}]})
    tr.append({"from": "SalonPhoto", "to": "Salon", "duration": 0.25, "conditions": [{"parameter": "IsPhoto", "mode": "IfNot"}]})
    tr.append({"from": "Salon", "to": "Idle", "duration": 0.25, "conditions": [not_salon]})
    for aid, clip in ACTIONS.items():
        tr.append({"from": "Any", "to": clip, "duration": 0.1,
                   "conditions": [{"parameter": "UseAction", "mode": "If"}, {"parameter": "ActionID", "mode": "Equals", "threshold": aid}]})
        tr.append({"from": clip, "to": "Idle", "duration": 0.2, "exitTime": 1.0, "conditions": []})
    tr.append({"from": "Any", "to": "PaintComplete", "duration": 0.1, "conditions": [{"parameter": "isPaintComplete", "mode": "If"}]})
    tr.append({"from": "PaintComplete", "to": "Idle", "duration": 0.2, "exitTime": 1.0, "conditions": []})
    return {"parameters": params, "defaultState": "Idle", "states": states, "transitions": tr}
