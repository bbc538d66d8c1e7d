/*
 * Shows a wall of pictures in pages, with all horizontal pages first and the vertical ones after
 * them. The list is requested once and split by orientation; curPage then runs through both halves
 * as one sequence. SetPage binds the records to tiles, locks the paging buttons and requests the
 * thumbnails, and the buttons unlock when each request has been answered, well or badly. A page
 * serial ties answers to the page that asked for them, so late ones are ignored.
 */
#include "media/computer/FandomController.h"

#include "backend/LumoraWebRequest.h"
#include "backend/WWWUtils.h"
#include "core/popups/PopupManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "media/PhotoPopups.h"

namespace Project::App {

namespace {

void SetShown(Engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

}  // namespace

void FandomController::_OnEnable() {
    FandomView* v = View();
    if (!v) return;
    curPage = 0;
    SetInteractable(true);
    for (auto* b : {v->NextItemButton.get(), v->PrevItemButton.get()})
        if (b) b->gameObject()->SetActive(false);
    // Records from an earlier visit are reused without a new request, starting again from the
    // first page.
    if (!HItems.empty()) {
        SetPage();
        UpdateButtons();
        return;
    }
    SetShown(v->ErrorLoading.get(), false);
    SetShown(v->Loading.get(), true);
    Engine::Ref<FandomController> self(this);
    Utils::LumoraWebRequest::Instance()->GetGameById(
        "zone_wall",
        [self](std::vector<Utils::GamesItem> items) {
            if (auto* c = self.get()) c->OnList(std::move(items));
        },
        [self](const std::string& error) {
            if (auto* c = self.get()) c->OnError(error);
        },
        false);
}

void FandomController::OnList(std::vector<Utils::GamesItem> items) {
    Engine::Log::Warning("onSuccess");
    FandomView* v = View();
    if (!v) return;
    SetShown(v->Loading.get(), false);
    SetShown(v->ErrorLoading.get(), false);
    HItems.clear();
    VItems.clear();
    for (auto& item : items) {
        if (item.showroom) continue;  // the room's photo wall shows those
        // Guarantees that imagesList[0] exists, because SetPage and RequestThumbnail take its
        // address without checking.
        if (item.imagesList.empty()) item.imagesList.emplace_back();
        auto record = std::make_shared<Utils::GamesItem>(std::move(item));
        (record->horizontal ? HItems : VItems).push_back(std::move(record));
    }
    SetPage();
    UpdateButtons();
}

void FandomController::OnError(const std::string& error) {
    FandomView* v = View();
    if (!v) return;
    SetShown(v->Loading.get(), false);
    Engine::Log::Warning("error = " + error);
    if (auto* t = v->ErrorDesc.get()) t->text = error;
    SetShown(v->ErrorLoading.get(), true);
    Engine::Log::Warning("Loading error: " + error);
}

// Checks the slot range before SlotHorizontal, which indexes curItems without a check of its own.
FandomUIItem* FandomController::Tile(int slot) const {
    FandomView* v = View();
    if (!v || slot < 0 || slot >= PageSize) return nullptr;
    return (SlotHorizontal(slot) ? v->UIHItems : v->UIVItems)[static_cast<size_t>(slot)].get();
}

// An empty slot has no record to ask, so the orientation of the current page decides.
bool FandomController::SlotHorizontal(int slot) const {
    const Record& r = curItems[static_cast<size_t>(slot)];
    return r ? r->horizontal : curPage < Pages(HItems.size());
}

void FandomController::SetPage() {
    FandomView* v = View();
    if (!v) return;
    for (int i = 0; i < PageSize; ++i) {
        if (auto* t = v->UIHItems[static_cast<size_t>(i)].get()) t->gameObject()->SetActive(false);
        if (auto* t = v->UIVItems[static_cast<size_t>(i)].get()) t->gameObject()->SetActive(false);
    }
    SetShown(v->HItemsGrid.get(), false);
    SetShown(v->VItemsGrid.get(), false);
    const int hPages = Pages(HItems.size());
    const bool horizontal = curPage < hPages;
    const std::vector<Record>& list = horizontal ? HItems : VItems;
    // Vertical pages are counted from the end of the horizontal ones. With 2 horizontal pages,
    // curPage 3 is vertical page 1 and starts at record 1 * PageSize of VItems.
    const size_t first = static_cast<size_t>((horizontal ? curPage : curPage - hPages) * PageSize);
    SetShown((horizontal ? v->HItemsGrid : v->VItemsGrid).get(), true);
    auto& tiles = horizontal ? v->UIHItems : v->UIVItems;
    for (int i = 0; i < PageSize; ++i) {
        const size_t at = first + static_cast<size_t>(i);
        // Slots past the end of the list become null. Records therefore fill the page from slot 0
        // without gaps, and the request loop below can stop at the first empty slot.
        curItems[static_cast<size_t>(i)] = at < list.size() ? list[at] : nullptr;
        FandomUIItem* tile = tiles[static_cast<size_t>(i)].get();
        const Record& record = curItems[static_cast<size_t>(i)];
        if (!tile || !record) continue;
        tile->gameObject()->SetActive(true);
        if (auto* p = tile->Preview.get()) p->gameObject()->SetActive(false);
        SetShown(tile->Loading.get(), true);
        if (auto* t = tile->TextTitle.get()) t->text = Caption(record->text, record->author);
        tile->Title = record->title;
        tile->Text = record->text;
        tile->Author = record->author;
        tile->gamesItem = record;
        // Points at the image entry but shares ownership of the whole record, so the entry stays
        // valid as long as anyone holds it. This relies on imagesList not being resized
        // afterwards.
        tile->gamesImageItem = std::shared_ptr<Utils::GamesImageItem>(record, &record->imagesList[0]);
    }
    // Paging is locked and the counters start at zero before the first request. Raising the serial
    // makes answers meant for the previous page count for nothing here.
    SetInteractable(false);
    itemsToDownload = 0;
    itemsDownloaded = 0;
    ++pageSerial_;
    for (int i = 0; i < PageSize && curItems[static_cast<size_t>(i)]; ++i) {
        ++itemsToDownload;
        RequestThumbnail(i);
    }
    // An empty page sends no requests, so no answer would ever unlock the buttons.
    if (!curItems[0]) SetInteractable(true);
}

// The slot must hold a record. The slot number travels with the download as text and returns as
// num, while the captured serial tells whether the page is still the same.
void FandomController::RequestThumbnail(int slot) {
    Engine::Ref<FandomController> self(this);
    std::shared_ptr<Utils::GamesImageItem> entry(curItems[static_cast<size_t>(slot)],
                                                 &curItems[static_cast<size_t>(slot)]->imagesList[0]);
    const int serial = pageSerial_;
    // A thumbnail that fails counts as answered (its tile stays loading), so the
    // paging buttons never stay locked for good.
    auto failed = [self, serial] {
        FandomController* c = self.get();
        // An answer from an earlier page must not raise the current page's counter, or the buttons
        // would unlock too soon.
        if (!c || c->pageSerial_ != serial) return;
        if (++c->itemsDownloaded >= c->itemsToDownload) c->SetInteractable(true);
    };
    auto download = [self, entry, slot, serial, failed] {
        Utils::WWWUtils::Instance()->InitializeTextureCinemaMultiDowload(
            entry->thumbnailUrl, std::to_string(slot), std::to_string(entry->thumbnailID),
            [self, serial](std::shared_ptr<Engine::Texture2D> texture, const std::string& num, CinemaSectionType) {
                FandomController* c = self.get();
                if (c && c->pageSerial_ == serial) c->OnThumbnail(std::move(texture), num);
            },
            [failed](const std::string&, CinemaSectionType) {
                Engine::Log::Warning("Error Image Download");
                failed();
            },
            CinemaSectionType::None);
    };
    // The download step and the failure handler are both handed over, so a missing link is counted
    // the same way as a failed download.
    WithImageUrl(entry, true, download, failed);
}

void FandomController::OnThumbnail(std::shared_ptr<Engine::Texture2D> texture, const std::string& num) {
    int slot = -1;
    try {
        slot = std::stoi(num);
    } catch (...) {
        return;
    }
    if (!texture || slot < 0 || slot >= PageSize || !curItems[static_cast<size_t>(slot)]) {
        // A picture that never came still answers its slot.
        if (++itemsDownloaded >= itemsToDownload) SetInteractable(true);
        return;
    }
    if (FandomUIItem* tile = Tile(slot)) {
        const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
        if (auto* p = tile->Preview.get()) {
            p->sprite = Engine::Sprite::Create(texture, Engine::Rect{0, 0, w, h}, {0.5f, 0.5f});
            p->gameObject()->SetActive(true);
        }
        SetShown(tile->Loading.get(), false);
        // Drops the sprite the photo popup stored on this tile, which may belong to the record
        // shown here before.
        tile->imageSprite = nullptr;
    }
    // With 3 thumbnails requested, the third answer unlocks paging, in whatever order they arrive.
    if (++itemsDownloaded >= itemsToDownload) SetInteractable(true);
}

// Governs whether the buttons react, not whether they are visible; UpdateButtons handles
// visibility.
void FandomController::SetInteractable(bool value) {
    FandomView* v = View();
    if (!v) return;
    for (auto* b : {v->NextItemButton.get(), v->PrevItemButton.get()})
        if (b) b->interactable = value;
}

// Shows both buttons, then hides the one that leads nowhere. With 3 pages, Next disappears at
// curPage 2 and Prev at 0. With one page or none, both are hidden.
void FandomController::UpdateButtons() {
    FandomView* v = View();
    if (!v) return;
    for (auto* b : {v->NextItemButton.get(), v->PrevItemButton.get()})
        if (b) b->gameObject()->SetActive(true);
    if (PageCount() <= curPage + 1)
        if (auto* b = v->NextItemButton.get()) b->gameObject()->SetActive(false);
    if (curPage == 0)
        if (auto* b = v->PrevItemButton.get()) b->gameObject()->SetActive(false);
}

void FandomController::OnBtnNext() {
    // The outer max matters for an empty wall: with PageCount() 0 the inner min gives -1, which is
    // raised back to 0.
    curPage = std::max(0, std::min(curPage + 1, PageCount() - 1));
    SetPage();
    UpdateButtons();
}

void FandomController::OnBtnPrev() {
    curPage = std::max(curPage - 1, 0);
    SetPage();
    UpdateButtons();
}

void FandomController::OnBtnItem(int slot) {
    FandomUIItem* tile = Tile(slot);
    // Tile has already rejected slots out of range, so curItems can be indexed here. A slot
    // without a record ignores the press.
    if (!tile || !tile->gamesItem || !curItems[static_cast<size_t>(slot)]) return;
    auto* manager = PopupManager::Existing();
    auto* popup = manager ? manager->GetRegisteredPopup<PopupWallPhotoView>() : nullptr;
    if (!popup) return;
    Engine::Ref<FandomUIItem> ref(tile);
    // The popup receives the sprite saved from an earlier opening, null the first time, and its
    // callback stores the one it hands back on the tile for the next opening.
    popup->Show(tile->Title, tile->Text, tile->Author, tile->gamesItem->horizontal, tile->gamesImageItem,
                tile->imageSprite, [ref](std::shared_ptr<Engine::Sprite> sprite, const std::string&) {
                    if (auto* t = ref.get()) t->imageSprite = std::move(sprite);
                });
}

}  // namespace Project::App
