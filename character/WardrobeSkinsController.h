#pragma once
// The wardrobe's clothes tab: one tile per clothes set of the fairy, tried on
// when tapped, bought with coins and applied (worn and saved).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/screens/UIController.h"
#include "core/screens/UIView.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace Engine {
class GameObject;
class Image;
class ScrollRect;
class Sprite;
class Text;
}  // namespace Engine

namespace Project::App {

class CharacterModel;
class ClothesSetPreset;
class LocalizationText;
class ManagerMT;
class ModelPreset;
class ToggleButton;

// One set tile.
class PopupWardrobeItem : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Image>> priviews;
    Engine::Ref<ToggleButton> toggle;
    Engine::Ref<Engine::GameObject> exclusiveRoot;
    Engine::Ref<Engine::GameObject> likesRoot;
    Engine::Ref<Engine::Text> likesText;
    // World position of the tile, refreshed each frame.
    Engine::Vector3 Position{};
    bool isExclusive = false;
    std::string ID;
    std::function<void()> OnClick;

    void SetPreview(std::shared_ptr<Engine::Sprite> sprite);
    bool IsOn() const;
    // Sets the toggle's initial value and its state.
    void SetIsOn(bool value);
    bool IsExclusive() const { return isExclusive; }
    void SetIsExclusive(bool value);
    int Likes() const { return likes_; }
    void SetLikes(int value);
    bool Interactable() const;
    void SetInteractable(bool value);
    void Toggle();
    // A tap: toggles the tile unless it is exclusive, then runs its action.
    void Click();

protected:
    void Update() override;

private:
    int likes_ = 0;
};

class WardrobeSkinsView : public UIView {
public:
    std::vector<Engine::Ref<PopupWardrobeItem>> Items;
    Engine::Ref<Engine::GameObject> ItemTemplate;
    Engine::Ref<Engine::ScrollRect> Scroll;
    Engine::Ref<Engine::GameObject> ContentPanel;
    Engine::Ref<Engine::GameObject> BuyBtn, ApplyBtn, CoinImg, DoneRoot;
    Engine::Ref<LocalizationText> Price;
};

class WardrobeSkinsController : public UIController<WardrobeSkinsView> {
public:
    Engine::Ref<CharacterModel> model;
    Engine::Ref<ManagerMT> managerMt;
    std::shared_ptr<ClothesSetPreset> currentPreset;  // selected (tried on)
    std::shared_ptr<ClothesSetPreset> appliedPreset;  // worn
    bool isInit = false;
    // World x window in which a tile counts as visible for ScrollToItem.
    float visiblePositionMinX = 311.77f;
    float visiblePositionMaxX = 376.72f;
    Engine::Event<> OnBuyClicked;
    Engine::Event<> OnDressApplied;

    // The contest's lock popup for an exclusive set (its wait variant when true);
    // set by the contest code. Without it the player is told the set is a prize.
    static inline std::function<void(bool isWait)> ShowContestItemLock;
    // The walkthrough's next step after a dress is applied; set by the contest code.
    static inline std::function<void()> ShowWardrobeToPainting;

    // A set is owned: a default one, one bought, or one without a coin price.
    static bool IsBuySet(const ClothesSetPreset& set);

    void Init(const ModelPreset& preset, CharacterModel* model);
    void OnItemClick(std::shared_ptr<ClothesSetPreset> set);
    void OnExclusiveItemClick(std::shared_ptr<ClothesSetPreset> set);
    void OnApply();
    void OnBuy();
    void OnPurchaseComplete();
    void UpdateButtons();
    // The tab is shown again after the first build.
    void OnShownAgain();
    // Scrolls the list until the tile is in the visible window (or half a second
    // has passed); stops early when *cancelled becomes true.
    Engine::Coroutine ScrollToItem(PopupWardrobeItem* item, std::shared_ptr<bool> cancelled);

private:
    static Engine::Routine ScrollRoutine(Engine::Ref<WardrobeSkinsController> self, Engine::Ref<PopupWardrobeItem> item,
                                         std::shared_ptr<bool> cancelled);
    std::vector<std::shared_ptr<ClothesSetPreset>> sets_;  // in tile order
};

}  // namespace Project::App
