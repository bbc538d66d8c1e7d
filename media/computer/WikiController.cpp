/*
 * Turns the stored lorebook records into a browsable wiki: a main page, sections, lists of
 * articles and the articles themselves. On enable the records are fetched if no main page is
 * stored, then copied, indexed by section and by list, and the main page is shown. A single page
 * panel serves every view: a section or list fills it with rows grouped by first letter, and a tap
 * on a row opens an article or a further list. Rows are pooled, so hiding a list parks them for
 * reuse. A counter, showing_, ties a late fetch answer to the opening that asked for it.
 */
#include "media/computer/WikiController.h"

#include <algorithm>

#include "core/PrefsData.h"
#include "core/widgets/ToggleButton.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "media/computer/BallController.h"
#include "media/computer/ComputerController.h"
#include "media/computer/NewsController.h"

namespace Project::App {

namespace {

void SetShown(Engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

void SetText(const Engine::Ref<Engine::Text>& t, const std::string& value) {
    if (auto* text = t.get()) text->text = value;
}

// The next code point of UTF-8 text; a broken byte reads as itself.
char32_t NextCodePoint(const std::string& s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many bytes follow. For 0xD0 0x90 one does: 0x10 shifted by 6, joined
    // with 0x10, gives 0x410.
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    // A sequence cut off by the end of the string is read as a single byte, so the loop below
    // never reads past it.
    if (i + static_cast<size_t>(extra) >= s.size()) extra = 0;
    char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
    // At least one byte is consumed each time, which is what lets the loop in CultureLess end.
    i += 1 + static_cast<size_t>(extra);
    return cp;
}

// A letter without its case, for the first ordering pass.
char32_t Fold(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 32;  // А..Я
    if (c >= 0x400 && c <= 0x40F) return c + 80;  // Ѐ..Џ
    // 0xD7 is the multiplication sign, which sits among the capital letters but has no lower case.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    return c;
}

// Where a folded letter sorts: ё right after е, the rest by code point.
double Rank(char32_t c) {
    // By code point ё (0x451) would come after я (0x44F); the half puts it between е (0x435) and ж
    // (0x436).
    if (c == 0x451) return 0x435 + 0.5;
    return static_cast<double>(c);
}

bool IsUpper(char32_t c) { return Fold(c) != c; }

}  // namespace

bool CultureLess(const std::string& a, const std::string& b) {
    // First the letters, then (for otherwise equal titles) lower case first.
    size_t i = 0, j = 0;
    int caseOrder = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t ca = NextCodePoint(a, i), cb = NextCodePoint(b, j);
        const double ra = Rank(Fold(ca)), rb = Rank(Fold(cb));
        if (ra != rb) return ra < rb;
        // Only the first difference in case is remembered, and it counts only if all letters tie:
        // for "apple" and "Apple" it is -1, so "apple" comes first.
        if (caseOrder == 0 && ca != cb) caseOrder = IsUpper(ca) ? 1 : -1;
    }
    // If one title is the beginning of the other, the shorter comes first, whatever the case:
    // "Cat" before "cats".
    if ((i < a.size()) != (j < b.size())) return j < b.size();
    // Equal titles leave 0 and give false, as a sort's comparison must for equal items.
    return caseOrder < 0;
}

std::string FirstCharacter(const std::string& text) {
    if (text.empty()) return "";
    size_t i = 0;
    // Called only to move i past the first character, so that a letter of several bytes is cut
    // whole.
    NextCodePoint(text, i);
    return text.substr(0, i);
}

// Groups the entries on the first call and returns the same result afterwards. Entries added to
// WikiUIItems after that do not appear; BuildIndexes therefore starts with new section objects.
const std::vector<WikiSectionItem::Group>& WikiSectionItem::Grouped() {
    if (grouped_) return articleItems;
    grouped_ = true;
    // Title -> record, the first of a title kept (titles are the keys).
    std::vector<std::pair<std::string, WikiRecord>> byTitle;
    for (const auto& entry : WikiUIItems) {
        if (!entry || !entry->GamesItem) continue;
        const std::string& title = entry->GamesItem->title;
        if (title.empty()) continue;  // nothing to list it under
        if (std::none_of(byTitle.begin(), byTitle.end(), [&](auto& p) { return p.first == title; }))
            byTitle.emplace_back(title, entry->GamesItem);
    }
    std::stable_sort(byTitle.begin(), byTitle.end(), [](auto& x, auto& y) { return CultureLess(x.first, y.first); });
    for (auto& [title, record] : byTitle) {
        const std::string letter = FirstCharacter(title);
        // The titles are sorted, so only the last group needs checking: "Bat", "Bee", "Cat" give B
        // with two titles and C with one.
        if (articleItems.empty() || articleItems.back().first != letter) articleItems.push_back({letter, {}});
        articleItems.back().second.emplace_back(title, record);
    }
    return articleItems;
}

// --- rows ---

void WikiUIListElement::Show() {
    // IsFree is what Row looks at to find a row for reuse, so it has to change together with the
    // active state.
    IsFree = false;
    gameObject()->SetActive(true);
}

void WikiUIListElement::Hide() {
    IsFree = true;
    gameObject()->SetActive(false);
}

// --- the page ---

void WikiUIItem::ShowImageItems(bool shown) {
    for (auto& go : ImageItems) SetShown(go.get(), shown);
}

// Resets the panel to an article: pictures on, list away. ShowListItem depends on this and must
// add its rows and hide the pictures afterwards.
void WikiUIItem::ShowItem(const Utils::GamesItem& record) {
    ShowImageItems(true);
    HideList();
    SetText(ShortDescr, StripHtml(record.shortDescription));
    SetText(Descr, StripHtml(record.text));
    SetText(Title, record.title);
}

// Hands out a free row of the wanted kind, or makes one if there is none. The result is null when
// there is no maker or no list to put it in, and callers skip that row.
WikiUIListElement* WikiUIItem::Row(ListElementType type) {
    for (auto& ref : listElements) {
        WikiUIListElement* row = ref.get();
        if (row && row->IsFree && row->ElementType == type) {
            row->Show();
            // HideList may have parked the row under the cache root, so it goes back under the
            // list first.
            if (auto* parent = ListElement.get()) row->gameObject()->SetParent(parent, false);
            // Rows are reused in pool order, not in display order; moving each to the end keeps
            // the list in the order ShowList asks for them.
            row->transform().SetAsLastSibling();
            return row;
        }
    }
    const MakeRow& make = type == ListElementType::Title ? ListTitle : ListLink;
    if (!make || !ListElement) return nullptr;
    WikiUIListElement* row = make(ListElement.get());
    if (!row) return nullptr;
    row->ElementType = type;
    row->Show();
    // The pool keeps each new row, so it grows to the largest number in use at once.
    listElements.emplace_back(row);
    return row;
}

// Adds rows without removing those already shown, so the list has to be hidden first; ShowItem
// does that.
void WikiUIItem::ShowList(const std::vector<WikiSectionItem::Group>& groups) {
    SetShown(ListElement.get(), true);
    for (const auto& [letter, titles] : groups) {
        if (WikiUIListElement* row = Row(ListElementType::Title)) {
            SetText(row->Title, letter);
            // A heading has no record, and OnBtnShowArticle ignores a tap on a row without one.
            row->GamesItem = nullptr;
        }
        for (const auto& [title, record] : titles)
            if (WikiUIListElement* row = Row(ListElementType::Link)) {
                SetText(row->Title, title);
                row->GamesItem = record;
            }
    }
}

void WikiUIItem::HideList() {
    SetShown(ListElement.get(), false);
    for (auto& ref : listElements)
        if (WikiUIListElement* row = ref.get()) {
            row->Hide();
            if (auto* cache = ListCacheRoot.get()) row->gameObject()->SetParent(cache, false);
        }
}

// --- the controller ---

void WikiController::_OnEnable() {
    WikiView* v = View();
    if (!v) return;
    SetShown(v->Loading.get(), true);
    SetShown(v->ErrorLoading.get(), false);
    SetShown(v->Main.get(), false);
    // The room asks for the list a few seconds after it starts, so a child who
    // comes here at once would find none: without a main page it is asked for
    // now, and the loading panel stays until it answers.
    if (!HasMainPage(PrefsData::Instance()->GamesItems().LorebookItems)) {
        // Opening takes a new number and closing moves it on. If the first opening has 1, closing
        // makes it 2 and opening again 3, so an answer that carries 1 is dropped.
        const int showing = ++showing_;
        Engine::Ref<WikiController> self(this);
        BallController::FetchLorebook(false, [self, showing] {
            WikiController* c = self.get();
            if (c && c->showing_ == showing && c->gameObject()->activeInHierarchy()) c->ShowStoredList();
        });
        return;
    }
    ShowStoredList();
}

bool WikiController::HasMainPage(const std::vector<Utils::GamesItem>& items) {
    return std::any_of(items.begin(), items.end(), [](const Utils::GamesItem& r) { return r.type == "main"; });
}

void WikiController::ShowStoredList() {
    // The records are copied, so entries and rows keep theirs even when the stored list is
    // replaced.
    GamesItems.clear();
    for (const auto& item : PrefsData::Instance()->GamesItems().LorebookItems)
        GamesItems.push_back(std::make_shared<Utils::GamesItem>(item));
    BuildIndexes();
    ShowMainPage();
}

void WikiController::_OnDisable() {
    ++showing_;  // an answer still on its way belongs to this showing only
    if (OnClose) {
        // Cleared before it is called, so that the callback runs once and may set a new one.
        auto close = std::move(OnClose);
        OnClose = nullptr;
        close();
    }
}

namespace {

std::shared_ptr<WikiEntryItem> MakeEntry(const WikiRecord& record, WikiArticleType type) {
    auto entry = std::make_shared<WikiEntryItem>();
    entry->GamesItem = record;
    entry->ArticleType = type;
    // -1 stands for a record without a picture. The loader is only created here; the download
    // starts in ShowImage.
    entry->ImageId = record->imagesList.empty() ? -1 : record->imagesList[0].imageID;
    entry->WebPreview = std::make_shared<Utils::SpriteWebItem>(entry->ImageId, false);
    return entry;
}

}  // namespace

// Rebuilds all indexes from GamesItems. Sections label their buttons, then articles and lists are
// filed by SectionID, and articles once more by ListID; an article with both ids is in both maps.
void WikiController::BuildIndexes() {
    WikiView* v = View();
    UISections.clear();
    UIArticleItems.clear();
    UIListArticleItems.clear();
    const int buttons = v ? static_cast<int>(v->SectionButtons.size()) : 0;
    for (const auto& record : GamesItems) {
        if (record->type != "section") continue;
        // SectionID counts from 1 and the buttons from 0, so section 3 labels button 2. A section
        // without a button is still kept in UISections.
        if (record->SectionID >= 1 && record->SectionID <= buttons)
            if (auto* b = v->SectionButtons[static_cast<size_t>(record->SectionID - 1)].get()) {
                SetText(b->Title, record->title);
                // Both faces of the toggle carry the label.
                for (auto* t : b->gameObject()->GetComponentsInChildren<Engine::Text>(true)) t->text = record->title;
                b->GamesItem = record;
            }
        UISections.push_back(MakeEntry(record, WikiArticleType::None));
    }
    for (const auto& record : GamesItems) {
        if (record->type == "article" && record->SectionID != -1)
            UIArticleItems[record->SectionID].WikiUIItems.push_back(MakeEntry(record, WikiArticleType::Article));
        else if (record->type == "list")
            UIArticleItems[record->SectionID].WikiUIItems.push_back(MakeEntry(record, WikiArticleType::List));
    }
    for (const auto& record : GamesItems)
        if (record->type == "article" && record->ListID != -1)
            UIListArticleItems[record->ListID].WikiUIItems.push_back(MakeEntry(record, WikiArticleType::Article));
    for (int i = 0; i < buttons; ++i)
        if (auto* b = v->SectionButtons[static_cast<size_t>(i)].get()) {
            // Asked with count because operator[] would add an empty section, which would then be
            // found as an existing one.
            const bool has = UIArticleItems.count(i + 1) > 0;
            if (auto* button = b->Button.get()) button->interactable = has;
            if (auto* toggle = b->Toggle.get()) toggle->SetInteractable(has);
            if (auto* group = b->gameObject()->GetComponent<Engine::CanvasGroup>()) group->alpha = has ? 1.0f : 0.45f;
        }
    Engine::Log::Info("Wiki sections: " + std::to_string(UIArticleItems.size()));
}

void WikiController::ShowMainPage() {
    WikiView* v = View();
    WikiUIItem* page = v ? v->MainPage.get() : nullptr;
    // The first record of type "main" is used; without one, the error panel appears instead of the
    // page.
    auto main = std::find_if(GamesItems.begin(), GamesItems.end(), [](auto& r) { return r->type == "main"; });
    if (!page || main == GamesItems.end()) {
        ShowError(NoMainPage);
        return;
    }
    page->Entry = MakeEntry(*main, WikiArticleType::Article);
    ShowImage(page->Entry);
    page->ShowItem(**main);
    SetShown(v->Loading.get(), false);
    SetShown(v->Main.get(), true);
}

void WikiController::ShowImage(const std::shared_ptr<WikiEntryItem>& entry) {
    WikiView* v = View();
    WikiUIItem* page = v ? v->MainPage.get() : nullptr;
    if (!page || !entry) return;
    auto& loader = entry->WebPreview;
    auto show = [](WikiUIItem* target, std::shared_ptr<Engine::Sprite> sprite) {
        if (auto* image = target->Image.get()) {
            image->sprite = std::move(sprite);
            image->gameObject()->SetActive(true);
        }
        SetShown(target->LoadindImage.get(), false);
    };
    if (loader->Status() == DownloadStatus::Success) {
        show(page, loader->SpriteResult());
        return;
    }
    SetShown(page->LoadindImage.get(), true);
    if (auto* image = page->Image.get()) image->gameObject()->SetActive(false);
    // Remembers which picture the panel is waiting for; the callback compares it with the id it
    // was started with.
    curImageId = entry->ImageId;
    // The callback of the running load is still in place and will show the picture, so a second
    // load is not needed.
    if (loader->Status() == DownloadStatus::InProgress) return;
    Engine::Ref<WikiController> self(this);
    const int imageId = entry->ImageId;
    loader->Load([self, imageId, show](DownloadStatus, std::shared_ptr<Engine::Sprite> sprite) {
        WikiController* c = self.get();
        if (!c || !c->View() || c->curImageId != imageId) return;
        if (WikiUIItem* target = c->View()->MainPage.get()) show(target, std::move(sprite));
    });
}

void WikiController::ShowError(const std::string& text) {
    WikiView* v = View();
    if (!v) return;
    SetShown(v->Loading.get(), false);
    SetText(v->ErrorDesc, text);
    SetShown(v->ErrorLoading.get(), true);
}

// Tapping a section or row calls this first, so the new content starts at its top and not where
// the last page was left.
void WikiController::ScrollToTop() {
    WikiView* v = View();
    if (auto* content = v ? v->ContentRect.get() : nullptr) content->anchoredPosition = {0, 0};
}

// Shows a record as the heading of the list filed under id. ShowItem must come first, because it
// hides the list and turns the pictures on, both of which the next two calls undo.
void WikiController::ShowListItem(std::map<int, WikiSectionItem>& map, int id, const Utils::GamesItem& record) {
    WikiView* v = View();
    WikiUIItem* page = v ? v->MainPage.get() : nullptr;
    if (!page) return;
    auto it = map.find(id);
    if (it != map.end()) {
        page->ShowItem(record);
        page->ShowList(it->second.Grouped());
        page->ShowImageItems(false);
        return;
    }
    // An id with no entries leaves the page blank, so the text of the last page does not stay
    // under the new choice.
    SetText(page->Title, "");
    SetText(page->ShortDescr, "");
    SetText(page->Descr, "");
    page->HideList();
    page->ShowImageItems(false);
}

void WikiController::OnBtnShowSection(WikiSectionButton* button) {
    if (!button || !button->GamesItem) return;
    ScrollToTop();
    // Switched only when off: toggling one that is already on would turn it off while its section
    // is shown.
    if (auto* toggle = button->Toggle.get(); toggle && !toggle->IsOn()) toggle->Toggle();
    const WikiRecord record = button->GamesItem;
    ShowListItem(UIArticleItems, record->SectionID, *record);
}

void WikiController::OnBtnShowArticle(WikiUIListElement* row) {
    if (!row || !row->GamesItem) return;
    ScrollToTop();
    // Copied out of the row, because ShowListItem may reuse this very row and give it another
    // record.
    const WikiRecord record = row->GamesItem;
    std::map<int, WikiSectionItem>* map = nullptr;
    int id = -1;
    // The section comes first: an article with both ids is looked up in its section, and ListID is
    // used only when SectionID is -1.
    if (record->SectionID != -1) map = &UIArticleItems, id = record->SectionID;
    else if (record->ListID != -1) map = &UIListArticleItems, id = record->ListID;
    if (!map) return;
    auto set = map->find(id);
    if (set == map->end()) return;
    const std::string title = row->Title ? row->Title->text : record->title;
    auto& entries = set->second.WikiUIItems;
    // Takes the first entry with the title, the same one Grouped keeps when a title occurs twice.
    auto entry = std::find_if(entries.begin(), entries.end(), [&](auto& e) { return e->GamesItem->title == title; });
    if (entry == entries.end()) return;
    const std::shared_ptr<WikiEntryItem> found = *entry;
    // A list does not open as an article: its ListID leads to the articles filed under it, shown
    // below the list's own title and text.
    if (found->ArticleType == WikiArticleType::List) {
        ShowListItem(UIListArticleItems, record->ListID, *record);
        return;
    }
    ShowImage(found);
    if (WikiUIItem* page = View() ? View()->MainPage.get() : nullptr) page->ShowItem(*found->GamesItem);
}

void WikiController::OnBtnBack() {
    WikiView* v = View();
    if (!v) return;
    if (auto* computer = v->ComputerController.get()) computer->OnBtnBack();
    SetShown(v->ErrorLoading.get(), false);
}

}  // namespace Project::App
