/*
 * Shows one row of song videos, plays them in a popup player and leaves for the previous scene on
 * back. When the screen opens, the row is filled from the list stored in PrefsData, or from a
 * backend request if that list is empty; the answer is stored first and then shown. Each update
 * serves the tiles FetchWindow names and handles the back key. Opening, next and previous all go
 * through OnBtnOpenURL, which records the current tile that the paging buttons start from.
 */
#include "media/computer/MusicVideosController.h"

#include "backend/LumoraWebRequest.h"
#include "core/PrefsData.h"
#include "core/SceneLoader.h"
#include "core/SoundController.h"
#include "core/menus/BackKey.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/window/Window.h"
#include "media/computer/BallController.h"
#include "media/video/SimplePlayer.h"

namespace Project::App {

void MusicVideosController::OnCreate() {
    MusicVideosView* v = View();
    if (!v) return;
    row_.content = v->ContentRoot;
    row_.section = CinemaSectionType::Episodes;
    if (auto* player = v->SimplePlayer.get()) {
        Engine::Ref<MusicVideosController> self(this);
        // Both player events, the end of a video and back, lead to ClosePlayer; the handler looks
        // the controller up through the Ref on each call instead of keeping a bare pointer.
        auto close = [self] {
            if (auto* s = self.get()) s->ClosePlayer();
        };
        player->OnVideoFinished += close;
        player->OnBack += close;
    }
}

void MusicVideosController::_OnEnable() {
    // A video screen: the screen stays on while it shows.
    Engine::Window::SetKeepScreenOn(true);
    MusicVideosView* v = View();
    const auto& cached = PrefsData::Instance()->MovesImages().LastSongsItems;
    // A stored list is shown as it is, without asking the backend.
    if (!cached.empty()) row_.Refresh(ToRecords(cached), v ? v->Item : nullptr);
    else RequestSongs();
    // Moves to the first tile marked as new and stops there, so later new ones do not pull the row
    // further.
    for (int i = 0; i < row_.Count(); ++i)
        if (row_.items[static_cast<size_t>(i)]->isNew) {
            row_.MoveTo(i);
            break;
        }
}

void MusicVideosController::_OnDisable() { Engine::Window::SetKeepScreenOn(false); }

void MusicVideosController::OnUpdate() {
    if (auto* c = row_.content.get(); c && c->activeSelf())
        for (int i : row_.FetchWindow()) ServeTile(&row_, i, Engine::Ref<Engine::Component>(this));
    // One press does one thing: an open popup takes it first, then a visible player, and only with
    // neither does the screen close.
    if (BackKey::Pressed() && !BackKey::CloseUpperPopup()) {
        MusicVideosView* v = View();
        if (v && v->PlayerRoot.get() && v->PlayerRoot->activeSelf()) ClosePlayer();
        else OnBtnBack();
    }
}

void MusicVideosController::RequestSongs() {
    songsUpdate = true;
    Engine::Ref<MusicVideosController> self(this);
    Utils::LumoraWebRequest::Instance()->GetMoviesContentById(
        "songs",
        [self](std::vector<Utils::MoviesContentItem> items) {
            auto& cache = PrefsData::Instance()->MovesImages();
            // The list is stored already reversed, so _OnEnable can show it without turning it
            // round again.
            cache.LastSongsItems = BallController::Reversed(std::move(items));
            cache.Save();
            // The controller is looked up only after saving, so an answer that finds the screen
            // gone still fills the stored list.
            auto* c = self.get();
            if (!c) return;
            c->songsUpdate = false;
            c->row_.Refresh(ToRecords(cache.LastSongsItems), c->View() ? c->View()->Item : nullptr);
        },
        [self](const std::string& error) {
            Engine::Log::Warning("error = " + error);
            if (auto* c = self.get()) c->songsUpdate = false;
        });
}

void MusicVideosController::OnBtnOpenURL(CinemaUIItem* tile) {
    if (!tile || tile->IsDownloadingVideo || tile->IsLoading()) return;
    MusicVideosView* v = View();
    if (!v) return;
    v->CurItem = Engine::Ref<CinemaUIItem>(tile);
    bool missing = false;
    const std::string source = TileSource(tile, &missing);
    if (tile->IsDownloaded && missing) {
        Engine::Log::Error("OnBtnOpenURL file path is empty");
        return;
    }
    if (source.empty()) {
        // Without a source the tap asks for the list again, unless songsUpdate says that a request
        // is still running.
        if (!songsUpdate) RequestSongs();
        return;
    }
    OpenVideo({v->PlayerRoot.get(), v->SimplePlayer.get(), v->MainCanvas.get(), &v->CameraListener}, source);
}

void MusicVideosController::ClosePlayer() {
    MusicVideosView* v = View();
    if (!v) return;
    CloseVideo({v->PlayerRoot.get(), v->SimplePlayer.get(), v->MainCanvas.get(), &v->CameraListener});
}

void MusicVideosController::OnBtnPlayNextVideo() {
    MusicVideosView* v = View();
    const int i = v ? row_.IndexOf(v->CurItem.get()) : -1;
    // The last tile has no next: with 5 tiles and i = 4, 5 < 5 fails and nothing opens.
    if (i >= 0 && i + 1 < row_.Count()) OnBtnOpenURL(row_.Tile(i + 1));
}

void MusicVideosController::OnBtnPlayPreviosVideo() {
    MusicVideosView* v = View();
    const int i = v ? row_.IndexOf(v->CurItem.get()) : -1;
    // Both the first tile (0) and no current tile (-1) stop here.
    if (i > 0) OnBtnOpenURL(row_.Tile(i - 1));
}

void MusicVideosController::OnBtnDownloadURL(CinemaUIItem* tile) {
    if (tile && row_.IndexOf(tile) >= 0) DownloadTile(&row_, tile, Engine::Ref<Engine::Component>(this));
}

void MusicVideosController::OnBtnStopDownload(CinemaUIItem* tile) {
    if (tile) StopTileDownload(tile);
}

void MusicVideosController::OnBtnDelete(CinemaUIItem* tile) {
    if (tile) DeleteTile(tile);
}

void MusicVideosController::OnBtnBack() { SceneLoader::Instance()->LoadOldScene(); }

}  // namespace Project::App
