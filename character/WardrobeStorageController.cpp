/*
 * Lets the player try saved looks on a fairy, wear one, buy a slot or delete a look. Slot presets
 * and saved looks are parallel lists joined by index, and a tile points straight into the fairy's
 * record. Init builds the tiles and must come first; a tap then goes through OnItemClick, which
 * sets the selected preset and look together, dresses the model and ends in UpdateButtons. Trying
 * on works on a copy, so the worn record changes when OnApply writes it, and OnTabHidden dresses
 * the model from that record again. The LookSlots functions hold the rules on slot status,
 * purchase and saving.
 */
#include "character/WardrobeStorageController.h"

#include "character/CharacterModel.h"
#include "character/ManagerMT.h"
#include "character/PopupLookSaveView.h"
#include "core/AppData.h"
#include "core/LocalizationText.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "core/SceneLoader.h"
#include "core/popups/PopupManager.h"
#include "core/presets/CharacterAppearanceSlotPreset.h"
#include "core/widgets/PulseAnimation.h"
#include "core/widgets/ToggleButton.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "world/PopupAddCurrencyView.h"

namespace Project::App {

// --- LookSlots ---

namespace LookSlots {

const std::vector<std::shared_ptr<CharacterAppearanceSlotPreset>>& Slots() {
    // The static empty list gives the returned reference something lasting to point at when the
    // presets are not alive; callers then simply see zero slots.
    static const std::vector<std::shared_ptr<CharacterAppearanceSlotPreset>> none;
    return PresetsData::IsAlive() ? PresetsData::Instance()->CharacterAppearanceSlots : none;
}

// Only grows the list: with 5 slots and 3 saved looks it adds 2 empty ones, while looks beyond the
// slot count are kept.
void Pad(CharacterPrefsData& prefs) {
    while (prefs.SavedAppearances.size() < Slots().size()) prefs.SavedAppearances.emplace_back();
}

// Folds every status other than Unlocked into NeedBuy, so callers have just two cases to handle.
UnlockStatus Status(const CharacterAppearanceSlotPreset& slot) {
    return BlockableDataExt::GetUnlockStatus(slot) == UnlockStatus::Unlocked ? UnlockStatus::Unlocked
                                                                             : UnlockStatus::NeedBuy;
}

// A repeated id returns before the journal entry and the flush, so one purchase is not journaled
// twice.
bool RecordPurchase(const std::string& itemId) {
    auto& prefs = *PrefsData::Instance();
    if (prefs.PurchasedItems().Contains(itemId)) return false;
    prefs.PurchasedItems().Add(itemId);
    auto& walkthrough = prefs.ContestSequence();
    if (walkthrough.IsStart && !walkthrough.IsComplete) walkthrough.AddPurchasedItem(itemId);
    Engine::SettingsStore::Flush();
    return true;
}

// A price of zero or less returns without running done, so a free slot cannot be completed through
// here.
void Buy(int price, std::function<void()> done) {
    if (price <= 0 || !done) return;
    // The retry is this same purchase, tried again once the coins reach the price.
    PopupAddCurrencyView::Spend(price, done, [price, done] { Buy(price, done); });
}

// Example: with slot 0 unlocked and filled, slot 1 unlocked and empty and slot 2 for sale, the
// result is 1; once slot 1 is filled too, it is 2. When every slot is unlocked and filled the
// result is 0, an occupied slot, and 0 also comes back when there are no slots at all, so the
// result alone does not prove that the slot is free or exists.
int ChooseSlotForNewLook(const CharacterPrefsData& prefs) {
    const auto& slots = Slots();
    for (size_t i = 0; i < slots.size() && i < prefs.SavedAppearances.size(); ++i)
        if (slots[i] && Status(*slots[i]) == UnlockStatus::Unlocked && prefs.SavedAppearances[i].IsEmpty())
            return static_cast<int>(i);
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i] && Status(*slots[i]) == UnlockStatus::NeedBuy) return static_cast<int>(i);
    return 0;
}

// The copy is finished and stamped with its slot index before the worn look is overwritten, so the
// saved look keeps its own Index.
void Wear(CharacterPrefsData& prefs, const CharacterAppearanceData& look, int index) {
    CharacterAppearanceData worn = look.GetCopy();
    worn.Index = index;
    prefs.CurrentAppearance = std::move(worn);
}

namespace {

// Lets go of a saved look's loaded picture at the next scene change, if the
// slot still holds that picture then (the look may have been deleted or
// replaced meanwhile, so it is found again by its fairy and slot).
class LookPictureRelease : public IDisposable {
public:
    LookPictureRelease(std::string key, size_t index, std::string path)
        : key_(std::move(key)), index_(index), path_(std::move(path)) {}
    // Runs at some later scene change, so the record, the fairy's entry and the slot are each
    // looked up anew, and a miss at any step means there is nothing to release.
    void Dispose() override {
        if (!PrefsData::IsAlive()) return;
        auto& all = PrefsData::Instance()->Characters().ByCharacterName;
        auto it = all.find(key_);
        if (it == all.end() || index_ >= it->second.SavedAppearances.size()) return;
        auto& look = it->second.SavedAppearances[index_];
        // The path tells pictures apart: if slot 2 held picture A when this was registered and
        // holds B now, the paths differ and B stays loaded.
        if (look.Preview && look.Preview->PathToFile() == path_) look.Preview->Dispose();
    }

private:
    std::string key_;
    size_t index_;
    std::string path_;
};

}  // namespace

// A negative index is refused before the cast to size_t, where -1 would turn into a huge value.
// The key, index and path are passed on instead of the look itself, which may not outlive the
// scene.
void ReleaseAtSceneChange(const std::string& prefsKey, int index, const CharacterAppearanceData& look) {
    if (!SceneLoader::IsAlive() || !look.Preview || index < 0) return;
    SceneLoader::Instance()->RegisterCache(
        std::make_shared<LookPictureRelease>(prefsKey, static_cast<size_t>(index), look.Preview->PathToFile()));
}

void SaveCharacters() {
    if (PrefsData::IsAlive()) PrefsData::Instance()->Characters().Save();
}

}  // namespace LookSlots

// --- WardrobeStorageItem ---

void WardrobeStorageItem::Awake() {
    if (!toggleButton) toggleButton = GetComponent<ToggleButton>();
}

void WardrobeStorageItem::Init(std::shared_ptr<CharacterAppearanceSlotPreset> slot, CharacterAppearanceData* look,
                               int index) {
    SlotPreset = std::move(slot);
    AppearanceData = look;
    Index = index;
    UpdateIcon();
}

// An empty look hides the image object. OnDelete relies on this to clear a tile whose look it has
// just reset.
void WardrobeStorageItem::UpdateIcon() {
    Engine::Image* image = Preview.get();
    if (!image) return;
    if (!AppearanceData || AppearanceData->IsEmpty()) {
        image->gameObject()->SetActive(false);
        return;
    }
    image->gameObject()->SetActive(true);
    // Uses PrefsKey and Index, so both must be set before the icon is first drawn.
    LookSlots::ReleaseAtSceneChange(PrefsKey, Index, *AppearanceData);
    AppearanceData->Preview->LoadToImage(image);
}

// A tile without a preset shows as locked with a blank price.
void WardrobeStorageItem::UpdateStatus() {
    const bool unlocked = SlotPreset && LookSlots::Status(*SlotPreset) == UnlockStatus::Unlocked;
    if (statusReady) statusReady->SetActive(unlocked);
    if (statusLockedBuy) statusLockedBuy->SetActive(!unlocked);
    if (priceText) priceText->text = SlotPreset ? std::to_string(SlotPreset->Currency()) : "";
}

bool WardrobeStorageItem::IsOn() const { return toggleButton && toggleButton->IsOn(); }

void WardrobeStorageItem::SetIsOn(bool value) {
    if (!toggleButton) return;
    toggleButton->SetInitialValue(value);
    toggleButton->SetIsOn(value);
}

void WardrobeStorageItem::Toggle() {
    if (toggleButton) toggleButton->Toggle();
}

// --- WardrobeStorageController ---

void WardrobeStorageController::Init(CharacterModel* fairy) {
    if (isInit) return;
    WardrobeStorageView* v = View();
    model = fairy;
    isInit = true;
    if (!v || !fairy) return;
    if (v->ItemTemplate) v->ItemTemplate->SetActive(false);
    characterPrefs = fairy->GetCharactersPrefs();
    if (!characterPrefs) return;
    // Must be asked before the loop below, which marks the filled looks as watched and would leave
    // nothing to pulse for.
    if (characterPrefs->HasAnyUnwatched() && v->StorageTabAnimation) {
        v->StorageTabAnimation->PlayAnimation();
        if (auto* button = v->StorageTabButton ? v->StorageTabButton->GetComponent<Engine::Button>() : nullptr) {
            Engine::Ref<PulseAnimation> pulse = v->StorageTabAnimation;
            button->onClick.Add([pulse] {
                if (pulse) pulse->StopAnimation();
            });
        }
    }
    // Padding comes before the loop for two reasons: each slot index needs a look to refer to, and
    // tiles keep pointers to the elements, which growing the list later could invalidate.
    LookSlots::Pad(*characterPrefs);
    const auto& slots = LookSlots::Slots();
    Engine::Ref<WardrobeStorageController> self(this);
    for (size_t i = 0; i < slots.size(); ++i) {
        CharacterAppearanceData& look = characterPrefs->SavedAppearances[i];
        if (!look.IsEmpty()) look.IsWatched = true;
        Engine::GameObject* parent = v->ItemTemplate ? v->ItemTemplate->parent() : gameObject();
        Engine::GameObject* go = v->ItemTemplate ? Engine::GameObject::Instantiate(v->ItemTemplate.get(), parent) : nullptr;
        auto* tile = go ? go->GetComponent<WardrobeStorageItem>() : nullptr;
        // A skipped slot leaves no gap in Items, so a position in Items may differ from the slot
        // index; the tile's own Index is the one to use.
        if (!tile) continue;
        // Set before Init, because Init draws the icon and that registers the picture's release
        // under this key.
        tile->PrefsKey = fairy->CharacterNameForPrefs();
        tile->Init(slots[i], &look, static_cast<int>(i));
        const int index = static_cast<int>(i);
        if (auto* button = go->GetComponent<Engine::Button>())
            button->onClick.Add([self, index] {
                if (self) self->OnItemClick(index);
            });
        const bool worn = &look == &characterPrefs->CurrentAppearance;
        tile->SetIsOn(false);
        if (worn) {
            tile->Toggle();
            OnItemClick(index);
        }
        go->SetActive(true);
        tile->UpdateStatus();
        v->Items.emplace_back(tile);
    }
    // Stores the watched marks and the padding in one write after the loop.
    LookSlots::SaveCharacters();
}

// Matches by preset pointer, not by id, and gives -1 when nothing is selected; callers must check
// for that before indexing.
int WardrobeStorageController::SelectedIndex() const {
    const auto& slots = LookSlots::Slots();
    for (size_t i = 0; i < slots.size(); ++i)
        if (currentPreset && slots[i] == currentPreset) return static_cast<int>(i);
    return -1;
}

void WardrobeStorageController::OnItemClick(int index) {
    Engine::Log::Info("Wardrobe OnItemClick");
    const auto& slots = LookSlots::Slots();
    // Presets and saved looks are separate lists, so the index is checked against both.
    if (!characterPrefs || index < 0 || index >= static_cast<int>(slots.size()) ||
        index >= static_cast<int>(characterPrefs->SavedAppearances.size()))
        return;
    currentPreset = slots[static_cast<size_t>(index)];
    curretAppearance = &characterPrefs->SavedAppearances[static_cast<size_t>(index)];
    ApplyAppearance(*curretAppearance);
    if (WardrobeStorageView* v = View(); v && v->Price && currentPreset) {
        v->Price->SetParameters({std::to_string(currentPreset->Currency())});
        v->Price->SetLocalizationKey("wardrobe_price");
    }
    UpdateButtons();
}

// The address decides, not the content: only the worn record itself is passed on directly, and any
// other look is copied into tryOn_, so changes made through the model's pointer do not touch the
// saved slot. The copy is a member so that the pointer stays valid after this returns; the next
// try-on overwrites it.
void WardrobeStorageController::ApplyAppearance(const CharacterAppearanceData& look) {
    CharacterModel* fairy = model.get();
    if (!fairy) return;
    const CharacterAppearanceData* wearing = &look;
    if (!characterPrefs || &look != &characterPrefs->CurrentAppearance) {
        tryOn_ = look.GetCopy();
        wearing = &tryOn_;
    }
    // Render colours and hair jewellery are cleared before the new set goes on, and ManagerMT is
    // reset last with the same look the model was given.
    fairy->ResetRenderColors();
    fairy->RemoveAllHairsJewelries();
    fairy->SetClothesSet(wearing);
    if (auto* mt = fairy->GetComponent<ManagerMT>()) mt->ResetModel(true, wearing);
}

// Wears the saved look from the slot, not the tried-on copy, and saves before the buttons switch
// from apply to done.
void WardrobeStorageController::OnApply() {
    const int index = SelectedIndex();
    if (index < 0 || !characterPrefs || !curretAppearance) return;
    appliedPreset = currentPreset;
    LookSlots::Wear(*characterPrefs, *curretAppearance, index);
    LookSlots::SaveCharacters();
    UpdateButtons();
}

void WardrobeStorageController::OnBuy() {
    if (!currentPreset || currentPreset->Currency() <= 0) return;
    Engine::Ref<WardrobeStorageController> self(this);
    // The coins may be taken much later, after a popup, so the slot is held here in case the
    // selection has moved on by then.
    auto slot = currentPreset;
    LookSlots::Buy(currentPreset->Currency(), [self, slot] {
        if (self) self->OnSlotBought(slot);
    });
}

// The purchase is recorded before the tiles are refreshed, so they read the new status. The look
// is put on only if its slot is still the selected one.
void WardrobeStorageController::OnSlotBought(std::shared_ptr<CharacterAppearanceSlotPreset> slot) {
    if (!slot) return;
    const std::string id = slot->ItemId();
    if (!PrefsData::Instance()->PurchasedItems().Contains(id)) Engine::Log::Info("Wardome ItemId = " + id);
    LookSlots::RecordPurchase(id);
    RefreshStatuses();
    // An empty slot is not worn.
    if (slot == currentPreset && curretAppearance && !curretAppearance->IsEmpty()) OnApply();
    UpdateButtons();
}

void WardrobeStorageController::RefreshStatuses() {
    if (WardrobeStorageView* v = View())
        for (auto& tile : v->Items)
            if (tile) tile->UpdateStatus();
}

void WardrobeStorageController::OnDelete() {
    if (!curretAppearance || curretAppearance->IsEmpty()) return;
    auto* popups = PopupManager::Existing();
    auto* ask = popups ? popups->GetRegisteredPopup<PopupCharacterAppearanceSlotDeleteView>() : nullptr;
    if (!ask) return;
    std::shared_ptr<Engine::Texture> picture;
    if (auto sprite = curretAppearance->Preview->Sprite()) picture = sprite->texture;
    Engine::Ref<WardrobeStorageController> self(this);
    // The answer comes later, so the index is captured rather than a pointer to the look, and it
    // is checked again against the list when the player confirms.
    const int index = SelectedIndex();
    ask->Show(picture, [self, index] {
        auto* c = self.get();
        if (!c || !c->characterPrefs || index < 0 || index >= static_cast<int>(c->characterPrefs->SavedAppearances.size()))
            return;
        CharacterAppearanceData& slot = c->characterPrefs->SavedAppearances[static_cast<size_t>(index)];
        // The picture is removed while the slot still refers to it. The slot is then emptied in
        // place, not erased, so the other indexes and the tiles' pointers stay valid.
        if (slot.Preview) slot.Preview->Remove();
        slot = CharacterAppearanceData();
        LookSlots::SaveCharacters();
        if (WardrobeStorageView* v = c->View())
            for (auto& tile : v->Items)
                if (tile) tile->UpdateIcon();
        c->UpdateButtons();
    });
}

// An unlocked slot with a look shows apply, or done once it is the applied one; an unlocked empty
// slot shows neither, and a locked one shows buy. Deleting depends only on there being a look.
void WardrobeStorageController::UpdateButtons() {
    WardrobeStorageView* v = View();
    if (!v) return;
    const bool selected = currentPreset != nullptr;
    const bool unlocked = selected && LookSlots::Status(*currentPreset) == UnlockStatus::Unlocked;
    const bool hasLook = selected && curretAppearance && !curretAppearance->IsEmpty();
    const bool applied = selected && currentPreset == appliedPreset;
    if (v->BuyBtn) v->BuyBtn->SetActive(selected && !unlocked);
    if (v->CoinImg) v->CoinImg->SetActive(selected && currentPreset->Currency() > 0);
    if (v->ApplyBtn) v->ApplyBtn->SetActive(unlocked && hasLook && !applied);
    if (v->DoneRoot) v->DoneRoot->SetActive(unlocked && hasLook && applied);
    if (v->DeleteRoot) v->DeleteRoot->SetActive(hasLook);
}

void WardrobeStorageController::OnTabShown() {
    WardrobeStorageView* v = View();
    if (!isInit || !v || !characterPrefs) return;
    for (auto& tile : v->Items) {
        if (!tile) continue;
        const bool worn = tile->AppearanceData == &characterPrefs->CurrentAppearance;
        tile->SetIsOn(false);
        if (worn) {
            appliedPreset = tile->SlotPreset;
            tile->Toggle();
            OnItemClick(tile->Index);
        }
    }
    UpdateButtons();
    RefreshStatuses();
}

// Undoes a try-on: if look 1 was applied and look 3 only tapped, the model goes back to look 1.
// Selection and applied mark are dropped first, so the closing UpdateButtons hides all the
// buttons.
void WardrobeStorageController::OnTabHidden() {
    currentPreset.reset();
    appliedPreset.reset();
    curretAppearance = nullptr;
    if (WardrobeStorageView* v = View())
        for (auto& tile : v->Items)
            if (tile) tile->SetIsOn(false);
    if (characterPrefs) ApplyAppearance(characterPrefs->CurrentAppearance);
    UpdateButtons();
}

}  // namespace Project::App
