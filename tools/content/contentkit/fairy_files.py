"""Writes the fairies' files: models with clips and animator, hair styles, clothes sets, nails,
jewels and the makeup, sticker and palette pictures."""
import math
import os

from . import anim, face, fairy, salon_previews
from .glb import Gltf
from .meshkit import ellipsoid, fix_winding, merge, norm, quat_axis, tube
from .png import Canvas
from .skeleton import JEWEL_BONES, SKELETON

MAKEUP_VARIANTS = 3
PAINTABLE = "Lumora/Fairy"
# hair and clothes say per vertex which paint layer they take (vertex colour channels)
VERTEX_LAYERS = "_LAYERMASK_VERTEX"


def paint_extras(colors, texture_layers=False):
    """Material settings for our paintable shader: "_LayerColor" is the number of extra colour layers."""
    ex = {"shader": PAINTABLE, "floats": {"_LayerColor": float(len(colors) - 1)}, "colors": {}, "keywords": [VERTEX_LAYERS]}
    for i, c in enumerate(colors):
        ex["colors"]["_Color" if i == 0 else "_Color%d" % i] = [round(v, 4) for v in c] + [1.0]
    return ex


def _skinned_file(name, parts, material_fn, extras=None):
    """A part that binds to a fairy's skeleton by bone names: its own copy of the skeleton rides along."""
    g = Gltf()
    root = g.node(name, extras=extras)
    arm = g.node("Armature", parent=root)
    nodes = fairy.add_skeleton(g, arm)
    joints = [nodes[b] for b in SKELETON.bones]
    skin = g.skin(name, joints, fairy.inverse_binds(), nodes["Root"])
    mat = material_fn(g)
    g.node(name + " Mesh", mesh=g.mesh(name, [fairy.skinned_primitive(parts, mat)]), skin=skin, parent=root)
    return g.tobytes()


def part_extras(name):
    return {"components": [{"type": "SkinnedCharacterPart", "fields": {
        "boneNames": list(SKELETON.bones), "rootBoneName": "Root", "renderer": name + " Mesh"}}]}


BODY_LAYERS = ("Skin", "EyeShadow", "Blush", "Lip", "Brow", "Eye")
HEAD_POINTS = ["headTop", "headBottom", "headCenter", "headBack", "RightHandCameraTarget", "LeftHandCameraTarget"]


def model_components(name, salon=False):
    """The fairy model's components: what she wears and where, her makeup layers and preview camera."""
    from .presets import guid
    model = {"Model": "", "Render": "Body",
             "Hairs": [{"Ref": {"Guid": guid("Prefabs/Hairs/%s Hair %d" % (name, i + 1))}, "IsDemo": True,
                        "Preview": {"Guid": guid(salon_previews.hair_path(name, i))},
                        "JewelriesPreset": "Presets/Jewelries/HairJewelries"} for i in range(3)],
             "Nails": {"Renderer": "Nails", "ManicuresPreset": "Presets/Manicure/Nails"},
             "NailStickers": {"Renderer": "NailStickers", "MakeupPresets": "Presets/Makeup/%s/NailStickers" % name,
                              "Preview": {"Guid": guid(salon_previews.STICKERS_PATH)}},
             "JewelriesRing": {"JewelriesPreset": "Presets/Jewelries_Ring/Rings"},
             "JewelriesNecklace": {"JewelriesPreset": "Presets/Jewelries_Necklace/Necklaces"},
             "JewelriesBracelet": {"JewelriesPreset": "Presets/Jewelries_Bracelet/Bracelets"},
             "NailDecor": {"JewelriesPreset": "Presets/Jewelries/NailDecor"},
             "JewelriesBones": [{"Type": t, "Bones": b} for t, b in JEWEL_BONES.items()],
             "Preset": "Presets/Models/Group1/" + name}
    for p in HEAD_POINTS:
        model[p] = p
    makeup = {"Makeups": [{"Preset": "Presets/Makeup/%s/%s" % (name, part)} for part in BODY_LAYERS],
              "Test": False, "RenderTexture": {"width": 512, "height": 512}}
    return {"components": [{"type": "CharacterModel", "fields": model},
                           {"type": "ManagerMT", "enabled": salon, "fields": makeup},
                           {"type": "CharacterPreviewTaker", "fields": {"renderCamera": "PreviewCamera"}}]}


def model_file(name, default_body_png, overlay_png, salon=False):
    th = fairy.THEMES[name]
    g = Gltf()
    root = g.node(name, extras=model_components(name, salon))
    arm = g.node("Armature", parent=root)
    nodes = fairy.add_skeleton(g, arm)
    joints = [nodes[b] for b in SKELETON.bones]
    skin = g.skin(name, joints, fairy.inverse_binds(), nodes["Root"])
    body_tex = g.image("Body", default_body_png)
    body_mat = g.material("Body", texture=body_tex, extras={"shader": PAINTABLE, "floats": {"_LayerColor": 0.0},
                                                           "colors": {"_Color": list(th["skin"]) + [1.0]}})
    ov_mat = g.material("FaceOverlay", texture=g.image("FaceOverlay", overlay_png), blend=True)
    g.node("Body", mesh=g.mesh("Body", [fairy.skinned_primitive(fairy.body_parts(), body_mat)]), skin=skin, parent=root)
    # drawn after the body, with the transparent objects
    g.node("FaceOverlay", mesh=g.mesh("FaceOverlay", [fairy.skinned_primitive([fairy.face_overlay_part()], ov_mat)]),
           skin=skin, parent=root)
    wing_mat = g.material("Wings", blend=True, double_sided=True, roughness=0.3)
    g.node("Wings", mesh=g.mesh("Wings", [fairy.skinned_primitive(fairy.wing_parts(th["wing"]), wing_mat)]),
           skin=skin, parent=root)
    nail_mat = g.material("Nails", roughness=0.25, extras={"shader": PAINTABLE, "floats": {"_LayerColor": 0.0},
                                                            "colors": {"_Color": [1.0, 0.55, 0.72, 1.0]}})
    g.node("Nails", mesh=g.mesh("Nails Round", [fairy.skinned_primitive(fairy.nail_parts("Round"), nail_mat)]),
           skin=skin, parent=root)
    sticker_mat = g.material("NailStickers", texture=g.image("NailSticker0", sticker_png(0)), blend=True)
    g.node("NailStickers", mesh=g.mesh("NailStickers", [fairy.skinned_primitive(fairy.nail_parts("Round", grow=0.0004), sticker_mat)]),
           skin=skin, parent=root)
    # the camera of the saved looks' pictures: in front of her, looking back at her, off until it renders
    g.node("PreviewCamera", translation=(0.0, 0.64, 2.6), rotation=(0.0, 1.0, 0.0, 0.0), parent=root,
           extras={"active": False, "components": [{"type": "Camera", "fields": {
               "fieldOfView": 32, "clearFlags": 1, "backgroundColor": [1.0, 0.9, 0.96, 1.0]}}]})
    anim.add_clips(g, nodes)
    g.set_extras({"animator": anim.animator(), "jewelBones": JEWEL_BONES,
                  "points": ["headTop", "headBottom", "headCenter", "headBack", "RightHandCameraTarget", "LeftHandCameraTarget"]})
    return g.tobytes()


def wardrobe_file(name):
    g = Gltf()
    g.node(name, extras={"template": "Prefabs/Models/" + name})
    return g.tobytes()


def nails_file(shape):
    """One nail shape the manicure offers, as a mesh bound to the shared skeleton."""
    g = Gltf()
    root = g.node(shape)
    arm = g.node("Armature", parent=root)
    nodes = fairy.add_skeleton(g, arm)
    skin = g.skin("Nails", [nodes[b] for b in SKELETON.bones], fairy.inverse_binds(), nodes["Root"])
    mat = g.material("Nails", roughness=0.25, extras={"shader": PAINTABLE, "floats": {"_LayerColor": 0.0},
                                                       "colors": {"_Color": [1.0, 0.55, 0.72, 1.0]}})
    g.node(shape + " Mesh", mesh=g.mesh("Nails " + shape, [fairy.skinned_primitive(fairy.nail_parts(shape), mat)]),
           skin=skin, parent=root)
    return g.tobytes()


# ---- stickers and makeup pictures ----------------------------------------------------------

def makeup_defaults(name):
    """Each fairy's own reset colours of the makeup layers, in layer order (the skin tone is the body's colour)."""
    th = fairy.THEMES[name]
    return [(1.0, 1.0, 1.0, 1.0), th["shadow"] + (0.0,), th["blush"] + (0.8,), th["lip"] + (1.0,), th["brow"] + (1.0,),
            th["eye"] + (1.0,)]


PREVIEW_TINT = {"Skin": (1.0, 0.86, 0.78, 1), "EyeShadow": (0.8, 0.55, 0.95, 0.9), "Blush": (1.0, 0.5, 0.6, 1),
                "Lip": (0.95, 0.35, 0.5, 1), "Brow": (0.45, 0.28, 0.18, 1), "Eye": (0.3, 0.55, 0.95, 1)}


def makeup_preview(layer_pngs, part, variant):
    """A 128 x 128 picture of the face wearing this layer, for the salon's lists."""
    base = [layer_pngs[("Skin", 0)]]
    cols = [(1.0, 0.88, 0.8, 1)]
    if part != "Skin":
        base.append(layer_pngs[(part, variant)])
        cols.append(PREVIEW_TINT[part])
    else:
        base = [layer_pngs[("Skin", variant)]]
    composed = face.compose(base, cols)
    out = Canvas(128, 128)
    focus = {"Skin": (0.0, 0.9, 0.4), "Eye": (0.085, 0.93, 0.14), "Brow": (0.085, 0.98, 0.16),
             "EyeShadow": (0.085, 0.94, 0.16), "Blush": (0.12, 0.86, 0.16), "Lip": (0.0, 0.82, 0.1)}[part]
    cx, cy = face.px(focus[0], focus[1])
    span = focus[2] * face.SIZE / (2 * face.FACE_HALF_W)
    x0, y0 = cx - span / 2, cy - span / 2
    for y in range(128):
        for x in range(128):
            sx = min(face.SIZE - 1, max(0, int(x0 + x * span / 128)))
            sy = min(face.SIZE - 1, max(0, int(y0 + y * span / 128)))
            inside = (x - 63.5) ** 2 + (y - 63.5) ** 2 <= 62 ** 2
            p = composed.px[sy * face.SIZE + sx]
            out.px[y * 128 + x] = [p[0], p[1], p[2], 1.0 if inside else 0.0]
    return out.png()


def sticker_png(index):
    c = Canvas(64, 64)
    if index == 0:
        pass  # no sticker
    elif index == 1:
        face._heart(c, 32, 34, 16, (1, 0.3, 0.5, 1))
    elif index == 2:
        face._star(c, 32, 32, 22, (1, 0.85, 0.2, 1))
    else:
        for (x, y) in ((18, 18), (44, 22), (24, 44), (46, 46)):
            c.ellipse(x, y, 7, 7, (1, 1, 1, 1))
    return c.png()


STICKERS = ["None", "Heart", "Star", "Dots"]


def nail_preview(shape):
    """A fingertip with the nail shape, for the manicure list."""
    c = Canvas(128, 128)
    c.rounded_rect(34, 30, 94, 140, 30, (1.0, 0.86, 0.78, 1))
    pink = (1.0, 0.5, 0.7, 1)
    if shape == "Round":
        c.ellipse(64, 56, 20, 24, pink)
    elif shape == "Square":
        c.rounded_rect(44, 30, 84, 80, 6, pink)
    else:
        c.ellipse(64, 50, 16, 32, pink)
    c.ellipse(56, 48, 5, 9, (1, 1, 1, 0.7))
    return c.png()


# ---- jewels --------------------------------------------------------------------------------

GEMS = [(1.0, 0.35, 0.55), (0.35, 0.7, 1.0), (0.55, 0.9, 0.45), (0.8, 0.5, 1.0)]
GOLD = (1.0, 0.82, 0.35)
SILVER = (0.86, 0.88, 0.95)


def _ring(center, radius, thick, axis, nu=16):
    pts = []
    a = norm(axis)
    ref = (0, 0, 1) if abs(a[2]) < 0.9 else (1, 0, 0)
    from .meshkit import cross, add, mul
    u = norm(cross(a, ref))
    v = cross(a, u)
    for i in range(nu + 1):
        t = i / nu * 2 * math.pi
        pts.append(add(center, add(mul(u, math.cos(t) * radius), mul(v, math.sin(t) * radius))))
    return tube(pts, [thick] * len(pts), nu=8, caps=False)


def jewel_file(kind, index):
    """A small static jewel, placed under its bone by the model."""
    g = Gltf()
    metal = GOLD if index % 2 == 0 else SILVER
    gem = GEMS[index % len(GEMS)]
    parts = []
    if kind == "Rings":
        band = _ring((0, 0, 0), 0.0075, 0.0016, (0, 1, 0))
        band.colored(metal + (1,))
        stone = ellipsoid((0.008, 0, 0), (0.004, 0.004, 0.004), 8, 6).colored(gem + (1,))
        parts = [band, stone]
    elif kind == "Bracelet":
        band = _ring((0, 0, 0), 0.024, 0.0035, (0.3, 1, 0))
        band.colored(metal + (1,))
        beads = [ellipsoid((0.024 * math.cos(a), 0.0, 0.024 * math.sin(a)), (0.004,) * 3, 6, 4).colored(gem + (1,))
                 for a in (k * math.pi / 3 for k in range(6))]
        parts = [band] + beads
    elif kind == "Necklace":
        chain = _ring((0, -0.005, -0.06), 0.062, 0.0018, (0, 1, 0.25))
        chain.colored(metal + (1,))
        shape = ellipsoid((0, -0.025, 0.005), (0.012, 0.014, 0.006), 10, 8).colored(gem + (1,))
        parts = [chain, shape]
    elif kind == "Earrings":
        hook = _ring((0, -0.006, 0), 0.005, 0.0012, (1, 0, 0))
        hook.colored(metal + (1,))
        drop = ellipsoid((0, -0.018, 0), (0.006, 0.009, 0.006), 8, 6).colored(gem + (1,))
        parts = [hook, drop]
    elif kind == "Barrettes":
        for sx in (1, -1):
            parts.append(ellipsoid((sx * 0.014, 0, 0), (0.014, 0.01, 0.005), 10, 6).colored(gem + (1,)))
        parts.append(ellipsoid((0, 0, 0.003), (0.006, 0.006, 0.006), 8, 6).colored(metal + (1,)))
    elif kind == "NailDecor":
        parts = [ellipsoid((0, 0, 0), (0.0022, 0.0022, 0.0022), 6, 4).colored(gem + (1,))]
    m = merge(parts)
    mat = g.material(kind, metallic=0.3, roughness=0.35)
    mesh = g.mesh("%s %d" % (kind, index), [{"positions": m.pos, "normals": m.nrm, "uvs": m.uv, "colors": m.col,
                                              "indices": m.tri, "material": mat}])
    g.node("%s %d" % (kind, index), mesh=mesh)
    return g.tobytes()


JEWEL_COUNTS = {"Earrings": 4, "Necklace": 3, "Barrettes": 3, "NailDecor": 3, "Rings": 3, "Bracelet": 3}


def write_all(out_root, log=print):
    """Writes every fairy file under out_root (the resources folder). Returns the written paths."""
    written = []

    def put(rel, data):
        path = os.path.join(out_root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        written.append(rel)

    layer_pngs = {}
    for part in face.LAYER_ORDER:
        for v in range(MAKEUP_VARIANTS):
            canvas = face.LAYERS[part](v)
            layer_pngs[(part, v)] = canvas
            put("Textures/Makeup/%s %d.png" % (part, v + 1), canvas.png())
    overlay = face.overlay().png()
    put("Textures/Makeup/FaceOverlay.png", overlay)
    for i, s in enumerate(STICKERS):
        put("Textures/NailStickers/%s.png" % s, sticker_png(i))
    for name in fairy.FAIRIES:
        th = fairy.THEMES[name]
        cols = makeup_defaults(name)
        body = face.compose([layer_pngs[(p, 0)] for p in face.LAYER_ORDER], cols).png()
        put("Prefabs/Models/%s.glb" % name, model_file(name, body, overlay))
        # the salon's copy: the same fairy with her makeup engine switched on
        put("Prefabs/Salon/%s.glb" % name, model_file(name, body, overlay, salon=True))
        # the wardrobe's copy ("Prefabs/" + her model's name) is her room model as it is (the wardrobe
        # poses her itself and her makeup engine stays off), so it only names that template
        put("Prefabs/%s.glb" % name, wardrobe_file(name))
        # the networked copy: "_m" in its name keeps it from writing her records
        put("Prefabs/Multiplayer/%s_m.glb" % name, model_file(name, body, overlay))
        for hs in range(3):
            style = th["hair_styles"][hs]
            hname = "%s Hair %d" % (name, hs + 1)
            put("Prefabs/Hairs/%s Hair %d.glb" % (name, hs + 1),
                _skinned_file(hname, fairy.hair_style(style),
                              lambda g: g.material("Hair", roughness=0.55, extras=paint_extras(th["hair"])),
                              part_extras(hname)))
        for si in range(3):
            top, bottom = fairy.clothes_set(si)
            for piece, parts in (("Top", top), ("Bottom", bottom)):
                pname = "%s Set %d %s" % (name, si + 1, piece)
                put("Prefabs/Clothes/%s Set %d/%s.glb" % (name, si + 1, piece),
                    _skinned_file(pname, parts,
                                  lambda g, si=si: g.material("Clothes", roughness=0.7, extras=paint_extras(th["sets"][si])),
                                  part_extras(pname)))
        log("fairy " + name)
    for shape in fairy.NAIL_SHAPES:
        put("Models/Nails/%s.glb" % shape, nails_file(shape))
    for part in face.LAYER_ORDER:
        for v in range(MAKEUP_VARIANTS):
            put("Sprites/Makeup/%s %d.png" % (part, v + 1), makeup_preview(layer_pngs, part, v))
    for i, s in enumerate(STICKERS):
        put("Sprites/NailStickers/%s.png" % s, sticker_png(i))
    for shape in fairy.NAIL_SHAPES:
        put("Sprites/Nails/%s.png" % shape, nail_preview(shape))
    salon_previews.write_all(put)
    for kind, n in JEWEL_COUNTS.items():
        for i in range(1, n + 1):
            put("Prefabs/Jewelries/%s %d.glb" % (kind, i), jewel_file(kind, i))
    from . import events, rooms
    made = rooms.all_rooms()
    for room in made:
        put("Prefabs/Rooms/%s.glb" % room.name, room.bytes())
    events.write_all(put, made)
    log("rooms")
    return written
