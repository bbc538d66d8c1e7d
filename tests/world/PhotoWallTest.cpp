// The room's photo wall: when it asks, what it shows where, and a tap.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "backend/LumoraWebRequest.h"
#include "core/AppData.h"
#include "core/Localization.h"
#include "core/MenuFixture.h"
#include "core/popups/PopupManager.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/LayoutGroup.h"
#include "media/PhotoPopups.h"
#include "support/PictureBackend.h"
#include "world/WallController.h"

namespace {

using namespace Project::App;
using Engine::GameObject;

// Picture ids are 100 + n and thumbnail ids 200 + n, so record 3 has picture 103 and thumbnail
// 203; the tests use these ids to hold or fail one chosen request. The horizontal flag is written
// as a string, and the showroom key is left out altogether when false.
std::string Record(int n, bool horizontal, bool showroom) {
    return "{\"title\":\"T" + std::to_string(n) + "\",\"text\":\"Text " + std::to_string(n) +
           "\",\"images\":{\"picture\":" + std::to_string(100 + n) + ",\"thumbnail\":" + std::to_string(200 + n) +
           "},\"data\":{\"author\":\"A" + std::to_string(n) + "\",\"horizontal\":\"" + (horizontal ? "true" : "false") +
           "\"" + (showroom ? ",\"showroom\":\"true\"" : "") + "}}";
}

class PhotoWallFixture : public MenuTest::MenuFixture {
protected:
    // The script is in place before a test calls Boot, and the list reply before a wall is
    // switched on, so no request of the wall goes unanswered unless a test wants it to.
    void SetUp() override {
        MenuFixture::SetUp();
        transport->script = backend.Script();
        // The client's per-list memory outlives a test.
        Project::Utils::LumoraWebRequest::gameItemsById.clear();
        // Five landscape pictures of the room, a portrait one of the room, and one for the computer only.
        std::string list = "[";
        // Record 7 is portrait like record 6 but has no showroom key. If it were let through,
        // VItems would hold two entries instead of one.
        for (int n = 1; n <= 7; ++n) list += (n > 1 ? "," : "") + Record(n, n <= 5, n != 7);
        wallList = list + "]";
        backend.replies["id=zone_wall"] = wallList;
    }
    // A wall of three landscape and two portrait frames, each with its own picture.
    WallController* MakeWall() {
        GameObject* wall = GameObject::Create("PhotoWall");
        // The wall stays inactive while it is put together; each test switches it on itself, and
        // the wait before the first request counts from there.
        wall->SetActive(false);
        defaultPicture = std::make_shared<Engine::Texture2D>(2, 2);
        // Landscape and portrait names alternate, so a frame's place in its own list differs from
        // its place among the children: "Frame H2" is the third child but landscape number 1.
        for (const char* name : {"Frame H1", "Frame V1", "Frame H2", "Frame V2", "Frame H3"}) {
            GameObject* frame = GameObject::Create(name, wall);
            auto* r = frame->AddComponent<Engine::MeshRenderer>();
            // Each frame has its own material over the one common texture, so a new picture in one
            // frame does not show in the others and defaultPicture serves as the value to compare
            // with for all of them.
            auto material = std::make_shared<Engine::Material>("Unlit/Texture");
            material->set_mainTexture(defaultPicture);
            r->set_sharedMaterial(material);
            auto* item = frame->AddComponent<WallSceneItem>();
            // Index 6 is the letter right after "Frame ", H or V.
            item->Horizontal = name[6] == 'H';
        }
        auto* view = wall->AddComponent<WallView>();
        // Has to follow the loop: the frames must exist and carry their Horizontal flag before
        // they are divided into the two lists.
        view->CollectFrames();
        auto* c = wall->AddComponent<WallController>();
        c->_view = Engine::Ref<WallView>(view);
        return c;
    }
    // Compared by pointer with defaultPicture, this tells whether a frame still has its first
    // picture or was given another.
    static std::shared_ptr<Engine::Texture> Shown(WallSceneItem* f) { return f->Renderer->material()->mainTexture(); }
    // Null without a popup manager. The template is instantiated and registered on the first call
    // only; later calls return the same popup.
    PopupWallPhotoView* Popup() {
        auto* m = PopupManager::Existing();
        if (!m) return nullptr;
        if (!m->GetRegisteredPopup<PopupWallPhotoView>())
            if (GameObject* go = Engine::Resources::Instantiate(PopupWallPhotoView::TemplatePath, m->gameObject()))
                m->RegisterPopup(go->GetComponent<PopupWallPhotoView>());
        return m->GetRegisteredPopup<PopupWallPhotoView>();
    }
    // StepUntil, giving the transport's thread a moment of real time each frame.
    bool Wait(const std::function<bool()>& condition, float seconds = 5) {
        // The sleep is real time while the limit is handed to StepUntil; without the sleep the
        // frames could run out before the other thread has answered.
        return StepUntil([&] {
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            return condition();
        }, seconds);
    }
    TestSupport::PictureBackend backend;
    std::string wallList;
    std::shared_ptr<Engine::Texture2D> defaultPicture;
};

TEST_F(PhotoWallFixture, AsksTenSecondsAfterItShowsAndFillsFramesOfTheirShape) {
    ASSERT_TRUE(Boot());
    WallController* wall = MakeWall();
    WallView* v = wall->View();
    ASSERT_EQ(v->WallHSceneItems.size(), 3u);
    ASSERT_EQ(v->WallVSceneItems.size(), 2u);
    EXPECT_EQ(v->WallHSceneItems[1]->gameObject()->name(), "Frame H2") << "child order";
    EXPECT_EQ(v->WallHSceneItems[0]->defaultTexture, defaultPicture);
    backend.hold = {203};  // the third frame's thumbnail comes late
    wall->gameObject()->SetActive(true);
    // The condition never holds, so this simply lets 9.5 s pass. The next wait allows one second
    // more, which puts the request between 9.5 and 10.5 s.
    Wait([] { return false; }, 9.5f);
    EXPECT_EQ(transport->CountContaining("id=zone_wall"), 0u);
    ASSERT_TRUE(Wait([&] { return transport->CountContaining("id=zone_wall") == 1; }, 1));
    ASSERT_TRUE(Wait([&] { return v->WallHSceneItems[1]->CanView && v->WallVSceneItems[0]->CanView; }));

    // Only the room's pictures, landscape ones to landscape frames; extra entries are left out.
    EXPECT_EQ(wall->HItems.size(), 5u);
    // Record 6 alone. The landscape list keeps all five of its entries, though only the first
    // three have a frame to go to.
    EXPECT_EQ(wall->VItems.size(), 1u);
    EXPECT_EQ(v->WallHSceneItems[0]->Title, "T1");
    EXPECT_EQ(v->WallHSceneItems[2]->Index, 2);
    // Portrait entries are counted from the start of their own list, so the first portrait frame
    // gets record 6, whatever number of landscape ones came before.
    EXPECT_EQ(v->WallVSceneItems[0]->Author, "A6");
    EXPECT_FALSE(v->WallVSceneItems[1]->Filled);
    EXPECT_EQ(Shown(v->WallVSceneItems[1].get()), defaultPicture) << "a frame without an entry keeps its picture";
    EXPECT_NE(Shown(v->WallHSceneItems[0].get()), defaultPicture);

    // A frame whose thumbnail has not come yet ignores a tap.
    WallSceneItem* late = v->WallHSceneItems[2].get();
    // Filled comes with the list entry, CanView only with the thumbnail; between the two the frame
    // has its texts but cannot be opened.
    EXPECT_TRUE(late->Filled);
    EXPECT_FALSE(late->CanView);
    // Fetched before the tap, so that there is a popup whose staying hidden can be checked.
    PopupWallPhotoView* popup = Popup();
    ASSERT_NE(popup, nullptr);
    late->StartMiniGame();
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_FALSE(AppData::Instance()->IsMiniGameActive);
    // Waits until the request is really being held, so that Release has something to let go.
    ASSERT_TRUE(Wait([&] { return TestSupport::PictureBackend::Holding(*transport); }));
    TestSupport::PictureBackend::Release(*transport);
    ASSERT_TRUE(Wait([&] { return late->CanView; }));

    // A tap on a shown one opens the picture large and holds the room's other taps.
    WallSceneItem* first = v->WallHSceneItems[0].get();
    first->StartMiniGame();
    ASSERT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_TRUE(AppData::Instance()->IsMiniGameActive);
    EXPECT_FALSE(WallSceneItem::CanTap());
    // 4 / 3 as a float, for a landscape entry.
    EXPECT_FLOAT_EQ(popup->Aspect->aspectRatio, 1.3333334f);
    // Made from the record's text, not from its title "T1": the text in quotes, then a comma and a
    // space.
    EXPECT_EQ(popup->Title->text, "\"Text 1\", ");
    ASSERT_TRUE(Wait([&] { return first->imageSprite != nullptr; }));
    // 101 is the large picture of record 1; the wall itself had loaded thumbnail 201.
    EXPECT_EQ(first->ImageItem->imageUrl, TestSupport::PictureBackend::PictureUrl(101));
    popup->OnBtnOk();
    EXPECT_FALSE(AppData::Instance()->IsMiniGameActive);
    // Taken after the large picture has arrived, so an equal count later means that the second
    // opening downloaded nothing.
    const int downloads = backend.downloads;
    first->StartMiniGame();  // the second time with the kept picture
    EXPECT_TRUE(popup->ImageRoot->activeSelf());
    Engine::Runtime::StepFrames(5);
    EXPECT_EQ(backend.downloads, downloads);
    popup->OnBtnOk();

    // A language change: the frames go back to their pictures and refill from a forced request.
    Engine::Runtime::Step();
    Localization::Instance()->ChangeLanguage("ru");
    // No frame is stepped between the language change and these checks, so the clearing has to
    // happen within the call itself.
    EXPECT_FALSE(first->Filled);
    EXPECT_EQ(Shown(first), defaultPicture);
    EXPECT_EQ(first->imageSprite, nullptr);
    EXPECT_TRUE(first->CanView) << "a cleared frame may still be tapped";
    // The limit of one second shows that the refill does not wait ten seconds again.
    ASSERT_TRUE(Wait([&] { return transport->CountContaining("id=zone_wall") == 2; }, 1));
    ASSERT_TRUE(Wait([&] { return first->Filled && Shown(first) != defaultPicture; }));
    Localization::Instance()->ChangeLanguage("en");
}

TEST_F(PhotoWallFixture, EveryFailureLeavesTheDefaultPictureAndLogsItsWarning) {
    ASSERT_TRUE(Boot());
    Engine::LogCapture log;
    backend.replies.clear();  // the list fails
    WallController* wall = MakeWall();
    wall->gameObject()->SetActive(true);
    // Eleven seconds cover the ten before the request and leave one for the failure to come back.
    ASSERT_TRUE(Wait([&] { return log.Contains("Loading error: "); }, 11));
    EXPECT_TRUE(log.Contains("error = "));

    backend.replies["id=zone_wall"] = wallList;  // the list again, with one address and one download failing
    // Thumbnails of records 1 and 2, which belong to the first two landscape frames. They fail at
    // different stages, each with its own warning, while the third frame loads and shows that the
    // refill went on.
    backend.failUrl = {201};
    backend.failDownload = {202};
    WallView* v = wall->View();
    // Called directly, this makes the wall ask again at once; the default five seconds of the next
    // wait would not cover the first delay.
    wall->OnChangeLanguage("en");
    ASSERT_TRUE(Wait([&] { return v->WallHSceneItems[2]->CanView; }));
    // A few frames more, so that the two failures have time to be logged after the third frame is
    // done.
    Engine::Runtime::StepFrames(10);
    EXPECT_TRUE(log.Contains("error Get Image Url"));
    EXPECT_TRUE(log.Contains("Error Image Download"));
    EXPECT_EQ(Shown(v->WallHSceneItems[0].get()), defaultPicture);
    EXPECT_EQ(Shown(v->WallHSceneItems[1].get()), defaultPicture);
    EXPECT_FALSE(v->WallHSceneItems[0]->CanView);
}

TEST_F(PhotoWallFixture, TheSharedRoomCarriesAWallOfThreeLandscapeAndTwoPortraitFrames) {
    ASSERT_TRUE(Boot());
    GameObject* room = Engine::Resources::Instantiate("Prefabs/Rooms/RoomBase");
    ASSERT_NE(room, nullptr);
    // The frames come from the room prefab here, not from MakeWall, so this checks that the real
    // room has the same counts the other tests build by hand.
    WallController* wall = WallController::WireRoom(room);
    ASSERT_NE(wall, nullptr);
    WallView* v = wall->View();
    ASSERT_EQ(v->WallHSceneItems.size(), 3u);
    ASSERT_EQ(v->WallVSceneItems.size(), 2u);
    for (auto& f : v->WallHSceneItems) {
        ASSERT_TRUE(f->Renderer) << f->gameObject()->name();
        EXPECT_NE(f->Renderer->gameObject(), f->gameObject()) << "the picture, not the frame's border";
        EXPECT_TRUE(f->defaultTexture) << f->gameObject()->name();
        // The collider is looked for on the frame object, while the renderer sits on another one.
        EXPECT_NE(f->GetComponent<Engine::Collider>(), nullptr) << "tappable";
    }
}

}  // namespace
