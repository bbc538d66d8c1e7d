/*
 * Fills and runs the scrolling lists of jewellery, nails, textures, hair and colours. A chooser's
 * Show prepares the popup with Open and then fills the category list, which usually clicks one
 * entry itself; that click fills the item list or opens the palette. Tiles are pooled and
 * refilled, and UpdateParameters measures the rows afterwards so that Bend can place tiles along a
 * curve while scrolling. Picks go to ManagerMT::Current or straight to a material. Many click
 * actions hold raw pointers into the caller's data, which must stay alive and in place while the
 * tiles can be clicked.
 */
#include "character/SalonLists.h"

#include <algorithm>

#include "character/ManagerMT.h"
#include "character/SalonGame.h"
#include "core/AppData.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "core/popups/PopupManager.h"
#include "core/widgets/ToggleButton.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "world/PopupUnlockMethodView.h"

namespace Project::App {

using Engine::Color;
using Engine::GameObject;

// --- SalonDoorItem ---

bool SalonDoorItem::IsOn() const { return toggle && toggle->IsOn(); }
void SalonDoorItem::SetIsOn(bool value) {
    if (!toggle) return;
    toggle->SetInitialValue(value);
    toggle->SetIsOn(value);
}
float SalonDoorItem::RootScale() const { return root ? root->transform().localScale().x : 1; }
void SalonDoorItem::SetRootScale(float s) {
    if (root) root->transform().set_localScale({s, s, s});
}
Engine::Vector3 SalonDoorItem::RootLocalPosition() const { return root ? root->localPosition() : Engine::Vector3{}; }
void SalonDoorItem::SetRootLocalPosition(Engine::Vector3 p) {
    if (root) root->set_localPosition(p);
}
void SalonDoorItem::SetPreview(std::shared_ptr<Engine::Sprite> sprite) {
    for (auto& image : previews)
        if (image) image->sprite = sprite;
}
void SalonDoorItem::SetPreviewColor(Color color) {
    for (auto& image : previews)
        if (image) image->color = color;
}
// Only the first preview is read, as SetPreview gives them all the same sprite. An empty list or
// an empty first reference gives null, and GetPreviewColor gives white.
std::shared_ptr<Engine::Sprite> SalonDoorItem::GetPreview() const {
    return previews.empty() || !previews[0] ? nullptr : previews[0]->sprite;
}
Color SalonDoorItem::GetPreviewColor() const {
    return previews.empty() || !previews[0] ? Color::White() : previews[0]->color;
}
// The lock image's active state is the only record of the lock, so a tile without that image
// counts as open and cannot be locked.
bool SalonDoorItem::IsLock() const { return lockImg && lockImg->activeSelf(); }
void SalonDoorItem::SetIsLock(bool value) {
    if (lockImg) lockImg->SetActive(value);
}
// Zero hides the whole badge, which is how the lists clear a tile before reuse.
void SalonDoorItem::SetLikes(int value) {
    likes_ = value;
    if (likesRoot) likesRoot->SetActive(value != 0);
    if (likesText) likesText->text = std::to_string(value);
}
void SalonDoorItem::SetIsDisabled(bool value) {
    disabled_ = value;
    // The true argument is meant to take in inactive children too, so parts that are hidden now
    // are disabled as well.
    for (auto* s : gameObject()->GetComponentsInChildren<Engine::Selectable>(true)) s->interactable = !value;
    if (toggle) toggle->SetInteractable(!value);
}
Engine::RectTransform* SalonDoorItem::RectTransform() const { return GetComponent<Engine::RectTransform>(); }
float SalonDoorItem::Height() const {
    auto* rt = RectTransform();
    return rt ? rt->rect().height * transform().lossyScale().y : 0;
}
// Listeners of the shared OnClicked event hear of each click, even on a locked tile, before the
// tile's own action decides what to do.
void SalonDoorItem::Click() {
    OnClicked.Invoke(this);
    if (OnClick) {
        auto action = OnClick;  // the action may refill this list
        action();
    }
}
// The event fires even when the tile has no toggle widget.
void SalonDoorItem::Toggle() {
    if (toggle) toggle->Toggle();
    OnToggled.Invoke(this);
}

// --- SalonDoorScrollController ---

void SalonDoorScrollController::HideAllItems() {
    for (auto& item : items)
        if (item) {
            item->SetLikes(0);
            item->gameObject()->SetActive(false);
        }
}

// Returns the tile at position i, making as many new ones as needed. With 3 tiles in the pool,
// asking for position 5 makes three more. It returns null when the template or the scroll content
// is missing, or when the template carries no SalonDoorItem, so callers check the result.
SalonDoorItem* SalonDoorScrollController::TileAt(size_t i) {
    while (items.size() <= i) {
        if (!itemTemplate || !scroll || !scroll->content) return nullptr;
        GameObject* made = GameObject::Instantiate(itemTemplate.get(), scroll->content->gameObject());
        made->set_name(itemTemplate->name());
        items.emplace_back(made->GetComponent<SalonDoorItem>());
    }
    SalonDoorItem* tile = items[i].get();
    if (tile) tile->gameObject()->SetActive(true);
    return tile;
}

// Decides whether an option gets a tile. An entry that supports demo mode needs its IsDemo flag,
// and a hidden entry is left out; a locked one is still listed so that it can be unlocked.
bool SalonDoorScrollController::Listed(IBlockableData* option) {
    if (!option) return true;
    if (auto* demo = dynamic_cast<BlockableDataWithDemo*>(option); demo && !demo->IsDemo) return false;
    return BlockableDataExt::GetUnlockStatus(*option) != UnlockStatus::Hidden;
}

void SalonDoorScrollController::Fill(SalonDoorItem* tile, IBlockableData* option, std::shared_ptr<Engine::Sprite> preview,
                                     bool isOn, std::function<void()> action, const Color* tint) {
    if (!tile) return;
    // A colour shows as a round dab tinted with it; an option without a picture of its own shows
    // a star rather than an empty card.
    tile->SetPreview(preview ? preview
                             : Engine::Resources::Load<Engine::Sprite>(tint ? "Sprites/Salon/Swatch" : "Sprites/Icons/Star Pink"));
    tile->SetPreviewColor(tint ? *tint : Color::White());
    tile->SetIsOn(isOn);
    if (option) {
        tile->ID = option->ItemId();
        tile->SetIsLock(BlockableDataExt::GetUnlockStatus(*option) != UnlockStatus::Unlocked);
        // Likes matter only in a contest, so outside one the badge stays hidden.
        tile->SetLikes(AppData::Instance()->IsContestSequence ? option->Likes() : 0);
        Engine::Ref<SalonDoorScrollController> self(this);
        Engine::Ref<SalonDoorItem> me(tile);
        std::optional<Color> colour;
        // Copied by value because the pointer may not outlast this call: SetColors passes the
        // address of a variable local to its loop.
        if (tint) colour = *tint;
        // A locked tile asks for its unlock first; an open one runs its action.
        tile->OnClick = [self, me, option, preview, colour, action] {
            if (!self || !me) return;
            // The lock is tested at the click, not when the tile is filled, so a tile unlocked in
            // the meantime runs its action without a refill.
            if (me->IsLock()) {
                self->ShowPopupUnlock(me.get(), option, preview, colour ? &*colour : nullptr);
                return;
            }
            if (action) action();
        };
        // The unlock flow clicks the tile again once it is open.
        unlockActions_[tile] = action;
    } else {
        tile->ID.clear();
        tile->SetIsLock(false);
        tile->SetLikes(0);
        tile->OnClick = std::move(action);
    }
}

// Measures the rows with the list scrolled to its top, as the positions read below are the resting
// places that Bend uses as its keys. Moving the scroll or the layout step after the loop would
// record positions from wherever the list happened to be.
void SalonDoorScrollController::UpdateParameters() {
    Engine::Canvas::ForceUpdateCanvases();
    if (scroll) scroll->set_verticalNormalizedPosition(1);
    if (scroll && scroll->content)
        if (auto* layout = scroll->content->gameObject()->GetComponent<Engine::VerticalLayoutGroup>()) layout->SetLayout();
    std::vector<SalonDoorItem*> shown;
    for (auto& item : items)
        if (item && item->gameObject()->activeSelf()) shown.push_back(item.get());
    // The smaller of the two counts keeps both indices in range: 8 visible tiles with 5 keys
    // measure and place only the first 5.
    const size_t k = std::min(shown.size(), itemsData.size());
    for (size_t i = 0; i < k; ++i) {
        itemsData[i].RootPositionY = shown[i]->transform().position().y;
        shown[i]->SetRootScale(itemsData[i].Scale);
        shown[i]->SetRootLocalPosition({itemsData[i].PositionX, 0, 0});
    }
    if (!itemsData.empty()) {
        // The first key is the top row and the last the bottom one; together they mark the band in
        // which Bend and ScrollToTarget work.
        maxY = itemsData.front().RootPositionY;
        minY = itemsData.back().RootPositionY;
    }
}

// Gives a tile the scale and sideways offset that belong to its current height, blended between
// the two nearest keys. Only the tile's inner root moves, so the layout that places the tile
// itself is not disturbed.
void SalonDoorScrollController::Bend(SalonDoorItem& item) const {
    const float y = item.transform().position().y;
    auto* rt = item.RectTransform();
    const float h = rt ? rt->rect().height : 0;
    // A tile wholly outside the band keeps its last shape, and fewer than two keys leave nothing
    // to blend.
    if (!(maxY > y - h / 2 && minY < y + h / 2) || itemsData.size() < 2) return;
    const auto& kf = itemsData;
    for (size_t k = 0; k < kf.size(); ++k) {
        const bool last = k + 1 == kf.size();
        if (last) {
            // Reached only when no segment matched. A tile at or below the bottom key takes that
            // key's values unchanged.
            if (y <= kf[k].RootPositionY) {
                item.SetRootScale(kf[k].Scale);
                item.SetRootLocalPosition({kf[k].PositionX, 0, 0});
            }
            return;
        }
        const bool inSegment = kf[k].RootPositionY >= y && y >= kf[k + 1].RootPositionY;
        // A tile above the top key uses the first segment too; t is then clamped to 1, which gives
        // exactly the top key's values.
        if (inSegment || (k == 0 && y > kf[0].RootPositionY)) {
            // Zero at the lower key and one at the upper. With keys at heights 10 and 6 and scales
            // 0.8 and 1.0, a tile at 9 has t = 0.75 and a scale of 0.85. The 0.001 floor avoids
            // dividing by zero when two keys share a height.
            const float t = std::clamp(
                (y - kf[k + 1].RootPositionY) / std::max(kf[k].RootPositionY - kf[k + 1].RootPositionY, 0.001f), 0.0f, 1.0f);
            item.SetRootScale(kf[k + 1].Scale + t * (kf[k].Scale - kf[k + 1].Scale));
            item.SetRootLocalPosition({kf[k + 1].PositionX + t * (kf[k].PositionX - kf[k + 1].PositionX), 0, 0});
            return;
        }
    }
}

void SalonDoorScrollController::Update() {
    for (auto& item : items)
        if (item && item->gameObject()->activeSelf()) Bend(*item);
    if (items.empty()) return;
    // The 1 and 2 keys scroll to the first and the last tile in the pool.
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Alpha1) && items.front())
        StartCoroutine(ScrollToTarget(items.front(), nullptr));
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Alpha2) && items.back())
        StartCoroutine(ScrollToTarget(items.back(), nullptr));
}

// Works out the content offset that brings the point one tile height above the item to the scroll
// view's origin. Both points are taken in the view's own space: with the content at 100 and that
// point at -200, the result is 300.
Engine::Vector2 SalonDoorScrollController::GetTargetScrollPosition(SalonDoorItem* item) const {
    if (!item || !scroll || !scroll->content) return {};
    Engine::Transform& view = scroll->transform();
    const float a = view.InverseTransformPoint(scroll->content->position()).y;
    Engine::Vector3 above = item->transform().position();
    above.y += item->Height();
    const float b = view.InverseTransformPoint(above).y;
    return {0, a - b};
}

// Slides the list towards the item over half a second and stops early once the item lies inside
// the band with a full height to spare on both sides. The cancel flag may be null; when it is set,
// the list stays where it has got to.
Engine::Routine SalonDoorScrollController::ScrollToTarget(Engine::Ref<SalonDoorItem> item,
                                                          std::shared_ptr<bool> cancelled) {
    Engine::Ref<SalonDoorScrollController> self(this);
    if (!item || !scroll || !scroll->content) co_return;
    const Engine::Vector2 target = GetTargetScrollPosition(item.get());
    const Engine::Vector2 start = scroll->content->anchoredPosition;
    for (float k = 0;;) {
        // Checked again on every frame, as the list or the tile can be destroyed while the routine
        // waits.
        if (!self || !item) co_return;
        const float y = item->transform().position().y, h = item->Height();
        if ((self->maxY >= y + h && self->minY <= y - h) || k >= 1) co_return;
        if (cancelled && *cancelled) co_return;
        // Progress from 0 to 1: at 0.125 s a frame it grows by 0.25 and ends after four steps. The
        // clamp below keeps a long frame from overshooting.
        k += Engine::Time::deltaTime() / 0.5f;
        self->scroll->content->anchoredPosition = start + (target - start) * std::min(k, 1.0f);
        co_await Engine::WaitForNextFrame{};
    }
}

// Opens a locked option in the way its status calls for. The status is read afresh, so an option
// unlocked since the tile was filled opens at once, and a status with no case here does nothing.
void SalonDoorScrollController::ShowPopupUnlock(SalonDoorItem* item, IBlockableData* content,
                                                std::shared_ptr<Engine::Sprite> preview, const Color* previewColor) {
    if (!item || !content) return;
    // Kept as a string so that the popup's listeners do not have to read the option later, when it
    // may be gone.
    const std::string id = content->ItemId();
    Engine::Log::Info("ShowPopupUnlock");
    Engine::Log::Info("Item Name = " + std::string(preview ? preview->name : ""));
    Engine::Log::Info("ItemId = " + id);
    Engine::Ref<SalonDoorItem> tile(item);
    auto action = unlockActions_[item];
    // What follows each successful unlock: the lock goes first, so a later click runs the action
    // directly, then the click is announced again and the tile's stored action runs. A tile
    // destroyed meanwhile is left alone.
    auto open = [tile, action] {
        if (!tile) return;
        tile->SetIsLock(false);
        SalonDoorItem::OnClicked.Invoke(tile.get());
        if (action) action();
    };
    const UnlockStatus status = BlockableDataExt::GetUnlockStatus(*content);
    auto* popups = PopupManager::Existing();
    auto* unlock = popups ? popups->GetRegisteredPopup<PopupUnlockMethodView>() : nullptr;
    switch (status) {
        case UnlockStatus::Unlocked: open(); break;
        case UnlockStatus::NeedWatchAds:
            // No advert can play here: a free advert item opens for this visit
            // instead of waiting for a video that never comes.
            if (content->Currency() <= 0) {
                if (SalonGame::IsAlive()) SalonGame::Current->UnlockedItemsForAds.insert(id);
                open();
                break;
            }
            // An advert item with a price goes on to the purchase popup, just as a bought one
            // does.
            [[fallthrough]];
        case UnlockStatus::NeedBuy: {
            // Without the popup there is no way to pay, so the tile stays locked.
            if (!unlock) break;
            std::optional<Color> tint;
            if (previewColor) tint = *previewColor;
            // The price, preview and tint are handed over here; the listeners are replaced right
            // after it, so the outcome reaches only the tile shown last.
            unlock->Show(content->Currency(), content->IsAds(), preview, tint);
            // One listener per show: earlier shows' listeners never pile up.
            unlock->OnVideoFinish.Clear();
            unlock->OnPurchaseSuccess.Clear();
            // Only an advert item can be opened by a finished video; a purchase works for both
            // kinds.
            if (status == UnlockStatus::NeedWatchAds)
                unlock->OnVideoFinish += [id, open] {
                    if (SalonGame::IsAlive()) SalonGame::Current->UnlockedItemsForAds.insert(id);
                    open();
                };
            unlock->OnPurchaseSuccess += [id, open] {
                Engine::Log::Info("DoorScroll ItemId = " + id);
                PrefsData::Instance()->PurchasedItems().Add(id);
                // An advert item bought for coins also opens for this visit.
                if (SalonGame::IsAlive()) SalonGame::Current->UnlockedItemsForAds.insert(id);
                open();
            };
            break;
        }
        default: break;
    }
}

// --- the category list ---

void JewelriesTypesScrollController::Show(const std::vector<std::shared_ptr<JewelriesPreset>>& presets,
                                          const WornJewelries& worn, bool isReset) {
    // On a reset the tiles start from 0. Otherwise the new categories go after the tiles already
    // visible: with the sticker tile at position 0, the first jewellery group takes position 1.
    size_t at = 0;
    if (isReset) {
        HideAllItems();
    } else {
        while (at < items.size() && items[at] && items[at]->gameObject()->activeSelf()) ++at;
    }
    SalonDoorItem* first = nullptr;
    Engine::Ref<JewelriesTypesScrollController> self(this);
    for (auto& preset : presets) {
        if (!preset) continue;
        for (auto& group : preset->Groups) {
            const size_t i = at++;
            if (group.ItemsCount() == 0) continue;
            SalonDoorItem* tile = TileAt(i);
            if (!tile) continue;
            // Points into the preset, which the action holds by shared pointer, so the group stays
            // alive as long as the click can happen.
            const JewelriesPreset::JewelryGroup* g = &group;
            std::vector<Engine::Ref<GameObject>> wornOfType;
            // Copied, so the click does not depend on the caller's map still existing. A type with
            // nothing worn passes an empty list.
            if (auto it = worn.find(group.Type); it != worn.end()) wornOfType = it->second;
            Engine::Ref<SalonDoorItem> me(tile);
            SpriteRef picture = group.Preview;
            Fill(tile, nullptr, picture.GetAsset(), false, [self, me, g, preset, wornOfType] {
                if (!self || !me) return;
                if (self->JewelriesScroll) self->JewelriesScroll->Show(g->Type, g->Items, wornOfType);
                me->Toggle();
            });
            if (!first) first = tile;
        }
    }
    UpdateParameters();
    // Clicking the first category fills the item list at once. When categories are being added,
    // the tile opened before them stays the chosen one.
    if (first && isReset) first->Click();
}

// Lists the nail shapes and clicks the worn one, which applies the shape and opens its colours.
// The actions keep a pointer to nails, so the record must outlive the tiles.
void JewelriesTypesScrollController::Show(NailData& nails) {
    HideAllItems();
    if (!nails.ManicuresPreset) return;
    auto& shapes = nails.ManicuresPreset->Meshes;
    // An index out of range counts as shape 0: with 5 shapes, both -1 and 5 give 0. The click at
    // the end then stores 0 in its place.
    int worn = 0;
    if (nails.CurrentMeshId >= 0 && nails.CurrentMeshId < static_cast<int>(shapes.size())) worn = nails.CurrentMeshId;
    Engine::Ref<JewelriesTypesScrollController> self(this);
    NailData* n = &nails;
    SalonDoorItem* open = nullptr;
    for (size_t i = 0; i < shapes.size(); ++i) {
        SalonDoorItem* tile = TileAt(i);
        if (!tile) continue;
        Engine::Ref<SalonDoorItem> me(tile);
        const int index = static_cast<int>(i);
        SpriteRef picture = shapes[i].Preview;
        Fill(tile, &shapes[i], picture.GetAsset(), index == worn, [self, me, n, index] {
            if (!self || !me) return;
            ManagerMT* mt = ManagerMT::Current.get();
            // The colour on the material is preferred to the stored one, as it is what the player
            // sees.
            Color colour = n->CurrentMeshColor;
            if (n->Renderer && n->Renderer->material()) colour = n->Renderer->material()->color();
            // Remembered so that a change is reported only when the shape differs; reopening the
            // list on the worn shape reports nothing.
            const int before = n->CurrentMeshId;
            n->CurrentMeshId = index;
            if (mt) {
                mt->UpdateNailMeshById(*n, index);
                if (before != index) mt->ReportChange();
            }
            if (self->Palette) {
                auto* presets = PresetsData::Instance();
                // The colour tiles must be filled before Show, because Show marks the one that
                // matches the current colour among the tiles then visible.
                self->Palette->SetColors(presets ? presets->GetPaletteByType(PartType::Nail) : nullptr);
                self->Palette->Show(0, colour, [n](Color c) {
                    // The old colour is read before it is overwritten, so that picking the same
                    // colour again is not reported as a change.
                    const Color was = n->CurrentMeshColor;
                    if (n->Renderer && n->Renderer->material()) n->Renderer->material()->set_color(c);
                    n->CurrentMeshColor = c;
                    if (!SameColor(was, c) && ManagerMT::Current) ManagerMT::Current->ReportChange();
                }, nullptr);
            }
            me->Toggle();
        });
        if (index == worn) open = tile;
    }
    UpdateParameters();
    if (open) open->Click();
}

// Puts up a single tile for the stickers and clicks it, which fills the item list with the
// textures of state. More categories may be added after it by the preset overload with isReset
// false.
void JewelriesTypesScrollController::Show(NailStickersData& stickers, MakeupState& state) {
    HideAllItems();
    SalonDoorItem* tile = TileAt(0);
    if (!tile) return;
    Engine::Ref<JewelriesTypesScrollController> self(this);
    Engine::Ref<SalonDoorItem> me(tile);
    MakeupState* s = &state;
    Fill(tile, nullptr, stickers.Preview.GetAsset(), true, [self, me, s] {
        if (!self || !me) return;
        if (self->JewelriesScroll) self->JewelriesScroll->Show(*s);
        me->Toggle();
    });
    UpdateParameters();
    tile->Click();
}

// Lists a makeup part's textures and opens its colours. The click on the current texture changes
// nothing on the fairy; it is there to mark the tile and show the palette.
void JewelriesTypesScrollController::Show(MakeupState& state) {
    HideAllItems();
    MakeupState* s = &state;
    Engine::Ref<JewelriesTypesScrollController> self(this);
    auto openPalette = [self, s] {
        if (!self || !self->Palette) return;
        auto* presets = PresetsData::Instance();
        self->Palette->SetColors(presets ? presets->GetPaletteByType(s->Type) : nullptr);
        // Copied out, so the painter depends only on the part's type and not on the state record.
        const PartType type = s->Type;
        self->Palette->Show(0, s->Color, [type](Color c) {
            if (ManagerMT::Current) ManagerMT::Current->SetPartColor(type, c);
        }, nullptr);
    };
    // A part with one texture shows no texture tiles, but its colours still open.
    if (!state.Preset || state.Preset->Textures.size() <= 1) {
        UpdateParameters();
        openPalette();
        return;
    }
    auto& textures = state.Preset->Textures;
    SalonDoorItem* open = nullptr;
    size_t shown = 0;
    for (size_t i = 0; i < textures.size(); ++i) {
        // The position is counted separately from i, so entries that are not listed leave no gap
        // between tiles.
        if (!Listed(&textures[i])) continue;
        SalonDoorItem* tile = TileAt(shown++);
        if (!tile) continue;
        Engine::Ref<SalonDoorItem> me(tile);
        const MakeupTextureData* t = &textures[i];
        const bool current = t->Texture.Guid == state.TextureData.Texture.Guid;
        SpriteRef picture = t->Preview;
        Fill(tile, const_cast<MakeupTextureData*>(t), picture.GetAsset(), current, [me, s, t, openPalette] {
            if (!me) return;
            me->Toggle();
            // Textures are compared by Guid. Skipping an equal one keeps a repeated click, and the
            // automatic one below, from loading it again.
            if (s->TextureData.Texture.Guid != t->Texture.Guid) {
                s->TextureData = *t;
                if (ManagerMT::Current) ManagerMT::Current->UpdatePartTexture(*s);
            }
            openPalette();
        });
        if (current) open = tile;
    }
    UpdateParameters();
    // If the texture in use is not among the tiles, there is nothing to click, so the palette is
    // opened directly.
    if (open) open->Click();
    else openPalette();
}

void JewelriesTypesScrollController::Show(std::vector<HairsData>& hairs, int currentIndex) {
    HideAllItems();
    // With no choice to offer, the current hair is set directly, doing what a click on its tile
    // would have done.
    if (hairs.size() <= 1) {
        UpdateParameters();
        if (ManagerMT::Current) ManagerMT::Current->SetHairs(currentIndex);
        return;
    }
    SalonDoorItem* open = nullptr;
    size_t shown = 0;
    for (size_t i = 0; i < hairs.size(); ++i) {
        if (!Listed(&hairs[i])) continue;
        SalonDoorItem* tile = TileAt(shown++);
        if (!tile) continue;
        Engine::Ref<SalonDoorItem> me(tile);
        // The index into the full hair list, not the tile's position. If the second of three
        // styles is not listed, the second tile carries index 2.
        const int index = static_cast<int>(i);
        Fill(tile, &hairs[i], hairs[i].Preview.GetAsset(), index == currentIndex, [me, index] {
            if (ManagerMT::Current) ManagerMT::Current->SetHairs(index);
            if (me) me->Toggle();
        });
        if (index == currentIndex) open = tile;
    }
    UpdateParameters();
    if (open) open->Click();
}

// --- the item list ---

void JewelriesScrollController::Show(JewelryType type,
                                     const std::vector<std::shared_ptr<JewelriesPreset::JewelryItem>>& jewels,
                                     const std::vector<Engine::Ref<GameObject>>& worn) {
    HideAllItems();
    gameObject()->SetActive(true);
    // The worn piece is recognised by its object's name, and only the first of the list is looked
    // at.
    const std::string wornName = !worn.empty() && worn[0] ? worn[0]->name() : "";
    size_t shown = 0;
    for (auto& jewel : jewels) {
        if (!jewel || !Listed(jewel.get())) continue;
        SalonDoorItem* tile = TileAt(shown++);
        if (!tile) continue;
        const std::string name = jewel->Item.GetName();
        // With nothing worn, the options whose name contains "empty" are the ones marked;
        // otherwise the name must match exactly. No tile is clicked afterwards, so opening the
        // list does not put the piece on again.
        const bool on = wornName.empty() ? name.find("empty") != std::string::npos : name == wornName;
        Engine::Ref<SalonDoorItem> me(tile);
        std::shared_ptr<JewelriesPreset::JewelryItem> j = jewel;
        Fill(tile, jewel.get(), jewel->Preview.GetAsset(), on, [me, type, j] {
            // The item is held by shared pointer, so it is still there when the tile is clicked,
            // even if the list it came from has gone.
            if (ManagerMT::Current) ManagerMT::Current->SetJewelries(type, *j);
            if (me) me->Toggle();
        });
    }
    UpdateParameters();
}

// Shows the textures of a state as items, used for the nail stickers. One texture or none leaves
// the list visible but empty.
void JewelriesScrollController::Show(MakeupState& state) {
    HideAllItems();
    gameObject()->SetActive(true);
    if (!state.Preset || state.Preset->Textures.size() <= 1) {
        UpdateParameters();
        return;
    }
    MakeupState* s = &state;
    SalonDoorItem* open = nullptr;
    size_t shown = 0;
    for (auto& texture : state.Preset->Textures) {
        if (!Listed(&texture)) continue;
        SalonDoorItem* tile = TileAt(shown++);
        if (!tile) continue;
        Engine::Ref<SalonDoorItem> me(tile);
        const MakeupTextureData* t = &texture;
        const bool current = t->Texture.Guid == state.TextureData.Texture.Guid;
        SpriteRef picture = t->Preview;
        Fill(tile, const_cast<MakeupTextureData*>(t), picture.GetAsset(), current, [me, s, t] {
            if (me) me->Toggle();
            // Stops the automatic click at the end, and repeated clicks, from applying the texture
            // already in use.
            if (s->TextureData.Texture.Guid == t->Texture.Guid) return;
            s->TextureData = *t;
            if (ManagerMT::Current) ManagerMT::Current->UpdatePartTexture(*s);
        });
        if (current) open = tile;
    }
    UpdateParameters();
    if (open) open->Click();
}

// --- the colour list ---

void SalonPaletteScrollController::SetColors(std::shared_ptr<ColorsPreset> preset) {
    // Without a preset the earlier colours stay on show.
    if (!preset) return;
    Preset = preset;
    HideAllItems();
    Engine::Ref<SalonPaletteScrollController> self(this);
    size_t shown = 0;
    for (auto& colour : preset->Colors) {
        if (!Listed(&colour)) continue;
        SalonDoorItem* tile = TileAt(shown++);
        if (!tile) continue;
        Engine::Ref<SalonDoorItem> me(tile);
        const Color c = colour.Color;
        // Tiles start unmarked; Show or SetLayer marks the matching one through MarkFor. Each
        // action takes its colour by value.
        Fill(tile, &colour, nullptr, false, [self, me, c] {
            if (self) self->SetColor(c);
            if (me) me->Toggle();
        }, &c);
    }
}

namespace {

// The layer toggles 0 .. layerCount with only the first on; none without layers.
void ShowLayerToggles(GameObject* root, const std::vector<Engine::Ref<ToggleButton>>& toggles, int layerCount) {
    // Toggle 0 comes in addition to the counted layers: a count of 2 shows toggles 0, 1 and 2, and
    // a count of 0 hides them all along with their root.
    if (root) root->SetActive(layerCount > 0);
    for (size_t i = 0; i < toggles.size(); ++i)
        if (auto* t = toggles[i].get()) {
            t->gameObject()->SetActive(layerCount > 0 && static_cast<int>(i) <= layerCount);
            t->SetInitialValue(i == 0);
            t->SetIsOn(i == 0);
        }
}

// A palette closing: its painter dropped, its close callback run once, and no
// salon table selected any more.
void ClosePalette(std::function<void(Color)>& callback, std::function<void()>& closeCallback, GameObject* go) {
    callback = nullptr;
    // Moved out and cleared before it runs, so a callback that closes the palette again finds
    // nothing left to call.
    auto onClose = std::move(closeCallback);
    closeCallback = nullptr;
    if (onClose) onClose();
    go->SetActive(false);
    AppData::Instance()->CurSelectID = -1;
}

}  // namespace

// Starts again at layer 0 with a new painter. A null onClose keeps the close callback that is
// already set, so refreshing the colours from a tile's click does not lose it.
void SalonPaletteScrollController::Show(int layerCount, std::function<void(Color)> cb, std::function<void()> onClose) {
    LayerCount = layerCount;
    Layer = 0;
    ShowLayerToggles(PresetsRoot.get(), presetsToggle, layerCount);
    callback = std::move(cb);
    if (onClose) closeCallback = std::move(onClose);
    gameObject()->SetActive(true);
    UpdateParameters();
}

void SalonPaletteScrollController::Show(int layerCount, Color defaultColor, std::function<void(Color)> cb,
                                        std::function<void()> onClose) {
    Show(layerCount, std::move(cb), std::move(onClose));
    // Set after the basic Show and before MarkFor, which reads it. Only layer 0 has a known colour
    // here; SetColor extends the list when another layer is painted.
    defaultColors = {defaultColor};
    MarkFor(0);
}

void SalonPaletteScrollController::Show(int layerCount, const std::vector<Color>& colors,
                                        std::function<void(Color)> cb, std::function<void()> onClose) {
    Show(layerCount, std::move(cb), std::move(onClose));
    defaultColors = colors;
    MarkFor(0);
}

// Marks the visible tiles whose colour equals the layer's and unmarks the rest. For a layer with
// no known colour it returns early, leaving the marks as they were.
void SalonPaletteScrollController::MarkFor(int layer) {
    if (layer < 0 || layer >= static_cast<int>(defaultColors.size())) return;
    for (auto& item : items)
        if (item && item->gameObject()->activeSelf())
            item->SetIsOn(SameColor(item->GetPreviewColor(), defaultColors[static_cast<size_t>(layer)]));
}

void SalonPaletteScrollController::SetLayer(int layer) {
    Layer = layer;
    MarkFor(layer);
    if (layer >= 0 && layer < static_cast<int>(presetsToggle.size()) && presetsToggle[static_cast<size_t>(layer)])
        presetsToggle[static_cast<size_t>(layer)]->Toggle();
    OnLayerSelected.Invoke(layer);
}

void SalonPaletteScrollController::SetColor(Color color) {
    // Makes room for a layer not seen yet and fills the gap with the new colour: with one known
    // colour and Layer 2, the list grows to three and both new places get it. It is stored before
    // the painter runs, so MarkFor finds it when the player returns to this layer.
    if (Layer >= static_cast<int>(defaultColors.size())) defaultColors.resize(static_cast<size_t>(Layer) + 1, color);
    if (Layer >= 0) defaultColors[static_cast<size_t>(Layer)] = color;
    if (callback) callback(color);
}

void SalonPaletteScrollController::Close() { ClosePalette(callback, closeCallback, gameObject()); }

bool SalonPaletteScrollController::IsActive() const { return gameObject()->activeSelf(); }

// --- the choosers ---

void PopupJewelriesView::Open(std::function<void()> onClose, bool itemsShown, bool colours) {
    // A chooser opened over another hands the old one's trigger back first.
    auto previous = std::move(closeCallback);
    closeCallback = std::move(onClose);
    // Runs after the new callback is in place. The earlier trigger's Unselect then clears only its
    // own selection, as the newly tapped trigger has already recorded itself.
    if (previous) previous();
    gameObject()->SetActive(true);
    if (jewelriesScrollController) jewelriesScrollController->gameObject()->SetActive(itemsShown);
    if (PaletteButton) PaletteButton->SetActive(colours);
    if (PaletteScrollController) {
        // With no painter, OnBtnPalette does nothing until a list sets a new one, so the previous
        // chooser's colours cannot be applied to this one.
        PaletteScrollController->callback = nullptr;
        PaletteScrollController->gameObject()->SetActive(colours);
        // The hair's layer toggles stay only while a palette that wants them is shown.
        if (PaletteScrollController->PresetsRoot) PaletteScrollController->PresetsRoot->SetActive(false);
    }
}

void PopupJewelriesView::Show(const std::vector<std::shared_ptr<JewelriesPreset>>& presets, const WornJewelries& worn,
                              std::function<void()> onClose) {
    Open(std::move(onClose), true, false);
    if (jewelriesTypesScrollController) jewelriesTypesScrollController->Show(presets, worn, true);
}

void PopupJewelriesView::Show(NailData& nails, std::function<void()> onClose) {
    // The palette is hidden here only for a moment: the click on the worn shape calls
    // Palette->Show, which activates that palette itself.
    Open(std::move(onClose), false, false);
    if (jewelriesTypesScrollController) jewelriesTypesScrollController->Show(nails);
}

void PopupJewelriesView::Show(NailStickersData& stickers, MakeupState& state, std::shared_ptr<JewelriesPreset> jewelries,
                              const WornJewelries& worn, std::function<void()> onClose) {
    Open(std::move(onClose), true, false);
    if (!jewelriesTypesScrollController) return;
    // The order matters: this call clears the list and takes the first position, and the jewellery
    // groups are then added after it.
    jewelriesTypesScrollController->Show(stickers, state);
    if (jewelries) jewelriesTypesScrollController->Show({jewelries}, worn, false);
}

void PopupJewelriesView::Show(MakeupState& state, std::function<void()> onClose) {
    Open(std::move(onClose), false, true);
    if (jewelriesTypesScrollController) jewelriesTypesScrollController->Show(state);
}

void PopupJewelriesView::Show(std::vector<HairsData>& hairs, int currentIndex, std::function<void()> onClose) {
    Open(std::move(onClose), false, true);
    if (jewelriesTypesScrollController) jewelriesTypesScrollController->Show(hairs, currentIndex);
}

void PopupJewelriesView::Close() {
    // Cleared before it runs, so closing again from inside the callback does not run it twice.
    // Closing an already closed chooser just hides it again.
    auto onClose = std::move(closeCallback);
    closeCallback = nullptr;
    if (onClose) onClose();
    gameObject()->SetActive(false);
    if (jewelriesScrollController) jewelriesScrollController->gameObject()->SetActive(false);
}

void PopupJewelriesView::OnBtnPalette() {
    SalonPaletteScrollController* list = PaletteScrollController.get();
    auto* popups = PopupManager::Existing();
    auto* palette = popups ? popups->GetRegisteredPopup<PopupPaletteView>() : nullptr;
    // Before a colour can be painted there must be a painter, so the button does nothing on a
    // chooser whose colours are not open yet.
    if (!list || !list->callback || !palette) return;
    // The list's own painter, kept: the chooser is about to close.
    auto paint = list->callback;
    Engine::Ref<SalonPaletteScrollController> listRef(list);
    Engine::Ref<PopupPaletteView> paletteRef(palette);
    palette->Show(list->LayerCount, [paint, listRef, paletteRef](Color c) {
        // The hair's painter colours the layer its list has chosen.
        if (listRef && paletteRef) listRef->Layer = paletteRef->Layer;
        paint(c);
    });
}

// --- the big palette ---

void PopupPaletteView::Show(int layerCount, std::function<void(Color)> cb, std::function<void()> onClose) {
    auto* popups = PopupManager::Existing();
    // The chooser is closed properly, not just hidden, so its trigger is unselected before the big
    // palette takes over the screen.
    if (auto* chooser = popups ? popups->GetRegisteredPopup<PopupJewelriesView>() : nullptr;
        chooser && chooser->gameObject()->activeSelf())
        chooser->Close();
    Layer = 0;
    ShowLayerToggles(PresetsRoot.get(), PresetsToggle, layerCount);
    callback = std::move(cb);
    if (onClose) closeCallback = std::move(onClose);
    // Nothing has been picked yet, so the palette offers closing; the first colour chosen switches
    // it to confirming.
    if (PalletCloseState) PalletCloseState->SetActive(true);
    if (PalleteConfirmState) PalleteConfirmState->SetActive(false);
    gameObject()->SetActive(true);
}

void PopupPaletteView::SetColors(const std::shared_ptr<ColorsPreset>& preset) {
    if (!preset) return;
    // A preset shorter than the palette leaves the images past its end out,
    // rather than reading colours it does not have.
    for (size_t i = 0; i < ImageColors.size(); ++i)
        if (auto* image = ImageColors[i].get()) {
            // With 12 images and 10 colours, the first ten are painted and shown and the last two
            // are hidden; a longer preset later brings them back.
            const bool has = i < preset->Colors.size();
            if (has) image->color = preset->Colors[i].Color;
            image->gameObject()->SetActive(has);
        }
}

void PopupPaletteView::SetColor(Engine::Image* image) {
    if (!image) return;
    if (PalletCloseState) PalletCloseState->SetActive(false);
    if (PalleteConfirmState) PalleteConfirmState->SetActive(true);
    // The image's own colour is the value picked, so whatever SetColors put on it is what gets
    // painted.
    if (callback) callback(image->color);
}

void PopupPaletteView::SetLayer(int layer) {
    Layer = layer;
    // Turns on the one toggle that matches and turns the others off; a layer with no toggle leaves
    // them all off.
    for (size_t i = 0; i < PresetsToggle.size(); ++i)
        if (auto* t = PresetsToggle[i].get()) t->SetIsOn(static_cast<int>(i) == layer);
}

bool PopupPaletteView::IsActive() const { return gameObject()->activeSelf(); }

void PopupPaletteView::Close() { ClosePalette(callback, closeCallback, gameObject()); }

void PopupSalonExitView::Show() { gameObject()->SetActive(true); }
void PopupSalonExitView::Close() { gameObject()->SetActive(false); }
void PopupSalonExitView::OnBtnNo() { Close(); }
void PopupSalonExitView::OnBtnYes() {
    Close();
    auto* popups = PopupManager::Existing();
    // Open lists are closed before leaving, so their close callbacks run while the salon still
    // exists.
    if (auto* p = popups ? popups->GetRegisteredPopup<PopupPaletteView>() : nullptr; p && p->IsActive()) p->Close();
    if (auto* p = popups ? static_cast<PopupJewelriesView*>(popups->GetRegisteredPopup(typeid(PopupJewelriesView))) : nullptr)
        if (p->gameObject()->activeSelf()) p->Close();
    // This takes one step back, as the menu button does: from the manicure table it returns to
    // makeup instead of leaving. A reference that is empty or holds another kind of controller
    // does nothing.
    if (auto* c = dynamic_cast<SalonController*>(SalonControllerRef.get())) c->OnBtnMenu(false);
}

}  // namespace Project::App
