#pragma once
// The computer's encyclopedia: from the stored "lorebook" list, a main page,
// a page per section button, alphabetical link lists and articles, all in
// one page widget that is reused for every page.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backend/BackendRecords.h"
#include "backend/TextureWebItem.h"
#include "core/screens/UIController.h"
#include "core/screens/UIView.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace Project::App {

class ComputerController;
class ToggleButton;

enum class WikiArticleType { Article = 0, List = 1, None = 2 };
enum class ListElementType { Title = 0, Link = 1, None = 2 };

using WikiRecord = std::shared_ptr<Utils::GamesItem>;

// Ordering of titles as people read them: letters before case (so "apple"
// and "Apple" sit together), Latin and Cyrillic alike.
bool CultureLess(const std::string& a, const std::string& b);
// The first character (a whole UTF-8 sequence) of a text.
std::string FirstCharacter(const std::string& text);

// One entry of a section or list: its record, kind and picture loader.
struct WikiEntryItem {
    WikiRecord GamesItem;
    WikiArticleType ArticleType = WikiArticleType::None;
    int ImageId = -1;
    std::shared_ptr<Utils::SpriteWebItem> WebPreview;
};

class WikiSectionItem {
public:
    // A first letter with its titles, in reading order.
    using Group = std::pair<std::string, std::vector<std::pair<std::string, WikiRecord>>>;

    std::vector<std::shared_ptr<WikiEntryItem>> WikiUIItems;
    std::vector<Group> articleItems;

    // Built on first use and kept.
    const std::vector<Group>& Grouped();

private:
    bool grouped_ = false;
};

class WikiUIListElement : public Engine::Component {
public:
    Engine::Ref<Engine::Text> Title;
    WikiRecord GamesItem;
    ListElementType ElementType = ListElementType::None;
    bool IsFree = true;

    // Hiding a row frees it for the pool, showing takes it.
    void Show();
    void Hide();
};

// The page widget (the view's MainPage).
class WikiUIItem : public Engine::Component {
public:
    using MakeRow = std::function<WikiUIListElement*(Engine::GameObject* parent)>;

    Engine::Ref<Engine::Text> Title, ShortDescr, Descr;
    Engine::Ref<Engine::Image> Image;
    Engine::Ref<Engine::GameObject> LoadindImage;
    std::vector<Engine::Ref<Engine::GameObject>> ImageItems;
    Engine::Ref<Engine::GameObject> ListElement, ListCacheRoot;
    MakeRow ListTitle, ListLink;
    std::vector<Engine::Ref<WikiUIListElement>> listElements;
    // The main page's own entry.
    std::shared_ptr<WikiEntryItem> Entry;

    void ShowItem(const Utils::GamesItem& record);
    void ShowImageItems(bool shown);
    void ShowList(const std::vector<WikiSectionItem::Group>& groups);
    void HideList();

private:
    WikiUIListElement* Row(ListElementType type);
};

class WikiSectionButton : public Engine::Component {
public:
    Engine::Ref<Engine::Text> Title;
    Engine::Ref<ToggleButton> Toggle;
    Engine::Ref<Engine::Button> Button;
    WikiRecord GamesItem;
};

class WikiView : public UIView {
public:
    Engine::Ref<Project::App::ComputerController> ComputerController;
    Engine::Ref<Engine::GameObject> Main, Loading, ErrorLoading;
    Engine::Ref<Engine::Text> ErrorDesc;
    Engine::Ref<Engine::RectTransform> ContentRect;
    Engine::Ref<WikiUIItem> MainPage;
    std::vector<Engine::Ref<WikiSectionButton>> SectionButtons;
};

class WikiController : public UIController<WikiView> {
public:
    static constexpr const char* NoMainPage = "Cant find Main Page";

    std::vector<WikiRecord> GamesItems;
    std::vector<std::shared_ptr<WikiEntryItem>> UISections;
    std::map<int, WikiSectionItem> UIArticleItems;
    std::map<int, WikiSectionItem> UIListArticleItems;
    int curImageId = -1;
    // Runs once when the app is hidden, then is cleared.
    std::function<void()> OnClose;

    void OnBtnShowSection(WikiSectionButton* button);
    void OnBtnShowArticle(WikiUIListElement* row);
    void OnBtnBack();

protected:
    void _OnEnable() override;
    void _OnDisable() override;

private:
    static bool HasMainPage(const std::vector<Utils::GamesItem>& items);
    void ShowStoredList();
    void BuildIndexes();
    void ShowMainPage();
    void ShowListItem(std::map<int, WikiSectionItem>& map, int id, const Utils::GamesItem& record);
    void ShowImage(const std::shared_ptr<WikiEntryItem>& entry);
    void ShowError(const std::string& text);
    void ScrollToTop();
    int showing_ = 0;
};

}  // namespace Project::App
