"""The local backend's media seed: the news, the wall pictures ("zone_wall") and the encyclopedia
("lorebook") in every language of the game, with small pictures made from the fairies' own
pictures (Sprites/Fairies/<Name>/Choice.png, rendered from their models).

Writes media.json and images/<id>.png into the backend's seed folder. Deterministic."""
import json
import os
import struct
import zlib

from .png import Canvas

FAIRIES = ["Quilla", "Linnet", "Hazelle", "Marvie", "Yselle"]
# Each fairy's colours: sky, ground, accent (her house's theme).
THEME = {
    "Quilla": ((1.0, 0.86, 0.92), (1.0, 0.72, 0.82), (1.0, 0.5, 0.65)),
    "Linnet": ((0.8, 0.9, 1.0), (0.55, 0.75, 0.98), (0.4, 0.6, 0.95)),
    "Hazelle": ((0.88, 0.97, 0.82), (0.62, 0.84, 0.5), (0.95, 0.65, 0.35)),
    "Marvie": ((0.86, 0.8, 1.0), (0.68, 0.56, 0.95), (0.6, 0.45, 0.9)),
    "Yselle": ((1.0, 0.95, 0.78), (1.0, 0.84, 0.45), (1.0, 0.6, 0.35)),
}
LANGS = ["en", "ru", "ge"]
FIRST_ID = 301  # the seed's other pictures use lower ids

H_FULL, H_THUMB = (240, 180), (120, 90)
V_FULL, V_THUMB = (180, 240), (90, 120)


# ---- reading the fairies' pictures (8-bit RGBA PNG, as the picture tool writes them) ----

def read_png(path):
    data = open(path, "rb").read()
    pos, idat, w, h = 8, b"", 0, 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and ctype == 6, "expected 8-bit RGBA"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * 4
    out = bytearray(h * stride)
    prev = bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - 4] if x >= 4 else 0
            b = prev[x]
            c = prev[x - 4] if x >= 4 else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + ((a + b) >> 1)) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out[y * stride:(y + 1) * stride] = line
        prev = line
    return w, h, out


def shrink(img, factor):
    """Box-filtered copy, premultiplied so that the see-through edges stay clean."""
    w, h, px = img
    nw, nh = w // factor, h // factor
    out = []
    n = factor * factor
    for y in range(nh):
        for x in range(nw):
            r = g = b = a = 0
            for yy in range(y * factor, y * factor + factor):
                o = (yy * w + x * factor) * 4
                for k in range(factor):
                    al = px[o + 3]
                    r += px[o] * al
                    g += px[o + 1] * al
                    b += px[o + 2] * al
                    a += al
                    o += 4
            if a:
                out.append((r / a / 255, g / a / 255, b / a / 255, a / n / 255))
            else:
                out.append((0, 0, 0, 0))
    return nw, nh, out


def paste(c, sprite, left, top):
    w, h, px = sprite
    for y in range(h):
        for x in range(w):
            col = px[y * w + x]
            if col[3] > 0:
                c.blend(left + x, top + y, (col[0], col[1], col[2], 1.0), col[3])


# ---- the pictures ----

def scene(size, fairy, sprite, friends=(), stars=False, crayon=False):
    w, h = size
    sky, ground, accent = THEME[fairy]
    c = Canvas(w, h, sky + (1.0,))
    if stars:
        c.fill((0.3, 0.25, 0.55, 1.0))
        for k in range(9):
            x = (k * 53 + 17) % w
            y = (k * 37 + 11) % (h // 2)
            c.ellipse(x, y, 2.2, 2.2, (1.0, 0.95, 0.7, 1.0))
        c.ellipse(w * 0.82, h * 0.18, w * 0.07, w * 0.07, (1.0, 0.95, 0.75, 1.0))
    else:
        c.ellipse(w * 0.85, h * 0.15, w * 0.08, w * 0.08, (1.0, 0.9, 0.45, 1.0))
        c.ellipse(w * 0.2, h * 0.2, w * 0.12, h * 0.06, (1, 1, 1, 0.9))
    c.ellipse(w * 0.3, h * 1.02, w * 0.6, h * 0.32, ground + (1.0,))
    c.ellipse(w * 0.85, h * 1.05, w * 0.45, h * 0.26, tuple(min(1, v * 0.92) for v in ground) + (1.0,))
    for k in range(4):
        c.ellipse(w * (0.12 + 0.25 * k), h * 0.9, 3.2, 3.2, accent + (1.0,))
    sw, sh, _ = sprite
    paste(c, sprite, (w - sw) // 2, h - sh - 2)
    for k, f in enumerate(friends):
        fw, fh, _ = f
        paste(c, f, 4 if k == 0 else w - fw - 4, h - fh - 2)
    if crayon:  # a drawn look: a wobbly coloured border
        for x in range(w):
            for y in (0, 1, h - 2, h - 1):
                c.blend(x, y, accent + (1.0,), 1.0)
        for y in range(h):
            for x in (0, 1, w - 2, w - 1):
                c.blend(x, y, accent + (1.0,), 1.0)
    return c.png()


class Pictures:
    def __init__(self, resources):
        self.next_id = FIRST_ID
        self.files = {}
        self.big, self.small = {}, {}
        for f in FAIRIES:
            img = read_png(os.path.join(resources, "Sprites", "Fairies", f, "Choice.png"))
            self.big[f] = shrink(img, 3)    # 170 px
            self.small[f] = shrink(img, 6)  # 85 px

    def add(self, png):
        i = self.next_id
        self.next_id += 1
        self.files[i] = png
        return i

    def wall(self, fairy, horizontal, **kw):
        """A picture and its thumbnail: (picture id, thumbnail id)."""
        full, thumb = (H_FULL, H_THUMB) if horizontal else (V_FULL, V_THUMB)
        big = self.big[fairy] if not horizontal else shrink_to(self.big[fairy], full[1] - 14)
        pic = self.add(scene(full, fairy, big, **kw))
        th = self.add(scene(thumb, fairy, shrink_to(big, thumb[1] - 8), crayon=kw.get("crayon", False),
                            stars=kw.get("stars", False)))
        return pic, th


def shrink_to(sprite, height):
    w, h, px = sprite
    if h <= height:
        return sprite
    # nearest neighbour from the box-filtered copy is enough at these sizes
    nh = height
    nw = max(1, w * nh // h)
    out = []
    for y in range(nh):
        for x in range(nw):
            out.append(px[(y * h // nh) * w + x * w // nw])
    return nw, nh, out


# ---- the texts: (en, ru, ge) ----

def T(en, ru, ge):
    return {"en": en, "ru": ru, "ge": ge}


NAMES = {
    "Quilla": T("Quilla", "Квилла", "Quilla"), "Linnet": T("Linnet", "Линнет", "Linnet"),
    "Hazelle": T("Hazelle", "Хазель", "Hazelle"), "Marvie": T("Marvie", "Марви", "Marvie"),
    "Yselle": T("Yselle", "Изель", "Yselle"),
}

# (fairy, horizontal, showroom, text, author, drawing options)
WALL = [
    ("Quilla", True, True, T("Quilla's flower picnic", "Цветочный пикник Квиллы", "Quillas Blumenpicknick"), "Mia, 8", {}),
    ("Linnet", True, True, T("Linnet sings by the lake", "Линнет поёт у озера", "Linnet singt am See"), "Leo, 7", {}),
    ("Marvie", True, True, T("Marvie counts the stars", "Марви считает звёзды", "Marvie zählt die Sterne"), "Ava, 9", {"stars": True}),
    ("Hazelle", False, True, T("Hazelle in her garden", "Хазель в своём саду", "Hazelle in ihrem Garten"), "Noah, 6", {}),
    ("Yselle", False, True, T("Yselle's sunny day", "Солнечный день Изель", "Yselles Sonnentag"), "Emma, 8", {}),
    ("Quilla", True, False, T("A new pink dress", "Новое розовое платье", "Ein neues rosa Kleid"), "Sofia, 7", {"crayon": True}),
    ("Linnet", True, False, T("Blue sky, happy song", "Голубое небо, весёлая песня", "Blauer Himmel, fröhliches Lied"), "Max, 9", {"crayon": True}),
    ("Hazelle", True, False, T("The hedgehog's garden", "Сад ёжика", "Der Garten des Igels"), "Lily, 6", {"crayon": True}),
    ("Yselle", True, False, T("Ready, steady, run!", "На старт, внимание, марш!", "Auf die Plätze, fertig, los!"), "Ben, 8", {"crayon": True}),
    ("Marvie", True, False, T("A wish on a shooting star", "Желание на падающую звезду", "Ein Wunsch an eine Sternschnuppe"), "Anna, 10", {"crayon": True, "stars": True}),
    ("Marvie", False, False, T("Marvie and her owl", "Марви и её сова", "Marvie und ihre Eule"), "Tom, 7", {"crayon": True}),
    ("Quilla", False, False, T("Drawing with Quilla", "Рисуем с Квиллой", "Malen mit Quilla"), "Zoe, 5", {"crayon": True}),
    ("Yselle", False, False, T("Yselle's yellow kite", "Жёлтый змей Изель", "Yselles gelber Drachen"), "Sam, 9", {"crayon": True}),
]

NEWS = [
    ("2026-12-24T10:00:00Z", "Yselle",
     T("Winter ball in the shared room", "Зимний бал в общей комнате", "Winterball im Gemeinschaftsraum"),
     T("<p>Dress up your fairy&nbsp;for the <b>winter ball</b>!</p>", "<p>Наряди свою фею&nbsp;на <b>зимний бал</b>!</p>",
       "<p>Zieh deine Fee&nbsp;für den <b>Winterball</b> an!</p>"),
     T("The five fairies are getting ready. Pick a sparkly dress in the wardrobe and visit the salon!",
       "Пять фей готовятся к балу. Выбери блестящее платье в гардеробе и загляни в салон!",
       "Die fünf Feen machen sich bereit. Such dir ein glitzerndes Kleid im Kleiderschrank aus und besuch den Salon!")),
    ("2026-12-18T09:30:00Z", "Linnet",
     T("A new episode is here", "Новая серия уже здесь", "Eine neue Folge ist da"),
     T("<p>Watch <i>Linnet's Lost Song</i> on the computer.</p>", "<p>Смотри <i>Потерянную песню Линнет</i> на компьютере.</p>",
       "<p>Schau <i>Linnets verlorenes Lied</i> am Computer.</p>"),
     T("Linnet has lost her favourite song. Can her friends help her find it?",
       "Линнет потеряла свою любимую песню. Помогут ли ей подруги её найти?",
       "Linnet hat ihr Lieblingslied verloren. Können ihre Freundinnen ihr helfen, es zu finden?")),
    ("2026-12-10T12:00:00Z", "Hazelle",
     T("Your pictures on the wall", "Ваши рисунки на стене", "Eure Bilder an der Wand"),
     T("<p>Thank you for all your <b>drawings</b>!</p>", "<p>Спасибо за все ваши <b>рисунки</b>!</p>",
       "<p>Danke für all eure <b>Bilder</b>!</p>"),
     T("Look at the photo wall in the shared room and at the fan-art wall on the computer.",
       "Посмотри на фотостену в общей комнате и на стену рисунков в компьютере.",
       "Schau dir die Fotowand im Gemeinschaftsraum und die Fan-Art-Wand am Computer an.")),
    ("2026-12-01", "Marvie",
     T("Look at the stars with Marvie", "Смотри на звёзды с Марви", "Sterne schauen mit Marvie"),
     T("<p>Tonight the sky is full of&nbsp;stars.</p>", "<p>Сегодня небо полно&nbsp;звёзд.</p>", "<p>Heute Nacht ist der Himmel voller&nbsp;Sterne.</p>"),
     T("Marvie knows the name of every star. Open the encyclopedia to learn more!",
       "Марви знает имя каждой звезды. Открой энциклопедию, чтобы узнать больше!",
       "Marvie kennt den Namen jedes Sterns. Öffne das Lexikon und erfahre mehr!")),
]

FAIRY_ARTICLES = {
    "Quilla": (T("Loves pretty dresses and drawing", "Любит красивые платья и рисовать", "Liebt schöne Kleider und Malen"),
               T("Quilla is the pink fairy. She draws pictures, sews dresses and makes everything around her beautiful. Her pet is a fluffy white kitten.",
                 "Квилла — розовая фея. Она рисует картины, шьёт платья и делает всё вокруг красивым. У неё есть пушистый белый котёнок.",
                 "Quilla ist die rosa Fee. Sie malt Bilder, näht Kleider und macht alles um sich herum schön. Ihr Haustier ist ein flauschiges weißes Kätzchen.")),
    "Linnet": (T("Sings by the lake", "Поёт у озера", "Singt am See"),
               T("Linnet is the sky-blue fairy. She sings songs by the lake and plays a little flute. A songbird sings along with her.",
                 "Линнет — небесно-голубая фея. Она поёт песни у озера и играет на маленькой флейте. Вместе с ней поёт птичка.",
                 "Linnet ist die himmelblaue Fee. Sie singt Lieder am See und spielt eine kleine Flöte. Ein Singvogel singt mit ihr.")),
    "Hazelle": (T("Grows flowers in her garden", "Выращивает цветы в саду", "Lässt Blumen in ihrem Garten wachsen"),
                T("Hazelle is the leaf-green fairy. She plants seeds, waters flowers and loves a rainbow after the rain. Her friend is a hedgehog.",
                  "Хазель — зелёная фея. Она сажает семена, поливает цветы и любит радугу после дождя. Её друг — ёжик.",
                  "Hazelle ist die blattgrüne Fee. Sie pflanzt Samen, gießt Blumen und liebt den Regenbogen nach dem Regen. Ihr Freund ist ein Igel.")),
    "Marvie": (T("Reads books and watches the stars", "Читает книги и смотрит на звёзды", "Liest Bücher und schaut die Sterne an"),
               T("Marvie is the starry-purple fairy. She reads books in the shade and knows the name of every star. A wise owl sits on her shelf.",
                 "Марви — звёздно-фиолетовая фея. Она читает книги в тени и знает имя каждой звезды. На её полке сидит мудрая сова.",
                 "Marvie ist die sternenlila Fee. Sie liest Bücher im Schatten und kennt den Namen jedes Sterns. Eine kluge Eule sitzt auf ihrem Regal.")),
    "Yselle": (T("Runs, jumps and plays ball", "Бегает, прыгает и играет в мяч", "Rennt, springt und spielt Ball"),
               T("Yselle is the sunny-yellow fairy. She runs races, flies her kite and plays with her puppy. Her house opens when the fairies help her.",
                 "Изель — солнечно-жёлтая фея. Она бегает наперегонки, запускает змея и играет со щенком. Её дом откроется, когда феи ей помогут.",
                 "Yselle ist die sonnengelbe Fee. Sie läuft um die Wette, lässt ihren Drachen steigen und spielt mit ihrem Welpen. Ihr Haus öffnet sich, wenn die Feen ihr helfen.")),
}

HOUSE = {
    "Quilla": T("Quilla's house", "Дом Квиллы", "Quillas Haus"), "Linnet": T("Linnet's house", "Дом Линнет", "Linnets Haus"),
    "Hazelle": T("Hazelle's house", "Дом Хазель", "Hazelles Haus"), "Marvie": T("Marvie's house", "Дом Марви", "Marvies Haus"),
    "Yselle": T("Yselle's house", "Дом Изель", "Yselles Haus"),
}
HOUSE_TEXT = {
    "Quilla": T("A pink house with a big mirror and a table for drawing.", "Розовый дом с большим зеркалом и столом для рисования.",
                "Ein rosa Haus mit einem großen Spiegel und einem Maltisch."),
    "Linnet": T("A blue house full of music, next to the lake.", "Голубой дом, полный музыки, у самого озера.",
                "Ein blaues Haus voller Musik, direkt am See."),
    "Hazelle": T("A green house with flower pots on every shelf.", "Зелёный дом с цветочными горшками на каждой полке.",
                 "Ein grünes Haus mit Blumentöpfen auf jedem Regal."),
    "Marvie": T("A purple house with books, a telescope and a gomoku board on the wall.",
                "Фиолетовый дом с книгами, телескопом и доской для гомоку на стене.",
                "Ein lila Haus mit Büchern, einem Fernrohr und einem Gomoku-Brett an der Wand."),
    "Yselle": T("A sunny yellow house. It stays shut until the fairies open it together.",
                "Солнечный жёлтый дом. Он закрыт, пока феи не откроют его вместе.",
                "Ein sonnengelbes Haus. Es bleibt zu, bis die Feen es gemeinsam öffnen."),
}

SECTIONS = [T("Fairies", "Феи", "Feen"), T("Houses", "Дома", "Häuser"), T("The world", "Мир фей", "Die Welt"),
            T("Games", "Игры", "Spiele"), T("Coming soon", "Скоро", "Bald")]

WORLD = [
    (T("Grumvok", "Грумвок", "Grumvok"), T("A grumpy little raincloud", "Ворчливая тучка", "Eine grummelige kleine Regenwolke"),
     T("Grumvok drains the colours from the shared room. Play games and finish tasks to bring every colour back!",
       "Грумвок забирает цвета из общей комнаты. Играй и выполняй задания, чтобы вернуть все цвета!",
       "Grumvok saugt die Farben aus dem Gemeinschaftsraum. Spiele und erledige Aufgaben, um alle Farben zurückzuholen!"), "Marvie"),
    (T("Wispcall", "Виспкол", "Wispcall"), T("The fairies' phone", "Телефон фей", "Das Telefon der Feen"),
     T("Wispcall tells you about the place where your fairy stands and starts its games.",
       "Виспкол рассказывает о месте, где стоит твоя фея, и запускает игры.",
       "Wispcall erzählt dir von dem Ort, an dem deine Fee steht, und startet seine Spiele."), "Linnet"),
    (T("The computer", "Компьютер", "Der Computer"), T("Episodes, news and pictures", "Серии, новости и рисунки", "Folgen, Neuigkeiten und Bilder"),
     T("On the computer you can watch episodes, read the news, look at fan art and read this encyclopedia.",
       "На компьютере можно смотреть серии, читать новости, смотреть рисунки и читать эту энциклопедию.",
       "Am Computer kannst du Folgen schauen, Neuigkeiten lesen, Fan-Art ansehen und dieses Lexikon lesen."), "Quilla"),
    (T("Rainbow", "Радуга", "Regenbogen"), T("Seven colours after the rain", "Семь цветов после дождя", "Sieben Farben nach dem Regen"),
     T("When the rain stops and the sun comes out, a rainbow shines over the shared room.",
       "Когда дождь кончается и выходит солнце, над общей комнатой сияет радуга.",
       "Wenn der Regen aufhört und die Sonne herauskommt, leuchtet ein Regenbogen über dem Gemeinschaftsraum."), "Hazelle"),
]

GAMES = [
    (T("Match-3", "Три в ряд", "Drei gewinnt"), T("Swap sweets, three in a row!", "Меняй сладости, три в ряд!", "Tausche Süßigkeiten, drei in einer Reihe!")),
    (T("Gomoku", "Гомоку", "Gomoku"), T("Five stones in a line win.", "Пять камней в ряд — победа.", "Fünf Steine in einer Reihe gewinnen.")),
    (T("Memo", "Мемо", "Memo"), T("Find the pairs of cards.", "Найди пары карточек.", "Finde die Kartenpaare.")),
    (T("Jigsaw puzzle", "Пазл", "Puzzle"), T("Put the pieces of a picture together.", "Собери картинку из кусочков.", "Setze die Teile eines Bildes zusammen.")),
    (T("Dobble", "Доббль", "Dobble"), T("Spot the picture two cards share.", "Найди картинку, общую для двух карточек.", "Finde das Bild, das zwei Karten gemeinsam haben.")),
]


def item(kind, title, text="", order=0, picture=None, thumbnail=None, data=None):
    rec = {"type": kind, "title": title, "text": text, "order": order}
    images = {}
    if picture is not None:
        images["picture"] = picture
    if thumbnail is not None:
        images["thumbnail"] = thumbnail
    if images:
        rec["images"] = images
    if data:
        rec["data"] = data
    return rec


def build(resources):
    pics = Pictures(resources)
    wall_ids = [pics.wall(f, hz, **opts) for f, hz, _, _, _, opts in WALL]
    news_ids = [pics.add(scene(H_FULL, f, shrink_to(pics.big[f], 150), friends=[pics.small[o] for o in FAIRIES if o != f][:2]))
                for _, f, _, _, _ in NEWS]
    main_pic = pics.add(scene(H_FULL, "Quilla", shrink_to(pics.small["Quilla"], 80),
                              friends=[pics.small["Linnet"], pics.small["Hazelle"]]))
    fairy_pic = {f: wall_ids[[w[0] for w in WALL].index(f)][0] for f in FAIRIES}

    content, news = {}, {}
    for lang in LANGS:
        wall = []
        for k, ((fairy, hz, show, text, author, _), (pic, th)) in enumerate(zip(WALL, wall_ids)):
            data = {"author": author, "horizontal": "true" if hz else "false"}
            if show:
                data["showroom"] = "true"
            wall.append(item("fanart", NAMES[fairy][lang], text[lang], k + 1, pic, th, data))
        lore = []
        order = [0]

        def add(kind, title, text="", short="", picture=None, section=None, lst=None):
            order[0] += 1
            data = {}
            if short:
                data["ShortDescription"] = short
            if section is not None:
                data["SectionID"] = str(section)
            if lst is not None:
                data["ListID"] = str(lst)
            lore.append(item(kind, title, text, order[0], picture, None, data or None))

        main = T("Welcome to the fairy encyclopedia!", "Добро пожаловать в энциклопедию фей!", "Willkommen im Feenlexikon!")
        add("main", T("Fairy encyclopedia", "Энциклопедия фей", "Feenlexikon")[lang],
            T("Here you can read about the five fairies, their houses and their world. Choose a section on the left!",
              "Здесь можно прочитать о пяти феях, их домах и их мире. Выбери раздел слева!",
              "Hier kannst du über die fünf Feen, ihre Häuser und ihre Welt lesen. Wähle links einen Bereich!")[lang],
            main[lang], main_pic)
        section_text = [T("Meet the five fairies.", "Познакомься с пятью феями.", "Lerne die fünf Feen kennen."),
                        T("Every fairy has a house of her own.", "У каждой феи есть свой дом.", "Jede Fee hat ihr eigenes Haus."),
                        T("Friends, helpers and wonders.", "Друзья, помощники и чудеса.", "Freunde, Helfer und Wunder."),
                        T("The games the fairies play.", "Игры, в которые играют феи.", "Die Spiele der Feen."),
                        T("More pages are on their way.", "Новые страницы уже в пути.", "Weitere Seiten sind unterwegs.")]
        for k, s in enumerate(SECTIONS):
            add("section", s[lang], section_text[k][lang], "", None, k + 1)
        for f in FAIRIES:
            short, text = FAIRY_ARTICLES[f]
            add("article", NAMES[f][lang], text[lang], short[lang], fairy_pic[f], 1)
        add("list", T("The five houses", "Пять домов", "Die fünf Häuser")[lang],
            T("Tap a house to read about it.", "Нажми на дом, чтобы прочитать о нём.", "Tippe auf ein Haus, um mehr zu lesen.")[lang],
            "", None, 2, 1)
        add("article", T("The shared room", "Общая комната", "Der Gemeinschaftsraum")[lang],
            T("The big round room where all the fairies meet, play games and look at the photo wall.",
              "Большая круглая комната, где встречаются все феи, играют и смотрят на фотостену.",
              "Der große runde Raum, in dem sich alle Feen treffen, spielen und die Fotowand anschauen.")[lang],
            T("Where the fairies meet", "Где встречаются феи", "Wo sich die Feen treffen")[lang], news_ids[0], 2)
        for f in FAIRIES:
            # Quilla's house is listed in the section as well as in the list of houses.
            add("article", HOUSE[f][lang], HOUSE_TEXT[f][lang], NAMES[f][lang], fairy_pic[f], 2 if f == "Quilla" else None, 1)
        for title, short, text, f in WORLD:
            add("article", title[lang], text[lang], short[lang], fairy_pic[f], 3)
        for title, text in GAMES:
            add("article", title[lang], text[lang], "", None, 4)
        content[lang] = {"zone_wall": wall, "lorebook": lore}
        news[lang] = [{"date": d, "title": t[lang], "text": x[lang], "description": desc[lang], "url": "", "image": pic}
                      for (d, _, t, desc, x), pic in zip(NEWS, news_ids)]
    doc = {"content": content, "news": news}
    return json.dumps(doc, ensure_ascii=False, indent=1, sort_keys=False) + "\n", pics.files


# ---- the running contest: entries by made-up players, each with her posted photo ----

CONTEST_FIRST_ID = 101
FAIRY_IDS = {"Quilla": 1, "Linnet": 2, "Hazelle": 3, "Marvie": 4, "Yselle": 5}
# (nickname, fairy, clothes set, hair, start hearts, hearts now)
ENTRIES = [
    ("Snowdrop", "Quilla", 2, 1, 12, 40), ("Bluebell", "Linnet", 1, 0, 8, 25), ("Marigold", "Hazelle", 3, 2, 5, 17),
    ("Pippa", "Marvie", 2, 1, 6, 14), ("Rosie", "Yselle", 1, 2, 4, 12), ("Clover", "Quilla", 3, 0, 3, 11),
    ("Daisy", "Linnet", 2, 2, 5, 9), ("Willow", "Hazelle", 1, 1, 2, 8), ("Poppy", "Marvie", 3, 0, 1, 6),
    ("Hazel", "Yselle", 2, 1, 2, 5), ("Juniper", "Quilla", 1, 2, 0, 3), ("Maple", "Linnet", 3, 1, 1, 2),
]
PHOTO = (160, 160)


def photo(fairy, sprite, k):
    """The square posting photo: the fairy on her podium over a soft backdrop."""
    w, h = PHOTO
    sky, ground, accent = THEME[fairy]
    c = Canvas(w, h, (1.0, 0.88, 0.94, 1.0))
    c.ellipse(w * 0.5, h * 0.42, w * 0.46, h * 0.42, sky + (1.0,))
    for i in range(5):  # sparkles, a different sky for each entry
        x = (i * 41 + k * 23 + 13) % w
        y = (i * 29 + k * 17 + 9) % (h // 2)
        c.ellipse(x, y, 2.4, 2.4, (1.0, 1.0, 1.0, 0.9))
    c.ellipse(w * 0.5, h * 0.93, w * 0.34, h * 0.07, accent + (1.0,))
    c.ellipse(w * 0.5, h * 0.91, w * 0.3, h * 0.05, ground + (1.0,))
    sw, sh, _ = sprite
    paste(c, sprite, (w - sw) // 2, h - sh - 10)
    return c.png()


def contest_seed(resources):
    """contest.json and its photos: {id: png}."""
    pics = Pictures(resources)
    files, entries = {}, []
    for k, (nick, fairy, clothes, hair, start, hearts) in enumerate(ENTRIES):
        image_id = CONTEST_FIRST_ID + k
        files[image_id] = photo(fairy, shrink_to(pics.big[fairy], PHOTO[1] - 18), k)
        look = {"HairsIndex": hair, "ClothesSetProductId": "%s_set_%d" % (fairy.lower(), clothes)}
        entries.append({"nickname": nick, "fayId": FAIRY_IDS[fairy], "startHearts": start, "heartsCount": hearts,
                        "imageId": image_id, "fashionData": json.dumps(look, sort_keys=True)})
    doc = {
        "ContestName": "Winter ball looks",
        "ContestAppName": "1",
        "ContestDesc": "Dress your fairy for the winter ball and collect hearts.",
        "ContestData": "{\"Date\": \"2026-12-31\"}",
        "dateStart": "2026-12-01T00:00:00Z",
        "dateRegisterEnd": "2027-01-10T00:00:00Z",
        "dateEnd": "2027-01-15T00:00:00Z",
        "rewards": {
            "1": "{\"CurrencySoft\": \"500\", \"Dress\": \"winter_gown\"}",
            "2": "{\"CurrencySoft\": \"300\"}",
            "3": "{\"CurrencySoft\": \"200\"}",
            "default": "{\"CurrencySoft\": \"50\"}",
        },
        "entries": entries,
    }
    return json.dumps(doc, indent=2) + "\n", files


def write_all(resources, seed_dir):
    """Writes the seed into seed_dir; returns the written paths relative to it."""
    contest_text, contest_files = contest_seed(resources)
    os.makedirs(os.path.join(seed_dir, "postimages"), exist_ok=True)
    with open(os.path.join(seed_dir, "contest.json"), "w", encoding="utf-8") as f:
        f.write(contest_text)
    written = ["contest.json"]
    for i, png in sorted(contest_files.items()):
        rel = "postimages/%d.png" % i
        with open(os.path.join(seed_dir, rel), "wb") as f:
            f.write(png)
        written.append(rel)
    text, files = build(resources)
    os.makedirs(os.path.join(seed_dir, "images"), exist_ok=True)
    written.append("media.json")
    with open(os.path.join(seed_dir, "media.json"), "w", encoding="utf-8") as f:
        f.write(text)
    for i, png in sorted(files.items()):
        rel = "images/%d.png" % i
        with open(os.path.join(seed_dir, rel), "wb") as f:
            f.write(png)
        written.append(rel)
    return written
