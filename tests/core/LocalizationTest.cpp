/*
 * Checks the localization table: loading its JSON file, choosing and cycling languages, formatting
 * texts and refreshing registered components. A typical test writes a small file into a temporary
 * resources folder, sets the saved language where it matters, and only then asks for the shared
 * table, because the first lookup loads it. A language change refreshes the components, which read
 * their texts back through that same table, and then raises the event. The last test uses the
 * project's own resources instead and compares its English and Russian keys.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Localization.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"

using namespace Engine;
using namespace Project::App;

namespace {

// Shows the translation of its key, like the text components do.
class ShownText : public LocalizedComponent {
public:
    // Several components may share one order list, which then shows the sequence of their
    // refreshes. The component keeps a plain pointer, so the list must outlive it.
    explicit ShownText(Kind kind = Kind::Text, std::vector<std::string>* order = nullptr)
        : LocalizedComponent(kind), order_(order) {}
    std::string key;
    std::string shown;
    void Refresh() override {
        shown = Localization::Instance()->GetValueByKey(key, key);
        if (order_) order_->push_back(key);
    }

private:
    std::vector<std::string>* order_;
};

class LocalizationTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set before the scene starts, so that the run looks in the temporary folder from the
        // beginning.
        Application::SetResourcesPath(resources_.path());
        StartWithScenes({"Main"});
    }
    // May be called again to replace the file, since opening the stream empties it. The stream is
    // a temporary that closes at the end of the statement, so the text is written out before the
    // next lookup.
    void WriteFile(const std::string& text) {
        std::filesystem::create_directories(resources_.path() + "/Localization");
        std::ofstream(resources_.path() + "/Localization/GameLocalize.json") << text;
    }
    // Languages in this order, each with code = lower-case first letters and one text "hello".
    static std::string File(const std::string& locales, const std::string& languages) {
        // Both arguments are pasted in as finished JSON members without escaping. Their order in
        // the string becomes the file order that cycling depends on.
        return "{\"locales\":{" + locales + "},\"localization\":{" + languages + "}}";
    }
    static std::string Language(const std::string& name, const std::string& hello) {
        return "\"" + name + "\":{\"localizeItems\":{\"hello\":\"" + hello + "\"}}";
    }
    static std::string EnRu() {
        return File(R"("en":"English","ru":"Russian")", Language("English", "Hello") + "," + Language("Russian", "Privet"));
    }
    TestSupport::TempDir resources_;
};

TEST_F(LocalizationTest, LooksUpKeysWithDefaultsAndFormatsPlaceholders) {
    // The single backslash escapes put real tabs and line breaks into the file, between members
    // and inside "raw", where JSON does not allow them. The doubled one in "lines" reaches the
    // file as a backslash and an n, so removing raw characters leaves it alone and the parser
    // turns it into a line break.
    WriteFile("{\"locales\":{\"en\":\"English\"},\n\"localization\":{\"English\":{\"localizeItems\":{"
              "\"count\":\"{0} of {1}\",\t\"lines\":\"one\\ntwo\",\"raw\":\"a\tb\nc\"}}}}");
    SettingsStore::SetString("selectedLanguage", "en");
    EXPECT_EQ(Localization::GetValue("count", "?"), "{0} of {1}") << "the first lookup makes and loads the table";
    auto& table = *Localization::Instance();
    EXPECT_EQ(table.GetValueByKey("missing", "fallback"), "fallback");
    // The index operator takes no default, so a missing key gives an empty string.
    EXPECT_EQ(table["missing"], "");
    EXPECT_EQ(table["lines"], "one\ntwo") << "an escaped line break survives";
    EXPECT_EQ(table["raw"], "abc") << "raw tabs and line breaks are taken out before parsing";

    struct Case {
        std::string text;
        std::vector<std::string> parameters;
        std::string expected;
    } cases[] = {
        {"{0} of {1}", {"3", "5"}, "3 of 5"},
        {"{1}{0}{1}", {"a", "b"}, "bab"},
        {"level {0:D2}", {"7"}, "level 07"},
        {"{0:D2}:{1:D2}:{2:D2}", {"25", "0", "9"}, "25:00:09"},
        {"{0:D1} : {1:D2}", {"-3", "123"}, "-3 : 123"},
        {"{0:F2}", {"2.5"}, "2.50"},
        {"{0:D2} {1:X4} {2:D2}", {"x", "7", "1.5"}, "x 7 1.5"},  // not numbers, other formats: as given
        {"{0} and {1}", {"only"}, "only and {1}"},
        {"{{0}} = {0}", {"x"}, "{0} = x"},
        {"{name} {", {"x"}, "{name} {"},
        {"no placeholders", {}, "no placeholders"},
    };
    // D2 pads whole numbers to two digits, so 7 gives 07 and 0 gives 00, while 123 is not cut and
    // −3 keeps its sign. An index without a parameter stays as written, as does a brace that opens
    // no numbered placeholder; doubled braces give single ones.
    for (auto& c : cases) EXPECT_EQ(Localization::Format(c.text, c.parameters), c.expected) << c.text;
}

// The cycle finds the current language, takes the one after it in the file, wrapping at the end,
// and looks up that language's code. From "c" in A, B, C it wraps to A and gives "a". The unlisted
// "zz" counts as being at English, so the next is "ru".
TEST_F(LocalizationTest, CyclingFollowsTheFileOrder) {
    struct Case {
        std::string file;
        std::string saved;
        std::string expected;
    } cases[] = {
        {EnRu(), "en", "ru"},
        {EnRu(), "ru", "en"},
        {File(R"("a":"A","b":"B","c":"C")", Language("A", "1") + "," + Language("B", "2") + "," + Language("C", "3")),
         "c", "a"},
        {File(R"("a":"A","b":"B","c":"C")", Language("A", "1") + "," + Language("B", "2") + "," + Language("C", "3")),
         "a", "b"},
        // A saved locale the file does not list starts the cycle at the first language.
        {EnRu(), "zz", "ru"},
        // Language names match ignoring case when finding the current one.
        {File(R"("en":"english","ru":"Russian")", Language("English", "Hello") + "," + Language("Russian", "Privet")),
         "en", "ru"},
    };
    for (auto& c : cases) {
        // A fresh run per file: packed resources are cached for the run.
        Runtime::Shutdown();
        WriteFile(c.file);
        Start();
        SettingsStore::SetString("selectedLanguage", c.saved);
        auto& table = *Localization::Instance();
        table.ChangeLanguage(false);
        EXPECT_EQ(table.Locale(), c.expected) << c.saved;
        // The new code is stored as well as applied, so a later launch starts with it.
        EXPECT_EQ(SettingsStore::GetString("selectedLanguage"), c.expected);
    }
}

// Klingon comes after Russian in the file, but no locale names it. Cycling on from "ru" therefore
// finds no code to switch to.
TEST_F(LocalizationTest, CyclingToALanguageWithoutACodeKeepsTheLocaleButStillRefreshes) {
    WriteFile(File(R"("en":"English","ru":"Russian")",
                   Language("English", "Hello") + "," + Language("Russian", "Privet") + "," + Language("Klingon", "nuqneH")));
    SettingsStore::SetString("selectedLanguage", "ru");
    auto& table = *Localization::Instance();
    auto* text = GameObject::Create("Label")->AddComponent<ShownText>();
    text->key = "hello";
    Runtime::Step();
    EXPECT_EQ(text->shown, "Privet");
    // Cleared so that the text found at the end can come only from a new refresh.
    text->shown.clear();
    std::vector<std::string> raised;
    table.OnChangeLanguage.Add([&](std::string locale) { raised.push_back(locale); });
    table.ChangeLanguage(false);
    EXPECT_EQ(table.Locale(), "ru");
    EXPECT_EQ(raised, std::vector<std::string>{"ru"});
    EXPECT_EQ(text->shown, "Privet") << "refreshed even though nothing changed";
}

TEST_F(LocalizationTest, LocaleCodesResolveToLanguageNames) {
    WriteFile(EnRu());
    auto& table = *Localization::Instance();
    LogCapture log;
    // The whole code is tried first, then the first two letters of a five-letter code, and then
    // English is used. "de" and "deu" both end at English and differ in whether a message is
    // logged.
    EXPECT_EQ(table.LocaleToLanguage("ru"), "Russian");
    EXPECT_EQ(table.LocaleToLanguage("ru-RU"), "Russian") << "five letters fall back to the first two";
    EXPECT_EQ(table.LocaleToLanguage("de"), "English");
    // Has to come before the "deu" lookup, which does log this message.
    EXPECT_FALSE(log.Contains("Language not Found")) << "two letters give English quietly";
    EXPECT_EQ(table.LocaleToLanguage("deu"), "English");
    EXPECT_TRUE(log.Contains("Language not Found deu"));

    // An unlisted locale uses the English record.
    table.ChangeLanguage("ge");
    // The locale stays as it was asked for while the language names the record in use, so the two
    // need not belong together.
    EXPECT_EQ(table.Locale(), "ge");
    EXPECT_EQ(table.Language(), "English");
    EXPECT_EQ(table["hello"], "Hello");
}

// A failed load is not remembered as final. The lookup that finds the new file still returns its
// default, and the one after it returns the text, so a caller who wants the translation has to ask
// again.
TEST_F(LocalizationTest, WithoutTheFileEveryLookupGivesItsDefaultAndTriesAgain) {
    SettingsStore::SetString("selectedLanguage", "en");
    EXPECT_EQ(Localization::GetValue("hello", "def"), "def");
    EXPECT_EQ(Localization::GetValue("hello", "def"), "def");
    EXPECT_FALSE(Localization::Instance()->hasLocalizations);
    WriteFile(EnRu());
    EXPECT_EQ(Localization::GetValue("hello", "def"), "def") << "this lookup loads the file";
    EXPECT_EQ(Localization::GetValue("hello", "def"), "Hello");
}

TEST_F(LocalizationTest, ALanguageChangeRefreshesRegisteredComponentsBeforeTheEvent) {
    WriteFile(EnRu());
    SettingsStore::SetString("selectedLanguage", "en");
    std::vector<std::string> order;
    // Registered in the order image, text, 3D text; refreshed 3D texts first, then texts, then images.
    auto* image = GameObject::Create("Picture")->AddComponent<ShownText>(LocalizedComponent::Kind::Image, &order);
    image->key = "image";
    auto* text = GameObject::Create("Label")->AddComponent<ShownText>(LocalizedComponent::Kind::Text, &order);
    text->key = "hello";
    auto* mesh = GameObject::Create("Sign")->AddComponent<ShownText>(LocalizedComponent::Kind::TextMesh, &order);
    mesh->key = "mesh";
    auto* unknown = GameObject::Create("Other")->AddComponent<ShownText>();
    unknown->key = "no_such_key";
    Runtime::Step();
    EXPECT_EQ(text->shown, "Hello") << "refreshed on its first frame";
    EXPECT_EQ(unknown->shown, "no_such_key") << "a missing translation shows the key";

    auto& table = *Localization::Instance();
    // Holds the two components of kind Text; the image and the 3D text are not counted here.
    ASSERT_EQ(table.AllLocalizedText.size(), 2u);
    GameObject::Destroy(unknown->gameObject());
    // The step lets the destruction go through before the list is counted.
    Runtime::Step();
    EXPECT_EQ(table.AllLocalizedText.size(), 1u) << "a destroyed component leaves its list";

    std::string shownWhenRaised;
    // Reads the text instead of the locale it is given: finding the Russian text here shows that
    // the refresh came before the event.
    table.OnChangeLanguage.Add([&](std::string) { shownWhenRaised = text->shown; });
    // Drops the entries left by the refreshes on the first frame.
    order.clear();
    table.ChangeLanguage("ru");
    EXPECT_EQ(text->shown, "Privet");
    EXPECT_EQ(shownWhenRaised, "Privet");
    EXPECT_EQ(order, (std::vector<std::string>{"mesh", "hello", "image"}));

    // The choice is saved and used at the next launch.
    EXPECT_EQ(SettingsStore::GetString("selectedLanguage"), "ru");
    // Ends the run, so the Russian text afterwards must come from the saved code. The table
    // reference and component pointers taken earlier must not be used past this point.
    Runtime::Shutdown();
    StartWithScenes({"Main"});
    EXPECT_EQ(Localization::GetValue("hello"), "Privet");
}

// A rule may name an alignment or give its number: Left is 0 and Right is 2, so the first rule
// turns 0 into 2, and the second turns 2 into 0. Alignment 1 has no rule and comes back unchanged,
// as does 0 for English, which has no rules.
TEST_F(LocalizationTest, AlignmentRulesMapByNameOrNumber) {
    WriteFile(R"({"locales":{"en":"English","he":"Hebrew"},"localization":{"English":{},
        "Hebrew":{"rules":{"alignments":{"Left":"Right","2":"0"}},"localizeItems":{}}}})");
    auto& table = *Localization::Instance();
    table.ChangeLanguage("en");
    EXPECT_EQ(table.MapAlignment(0), 0) << "no rules";
    table.ChangeLanguage("he");
    EXPECT_EQ(table.MapAlignment(0), 2);
    EXPECT_EQ(table.MapAlignment(2), 0);
    EXPECT_EQ(table.MapAlignment(1), 1);
}

TEST_F(LocalizationTest, ThePackedFileHasEveryKeyInEnglishAndRussian) {
    Application::SetResourcesPath(LUMORA_RESOURCES_DIR);
    auto& table = *Localization::Instance();
    // Reads the file again from the path just set, whatever the table held before.
    table.ReLoad();
    ASSERT_TRUE(table.hasLocalizations);
    const KeyValueLocalize* en = table.localizations.localization.Find("English");
    const KeyValueLocalize* ru = table.localizations.localization.Find("Russian");
    // Stops the test here if either language is missing, since both pointers are followed below.
    ASSERT_TRUE(en && ru);
    for (auto& [key, value] : en->localizeItems) {
        EXPECT_TRUE(ru->localizeItems.count(key)) << key;
        EXPECT_FALSE(value.empty()) << key;
    }
    // The loop shows that the English keys are all in Russian; equal sizes then rule out extra
    // Russian keys.
    EXPECT_EQ(en->localizeItems.size(), ru->localizeItems.size());
    for (const char* key : {"local_push_task_is_ready_text_1", "local_push_task_is_ready_text_2",
                            "push_local_contest_stop", "push_local_contest_likes_recover",
                            "alert_internet_error_title", "menu_item_unlock_title"})
        EXPECT_TRUE(en->localizeItems.count(key)) << key;
    EXPECT_EQ(*table.localizations.locales.Find("ru"), "Russian");
}

}  // namespace
