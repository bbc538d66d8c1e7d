"""Keeps the preset files in step with the generated content: the third clothes set of every
fairy and a GUID row for every generated template and picture."""
import hashlib
import json
import os

from . import fairy


def guid(path):
    return hashlib.md5(("lumora:" + path).encode("utf-8")).hexdigest()


def _load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def _save(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(json.dumps(data, indent=2, ensure_ascii=False) + "\n")


def update(resources, generated_assets, presets_out=None):
    """generated_assets: resource paths without extension (the GUID table's form).
    presets_out: where to write (defaults to resources); the committed files are read from resources."""
    src = os.path.join(resources, "Presets")
    dst = os.path.join(presets_out or resources, "Presets")
    table_path = os.path.join(src, "ResourcesPathPreset.json")
    table = _load(table_path)
    rows = table["All"]
    by_path = {}
    for r in list(rows):  # one row per path, the first one wins
        if r["Path"] in by_path:
            rows.remove(r)
        else:
            by_path[r["Path"]] = r

    def ref(path):
        if path not in by_path:
            row = {"Guid": guid(path), "Path": path}
            rows.append(row)
            by_path[path] = row
        return {"Guid": by_path[path]["Guid"]}

    # the networked models are files named "<Fairy>_m": their copies carry "_m" in their names
    for name in fairy.FAIRIES:
        old = by_path.pop("Prefabs/Multiplayer/" + name, None)
        if old and ("Prefabs/Multiplayer/%s_m" % name) in by_path:
            rows.remove(old)  # renamed already: the old row is a leftover
        elif old:
            old["Path"] = "Prefabs/Multiplayer/%s_m" % name
            by_path[old["Path"]] = old
    for p in generated_assets:
        ref(p)
    for name in fairy.FAIRIES:
        set3 = {"productId": "%s_set_3" % name.lower(), "isDefault": False,
                "preview": ref("Sprites/Clothes/%s Set 3" % name),
                "prefabs": [ref("Prefabs/Clothes/%s Set 3/Bottom" % name), ref("Prefabs/Clothes/%s Set 3/Top" % name)],
                "c": 200, "l": 3}
        _save(os.path.join(dst, "Clothes", name, "%s Set 3.json" % name), set3)
        model_path = os.path.join(src, "Models", "Group1", "%s.json" % name)
        model = _load(model_path)
        model["Clothes"] = ["Presets/Clothes/%s/%s Set %d" % (name, name, k) for k in (1, 2, 3)]
        _save(os.path.join(dst, "Models", "Group1", "%s.json" % name), model)
    from . import face, fairy_files
    for name in fairy.FAIRIES:
        for part, col in zip(face.LAYER_ORDER, fairy_files.makeup_defaults(name)):
            textures = [{"c": 0 if v == 0 else 30 * v, "l": v, "IsDemo": True,
                         "Texture": ref("Textures/Makeup/%s %d" % (part, v + 1)),
                         "Preview": ref("Sprites/Makeup/%s %d" % (part, v + 1))}
                        for v in range(fairy_files.MAKEUP_VARIANTS)]
            anim = {"Lip": 3, "Eye": -1}.get(part, -1)
            _save(os.path.join(dst, "Makeup", name, part + ".json"),
                  {"Type": part, "DefaultColor": [round(c, 4) for c in col], "AnimationId": anim, "Textures": textures})
        stickers = [{"c": 0 if i == 0 else 20, "l": i and 1, "IsDemo": True,
                     "Texture": ref("Textures/NailStickers/" + s), "Preview": ref("Sprites/NailStickers/" + s)}
                    for i, s in enumerate(fairy_files.STICKERS)]
        _save(os.path.join(dst, "Makeup", name, "NailStickers.json"),
              {"Type": "Nail", "DefaultColor": [1, 1, 1, 1], "AnimationId": 2, "Textures": stickers})
    meshes = [{"c": 0 if i == 0 else 40, "l": i + 1, "IsDemo": True, "EditorName": "Nails " + shape,
               "Mesh": ref("Models/Nails/" + shape), "Preview": ref("Sprites/Nails/" + shape)}
              for i, shape in enumerate(fairy.NAIL_SHAPES)]
    _save(os.path.join(dst, "Manicure", "Nails.json"), {"Type": "Nail", "AnimationId": 2, "Meshes": meshes})
    _save(os.path.join(dst, "ModelsMenuPreset.json"),
          {"Models": ["Presets/Models/Group1/%s" % name for name in fairy.FAIRIES]})
    _save(os.path.join(dst, "ResourcesPathPreset.json"), table)
