#pragma once
// One video tile of the cinema and the music videos, and what both screens
// do with their rows of tiles: fill them from the content records, fetch
// pictures and links only near the view, play, download, stop and delete.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/BackendRecords.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "media/CinemaSectionType.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
class RectTransform;
class Sprite;
class Texture2D;
}  // namespace Engine

namespace Project::App {

class SimplePlayer;
using SimplePlayerType = SimplePlayer;

class CinemaUIItem : public Engine::Component {
public:
    Engine::Ref<Engine::Text> Title;
    Engine::Ref<Engine::Image> Preview;
    Engine::Ref<Engine::GameObject> Loading;
    Engine::Ref<Engine::Image> DownloadProgress;
    Engine::Ref<Engine::GameObject> LoadingButton;
    Engine::Ref<Engine::GameObject> DownloadButton;
    Engine::Ref<Engine::GameObject> DeleteButton;
    Engine::Ref<Engine::GameObject> BadgeNew;
    // The record in the cached list (shared, so fetched URLs land in the list).
    std::shared_ptr<Utils::MoviesContentItem> ContentItem;
    std::string URL;
    std::string FilePath;
    int index = 0;
    int videoId = 0;
    CinemaSectionType type = CinemaSectionType::Episodes;
    bool IsDownloaded = false;
    bool IsDownloadingVideo = false;
    bool IsDownloadingImage = false;
    bool IsGettingImageUrl = false;
    bool IsGettingVideoUrl = false;

    bool IsLoading() const;
    void Show();
    void Hide();
    void ShowSprite(const std::shared_ptr<Engine::Sprite>& sprite);
};

// A row of tiles over one content list, with the flows both screens share.
class CinemaRow {
public:
    using Records = std::vector<std::shared_ptr<Utils::MoviesContentItem>>;
    using MakeTile = std::function<CinemaUIItem*(Engine::GameObject* parent)>;

    Engine::Ref<Engine::GameObject> content;  // the row (a horizontal layout)
    CinemaSectionType section = CinemaSectionType::Episodes;
    std::vector<Engine::Ref<CinemaUIItem>> tiles;
    Records items;

    // Puts the records on the row: tiles reused in order, new ones made as
    // needed, the rest hidden.
    void Refresh(const Records& records, const MakeTile& make);
    CinemaUIItem* Tile(int i) const;
    int Count() const { return static_cast<int>(items.size()); }
    // The index of `tile` in the row, or -1.
    int IndexOf(const CinemaUIItem* tile) const;
    // Tiles whose slot ends between the view's left edge and four slots to the right.
    std::vector<int> FetchWindow() const;
    float TileWidth() const;
    float Spacing() const;
    // Scrolls so the k-th tile is at the left edge (by the tile width alone).
    void MoveTo(int k);

    static void Fill(CinemaUIItem* tile, const std::shared_ptr<Utils::MoviesContentItem>& record, int i,
                     CinemaSectionType s);
};

// The records of a cached list, as the row holds them; the links fetched
// for a record live with it until a new list replaces it.
CinemaRow::Records ToRecords(const std::vector<Utils::MoviesContentItem>& list);

// Serves tile i of the row (the image link, the thumbnail, the video link),
// one request of each kind at a time. Answers find the tile again by index
// through `row`, which must outlive the owner's requests (it belongs to it).
void ServeTile(CinemaRow* row, int i, Engine::Ref<Engine::Component> owner);
// Playing a tile: the source to play (the downloaded file, else the stream
// link), empty when there is none yet.
std::string TileSource(CinemaUIItem* tile, bool* missingFile = nullptr);
// Download, stop and delete (with the confirmation) of a tile's video.
void DownloadTile(CinemaRow* row, CinemaUIItem* tile, Engine::Ref<Engine::Component> owner);
void StopTileDownload(CinemaUIItem* tile);
void DeleteTile(CinemaUIItem* tile);

// The screens' player, over their own canvas: shown with the game's sound
// muted and the screen faded out, or closed with both restored.
struct VideoScreen {
    Engine::GameObject* root = nullptr;
    SimplePlayerType* player = nullptr;
    Engine::CanvasGroup* canvas = nullptr;
    bool* cameraListener = nullptr;
};
void OpenVideo(const VideoScreen& screen, const std::string& source);
void CloseVideo(const VideoScreen& screen);

}  // namespace Project::App
