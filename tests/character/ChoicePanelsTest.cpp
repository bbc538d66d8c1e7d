// The fairy choice screen's states and hints, the plain numbered list, and
// the salon menu's carousel, on the booted menu.
#include <gtest/gtest.h>

#include "character/CharacterModel.h"
#include "character/LibraryCharactersController.h"
#include "character/ModelPreset.h"
#include "character/SelectController.h"
#include "character/SelectMenuController.h"
#include "character/TestController.h"
#include "core/Localization.h"
#include "core/MenuFixture.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "core/menus/MenuUi.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

using namespace Engine;
using namespace Project::App;

namespace {

// Each test starts on a freshly booted menu that already shows the fairy choice screen. Tests hang
// extra parts on the views themselves when they need to watch them.
class ChoicePanelsTest : public MenuTest::MenuFixture {
protected:
    // The base SetUp has to run before the boot. A fatal assert here keeps the test body from
    // running, so the tests use menu without checking it for null.
    void SetUp() override {
        MenuFixture::SetUp();
        menu = BootToFairyChoice();
        ASSERT_NE(menu, nullptr);
    }
    // Makes a bare child object with a RectTransform. It carries no graphics, because the tests
    // read only its active flag or a component they add to it.
    static GameObject* Part(const char* name, GameObject* parent) {
        GameObject* go = GameObject::Create(name, parent);
        EnsureRectTransform(go);
        return go;
    }
    MainMenuController* menu = nullptr;
};

TEST_F(ChoicePanelsTest, TheChoiceScreenMovesBetweenItsPagesAndSwapsItsHints) {
    SelectController* select = menu->View()->UISelectController.get();
    SelectView* v = select->View();
    GameObject* page = v->InfoStart.get();
    // The list page's own parts, as a screen with a list of fairies has them.
    v->InfoResult = Part("InfoResult", select->gameObject());
    v->BackButton = Part("BackButton", select->gameObject());
    v->TestTutorFX = Part("TestTutorFX", select->gameObject());
    v->SelectTutorFX = Part("SelectTutorFX", select->gameObject());
    v->ResultTutorFX = Part("ResultTutorFX", select->gameObject());
    v->SelectTitleText = Part("Title", select->gameObject())->AddComponent<Text>();
    v->SelectDescrText = Part("Descr", select->gameObject())->AddComponent<Text>();
    v->SubtitleText = Part("Subtitle", select->gameObject())->AddComponent<Text>();
    auto* item = Part("Item", select->gameObject())->AddComponent<SelectItem>();
    item->Preset = PresetsData::Instance()->Models[1];
    item->Bg = Part("Bg", item->gameObject());

    // Shown on a first start: no back button; the quiz hint, after 5 s the choice hint.
    menu->ShowLobby();
    // The boot showed this screen before the parts above were hung on its view. Going to the lobby
    // and back shows it again, so the controller now sets them up.
    menu->ShowSelect();
    EXPECT_FALSE(v->BackButton->activeSelf());
    EXPECT_TRUE(v->ResultTutorFX->activeSelf());
    EXPECT_TRUE(v->TestTutorFX->activeSelf());
    EXPECT_FALSE(v->SelectTutorFX->activeSelf());
    // No frame passes between ShowSelect and this reading, so the difference taken below is the
    // time the first hint stayed up.
    const float shown = Time::time();
    // The limit of 6 leaves a second beyond the expected swap at 5. A hint that never changes
    // fails here instead of hanging the test.
    ASSERT_TRUE(StepUntil([&] { return v->SelectTutorFX->activeSelf(); }, 6));
    EXPECT_NEAR(Time::time() - shown, SelectController::HintSwapSeconds, 0.05f);
    EXPECT_FALSE(v->TestTutorFX->activeSelf());

    // A fairy from the list: her name and description, her highlight, the back button.
    select->OnBtnSelect(item);
    // One call has to change the state, the highlight, the page and the texts together, so each is
    // checked separately. FairyChoose stays active although the start page is hidden.
    EXPECT_EQ(select->State(), SelectState::SELECTRESULT);
    EXPECT_TRUE(item->Bg->activeSelf());
    EXPECT_FALSE(page->activeSelf());
    EXPECT_TRUE(v->InfoResult->activeSelf());
    EXPECT_TRUE(v->BackButton->activeSelf());
    EXPECT_TRUE(v->FairyChoose->activeSelf());
    // The preset holds localization keys, not display text, so the expected strings go through the
    // same lookup as the screen.
    EXPECT_EQ(v->SelectTitleText->text, Localization::GetValue(item->Preset->Name, ""));
    EXPECT_EQ(v->SelectDescrText->text, Localization::GetValue(item->Preset->Description, ""));
    EXPECT_NE(v->SelectDescrText->text, item->Preset->Description) << "the description is translated";
    EXPECT_EQ(v->SubtitleText->text, Localization::GetValue("menu_simple_selection", ""));

    // Back from there returns to the start page; back on the start page leaves the menu
    // for the scene the player came from.
    select->OnBtnBack();
    // OnBtnBack depends on the state: from SELECTRESULT it only returns to START, and a second
    // press from START leaves the scene. The highlight must go out with the first press.
    EXPECT_EQ(select->State(), SelectState::START);
    EXPECT_FALSE(item->Bg->activeSelf());
    EXPECT_TRUE(page->activeSelf());
    EXPECT_FALSE(v->InfoResult->activeSelf());
    // The test booted straight into the menu, so the scene to return to is set by hand before the
    // second press.
    SceneLoader::Instance()->OldSceneType = SceneType::RoomQuilla;
    select->OnBtnBack();
    EXPECT_TRUE(StepUntil([] { return ActiveScene() == "RoomQuilla"; }, 5));
}

TEST_F(ChoicePanelsTest, StartFromTheListStoresTheFairyAndTheQuizButtonOpensTheQuiz) {
    SelectController* select = menu->View()->UISelectController.get();
    // The quiz is a separate panel. The select controller's state and the quiz panel's visibility
    // must change together, and the quiz's own back button must undo both.
    select->OnBtnTest();
    EXPECT_EQ(select->State(), SelectState::TEST);
    EXPECT_TRUE(Shown(menu->View()->UITestController.get()));
    EXPECT_TRUE(menu->View()->UITestController->View()->InfoTest->activeSelf()) << "at its first question";
    // Back on the choice screen: the start page and the carousel again.
    menu->View()->UITestController->OnBtnBack();
    EXPECT_TRUE(Shown(select));
    EXPECT_EQ(select->State(), SelectState::START);
    EXPECT_TRUE(select->View()->FairyChoose->activeSelf());

    // This item has no Bg, and this test adds none of the optional page parts, so selecting and
    // starting must also work without them.
    auto* item = select->gameObject()->AddComponent<SelectItem>();
    item->Preset = PresetsData::Instance()->Models[3];
    select->OnBtnSelect(item);
    select->OnBtnStart();
    // Compares the preset itself, not just its name: the stored choice must be the very entry at
    // index 3 of Models.
    EXPECT_EQ(PresetsData::Instance()->CurrentPreset(), item->Preset);
    EXPECT_FALSE(Shown(select));
    EXPECT_TRUE(StepUntil([] { return ActiveScene() == "RoomBase"; }, 5));
}

TEST_F(ChoicePanelsTest, ThePlainListNumbersTheFairiesAndKeepsItsScrollInsideTheList) {
    GameObject* panel = MenuUi::Node("List", nullptr, {0, 0}, {600, 200});
    // The panel stays inactive while its template, content, viewport and button are wired.
    // Activating it before that would let the list start with empty fields.
    panel->SetActive(false);
    auto* list = panel->AddComponent<SelectMenuController>();
    GameObject* viewport = MenuUi::Node("Viewport", panel, {0, 0}, {500, 160});
    GameObject* content = MenuUi::Node("Content", viewport, {0, 0}, {0, 160});
    GameObject* item = GameObject::Build(
        "Item",
        [](GameObject& go) {
            EnsureRectTransform(&go)->sizeDelta = {146, 146};
            auto* m = go.AddComponent<ModelItem>();
            m->Image = go.AddComponent<Image>();
            m->Number = MenuUi::Label("Number", &go, {0, -50}, {60, 40}, "", 24);
            m->Frame = MenuUi::Node("Frame", &go, {0, 0}, {150, 150});
        },
        panel);
    // The template is only a pattern for the tiles. Inactive, it does not show as an extra one,
    // and Items must match the number of models exactly.
    item->SetActive(false);
    list->ItemTemplate = item;
    list->Content = content->GetComponent<RectTransform>();
    list->Viewport = viewport->GetComponent<RectTransform>();
    list->StartButton = MenuUi::MakeButton("Start", panel, {0, -90}, {200, 60}, MenuUi::kGreen, "menu_play");
    panel->SetActive(true);

    auto& models = PresetsData::Instance()->Models;
    ASSERT_EQ(list->Items.size(), models.size());
    for (size_t i = 0; i < models.size(); ++i) {
        EXPECT_EQ(list->Items[i]->Preset, models[i]);
        // Numbers on the tiles count from 1 while Items counts from 0, so Items[0] reads 1 and
        // Items[4] reads 5.
        EXPECT_EQ(list->Items[i]->Number->text, std::to_string(i + 1));
        EXPECT_TRUE(list->Items[i]->Image->sprite);
        EXPECT_FALSE(list->Items[i]->Frame->activeSelf());
    }
    // With nothing chosen, Start is disabled. Here the test selects a tile and then calls
    // OnBtnEnableStart itself, so the frame and the button are checked after both calls.
    EXPECT_FALSE(list->StartButton->interactable);
    list->Items[2]->Select();
    list->OnBtnEnableStart();
    EXPECT_TRUE(list->Items[2]->Frame->activeSelf());
    EXPECT_TRUE(list->StartButton->interactable);
    list->DeselectItems();
    EXPECT_FALSE(list->Items[2]->Frame->activeSelf());

    // Five items of 150 in a window of 500: x stays within -250..0.
    EXPECT_FLOAT_EQ(list->ItemSize(), 150);
    // The lower limit is the window minus the content: 500 - 5 * 150 = -250. So 40 is pulled back
    // to 0, -100 lies inside and is kept, and -900 stops at -250.
    EXPECT_FLOAT_EQ(list->ClampScroll(40), 0);
    EXPECT_FLOAT_EQ(list->ClampScroll(-100), -100);
    EXPECT_FLOAT_EQ(list->ClampScroll(-900), -250);
    list->OnBtnStart();
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(ChoicePanelsTest, TheSalonCarouselOpensTheSalonWithTheTappedFairy) {
    auto* carousel = menu->View()->SelectCharacter.get();
    // The salon controller sits on a plain object without tiles of its own. It borrows a model
    // from the booted menu's carousel, and the tap is made by calling OnCharacterSelected
    // directly.
    auto* salon = GameObject::Create("SalonCarousel")->AddComponent<SalonSelectCharacterController>();
    CharacterModel* fairy = carousel->Characters->Models[4].get();
    salon->OnCharacterSelected(fairy);
    EXPECT_EQ(PresetsData::Instance()->CurrentPreset(), fairy->Preset);
    EXPECT_TRUE(StepUntil([] { return ActiveScene() == SalonSelectCharacterController::SalonScene; }, 5));
}

}  // namespace
