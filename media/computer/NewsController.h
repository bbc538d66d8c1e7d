#pragma once
// The computer's news: the backend's news one at a time (date, title, the
// description as plain text, the text and a picture) with previous and next.
// The list is asked for every time the app opens.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/BackendRecords.h"
#include "backend/TextureWebItem.h"
#include "core/screens/UIController.h"
#include "core/screens/UIView.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace Engine {
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace Project::App {

class ComputerController;

// Server HTML as plain text: every tag ("<" up to the nearest ">" on one
// line) goes and "&nbsp;" becomes a blank. Nothing of it is ever read as markup.
std::string StripHtml(const std::string& html);
// The day part of a backend date: everything before the first "T".
std::string NewsDate(const std::string& date);

// The item panel's widgets, and (without widgets) the holder of one record
// and its picture loader.
class NewsUIItem : public Engine::Component {
public:
    Engine::Ref<Engine::Text> Date, Title, Descr, Text;
    Engine::Ref<Engine::Image> Image;
    Engine::Ref<Engine::GameObject> LoadindImage;
    const Utils::NewsItem* NewsItem = nullptr;
    std::shared_ptr<Utils::SpriteWebItem> WebPreview;
};

class NewsView : public UIView {
public:
    Engine::Ref<Project::App::ComputerController> ComputerController;
    Engine::Ref<Engine::GameObject> Main, Loading, ErrorLoading;
    Engine::Ref<Engine::Text> ErrorDesc;
    Engine::Ref<Engine::GameObject> NextItemButton, PrevItemButton;
    Engine::Ref<NewsUIItem> Item;
};

class NewsController : public UIController<NewsView> {
public:
    // One record and its picture loader.
    struct Holder {
        Utils::NewsItem NewsItem;
        std::shared_ptr<Utils::SpriteWebItem> WebPreview;
    };

    std::vector<Utils::NewsItem> Items;
    std::vector<std::shared_ptr<Holder>> UIItems;
    int itemCounter = 0;
    int curImageId = -1;
    // Runs once when the app is hidden, then is cleared.
    std::function<void()> OnClose;

    void OnBtnNext();
    void OnBtnPrev();
    void OnBtnBack();

protected:
    void _OnEnable() override;
    void _OnDisable() override;

private:
    void OnNews(std::vector<Utils::NewsItem> list);
    void OnError(const std::string& error);
    void ShowItem(int n);
    void LoadImage(int n);
    void UpdateButtons();
};

}  // namespace Project::App
