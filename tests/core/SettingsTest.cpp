/*
 * Checks the settings screen, the settings popup and the support mail against a fully booted game.
 * Each test starts from English as the saved language, opens the panel or popup, changes its
 * controls, and then compares three places: the captions on screen, the stored preferences and the
 * live services. Stored values are read through a fresh SettingsPrefs, so a change that stayed in
 * memory would be noticed. The last fixture repeats part of this with simulated taps, which also
 * covers the layout and the input path.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "MenuFixture.h"
#include "core/Localization.h"
#include "core/NotificationManager.h"
#include "core/PrefsData.h"
#include "character/SelectController.h"
#include "core/menus/LobbyController.h"
#include "core/SoundController.h"
#include "core/popups/PopupManager.h"
#include "core/settings/PopupSettingsView.h"
#include "core/settings/SettingsController.h"
#include "core/settings/SupportMail.h"
#include "core/widgets/ToggleButton.h"
#include "engine/Resources.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/ui/Graphic.h"

using namespace Engine;
using namespace Project::App;

namespace {

class SettingsTest : public MenuTest::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // Stored before Boot, so the game comes up in English. The tests that step through the
        // languages count from there.
        SettingsStore::SetString("selectedLanguage", "en");
        menu = Boot();
        // The next line follows this pointer, so a failed boot has to end SetUp here.
        ASSERT_NE(menu, nullptr);
        panel = menu->View()->UISettingsController.get();
    }
    static SettingsPrefs& Settings() { return PrefsData::Instance()->Settings(); }
    // The raw stored text, so that two snapshots can be compared for any write at all.
    static std::string Stored() { return SettingsStore::GetString("Settings"); }
    // Opens the panel and runs its first frame.
    SettingsView* Open() {
        menu->ShowSettings();
        Runtime::Step();
        return panel->View();
    }
    MainMenuController* menu = nullptr;
    SettingsController* panel = nullptr;
};

TEST_F(SettingsTest, TheFirstFrameShowsTheSavedValuesAndSavesNothing) {
    // Each number is different, so a slider wired to the wrong preference shows up.
    Settings().Volume = 30;
    Settings().MusicVolume = 70;
    Settings().Sensitivity = 5;
    Settings().IsNotification = false;
    // Taken after the preferences were changed and before the panel opens, so a later difference
    // can only come from opening it.
    const std::string before = Stored();
    const float volume = SoundController::Instance()->Volume();
    const float music = SoundController::Instance()->MusicVolume();

    SettingsView* v = Open();
    EXPECT_EQ(v->Sound->value(), 30);
    EXPECT_EQ(v->Music->value(), 70);
    EXPECT_EQ(v->Sensivity->value(), 5);
    // A caption is a space, a bullet, a space, then the number and a percent sign.
    EXPECT_EQ(v->SoundTitle->text, " \u2022 30%");
    EXPECT_EQ(v->MusicTitle->text, " \u2022 70%");
    EXPECT_EQ(v->SensivityTitle->text, " \u2022 5%");
    EXPECT_FALSE(v->NotificationToggle->isOn());
    EXPECT_EQ(Stored(), before);
    // Filling in the sliders must not act like a player moving them: the sound service keeps its
    // earlier volume although the slider shows 30.
    EXPECT_EQ(SoundController::Instance()->Volume(), volume);
    EXPECT_EQ(SoundController::Instance()->MusicVolume(), music);
}

TEST_F(SettingsTest, SliderValuesAreSavedTruncatedAndSentToTheSoundService) {
    SettingsView* v = Open();
    // Lets the sliders hold fractions. With whole numbers on, the values below could not tell
    // truncation from rounding.
    for (Slider* s : {v->Sound.get(), v->Music.get(), v->Sensivity.get()}) s->wholeNumbers = false;
    v->Sound->set_value(49.9f);
    v->Music->set_value(75.5f);
    v->Sensivity->set_value(12.7f);
    EXPECT_EQ(v->SoundTitle->text, " \u2022 49.9%");
    EXPECT_EQ(v->MusicTitle->text, " \u2022 75.5%");

    // Read back from the store, not from memory.
    SettingsPrefs stored;
    stored.Load();
    // 49.9 is stored as 49, not 50. The caption above still shows the fraction.
    EXPECT_EQ(stored.Volume, 49);
    EXPECT_EQ(stored.MusicVolume, 75);
    EXPECT_EQ(stored.Sensitivity, 12);
    // The sound service gets the untruncated share: 49.9 / 100 = 0.499, where the stored 49 would
    // give 0.49.
    EXPECT_NEAR(SoundController::Instance()->Volume(), 0.499f, 1e-6);
    EXPECT_NEAR(SoundController::Instance()->MusicVolume(), 0.755f, 1e-6);
}

TEST_F(SettingsTest, TurningNotificationsOffSavesItAndCancelsWhatIsPending) {
    SettingsView* v = Open();
    // The toggle has to start on, or switching it off below would be no change and would prove
    // nothing.
    ASSERT_TRUE(v->NotificationToggle->isOn());
    // Due 600 seconds from now, so it is still pending when the toggle is switched off.
    NotificationManager::Instance()->UpdateNotifications(
        "push_local_contest_stop", Project::Utils::DateTime::FromTimePoint(Time::UtcNow()).AddSeconds(600),
        NotificationManager::ContestEnd);
    ASSERT_EQ(LocalNotifications::Scheduled().size(), 1u);

    v->NotificationToggle->set_isOn(false);
    SettingsPrefs stored;
    stored.Load();
    EXPECT_FALSE(stored.IsNotification);
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());

    v->NotificationToggle->set_isOn(true);
    // Reloads into the same object, which held false until now, so true can only have come from
    // the store.
    stored.Load();
    EXPECT_TRUE(stored.IsNotification);
}

TEST_F(SettingsTest, TheLanguageButtonStepsThroughTheLanguagesAndEveryTextFollows) {
    Open();
    auto* header = panel->gameObject()->transform().Find("Panel/Header")->gameObject()->GetComponent<Text>();
    // Looked up by path while the settings panel is open and the lobby is hidden. The label is
    // needed later to see when a hidden text is translated.
    auto* lobbyLabel = menu->View()->UILobbyController->gameObject()->transform().Find("BtnSelect/Label");
    ASSERT_NE(header, nullptr);
    ASSERT_NE(lobbyLabel, nullptr);
    Engine::Text* lobbyButton = lobbyLabel->gameObject()->GetComponent<Engine::Text>();
    EXPECT_EQ(header->text, "Settings");

    // Three presses go en, ru, ge and back to en, so the list wraps round at its end.
    panel->OnBtnChangeLang();
    EXPECT_EQ(Localization::Instance()->Locale(), "ru");
    EXPECT_EQ(header->text, "\u041d\u0430\u0441\u0442\u0440\u043e\u0439\u043a\u0438");
    EXPECT_EQ(SettingsStore::GetString("selectedLanguage"), "ru");
    // A hidden panel's texts follow once it shows.
    menu->ShowLobby();
    // The lobby needs a frame after being shown. From then on it is visible, and the checks below
    // find its label changed without another step.
    Runtime::Step();
    EXPECT_EQ(lobbyButton->text,
              "\u0412\u044b\u0431\u0435\u0440\u0438 \u0441\u0432\u043e\u044e \u0444\u0435\u044e");

    panel->OnBtnChangeLang();
    EXPECT_EQ(Localization::Instance()->Locale(), "ge");
    EXPECT_EQ(header->text, "Einstellungen");
    EXPECT_EQ(lobbyButton->text, "W\u00e4hle deine Fee");

    panel->OnBtnChangeLang();
    EXPECT_EQ(Localization::Instance()->Locale(), "en");
    EXPECT_EQ(header->text, "Settings");
    EXPECT_EQ(lobbyButton->text, "Choose your fairy");
}

TEST_F(SettingsTest, PopupLanguageButtonsFormAGroupAndApplyTheirLocale) {
    GameObject* canvas = GameObject::Find("PopupCanvas");
    ASSERT_NE(canvas, nullptr);
    // Made straight from its template under the popup canvas that Boot created, without going
    // through the menu.
    GameObject* root = Resources::Instantiate(PopupSettingsView::TemplatePath, canvas);
    auto* popup = root->GetComponent<PopupSettingsView>();
    // Changed before Show, because the slider takes its value from the preferences when the popup
    // opens.
    Settings().Volume = 20;
    popup->Show();
    Runtime::Step();
    EXPECT_EQ(popup->Sound->value(), 20);
    EXPECT_EQ(popup->SoundTitle->text, " \u2022 20%");
    EXPECT_TRUE(popup->En->IsOn());
    EXPECT_FALSE(popup->Ru->IsOn());

    // Lighting one button must both apply its locale and put out the one lit before.
    popup->Ru->Toggle();
    EXPECT_EQ(Localization::Instance()->Locale(), "ru");
    EXPECT_FALSE(popup->En->IsOn());
    popup->Ru->Toggle();  // the lit one: nothing happens
    EXPECT_TRUE(popup->Ru->IsOn());
    popup->Ger->Toggle();
    EXPECT_EQ(Localization::Instance()->Locale(), "ge");
    EXPECT_FALSE(popup->Ru->IsOn());
    popup->En->Toggle();
    EXPECT_EQ(Localization::Instance()->Locale(), "en");
    EXPECT_FALSE(popup->Ru->IsOn());
    EXPECT_FALSE(popup->Ger->IsOn());

    // Opened again in a language saved before (German is chosen on the phone),
    // only that language's button is lit.
    for (const char* locale : {"ru", "ge"}) {
        SCOPED_TRACE(locale);
        // A full restart, not just a reopened popup. It leaves every earlier object pointer stale:
        // root and popup are fetched again below, while menu and panel still belong to the first
        // boot and must not be used after this.
        Runtime::Shutdown();
        // Has to be written before Boot, which picks up the saved language.
        SettingsStore::SetString("selectedLanguage", locale);
        ASSERT_NE(Boot(), nullptr);
        root = Resources::Instantiate(PopupSettingsView::TemplatePath, GameObject::Find("PopupCanvas"));
        popup = root->GetComponent<PopupSettingsView>();
        popup->Show();
        Runtime::Step();
        EXPECT_EQ(popup->Ru->IsOn(), std::string(locale) == "ru");
        EXPECT_EQ(popup->Ger->IsOn(), std::string(locale) == "ge");
        EXPECT_FALSE(popup->En->IsOn());
    }
}

TEST_F(SettingsTest, SupportMailCarriesTheAppAndDeviceFacts) {
    EXPECT_EQ(SupportMail::Subject("ru"), "Feedback: Lumora 1.0.0 (RU)");
    // Only the language part of the locale is used: "en-GB" gives EN.
    EXPECT_EQ(SupportMail::Subject("en-GB"), "Feedback: Lumora 1.0.0 (EN)");

    // The cases below change TZ for the whole process, so the old value is kept for later tests.
    // It is copied into a string because setenv may invalidate the pointer from getenv.
    const char* oldTz = std::getenv("TZ");
    const std::string saved = oldTz ? oldTz : "";
    // POSIX zone strings count hours west of Greenwich, so the sign is reversed: "EST5" is five
    // hours behind. The text has a fixed "UTC+" before a signed whole hour, giving "UTC+-5", and
    // minutes are dropped, so both -5:30 and -5:45 give "UTC+5".
    struct Case {
        const char* tz;
        const char* suffix;
    } cases[] = {{"UTC0", " UTC+0"}, {"EST5", " UTC+-5"}, {"IST-5:30", " UTC+5"}, {"NPT-5:45", " UTC+5"}};
    for (const auto& c : cases) {
        ::setenv("TZ", c.tz, 1);
        ::tzset();
        // A fixed moment keeps the text independent of the clock of the machine running the test.
        const std::string text = SupportMail::LocalTimeText(1'800'000'000);
        // Guards the subtraction below. The sizes are unsigned, so a text shorter than the suffix
        // would wrap to a huge start position.
        ASSERT_GE(text.size(), std::string(c.suffix).size());
        EXPECT_EQ(text.substr(text.size() - std::string(c.suffix).size()), c.suffix) << c.tz;
    }
    // Here oldTz only tells whether the variable existed. If it did not, it is removed again
    // instead of being left with an empty value.
    if (oldTz)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();

    const std::string body = SupportMail::Body(1'800'000'000);
    // Ties the test to a Linux build. For the language only the label is checked, as its value
    // depends on the machine.
    EXPECT_NE(body.find("System: Linux"), std::string::npos);
    EXPECT_NE(body.find("Language: "), std::string::npos);

    panel->OnSendMail();
    ASSERT_EQ(opened.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test;
    // the body after it is left open. The subject must arrive percent-encoded, with ":" as %3A,
    // spaces as %20 and brackets as %28 and %29.
    EXPECT_EQ(opened[0].rfind("mailto:support@example.invalid?subject=Feedback%3A%20Lumora%201.0.0%20%28EN%29&body=", 0), 0u)
        << opened[0];
}

}  // namespace

namespace {

// Screen point at a share of the element's width, at its middle height.
Vector2 PointOn(Component* c, float share) {
    // Corner 0 to corner 3 spans the width and corner 0 to corner 1 the height. With x from 100 to
    // 300, a share of 0.75 gives 100 + 200 * 0.75 = 250.
    Vector3 corners[4];
    c->GetComponent<RectTransform>()->GetWorldCorners(corners);
    return {corners[0].x + (corners[3].x - corners[0].x) * share, (corners[0].y + corners[1].y) / 2};
}

class SettingsTapTest : public SettingsTest {
protected:
    void Tap(Vector2 p) {
        Input::SimulateMouseDown(p);
        // Press and release each get a frame of their own, so the input code sees both edges.
        Runtime::Step();
        Input::SimulateMouseUp(p);
        Runtime::Step();
    }
};

TEST_F(SettingsTapTest, APlayerTapsTheSliderAndTheLanguageButton) {
    // The way a player gets there: the bar ends, the carousel, the lobby, the settings.
    ASSERT_TRUE(StepUntil([&] { return !menu->loading; }));
    // Switched off directly, so the carousel is out of the way before the lobby is shown and
    // tapped.
    menu->View()->UISelectController->gameObject()->SetActive(false);
    menu->ShowLobby();
    Runtime::Step();
    auto* settingsButton = menu->View()->UILobbyController->gameObject()->transform().Find("BtnSettings")->gameObject();
    Tap(PointOn(settingsButton->GetComponent<Image>(), 0.5f));
    // The tap has to have opened the panel before anything on it can be tapped.
    ASSERT_TRUE(Shown(panel));
    EXPECT_FALSE(Shown(menu->View()->UILobbyController.get()));
    SettingsView* v = panel->View();
    Tap(PointOn(v->Music.get(), 0.75f));
    // Three quarters along a 0 to 100 slider is about 75. The checks after this use the value the
    // slider really took, so a small offset of the tap does not matter.
    EXPECT_NEAR(v->Music->value(), 75, 1);
    EXPECT_EQ(v->MusicTitle->text, SettingsController::Caption(v->Music->value()));
    SettingsPrefs stored;
    stored.Load();
    EXPECT_EQ(stored.MusicVolume, static_cast<int>(v->Music->value()));

    auto* language = panel->gameObject()->transform().Find("Panel/BtnLanguage")->gameObject()->GetComponent<Image>();
    Tap(PointOn(language, 0.5f));
    EXPECT_EQ(Localization::Instance()->Locale(), "ru");
}

}  // namespace
