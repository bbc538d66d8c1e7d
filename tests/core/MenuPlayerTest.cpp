// The menus as a new player meets them: taps and keys through the event
// system, one frame at a time, and what the frames show.
#include <gtest/gtest.h>

#include <algorithm>

#include "MenuFixture.h"
#include "backend/LumoraWebRequest.h"
#include "backend/WWWUtils.h"
#include "character/SelectController.h"
#include "core/AppData.h"
#include "core/PresetsData.h"
#include "core/SoundController.h"
#include "core/menus/LobbyController.h"
#include "core/popups/PopupDefaultView.h"
#include "core/popups/PopupDisconnectView.h"
#include "core/popups/PopupManager.h"
#include "core/popups/PopupPendingView.h"
#include "character/LibraryController.h"
#include "character/TestController.h"
#include "core/settings/SettingsController.h"
#include "media/GalleryController.h"
#include "picturegames/PaintingController.h"
#include "core/settings/SupportMail.h"
#include "core/widgets/LoadingView.h"
#include "engine/SettingsStore.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/ui/FrameRecord.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "online/PopupNickNameView.h"

using namespace Engine;
using namespace Project::App;

namespace {

// Matches only at the very start of the text, since rfind with position 0 looks nowhere else:
// "menu_play" counts as raw, "Main menu_play" does not. A key without one of these prefixes goes
// unnoticed, so a new key family has to be added to the list.
bool IsRawKey(const std::string& text) {
    for (const char* prefix : {"menu_", "fairy_name_", "lbl_", "title_", "desc_", "alert_"})
        if (text.rfind(prefix, 0) == 0) return true;
    return false;
}

// Adds real taps and keys to the menu fixture and a recorder that looks at the texts of each
// frame. The recorder only gathers what it finds; a test fails on it only if it checks rawKeys
// itself.
class MenuPlayerTest : public MenuTest::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // Every frame is checked for raw keys as it is drawn.
        FrameRecord::Start("", [this](const FrameRecordFrame& f) {
            for (const auto& t : f.texts)
                if (IsRawKey(t.text)) rawKeys.push_back(t.path + " = " + t.text);
        });
    }
    // The recorder's callback holds a pointer to this fixture and writes into rawKeys, so it is
    // stopped while both still exist.
    void TearDown() override {
        FrameRecord::Stop();
        MenuFixture::TearDown();
    }

    // Returns null both when the menu never comes up and when the carousel does not show within 5
    // seconds of game time, so each caller asserts the result before using it.
    MainMenuController* BootToTheFairyChoice() {
        MainMenuController* m = Boot();
        if (!m) return nullptr;
        if (!StepUntil([&] { return Shown(m->View()->UISelectController.get()); }, 5)) return nullptr;
        return m;
    }
    // Splits at the first slash: for "MainMenuCanvas/UISelect/BtnMenu" the root is
    // "MainMenuCanvas" and the rest is looked up below it. Without a slash the whole path is the
    // root's name. A part that does not exist gives null.
    static GameObject* Find(const std::string& path) {
        const size_t slash = path.find('/');
        GameObject* root = GameObject::Find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        Transform* t = root->transform().Find(path.substr(slash + 1));
        return t ? t->gameObject() : nullptr;
    }
    // Corners 0 and 2 lie on a diagonal, so their midpoint is the centre: (10, 20) and (110, 60)
    // give (60, 40). The object must have a RectTransform.
    static Vector2 Centre(GameObject* go) {
        Vector3 c[4];
        go->GetComponent<RectTransform>()->GetWorldCorners(c);
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
    // A tap as a finger makes it: down in one frame, up in the next.
    void TapAt(Vector2 p) {
        // Down and up need a frame each, or the pressed state would never be seen by the event
        // system. The second step has handled the release, so callers can check the outcome right
        // away.
        Input::SimulateMouseDown(p);
        Runtime::Step();
        Input::SimulateMouseUp(p);
        Runtime::Step();
    }
    // Aims at a position and not at the object, so whatever lies on top receives the tap, as it
    // would for a player. A failed assertion here leaves only this helper; the calling test is
    // marked as failed but goes on.
    void Tap(const std::string& path) {
        GameObject* go = Find(path);
        ASSERT_NE(go, nullptr) << path;
        ASSERT_TRUE(go->activeInHierarchy()) << path;
        TapAt(Centre(go));
    }
    // Press and release are queued in separate frames, like a tap, so one call is one complete key
    // stroke.
    void Key(KeyCode key) {
        Input::QueueKey(key, true);
        Runtime::Step();
        Input::QueueKey(key, false);
        Runtime::Step();
    }
    void BackKey() { Key(KeyCode::Escape); }
    // The text carries no target, so a test taps the input field first to give it the focus.
    void Type(const std::string& text) {
        Input::QueueText(text);
        Runtime::Step();
    }
    // The menu's full-screen panels that the last frame showed.
    static std::vector<std::string> MenuPanels() {
        std::vector<std::string> out;
        for (const auto& p : FrameRecord::Capture().panels)
            if (p.canvas == "MainMenuCanvas") out.push_back(p.name);
        return out;
    }
    // Steps, checking after each frame that at most one menu panel shows.
    void StepChecking(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            Runtime::Step();
            auto panels = MenuPanels();
            // Stops at the first bad frame and prints the names of the panels that overlapped.
            ASSERT_LE(panels.size(), 1u) << ::testing::PrintToString(panels);
        }
    }
    // The popup is returned whether or not it is showing, so a test can fetch the pointer once and
    // ask Shown for its state later.
    template <class T>
    static T* Popup() {
        return PopupManager::Instance()->GetRegisteredPopup<T>();
    }
    std::vector<std::string> rawKeys;
};

const char* kSession = R"({"id":"dev-1","sessionId":"s-1"})";

TEST_F(MenuPlayerTest, OneMenuPanelAtATimeThroughTheNicknamePaths) {
    script = [](const std::string& u) -> std::optional<std::string> {
        if (u.find("/auth/xuser") != std::string::npos) return kSession;
        if (u.find("/user") != std::string::npos) return R"({"nickname":"Kit"})";
        return std::nullopt;
    };
    MainMenuController* menu = BootToTheFairyChoice();
    ASSERT_NE(menu, nullptr);
    auto* nick = Popup<PopupNickNameView>();
    auto* message = Popup<PopupDefaultView>();
    ASSERT_TRUE(nick && message);

    enum class Way { SavedThenYes, ClosedWithX, EscapeOnSaved };
    // Every round begins on the carousel with a tap on its menu button, so the checks at the end
    // of a round are also the precondition of the next one.
    for (Way way : {Way::SavedThenYes, Way::ClosedWithX, Way::EscapeOnSaved}) {
        SCOPED_TRACE(static_cast<int>(way));
        Tap("MainMenuCanvas/UISelect/BtnMenu");
        ASSERT_TRUE(Shown(menu->View()->UILobbyController.get()));
        Tap("MainMenuCanvas/UILobby/BtnNickName");
        ASSERT_TRUE(StepUntil([&] { return Shown(nick); }, 2));
        // Closing with the X saves nothing, so no message popup is expected on this way. The other
        // two save a name and differ only in how the message is closed.
        if (way == Way::ClosedWithX) {
            Tap("PopupCanvas/PopupNickNameView(Clone)/Panel/BtnClose");
        } else {
            Tap("PopupCanvas/PopupNickNameView(Clone)/Panel/NickInput");
            Type("Pip");
            Tap("PopupCanvas/PopupNickNameView(Clone)/Panel/BtnOk");
            ASSERT_TRUE(StepUntil([&] { return Shown(message); }, 2));
            if (way == Way::SavedThenYes)
                Tap("PopupCanvas/PopupDefaultView(Clone)/Panel/BtnYes");
            else
                BackKey();
            EXPECT_FALSE(Shown(message));
        }
        // Exactly one is asked for here, because a moment with no panel at all would be as wrong
        // as two.
        EXPECT_EQ(MenuPanels().size(), 1u);
        // The launch goes on to the fairy choice, and only that shows.
        StepChecking(3);
        // StepChecking also accepts frames without any panel, so the carousel's return needs a
        // check of its own.
        ASSERT_TRUE(Shown(menu->View()->UISelectController.get()));
        EXPECT_FALSE(Shown(menu->View()->UILobbyController.get()));
    }
    // The popups lie over the carousel, and a tap falling through them could pick a fairy. The
    // setting still being absent shows that none did.
    EXPECT_EQ(SettingsStore::GetInt("characterId", -1), -1) << "no tap chose a fairy by the way";
    EXPECT_TRUE(rawKeys.empty()) << ::testing::PrintToString(rawKeys);
}

TEST_F(MenuPlayerTest, NoFrameShowsARawKey) {
    MainMenuController* menu = BootToTheFairyChoice();
    ASSERT_NE(menu, nullptr);
    // The order matters: each button is on the panel that the tap before it opened. The tour goes
    // from the carousel to the lobby, to the test, back to the lobby and on to the settings.
    for (const char* button : {"MainMenuCanvas/UISelect/BtnMenu", "MainMenuCanvas/UILobby/BtnTest",
                               "MainMenuCanvas/UITest/Panel/BtnBack", "MainMenuCanvas/UILobby/BtnSettings"})
        Tap(button);
    EXPECT_TRUE(Shown(menu->View()->UISettingsController.get()));
    EXPECT_TRUE(rawKeys.empty()) << ::testing::PrintToString(rawKeys);
}

TEST_F(MenuPlayerTest, TheBackKeyClosesTheUpperPopupElseActsAsTheBackButton) {
    MainMenuController* menu = BootToTheFairyChoice();
    ASSERT_NE(menu, nullptr);
    MainMenuView* v = menu->View();
    Tap("MainMenuCanvas/UISelect/BtnMenu");
    ASSERT_TRUE(Shown(v->UILobbyController.get()));

    struct Case {
        const char* button;
        Component* panel;
    } cases[] = {
        {"MainMenuCanvas/UILobby/BtnTest", v->UITestController.get()},
        {"MainMenuCanvas/UILobby/BtnSettings", v->UISettingsController.get()},
        {"MainMenuCanvas/UILobby/BtnLibrary", v->UILibraryController.get()},
        {"MainMenuCanvas/UILobby/BtnGallery", v->UIGalleryController.get()},
        {"MainMenuCanvas/UILobby/BtnPainting", v->UIPaintingController.get()},
    };
    // Each row starts and ends in the lobby, so the rows do not depend on one another.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Tap(c.button);
        ASSERT_TRUE(Shown(c.panel));
        BackKey();
        EXPECT_FALSE(Shown(c.panel));
        EXPECT_TRUE(Shown(v->UILobbyController.get()));
    }

    // A popup open over a panel: the key closes the popup only.
    Tap("MainMenuCanvas/UILobby/BtnSettings");
    auto* message = Popup<PopupDefaultView>();
    // Shown directly from code, since the test needs just any popup above an open panel.
    message->Show("Hello", "", false, nullptr);
    Runtime::Step();
    BackKey();
    EXPECT_FALSE(Shown(message));
    EXPECT_TRUE(Shown(v->UISettingsController.get()));
    BackKey();
    EXPECT_TRUE(Shown(v->UILobbyController.get()));

    // The lobby leads back to the fairy choice; there the key leaves for the
    // scene the player came from, and with none she stays.
    BackKey();
    EXPECT_TRUE(Shown(v->UISelectController.get()));
    BackKey();
    EXPECT_TRUE(Shown(v->UISelectController.get()));
    EXPECT_FALSE(PopupManager::Instance()->IsShowing());

    // The scene hub and an empty scene go back to the menu.
    for (const char* scene : {"Lumora1Menu", "MinigameMemo"}) {
        SCOPED_TRACE(scene);
        SceneLoader::Instance()->LoadScene(scene, 0);
        // The name alone is not enough: the scene can be active while the loader is still busy, so
        // the key waits until loading has ended too.
        ASSERT_TRUE(StepUntil([&] { return ActiveScene() == scene && !SceneLoader::Instance()->IsLoading(); }, 5));
        BackKey();
        ASSERT_TRUE(StepUntil([] { return ActiveScene() == "Start"; }, 5));
    }
}

TEST_F(MenuPlayerTest, AnEmptyNicknameMessageShowsAboveThePopupAndYesGoesBackToIt) {
    MainMenuController* menu = BootToTheFairyChoice();
    ASSERT_NE(menu, nullptr);
    // With a name already known, the popup is expected right after the tap. That is why it is
    // asserted below without stepping for a reply.
    AppData::Instance()->PlayerNickName = "Kit";
    Tap("MainMenuCanvas/UISelect/BtnMenu");
    Tap("MainMenuCanvas/UILobby/BtnNickName");
    auto* nick = Popup<PopupNickNameView>();
    auto* message = Popup<PopupDefaultView>();
    ASSERT_TRUE(Shown(nick));
    Tap("PopupCanvas/PopupNickNameView(Clone)/Panel/NickInput");
    Key(KeyCode::End);
    // The End key puts the caret behind the text, and three strokes then remove the three letters
    // of "Kit".
    for (int i = 0; i < 3; ++i) Key(KeyCode::Backspace);
    ASSERT_EQ(nick->NickInput->text(), "");
    Tap("PopupCanvas/PopupNickNameView(Clone)/Panel/BtnOk");
    ASSERT_TRUE(Shown(message));
    // What a tap on the message's Yes reaches is the message itself.
    GameObject* yes = Find("PopupCanvas/PopupDefaultView(Clone)/Panel/BtnYes");
    auto hits = EventSystem::current()->RaycastAll(Centre(yes));
    ASSERT_FALSE(hits.empty());
    // The first hit is the one that gets the tap. Both popups are on the same canvas, so this
    // checks that the message is drawn above the nickname popup and that nothing covers its
    // button.
    EXPECT_EQ(hits.front().gameObject, yes);
    TapAt(Centre(yes));
    EXPECT_FALSE(Shown(message));
    EXPECT_TRUE(Shown(nick)) << "back where the player was";
}

TEST_F(MenuPlayerTest, RequestsShowTheWaitingPopupThenTheResultOrTheConnectionPopup) {
    MainMenuController* menu = BootToTheFairyChoice();
    ASSERT_NE(menu, nullptr);
    auto* pending = Popup<PopupPendingView>();
    auto* disconnect = Popup<PopupDisconnectView>();
    ASSERT_TRUE(pending && disconnect);
    // With no name known, the tap on the nickname button has to ask the backend.
    AppData::Instance()->PlayerNickName = "";
    Tap("MainMenuCanvas/UISelect/BtnMenu");

    // A backend that does not answer: the player sees that she waits.
    transport->script = [](const WebRequestData&) {
        TestSupport::ScriptedTransport::Answer a;
        a.silent = true;
        return a;
    };
    Tap("MainMenuCanvas/UILobby/BtnNickName");
    // Runs the full half second, as the condition never holds; the waiting popup must still be up
    // at the end of it.
    StepUntil([] { return false; }, 0.5f);
    EXPECT_TRUE(Shown(pending));

    // No backend at all: the waiting ends in the connection popup, whose OK goes back.
    pending->Hide();
    script = nullptr;
    transport->script = [](const WebRequestData&) {
        TestSupport::ScriptedTransport::Answer a;
        a.result = WebResult::ConnectionError;
        a.code = 0;
        return a;
    };
    for (const char* way : {"lobby", "save progress"}) {
        SCOPED_TRACE(way);
        // Converted to a string because comparing two char pointers with == would compare
        // addresses and not the words.
        if (std::string(way) == "lobby") {
            Tap("MainMenuCanvas/UILobby/BtnNickName");
        } else {
            Tap("MainMenuCanvas/UILobby/BtnSaveProgress");
            Tap("MainMenuCanvas/UILoading/Save");
        }
        ASSERT_TRUE(StepUntil([&] { return Shown(disconnect); }, 2));
        EXPECT_FALSE(Shown(pending));
        Tap("PopupCanvas/PopupDisconnectView(Clone)/Panel/BtnClose");
        EXPECT_FALSE(Shown(disconnect));
        // Saving progress went through the loading view, so one more step back is needed to reach
        // the lobby, where both ways end and the next round begins.
        if (std::string(way) == "save progress") BackKey();
        EXPECT_TRUE(Shown(menu->View()->UILobbyController.get()));
    }

    // "Write to us" without a mail program says so.
    Engine::Platform::SetUrlOpener([](const std::string&) { return false; });
    Tap("MainMenuCanvas/UILobby/BtnSettings");
    Tap("MainMenuCanvas/UISettings/Panel/BtnMail");
    auto* message = Popup<PopupDefaultView>();
    ASSERT_TRUE(Shown(message));
    // The player must be able to write by other means, so the message has to contain a mail
    // address; the "@" stands for that.
    EXPECT_NE(message->descriptionText->text.find("@"), std::string::npos) << message->descriptionText->text;
}

TEST_F(MenuPlayerTest, APressedButtonLooksPressedAndClicks) {
    MainMenuController* menu = BootToTheFairyChoice();
    ASSERT_NE(menu, nullptr);
    // A known volume above zero, so that the voice check at the end does not hang on a stored
    // setting.
    SoundController::Instance()->SetVolume(0.5f);
    GameObject* button = Find("MainMenuCanvas/UISelect/BtnMenu");
    auto* image = button->GetComponent<Image>();
    const Color idle = image->color;
    // Other sounds may already be playing, so the count after the tap is compared with this one
    // and not with 0.
    const int voices = AudioSystem::ActiveVoiceCount();

    // Not done with TapAt, because the frame between press and release is what this test looks at.
    Input::SimulateMouseDown(Centre(button));
    Runtime::Step();
    // The sum of the three channels serves as brightness, so any darker tint passes, whatever its
    // exact colour.
    EXPECT_LT(image->color.r + image->color.g + image->color.b, idle.r + idle.g + idle.b) << "darker while held";
    bool recordedPressed = false;
    for (const auto& b : FrameRecord::Capture().buttons)
        if (b.path.find("UISelect/BtnMenu") != std::string::npos) recordedPressed = b.pressed;
    EXPECT_TRUE(recordedPressed);
    Input::SimulateMouseUp(Centre(button));
    Runtime::Step();
    EXPECT_EQ(image->color, idle);
    EXPECT_GT(AudioSystem::ActiveVoiceCount(), voices) << "the tap sound plays";
    EXPECT_TRUE(Shown(menu->View()->UILobbyController.get()));
}

TEST_F(MenuPlayerTest, AChosenFairysLaterLaunchesEndInTheRoomWithAWayBack) {
    // Stored before the boot, since the launch reads it to tell a returning player from a new one.
    // No script is set, so the version request fails and the launch goes on to the room.
    SettingsStore::SetInt("characterId", static_cast<int>(FeyType::HAZELLE));
    MainMenuController* menu = Boot();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "RoomBase" && !SceneLoader::Instance()->IsLoading(); }, 5));
    // Gives the first popup of the start chain time to open; otherwise the loop below could find
    // nothing and end too early.
    StepUntil([] { return false; }, 0.3f);
    // The start chain's popups close with the back key; then the room's own
    // Back leads to the menu.
    for (int i = 0; i < 8 && PopupManager::IsAlive() && PopupManager::Existing()->IsShowing(); ++i) {
        Key(KeyCode::Escape);
        // The next popup of the chain may open a little after the last one closed, so the loop
        // waits before it looks again.
        StepUntil([] { return false; }, 0.6f);
    }
    // A popup still open could catch the tap on the room's button, so the test stops here if one
    // is left.
    ASSERT_FALSE(PopupManager::IsAlive() && PopupManager::Existing()->IsShowing());
    Tap("RoomCanvas/Singleplayer/BtnBack");
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "Start"; }, 5));
}

TEST_F(MenuPlayerTest, AFailedVideoDownloadShowsTheConnectionPopup) {
    MainMenuController* menu = BootToTheFairyChoice();
    ASSERT_NE(menu, nullptr);
    // The hook is a callable that may be empty, and calling it unset would fail, so it is checked
    // first. The test then calls it in place of a failed download.
    ASSERT_TRUE(Project::Utils::WWWUtils::ShowDisconnectPopup) << "the game plugs the popup in";
    Project::Utils::WWWUtils::ShowDisconnectPopup("", "");
    Runtime::Step();
    EXPECT_TRUE(Shown(Popup<PopupDisconnectView>()));
}

// Needs no fixture and boots no game, as only the lookup by code is tested. "FR" shows that upper
// case is accepted, and "xx" that an unknown code comes back unchanged and not as an empty name.
TEST(SupportMailLanguage, TheDeviceLanguageIsNamedEvenWithoutItsTranslation) {
    struct Case {
        const char* code;
        const char* name;
    } cases[] = {{"de", "German"}, {"ru", "Russian"}, {"en", "English"}, {"FR", "French"}, {"xx", "xx"}};
    for (const auto& c : cases) EXPECT_EQ(SupportMail::LanguageName(c.code), c.name) << c.code;
}

}  // namespace
