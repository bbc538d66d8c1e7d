#pragma once
// The computer's cinema: three rows of video tiles (episodes, best-of clips,
// trailers) built from the cached lists, pictures and links fetched near the
// view only, a tap plays in the video player, the next tile of the row
// follows at the end; each tile downloads, stops and deletes its video.
#include <array>

#include "core/screens/UIController.h"
#include "core/screens/UIView.h"
#include "engine/Object.h"
#include "media/computer/CinemaUIItem.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class ScrollRect;
}  // namespace Engine

namespace Project::App {

class ToggleButton;

class CinemaView : public UIView {
public:
    CinemaRow::MakeTile Item;  // makes one tile (the template) under a row
    Engine::Ref<Engine::ScrollRect> ScrollView;
    Engine::Ref<Engine::GameObject> ContentSeries, ContentBest, ContentTrailers;
    Engine::Ref<Engine::CanvasGroup> MainCanvas;
    Engine::Ref<Engine::GameObject> PlayerRoot;
    Engine::Ref<SimplePlayerType> SimplePlayer;
    bool CameraListener = true;  // the scene camera's ear: off while a video plays
    Engine::Ref<CinemaUIItem> CurItem;
    Engine::Ref<ToggleButton> ButtonEpisodes, ButtonBest, ButtonTrailers;
};

class CinemaController : public UIController<CinemaView> {
public:
    // Called by the computer when it starts: the rows from the cache.
    void Preload();
    void OnBtnOpenURL(CinemaUIItem* tile);
    void OnBtnDownloadURL(CinemaUIItem* tile);
    void OnBtnStopDownload(CinemaUIItem* tile);
    void OnBtnDelete(CinemaUIItem* tile);
    void OnBtnSeries(ToggleButton* toggle);
    void OnBtnBest(ToggleButton* toggle);
    void OnBtnTrailers(ToggleButton* toggle);
    bool OnBtnPlayNextVideo() { return PlayNextVideoIfCan(); }
    void OnBtnPlayPreviosVideo();
    bool PlayNextVideoIfCan();
    void HidePlayer();

    CinemaRow& Row(CinemaSectionType s) { return rows_[static_cast<size_t>(s) % 3]; }
    bool bestUpdate = false;
    bool seriesUpdate = false;
    bool playerShown() const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void _OnEnable() override;
    void _OnDisable() override;
    void OnUpdate() override;

private:
    void ShowSection(CinemaSectionType s, ToggleButton* toggle);
    void ScrollToEnd(CinemaSectionType s);
    void RefreshLists();
    CinemaRow* RowOf(const CinemaUIItem* tile);
    void BindRows();
    std::array<CinemaRow, 3> rows_;
    bool built_ = false;
    bool rowsBound_ = false;
};

}  // namespace Project::App
