"""The picture games' content: five local find-the-differences sets (a picture pair of the fairies'
world, the second with seven changes, and the list of those changes written from the very shapes
that were changed, so every difference is real), two downloaded sets and three jigsaw pictures for
the local backend's seed, and the marker ring. Deterministic: the same code writes the same bytes."""
import json
import math
import random

from .png import Canvas
from .presets import guid

W, H = 360, 270
SKY = [(0.62, 0.84, 1.0, 1), (1.0, 0.8, 0.88, 1), (0.78, 0.72, 1.0, 1), (0.6, 0.9, 0.95, 1), (1.0, 0.88, 0.7, 1),
       (0.7, 0.8, 1.0, 1), (0.95, 0.75, 0.95, 1)]
GRASS = [(0.45, 0.8, 0.45, 1), (0.55, 0.82, 0.5, 1), (0.4, 0.72, 0.55, 1), (0.5, 0.85, 0.6, 1), (0.62, 0.8, 0.4, 1),
         (0.45, 0.75, 0.5, 1), (0.55, 0.78, 0.45, 1)]
COLOURS = [(1.0, 0.45, 0.6, 1), (0.35, 0.6, 1.0, 1), (1.0, 0.78, 0.2, 1), (0.7, 0.45, 0.95, 1), (1.0, 0.55, 0.25, 1),
           (0.3, 0.8, 0.75, 1), (1.0, 1.0, 1.0, 1)]
INK = (0.3, 0.18, 0.35, 1)
WING = (0.85, 0.95, 1.0, 0.85)


def _flower(c, x, y, r, col):
    for k in range(5):
        a = k * 2 * math.pi / 5
        c.ellipse(x + r * 0.6 * math.cos(a), y + r * 0.6 * math.sin(a), r * 0.45, r * 0.45, col)
    c.ellipse(x, y, r * 0.35, r * 0.35, (1.0, 0.9, 0.35, 1))


def _tree(c, x, y, r, col):
    c.rounded_rect(x - r * 0.15, y, x + r * 0.15, y + r * 1.2, 3, (0.55, 0.36, 0.22, 1))
    c.ellipse(x, y - r * 0.2, r, r * 0.85, col)
    c.ellipse(x - r * 0.35, y - r * 0.45, r * 0.25, r * 0.2, (1, 1, 1, 0.35))


def _house(c, x, y, r, col):
    c.rounded_rect(x - r, y - r * 0.6, x + r, y + r * 0.9, 4, (1.0, 0.95, 0.88, 1))
    c.polygon([(x - r * 1.2, y - r * 0.5), (x, y - r * 1.5), (x + r * 1.2, y - r * 0.5)], col)
    c.rounded_rect(x - r * 0.25, y + r * 0.2, x + r * 0.25, y + r * 0.9, 3, (0.6, 0.4, 0.3, 1))
    c.ellipse(x + r * 0.55, y - r * 0.1, r * 0.2, r * 0.2, (0.6, 0.85, 1.0, 1))


def _fairy(c, x, y, r, col):
    c.ellipse(x - r * 0.55, y, r * 0.5, r * 0.7, WING, angle=0.4)
    c.ellipse(x + r * 0.55, y, r * 0.5, r * 0.7, WING, angle=-0.4)
    c.polygon([(x, y - r * 0.3), (x - r * 0.5, y + r), (x + r * 0.5, y + r)], col)
    c.ellipse(x, y - r * 0.55, r * 0.42, r * 0.42, (1.0, 0.86, 0.76, 1))
    c.ellipse(x, y - r * 0.85, r * 0.45, r * 0.25, (0.55, 0.3, 0.2, 1))
    c.ellipse(x - r * 0.15, y - r * 0.55, r * 0.06, r * 0.08, INK)
    c.ellipse(x + r * 0.15, y - r * 0.55, r * 0.06, r * 0.08, INK)


def _star(c, x, y, r, col):
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        rr = r if k % 2 == 0 else r * 0.45
        pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    c.polygon(pts, col)


def _heart(c, x, y, r, col):
    c.ellipse(x - r * 0.45, y - r * 0.2, r * 0.5, r * 0.5, col)
    c.ellipse(x + r * 0.45, y - r * 0.2, r * 0.5, r * 0.5, col)
    c.polygon([(x - r * 0.92, y - r * 0.05), (x + r * 0.92, y - r * 0.05), (x, y + r * 0.9)], col)


def _cloud(c, x, y, r, col):
    for dx, rr in ((-0.6, 0.5), (0, 0.7), (0.6, 0.5)):
        c.ellipse(x + dx * r, y, rr * r, rr * r * 0.8, (1, 1, 1, 0.95))


def _mushroom(c, x, y, r, col):
    c.rounded_rect(x - r * 0.25, y, x + r * 0.25, y + r * 0.8, 4, (1.0, 0.95, 0.85, 1))
    c.ellipse(x, y, r, r * 0.6, col)
    c.ellipse(x - r * 0.4, y - r * 0.15, r * 0.15, r * 0.12, (1, 1, 1, 1))
    c.ellipse(x + r * 0.35, y - r * 0.25, r * 0.12, r * 0.1, (1, 1, 1, 1))


KINDS = {"flower": _flower, "tree": _tree, "house": _house, "fairy": _fairy, "star": _star, "heart": _heart,
         "cloud": _cloud, "mushroom": _mushroom}
SMALL = ["flower", "star", "heart", "mushroom"]


def _scene(seed):
    """The objects of one scene: (kind, x, y, r, colour), drawn in order."""
    rng = random.Random(seed)
    items = [("cloud", rng.uniform(40, 140), rng.uniform(25, 50), 28, None),
             ("cloud", rng.uniform(220, 320), rng.uniform(30, 60), 24, None),
             ("house", rng.uniform(230, 290), 150, 36, COLOURS[rng.randrange(5)]),
             ("tree", rng.uniform(50, 110), 140, 34, (0.35, 0.7, 0.35, 1)),
             ("fairy", rng.uniform(150, 200), rng.uniform(110, 140), 30, COLOURS[seed % 5])]
    spots = [(30 + 50 * i + rng.uniform(-8, 8), rng.uniform(200, 250)) for i in range(7)]
    for i, (x, y) in enumerate(spots):
        items.append((SMALL[(seed + i) % len(SMALL)], x, y, rng.uniform(11, 15), COLOURS[(seed + i) % 6]))
    items.append(("star", rng.uniform(150, 210), 30, 12, COLOURS[2]))
    return items


def _draw(seed, items):
    c = Canvas(W, H, SKY[seed % len(SKY)])
    c.ellipse(W * 0.3, H * 1.05, W * 0.6, H * 0.45, GRASS[seed % len(GRASS)])
    c.ellipse(W * 0.85, H * 1.1, W * 0.5, H * 0.45, GRASS[(seed + 1) % len(GRASS)])
    c.rounded_rect(0, H * 0.72, W, H, 0, GRASS[seed % len(GRASS)])
    for kind, x, y, r, col in items:
        KINDS[kind](c, x, y, r, col)
    return c


def _changed(seed):
    """The second picture's objects and the places that changed (centre and radius)."""
    rng = random.Random(seed * 31 + 7)
    items = list(_scene(seed))
    changes = []
    picks = rng.sample(range(len(items)), 7)
    for n, i in enumerate(picks):
        kind, x, y, r, col = items[i]
        mode = n % 3
        if mode == 0 or kind == "cloud":
            items[i] = (kind, x, y, r, (0, 0, 0, 0))  # gone
        elif mode == 1:
            items[i] = (kind, x, y, r, COLOURS[(COLOURS.index(col) + 3) % len(COLOURS)] if col in COLOURS else COLOURS[1])
        else:
            items[i] = (kind, x, y, r * 1.45, col)  # bigger
        reach = {"house": 1.5, "tree": 1.2, "cloud": 1.3, "fairy": 1.1}.get(kind, 1.0)
        changes.append((x, y, r * reach * (1.45 if mode == 2 else 1)))
    return items, changes


def _differences(changes, shown_width=580.0):
    out = []
    for x, y, r in changes:
        scale = max(0.8, min(3.0, round(2 * r * shown_width / W / 64, 1)))
        out.append({"Pos": [round(x - W / 2, 2), round(H / 2 - y, 2)], "SizeDelta": [W, H], "Scale": scale})
    return out


def _preview(c, w=200, h=150):
    """A small copy (nearest sample of a box average) for the menu's tile."""
    p = Canvas(w, h)
    sx, sy = c.w / w, c.h / h
    for y in range(h):
        for x in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            n = 0
            for yy in range(int(y * sy), int((y + 1) * sy)):
                for xx in range(int(x * sx), int((x + 1) * sx)):
                    q = c.px[yy * c.w + xx]
                    for k in range(4):
                        acc[k] += q[k]
                    n += 1
            p.px[y * w + x] = [v / max(1, n) for v in acc]
    return p


def _difficulties(seed):
    return {"Easy": {"MaxDifferencesCount": 3, "MaxMissClickCount": 6, "Time": 120},
            "Medium": {"MaxDifferencesCount": 5, "MaxMissClickCount": 4, "Time": 100},
            "Hard": {"MaxDifferencesCount": 7, "MaxMissClickCount": 3, "Time": 90}}


def loupe():
    c = Canvas(64, 64)
    c.arc(32, 32, 26, -math.pi, math.pi, 7, (1, 1, 1, 1))
    return c


def jigsaw_picture(seed, size=400):
    rng = random.Random(1000 + seed)
    c = Canvas(size, size, SKY[(seed + 2) % len(SKY)])
    c.rounded_rect(0, size * 0.7, size, size, 0, GRASS[seed % len(GRASS)])
    for k in range(3):
        _cloud(c, rng.uniform(40, size - 40), rng.uniform(30, 90), 30, None)
    _house(c, size * 0.7, size * 0.58, 55, COLOURS[seed % 5])
    _tree(c, size * 0.2, size * 0.55, 50, (0.35, 0.7, 0.35, 1))
    _fairy(c, size * 0.45, size * 0.5, 48, COLOURS[(seed + 2) % 5])
    for i in range(8):
        KINDS[SMALL[i % 4]](c, 25 + i * 50, size * 0.88 + rng.uniform(-10, 10), 16, COLOURS[(i + seed) % 6])
    _star(c, size * 0.5, size * 0.12, 18, COLOURS[2])
    return c


def write_all(out_root, seed_root, put):
    """put(root, rel, bytes). Local sets under resources, web sets and jigsaw pictures into the seed."""
    for n in range(1, 6):
        a = _draw(n, _scene(n))
        items, changes = _changed(n)
        b = _draw(n, items)
        base = "Sprites/FindDifferences/Set %d" % n
        put(out_root, base + " A.png", a.png())
        put(out_root, base + " B.png", b.png())
        put(out_root, base + " Preview.png", _preview(a).png())
        preset = dict(_difficulties(n))
        preset["Differences"] = _differences(changes)
        preset["Preview1"] = {"Guid": guid(base + " Preview")}
        preset["Preview2"] = {"Guid": guid(base + " Preview")}
        preset["Image1"] = {"Guid": guid(base + " A")}
        preset["Image2"] = {"Guid": guid(base + " B")}
        put(out_root, "Presets/MiniGames/FindDifferences/Set %d.json" % n,
            (json.dumps(preset, indent=2) + "\n").encode("utf-8"))
    put(out_root, "Sprites/FindDifferences/Loupe.png", loupe().png())
    levels = []
    for count, minutes in ((3, 4), (4, 5), (5, 6)):
        cell = 500.0 / count
        levels.append({"PieceCountX": count, "PieceCountY": count, "ImageSize": [500, 500], "PiecesCount": count * count,
                       "CellSize": [cell, cell], "GameTimeMin": minutes,
                       "PiecesPositions": [[round(-i * cell, 3), round(j * cell, 3)]
                                           for i in range(count) for j in range(count)]})
    put(out_root, "Presets/MiniGames/Puzzle/PuzzlePreset.json",
        (json.dumps({"Difficulty": levels, "ImageShowDelaySec": 2}, indent=2) + "\n").encode("utf-8"))

    # The backend's sets: images 6101.. (two pictures and a thumbnail each).
    differences = []
    for k, n in enumerate((6, 7)):
        a = _draw(n, _scene(n))
        items, changes = _changed(n)
        b = _draw(n, items)
        first = 6101 + 3 * k
        put(seed_root, "images/%d.png" % first, a.png())
        put(seed_root, "images/%d.png" % (first + 1), b.png())
        put(seed_root, "images/%d.png" % (first + 2), _preview(a).png())
        data = dict(_difficulties(n))
        data["Differences"] = _differences(changes)
        differences.append({"type": "differences", "title": ["Picnic", "Starry garden"][k], "text": "", "order": k + 1,
                            "images": {"picture1": first, "picture2": first + 1, "thumbnail": first + 2},
                            "data": {"LevelId": str(5 + k), "data": json.dumps(data, sort_keys=True)}})
    puzzles = []
    for k in range(3):
        pic = jigsaw_picture(k)
        first = 6121 + 2 * k
        put(seed_root, "images/%d.png" % first, pic.png())
        put(seed_root, "images/%d.png" % (first + 1), _preview(pic, 160, 160).png())
        puzzles.append({"type": "puzzle", "title": ["Sunny house", "Fairy garden", "Meadow"][k], "text": "",
                        "order": k + 1, "images": {"picture": first, "thumbnail": first + 1},
                        "data": {"LevelId": str(k)}})
    put(seed_root, "content/MinigameDifferences.json", (json.dumps(differences, indent=2) + "\n").encode("utf-8"))
    put(seed_root, "content/MinigamePuzzle.json", (json.dumps(puzzles, indent=2) + "\n").encode("utf-8"))
