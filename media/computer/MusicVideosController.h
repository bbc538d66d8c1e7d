#pragma once
// The music-video screen: one row of song videos with the cinema's tiles and
// flows; the player closes at the end of each video.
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

class MusicVideosView : public UIView {
public:
    CinemaRow::MakeTile Item;
    Engine::Ref<Engine::ScrollRect> ScrollView;
    Engine::Ref<Engine::GameObject> ContentRoot;
    Engine::Ref<Engine::CanvasGroup> MainCanvas;
    Engine::Ref<Engine::GameObject> PlayerRoot;
    Engine::Ref<SimplePlayerType> SimplePlayer;
    bool CameraListener = true;
    Engine::Ref<CinemaUIItem> CurItem;
};

class MusicVideosController : public UIController<MusicVideosView> {
public:
    void OnBtnOpenURL(CinemaUIItem* tile);
    void OnBtnDownloadURL(CinemaUIItem* tile);
    void OnBtnStopDownload(CinemaUIItem* tile);
    void OnBtnDelete(CinemaUIItem* tile);
    void OnBtnPlayNextVideo();
    void OnBtnPlayPreviosVideo();
    void OnBtnBack();
    void ClosePlayer();

    CinemaRow& Row() { return row_; }
    bool songsUpdate = false;

protected:
    void OnCreate() override;
    void _OnEnable() override;
    void _OnDisable() override;
    void OnUpdate() override;

private:
    void RequestSongs();
    CinemaRow row_;
};

}  // namespace Project::App
