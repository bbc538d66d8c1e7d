/*
 * Fills rows of video tiles from shared content records and moves each tile through picture
 * loading, streaming, download and deletion. Refresh binds record i to tile i, FetchWindow picks
 * the indices near the view, and ServeTile requests whatever links and picture those tiles still
 * lack. Fetched links are written into the shared record as well as the tile, so they survive a
 * refill. Download and picture answers carry the tile index as text and look the tile up again
 * through the row, after checking that the owner still exists. OpenVideo and CloseVideo are a
 * pair: what the first mutes and hides, the second restores.
 */
#include "media/computer/CinemaUIItem.h"

#include <algorithm>

#include "backend/LumoraWebRequest.h"
#include "backend/WWWUtils.h"
#include "core/CacheController.h"
#include "core/SoundController.h"
#include "core/popups/PopupManager.h"
#include "core/popups/PopupYesNoView.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "media/video/SimplePlayer.h"

namespace Project::App {

namespace {

void SetShown(const Engine::Ref<Engine::GameObject>& go, bool shown) {
    if (auto* g = go.get()) g->SetActive(shown);
}

// Turns the index text that a request hands back into a number. Empty, non-numeric or out-of-range
// text makes std::stoi throw and becomes -1, which Tile then rejects. Trailing characters are
// tolerated: "12a" gives 12.
int ParseIndex(const std::string& num) {
    try {
        return std::stoi(num);
    } catch (...) {
        return -1;
    }
}

}  // namespace

// The active state of the spinner is itself the "picture still missing" flag: Fill turns it on,
// ShowSprite turns it off, and ServeTile and DownloadTile both read it. A tile without a Loading
// object counts as not loading.
bool CinemaUIItem::IsLoading() const {
    auto* l = Loading.get();
    return l && l->activeSelf();
}

void CinemaUIItem::Show() { gameObject()->SetActive(true); }
void CinemaUIItem::Hide() { gameObject()->SetActive(false); }

// A null sprite changes nothing, so the tile stays in its loading state instead of showing an
// empty picture.
void CinemaUIItem::ShowSprite(const std::shared_ptr<Engine::Sprite>& sprite) {
    if (!sprite) return;
    SetShown(Loading, false);
    if (auto* p = Preview.get()) {
        p->sprite = sprite;
        p->preserveAspect = true;
        p->gameObject()->SetActive(true);
    }
}

// Copies each item once into shared ownership. From then on the row, its tiles and the pending
// request callbacks all hold the same object, so a link that arrives late is seen by all of them.
CinemaRow::Records ToRecords(const std::vector<Utils::MoviesContentItem>& list) {
    CinemaRow::Records out;
    out.reserve(list.size());
    for (const auto& item : list) out.push_back(std::make_shared<Utils::MoviesContentItem>(item));
    return out;
}

void CinemaRow::Fill(CinemaUIItem* tile, const std::shared_ptr<Utils::MoviesContentItem>& record, int i,
                     CinemaSectionType s) {
    tile->Show();
    // The old picture is hidden and the spinner shown together, since a reused tile may still hold
    // the sprite of its previous record. The spinner also makes IsLoading true, which ServeTile
    // needs before it requests the picture of a record whose image link is already known.
    if (auto* p = tile->Preview.get()) p->gameObject()->SetActive(false);
    SetShown(tile->Loading, true);
    tile->ContentItem = record;
    if (auto* t = tile->Title.get()) t->text = record->title;
    tile->index = i;
    tile->URL = record->videoUrl;
    tile->videoId = record->video;
    tile->type = s;
    const std::string id = std::to_string(record->video);
    auto* cache = CacheController::Instance();
    tile->IsDownloaded = cache->IsVideoDownloaded(id);
    const std::string path = cache->GetExistVideoFilePath(id);
    tile->FilePath = path.empty() ? "" : "file://" + path;
    SetShown(tile->DownloadButton, !tile->IsDownloaded);
    SetShown(tile->LoadingButton, !tile->IsDownloaded);
    SetShown(tile->DeleteButton, tile->IsDownloaded);
    SetShown(tile->BadgeNew, record->isNew);
    // A tile refilled with another record starts its requests afresh.
    tile->IsDownloadingImage = tile->IsGettingImageUrl = tile->IsGettingVideoUrl = false;
}

// Every tile is hidden first and Fill shows again those that get a record, so a shorter list
// leaves the surplus tiles hidden but kept for reuse. With 5 tiles and 3 records, tiles 3 and 4
// stay hidden.
void CinemaRow::Refresh(const Records& records, const MakeTile& make) {
    items = records;
    for (auto& t : tiles)
        if (auto* tile = t.get()) tile->Hide();
    for (int i = 0; i < static_cast<int>(records.size()); ++i) {
        if (i >= static_cast<int>(tiles.size())) {
            CinemaUIItem* tile = make ? make(content.get()) : nullptr;
            // Without a tile maker, or when it yields nothing, the row stops here although items
            // already holds the full list. Count() can therefore exceed tiles.size(), and index
            // lookups have to check both.
            if (!tile) return;
            tiles.emplace_back(tile);
        }
        if (auto* tile = tiles[static_cast<size_t>(i)].get()) Fill(tile, records[static_cast<size_t>(i)], i, section);
    }
}

// The index must lie within both the tiles and the records. Tiles left over from a longer list
// still exist, so with 5 tiles and 3 records Tile(3) is null, and a late answer for that index is
// dropped.
CinemaUIItem* CinemaRow::Tile(int i) const {
    if (i < 0 || i >= static_cast<int>(tiles.size()) || i >= Count()) return nullptr;
    return tiles[static_cast<size_t>(i)].get();
}

int CinemaRow::IndexOf(const CinemaUIItem* tile) const {
    for (int i = 0; i < Count() && i < static_cast<int>(tiles.size()); ++i)
        if (tiles[static_cast<size_t>(i)].get() == tile) return i;
    return -1;
}

// Measures the first tile and lets it stand for the whole row, so the scroll arithmetic assumes
// tiles of equal width. An empty row gives 0.
float CinemaRow::TileWidth() const {
    CinemaUIItem* first = Tile(0);
    if (!first) return 0;
    auto* rt = first->gameObject()->GetComponent<Engine::RectTransform>();
    return rt ? rt->size().x : 0;
}

float CinemaRow::Spacing() const {
    auto* c = content.get();
    auto* layout = c ? c->GetComponent<Engine::HorizontalLayoutGroup>() : nullptr;
    return layout ? layout->spacing : 0;
}

// The content's x grows more negative as the row scrolls left, so slot ends are computed as
// negative offsets to compare with it directly. With width 300 and spacing 20 a step is 320. At x
// = 0 the ends -320, -640 and -960 pass, giving tiles 0 to 2, while -1280 fails the strict
// comparison. At x = -640 tile 0 has left the view and tiles 1 to 4 are returned.
std::vector<int> CinemaRow::FetchWindow() const {
    std::vector<int> out;
    auto* c = content.get();
    if (!c || Count() == 0) return out;
    auto* rt = c->GetComponent<Engine::RectTransform>();
    const float x = rt ? rt->anchoredPosition.x : 0;
    const float spacing = Spacing();
    const float step = TileWidth() + spacing;
    for (int i = 0; i < Count(); ++i) {
        const float end = -step * (i + 1);
        if (end < x + spacing && end > x - 4 * step) out.push_back(i);
    }
    return out;
}

void CinemaRow::MoveTo(int k) {
    auto* c = content.get();
    auto* rt = c ? c->GetComponent<Engine::RectTransform>() : nullptr;
    if (rt) rt->anchoredPosition = {-(TileWidth() * k), 0};
}

// May be called repeatedly for the same tile: the flags on the tile and the links already in the
// record keep a request from being sent again while one is pending or once its answer is stored.
void ServeTile(CinemaRow* row, int i, Engine::Ref<Engine::Component> owner) {
    CinemaUIItem* tile = row->Tile(i);
    if (!tile || !tile->ContentItem) return;
    auto record = tile->ContentItem;
    Engine::Ref<CinemaUIItem> ref(tile);
    const CinemaSectionType section = row->section;
    // Shared by two paths: called directly when the record already has its image link, or from the
    // link's callback once it arrives. It takes the tile as a Ref and checks it, because the tile
    // may be gone by then.
    auto thumbnail = [row, owner, section](Engine::Ref<CinemaUIItem> t) {
        CinemaUIItem* item = t.get();
        if (!item || !item->ContentItem) return;
        item->IsDownloadingImage = true;
        Utils::WWWUtils::Instance()->InitializeTextureCinemaMultiDowload(
            item->ContentItem->imageUrl, std::to_string(item->index), std::to_string(item->ContentItem->image),
            [row, owner](std::shared_ptr<Engine::Texture2D> texture, const std::string& num, CinemaSectionType) {
                // The owner is tested before the row is touched: row is a raw pointer into the
                // owner, so it may be used only while the owner exists.
                if (!owner.get() || !texture) return;  // a null picture leaves the tile loading
                CinemaUIItem* target = row->Tile(ParseIndex(num));
                if (!target) return;
                const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
                // The sprite covers the whole texture with its pivot in the middle. ShowSprite
                // also ends the loading state, so later calls of ServeTile do not request the
                // picture again.
                target->ShowSprite(Engine::Sprite::Create(texture, Engine::Rect{0, 0, w, h}, {0.5f, 0.5f}));
                target->IsDownloadingImage = false;
            },
            [row, owner](const std::string& num, CinemaSectionType) {
                Engine::Log::Warning("Error Image Download");
                if (!owner.get()) return;
                if (CinemaUIItem* target = row->Tile(ParseIndex(num))) target->IsDownloadingImage = false;
            },
            section);
    };
    if (record->imageUrl.empty()) {
        if (!tile->IsGettingImageUrl) {
            tile->IsGettingImageUrl = true;
            Utils::LumoraWebRequest::Instance()->GetImageUrl(
                record->image,
                [ref, record, thumbnail](std::string url) {
                    // The link is stored before the tile is checked, so it is kept for the next
                    // tile that shows this record even if this one is gone.
                    record->imageUrl = url;
                    CinemaUIItem* t = ref.get();
                    if (!t) return;
                    // Compares pointers, not contents: if the tile was refilled while the request
                    // ran, it now belongs to another record and must not start a download on
                    // behalf of the old one.
                    if (t->ContentItem == record) thumbnail(ref);
                    t->IsGettingImageUrl = false;
                },
                [ref](const std::string&) {
                    Engine::Log::Warning("error Get Image Url");
                    if (auto* t = ref.get()) t->IsGettingImageUrl = false;
                });
        }
    } else if (tile->IsLoading() && !tile->IsDownloadingImage) {
        thumbnail(ref);
    }
    // Independent of the picture: the video link is requested in the same pass, whether or not the
    // thumbnail is ready.
    if (record->videoUrl.empty() && !tile->IsGettingVideoUrl) {
        tile->IsGettingVideoUrl = true;
        Utils::LumoraWebRequest::Instance()->GetVideoUrl(
            record->video,
            [ref, record](std::string url) {
                record->videoUrl = url;
                CinemaUIItem* t = ref.get();
                if (!t) return;
                if (t->ContentItem == record) t->URL = url;
                t->IsGettingVideoUrl = false;
            },
            [ref](const std::string&) {
                Engine::Log::Warning("error Get Video Url");
                if (auto* t = ref.get()) t->IsGettingVideoUrl = false;
            });
    }
}

// A downloaded tile never falls back to its stream link. If its path is still unknown the cache is
// asked once more and the answer is kept on the tile. If that fails too, the result is empty and
// missingFile is set, which lets the caller tell a lost file from a stream link that has not
// arrived yet, where the flag stays false.
std::string TileSource(CinemaUIItem* tile, bool* missingFile) {
    if (missingFile) *missingFile = false;
    if (!tile->IsDownloaded) return tile->URL;
    if (tile->FilePath.empty()) {
        const std::string path = CacheController::Instance()->GetExistVideoFilePath(std::to_string(tile->videoId));
        if (!path.empty()) tile->FilePath = "file://" + path;
    }
    if (tile->FilePath.empty() && missingFile) *missingFile = true;
    return tile->FilePath;
}

void DownloadTile(CinemaRow* row, CinemaUIItem* tile, Engine::Ref<Engine::Component> owner) {
    // A download starts only after the tile's picture has arrived and its record has a video link.
    // Otherwise the press has no effect.
    if (tile->IsLoading() || !tile->ContentItem || tile->ContentItem->videoUrl.empty()) return;
    const std::string id = std::to_string(tile->videoId);
    Utils::WWWUtils::Instance()->InitializeVideoMultiDowload(
        tile->ContentItem->videoUrl, std::to_string(tile->index), id,
        [row, owner, id](const std::string& num, CinemaSectionType) {
            if (!owner.get()) return;
            CinemaUIItem* t = row->Tile(ParseIndex(num));
            if (!t) return;
            SetShown(t->DownloadButton, false);
            SetShown(t->LoadingButton, false);
            SetShown(t->DeleteButton, true);
            t->IsDownloadingVideo = false;
            t->IsDownloaded = true;
            t->FilePath = "file://" + CacheController::Instance()->GetExistVideoFilePath(id);
        },
        [row, owner](float progress, const std::string& num, CinemaSectionType) {
            if (!owner.get()) return;
            CinemaUIItem* t = row->Tile(ParseIndex(num));
            if (!t) return;  // outside the row: ignored
            SetShown(t->LoadingButton, true);
            // The progress value goes straight into the image's fill amount, where 0 is empty and
            // 1 is full.
            if (auto* p = t->DownloadProgress.get()) p->fillAmount = progress;
        },
        [row, owner](const std::string& num, CinemaSectionType) {
            Engine::Log::Warning("Error Video Download");
            if (!owner.get()) return;
            CinemaUIItem* t = row->Tile(ParseIndex(num));
            if (!t) return;
            SetShown(t->DownloadButton, true);
            SetShown(t->LoadingButton, false);
            t->IsDownloadingVideo = false;
        },
        row->section);
    SetShown(tile->DownloadButton, false);
    SetShown(tile->LoadingButton, true);
    if (auto* p = tile->DownloadProgress.get()) p->fillAmount = 0;
    tile->IsDownloadingVideo = true;
    Engine::Log::Info("OnBtnDownloadURL");
}

// The transfer is stopped by video id, the same key DownloadTile passed when starting it, while
// the answers find their tile by index.
void StopTileDownload(CinemaUIItem* tile) {
    Utils::WWWUtils::Instance()->StopVideoDowload(std::to_string(tile->videoId));
    SetShown(tile->DownloadButton, true);
    SetShown(tile->LoadingButton, false);
    tile->IsDownloadingVideo = false;
}

void DeleteTile(CinemaUIItem* tile) {
    Engine::Log::Info("OnBtnDelete");
    auto* manager = PopupManager::Existing();
    auto* popup = manager ? manager->GetRegisteredPopup<PopupYesNoView>() : nullptr;
    Engine::Ref<CinemaUIItem> ref(tile);
    // Runs once the user confirms. The popup may outlast the tile, hence the Ref. The tile drops
    // its path and its downloaded flag, so TileSource goes back to the stream link.
    auto yes = [ref] {
        CinemaUIItem* t = ref.get();
        if (!t) return;
        SetShown(t->DownloadButton, true);
        SetShown(t->LoadingButton, false);
        SetShown(t->DeleteButton, false);
        t->IsDownloaded = false;
        t->FilePath.clear();
        CacheController::Instance()->DeleteVideo(std::to_string(t->videoId));
    };
    // Without a popup to ask the question nothing is deleted and the tile keeps its state.
    if (!popup) {
        Engine::Log::Warning("OnBtnDelete: no confirmation popup in this scene");
        return;
    }
    popup->Show(yes, [] {}, "title_you_sure", "description_you_sure");
}

// Every part of the screen is optional and checked separately. The root is activated before the
// player is restarted beneath it, and the source is assigned before PlayDirectVideo, which takes
// no argument.
void OpenVideo(const VideoScreen& screen, const std::string& source) {
    SoundController::Instance()->Mute(true);
    if (screen.root) screen.root->SetActive(true);
    if (screen.player) {
        // Hidden and shown again: the player starts from a clean state.
        screen.player->gameObject()->SetActive(false);
        screen.player->gameObject()->SetActive(true);
    }
    if (screen.canvas) screen.canvas->alpha = 0;
    if (screen.cameraListener) *screen.cameraListener = false;
    if (screen.player) {
        screen.player->videoUrl = source;
        screen.player->PlayDirectVideo();
    }
}

// Undoes OpenVideo step by step. The player is hidden before its root, and the game's sound comes
// back last.
void CloseVideo(const VideoScreen& screen) {
    if (screen.canvas) screen.canvas->alpha = 1;
    if (screen.player) screen.player->gameObject()->SetActive(false);
    if (screen.root) screen.root->SetActive(false);
    if (screen.cameraListener) *screen.cameraListener = true;
    SoundController::Instance()->Mute(false);
}

}  // namespace Project::App
