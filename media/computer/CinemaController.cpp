/*
 * Fills three tile rows from the stored lists, shows one row at a time and plays the tapped tile's
 * video. Preload or OnCreate binds the rows to the view, whichever runs first, and Preload then
 * builds the tiles. A tap goes through OnBtnOpenURL, which remembers the tile in the view's
 * CurItem; the next and previous steps start from there. When a tile has no source to play,
 * RefreshLists requests the episode and best lists again, and the answers update both the store
 * and the rows.
 */
#include "media/computer/CinemaController.h"

#include <algorithm>

#include "backend/LumoraWebRequest.h"
#include "core/AppData.h"
#include "core/PrefsData.h"
#include "core/SceneLoader.h"
#include "core/SoundController.h"
#include "core/widgets/ToggleButton.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/window/Window.h"
#include "media/computer/BallController.h"
#include "media/video/OVVideoPlayer.h"
#include "media/video/SimplePlayer.h"

namespace Project::App {

namespace {

// The reference points into the PrefsData cache itself, so assigning through it changes what the
// next Save() writes. A section other than Best or Trailers falls back to the episodes.
std::vector<Utils::MoviesContentItem>& Cached(CinemaSectionType s) {
    auto& cache = PrefsData::Instance()->MovesImages();
    switch (s) {
        case CinemaSectionType::Best: return cache.LastBestItems;
        case CinemaSectionType::Trailers: return cache.LastTrailersItems;
        default: return cache.LastSeriesItems;
    }
}

}  // namespace

// The flag is set only once a view exists, so a call made too early leaves binding to a later one.
// Row() uses the section's enum value as the index, so the order here must match the enum.
void CinemaController::BindRows() {
    CinemaView* v = View();
    if (!v || rowsBound_) return;
    rowsBound_ = true;
    rows_[0].content = v->ContentSeries;
    rows_[0].section = CinemaSectionType::Episodes;
    rows_[1].content = v->ContentBest;
    rows_[1].section = CinemaSectionType::Best;
    rows_[2].content = v->ContentTrailers;
    rows_[2].section = CinemaSectionType::Trailers;
}

void CinemaController::OnCreate() {
    BindRows();
    CinemaView* v = View();
    if (!v) return;
    if (auto* player = v->SimplePlayer.get()) {
        Engine::Ref<CinemaController> self(this);
        // At the end of a video the next tile of the row takes over; when there is none, the
        // player closes. The handlers hold a Ref because the player may outlive this controller.
        player->OnVideoFinished += [self] {
            if (auto* s = self.get())
                if (!s->PlayNextVideoIfCan()) s->HidePlayer();
        };
        player->OnBack += [self] {
            if (auto* s = self.get()) s->HidePlayer();
        };
    }
}

void CinemaController::Preload() {
    if (built_) return;
    built_ = true;
    // The computer builds the rows before the cinema is first shown.
    BindRows();
    CinemaView* v = View();
    for (auto& row : rows_) {
        const auto& list = Cached(row.section);
        // A row with an empty list gets no tiles here; an answer to RefreshLists can still fill it
        // later.
        if (!list.empty()) row.Refresh(ToRecords(list), v ? v->Item : nullptr);
    }
}

// When the scene was loaded to open a certain section, shows that section scrolled to its last
// tile. Any other action leaves the rows as they are.
void CinemaController::OnStart() {
    switch (SceneLoader::Instance()->ActionAfterLoadScene) {
        case ActionAfterLoadSceneType::OpenCinemaEpisodes:
            ScrollToEnd(CinemaSectionType::Episodes);
            ShowSection(CinemaSectionType::Episodes, View() ? View()->ButtonEpisodes.get() : nullptr);
            break;
        case ActionAfterLoadSceneType::OpenCinemaBest:
            ScrollToEnd(CinemaSectionType::Best);
            ShowSection(CinemaSectionType::Best, View() ? View()->ButtonBest.get() : nullptr);
            break;
        case ActionAfterLoadSceneType::OpenCinemaTrailers:
            ScrollToEnd(CinemaSectionType::Trailers);
            ShowSection(CinemaSectionType::Trailers, View() ? View()->ButtonTrailers.get() : nullptr);
            break;
        default: break;
    }
}

void CinemaController::ScrollToEnd(CinemaSectionType s) {
    CinemaRow& row = Row(s);
    if (row.Count() == 0) return;
    auto* c = row.content.get();
    // The content moves left by one tile and its gap of 48 for each tile before the last. With 5
    // tiles of width 400 that is -(400 + 48) * 4 = -1792.
    if (auto* rt = c ? c->GetComponent<Engine::RectTransform>() : nullptr)
        rt->anchoredPosition = {-(row.TileWidth() + 48) * static_cast<float>(row.Count() - 1), 0};
}

// Carries out the one-time requests left in AppData: go to the first new episode, or to the one
// with a given video id. Each request is cleared even when no tile matches, so it does not repeat
// on the next opening. If both are set, the id is handled second and its move comes last.
void CinemaController::_OnEnable() {
    auto* app = AppData::Instance();
    CinemaRow& episodes = Row(CinemaSectionType::Episodes);
    if (app->CinemaNewItem) {
        for (int i = 0; i < episodes.Count(); ++i)
            if (episodes.items[static_cast<size_t>(i)]->isNew) {
                episodes.MoveTo(i);
                break;
            }
        app->CinemaNewItem = false;
    }
    if (app->CinemaShowItemId != -1) {
        for (int i = 0; i < episodes.Count(); ++i)
            if (episodes.items[static_cast<size_t>(i)]->video == app->CinemaShowItemId) {
                episodes.MoveTo(i);
                break;
            }
        app->CinemaShowItemId = -1;
    }
    // A video screen: the screen stays on (the game already runs on in the background).
    Engine::Window::SetKeepScreenOn(true);
}

void CinemaController::_OnDisable() { Engine::Window::SetKeepScreenOn(false); }

void CinemaController::OnUpdate() {
    // The first shown row is served, and only its tiles near the view.
    for (auto& row : rows_) {
        auto* c = row.content.get();
        if (!c || !c->activeSelf()) continue;
        for (int i : row.FetchWindow()) ServeTile(&row, i, Engine::Ref<Engine::Component>(this));
        // One row is served per frame, which relies on ShowSection hiding the others.
        break;
    }
}

// Finds the row by searching for the tile, so a null tile or one that is no longer in a row gives
// null, which callers must check.
CinemaRow* CinemaController::RowOf(const CinemaUIItem* tile) {
    if (!tile) return nullptr;
    for (auto& row : rows_)
        if (row.IndexOf(tile) >= 0) return &row;
    return nullptr;
}

bool CinemaController::playerShown() const {
    CinemaView* v = View();
    return v && v->PlayerRoot.get() && v->PlayerRoot->activeSelf();
}

void CinemaController::OnBtnOpenURL(CinemaUIItem* tile) {
    if (!tile || tile->IsDownloadingVideo || tile->IsLoading()) return;
    CinemaView* v = View();
    if (!v) return;
    // Set before the source is known, so next and previous count from this tile even if it does
    // not open.
    v->CurItem = Engine::Ref<CinemaUIItem>(tile);
    bool missing = false;
    const std::string source = TileSource(tile, &missing);
    // A tile marked as downloaded whose file is missing stops here and does not cause a list
    // refresh.
    if (tile->IsDownloaded && missing) return;
    if (source.empty()) {
        // A refresh starts only when neither list is still being requested, so repeated taps do
        // not pile up requests.
        if (!seriesUpdate && !bestUpdate) RefreshLists();
        return;
    }
    OpenVideo({v->PlayerRoot.get(), v->SimplePlayer.get(), v->MainCanvas.get(), &v->CameraListener}, source);
}

// False means there is no current tile in a row or it is the last one. In a row of 3, index 1
// leads to tile 2, while index 2 gives 3 >= 3 and returns false.
bool CinemaController::PlayNextVideoIfCan() {
    CinemaView* v = View();
    CinemaUIItem* cur = v ? v->CurItem.get() : nullptr;
    CinemaRow* row = RowOf(cur);
    if (!row) return false;
    const int i = row->IndexOf(cur);
    if (i + 1 >= row->Count()) return false;
    OnBtnOpenURL(row->Tile(i + 1));
    return true;
}

void CinemaController::OnBtnPlayPreviosVideo() {
    CinemaView* v = View();
    CinemaUIItem* cur = v ? v->CurItem.get() : nullptr;
    CinemaRow* row = RowOf(cur);
    if (!row) return;
    const int i = row->IndexOf(cur);
    // At index 0 nothing happens; the row does not wrap round to its end.
    if (i > 0) OnBtnOpenURL(row->Tile(i - 1));
}

void CinemaController::HidePlayer() {
    CinemaView* v = View();
    if (!v) return;
    OVVideoPlayer::Stop();
    CloseVideo({v->PlayerRoot.get(), v->SimplePlayer.get(), v->MainCanvas.get(), &v->CameraListener});
}

// Hides all rows before showing the chosen one and hands its RectTransform to the scroll view, so
// scrolling acts on the visible row. The toggle may be null, as OnStart passes null when the
// button is absent.
void CinemaController::ShowSection(CinemaSectionType s, ToggleButton* toggle) {
    for (auto& row : rows_)
        if (auto* c = row.content.get()) c->SetActive(false);
    CinemaRow& row = Row(s);
    if (CinemaView* v = View(); v && v->ScrollView.get() && row.content.get())
        v->ScrollView->content = Engine::Ref<Engine::RectTransform>(row.content->GetComponent<Engine::RectTransform>());
    if (auto* c = row.content.get()) c->SetActive(true);
    if (toggle) toggle->SetIsOn(true);
}

void CinemaController::OnBtnSeries(ToggleButton* toggle) { ShowSection(CinemaSectionType::Episodes, toggle); }
void CinemaController::OnBtnBest(ToggleButton* toggle) { ShowSection(CinemaSectionType::Best, toggle); }
void CinemaController::OnBtnTrailers(ToggleButton* toggle) { ShowSection(CinemaSectionType::Trailers, toggle); }

void CinemaController::OnBtnDownloadURL(CinemaUIItem* tile) {
    if (CinemaRow* row = RowOf(tile)) DownloadTile(row, tile, Engine::Ref<Engine::Component>(this));
}

void CinemaController::OnBtnStopDownload(CinemaUIItem* tile) {
    if (tile) StopTileDownload(tile);
}

void CinemaController::OnBtnDelete(CinemaUIItem* tile) {
    if (tile) DeleteTile(tile);
}

void CinemaController::RefreshLists() {
    Engine::Ref<CinemaController> self(this);
    // Shared by both answers: stores the reversed list, saves it, then rebuilds the row from the
    // stored copy so that tiles and cache keep the same order. If the controller is gone, nothing
    // is stored.
    auto refresh = [self](CinemaSectionType s, std::vector<Utils::MoviesContentItem> items) {
        auto* c = self.get();
        if (!c) return;
        Cached(s) = BallController::Reversed(std::move(items));
        PrefsData::Instance()->MovesImages().Save();
        CinemaView* v = c->View();
        c->Row(s).Refresh(ToRecords(Cached(s)), v ? v->Item : nullptr);
    };
    // Raised before the request goes out, so even an immediate answer finds the flag set and
    // clears it last. Success and failure both clear it; otherwise OnBtnOpenURL could not start
    // another refresh.
    bestUpdate = true;
    Utils::LumoraWebRequest::Instance()->GetMoviesContentById(
        "best",
        [self, refresh](std::vector<Utils::MoviesContentItem> items) {
            refresh(CinemaSectionType::Best, std::move(items));
            if (auto* c = self.get()) c->bestUpdate = false;
        },
        [self](const std::string& error) {
            Engine::Log::Warning("error = " + error);
            if (auto* c = self.get()) c->bestUpdate = false;
        });
    seriesUpdate = true;
    Utils::LumoraWebRequest::Instance()->GetMoviesContentById(
        "s01",
        [self, refresh](std::vector<Utils::MoviesContentItem> items) {
            refresh(CinemaSectionType::Episodes, std::move(items));
            if (auto* c = self.get()) c->seriesUpdate = false;
        },
        [self](const std::string& error) {
            Engine::Log::Warning("error = " + error);
            if (auto* c = self.get()) c->seriesUpdate = false;
        });
}

}  // namespace Project::App
