#pragma once
// The saved-look slots: the wardrobe's storage tab (try a saved look on, wear
// it, buy a slot, delete a look) and the helpers the save popups share.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "character/CharacterAppearanceData.h"
#include "core/BlockableData.h"
#include "core/screens/UIController.h"
#include "core/screens/UIView.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace Engine {
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace Project::App {

class CharacterAppearanceSlotPreset;
class CharacterModel;
class LocalizationText;
class ManagerMT;
class PulseAnimation;
class ToggleButton;

namespace LookSlots {

// The slot presets in their fixed order.
const std::vector<std::shared_ptr<CharacterAppearanceSlotPreset>>& Slots();
// Pads the saved looks with empty ones up to the number of slots.
void Pad(CharacterPrefsData& prefs);
// Unlocked (free or bought) or NeedBuy.
UnlockStatus Status(const CharacterAppearanceSlotPreset& slot);
// Records a bought slot (and journals it while the contest walkthrough is
// open, so that a roll-back takes it back) and flushes the store. False when
// it was recorded already.
bool RecordPurchase(const std::string& itemId);
// The spending rule for a slot's price: `done` runs once the coins are taken,
// at once or after the short-of-coins popup saw the balance reach the price.
void Buy(int price, std::function<void()> done);
// The slot of a new look: the first Unlocked empty one, else the first
// NeedBuy one, else the first.
int ChooseSlotForNewLook(const CharacterPrefsData& prefs);
// The look written over the worn one: a whole copy, never merged into it.
void Wear(CharacterPrefsData& prefs, const CharacterAppearanceData& look, int index);
void SaveCharacters();
// The look's picture is let go at the next scene change.
void ReleaseAtSceneChange(const std::string& prefsKey, int index, const CharacterAppearanceData& look);

}  // namespace LookSlots

// One slot tile.
class WardrobeStorageItem : public Engine::Component {
public:
    Engine::Ref<Engine::Image> Preview;
    Engine::Ref<Engine::GameObject> statusReady, statusLockedBuy;
    Engine::Ref<Engine::Text> priceText;  // on the for-sale mark
    Engine::Ref<ToggleButton> toggleButton;
    std::shared_ptr<CharacterAppearanceSlotPreset> SlotPreset;
    CharacterAppearanceData* AppearanceData = nullptr;  // in the fairy's record
    int Index = 0;
    std::string PrefsKey;  // the fairy's record in "Characters"

    void Init(std::shared_ptr<CharacterAppearanceSlotPreset> slot, CharacterAppearanceData* look, int index);
    void UpdateIcon();
    void UpdateStatus();
    bool IsOn() const;
    void SetIsOn(bool value);
    void Toggle();

protected:
    void Awake() override;
};

class WardrobeStorageView : public UIView {
public:
    std::vector<Engine::Ref<WardrobeStorageItem>> Items;
    Engine::Ref<Engine::GameObject> ItemTemplate;
    Engine::Ref<Engine::GameObject> BuyBtn, ApplyBtn, CoinImg, DoneRoot, DeleteRoot;
    Engine::Ref<LocalizationText> Price;
    Engine::Ref<Engine::GameObject> StorageTabButton;
    Engine::Ref<PulseAnimation> StorageTabAnimation;
};

class WardrobeStorageController : public UIController<WardrobeStorageView> {
public:
    bool isInit = false;
    Engine::Ref<CharacterModel> model;
    CharacterPrefsData* characterPrefs = nullptr;
    std::shared_ptr<CharacterAppearanceSlotPreset> currentPreset;   // selected slot
    CharacterAppearanceData* curretAppearance = nullptr;           // its look
    std::shared_ptr<CharacterAppearanceSlotPreset> appliedPreset;  // worn from this tab

    void Init(CharacterModel* model);
    void OnItemClick(int index);
    void ApplyAppearance(const CharacterAppearanceData& look);
    void OnApply();
    void OnBuy();
    void OnDelete();
    void UpdateButtons();
    // The tab shows (after Init) or hides.
    void OnTabShown();
    void OnTabHidden();

private:
    int SelectedIndex() const;
    void OnSlotBought(std::shared_ptr<CharacterAppearanceSlotPreset> slot);
    void RefreshStatuses();
    CharacterAppearanceData tryOn_;  // the copy a saved look is tried on as
};

}  // namespace Project::App
