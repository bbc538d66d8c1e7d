/*
 * Drives the localized text and image components and the sound button against a small resources
 * folder written to disk, with two languages and three tiny pictures. The fixture points the
 * engine at that folder and selects English. Each test then puts elements on the canvas, steps so
 * that their components start, and reads back what the text, image or audio system holds. A
 * language change goes through the Localization singleton and is expected to reach existing
 * components within the call, without another step.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/UiTestSupport.h"
#include "core/Localization.h"
#include "core/LocalizationImage.h"
#include "core/LocalizationText.h"
#include "core/SoundButton.h"
#include "core/SoundController.h"
#include "engine/SettingsStore.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Selectable.h"

using namespace Engine;
using namespace Project::App;

namespace {

class LocalizedComponentsTest : public UiTest::UiFixture {
protected:
    void SetUp() override {
        // The folders come first because an ofstream does not create directories: opening a file
        // in a missing one fails without an exception, and the test would run without
        // translations.
        std::filesystem::create_directories(resources_.path() + "/Localization");
        std::filesystem::create_directories(resources_.path() + "/Pictures");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything reads it.
        std::ofstream(resources_.path() + "/Localization/GameLocalize.json") << R"({
            "locales": {"en": "English", "ru": "Russian"},
            "localization": {
              "English": {"localizeItems": {"hello": "Hello", "coins": "You have {0} coins", "flag": "Pictures/FlagEn"}},
              "Russian": {"localizeItems": {"hello": "Privet", "coins": "U tebya {0} monet", "flag": "Pictures/FlagRu"}}
            }})";
        for (const char* name : {"FlagEn", "FlagRu", "banner"})
            Texture2D(2, 2).SavePNG(resources_.path() + "/Pictures/" + name + ".png");
        UiFixture::SetUp();
        Application::SetResourcesPath(resources_.path());
        SettingsStore::SetString("selectedLanguage", "en");
        canvas_ = UiTest::MakeCanvas();
    }
    Text* MakeText(const char* authored) {
        auto* go = UiTest::MakeElement("Label", canvas_, {0, 0}, {200, 40});
        auto* t = go->AddComponent<Text>();
        t->text = authored;
        return t;
    }
    TestSupport::TempDir resources_;
    GameObject* canvas_ = nullptr;
};

TEST_F(LocalizedComponentsTest, TextsFollowTheLanguageWithTheirParameters) {
    Text* authored = MakeText("hello");
    authored->gameObject()->AddComponent<LocalizationText>();
    // The empty text cannot serve as a key, so this label gets its key in code. "You have {0}
    // coins" with the parameter "12" becomes "You have 12 coins".
    Text* keyed = MakeText("");
    auto* coins = keyed->gameObject()->AddComponent<LocalizationText>();
    coins->SetLocalizationKey("coins");
    coins->SetParameters({"12"});
    Text* missing = MakeText("no_such_key");
    missing->gameObject()->AddComponent<LocalizationText>();
    Step();
    EXPECT_EQ(authored->text, "Hello") << "the authored text is the key";
    EXPECT_EQ(keyed->text, "You have 12 coins");
    EXPECT_EQ(missing->text, "no_such_key") << "a missing translation shows the key";

    Localization::Instance()->ChangeLanguage("ru");
    EXPECT_EQ(authored->text, "Privet");
    EXPECT_EQ(keyed->text, "U tebya 12 monet") << "parameters stay until replaced";
    coins->SetParameters({"3"});
    EXPECT_EQ(keyed->text, "U tebya 3 monet");

    // Re-localizing reads the key from what the text shows now.
    authored->text = "coins";
    authored->gameObject()->GetComponent<LocalizationText>()->ReLocalize();
    // The placeholder stays visible because this component was never given parameters.
    EXPECT_EQ(authored->text, "U tebya {0} monet");

    Text* plain = MakeText("");
    Localization::Instance()->LocalizeText(plain, "hello", "-");
    EXPECT_EQ(plain->text, "Privet");
    // The last argument is the fallback: "hello" is found and gives "Privet", while "nothing" has
    // no entry and gives "-".
    Localization::Instance()->LocalizeText(plain, "nothing", "-");
    EXPECT_EQ(plain->text, "-");

    // Parameters set before the first frame take the authored text as the key.
    Text* early = MakeText("coins");
    early->gameObject()->AddComponent<LocalizationText>()->SetParameters({"5"});
    EXPECT_EQ(early->text, "U tebya 5 monet");
}

TEST_F(LocalizedComponentsTest, ImagesShowTheSpriteAtTheTranslatedPath) {
    auto* img = UiTest::MakeImage("Flag", canvas_, {0, 0}, {50, 50});
    auto* flag = img->gameObject()->AddComponent<LocalizationImage>();
    flag->localizationKey = "flag";
    auto* banner = UiTest::MakeImage("Banner", canvas_, {0, 0}, {50, 50});
    banner->gameObject()->AddComponent<LocalizationImage>()->localizationKey = "Pictures/banner";
    auto* none = UiTest::MakeImage("None", canvas_, {0, 0}, {50, 50});
    none->gameObject()->AddComponent<LocalizationImage>()->localizationKey = "Pictures/missing";
    // Starting with a real sprite makes the later check meaningful: a null afterwards means the
    // component cleared it, not that it was never set.
    none->sprite = Sprite::Create(Texture2D::whiteTexture());
    Step();
    ASSERT_TRUE(img->sprite);
    EXPECT_EQ(img->sprite->path, "Pictures/FlagEn");
    ASSERT_TRUE(banner->sprite) << "a key without translation is the path itself";
    EXPECT_EQ(banner->sprite->path, "Pictures/banner");
    EXPECT_FALSE(none->sprite) << "no sprite at the path shows none";

    Localization::Instance()->ChangeLanguage(false);
    EXPECT_EQ(Localization::Instance()->Locale(), "ru");
    EXPECT_EQ(img->sprite->path, "Pictures/FlagRu");
}

TEST_F(LocalizedComponentsTest, ASoundButtonPlaysAClickThroughTheSoundService) {
    auto* sounds = GameObject::Build("Sounds", [](GameObject& root) {
        root.AddComponent<AudioSource>();
        root.AddComponent<SoundController>();
    });
    Step();
    auto* img = UiTest::MakeImage("Play", canvas_, {0, 0}, {100, 100});
    img->gameObject()->AddComponent<Button>();
    auto* sb = img->gameObject()->AddComponent<SoundButton>();
    auto click = AudioClip::Create("click", 100, 1, 1000);
    sb->clips = {click};
    // The test never assigns this field and no frame has run since, so the component must have
    // found the Button beside it when it was added.
    ASSERT_TRUE(sb->button);
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 0);
    Click(UiTest::At(0, 0));
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 1);
    EXPECT_EQ(SoundController::Instance()->gameObject(), sounds);

    // Gone with its object: the button's click no longer reaches it.
    GameObject::Destroy(sb);
    Step(8);
    // The first click has to be over by now. Only from a count of 0 would a voice started by the
    // next call be noticed.
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 0);
    // The event is invoked directly, so the result depends on the listener alone and not on
    // whether a tap hits the button.
    img->gameObject()->GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 0);
}

}  // namespace
