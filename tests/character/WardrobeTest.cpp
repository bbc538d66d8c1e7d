// The wardrobe played headless: the clothes tab tries sets on, buys and
// applies them; the saved-looks tab wears, buys and deletes slots; the
// salon's save popup stores looks with their pictures; the wardrobe
// tutorial leads from the room to the saved looks once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../core/MenuFixture.h"
#include "character/CharacterController.h"
#include "character/CharacterModel.h"
#include "character/CharacterPreviewTaker.h"
#include "character/ManagerMT.h"
#include "character/PopupLookSaveView.h"
#include "character/PopupWardrobeTutorialView.h"
#include "character/PopupWardrobeView.h"
#include "character/SalonGame.h"
#include "character/WardrobeController.h"
#include "character/WardrobeSkinsController.h"
#include "character/WardrobeStorageController.h"
#include "core/AppData.h"
#include "core/LocalizationText.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "core/popups/PopupManager.h"
#include "core/presets/CharacterAppearanceSlotPreset.h"
#include "core/presets/ClothesSetPreset.h"
#include "core/widgets/ToggleButton.h"
#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "media/PhotoPopups.h"
#include "world/PopupAddCurrencyView.h"
#include "world/PopupDailyRewards.h"
#include "world/PopupUnlockMethodView.h"
#include "world/RoomController.h"

using namespace Project::App;
using Engine::GameObject;

namespace {

template <class T>
T* Popup() {
    return static_cast<T*>(PopupManager::Instance()->GetRegisteredPopup(typeid(T)));
}

bool Shows(const Engine::Ref<GameObject>& go) { return go && go->activeInHierarchy(); }

class WardrobeTest : public MenuTest::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        Engine::Screen::SetResolution(1280, 720);
        logId_ = Engine::Log::AddSink([this](Engine::LogLevel, const std::string& text) { log_.push_back(text); });
        ASSERT_TRUE(Boot());
    }
    void TearDown() override {
        Engine::Log::RemoveSink(logId_);
        MenuFixture::TearDown();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Runtime::Step();
    }
    void OpenWardrobe() {
        SceneLoader::Instance()->LoadScene(SceneType::Wardrobe);
        ASSERT_TRUE(StepUntil([] {
            return WardrobeController::Current && WardrobeController::Current->popup &&
                   WardrobeController::Current->popup->IsShown() && !SceneLoader::Instance()->IsLoading();
        }, 20));
        Step(2);
        wardrobe = WardrobeController::Current->popup.get();
        model = WardrobeController::Current->model.get();
        ASSERT_TRUE(wardrobe && model);
        skins = wardrobe->skinsController.get();
        storage = wardrobe->storageController.get();
    }
    bool Logged(const std::string& text) const {
        for (auto& line : log_)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // A saved look in slot `index` of the fairy, with a picture file of its own.
    void SeedLook(CharacterModel* fairy, int index, const std::string& clothes) {
        CharacterPrefsData* prefs = fairy->GetCharactersPrefs();
        LookSlots::Pad(*prefs);
        Engine::Texture2D picture(8, 8);
        const std::string path = CharacterPreviewTaker::SaveScreenshot(picture);
        ASSERT_FALSE(path.empty());
        CharacterAppearanceData look = prefs->CurrentAppearance.GetCopy();
        look.ClothesSetProductId = clothes;
        look.Preview = Preview(path);
        prefs->SaveAppearance(look, index);
        PrefsData::Instance()->Characters().Save();
    }
    static std::shared_ptr<ClothesSetPreset> Set(const ModelPreset& preset, size_t i) { return preset.Clothes.at(i).shared(); }

    PopupWardrobeView* wardrobe = nullptr;
    CharacterModel* model = nullptr;
    WardrobeSkinsController* skins = nullptr;
    WardrobeStorageController* storage = nullptr;
    std::vector<std::string> log_;
    int logId_ = 0;
};

TEST_F(WardrobeTest, SetsTryOnBuyAndApplyByTheirButtons) {
    OpenWardrobe();
    const ModelPreset& preset = *model->Preset;
    auto* v = skins->View();
    ASSERT_EQ(v->Items.size(), preset.Clothes.size());
    auto worn = model->CurrentClothesSet;
    ASSERT_TRUE(worn && worn->IsDefault());
    // She comes in wearing her default set: it is on and done.
    EXPECT_TRUE(v->Items[0]->IsOn());
    EXPECT_TRUE(Shows(v->DoneRoot));
    EXPECT_FALSE(Shows(v->BuyBtn));
    EXPECT_FALSE(Shows(v->ApplyBtn));
    EXPECT_FALSE(Shows(v->CoinImg));

    // A set for coins: tried on, not saved; Buy with its coin and price.
    auto forSale = Set(preset, 1);
    ASSERT_GT(forSale->Currency(), 0);
    v->Items[1]->Click();
    EXPECT_TRUE(v->Items[1]->IsOn());
    EXPECT_FALSE(v->Items[0]->IsOn());
    EXPECT_EQ(model->CurrentClothesSet, forSale);
    CharacterPrefsData* prefs = model->GetCharactersPrefs();
    EXPECT_NE(prefs->CurrentAppearance.ClothesSetProductId.value_or(""), forSale->ProductId());
    EXPECT_TRUE(Shows(v->BuyBtn));
    EXPECT_TRUE(Shows(v->CoinImg));
    EXPECT_FALSE(Shows(v->ApplyBtn));
    EXPECT_FALSE(Shows(v->DoneRoot));
    EXPECT_EQ(v->Price->Text()->text, std::to_string(forSale->Currency()));

    // Short of coins: the short-of-coins popup waits; the coins arriving complete the purchase.
    AppData::Instance()->CurrencySoft(0);
    wardrobe->OnBuy();
    auto* unlock = Popup<PopupUnlockMethodView>();
    ASSERT_TRUE(unlock->gameObject()->activeSelf());
    unlock->OnBtnBuy();
    auto* shortOfCoins = Popup<PopupAddCurrencyView>();
    ASSERT_TRUE(shortOfCoins->gameObject()->activeSelf());
    EXPECT_TRUE(PrefsData::Instance()->Clothes().Sets.empty());
    // The scripted walkthrough journals what is bought while it is open.
    PrefsData::Instance()->ContestSequence().IsStart = true;
    AppData::Instance()->CurrencySoft(forSale->Currency() + 5);
    Step(2);
    EXPECT_EQ(AppData::Instance()->CurrencySoft(), 5);
    const auto& owned = PrefsData::Instance()->Clothes().Sets;
    EXPECT_NE(std::find(owned.begin(), owned.end(), forSale->ProductId()), owned.end());
    const auto& journal = PrefsData::Instance()->ContestSequence().PurchasedItems;
    EXPECT_NE(std::find(journal.begin(), journal.end(), forSale->ItemId()), journal.end());
    // Bought is worn at once, and saved.
    EXPECT_EQ(prefs->CurrentAppearance.ClothesSetProductId.value_or(""), forSale->ProductId());
    EXPECT_EQ(skins->appliedPreset, forSale);
    EXPECT_TRUE(Shows(v->DoneRoot));
    EXPECT_FALSE(Shows(v->BuyBtn));

    // The default set: owned, no coin; Apply until applied, then Done.
    v->Items[0]->Click();
    EXPECT_FALSE(Shows(v->BuyBtn));
    EXPECT_FALSE(Shows(v->CoinImg));
    EXPECT_TRUE(Shows(v->ApplyBtn));
    wardrobe->OnApply();
    EXPECT_TRUE(Shows(v->DoneRoot));
    EXPECT_FALSE(Shows(v->ApplyBtn));
    EXPECT_EQ(prefs->CurrentAppearance.ClothesSetProductId.value_or(""), worn->ProductId());

    // Leaving after a try-on keeps the saved clothes.
    v->Items[2]->Click();
    EXPECT_EQ(prefs->CurrentAppearance.ClothesSetProductId.value_or(""), worn->ProductId());
}

TEST_F(WardrobeTest, ScrollingBringsTheTileIntoTheWindowAndTheCameraFramesHer) {
    OpenWardrobe();
    auto* v = skins->View();
    ASSERT_FALSE(v->Items.empty());
    // A longer list than the fairy's own, so that the row has a way to go.
    for (int i = 0; i < 5; ++i) {
        GameObject* extra = GameObject::Instantiate(v->ItemTemplate.get(), v->ContentPanel.get());
        extra->SetActive(true);
    }
    // Laid out as before a frame is drawn (nothing is drawn here).
    Engine::Canvas::ForceUpdateCanvases();
    Step(2);
    // One in the middle: the row is clamped, so its ends can only reach the viewport's edges.
    PopupWardrobeItem* far = v->ContentPanel->children()[5]->GetComponent<PopupWardrobeItem>();
    ASSERT_TRUE(far);

    EXPECT_GT(far->Position.x, skins->visiblePositionMaxX);
    auto done = skins->ScrollToItem(far, std::make_shared<bool>(false));
    ASSERT_TRUE(StepUntil([&] { return done.IsDone(); }, 2));
    Step();
    EXPECT_GE(far->Position.x, skins->visiblePositionMinX);
    EXPECT_LE(far->Position.x, skins->visiblePositionMaxX);
    // A cancelled scroll stops where it is.
    v->Scroll->content->anchoredPosition = {-100, 0};
    Engine::Canvas::ForceUpdateCanvases();
    Step();
    auto stopped = skins->ScrollToItem(v->Items.front().get(), std::make_shared<bool>(true));
    Step(3);
    EXPECT_TRUE(stopped.IsDone());
    EXPECT_EQ(v->Scroll->content->anchoredPosition.x, -100);

    // The camera keeps to the wardrobe's field of view and sees all of her, right of the panel.
    Engine::Camera* cam = WardrobeController::Current->camera.get();
    ASSERT_TRUE(cam);
    EXPECT_GE(cam->fieldOfView, 30);
    EXPECT_LE(cam->fieldOfView, 38);
    auto* touch = model->GetComponent<WardrobeCharacterController>();
    ASSERT_TRUE(touch);
    EXPECT_FALSE(touch->CanZoom());
    int seen = 0;
    for (auto* r : model->gameObject()->GetComponentsInChildren<Engine::Renderer>(false)) {
        if (!r->enabled()) continue;
        const Engine::Bounds b = r->bounds();
        for (float dx : {-1.0f, 1.0f})
            for (float dy : {-1.0f, 1.0f}) {
                Engine::Vector3 corner{b.center.x + dx * b.extents.x, b.center.y + dy * b.extents.y, b.center.z};
                Engine::Vector3 p = cam->WorldToViewportPoint(corner);
                EXPECT_GT(p.x, 0.5f) << r->gameObject()->name();
                EXPECT_LT(p.x, 1.0f) << r->gameObject()->name();
                EXPECT_GT(p.y, 0.0f) << r->gameObject()->name();
                EXPECT_LT(p.y, 1.0f) << r->gameObject()->name();
                ++seen;
            }
    }
    EXPECT_GT(seen, 0);
}

TEST_F(WardrobeTest, SavedLooksAreWornBoughtAndDeleted) {
    OpenWardrobe();
    const ModelPreset& preset = *model->Preset;
    const auto slots = PresetsData::Instance()->CharacterAppearanceSlots;
    ASSERT_GE(slots.size(), 3u);
    SeedLook(model, 0, Set(preset, 2)->ProductId());
    CharacterPrefsData* prefs = model->GetCharactersPrefs();
    // Something the worn look has that the saved one lacks: wearing a saved look replaces, never merges.
    prefs->CurrentAppearance.ObjectsColors["Leftover"].ByProperty["_Color"] = Engine::Color(1, 0, 0, 1);
    const std::string worn = prefs->CurrentAppearance.ClothesSetProductId.value_or("");
    // The tab is built once, on the first show of the wardrobe: open it again to see the seeded look.
    OpenWardrobe();
    prefs = model->GetCharactersPrefs();
    auto* v = storage->View();
    ASSERT_EQ(v->Items.size(), slots.size());
    EXPECT_TRUE(prefs->SavedAppearances[0].IsWatched);
    wardrobe->storageTab->Toggle();
    Step();
    EXPECT_EQ(PopupWardrobeView::CurrentTab, TabType::Storage);
    // Nothing starts selected.
    for (auto& tile : v->Items) EXPECT_FALSE(tile->IsOn());
    for (auto* b : {&v->BuyBtn, &v->ApplyBtn, &v->DoneRoot, &v->DeleteRoot}) EXPECT_FALSE(Shows(*b));

    // Trying the saved look on dresses her in its clothes; Apply and Delete show.
    v->Items[0]->Toggle();
    v->Items[0]->GetComponent<Engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(Logged("Wardrobe OnItemClick"));
    EXPECT_EQ(model->CurrentClothesSet, Set(preset, 2));
    EXPECT_TRUE(Shows(v->ApplyBtn));
    EXPECT_TRUE(Shows(v->DeleteRoot));
    EXPECT_EQ(prefs->CurrentAppearance.ClothesSetProductId.value_or(""), worn);

    // Hiding the tab undoes the try-on.
    wardrobe->skinsTab->Toggle();
    Step();
    EXPECT_EQ(model->CurrentClothesSet ? model->CurrentClothesSet->ProductId() : "", worn.empty() ? Set(preset, 0)->ProductId() : worn);
    wardrobe->storageTab->Toggle();
    Step();

    // Wearing it: the worn look becomes a copy of the slot's, with its slot as Index.
    v->Items[0]->GetComponent<Engine::Button>()->onClick.Invoke();
    wardrobe->OnApply();
    EXPECT_EQ(prefs->CurrentAppearance.ClothesSetProductId.value_or(""), Set(preset, 2)->ProductId());
    EXPECT_EQ(prefs->CurrentAppearance.Index, 0);
    EXPECT_EQ(prefs->CurrentAppearance.ObjectsColors.count("Leftover"), 0u);
    EXPECT_NE(&prefs->CurrentAppearance, &prefs->SavedAppearances[0]);
    EXPECT_TRUE(Shows(v->DoneRoot));
    EXPECT_FALSE(Shows(v->ApplyBtn));

    // An empty slot for sale: bought for coins, not worn.
    const int forSale = 2;
    ASSERT_EQ(LookSlots::Status(*slots[forSale]), UnlockStatus::NeedBuy);
    EXPECT_TRUE(Shows(v->Items[forSale]->statusLockedBuy));
    AppData::Instance()->CurrencySoft(slots[forSale]->Currency());
    v->Items[forSale]->GetComponent<Engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(Shows(v->BuyBtn));
    wardrobe->OnBuy();
    EXPECT_EQ(AppData::Instance()->CurrencySoft(), 0);
    EXPECT_TRUE(PrefsData::Instance()->PurchasedItems().Contains(slots[forSale]->ItemId()));
    EXPECT_TRUE(Logged("Wardome ItemId = " + slots[forSale]->ItemId()));
    EXPECT_TRUE(Shows(v->Items[forSale]->statusReady));
    EXPECT_FALSE(Shows(v->BuyBtn));
    EXPECT_EQ(prefs->CurrentAppearance.ClothesSetProductId.value_or(""), Set(preset, 2)->ProductId());

    // Deleting asks first; yes empties the slot and removes the picture.
    v->Items[0]->GetComponent<Engine::Button>()->onClick.Invoke();
    const std::string file = prefs->SavedAppearances[0].Preview->ValidePath();
    ASSERT_TRUE(std::filesystem::exists(file));
    wardrobe->OnDelete();
    auto* ask = Popup<PopupCharacterAppearanceSlotDeleteView>();
    ASSERT_TRUE(ask->gameObject()->activeSelf());
    ask->OnBtnNo();
    EXPECT_FALSE(prefs->SavedAppearances[0].IsEmpty());
    wardrobe->OnDelete();
    ask->OnBtnYes();
    EXPECT_FALSE(ask->gameObject()->activeSelf());
    EXPECT_TRUE(prefs->SavedAppearances[0].IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(Shows(v->DeleteRoot));
    EXPECT_FALSE(v->Items[0]->Preview->gameObject()->activeSelf());
    // Tapping the emptied slot tries on an empty look.
    v->Items[0]->GetComponent<Engine::Button>()->onClick.Invoke();
    EXPECT_FALSE(Shows(v->ApplyBtn));
}

class LookSaveTest : public WardrobeTest {
protected:
    void OpenSalonSave() {
        SceneLoader::Instance()->LoadScene(SceneType::Salon);
        ASSERT_TRUE(StepUntil([] { return SalonGame::IsAlive() && ManagerMT::IsAlive() && !SceneLoader::Instance()->IsLoading(); }, 20));
        Step(2);
        fairy = ManagerMT::Current->model.get();
        auto* salon = Engine::FindObjectOfType<SalonController>();
        ASSERT_TRUE(salon && fairy);
        salon->OnBtnMenu(true);
        save = Popup<PopupLookSaveView>();
        ASSERT_TRUE(save && save->gameObject()->activeSelf());
    }
    CharacterModel* fairy = nullptr;
    PopupLookSaveView* save = nullptr;
};

TEST_F(LookSaveTest, TheSalonsWayOutSavesTheLookWithItsPicture) {
    OpenSalonSave();
    ASSERT_EQ(save->items.size(), LookSlots::Slots().size());
    // The first free slot is chosen at once; Save waits for her picture.
    EXPECT_EQ(save->SelectedIndex(), 0);
    EXPECT_TRUE(save->items[0]->IsOn());
    EXPECT_TRUE(save->saveButton->gameObject()->activeSelf());
    EXPECT_FALSE(save->saveButton->interactable);
    save->OnSave();
    EXPECT_TRUE(save->gameObject()->activeSelf()) << "nothing is stored before the picture has arrived";
    ASSERT_TRUE(StepUntil([&] { return save->HasPicture(); }, 2));
    EXPECT_TRUE(save->saveButton->interactable);
    EXPECT_LT(fairy->transform().position().y, 100) << "she is back in her place";
    save->OnSave();
    EXPECT_FALSE(save->gameObject()->activeSelf());
    CharacterPrefsData* prefs = fairy->GetCharactersPrefs();
    ASSERT_FALSE(prefs->SavedAppearances[0].IsEmpty());
    EXPECT_TRUE(prefs->SavedAppearances[0].Preview->HasFile());
    EXPECT_EQ(prefs->SavedAppearances[0].Index, 0);
    // The popup closing leaves the salon.
    EXPECT_TRUE(SceneLoader::Instance()->IsLoading());
}

TEST_F(LookSaveTest, TheSlotChosenFollowsWhatIsFreeAndForSale) {
    // Slots 1 and 2 are free, 3 and 4 for sale.
    struct Case {
        std::vector<int> filled;
        std::vector<int> bought;
        int selected;
        const char* button;
    } cases[] = {
        {{0}, {}, 1, "save"},
        {{0, 1}, {}, 2, "buy"},
        {{0, 1, 2, 3}, {2, 3}, 0, "replace"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        OpenSalonSave();
        save->Close();
        const auto& slots = LookSlots::Slots();
        for (int b : c.bought) PrefsData::Instance()->PurchasedItems().Add(slots[static_cast<size_t>(b)]->ItemId());
        for (int f : c.filled) SeedLook(fairy, f, "");
        save->Show(fairy);
        EXPECT_EQ(save->SelectedIndex(), c.selected);
        EXPECT_EQ(save->saveButton->gameObject()->activeSelf(), std::string(c.button) == "save");
        EXPECT_EQ(save->buyButton->gameObject()->activeSelf(), std::string(c.button) == "buy");
        EXPECT_EQ(save->replaceButton->gameObject()->activeSelf(), std::string(c.button) == "replace");
        if (std::string(c.button) == "save") {
            save->OnItemClick(0);
            EXPECT_TRUE(save->replaceButton->gameObject()->activeSelf());
        }
        if (std::string(c.button) == "buy") {
            // Bought in the popup: journalled in the walkthrough and the look goes there.
            PrefsData::Instance()->ContestSequence().IsStart = true;
            AppData::Instance()->CurrencySoft(slots[2]->Currency());
            ASSERT_TRUE(StepUntil([&] { return save->HasPicture(); }, 2));
            save->OnBuy();
            EXPECT_TRUE(PrefsData::Instance()->PurchasedItems().Contains(slots[2]->ItemId()));
            const auto& journal = PrefsData::Instance()->ContestSequence().PurchasedItems;
            EXPECT_NE(std::find(journal.begin(), journal.end(), slots[2]->ItemId()), journal.end());
            EXPECT_FALSE(fairy->GetCharactersPrefs()->SavedAppearances[2].IsEmpty());
            EXPECT_FALSE(save->gameObject()->activeSelf());
        }
        // Each case starts from nothing saved.
        for (auto& look : fairy->GetCharactersPrefs()->SavedAppearances) {
            if (look.Preview) look.Preview->Remove();
            look = CharacterAppearanceData();
        }
        PrefsData::Instance()->ContestSequence().IsStart = false;
        for (auto& s : slots) PrefsData::Instance()->PurchasedItems().Remove(s->ItemId());
    }
}

TEST_F(LookSaveTest, APictureThatCannotBeWrittenLeavesTheSlotAsItWas) {
    OpenSalonSave();
    ASSERT_TRUE(StepUntil([&] { return save->HasPicture(); }, 2));
    // The previews' folder cannot be made: a plain file stands in its place.
    const std::string folder = CharacterPreviewTaker::PathToPreviews();
    std::filesystem::remove_all(folder);
    std::ofstream(folder.substr(0, folder.size() - 1)) << "x";
    save->OnSave();
    EXPECT_TRUE(Popup<PopupScreenLimitView>()->gameObject()->activeSelf());
    EXPECT_TRUE(save->gameObject()->activeSelf());
    EXPECT_TRUE(fairy->GetCharactersPrefs()->SavedAppearances[0].IsEmpty());
    EXPECT_FALSE(SceneLoader::Instance()->IsLoading());
}

class WardrobeTutorialTest : public WardrobeTest {};

TEST_F(WardrobeTutorialTest, ItLeadsFromTheRoomToTheSavedLooksOnce) {
    // No saved look with a picture: never.
    OpenWardrobe();
    EXPECT_FALSE(PopupWardrobeTutorialView::CanShow());
    EXPECT_FALSE(Popup<PopupWardrobeTutorialView>()->gameObject()->activeSelf());
    SeedLook(model, 0, "");
    EXPECT_TRUE(PopupWardrobeTutorialView::CanShow());
    SceneLoader::Instance()->LoadScene(SceneType::RoomBase);
    ASSERT_TRUE(StepUntil([] { return Engine::FindObjectOfType<RoomController>() && !SceneLoader::Instance()->IsLoading(); }, 20));
    // The daily rewards come first in the room's start chain; closing them goes on with it.
    if (auto* daily = Popup<PopupDailyRewards>(); daily && daily->gameObject()->activeSelf()) daily->Close();
    auto* tutorial = Popup<PopupWardrobeTutorialView>();
    ASSERT_TRUE(StepUntil([&] { return tutorial && tutorial->gameObject()->activeSelf(); }, 2));
    ASSERT_TRUE(tutorial->IsLifted());
    // The button draws above the overlay on a canvas of its own.
    Engine::Button* button = tutorial->wardrobeButton.get();
    ASSERT_TRUE(button);
    EXPECT_GE(button->GetComponent<Engine::RectTransform>()->canvas()->rootCanvas()->sortingOrder, 100);
    // Its timing: 0.5 s, the background in 0.5 s, the title in 0.2 s held 3 s, then the hand and the description.
    StepUntil([] { return false; }, 0.45f);
    EXPECT_LT(tutorial->background->alpha, 0.05f);
    StepUntil([] { return false; }, 0.6f);
    EXPECT_GT(tutorial->background->alpha, 0.95f);
    StepUntil([] { return false; }, 0.3f);
    EXPECT_TRUE(tutorial->titleGroup->gameObject()->activeSelf());
    EXPECT_GT(tutorial->titleGroup->alpha, 0.95f);
    EXPECT_FALSE(tutorial->tutorialHand->activeSelf());
    StepUntil([] { return false; }, 3.4f);
    EXPECT_TRUE(tutorial->tutorialHand->activeSelf());
    EXPECT_GT(tutorial->descGroup->alpha, 0.95f);
    EXPECT_LT(tutorial->titleGroup->alpha, 0.05f);

    // A tap on the wardrobe button opens the wardrobe; the tutorial is not over yet.
    button->onClick.Invoke();
    EXPECT_FALSE(PrefsData::Instance()->Tutorial().IsWardrobeComplete);
    ASSERT_TRUE(StepUntil([] {
        return WardrobeController::Current && WardrobeController::Current->popup &&
               WardrobeController::Current->popup->IsShown() && !SceneLoader::Instance()->IsLoading();
    }, 20));
    Step(2);
    tutorial = Popup<PopupWardrobeTutorialView>();
    ASSERT_TRUE(tutorial->gameObject()->activeSelf());
    // There it points at the saved-looks tab; a tap ends it for good and shows the looks.
    tutorial->wardrobeButton->onClick.Invoke();
    Step();
    EXPECT_TRUE(PrefsData::Instance()->Tutorial().IsWardrobeComplete);
    EXPECT_FALSE(tutorial->gameObject()->activeSelf());
    EXPECT_FALSE(tutorial->IsLifted());
    EXPECT_EQ(PopupWardrobeView::CurrentTab, TabType::Storage);
    EXPECT_FALSE(PopupWardrobeTutorialView::CanShow());
}

}  // namespace
