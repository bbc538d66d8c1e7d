#!/usr/bin/env python3
"""The fairy quiz: its preset (Presets/MiniGames/Test/FairyQuiz.json) and its
texts in the localization table, in English and Russian.

Question i (from 1) has the key tst_question_<i>; its answer for a fairy has
tst_answer_<fairy>_<i>. Every answer gives its fairy one point. The fairies'
choice and quiz-result descriptions and the choice screens' own texts are
written here too. Run it from anywhere; it rewrites only these entries.
"""
import json
import os

RES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")
FAIRIES = ["QUILLA", "LINNET", "HAZELLE", "MARVIE", "YSELLE"]

# (question, {fairy: answer}) as (English, Russian) pairs.
QUESTIONS = [
    (("What do you like to do on a sunny day?", "Чем ты любишь заниматься в солнечный день?"), {
        "QUILLA": ("Draw pictures and make pretty things", "Рисовать и мастерить красивые вещи"),
        "LINNET": ("Sing songs by the lake", "Петь песни у озера"),
        "HAZELLE": ("Pick flowers in the garden", "Собирать цветы в саду"),
        "YSELLE": ("Run, jump and play ball", "Бегать, прыгать и играть в мяч"),
        "MARVIE": ("Read a book in the shade", "Читать книжку в тени"),
    }),
    (("Which pet would you like?", "Какого питомца ты хочешь?"), {
        "QUILLA": ("A fluffy white kitten", "Пушистого белого котёнка"),
        "LINNET": ("A little songbird", "Маленькую певчую птичку"),
        "HAZELLE": ("A friendly hedgehog", "Дружелюбного ёжика"),
        "YSELLE": ("A playful puppy", "Весёлого щенка"),
        "MARVIE": ("A wise owl", "Мудрую сову"),
    }),
    (("What is your favourite colour?", "Какой твой любимый цвет?"), {
        "QUILLA": ("Pink", "Розовый"),
        "LINNET": ("Sky blue", "Небесно-голубой"),
        "HAZELLE": ("Leaf green", "Зелёный, как листик"),
        "YSELLE": ("Sunny yellow", "Солнечно-жёлтый"),
        "MARVIE": ("Starry purple", "Звёздно-фиолетовый"),
    }),
    (("What would you take on a trip?", "Что ты возьмёшь в путешествие?"), {
        "QUILLA": ("My prettiest dress", "Самое красивое платье"),
        "LINNET": ("A little flute", "Маленькую флейту"),
        "HAZELLE": ("Seeds to plant", "Семена, чтобы их посадить"),
        "YSELLE": ("A ball and a kite", "Мяч и воздушного змея"),
        "MARVIE": ("A map of the stars", "Карту звёздного неба"),
    }),
    (("What makes you happy?", "Что тебя радует?"), {
        "QUILLA": ("A new hairstyle", "Новая причёска"),
        "LINNET": ("A beautiful song", "Красивая песня"),
        "HAZELLE": ("A rainbow after the rain", "Радуга после дождя"),
        "YSELLE": ("Winning a race", "Победа в забеге"),
        "MARVIE": ("A shooting star", "Падающая звезда"),
    }),
]

# The choice screen's description and the quiz result's, per fairy.
DESCRIPTIONS = {
    "quilla": (("Quilla loves pretty dresses, bright colours and drawing.",
                "Квилла любит красивые платья, яркие цвета и рисовать."),
               ("Like Quilla, you love to make everything around you beautiful!",
                "Как и Квилла, ты любишь делать всё вокруг красивым!")),
    "linnet": (("Linnet sings with the birds and dreams by the water.",
                "Линнет поёт вместе с птицами и мечтает у воды."),
               ("Like Linnet, you love music and quiet dreams!",
                "Как и Линнет, ты любишь музыку и мечтать!")),
    "hazelle": (("Hazelle looks after the flowers and every little animal.",
                 "Хазель заботится о цветах и о каждом зверьке."),
                ("Like Hazelle, you love nature and are kind to every creature!",
                 "Как и Хазель, ты любишь природу и бережёшь всё живое!")),
    "yselle": (("Yselle is always ready for games and adventures.",
                "Изель всегда готова к играм и приключениям."),
               ("Like Yselle, you are full of energy and love adventures!",
                "Как и Изель, ты любишь игры, движение и приключения!")),
    "marvie": (("Marvie reads the stars and knows lots of secrets.",
                "Марви читает звёзды и знает много тайн."),
               ("Like Marvie, you love to find out new things and solve riddles!",
                "Как и Марви, ты любишь узнавать новое и разгадывать загадки!")),
}

SCREEN_TEXTS = {
    "tst_question": ("Question", "Вопрос"),
    "menu_quiz_start": ("Start", "Начать"),
    "menu_quiz_previous": ("Previous", "Предыдущий"),
    "menu_quiz_again": ("Try again", "Ещё раз"),
    "menu_test_selection": ("The quiz found your fairy", "Тест нашёл твою фею"),
    "menu_simple_selection": ("Your fairy", "Твоя фея"),
    "menu_swipe_hint": ("Swipe to meet all the fairies", "Листай, чтобы увидеть всех фей"),
    "menu_tap_hint": ("Tap me!", "Нажми на меня!"),
    "menu_library_hint": ("Swipe to turn, then tap a fairy", "Покрути фей и нажми на одну из них"),
}


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def save(path, data, ascii_only):
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(data, indent=2, ensure_ascii=ascii_only) + "\n")


def main():
    preset = {
        "QuestionKeyPrefix": "tst_question_",
        "AnswerKeyPrefix": "tst_answer_",
        "FeyPresets": ["Presets/Models/Group1/" + f.capitalize() for f in FAIRIES],
        "Questions": [],
    }
    texts = dict(SCREEN_TEXTS)
    for i, (question, answers) in enumerate(QUESTIONS, start=1):
        qkey = preset["QuestionKeyPrefix"] + str(i)
        texts[qkey] = question
        item = {"QuestionKey": qkey, "Answers": []}
        for fairy in FAIRIES:
            akey = "%s%s_%d" % (preset["AnswerKeyPrefix"], fairy.lower(), i)
            texts[akey] = answers[fairy]
            item["Answers"].append({"AnswerKey": akey, "AnswerType": fairy, "AnswerScore": 1})
        preset["Questions"].append(item)
    for name, (desc, desc2) in DESCRIPTIONS.items():
        texts["fairy_desc_" + name] = desc
        texts["fairy_desc2_" + name] = desc2
    save(os.path.join(RES, "Presets", "MiniGames", "Test", "FairyQuiz.json"), preset, True)

    loc_path = os.path.join(RES, "Localization", "GameLocalize.json")
    loc = load(loc_path)
    english = loc["localization"]["English"]["localizeItems"]
    russian = loc["localization"]["Russian"]["localizeItems"]
    for key, (en, ru) in texts.items():
        english[key] = en
        russian[key] = ru
    save(loc_path, loc, False)


if __name__ == "__main__":
    main()
