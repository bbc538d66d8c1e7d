"""The fairies' shared skeleton: names, parents and rest positions (model space, metres, +z forward)."""
from .meshkit import add, sub

# name, parent, head position, tail offset (for weights); bones with no mesh influence have tail None.
_BONES = [
    ("Root", None, (0, 0, 0), None),
    ("Hips", "Root", (0, 0.40, 0), (0, 0.10, 0)),
    ("Spine", "Hips", (0, 0.50, 0), (0, 0.07, 0)),
    ("Chest", "Spine", (0, 0.57, 0), (0, 0.10, 0)),
    ("Neck", "Chest", (0, 0.67, 0), (0, 0.06, 0)),
    ("Head", "Neck", (0, 0.73, 0), (0, 0.42, 0)),
    ("headTop", "Head", (0, 1.18, 0), None),
    ("headBottom", "Head", (0, 0.74, 0.06), None),
    ("headCenter", "Head", (0, 0.95, 0), None),
    ("headBack", "Head", (0, 0.95, -0.22), None),
    ("Ear.L", "Head", (0.235, 0.94, 0.0), (0.09, 0.05, -0.03)),
    ("Ear.R", "Head", (-0.235, 0.94, 0.0), (-0.09, 0.05, -0.03)),
    ("Earring.L", "Ear.L", (0.245, 0.905, 0.005), None),
    ("Earring.R", "Ear.R", (-0.245, 0.905, 0.005), None),
    ("Barrette.L", "Head", (0.17, 1.11, 0.11), None),
    ("Barrette.R", "Head", (-0.17, 1.11, 0.11), None),
    ("HairFront", "Head", (0, 1.08, 0.18), (0, -0.12, 0.04)),
    ("HairBack", "Head", (0, 0.98, -0.22), (0, -0.16, -0.03)),
    ("HairTail", "HairBack", (0, 0.82, -0.25), (0, -0.18, -0.02)),
    ("Necklace", "Chest", (0, 0.655, 0.075), None),
    ("Shoulder.L", "Chest", (0.05, 0.645, 0), (0.05, -0.01, 0)),
    ("UpperArm.L", "Shoulder.L", (0.10, 0.635, 0), (0.06, -0.11, 0)),
    ("LowerArm.L", "UpperArm.L", (0.16, 0.525, 0), (0.05, -0.10, 0.01)),
    ("Hand.L", "LowerArm.L", (0.21, 0.425, 0.01), (0.02, -0.055, 0.005)),
    ("Bracelet.L", "LowerArm.L", (0.205, 0.44, 0.01), None),
    ("Thumb.L", "Hand.L", (0.215, 0.405, 0.035), (-0.005, -0.025, 0.02)),
    ("Index.L", "Hand.L", (0.225, 0.375, 0.025), (0.005, -0.035, 0.005)),
    ("Middle.L", "Hand.L", (0.232, 0.372, 0.008), (0.005, -0.04, 0)),
    ("Ring.L", "Hand.L", (0.234, 0.375, -0.009), (0.004, -0.035, -0.002)),
    ("Pinky.L", "Hand.L", (0.232, 0.382, -0.024), (0.003, -0.028, -0.004)),
    ("RingJewel.L", "Ring.L", (0.236, 0.358, -0.009), None),
    ("NailDecor.L", "Index.L", (0.231, 0.342, 0.032), None),
    ("LeftHandCameraTarget", "Chest", (0.30, 0.42, 0.35), None),
    ("Shoulder.R", "Chest", (-0.05, 0.645, 0), (-0.05, -0.01, 0)),
    ("UpperArm.R", "Shoulder.R", (-0.10, 0.635, 0), (-0.06, -0.11, 0)),
    ("LowerArm.R", "UpperArm.R", (-0.16, 0.525, 0), (-0.05, -0.10, 0.01)),
    ("Hand.R", "LowerArm.R", (-0.21, 0.425, 0.01), (-0.02, -0.055, 0.005)),
    ("Bracelet.R", "LowerArm.R", (-0.205, 0.44, 0.01), None),
    ("Thumb.R", "Hand.R", (-0.215, 0.405, 0.035), (0.005, -0.025, 0.02)),
    ("Index.R", "Hand.R", (-0.225, 0.375, 0.025), (-0.005, -0.035, 0.005)),
    ("Middle.R", "Hand.R", (-0.232, 0.372, 0.008), (-0.005, -0.04, 0)),
    ("Ring.R", "Hand.R", (-0.234, 0.375, -0.009), (-0.004, -0.035, -0.002)),
    ("Pinky.R", "Hand.R", (-0.232, 0.382, -0.024), (-0.003, -0.028, -0.004)),
    ("RingJewel.R", "Ring.R", (-0.236, 0.358, -0.009), None),
    ("NailDecor.R", "Index.R", (-0.231, 0.342, 0.032), None),
    ("RightHandCameraTarget", "Chest", (-0.30, 0.42, 0.35), None),
    ("UpperLeg.L", "Hips", (0.06, 0.38, 0), (0.005, -0.16, 0)),
    ("LowerLeg.L", "UpperLeg.L", (0.065, 0.22, 0), (0.005, -0.16, 0)),
    ("Foot.L", "LowerLeg.L", (0.07, 0.055, -0.005), (0, -0.03, 0.05)),
    ("Toe.L", "Foot.L", (0.07, 0.025, 0.055), (0, 0, 0.03)),
    ("UpperLeg.R", "Hips", (-0.06, 0.38, 0), (-0.005, -0.16, 0)),
    ("LowerLeg.R", "UpperLeg.R", (-0.065, 0.22, 0), (-0.005, -0.16, 0)),
    ("Foot.R", "LowerLeg.R", (-0.07, 0.055, -0.005), (0, -0.03, 0.05)),
    ("Toe.R", "Foot.R", (-0.07, 0.025, 0.055), (0, 0, 0.03)),
    ("Wing.L", "Chest", (0.03, 0.60, -0.075), (0.12, 0.10, -0.06)),
    ("WingTip.L", "Wing.L", (0.16, 0.70, -0.14), (0.08, 0.08, -0.03)),
    ("Wing.R", "Chest", (-0.03, 0.60, -0.075), (-0.12, 0.10, -0.06)),
    ("WingTip.R", "Wing.R", (-0.16, 0.70, -0.14), (-0.08, 0.08, -0.03)),
]


class Skeleton:
    def __init__(self):
        self.bones = [b[0] for b in _BONES]
        self.parent = {b[0]: b[1] for b in _BONES}
        self.head = {b[0]: b[2] for b in _BONES}
        self.tail = {b[0]: (add(b[2], b[3]) if b[3] else b[2]) for b in _BONES}

    def index(self, name):
        return self.bones.index(name)

    def segment(self, name):
        return self.head[name], self.tail[name]

    def local(self, name):
        p = self.parent[name]
        return self.head[name] if p is None else sub(self.head[name], self.head[p])

    def children(self, name):
        return [b for b in self.bones if self.parent[b] == name]


SKELETON = Skeleton()

# The bones each jewellery type hangs on (the model's JewelriesBones).
JEWEL_BONES = {
    "Earrings": ["Earring.L", "Earring.R"],
    "Necklace": ["Necklace"],
    "Barrettes": ["Barrette.L", "Barrette.R"],
    "NailDecor": ["NailDecor.L", "NailDecor.R"],
    "Rings": ["RingJewel.L", "RingJewel.R"],
    "Bracelet": ["Bracelet.L", "Bracelet.R"],
}
