/*
 * Runs the clothes tab: it makes a tile for each set on offer, tries a tapped set on the fairy,
 * and carries it through buying and applying. Two presets hold the state: currentPreset is the set
 * being tried on, appliedPreset the one confirmed, and UpdateButtons derives the buttons from
 * comparing them. A tap goes from the tile's Click to OnItemClick; a purchase goes from OnBuy
 * through the unlock popup to OnPurchaseComplete, which ends in OnApply. Init has to succeed
 * before OnShownAgain does anything, and the view's items and sets_ must stay in the same order.
 */
#include "character/WardrobeSkinsController.h"

#include <algorithm>

#include "character/CharacterModel.h"
#include "character/ManagerMT.h"
#include "character/ModelPreset.h"
#include "core/AppData.h"
#include "core/LocalizationText.h"
#include "core/PrefsData.h"
#include "core/popups/PopupDefaultView.h"
#include "core/popups/PopupManager.h"
#include "core/presets/ClothesSetPreset.h"
#include "core/widgets/ToggleButton.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "online/FashionContestSequencePrefs.h"
#include "world/PopupUnlockMethodView.h"

namespace Project::App {

// --- PopupWardrobeItem ---

void PopupWardrobeItem::SetPreview(std::shared_ptr<Engine::Sprite> sprite) {
    for (auto& image : priviews)
        if (image) image->sprite = sprite;
}

bool PopupWardrobeItem::IsOn() const { return toggle && toggle->IsOn(); }

// Sets the starting value along with the state, because Init calls this while the cloned tile is
// still switched off; the two then agree when it is turned on.
void PopupWardrobeItem::SetIsOn(bool value) {
    if (!toggle) return;
    toggle->SetInitialValue(value);
    toggle->SetIsOn(value);
}

void PopupWardrobeItem::SetIsExclusive(bool value) {
    isExclusive = value;
    if (exclusiveRoot) exclusiveRoot->SetActive(value);
}

// A count of 0 hides the badge, which is how Init keeps likes out of sight outside a contest.
void PopupWardrobeItem::SetLikes(int value) {
    likes_ = value;
    if (likesRoot) likesRoot->SetActive(value != 0);
    if (likesText) likesText->text = std::to_string(value);
}

bool PopupWardrobeItem::Interactable() const { return !toggle || toggle->Interactable(); }

void PopupWardrobeItem::SetInteractable(bool value) {
    if (toggle) toggle->SetInteractable(value);
}

void PopupWardrobeItem::Toggle() {
    if (toggle) toggle->Toggle();
}

// The toggle changes before the callback runs, except on an exclusive tile, which keeps its state.
// The callback is copied first, so that it may replace OnClick without destroying the function
// being run.
void PopupWardrobeItem::Click() {
    if (!isExclusive) Toggle();
    if (OnClick) {
        auto action = OnClick;
        action();
    }
}

// Refreshed each frame because ScrollRoutine reads Position to tell when the tile has come into
// the visible window.
void PopupWardrobeItem::Update() {
    if (auto* rt = GetComponent<Engine::RectTransform>()) Position = rt->position();
}

// --- WardrobeSkinsController ---

namespace {

bool InContest() { return AppData::IsAlive() && AppData::Instance()->IsContestSequence; }

void ShowMessage(const std::string& key) {
    auto* popups = PopupManager::Existing();
    if (auto* message = popups ? popups->GetRegisteredPopup<PopupDefaultView>() : nullptr)
        message->Show("", Localization::Instance()->GetValueByKey(key, key), false, nullptr);
}

}  // namespace

// Default sets and those priced at 0 or less count as owned without a saved record. Others are
// matched by ProductId, the same id OnPurchaseComplete stores.
bool WardrobeSkinsController::IsBuySet(const ClothesSetPreset& set) {
    if (set.IsDefault() || set.Currency() <= 0) return true;
    const auto& owned = PrefsData::Instance()->Clothes().Sets;
    return std::find(owned.begin(), owned.end(), set.ProductId()) != owned.end();
}

void WardrobeSkinsController::Init(const ModelPreset& preset, CharacterModel* fairy) {
    if (isInit) return;
    WardrobeSkinsView* v = View();
    if (!v) return;
    // Counts all linked sets, including ones skipped later. With fewer than two there is nothing
    // to choose, so the tab hides itself; isInit stays false, and a later call starts afresh.
    if (preset.Clothes.size() < 2) {
        gameObject()->SetActive(false);
        return;
    }
    if (v->ItemTemplate) v->ItemTemplate->SetActive(false);
    model = fairy;
    managerMt = fairy ? fairy->GetComponent<ManagerMT>() : nullptr;
    appliedPreset = fairy ? fairy->CurrentClothesSet : nullptr;
    const bool contest = InContest();
    Engine::Ref<WardrobeSkinsController> self(this);
    for (const auto& link : preset.Clothes) {
        std::shared_ptr<ClothesSetPreset> set = link.shared();
        if (!set) continue;
        const UnlockStatus status = BlockableDataExt::GetUnlockStatus(*set);
        if (status == UnlockStatus::Hidden || (contest && set->IsDefault())) continue;
        Engine::GameObject* parent = v->ItemTemplate ? v->ItemTemplate->parent() : gameObject();
        Engine::GameObject* go = v->ItemTemplate ? Engine::GameObject::Instantiate(v->ItemTemplate.get(), parent) : nullptr;
        auto* tile = go ? go->GetComponent<PopupWardrobeItem>() : nullptr;
        if (!tile) continue;
        SpriteRef picture = set->Preview();
        tile->SetPreview(picture.GetAsset());
        // Contest sets are displayed but cannot be tried on by tapping: their click leads to the
        // lock message in place of OnItemClick.
        const bool exclusive = status == UnlockStatus::Contest || status == UnlockStatus::WaitContest;
        tile->SetIsExclusive(exclusive);
        if (exclusive)
            tile->OnClick = [self, set] {
                if (self) self->OnExclusiveItemClick(set);
            };
        else
            tile->OnClick = [self, set] {
                if (self) self->OnItemClick(set);
            };
        tile->SetLikes(contest ? set->Likes() : 0);
        const bool worn = fairy && fairy->CurrentClothesSet == set;
        // Running the worn tile's action makes its set current and fills in the price. It bypasses
        // Click, which would flip the toggle; SetIsOn below settles the state.
        if (worn) {
            auto action = tile->OnClick;
            if (action) action();
        }
        tile->SetIsOn(worn);
        tile->ID = set->ItemId();
        go->SetActive(true);
        // Tile and set are added together, after all the skips above, so that one index serves
        // both lists in OnShownAgain.
        v->Items.emplace_back(tile);
        sets_.push_back(set);
    }
    UpdateButtons();
    isInit = true;
}

void WardrobeSkinsController::OnItemClick(std::shared_ptr<ClothesSetPreset> set) {
    if (!set) return;
    currentPreset = set;
    // Tapping the set already on the fairy does not dress or reset her again. appliedPreset is
    // left alone, since this is only a try-on.
    if (model && model->CurrentClothesSet != set) {
        model->SetClothesSet(set, false);
        if (managerMt) managerMt->ResetModel(true, nullptr);
    }
    if (WardrobeSkinsView* v = View(); v && v->Price) {
        v->Price->SetParameters({std::to_string(set->Currency())});
        v->Price->SetLocalizationKey("wardrobe_price");
    }
    UpdateButtons();
    if (InContest()) AppData::Instance()->LikesForLook(set->Likes());
}

// currentPreset is not touched, so the buttons still refer to the set chosen before. A
// ShowContestItemLock hook, if set, replaces the message.
void WardrobeSkinsController::OnExclusiveItemClick(std::shared_ptr<ClothesSetPreset> set) {
    const bool wait = set && BlockableDataExt::GetUnlockStatus(*set) == UnlockStatus::WaitContest;
    if (ShowContestItemLock) {
        ShowContestItemLock(wait);
        return;
    }
    ShowMessage(wait ? "wardrobe_contest_item_wait" : "wardrobe_contest_item");
}

void WardrobeSkinsController::OnApply() {
    if (!currentPreset) return;
    // Must precede UpdateButtons, which would otherwise still see the set as not applied.
    appliedPreset = currentPreset;
    if (model) model->SetClothesSet(currentPreset, true);
    UpdateButtons();
    OnDressApplied.Invoke();
    if (InContest() && isInit && ShowWardrobeToPainting) ShowWardrobeToPainting();
}

void WardrobeSkinsController::OnBuy() {
    if (!currentPreset || currentPreset->Currency() <= 0) return;
    auto* popups = PopupManager::Existing();
    auto* unlock = popups ? popups->GetRegisteredPopup<PopupUnlockMethodView>() : nullptr;
    if (!unlock) return;
    SpriteRef picture = currentPreset->Preview();
    unlock->Show(currentPreset->Currency(), false, picture.GetAsset());
    Engine::Ref<WardrobeSkinsController> self(this);
    // The set is recorded as owned only when the popup reports success; opening it changes nothing
    // in the saved data.
    unlock->OnPurchaseSuccess += [self] {
        if (self) self->OnPurchaseComplete();
    };
    OnBuyClicked.Invoke();
}

void WardrobeSkinsController::OnPurchaseComplete() {
    if (!currentPreset) return;
    auto& prefs = *PrefsData::Instance();
    auto& owned = prefs.Clothes().Sets;
    const std::string& id = currentPreset->ProductId();
    // A set already recorded is not added twice; the call then goes straight on to applying it.
    // The contest's list takes the ItemId, not the ProductId.
    if (std::find(owned.begin(), owned.end(), id) == owned.end()) {
        owned.push_back(id);
        prefs.Clothes().Save();
        auto& walkthrough = prefs.ContestSequence();
        if (walkthrough.IsStart && !walkthrough.IsComplete) walkthrough.AddPurchasedItem(currentPreset->ItemId());
        Engine::SettingsStore::Flush();
    }
    OnApply();
}

void WardrobeSkinsController::UpdateButtons() {
    WardrobeSkinsView* v = View();
    if (!v || !currentPreset) return;
    const bool owned = IsBuySet(*currentPreset);
    const bool applied = currentPreset == appliedPreset;
    if (v->BuyBtn) v->BuyBtn->SetActive(!owned);
    if (v->CoinImg) v->CoinImg->SetActive(currentPreset->Currency() > 0);
    if (v->ApplyBtn) v->ApplyBtn->SetActive((owned && !applied) || InContest());
    if (v->DoneRoot) v->DoneRoot->SetActive(owned && applied);
}

// Brings the tab back in step with the fairy, whose clothes may have changed meanwhile. Without a
// model the applied preset is null and matches no tile, so all are turned off.
void WardrobeSkinsController::OnShownAgain() {
    WardrobeSkinsView* v = View();
    if (!isInit || !v) return;
    appliedPreset = model ? model->CurrentClothesSet : nullptr;
    for (size_t i = 0; i < v->Items.size() && i < sets_.size(); ++i) {
        PopupWardrobeItem* tile = v->Items[i].get();
        if (!tile) continue;
        const bool worn = sets_[i] == appliedPreset;
        if (worn) {
            auto action = tile->OnClick;
            if (action) action();
        }
        tile->SetIsOn(worn);
    }
    UpdateButtons();
}

Engine::Coroutine WardrobeSkinsController::ScrollToItem(PopupWardrobeItem* item, std::shared_ptr<bool> cancelled) {
    return StartCoroutine(ScrollRoutine(Engine::Ref<WardrobeSkinsController>(this), Engine::Ref<PopupWardrobeItem>(item),
                                        std::move(cancelled)));
}

// Static, with the controller passed as a Ref, because either object may go away between frames;
// both are tested again on each pass.
Engine::Routine WardrobeSkinsController::ScrollRoutine(Engine::Ref<WardrobeSkinsController> self,
                                                       Engine::Ref<PopupWardrobeItem> item, std::shared_ptr<bool> cancelled) {
    if (!self || !item || !self->View() || !self->View()->Scroll) co_return;
    Engine::ScrollRect* scroll = self->View()->Scroll.get();
    Engine::RectTransform* content = scroll->content.get();
    auto* view = scroll->GetComponent<Engine::RectTransform>();
    auto* tileRect = item->GetComponent<Engine::RectTransform>();
    if (!content || !view || !tileRect) co_return;
    // Brings the layout up to date first, so that the positions measured below are those of the
    // finished row.
    Engine::Canvas::ForceUpdateCanvases();
    // Both positions in the scroll view's own space: moving the content by
    // their difference brings the tile to the view's pivot.
    const Engine::Matrix4x4 toView = view->localToWorldMatrix().Inverse();
    const Engine::Vector3 c = toView.MultiplyPoint3x4(content->position());
    const Engine::Vector3 t = toView.MultiplyPoint3x4(tileRect->position());
    const Engine::Vector2 start = content->anchoredPosition;
    // With the content at x -280 and the tile at x 200 in that space, a start of 0 gives a target
    // of -480. The tile need not travel the whole way, as the loop stops once it is in the visible
    // window.
    const Engine::Vector2 target{start.x + (c.x - t.x), start.y + (c.y - t.y)};
    // The loop tests Position before its first wait, when the tile's own Update may not have run
    // yet.
    item->Position = tileRect->position();
    float k = 0;
    while (true) {
        if (!self || !item) co_return;
        if (item->Position.x >= self->visiblePositionMinX && item->Position.x <= self->visiblePositionMaxX) break;
        if (k >= 1) break;
        if (cancelled && *cancelled) {
            Engine::Log::Warning("Wardrobe: scrolling to the set was cancelled");
            co_return;
        }
        // The full move takes half a second: a frame of 0.02 s adds 0.04, so 25 frames reach 1.
        // The clamp keeps a long frame from overshooting the target.
        k += Engine::Time::deltaTime() / 0.5f;
        const float f = std::min(k, 1.0f);
        content->anchoredPosition = {start.x + (target.x - start.x) * f, start.y + (target.y - start.y) * f};
        co_await Engine::WaitForNextFrame{};
    }
}

}  // namespace Project::App
