/*
 * Asks the backend for the news each time it is enabled and shows one record at a time in a single
 * item panel. OnNews stores the records, gives new positions a holder with a picture loader and
 * shows the current one; OnError takes the place of the item when the request fails or the list is
 * empty. The paging buttons move itemCounter, then call ShowItem for the text and LoadImage for
 * the picture. Items, UIItems and itemCounter are shared by these steps, and UpdateButtons works
 * out the paging buttons from them.
 */
#include "media/computer/NewsController.h"

#include <regex>

#include "backend/LumoraWebRequest.h"
#include "core/Localization.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "media/computer/ComputerController.h"

namespace Project::App {

namespace {

void SetShown(const Engine::Ref<Engine::GameObject>& go, bool shown) {
    if (auto* g = go.get()) g->SetActive(shown);
}

void SetText(const Engine::Ref<Engine::Text>& t, const std::string& value) {
    if (auto* text = t.get()) text->text = value;
}

}  // namespace

std::string StripHtml(const std::string& html) {
    // "." stops at a line break, so a tag never swallows the next line.
    static const std::regex tag("<.*?>");
    // The lazy match ends at the nearest ">", so "<b>Hi</b>&nbsp;all" first becomes "Hi&nbsp;all"
    // and then, through the loop below, "Hi all".
    std::string text = std::regex_replace(html, tag, "");
    const std::string nbsp = "&nbsp;";
    for (size_t at = text.find(nbsp); at != std::string::npos; at = text.find(nbsp, at + 1)) text.replace(at, nbsp.size(), " ");
    return text;
}

// "12-05T08:30" gives "12-05"; without a "T" find returns npos and the whole string is kept.
std::string NewsDate(const std::string& date) { return date.substr(0, date.find('T')); }

void NewsController::_OnEnable() {
    NewsView* v = View();
    if (!v) return;
    SetShown(v->Loading, true);
    SetShown(v->ErrorLoading, false);
    SetShown(v->PrevItemButton, false);
    // Next too: it would page a list that is being asked for again.
    SetShown(v->NextItemButton, false);
    SetShown(v->Main, false);
    Engine::Ref<NewsController> self(this);
    Utils::LumoraWebRequest::Instance()->GetNews(
        [self](std::vector<Utils::NewsItem> list) {
            if (auto* c = self.get()) c->OnNews(std::move(list));
        },
        [self](const std::string& error) {
            if (auto* c = self.get()) c->OnError(error);
        },
        false);
    itemCounter = 0;
}

void NewsController::_OnDisable() {
    if (OnClose) {
        // Taken out and cleared before the call, so the callback runs once even if it leads back
        // here, and one it sets meanwhile is not wiped.
        auto close = std::move(OnClose);
        OnClose = nullptr;
        close();
    }
}

void NewsController::OnNews(std::vector<Utils::NewsItem> list) {
    NewsView* v = View();
    if (!v) return;
    Items = std::move(list);
    if (Items.empty()) {
        // Nothing to show is not a loading that never ends: say so.
        OnError(Localization::GetValue("news_empty", "No news yet. Come back soon!"));
        return;
    }
    for (size_t i = UIItems.size(); i < Items.size(); ++i) {
        auto holder = std::make_shared<Holder>();
        holder->NewsItem = Items[i];
        holder->WebPreview = std::make_shared<Utils::SpriteWebItem>(Items[i].image, false);
        UIItems.push_back(std::move(holder));
    }
    // Keeps the position inside the new list: position 5 with 3 records becomes 2. The empty list
    // has already returned, so the upper bound is never -1.
    itemCounter = std::min(itemCounter, static_cast<int>(Items.size()) - 1);
    ShowItem(itemCounter);
    SetShown(v->Loading, false);
    SetShown(v->Main, true);
    LoadImage(itemCounter);
}

// Also used by OnNews for an empty list. Both paging buttons go, since there is no item to page
// from.
void NewsController::OnError(const std::string& error) {
    NewsView* v = View();
    if (!v) return;
    SetShown(v->Loading, false);
    SetShown(v->NextItemButton, false);
    SetShown(v->PrevItemButton, false);
    SetText(v->ErrorDesc, error);
    SetShown(v->ErrorLoading, true);
}

void NewsController::ShowItem(int n) {
    NewsView* v = View();
    NewsUIItem* item = v ? v->Item.get() : nullptr;
    // The position is checked against both lists because their lengths can differ: UIItems only
    // grows, while Items is replaced by each answer.
    if (!item || n < 0 || n >= static_cast<int>(UIItems.size()) || n >= static_cast<int>(Items.size())) return;
    const Utils::NewsItem& record = Items[static_cast<size_t>(n)];
    SetText(item->Date, NewsDate(record.date));
    SetText(item->Title, record.title);
    SetText(item->Descr, StripHtml(record.description));
    SetText(item->Text, record.text);
    // A bare pointer into Items: it holds only until that vector is next replaced or changed, so
    // nothing should keep it beyond that.
    item->NewsItem = &record;
    UpdateButtons();
}

void NewsController::LoadImage(int n) {
    NewsView* v = View();
    NewsUIItem* item = v ? v->Item.get() : nullptr;
    if (!item || n < 0 || n >= static_cast<int>(UIItems.size())) return;
    std::shared_ptr<Holder> holder = UIItems[static_cast<size_t>(n)];
    auto& loader = holder->WebPreview;
    // Used both for a picture that is already loaded and for one that arrives later; it swaps the
    // loading sign for the picture.
    auto show = [](NewsUIItem* target, std::shared_ptr<Engine::Sprite> sprite) {
        if (auto* image = target->Image.get()) {
            image->sprite = std::move(sprite);
            image->gameObject()->SetActive(true);
        }
        SetShown(target->LoadindImage, false);
    };
    if (loader->Status() == DownloadStatus::Success) {
        show(item, loader->SpriteResult());
        UpdateButtons();
        return;
    }
    SetShown(item->LoadindImage, true);
    // The old picture is hidden while the new one loads, so it does not stand beside another
    // item's text.
    if (auto* image = item->Image.get()) image->gameObject()->SetActive(false);
    curImageId = holder->NewsItem.image;
    // A loader that is already running is not started twice; when the player pages back to it,
    // curImageId matches again and the first callback shows the picture.
    if (loader->Status() != DownloadStatus::InProgress) {
        Engine::Ref<NewsController> self(this);
        const int imageId = holder->NewsItem.image;
        loader->Load([self, imageId, show](DownloadStatus, std::shared_ptr<Engine::Sprite> sprite) {
            NewsController* c = self.get();
            if (!c || !c->View()) return;
            // A picture that arrives after the player paged on stays off the item now shown.
            if (c->curImageId == imageId)
                if (NewsUIItem* target = c->View()->Item.get()) show(target, std::move(sprite));
            c->UpdateButtons();
        });
    }
    UpdateButtons();
}

void NewsController::UpdateButtons() {
    NewsView* v = View();
    if (!v) return;
    // With 3 records, position 0 shows only next, 1 shows both and 2 only previous. A single
    // record or an empty list shows neither.
    const int count = static_cast<int>(Items.size());
    SetShown(v->NextItemButton, count != 1);
    SetShown(v->PrevItemButton, count != 1);
    if (itemCounter >= count - 1) SetShown(v->NextItemButton, false);
    if (itemCounter <= 0) SetShown(v->PrevItemButton, false);
}

void NewsController::OnBtnNext() {
    if (Items.empty()) return;
    // Stops at the last record instead of wrapping round; OnBtnPrev stops at 0 in the same way.
    itemCounter = std::min(itemCounter + 1, static_cast<int>(Items.size()) - 1);
    ShowItem(itemCounter);
    LoadImage(itemCounter);
}

void NewsController::OnBtnPrev() {
    if (Items.empty()) return;
    itemCounter = std::max(itemCounter - 1, 0);
    ShowItem(itemCounter);
    LoadImage(itemCounter);
}

void NewsController::OnBtnBack() {
    NewsView* v = View();
    if (!v) return;
    if (auto* computer = v->ComputerController.get()) computer->OnBtnBack();
    SetShown(v->ErrorLoading, false);
}

}  // namespace Project::App
