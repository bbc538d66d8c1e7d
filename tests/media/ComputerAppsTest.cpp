// The computer's news, fan-art wall and encyclopedia, on the booted game
// with a scripted backend.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "backend/LumoraWebRequest.h"
#include "core/MenuFixture.h"
#include "core/PrefsData.h"
#include "core/popups/PopupManager.h"
#include "core/widgets/ToggleButton.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "media/PhotoPopups.h"
#include "media/computer/ComputerController.h"
#include "media/computer/FandomController.h"
#include "media/computer/NewsController.h"
#include "media/computer/WikiController.h"
#include "support/PictureBackend.h"

namespace {

using namespace Project::App;
using Engine::GameObject;
using Project::Utils::GamesItem;
using Project::Utils::LumoraWebRequest;

// Both helpers are plain functions, so they are checked without booting the game. A date is cut
// before its first T, as in 2021-05-14T10:20:30Z giving 2021-05-14. Text without a T comes back
// whole, and empty text stays empty.
TEST(NewsText, TheDateStopsAtTheFirstTAndTagsGo) {
    EXPECT_EQ(NewsDate("2021-05-14T10:20:30Z"), "2021-05-14");
    EXPECT_EQ(NewsDate("2021-05-14"), "2021-05-14");
    EXPECT_EQ(NewsDate(""), "");
    // Each pair holds the raw HTML and the exact text expected from it. Only the tags go, so what
    // stood between them stays, and each &nbsp; gives one space of its own: two in a row give two.
    const struct {
        const char* html;
        const char* text;
    } cases[] = {
        {"<p>Hello&nbsp;fairies</p>", "Hello fairies"},
        {"<b>bold</b> and <a href=\"x\">link</a>", "bold and link"},
        {"a < b", "a < b"},                      // no closing bracket: not a tag
        {"<p\n>two</p>", "<p\n>two"},            // a tag never spans a line break
        {"&nbsp;&nbsp;x", "  x"},
        {"<script>alert(1)</script>", "alert(1)"},  // shown as text, never run
    };
    for (auto& c : cases) EXPECT_EQ(StripHtml(c.html), c.text) << c.html;
}

class AppsFixture : public MenuTest::MenuFixture {
protected:
    // The script is installed before any test calls Boot. Tests go on changing the backend's
    // replies, hold and failure sets after this point, so the script has to look at the backend
    // when a request comes in.
    void SetUp() override {
        MenuFixture::SetUp();
        transport->script = backend.Script();
        // The client's per-list memory outlives a test.
        Project::Utils::LumoraWebRequest::gameItemsById.clear();
    }
    // Loads the computer scene and waits for its new controller. The reference to the previous
    // controller must turn null first, or the search could return the one that is about to go. On
    // a timeout the result is null, so callers check it before use.
    ComputerController* OpenComputer() {
        Engine::Ref<ComputerController> old(Engine::FindObjectOfType<ComputerController>());
        SceneLoader::Instance()->LoadScene(SceneType::Computer, 0, ActionAfterLoadSceneType::None);
        ComputerController* c = nullptr;
        StepUntil([&] { return !old.get() && (c = Engine::FindObjectOfType<ComputerController>()) != nullptr; }, 10);
        Engine::Runtime::StepFrames(3);
        return c;
    }
    // Opens the computer and returns the controller of one of its app panels (not yet shown).
    template <class C>
    C* App(Engine::Ref<GameObject> ComputerView::*panel) {
        // The panel is a pointer to a member of ComputerView, so one template serves News, Fandom
        // and Wiki. The controller is also kept in the fixture. The result is null when the scene
        // did not open or the panel has no such component.
        computer = OpenComputer();
        return computer ? (computer->View()->*panel)->GetComponent<C>() : nullptr;
    }
    ComputerController* computer = nullptr;
    // True only if the object and all its parents are active, and false for an empty reference.
    // The tests read activeSelf instead where the object's own switch is what matters.
    static bool On(const Engine::Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
    static PopupWallPhotoView* WallPopup() {
        auto* m = PopupManager::Existing();
        return m ? m->GetRegisteredPopup<PopupWallPhotoView>() : nullptr;
    }
    // StepUntil, giving the transport's thread a moment of real time each frame.
    bool Wait(const std::function<bool()>& condition, float seconds = 5) {
        // The condition is tried once a frame after a sleep of half a millisecond. Without the
        // sleep, the frames could use up the whole limit before an answer from the other thread
        // was there.
        return StepUntil([&] {
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            return condition();
        }, seconds);
    }
    TestSupport::PictureBackend backend;
};

// --- news ---

const char* kNews = R"([
 {"date":"2021-05-14T10:20:30Z","title":"One","text":"First","description":"<p>Hello&nbsp;fairies</p>","image":1},
 {"date":"2021-06-01","title":"Two","text":"Second","description":"plain","image":2},
 {"date":"2021-07-01T00:00:00Z","title":"Three","text":"Third","description":"","image":3}])";

// Plays the case of a slow picture: item One asks for picture 1, which is held, the user moves on
// to item Two, and only then does picture 1 arrive. It must not replace picture 2 on the item
// shown.
TEST_F(AppsFixture, NewsPagesOneItemAtATimeAndALatePictureStaysOffTheItemShown) {
    ASSERT_TRUE(Boot());
    backend.replies["/news"] = kNews;
    // The number is a picture id and matches the image field of the first record in kNews.
    backend.hold = {1};  // the first picture comes late
    auto* news = App<NewsController>(&ComputerView::News);
    ASSERT_NE(news, nullptr);
    GameObject* panel = news->gameObject();
    NewsView* v = news->View();
    panel->SetActive(true);
    ASSERT_TRUE(Wait([&] { return On(v->Main); }));
    NewsUIItem* item = v->Item.get();
    EXPECT_EQ(item->Date->text, "2021-05-14");
    EXPECT_EQ(item->Title->text, "One");
    EXPECT_EQ(item->Descr->text, "Hello fairies");
    EXPECT_EQ(item->Text->text, "First");
    EXPECT_FALSE(On(v->PrevItemButton));
    EXPECT_TRUE(On(v->NextItemButton));
    EXPECT_TRUE(On(item->LoadindImage)) << "its picture is still on the way";

    news->OnBtnNext();
    EXPECT_EQ(item->Date->text, "2021-06-01") << "a date without T is shown whole";
    // Both conditions are needed, since the sprite is kept below as the reference for what item
    // Two must still show after the late answer.
    ASSERT_TRUE(Wait([&] { return item->Image->gameObject()->activeSelf() && item->Image->sprite; }));
    auto second = item->Image->sprite;
    EXPECT_TRUE(On(v->PrevItemButton));
    // Release can only let go of a request that has already reached the transport, so the test
    // first waits until one is really held there.
    ASSERT_TRUE(Wait([&] { return TestSupport::PictureBackend::Holding(*transport); }));
    TestSupport::PictureBackend::Release(*transport);  // the first item's picture arrives now
    // The check that follows is for something that must not happen, so the late answer gets ten
    // frames in which it could do harm.
    Engine::Runtime::StepFrames(10);
    EXPECT_EQ(item->Image->sprite, second) << "the late picture went onto the item shown";

    // The counter starts from 1 here: the first Next takes it to 2, the last of three items, and
    // the second must leave it there.
    news->OnBtnNext();
    news->OnBtnNext();  // on the last item Next stays
    EXPECT_EQ(news->itemCounter, 2);
    EXPECT_FALSE(On(v->NextItemButton));
    EXPECT_TRUE(On(v->PrevItemButton));
    // Three steps back from 2 give 1, 0 and 0 again, so the counter never falls below the first
    // item.
    news->OnBtnPrev();
    news->OnBtnPrev();
    news->OnBtnPrev();
    EXPECT_EQ(news->itemCounter, 0);
    ASSERT_TRUE(Wait([&] { return item->Image->gameObject()->activeSelf(); }))
        << "back on the first item its (now loaded) picture shows";

    // One item: no paging buttons at all; the list is asked for on every opening.
    backend.replies["/news"] = R"([{"date":"2022-01-01T01:00:00Z","title":"Only","image":2}])";
    // Switching the panel off and on is what makes it ask again. The new record has no text or
    // description, and it must show all the same. The old list had Main on as well, so the wait
    // also looks for the new title.
    panel->SetActive(false);
    panel->SetActive(true);
    ASSERT_TRUE(Wait([&] { return On(v->Main) && item->Title->text == "Only"; }));
    EXPECT_FALSE(On(v->NextItemButton));
    EXPECT_FALSE(On(v->PrevItemButton));
    // One request for each of the two openings, so none of the paging in between asked for the
    // list.
    EXPECT_EQ(transport->CountContaining("/news"), 2u);
}

// No reply is set for the news at first, so the request fails. The panel must then show the
// client's own message, with both the loading sign and the main part hidden.
TEST_F(AppsFixture, NewsShowTheRawErrorAndBackHidesIt) {
    ASSERT_TRUE(Boot());
    // What the client reports for the failed request, word for word.
    std::string expected;
    // The same request is made directly beforehand to learn its error text. The panel's text is
    // compared with that, so the test does not depend on the transport's wording.
    LumoraWebRequest::Instance()->GetNews(nullptr, [&](const std::string& e) { expected = e; }, false);
    ASSERT_TRUE(Wait([&] { return !expected.empty(); }));
    ComputerController* computer = OpenComputer();
    ASSERT_NE(computer, nullptr);
    GameObject* panel = computer->View()->News.get();
    NewsView* v = panel->GetComponent<NewsView>();
    panel->SetActive(true);
    ASSERT_TRUE(Wait([&] { return On(v->ErrorLoading); }));
    EXPECT_EQ(v->ErrorDesc->text, expected);
    EXPECT_FALSE(On(v->Loading));
    EXPECT_FALSE(On(v->Main));
    // Back has to clear the error as well as close the panel, or the next opening would begin with
    // the old message. The start screen comes back in the same call.
    panel->GetComponent<NewsController>()->OnBtnBack();
    EXPECT_FALSE(v->ErrorLoading->activeSelf());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(computer->View()->Start->activeSelf());

    // An empty list says so instead of loading for ever.
    backend.replies["/news"] = "[]";
    // This request succeeds but brings no items, and still has to end on the error view. Only the
    // presence of a message is checked, not its wording.
    panel->SetActive(true);
    ASSERT_TRUE(Wait([&] { return On(v->ErrorLoading); }));
    EXPECT_FALSE(v->ErrorDesc->text.empty());
}

// --- fan-art wall ---

std::string WallRecord(int n, bool horizontal, bool showroom) {
    // Picture ids are 100 + n and thumbnail ids 200 + n, so a test can name a single download: 202
    // is the thumbnail of record 2. The horizontal and showroom values are the strings "true" or
    // "false", not JSON booleans, and showroom is left out altogether when it does not apply.
    return "{\"type\":\"fanart\",\"title\":\"T" + std::to_string(n) + "\",\"text\":\"Text " + std::to_string(n) +
           "\",\"images\":{\"picture\":" + std::to_string(100 + n) + ",\"thumbnail\":" + std::to_string(200 + n) +
           "},\"data\":{\"author\":\"Author " + std::to_string(n) + "\",\"horizontal\":\"" +
           (horizontal ? "true" : "false") + "\"" + (showroom ? ",\"showroom\":\"true\"" : "") + "}}";
}

// Five landscape, two portrait and one of the room's pictures, in this order.
std::string FiveAndTwo() {
    // Record 8 is landscape as well as the room's. If the showroom mark were ignored, the
    // landscape list would have six entries instead of five, and the test below would notice.
    std::string s = "[";
    for (int n = 1; n <= 8; ++n) s += (n > 1 ? "," : "") + WallRecord(n, n <= 5 || n == 8, n == 8);
    // n = 6, 7 portrait; n = 8 the room's
    return s + "]";
}

// Four pictures fill a page and a started page counts as a whole one, so 4 gives 1 page, 5 gives 2
// and 9 gives 3. An empty wall has no pages. The caption puts only the text in quotes, with the
// author after it.
TEST(FandomPages, CountsAndCaption) {
    const struct {
        size_t count;
        int pages;
    } cases[] = {{0, 0}, {1, 1}, {4, 1}, {5, 2}, {8, 2}, {9, 3}};
    for (auto& c : cases) EXPECT_EQ(FandomController::Pages(c.count), c.pages) << c.count;
    EXPECT_EQ(FandomController::Caption("My fairy", "Mia, 8"), "\"My fairy\" Mia, 8");
}

// Landscape and portrait pictures never share a page here, so each group is rounded up by itself:
// five landscape make two pages and two portrait make one, three in all.
TEST_F(AppsFixture, FandomPagesOfFourLandscapeFirstLockedUntilTheThumbnailsAnswered) {
    ASSERT_TRUE(Boot());
    backend.replies["id=zone_wall"] = FiveAndTwo();
    backend.hold = {202};  // one thumbnail of the first page comes late
    auto* fandom = App<FandomController>(&ComputerView::Fandom);
    ASSERT_NE(fandom, nullptr);
    GameObject* panel = fandom->gameObject();
    FandomView* v = fandom->View();
    // The capture has to exist before the panel is switched on, because the log line checked below
    // is written while the list loads.
    Engine::LogCapture log;
    panel->SetActive(true);
    ASSERT_TRUE(Wait([&] { return On(v->HItemsGrid); }));
    EXPECT_TRUE(log.Contains("onSuccess"));
    EXPECT_EQ(fandom->HItems.size(), 5u);
    EXPECT_EQ(fandom->VItems.size(), 2u) << "the room's picture is left out";
    EXPECT_EQ(fandom->PageCount(), 3);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(v->UIHItems[static_cast<size_t>(i)]->gameObject()->activeSelf()) << i;
    EXPECT_EQ(v->UIHItems[0]->TextTitle->text, "\"Text 1\" Author 1");
    // The other thumbnails get ten frames to answer, yet Next must stay locked for the held one.
    // Next is visible but cannot be pressed, while Prev is hidden outright on the first page.
    Engine::Runtime::StepFrames(10);
    EXPECT_FALSE(v->NextItemButton->interactable) << "a thumbnail is still on the way";
    EXPECT_TRUE(On(Engine::Ref<GameObject>(v->NextItemButton->gameObject())));
    EXPECT_FALSE(v->PrevItemButton->gameObject()->activeSelf());
    ASSERT_TRUE(Wait([&] { return TestSupport::PictureBackend::Holding(*transport); }));
    TestSupport::PictureBackend::Release(*transport);
    ASSERT_TRUE(Wait([&] { return v->NextItemButton->interactable; }));
    EXPECT_TRUE(v->UIHItems[1]->Preview->gameObject()->activeSelf());

    fandom->OnBtnNext();  // page 2: one landscape picture, three empty slots
    EXPECT_TRUE(On(v->HItemsGrid));
    EXPECT_TRUE(v->UIHItems[0]->gameObject()->activeSelf());
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(v->UIHItems[static_cast<size_t>(i)]->gameObject()->activeSelf()) << i;
    // The test waits for the paging to unlock before it goes on, so that this page's thumbnail has
    // answered first.
    ASSERT_TRUE(Wait([&] { return v->NextItemButton->interactable; }));
    fandom->OnBtnNext();  // page 3: the two portrait pictures
    EXPECT_FALSE(On(v->HItemsGrid));
    EXPECT_TRUE(On(v->VItemsGrid));
    // Slot 1 of the portrait grid holds the second portrait picture, record 7. Slot 2 has nothing
    // to show and must be off.
    EXPECT_EQ(v->UIVItems[1]->TextTitle->text, "\"Text 7\" Author 7");
    EXPECT_FALSE(v->UIVItems[2]->gameObject()->activeSelf());
    EXPECT_FALSE(v->NextItemButton->gameObject()->activeSelf());
    ASSERT_TRUE(Wait([&] { return v->PrevItemButton->interactable; }));
    fandom->OnBtnNext();
    EXPECT_EQ(fandom->curPage, 2) << "Next on the last page stays";

    // A tap opens the picture large; the second tap needs no download.
    PopupWallPhotoView* popup = WallPopup();
    ASSERT_NE(popup, nullptr);
    // Taken only after this page's thumbnails have answered, so any later rise in the count comes
    // from the large picture.
    const int before = backend.downloads;
    // The index is the slot on the current page, not the place in the whole wall: slot 0 of page 3
    // is record 6. The popup splits the caption over two labels, so the title ends in a comma and
    // a space.
    fandom->OnBtnItem(0);
    ASSERT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(popup->Title->text, "\"Text 6\", ");
    EXPECT_EQ(popup->Author->text, "Author 6");
    EXPECT_FLOAT_EQ(popup->Aspect->aspectRatio, 0.75f) << "a portrait picture is 3:4";
    ASSERT_TRUE(Wait([&] { return popup->ImageRoot->activeSelf() && popup->Image->sprite; }));
    EXPECT_FALSE(popup->LoadingRoot->activeSelf());
    EXPECT_EQ(backend.downloads, before + 1);
    popup->OnBtnOk();
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    fandom->OnBtnItem(0);
    EXPECT_TRUE(popup->ImageRoot->activeSelf()) << "the kept picture shows at once";
    // The frames give an unwanted second download time to show up in the count before it is
    // compared.
    Engine::Runtime::StepFrames(10);
    EXPECT_EQ(backend.downloads, before + 1);
    popup->OnBtnOk();

    // Reopened: page 0 again, without asking for the list again.
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_EQ(fandom->curPage, 0);
    EXPECT_EQ(transport->CountContaining("id=zone_wall"), 1u);
}

// First the list itself fails, then the list arrives and two of its thumbnails fail. Opening the
// panel again after a failed list has to ask for it once more.
TEST_F(AppsFixture, FandomFailuresLogAndAFailedThumbnailStillFreesThePaging) {
    ASSERT_TRUE(Boot());
    auto* fandom = App<FandomController>(&ComputerView::Fandom);
    ASSERT_NE(fandom, nullptr);
    GameObject* panel = fandom->gameObject();
    FandomView* v = fandom->View();
    Engine::LogCapture log;
    panel->SetActive(true);  // no list at all
    ASSERT_TRUE(Wait([&] { return On(v->ErrorLoading); }));
    EXPECT_FALSE(v->ErrorDesc->text.empty());
    EXPECT_TRUE(log.Contains("error = " + v->ErrorDesc->text));
    EXPECT_TRUE(log.Contains("Loading error: " + v->ErrorDesc->text));

    backend.replies["id=zone_wall"] = FiveAndTwo();
    // The two thumbnails fail at different steps: for 201 the request for its address fails, for
    // 202 the address arrives but the download fails. Both have to count as answered, or Next
    // would stay locked for good.
    backend.failUrl = {201};
    backend.failDownload = {202};
    panel->SetActive(false);
    panel->SetActive(true);
    ASSERT_TRUE(Wait([&] { return On(v->HItemsGrid) && v->NextItemButton->interactable; }));
    EXPECT_TRUE(log.Contains("error Get Image Url"));
    EXPECT_TRUE(log.Contains("Error Image Download"));
    EXPECT_TRUE(v->UIHItems[0]->Loading->activeSelf()) << "a failed thumbnail leaves its tile loading";
    EXPECT_TRUE(v->UIHItems[2]->Preview->gameObject()->activeSelf());
}

// --- encyclopedia ---

TEST(WikiGrouping, CultureOrderGroupedByFirstCharacter) {
    auto record = [](const std::string& title) {
        auto r = std::make_shared<GamesItem>();
        r->title = title;
        return r;
    };
    // Flattens the groups into one string such as "A:Apple,Avocado, B:Banana, ". A single
    // comparison then covers the letters, their order, the order within each group and the number
    // of entries.
    auto grouped = [&](std::vector<std::string> titles) {
        WikiSectionItem section;
        for (auto& t : titles) {
            auto entry = std::make_shared<WikiEntryItem>();
            entry->GamesItem = record(t);
            section.WikiUIItems.push_back(entry);
        }
        std::string out;
        for (auto& [letter, entries] : section.Grouped()) {
            out += letter + ":";
            for (auto& e : entries) out += e.first + ",";
            out += " ";
        }
        return out;
    };
    EXPECT_EQ(grouped({"Banana", "Avocado", "Apple"}), "A:Apple,Avocado, B:Banana, ");
    // Upper and lower case get groups of their own, yet stay side by side under the same letter.
    EXPECT_EQ(grouped({"banana", "Apple", "apricot"}), "A:Apple, a:apricot, b:banana, ") << "letters before case";
    // The group key is a whole character, not a byte, as Cyrillic letters take two bytes in UTF-8.
    // Ё has a lower code point than А, so ordering by code point would put it first instead of
    // after Е.
    EXPECT_EQ(grouped({"Ёжик", "Дом", "Ель", "Азбука"}), "А:Азбука, Д:Дом, Е:Ель, Ё:Ёжик, ") << "Cyrillic, ё after е";
    EXPECT_EQ(grouped({"Same", "Same", ""}), "S:Same, ") << "one entry per title, none without one";
    // Case only decides between titles that are otherwise equal, and then lower case goes first,
    // the reverse of byte order. "Ab" goes before "abc" because it is shorter, whatever its case.
    EXPECT_TRUE(CultureLess("apple", "Apple"));
    EXPECT_FALSE(CultureLess("Apple", "apple"));
    EXPECT_TRUE(CultureLess("Ab", "abc"));
}

// Quilla comes before Hazelle, so the rows prove the sorting. Hazelle belongs to both section 1
// and list 5, while Blue house belongs only to the list. Sections 3 and 9 have no entries.
const char* kLore = R"([
 {"type":"main","title":"Welcome","text":"<p>Hello&nbsp;there</p>","images":{"picture":1},"data":{"ShortDescription":"Hi"}},
 {"type":"section","title":"Fairies","data":{"SectionID":"1"}},
 {"type":"section","title":"Houses","data":{"SectionID":"2"}},
 {"type":"section","title":"Empty","data":{"SectionID":"3"}},
 {"type":"section","title":"Far away","data":{"SectionID":"9"}},
 {"type":"article","title":"Quilla","text":"Pink","images":{"picture":2},"data":{"SectionID":"1"}},
 {"type":"article","title":"Hazelle","text":"Green","data":{"SectionID":"1","ListID":"5"}},
 {"type":"list","title":"All houses","data":{"SectionID":"2","ListID":"5"}},
 {"type":"article","title":"Blue house","text":"Linnet lives here","data":{"ListID":"5"}}])";

TEST_F(AppsFixture, WikiBuildsSectionsListsAndArticles) {
    ASSERT_TRUE(Boot());
    // The records are stored before the panel opens, so the main page must be there in the same
    // call. That is why the check on Main below does not wait.
    PrefsData::Instance()->GamesItems().LorebookItems = LumoraWebRequest::CompleteGamesItems(
        Project::Utils::JsonValue::parse(kLore));
    auto* wiki = App<WikiController>(&ComputerView::Wiki);
    ASSERT_NE(wiki, nullptr);
    GameObject* panel = wiki->gameObject();
    WikiView* v = wiki->View();
    panel->SetActive(true);
    ASSERT_TRUE(On(v->Main));
    // One page object serves the main page, the sections, the lists and the articles. The pointer
    // stays good throughout, and each step below reads the new texts from it.
    WikiUIItem* page = v->MainPage.get();
    EXPECT_EQ(page->Title->text, "Welcome");
    EXPECT_EQ(page->Descr->text, "Hello there");
    EXPECT_EQ(page->ShortDescr->text, "Hi");
    EXPECT_EQ(v->SectionButtons[0]->Title->text, "Fairies");
    EXPECT_TRUE(v->SectionButtons[0]->Button->interactable);
    EXPECT_TRUE(v->SectionButtons[1]->Button->interactable);
    EXPECT_FALSE(v->SectionButtons[2]->Button->interactable) << "a section without entries";
    ASSERT_TRUE(Wait([&] { return page->Image->gameObject()->activeSelf(); }));

    // Joins the titles of the visible rows in their order on screen, letter headings included.
    // Inactive rows are skipped, as they are not part of the page shown.
    auto rows = [&] {
        std::string out;
        for (int i = 0; i < page->ListElement->transform().childCount(); ++i) {
            GameObject* row = page->ListElement->transform().GetChild(i)->gameObject();
            if (row->activeSelf()) out += row->GetComponent<WikiUIListElement>()->Title->text + "|";
        }
        return out;
    };
    // Finds the row a user would tap. The type check keeps letter headings out, and the active
    // check keeps out hidden rows that may still carry a title.
    auto link = [&](const std::string& title) -> WikiUIListElement* {
        for (auto& r : page->listElements)
            if (r && r->gameObject()->activeSelf() && r->ElementType == ListElementType::Link && r->Title->text == title)
                return r.get();
        return nullptr;
    };

    // The content is scrolled away first, since the check on the reset would prove nothing from a
    // position of 0.
    v->ContentRect->anchoredPosition = {0, 300};
    wiki->OnBtnShowSection(v->SectionButtons[0].get());
    EXPECT_EQ(v->ContentRect->anchoredPosition.y, 0) << "a section opens at its top";
    EXPECT_TRUE(v->SectionButtons[0]->Toggle->IsOn());
    EXPECT_EQ(page->Title->text, "Fairies");
    EXPECT_EQ(rows(), "H|Hazelle|Q|Quilla|");
    EXPECT_FALSE(page->ImageItems[0]->activeSelf());

    wiki->OnBtnShowArticle(link("Hazelle"));
    EXPECT_EQ(page->Title->text, "Hazelle");
    EXPECT_EQ(page->Descr->text, "Green");
    EXPECT_FALSE(page->ListElement->activeSelf());

    wiki->OnBtnShowSection(v->SectionButtons[1].get());
    EXPECT_FALSE(v->SectionButtons[0]->Toggle->IsOn());
    // Blue house has no SectionID, so section 2 offers only the list that contains it.
    EXPECT_EQ(rows(), "A|All houses|");
    // Opening a list gathers the articles with its ListID of 5. Hazelle appears here although her
    // section is Fairies.
    wiki->OnBtnShowArticle(link("All houses"));  // a list: its articles, alphabetically
    EXPECT_EQ(page->Title->text, "All houses");
    EXPECT_EQ(rows(), "B|Blue house|H|Hazelle|");
    wiki->OnBtnShowArticle(link("Hazelle"));  // the same article from its list
    EXPECT_EQ(page->Descr->text, "Green");

    // Opened again: each entry once.
    panel->SetActive(false);
    panel->SetActive(true);
    wiki->OnBtnShowSection(v->SectionButtons[0].get());
    EXPECT_EQ(rows(), "H|Hazelle|Q|Quilla|");
    // Section 1 holds Hazelle and Quilla. If the second opening added to the old entries instead
    // of replacing them, there would be four.
    EXPECT_EQ(wiki->UIArticleItems[1].WikiUIItems.size(), 2u);
}

// The room asks for the list 5 s after it starts: a first visit sooner finds
// none stored, so the encyclopedia asks itself and waits for the answer.
TEST_F(AppsFixture, WikiOnAFirstVisitWaitsForItsListInsteadOfFailing) {
    ASSERT_TRUE(Boot());
    // Cleared after Boot and before the panel opens, so that the encyclopedia finds nothing
    // stored.
    PrefsData::Instance()->GamesItems().LorebookItems.clear();
    backend.replies["id=lorebook"] = kLore;
    auto* wiki = App<WikiController>(&ComputerView::Wiki);
    ASSERT_NE(wiki, nullptr);
    WikiView* v = wiki->View();
    wiki->gameObject()->SetActive(true);
    // Checked before any frame has run: the loading sign has to come up in the same call that
    // opens the panel.
    EXPECT_TRUE(On(v->Loading));
    EXPECT_FALSE(On(v->ErrorLoading)) << "no error while the list is on its way";
    ASSERT_TRUE(Wait([&] { return On(v->Main); }));
    EXPECT_FALSE(On(v->ErrorLoading));
    EXPECT_EQ(v->MainPage->Title->text, "Welcome");
    EXPECT_TRUE(v->SectionButtons[0]->Button->interactable);
    EXPECT_FALSE(PrefsData::Instance()->GamesItems().LorebookItems.empty()) << "kept for the next visit";
    // Next time it is shown at once from the stored copy.
    const size_t asked = transport->CountContaining("id=lorebook");
    wiki->gameObject()->SetActive(false);
    wiki->gameObject()->SetActive(true);
    EXPECT_TRUE(On(v->Main));
    EXPECT_EQ(transport->CountContaining("id=lorebook"), asked);
}

TEST_F(AppsFixture, WikiWithoutAMainPageSaysSo) {
    ASSERT_TRUE(Boot());
    ComputerController* computer = OpenComputer();
    ASSERT_NE(computer, nullptr);
    GameObject* panel = computer->View()->Wiki.get();
    WikiView* v = panel->GetComponent<WikiView>();
    PrefsData::Instance()->GamesItems().LorebookItems.clear();
    // No reply is set for the list, so the request fails and the store stays empty. The text shown
    // is the panel's own message about the main page, unlike the news, which pass on the client's
    // error.
    panel->SetActive(true);  // asked for, and the backend cannot be reached
    ASSERT_TRUE(Wait([&] { return On(v->ErrorLoading); }));
    EXPECT_EQ(v->ErrorDesc->text, "Cant find Main Page");
    EXPECT_FALSE(On(v->Main));
    EXPECT_FALSE(On(v->Loading));
    panel->GetComponent<WikiController>()->OnBtnBack();
    EXPECT_FALSE(v->ErrorLoading->activeSelf());
    EXPECT_TRUE(computer->View()->Start->activeSelf());
}

}  // namespace
