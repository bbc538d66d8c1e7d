#pragma once
// The computer's fan-art wall: the "zone_wall" pictures in pages of four,
// landscape pages first, then portrait ones, each in its own grid. A tap on
// a thumbnail opens the picture large with its text and author.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "backend/BackendRecords.h"
#include "core/screens/UIController.h"
#include "core/screens/UIView.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
class Texture2D;
}  // namespace Engine

namespace Project::App {

class FandomUIItem : public Engine::Component {
public:
    Engine::Ref<Engine::Text> TextTitle;
    Engine::Ref<Engine::Image> Preview;
    Engine::Ref<Engine::GameObject> Loading;
    std::string Title, Text, Author;
    std::shared_ptr<Utils::GamesItem> gamesItem;
    // Points into gamesItem's single image entry.
    std::shared_ptr<Utils::GamesImageItem> gamesImageItem;
    // The full picture once the popup has downloaded it.
    std::shared_ptr<Engine::Sprite> imageSprite;
};

class FandomView : public UIView {
public:
    Engine::Ref<Engine::GameObject> Loading, ErrorLoading;
    Engine::Ref<Engine::Text> ErrorDesc;
    Engine::Ref<Engine::Button> NextItemButton, PrevItemButton;
    Engine::Ref<Engine::GameObject> HItemsGrid, VItemsGrid;
    std::array<Engine::Ref<FandomUIItem>, 4> UIHItems, UIVItems;
};

class FandomController : public UIController<FandomView> {
public:
    static constexpr int PageSize = 4;
    using Record = std::shared_ptr<Utils::GamesItem>;

    std::vector<Record> HItems, VItems;
    std::array<Record, 4> curItems;
    int curPage = 0;
    int itemsToDownload = 0;
    int itemsDownloaded = 0;

    // Pages of four: count div 4, one more for a rest.
    static int Pages(size_t count) { return static_cast<int>(count / PageSize + (count % PageSize != 0 ? 1 : 0)); }
    int PageCount() const { return Pages(HItems.size()) + Pages(VItems.size()); }
    // The caption under a thumbnail: the text in quotes, a blank, the author.
    static std::string Caption(const std::string& text, const std::string& author) {
        return "\"" + text + "\" " + author;
    }

    void OnBtnNext();
    void OnBtnPrev();
    void OnBtnItem(int slot);
    // The list arrived (also what the request's success runs).
    void OnList(std::vector<Utils::GamesItem> items);
    void OnError(const std::string& error);

protected:
    void _OnEnable() override;

private:
    void SetPage();
    void UpdateButtons();
    void SetInteractable(bool value);
    bool SlotHorizontal(int slot) const;
    FandomUIItem* Tile(int slot) const;
    void RequestThumbnail(int slot);
    void OnThumbnail(std::shared_ptr<Engine::Texture2D> texture, const std::string& num);
    // Counts a page's thumbnail answers, so that an answer for an earlier page is never taken.
    int pageSerial_ = 0;
};

}  // namespace Project::App
