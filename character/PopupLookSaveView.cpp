/*
 * Runs the popups that store the worn look in a slot, and the helpers in LookSlots that they
 * share. Opening a save popup starts TakePicture, and the picture arrives later through a
 * callback; until then there is nothing to store, so the save handlers return at once.
 * StoreWornLook then writes the picture to a file and puts a copy of the worn look into the chosen
 * slot. PopupLookSaveView lets the player pick or buy a slot, while PopupDressingRoomStorageSave
 * takes the first free one and hands over to PopupDressingRoomStorageOverwrite when there is none.
 * Each opening and closing of the two picture-taking popups raises showRun_, which makes late
 * pictures recognisable.
 */
#include "character/PopupLookSaveView.h"

#include <algorithm>

#include "character/CharacterModel.h"
#include "character/CharacterPreviewTaker.h"
#include "character/WardrobeStorageController.h"
#include "core/Localization.h"
#include "core/popups/PopupDefaultView.h"
#include "core/popups/PopupManager.h"
#include "core/presets/CharacterAppearanceSlotPreset.h"
#include "core/widgets/ToggleButton.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/input/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "media/PhotoPopups.h"

namespace Project::App {

namespace {

// Wraps the full texture in a sprite with a centred pivot at 100 pixels per unit. A null texture
// gives a null sprite, which ShowPicture relies on to clear an image.
std::shared_ptr<Engine::Sprite> WholePicture(const std::shared_ptr<Engine::Texture2D>& texture) {
    if (!texture) return nullptr;
    const auto w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    return Engine::Sprite::Create(texture, Engine::Rect(0, 0, w, h), {0.5f, 0.5f}, 100.0f);
}

// A null texture both clears the sprite and hides the image object, so an old picture cannot show
// while a new one is being taken.
void ShowPicture(Engine::Image* image, const std::shared_ptr<Engine::Texture2D>& texture) {
    if (!image) return;
    image->sprite = WholePicture(texture);
    image->gameObject()->SetActive(texture != nullptr);
}

// Prefers the screen-limit popup and falls back to a plain message with a localized text. With no
// popup manager, or neither popup registered, nothing is shown and the caller's false result is
// the sole sign of the failure.
void ShowDiskFull() {
    auto* popups = PopupManager::Existing();
    if (auto* limit = popups ? popups->GetRegisteredPopup<PopupScreenLimitView>() : nullptr) {
        limit->Show();
        return;
    }
    if (auto* message = popups ? popups->GetRegisteredPopup<PopupDefaultView>() : nullptr)
        message->Show("", Localization::Instance()->GetValueByKey("look_save_failed", "look_save_failed"), false, nullptr);
}

// The world rectangle of a UI element: x, y of its lower left corner, then its upper right.
void WorldRect(const Engine::RectTransform& rt, float& x0, float& y0, float& x1, float& y1) {
    // Corners 0 and 2 are diagonally opposite; min and max keep x0 <= x1 and y0 <= y1 even when
    // the element is mirrored by a negative scale.
    Engine::Vector3 c[4];
    rt.GetWorldCorners(c);
    x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
    y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
}

}  // namespace

// --- LookSlots ---

namespace LookSlots {

// The result comes through done, not on return. A missing model or preview camera still calls
// done, with null, so a caller waiting for the picture gets an answer in that case too.
void TakePicture(CharacterModel* model, std::function<void(std::shared_ptr<Engine::Texture2D>)> done) {
    auto* taker = model ? model->GetComponentInChildren<CharacterPreviewTaker>(true) : nullptr;
    if (!taker) {
        Engine::Log::Error("Look save: the fairy has no preview camera");
        if (done) done(nullptr);
        return;
    }
    Engine::Transform& t = model->transform();
    // Read before the move below, because the callback needs the old place to put her back.
    const Engine::Vector3 home = t.position();
    // Out of the scene: nothing else of the room gets into her picture.
    t.set_position({0, 1000, 0});
    // The picture comes back later, when the model may already be destroyed; the Ref then yields
    // null, the move home is skipped and done is still called.
    Engine::Ref<CharacterModel> fairy(model);
    taker->TakeScreenshot([fairy, home, done](std::shared_ptr<Engine::Texture2D> picture) {
        if (auto* m = fairy.get()) m->transform().set_position(home);
        if (done) done(std::move(picture));
    });
}

// The picture file is written first and the slot is touched only once that has worked, so a failed
// write cannot replace an older look with one that has no picture. A negative index is refused
// before any file is written.
bool StoreWornLook(CharacterPrefsData& prefs, const Engine::Texture2D& picture, int index) {
    if (index < 0) return false;
    const std::string path = CharacterPreviewTaker::SaveScreenshot(picture);
    if (path.empty()) {
        ShowDiskFull();
        return false;
    }
    // Preview and IsWatched are set on a copy, which leaves the look she is wearing unchanged by
    // the save.
    CharacterAppearanceData look = prefs.CurrentAppearance.GetCopy();
    look.Preview = App::Preview(path);
    look.IsWatched = false;
    prefs.SaveAppearance(std::move(look), index);
    SaveCharacters();
    return true;
}

// Walks the slot presets and the saved looks side by side, and stops at the shorter list so that
// neither is read past its end. With slot 0 filled, slot 1 locked and slot 2 unlocked and empty,
// the result is 2.
int FirstFreeSlot(const CharacterPrefsData& prefs) {
    const auto& slots = Slots();
    for (size_t i = 0; i < slots.size() && i < prefs.SavedAppearances.size(); ++i)
        if (slots[i] && Status(*slots[i]) == UnlockStatus::Unlocked && prefs.SavedAppearances[i].IsEmpty())
            return static_cast<int>(i);
    return -1;
}

}  // namespace LookSlots

// --- PopupLookSaveView ---

void PopupLookSaveView::Show(CharacterModel* model) {
    // The tiles of the last opening go first, since each was set up with the address of a saved
    // look of the character shown then. The selection is cleared with them, so no pointer from
    // that opening stays in use.
    for (auto& tile : items)
        if (tile) Engine::GameObject::Destroy(tile->gameObject());
    items.clear();
    selected_ = -1;
    currentPreset.reset();
    selectedAppearance = nullptr;
    texture.reset();
    ShowPicture(preview.get(), nullptr);
    // Identifies this opening for the picture callback. Starting from 0, opening gives 1, closing
    // 2 and reopening 3, so a picture still on its way for run 1 is dropped when it arrives.
    const int run = ++showRun_;
    // Shown first: the tiles take their first states as they come alive.
    gameObject()->SetActive(true);
    if (itemTemplate) itemTemplate->SetActive(false);
    characterPrefs = model ? model->GetCharactersPrefs() : nullptr;
    if (characterPrefs) {
        // Must run before the loop, which takes the address of SavedAppearances[i] for each slot
        // without checking the list's length.
        LookSlots::Pad(*characterPrefs);
        const auto& slots = LookSlots::Slots();
        // The click handlers hold a Ref, not a bare this, so a click after the popup is destroyed
        // does nothing.
        Engine::Ref<PopupLookSaveView> self(this);
        for (size_t i = 0; i < slots.size() && itemTemplate; ++i) {
            Engine::GameObject* go = Engine::GameObject::Instantiate(itemTemplate.get(), itemTemplate->parent());
            auto* tile = go ? go->GetComponent<WardrobeStorageItem>() : nullptr;
            if (!tile) continue;
            tile->PrefsKey = model->CharacterNameForPrefs();
            tile->Init(slots[i], &characterPrefs->SavedAppearances[i], static_cast<int>(i));
            tile->SetIsOn(false);
            tile->UpdateStatus();
            const int index = static_cast<int>(i);
            if (auto* button = go->GetComponent<Engine::Button>())
                button->onClick.Add([self, index] {
                    if (self) self->OnItemClick(index);
                });
            go->SetActive(true);
            items.emplace_back(tile);
        }
        // A tile is selected from the start; the row then scrolls to it.
        const int choice = LookSlots::ChooseSlotForNewLook(*characterPrefs);
        if (choice >= 0 && choice < static_cast<int>(items.size()) && items[static_cast<size_t>(choice)]) {
            // No click happened here, so OnItemClick is called directly to record the choice; the
            // tiles' button handlers are otherwise what leads to it.
            items[static_cast<size_t>(choice)]->Toggle();
            OnItemClick(choice);
        }
    }
    UpdateButtons();
    // OnItemClick sets selected_ only after checking it against items, so the index is valid here.
    if (selected_ >= 0) StartCoroutine(ScrollTo(this, items[static_cast<size_t>(selected_)]));
    Engine::Ref<PopupLookSaveView> self(this);
    LookSlots::TakePicture(model, [self, run](std::shared_ptr<Engine::Texture2D> picture) {
        auto* p = self.get();
        // Drops the picture if the popup is gone, was closed or has been opened again since it was
        // asked for.
        if (!p || p->showRun_ != run) return;
        p->texture = std::move(picture);
        ShowPicture(p->preview.get(), p->texture);
        p->UpdateButtons();
    });
}

// Moves the row a little each frame until the tile lies fully inside the viewport horizontally. It
// is static and takes Refs because the popup or tile may be destroyed between frames; both are
// tested again on every pass.
Engine::Routine PopupLookSaveView::ScrollTo(Engine::Ref<PopupLookSaveView> self, Engine::Ref<WardrobeStorageItem> tile) {
    co_await Engine::WaitForSecondsRealtime(0.5f);
    // The wait runs on unscaled time, so a paused game does not hold it up. The forced update then
    // settles the layout, as the corners measured below would otherwise be those from before the
    // tiles were arranged.
    Engine::Canvas::ForceUpdateCanvases();
    while (self && tile && self->scrollRect) {
        Engine::ScrollRect* scroll = self->scrollRect.get();
        Engine::RectTransform* viewport = scroll->viewport ? scroll->viewport.get() : scroll->GetComponent<Engine::RectTransform>();
        auto* rt = tile->GetComponent<Engine::RectTransform>();
        if (!viewport || !rt) break;
        float vx0, vy0, vx1, vy1, tx0, ty0, tx1, ty1;
        WorldRect(*viewport, vx0, vy0, vx1, vy1);
        WorldRect(*rt, tx0, ty0, tx1, ty1);
        if (tx0 >= vx0 && tx1 <= vx1) break;
        // Towards the tile, and no further than the row's end.
        const float now = scroll->horizontalNormalizedPosition();
        const float direction = tx1 > vx1 ? 1.0f : -1.0f;
        // The speed is one whole row length per second: a frame of 0.02 s moves the position by
        // 0.02. From 0.99 the step is clamped to 1.0, the next pass finds next equal to now, and
        // the loop ends even if the tile still does not fit.
        const float next = std::clamp(now + direction * Engine::Time::unscaledDeltaTime(), 0.0f, 1.0f);
        scroll->set_horizontalNormalizedPosition(next);
        if (next == now) break;
        co_await Engine::WaitForNextFrame{};
    }
}

void PopupLookSaveView::OnItemClick(int index) {
    // Reached from tile clicks and from Show's initial choice; an index outside the row or a
    // destroyed tile leaves the selection as it was.
    if (!characterPrefs || index < 0 || index >= static_cast<int>(items.size()) || !items[static_cast<size_t>(index)]) return;
    WardrobeStorageItem* tile = items[static_cast<size_t>(index)].get();
    selected_ = index;
    currentPreset = tile->SlotPreset;
    selectedAppearance = tile->AppearanceData;
    if (price) price->text = currentPreset ? std::to_string(currentPreset->Currency()) : "";
    UpdateButtons();
}

// With a slot selected exactly one button is shown: save for unlocked and empty, replace for
// unlocked and filled, buy for locked. With none selected all three are hidden. Call it after any
// change to the selection, the slot's status or the picture.
void PopupLookSaveView::UpdateButtons() {
    const bool selected = currentPreset != nullptr;
    const bool unlocked = selected && LookSlots::Status(*currentPreset) == UnlockStatus::Unlocked;
    const bool empty = !selectedAppearance || selectedAppearance->IsEmpty();
    // Nothing can be stored before her picture has arrived.
    const bool ready = texture != nullptr;
    if (saveButton) {
        saveButton->gameObject()->SetActive(selected && empty && unlocked);
        saveButton->interactable = ready;
    }
    if (replaceButton) {
        replaceButton->gameObject()->SetActive(selected && !empty && unlocked);
        replaceButton->interactable = ready;
    }
    if (buyButton) {
        buyButton->gameObject()->SetActive(selected && !unlocked);
        buyButton->interactable = ready;
    }
}

// If the store fails the popup stays open with its picture, so the player can try again without a
// new one being taken.
void PopupLookSaveView::OnSave() {
    if (!texture || !characterPrefs || selected_ < 0) return;
    if (!LookSlots::StoreWornLook(*characterPrefs, *texture, selected_)) return;
    texture.reset();
    if (preview) preview->sprite = nullptr;
    Close();
}

void PopupLookSaveView::OnBuy() {
    // Buying also waits for the picture, because a completed purchase goes straight on to saving
    // into the new slot.
    if (!texture || !currentPreset || currentPreset->Currency() <= 0) return;
    Engine::Ref<PopupLookSaveView> self(this);
    // The callback keeps the slot that was paid for, since currentPreset may point to another one
    // by the time the purchase completes.
    auto slot = currentPreset;
    LookSlots::Buy(currentPreset->Currency(), [self, slot] {
        if (self) self->OnSlotBought(slot);
    });
}

// Records the purchase before refreshing, so that tiles and buttons read the new status. The look
// is saved only if the bought slot is still the selected one; otherwise the slot just becomes
// available.
void PopupLookSaveView::OnSlotBought(std::shared_ptr<CharacterAppearanceSlotPreset> slot) {
    if (!slot) return;
    LookSlots::RecordPurchase(slot->ItemId());
    for (auto& tile : items)
        if (tile) tile->UpdateStatus();
    if (slot == currentPreset) OnSave();
    UpdateButtons();
}

void PopupLookSaveView::Close() {
    // Disowns a picture still being taken; its callback sees another run number and leaves the
    // closed popup alone.
    ++showRun_;
    texture.reset();
    gameObject()->SetActive(false);
}

// --- PopupCharacterAppearanceSlotDeleteView ---

void PopupCharacterAppearanceSlotDeleteView::OnStart() {
    // The casts keep the division from truncating: 1080 by 1920 gives 0.5625, where integers would
    // give 0. The height test avoids dividing by zero.
    if (aspectRatioFitter && Engine::Screen::height() > 0)
        aspectRatioFitter->aspectRatio =
            static_cast<float>(Engine::Screen::width()) / static_cast<float>(Engine::Screen::height());
}

void PopupCharacterAppearanceSlotDeleteView::Show(std::shared_ptr<Engine::Texture> picture, std::function<void()> action) {
    if (preview) {
        preview->texture = std::move(picture);
        preview->gameObject()->SetActive(preview->texture != nullptr);
    }
    onDelete = std::move(action);
    gameObject()->SetActive(true);
}

void PopupCharacterAppearanceSlotDeleteView::OnBtnYes() {
    // Run from a copy, because an action that closes this popup itself clears onDelete while it is
    // still executing.
    auto action = onDelete;
    if (action) action();
    Close();
}

void PopupCharacterAppearanceSlotDeleteView::Close() {
    // Dropping the action also releases whatever it captured, and it cannot run for a later
    // opening.
    onDelete = nullptr;
    if (preview) preview->texture.reset();
    gameObject()->SetActive(false);
}

// --- PopupDressingRoomStorageSave, PopupDressingRoomStorageOverwrite ---

void PopupDressingRoomStorageSave::Show(CharacterModel* model, std::function<void()> onClose) {
    onClose_ = std::move(onClose);
    characterPrefs = model ? model->GetCharactersPrefs() : nullptr;
    if (characterPrefs) LookSlots::Pad(*characterPrefs);
    texture.reset();
    ShowPicture(preview.get(), nullptr);
    // Stays disabled until the picture callback below enables it, and remains so if the picture
    // comes back null.
    if (saveButton) saveButton->interactable = false;
    const int run = ++showRun_;
    gameObject()->SetActive(true);
    Engine::Ref<PopupDressingRoomStorageSave> self(this);
    LookSlots::TakePicture(model, [self, run](std::shared_ptr<Engine::Texture2D> picture) {
        auto* p = self.get();
        if (!p || p->showRun_ != run) return;
        p->texture = std::move(picture);
        ShowPicture(p->preview.get(), p->texture);
        if (p->saveButton) p->saveButton->interactable = p->texture != nullptr;
    });
}

void PopupDressingRoomStorageSave::Save() {
    if (!texture || !characterPrefs) return;
    const int free = LookSlots::FirstFreeSlot(*characterPrefs);
    if (free < 0) {
        auto* popups = PopupManager::Existing();
        if (auto* overwrite = popups ? popups->GetRegisteredPopup<PopupDressingRoomStorageOverwrite>() : nullptr) {
            // The close callback moves on to the overwrite popup, so the Close below finds none
            // and the caller hears back only when the overwrite popup closes. If no such popup is
            // registered, Close runs the callback itself.
            auto closing = std::move(onClose_);
            // A moved-from std::function has an unspecified value, so it is emptied explicitly.
            onClose_ = nullptr;
            overwrite->Show(characterPrefs, texture, std::move(closing));
        }
        Close();
        return;
    }
    // A failed write leaves the popup open with its picture and callback intact.
    if (LookSlots::StoreWornLook(*characterPrefs, *texture, free)) Close();
}

void PopupDressingRoomStorageSave::Close() {
    ++showRun_;
    texture.reset();
    gameObject()->SetActive(false);
    // The member is emptied before the call, so the callback runs once per opening, and one that
    // opens this popup again can set a new onClose_ without losing it.
    auto closing = std::move(onClose_);
    onClose_ = nullptr;
    if (closing) closing();
}

// Shares ownership of the picture, which therefore outlives the save popup's own reset right after
// this call.
void PopupDressingRoomStorageOverwrite::Show(CharacterPrefsData* prefs, std::shared_ptr<Engine::Texture2D> picture,
                                             std::function<void()> onClose) {
    characterPrefs = prefs;
    texture = std::move(picture);
    onClose_ = std::move(onClose);
    ShowPicture(preview.get(), texture);
    gameObject()->SetActive(true);
}

void PopupDressingRoomStorageOverwrite::OnBtnYes() {
    // Stores into the slot given by the worn look's Index. A failed store keeps the popup open;
    // without a picture or character data it simply closes and stores nothing.
    if (texture && characterPrefs &&
        !LookSlots::StoreWornLook(*characterPrefs, *texture, characterPrefs->CurrentAppearance.Index))
        return;
    Close();
}

void PopupDressingRoomStorageOverwrite::Close() {
    texture.reset();
    gameObject()->SetActive(false);
    auto closing = std::move(onClose_);
    onClose_ = nullptr;
    if (closing) closing();
}

}  // namespace Project::App
