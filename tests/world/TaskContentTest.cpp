// The packed task content of both events, and the task popup drawn with it.
#include <gtest/gtest.h>

#include <set>

#include "TaskFixture.h"
#include "TestSupport.h"
#include "core/AppData.h"
#include "app/GameSetup.h"
#include "core/Localization.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "core/menus/MenuUi.h"
#include "core/popups/PopupManager.h"
#include "engine/Resources.h"
#include "engine/render/Graphics.h"
#include "world/PopupTaskView.h"

using namespace Project::App;
using Engine::GameObject;
using Engine::Runtime;

namespace {

// Checks the packed task content against its configuration and draws the task popup with it. The
// fixture sets the resource folder before it registers and starts the game, so the real presets
// are loaded. The first test goes through both events from tasks to goals, texts and pictures. The
// second opens the popup on one event after the other and reads its rows, the credited reward and
// a pixel of the frame.
class TaskContentTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Application::SetResourcesPath(LUMORA_RESOURCES_DIR);
        RegisterGame();
        Start();
        ASSERT_TRUE(PrefsData::Instance()->IsLoaded);
    }
};

TEST_F(TaskContentTest, EveryTaskOfBothEventsIsFilledAndHasItsPicture) {
    for (auto event : {GameEventType::ColorRestoration, GameEventType::YselleHouse}) {
        const std::string name = Project::Utils::EnumToString(event);
        TaskPrefs& tasks = PrefsData::Instance()->Tasks(event);
        TaskConfig* config = tasks.Config();
        ASSERT_NE(config, nullptr) << name;
        EXPECT_EQ(tasks.TaskCount(), config->MaxTaskCount) << name;
        for (int i = 0; i < tasks.TaskCount(); ++i)
            EXPECT_EQ(static_cast<int>(tasks.Tasks()[i]->Goals.size()), config->GetMaxGoalsForTask(i)) << name << " " << i;
        // Together with the sizes per task this shows that the tasks use up the packed goals: the
        // places add up to as many as there are goals.
        EXPECT_EQ(tasks.AllGoals().size(), PresetsData::Instance()->TaskGoals.at(event).size())
            << name << ": every packed goal has its place";

        std::set<TaskGoalType> kinds;
        for (auto& goal : tasks.AllGoals()) {
            auto preset = goal->GetPreset();
            ASSERT_NE(preset, nullptr);
            kinds.insert(preset->Type);
            const std::string key = preset->DeskKey();
            EXPECT_NE(Localization::GetValue(key, ""), "") << name << ": no text for " << key;
        }
        // A set keeps one entry per kind however many goals share it, so this counts different
        // kinds and not goals.
        EXPECT_EQ(kinds.size(), 9u) << name << ": every mini-game kind with a slot";

        ASSERT_EQ(static_cast<int>(config->TaskPreviews.size()), config->MaxTaskCount) << name;
        for (auto& ref : config->TaskPreviews) {
            // The picture is resolved on a copy, not on the entry held by the config.
            SpriteRef picture = ref;
            EXPECT_NE(picture.GetAsset(), nullptr) << name << ": preview " << ref.Guid;
        }
    }
}

TEST_F(TaskContentTest, TheTaskPopupIsDrawnWithThePackedContent) {
    for (auto event : {GameEventType::ColorRestoration, GameEventType::YselleHouse})
        PrefsData::Instance()->Tasks(event).NextTask();
    // The list is copied but its pointers lead to the same goals the popup shows, so the count set
    // here is seen there and the reward flag can be read back later.
    auto goals = PrefsData::Instance()->Tasks(GameEventType::ColorRestoration).CurrentTask()->Goals;
    ASSERT_EQ(goals.size(), 1u);
    goals[0]->Count = goals[0]->MaxCount();
    Runtime::StepSeconds(0.7f);  // the menu is up

    auto* popup = TaskTest::MakeTaskPopup(false);
    ASSERT_NE(popup, nullptr);
    // The Yselle tab is opened first, so the full goal of the colour event is still uncredited
    // when its own tab opens below.
    popup->Show(GameEventType::YselleHouse);
    Runtime::StepSeconds(0.3f);
    EXPECT_TRUE(Engine::Graphics::SaveScreenshot(LUMORA_BINARY_DIR "/task-popup-yselle.png"));
    auto& tab = *popup->tabs[1].get();
    ASSERT_EQ(tab.items.size(), 2u);
    EXPECT_EQ(tab.items[0]->deskText->text, "Play match-3, level 1");
    EXPECT_NE(tab.preview->sprite, nullptr);

    popup->ShowEvent(popup->tabs[0].get());
    // Longer than the half second after which the reward is credited.
    Runtime::StepSeconds(0.7f);
    EXPECT_TRUE(Engine::Graphics::SaveScreenshot(LUMORA_BINARY_DIR "/task-popup-colors.png"));
    EXPECT_TRUE(goals[0]->IsGetReward) << "credited half a second after the tab opened";
    EXPECT_TRUE(popup->tabs[0]->ApplyReadyRoot->activeInHierarchy());

    // The preview's middle is the picture, not the frame's plain colour.
    Engine::RenderTexture& frame = Engine::Graphics::shownFrame();
    const Engine::Color32 middle = frame.PixelAt(640 - 300, 360);
    // Fails only when all three channels are above their limits: (240, 225, 245) counts as the
    // plain frame, while (240, 200, 245) passes as picture.
    EXPECT_FALSE(middle.r > 235 && middle.g > 220 && middle.b > 240) << "the task picture is drawn";

    // In Russian the rows follow the language.
    Localization::Instance()->ChangeLanguage(Localization::RussianLocale);
    // Shown again after the change of language; tab still refers to the same tab object, so its
    // first row must now carry the new text.
    popup->Show(GameEventType::YselleHouse);
    Runtime::StepFrames(2);
    EXPECT_EQ(tab.items[0]->deskText->text, "Сыграй в «Три в ряд», уровень 1");
    EXPECT_TRUE(Engine::Graphics::SaveScreenshot(LUMORA_BINARY_DIR "/task-popup-ru.png"));
}

}  // namespace
