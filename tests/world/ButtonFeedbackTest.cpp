// Every button a player can press answers with its pressed look and the
// click sound: in the menu and in the room with all of its popups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/SelectController.h"
#include "core/MenuFixture.h"
#include "core/SceneLoader.h"
#include "core/SoundButton.h"
#include "engine/Find.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

using namespace Project::App;

namespace {

std::string PathOf(Engine::GameObject* go) {
    std::string path = go->name();
    for (Engine::GameObject* p = go->parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

Engine::Vector2 Middle(Engine::Component* c) {
    Engine::Vector3 corners[4];
    c->GetComponent<Engine::RectTransform>()->GetWorldCorners(corners);
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

class ButtonFeedbackTest : public MenuTest::MenuFixture {
protected:
    // Buttons, shown or not yet, that would press silently.
    static std::vector<std::string> SilentButtons() {
        std::vector<std::string> silent;
        for (Engine::Button* b : Engine::FindObjectsOfType<Engine::Button>(true))
            if (!b->GetComponent<SoundButton>()) silent.push_back(PathOf(b->gameObject()));
        return silent;
    }
    static Engine::Button* Find(const std::string& name) {
        for (Engine::Button* b : Engine::FindObjectsOfType<Engine::Button>())
            if (b->gameObject()->name() == name) return b;
        return nullptr;
    }
    // Holds the pointer down on the button: true while it shows its pressed
    // look; then lets go. Counts the voices the press started.
    bool PressAndRelease(Engine::Button* button, int& voices) {
        Engine::Canvas::ForceUpdateCanvases();
        const Engine::Vector2 at = Middle(button);
        auto* image = dynamic_cast<Engine::Image*>(button->targetGraphic.get());
        if (!image) image = button->GetComponent<Engine::Image>();
        if (!image) return false;
        const Engine::Color idle = image->color;
        const int before = Engine::AudioSystem::ActiveVoiceCount();
        Engine::Input::SimulateMouseDown(at);
        Engine::Runtime::Step();
        // The darker picture where the skin has one, else a darker tint.
        const bool pressedLook = button->isPressed() && (button->pressedSprite ? image->sprite == button->pressedSprite
                                                                               : image->color.r < idle.r);
        Engine::Input::SimulateMouseUp(at);
        Engine::Runtime::Step();
        voices = Engine::AudioSystem::ActiveVoiceCount() - before;
        return pressedLook;
    }
};

TEST_F(ButtonFeedbackTest, EveryButtonOfTheMenuAndTheRoomClicksAndLooksPressed) {
    MainMenuController* menu = Boot();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(StepUntil([&] { return Shown(menu->View()->UISelectController.get()); }, 5));
    EXPECT_EQ(SilentButtons(), std::vector<std::string>{});

    // A skinned button swaps to its darker picture while held and clicks when let go.
    Engine::Button* toLobby = Find("BtnMenu");
    ASSERT_NE(toLobby, nullptr);
    ASSERT_NE(toLobby->pressedSprite, nullptr);
    int voices = 0;
    EXPECT_TRUE(PressAndRelease(toLobby, voices));
    EXPECT_EQ(voices, 1);

    SceneLoader::Instance()->LoadScene(SceneType::RoomBase, 0, ActionAfterLoadSceneType::None);
    ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "RoomBase" && !Shown(SceneLoader::Instance()); }, 5));
    Engine::Runtime::Step();
    EXPECT_EQ(SilentButtons(), std::vector<std::string>{});

    // The wallet's coins are a button too: tinted while held, a click when let go.
    Engine::Button* coins = nullptr;
    for (Engine::Button* b : Engine::FindObjectsOfType<Engine::Button>())
        if (b->gameObject()->name() == "CurrencySoft") coins = b;
    ASSERT_NE(coins, nullptr);
    EXPECT_TRUE(PressAndRelease(coins, voices));
    EXPECT_EQ(voices, 1);
}

}  // namespace
