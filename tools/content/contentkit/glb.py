"""A small glTF 2.0 binary (.glb) writer: nodes, skinned meshes, materials, embedded PNGs, animations.

Everything is written in a fixed order so the same input always gives the same bytes.
"""
import json
import struct

FLOAT, UINT8, UINT16, UINT32 = 5126, 5121, 5123, 5125
ARRAY_BUFFER, ELEMENT_ARRAY_BUFFER = 34962, 34963


def _f(v):
    # Six significant decimals keep files small and stable across platforms.
    r = round(float(v), 6)
    return 0.0 if r == 0 else r


class Gltf:
    def __init__(self):
        self.doc = {"asset": {"version": "2.0", "generator": "lumora-content"},
                    "scene": 0, "scenes": [{"nodes": []}], "nodes": [], "meshes": [],
                    "materials": [], "textures": [], "images": [], "samplers": [],
                    "skins": [], "animations": [], "accessors": [], "bufferViews": [],
                    "buffers": [{"byteLength": 0}]}
        self.bin = bytearray()
        self._images = {}

    # -- raw data -------------------------------------------------------------------
    def _view(self, data, target=None):
        while len(self.bin) % 4:
            self.bin.append(0)
        view = {"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data)}
        if target:
            view["target"] = target
        self.bin += data
        self.doc["bufferViews"].append(view)
        return len(self.doc["bufferViews"]) - 1

    def accessor(self, values, kind, component=FLOAT, target=None, minmax=False, normalized=False):
        """values: list of tuples (or numbers for SCALAR)."""
        width = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}[kind]
        flat = []
        for v in values:
            if width == 1 and not isinstance(v, (tuple, list)):
                flat.append(v)
            else:
                flat.extend(v)
        fmt = {FLOAT: "f", UINT8: "B", UINT16: "H", UINT32: "I"}[component]
        data = struct.pack("<%d%s" % (len(flat), fmt), *flat)
        if component in (UINT8, UINT16) and width > 1:
            # vertex attributes must be 4-byte aligned per element
            esize = {UINT8: 1, UINT16: 2}[component] * width
            if esize % 4:
                pad = 4 - esize % 4
                rows = bytearray()
                for i in range(len(values)):
                    rows += data[i * esize:(i + 1) * esize] + b"\0" * pad
                data = bytes(rows)
                view = self._view(data, target)
                self.doc["bufferViews"][view]["byteStride"] = esize + pad
            else:
                view = self._view(data, target)
        else:
            view = self._view(data, target)
        acc = {"bufferView": view, "componentType": component, "count": len(values), "type": kind}
        if normalized:
            acc["normalized"] = True
        if minmax:
            cols = list(zip(*[v if isinstance(v, (tuple, list)) else (v,) for v in values]))
            acc["min"] = [_f(min(c)) for c in cols]
            acc["max"] = [_f(max(c)) for c in cols]
        self.doc["accessors"].append(acc)
        return len(self.doc["accessors"]) - 1

    # -- content --------------------------------------------------------------------
    def image(self, name, png_bytes):
        if name in self._images:
            return self._images[name]
        view = self._view(png_bytes)
        self.doc["images"].append({"name": name, "bufferView": view, "mimeType": "image/png"})
        if not self.doc["samplers"]:
            self.doc["samplers"].append({"magFilter": 9729, "minFilter": 9987, "wrapS": 10497, "wrapT": 10497})
        self.doc["textures"].append({"name": name, "sampler": 0, "source": len(self.doc["images"]) - 1})
        self._images[name] = len(self.doc["textures"]) - 1
        return self._images[name]

    def material(self, name, color=(1, 1, 1, 1), texture=None, blend=False, double_sided=False,
                 metallic=0.0, roughness=0.8, emissive=None, extras=None):
        pbr = {"baseColorFactor": [_f(c) for c in color], "metallicFactor": _f(metallic),
               "roughnessFactor": _f(roughness)}
        if texture is not None:
            pbr["baseColorTexture"] = {"index": texture}
        m = {"name": name, "pbrMetallicRoughness": pbr}
        if blend:
            m["alphaMode"] = "BLEND"
        if double_sided:
            m["doubleSided"] = True
        if emissive:
            m["emissiveFactor"] = [_f(c) for c in emissive]
        if extras:
            m["extras"] = extras
        self.doc["materials"].append(m)
        return len(self.doc["materials"]) - 1

    def mesh(self, name, primitives):
        """primitives: list of dicts with positions, normals, uvs, colors?, joints?, weights?, indices, material."""
        prims = []
        for p in primitives:
            attrs = {"POSITION": self.accessor([tuple(map(_f, v)) for v in p["positions"]], "VEC3",
                                               target=ARRAY_BUFFER, minmax=True),
                     "NORMAL": self.accessor([tuple(map(_f, v)) for v in p["normals"]], "VEC3", target=ARRAY_BUFFER)}
            if p.get("uvs"):
                attrs["TEXCOORD_0"] = self.accessor([tuple(map(_f, v)) for v in p["uvs"]], "VEC2", target=ARRAY_BUFFER)
            if p.get("colors") and p.get("byte_colors"):
                # vertex colours as normalised bytes: a quarter of the size, no visible difference
                attrs["COLOR_0"] = self.accessor([tuple(max(0, min(255, int(round(c * 255)))) for c in v) for v in p["colors"]],
                                                 "VEC4", UINT8, ARRAY_BUFFER, normalized=True)
            elif p.get("colors"):
                attrs["COLOR_0"] = self.accessor([tuple(map(_f, v)) for v in p["colors"]], "VEC4", target=ARRAY_BUFFER)
            if p.get("joints"):
                attrs["JOINTS_0"] = self.accessor([tuple(j) for j in p["joints"]], "VEC4", UINT8, ARRAY_BUFFER)
                attrs["WEIGHTS_0"] = self.accessor([tuple(map(_f, w)) for w in p["weights"]], "VEC4", target=ARRAY_BUFFER)
            n = len(p["positions"])
            comp = UINT16 if n < 65536 else UINT32
            idx = self.accessor(list(p["indices"]), "SCALAR", comp, ELEMENT_ARRAY_BUFFER)
            prims.append({"attributes": attrs, "indices": idx, "material": p["material"], "mode": 4})
        self.doc["meshes"].append({"name": name, "primitives": prims})
        return len(self.doc["meshes"]) - 1

    def node(self, name, translation=None, rotation=None, scale=None, mesh=None, skin=None, extras=None, parent=None):
        n = {"name": name}
        if translation and any(abs(c) > 1e-9 for c in translation):
            n["translation"] = [_f(c) for c in translation]
        if rotation and any(abs(a - b) > 1e-9 for a, b in zip(rotation, (0, 0, 0, 1))):
            n["rotation"] = [_f(c) for c in rotation]
        if scale and any(abs(c - 1) > 1e-9 for c in scale):
            n["scale"] = [_f(c) for c in scale]
        if mesh is not None:
            n["mesh"] = mesh
        if skin is not None:
            n["skin"] = skin
        if extras:
            n["extras"] = extras
        self.doc["nodes"].append(n)
        i = len(self.doc["nodes"]) - 1
        if parent is None:
            self.doc["scenes"][0]["nodes"].append(i)
        else:
            self.doc["nodes"][parent].setdefault("children", []).append(i)
        return i

    def skin(self, name, joints, inverse_binds, skeleton):
        acc = self.accessor([tuple(map(_f, m)) for m in inverse_binds], "MAT4")
        self.doc["skins"].append({"name": name, "joints": joints, "inverseBindMatrices": acc, "skeleton": skeleton})
        return len(self.doc["skins"]) - 1

    def animation(self, name, channels, extras=None):
        """channels: list of (node, path, times, values, interpolation)."""
        anim = {"name": name, "channels": [], "samplers": []}
        inputs = {}
        for node, path, times, values, interp in channels:
            kind = {"translation": "VEC3", "scale": "VEC3", "rotation": "VEC4"}[path]
            key = tuple(_f(t) for t in times)
            if key not in inputs:  # channels sampled at the same times share one time track
                inputs[key] = self.accessor(list(key), "SCALAR", minmax=True)
            inp = inputs[key]
            out = self.accessor([tuple(map(_f, v)) for v in values], kind)
            anim["samplers"].append({"input": inp, "output": out, "interpolation": interp})
            anim["channels"].append({"sampler": len(anim["samplers"]) - 1, "target": {"node": node, "path": path}})
        if extras:
            anim["extras"] = extras
        self.doc["animations"].append(anim)

    def set_extras(self, extras):
        self.doc["scenes"][0]["extras"] = extras

    def tobytes(self):
        doc = {k: v for k, v in self.doc.items() if v != []}
        while len(self.bin) % 4 or not self.bin:  # a file of nodes only still carries a (padding) binary chunk
            self.bin.append(0)
        doc["buffers"] = [{"byteLength": len(self.bin)}]
        text = json.dumps(doc, separators=(",", ":"), ensure_ascii=True).encode("ascii")
        while len(text) % 4:
            text += b" "
        total = 12 + 8 + len(text) + 8 + len(self.bin)
        return (struct.pack("<III", 0x46546C67, 2, total)
                + struct.pack("<II", len(text), 0x4E4F534A) + text
                + struct.pack("<II", len(self.bin), 0x004E4942) + bytes(self.bin))
