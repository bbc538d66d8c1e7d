#!/usr/bin/env python3
"""Makes the task content of both world events, deterministically:

- the goal presets under resources/Presets/Tasks/Goals/<event>/, as many as
  the event's task configuration needs to fill every task, named
  "<Kind>Goal <n>" (the game reads a saved goal's kind back from its name);
- one preview picture per task under resources/Sprites/Tasks/<event>/,
  listed in the resource path table and in the configuration;
- the goal texts (English and Russian) in the localization file.

Run from the repository root: python3 tools/content/task_content.py
The output is committed; the build never runs this.
"""
import hashlib
import json
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RES = os.path.join(ROOT, "resources")

EVENTS = ["ColorRestoration", "YselleHouse"]
# Kinds with a slot, in the order of a cycle (match-3 goals fill "M").
CYCLES = {
    "ColorRestoration": "M M Salon M M FindDifferences M M Memo M M Dobble M M Painting M M Puzzle M M Match3D M M LookAndFind".split(),
    "YselleHouse": "M M FindDifferences M M Painting M M Dobble M M Match3D M M LookAndFind M M Salon M M Memo M M Puzzle".split(),
}
DIFFICULTIES = ["Easy", "Easy", "Medium", "Medium", "Hard", "Hard", "VeryHard"]
FAIRIES = ["ANY", "QUILLA", "LINNET", "HAZELLE", "MARVIE", "YSELLE", "ANY", "ANY"]


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def save(path, data, ascii_only=True):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(data, indent=2, ensure_ascii=ascii_only) + "\n")


def goal_count(config):
    per_task = config["MaxGoalsForTask"]
    return sum(per_task[min(i, len(per_task) - 1)] for i in range(config["MaxTaskCount"]))


def goals_for(event, total):
    """(kind, number) pairs, in play order, enough for `total` goals."""
    counts, out = {}, []
    cycle = CYCLES[event]
    while len(out) < total:
        kind = cycle[len(out) % len(cycle)]
        kind = "Match3" if kind == "M" else kind
        counts[kind] = counts.get(kind, 0) + 1
        out.append((kind, counts[kind]))
    return out


def preset(event, kind, n):
    """The goal preset of the n-th goal of a kind (1-based); later ones ask a little more."""
    i = n - 1
    # The number tells apart goals that ask the same; match-3 goals differ by level already.
    p = {"EventType": event, "Type": kind, "PresetNumber": 1 if kind == "Match3" else n, "Count": 1}
    if kind == "Match3":
        p.update(Class="TaskGoalMiniGamePreset", Difficulty="None", LevelId=i, OrderIdForTaskCycle=i % 16,
                 IsNeedWin=(n % 4 == 0), CanUseExtraMoves=(n % 5 != 0))
    elif kind in ("Memo", "Puzzle"):
        p.update(Class="TaskGoalMiniGamePreset", Difficulty=DIFFICULTIES[min(i, 6)], IsNeedWin=(i >= 2))
        if kind == "Memo" and n == 2:
            p["Count"] = 2
    elif kind == "Dobble":
        p.update(Class="TaskGoalDobblePreset", Difficulty=DIFFICULTIES[min(i, 6)],
                 ToweSize=["SMALL", "ANY", "MEDIUM", "ANY", "BIG", "ANY", "BIG"][min(i, 6)], IsNeedWin=(i >= 3))
    elif kind == "FindDifferences":
        p.update(Class="TaskGoalMiniGamePreset", Difficulty="None", IsNeedWin=(n % 2 == 0), CanUseHints=(n < 4))
    elif kind == "Match3D":
        p.update(Class="TaskGoalMiniGamePreset", Difficulty="None", IsNeedWin=(n % 2 == 0))
    elif kind == "LookAndFind":
        # Level 1 is hidden in Hazelle's house, every other in the shared room.
        p.update(Class="TaskGoalMiniGamePreset", Difficulty="None", LevelId=(1 if n % 2 == 0 else 0))
    elif kind in ("Painting", "Salon"):
        p.update(Class="TaskGoalFairyGamePreset", FairyType=FAIRIES[min(i, 7)])
    return p


# --- desk keys and their texts -------------------------------------------------

GAME_EN = {"memo": "memo", "finddifferences": "find the differences", "dobble": "dobble", "puzzle": "a puzzle",
           "match3": "match-3", "match3d": "match-3D", "lookandfind": "look-and-find"}
GAME_RU = {"memo": "в мемори", "finddifferences": "в «Найди отличия»", "dobble": "в доббль", "puzzle": "в пазл",
           "match3": "в «Три в ряд»", "match3d": "в «Три в ряд 3D»", "lookandfind": "в «Найди предметы»"}
DIFF_EN = {"easy": " on Easy", "medium": " on Medium", "hard": " on Hard", "veryhard": " on Very hard"}
DIFF_RU = {"easy": " (легко)", "medium": " (средне)", "hard": " (сложно)", "veryhard": " (очень сложно)"}
FAIRY_EN = {"quilla": "Quilla", "linnet": "Linnet", "hazelle": "Hazelle", "marvie": "Marvie", "yselle": "Yselle"}
FAIRY_RU = {"quilla": "Квиллу", "linnet": "Линнет", "hazelle": "Хазель", "marvie": "Марви", "yselle": "Иселль"}


# The task popup's own texts.
POPUP_TEXTS = {
    "task_popup_title": ("Tasks", "Задания"),
    "task_tab_color_restoration": ("Colours", "Краски"),
    "task_tab_yselle_house": ("Yselle's house", "Дом Иселль"),
    "task_btn_play": ("Play", "Играть"),
    "task_btn_apply": ("Restore!", "Вернуть!"),
    "task_apply_in_progress": ("Finish the goals to collect stars", "Выполни задания и собери звёзды"),
    "task_goal_ready": ("Ready!", "Готово!"),
    "task_goal_done": ("Done", "Сделано"),
}


def desk_key(p):
    kind = p["Type"].lower()
    key = "task_goal_" + kind + ("_count_%d" % p["Count"] if p["Count"] != 1 else "")
    if p["Class"] in ("TaskGoalMiniGamePreset", "TaskGoalDobblePreset"):
        d = p.get("Difficulty", "Easy")
        if d != "None":
            key += "_" + d.lower()
        if p.get("IsNeedWin"):
            key += "_win"
        if not p.get("CanUseHints", True):
            key += "_no_hint"
        if not p.get("CanUseOvertime", True):
            key += "_no_overtime"
        if not p.get("CanUseExtraMoves", True):
            key += "_no_moves"
        if p.get("LevelId", -1) != -1:
            key += "_lvl"
        if p["Class"] == "TaskGoalDobblePreset" and p.get("ToweSize", "ANY") != "ANY":
            key += "_tower_" + p["ToweSize"].lower()
    elif p["Class"] == "TaskGoalFairyGamePreset" and p.get("FairyType", "ANY") != "ANY":
        key += "_" + p["FairyType"].lower()
    return key


def times(n, ru):
    if n == 1:
        return ""
    if ru:
        return " %d %s" % (n, "раза" if n % 10 in (2, 3, 4) and n % 100 not in (12, 13, 14) else "раз")
    return " %d times" % n


def texts(p):
    kind = p["Type"].lower()
    count = p["Count"]
    if p["Class"] == "TaskGoalFairyGamePreset":
        fairy = p.get("FairyType", "ANY").lower()
        if kind == "painting":
            en = "Colour " + (FAIRY_EN[fairy] if fairy != "any" else "a fairy")
            ru = "Раскрась " + (FAIRY_RU[fairy] if fairy != "any" else "фею")
        else:
            en = "Style " + (FAIRY_EN[fairy] if fairy != "any" else "a fairy") + " in the beauty salon"
            ru = "Наряди " + (FAIRY_RU[fairy] if fairy != "any" else "фею") + " в салоне красоты"
        return en + times(count, False), ru + times(count, True)
    win = p.get("IsNeedWin", False)
    en = ("Win " if win else "Play ") + GAME_EN[kind]
    ru = ("Победи " if win else "Сыграй ") + GAME_RU[kind]
    d = p.get("Difficulty", "Easy").lower()
    if d != "none":
        en += DIFF_EN[d]
        ru += DIFF_RU[d]
    if p.get("LevelId", -1) != -1:
        en += ", level {0}"
        ru += ", уровень {0}"
    if p["Class"] == "TaskGoalDobblePreset" and p.get("ToweSize", "ANY") != "ANY":
        en += " with the %s deck" % {"SMALL": "small", "MEDIUM": "medium", "BIG": "big"}[p["ToweSize"]]
        ru += " с %s колодой" % {"SMALL": "маленькой", "MEDIUM": "средней", "BIG": "большой"}[p["ToweSize"]]
    rules_en, rules_ru = [], []
    if not p.get("CanUseHints", True):
        rules_en.append("hints")
        rules_ru.append("подсказок")
    if not p.get("CanUseOvertime", True):
        rules_en.append("extra time")
        rules_ru.append("доп. времени")
    if not p.get("CanUseExtraMoves", True):
        rules_en.append("extra moves")
        rules_ru.append("доп. ходов")
    if rules_en:
        en += " without " + " or ".join(rules_en)
        ru += " без " + " и ".join(rules_ru)
    return en + times(count, False), ru + times(count, True)


# --- preview pictures ---------------------------------------------------------

SIZE = 256


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def hsv(h, s, v):
    i = int(h * 6) % 6
    f = h * 6 - int(h * 6)
    p, q, t = v * (1 - s), v * (1 - f * s), v * (1 - (1 - f) * s)
    return [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i]


def box(x, y, cx, cy, hw, hh, r=0.0):
    dx, dy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
    return math.hypot(max(dx, 0), max(dy, 0)) + min(max(dx, dy), 0) - r


def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def heart(x, y, cx, cy, s):
    # Two round lobes over a square turned on its corner.
    lobes = min(circle(x, y, cx - 0.25 * s, cy - 0.12 * s, 0.3 * s), circle(x, y, cx + 0.25 * s, cy - 0.12 * s, 0.3 * s))
    u, v = (x - cx) * 0.7071 + (y - cy - 0.05 * s) * 0.7071, -(x - cx) * 0.7071 + (y - cy - 0.05 * s) * 0.7071
    return min(lobes, box(u, v, 0.0, 0.0, 0.3 * s, 0.3 * s, 0.04 * s))


def star(x, y, cx, cy, r):
    # Five points, the first straight up; the radius swings between the tips and the dents.
    ang = math.atan2(x - cx, cy - y)
    tip = (math.cos(5 * ang) + 1) / 2
    return (math.hypot(x - cx, y - cy) - r * (0.45 + 0.55 * tip ** 2)) * 0.8


# Icons: lists of (distance function, colour slot) drawn in order; colour slots
# 0..2 are the task's colours, 3 is a soft white, 4 a warm brown.
def icon_shapes(kind):
    if kind == 0:  # flower pot
        return [(lambda x, y: box(x, y, 128, 196, 40, 30, 10), 4), (lambda x, y: box(x, y, 128, 150, 6, 40, 3), 2),
                *[(lambda x, y, a=a: circle(x, y, 128 + 30 * math.cos(a), 100 + 30 * math.sin(a), 22), 0)
                  for a in [k * 2 * math.pi / 5 - math.pi / 2 for k in range(5)]],
                (lambda x, y: circle(x, y, 128, 100, 18), 1)]
    if kind == 1:  # lamp
        return [(lambda x, y: box(x, y, 128, 205, 46, 12, 10), 4), (lambda x, y: box(x, y, 128, 160, 7, 45, 3), 4),
                (lambda x, y: box(x, y, 128, 95, 58, 40, 16), 0), (lambda x, y: box(x, y, 128, 95, 40, 10, 5), 3)]
    if kind == 2:  # clock
        return [(lambda x, y: circle(x, y, 128, 128, 84), 0), (lambda x, y: circle(x, y, 128, 128, 68), 3),
                (lambda x, y: box(x, y, 128, 100, 5, 30, 4), 2), (lambda x, y: box(x, y, 150, 128, 24, 5, 4), 1),
                (lambda x, y: circle(x, y, 128, 128, 10), 2)]
    if kind == 3:  # picture
        return [(lambda x, y: box(x, y, 128, 128, 88, 72, 12), 4), (lambda x, y: box(x, y, 128, 128, 72, 56, 6), 3),
                (lambda x, y: max(y - 176, (abs(x - 116) - (y - 112) * 0.8) * 0.78), 0),
                (lambda x, y: circle(x, y, 166, 98, 16), 1)]
    if kind == 4:  # armchair
        return [(lambda x, y: box(x, y, 128, 110, 62, 50, 24), 0), (lambda x, y: box(x, y, 128, 170, 80, 26, 14), 1),
                (lambda x, y: box(x, y, 60, 160, 18, 40, 12), 0), (lambda x, y: box(x, y, 196, 160, 18, 40, 12), 0),
                (lambda x, y: box(x, y, 84, 206, 8, 14, 3), 4), (lambda x, y: box(x, y, 172, 206, 8, 14, 3), 4)]
    if kind == 5:  # teapot
        return [(lambda x, y: box(x, y, 192, 118, 26, 8, 6), 0),
                (lambda x, y: max(circle(x, y, 72, 140, 34), -circle(x, y, 72, 140, 20)), 0),
                (lambda x, y: circle(x, y, 128, 146, 62), 0), (lambda x, y: box(x, y, 128, 84, 34, 10, 8), 1),
                (lambda x, y: circle(x, y, 128, 68, 12), 2), (lambda x, y: circle(x, y, 110, 130, 12), 3)]
    if kind == 6:  # books
        return [(lambda x, y: box(x, y, 128, 196, 78, 20, 6), 0), (lambda x, y: box(x, y, 122, 154, 70, 20, 6), 1),
                (lambda x, y: box(x, y, 134, 112, 62, 20, 6), 2), (lambda x, y: box(x, y, 128, 74, 50, 16, 6), 0),
                (lambda x, y: box(x, y, 60, 196, 4, 14, 2), 3), (lambda x, y: box(x, y, 68, 154, 4, 14, 2), 3)]
    if kind == 7:  # cushion
        return [(lambda x, y: heart(x, y, 128, 130, 150), 0), (lambda x, y: heart(x, y, 128, 128, 104), 1)]
    if kind == 8:  # star lantern
        return [(lambda x, y: box(x, y, 128, 46, 6, 20, 3), 4), (lambda x, y: star(x, y, 128, 140, 84), 0),
                (lambda x, y: star(x, y, 128, 140, 52), 1), (lambda x, y: circle(x, y, 128, 140, 14), 3)]
    return [(lambda x, y: circle(x, y, 128, 120, 70), 0), (lambda x, y: circle(x, y, 104, 100, 16), 3),
            (lambda x, y: box(x, y, 128, 204, 2, 20, 1), 4)]  # balloon


def preview(path, event, index):
    hue = (index * 0.137 + (0.0 if event == "ColorRestoration" else 0.6)) % 1.0
    colours = [hsv(hue, 0.55, 0.95), hsv((hue + 0.12) % 1, 0.45, 1.0), hsv((hue + 0.5) % 1, 0.5, 0.8),
               (1.0, 0.98, 0.95), (0.62, 0.42, 0.32)]
    if event == "YselleHouse":
        bg_in, bg_out = (0.86, 0.8, 0.98), (0.55, 0.45, 0.85)
    else:
        bg_in, bg_out = (1.0, 0.95, 0.86), (0.98, 0.78, 0.86)
    shapes = icon_shapes((index + (0 if event == "ColorRestoration" else 5)) % 10)
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            x, y = px + 0.5, py + 0.5
            # A rounded card with a soft glow in the middle.
            t = min(1.0, math.hypot(x - 128, y - 120) / 170)
            col = [bg_in[c] * (1 - t) + bg_out[c] * t for c in range(3)]
            card = box(x, y, 128, 128, 124, 124, 36)
            alpha = min(1.0, max(0.0, 0.5 - card))
            for fn, slot in shapes:
                d = fn(x, y)
                cover = min(1.0, max(0.0, 0.5 - d))
                if cover > 0:
                    # A thin darker rim keeps the shapes readable on any background.
                    rim = min(1.0, max(0.0, 0.5 - abs(d + 2.5) + 2.0))
                    base = colours[slot]
                    shade = [base[c] * (1 - 0.35 * rim) for c in range(3)]
                    col = [col[c] * (1 - cover) + shade[c] * cover for c in range(3)]
            row += [int(round(min(1, max(0, v)) * 255)) for v in col] + [int(round(alpha * 255))]
        rows.append(row)
    png(path, rows)


def guid(path):
    return hashlib.md5(("lumora:" + path).encode()).hexdigest()


def main():
    goals_dir = os.path.join(RES, "Presets", "Tasks", "Goals")
    loc_path = os.path.join(RES, "Localization", "GameLocalize.json")
    table_path = os.path.join(RES, "Presets", "ResourcesPathPreset.json")
    loc = load(loc_path)
    table = load(table_path)
    english = loc["localization"]["English"]["localizeItems"]
    russian = loc["localization"]["Russian"]["localizeItems"]
    for key, (en, ru) in POPUP_TEXTS.items():
        english[key] = en
        russian[key] = ru
    table["All"] = [e for e in table["All"] if not e["Path"].startswith("Sprites/Tasks/")]
    for event in EVENTS:
        config_path = os.path.join(RES, "Presets", "Tasks", "Configs", event + ".json")
        config = load(config_path)
        folder = os.path.join(goals_dir, event)
        os.makedirs(folder, exist_ok=True)
        for old in os.listdir(folder):
            os.remove(os.path.join(folder, old))
        for kind, n in goals_for(event, goal_count(config)):
            p = preset(event, kind, n)
            save(os.path.join(folder, "%sGoal %d.json" % (kind, n)), p)
            en, ru = texts(p)
            english[desk_key(p)] = en
            russian[desk_key(p)] = ru
        previews = []
        for i in range(config["MaxTaskCount"]):
            path = "Sprites/Tasks/%s/Task %d" % (event, i + 1)
            preview(os.path.join(RES, path + ".png"), event, i)
            table["All"].append({"Guid": guid(path), "Path": path})
            previews.append({"Guid": guid(path)})
        config["TaskPreviews"] = previews
        save(config_path, config)
    save(table_path, table)
    save(loc_path, loc, ascii_only=False)


if __name__ == "__main__":
    main()
