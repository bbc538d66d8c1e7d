// Zones that light up around the fairy, the room's tap targets and the phone:
// synthetic walks through a zone built in code, then walks and taps in the
// real base room.
#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "WorldFixture.h"
#include "core/CacheController.h"
#include "core/Localization.h"
#include "core/widgets/ToggleButton.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "world/HighlightManager.h"
#include "world/MiniGameTrigger.h"
#include "world/PopupTaskView.h"
#include "world/RoomController.h"
#include "world/TaskPrefs.h"
#include "world/TriggerStates.h"
#include "world/WispcallController.h"
#include "world/WispcallSettingsController.h"
#include "world/WorldEffects.h"

using namespace Project::App;
using Engine::GameObject;
using Engine::Shader;
using Engine::Vector3;

namespace {

// ---- a zone built in code, with the defaults 7 and 10 ---------------------------------------

class HighlightZoneTest : public TestSupport::EngineTest {
protected:
    // The parts of one zone that the tests look at. The scene owns them, so the pointers are good
    // only until the zone's object is destroyed.
    struct Built {
        HighlightZone* zone;
        ZonePoint* point;
        Engine::MeshRenderer* renderer;
        HighlightSubZone* spot;
        MemoTrigger* trigger;
        SelectPointTrigger* marker;
    };

    // The zone index is static and would carry over from an earlier test, and the mode and current
    // zone are shared through AppData, so all three are set here. The material starts with the
    // glow explicitly off, and the root is the object from which the manager collects its zones.
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScenes({"Zones"});
        AppData::Instance()->RoomMode = RoomModeType::Default;
        AppData::Instance()->CurrentZone = nullptr;
        HighlightManager::LastSelectedZoneIndex = -1;
        shared = std::make_shared<Engine::Material>("Lumora/Room");
        shared->EnableKeyword("_USEGLOW_NONE");
        fairy = GameObject::Create("Fairy");
        roots = GameObject::Create("Zones");
        roots->AddComponent<HighlightZonesRoot>();
    }

    // Builds a zone with one ring point, one object that is both tappable and a glow spot, and one
    // far marker. The children come first and the zone's two Get calls last, because a list
    // gathered earlier would lack them.
    Built MakeZone(const char* name, Vector3 at, float maxScale = 0.2f) {
        GameObject* go = GameObject::Create(name, roots);
        go->transform().set_position(at);
        auto* zone = go->AddComponent<HighlightZone>();
        GameObject* p = GameObject::Create("ZonePoint", go);
        auto* point = p->AddComponent<ZonePoint>();
        point->MaxScale = maxScale;
        GameObject* thing = GameObject::Create("Memo", go);
        thing->transform().set_localPosition({0, 0.5f, 0});
        auto* renderer = thing->AddComponent<Engine::MeshRenderer>();
        // All zones start from the same material, so the tests can tell whether a zone changes its
        // own copy or the shared one.
        renderer->sharedMaterials = {shared};
        auto* trigger = thing->AddComponent<MemoTrigger>();
        auto* spot = thing->AddComponent<HighlightSubZone>();
        spot->WispcallDescKey = "zone_memo_desc";
        GameObject* m = GameObject::Create("Marker", go);
        m->AddComponent<Engine::SphereCollider>();
        auto* marker = m->AddComponent<SelectPointTrigger>();
        marker->HighlightZone = zone;
        zone->GetZonePoints();
        zone->GetSubZones();
        return {zone, point, renderer, spot, trigger, marker};
    }
    // Make the zones first and step afterwards: the manager has collected them by the end of its
    // first frame, and the distances are measured from the fairy set here.
    HighlightManager* MakeManager() {
        auto* manager = GameObject::Create("Manager")->AddComponent<HighlightManager>();
        manager->DistancePivot = fairy;
        return manager;
    }
    // Only x varies, so for a zone at the origin the distance is simply |x|.
    void At(float x) { fairy->transform().set_position({x, 0, 0}); }
    // Both keywords are checked, since switching one on without switching the other off would
    // leave the material in two states at once.
    static bool Glows(const Built& b) {
        auto m = b.renderer->sharedMaterial();
        return m->IsKeywordEnabled("_USEGLOW_USE") && !m->IsKeywordEnabled("_USEGLOW_NONE");
    }
    void Step(int n = 1) { Engine::Runtime::StepFrames(n); }

    std::shared_ptr<Engine::Material> shared;
    GameObject* fairy = nullptr;
    GameObject* roots = nullptr;
};

TEST_F(HighlightZoneTest, TheRingGrowsOnTheApproachAndTheZoneIsCurrentOnlyInside) {
    Built z = MakeZone("Zone", {0, 0, 0});
    HighlightManager* manager = MakeManager();
    // 8 lies between 7, where the zone becomes current, and 10, where its ring begins.
    At(8);
    Step();
    ASSERT_EQ(manager->HighlightZones.size(), 1u) << "the zones are collected from their root";
    EXPECT_NE(z.renderer->sharedMaterial(), shared) << "the zone draws with its own copy";
    EXPECT_FALSE(shared->IsKeywordEnabled("_USEGLOW_USE")) << "the shared material is left alone";
    EXPECT_TRUE(Glows(z));
    // The ring grows by 0.04 a frame, so it needs 5 frames to reach 0.2. The ten further frames
    // show that it stops there.
    EXPECT_NEAR(z.zone->ZonePoints[0].HitRadius, 0.04f, 1e-5f);
    EXPECT_EQ(AppData::Instance()->CurrentZone, nullptr);
    EXPECT_EQ(Shader::GetGlobalInt("_ZoneCount"), 1);
    Step(10);
    EXPECT_FLOAT_EQ(z.zone->ZonePoints[0].HitRadius, 0.2f) << "up to the point's MaxScale";
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloatArray("_ZoneRadius")[0], 0.2f);
    EXPECT_EQ(Shader::GetGlobalVectorArray("_ZoneObjectPosition")[0].w, 2.0f);
    EXPECT_FALSE(z.trigger->IsHighligh());

    // Inside: current, the ring shrinks twice a frame, the spot glows instead.
    At(6);
    Step();
    EXPECT_EQ(AppData::Instance()->CurrentZone, z.zone);
    // Inside it shrinks by 0.08 a frame: 0.2 - 0.08 = 0.12 after the first, and zero, not below,
    // after the next five.
    EXPECT_NEAR(z.zone->ZonePoints[0].HitRadius, 0.12f, 1e-5f);
    EXPECT_EQ(Shader::GetGlobalInt("_ZoneCount"), 1);
    // The count is still 1, but the slot now holds the spot's radius in place of the zone's ring.
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloatArray("_ZoneRadius")[0], z.spot->Radius);
    EXPECT_TRUE(z.trigger->IsHighligh());
    // Once she stands in the zone its far marker must not catch taps meant for the objects; it is
    // switched on again when she leaves.
    EXPECT_FALSE(z.marker->gameObject()->GetComponent<Engine::Collider>()->enabled()) << "the far marker takes no taps";
    Step(5);
    EXPECT_FLOAT_EQ(z.zone->ZonePoints[0].HitRadius, 0.0f);
    EXPECT_TRUE(Glows(z)) << "inside, the objects keep their glow";

    // Walking away: out through the ring and beyond 10, the glow goes once the ring is gone.
    At(9);
    // At 9 she is between the two distances again, so the ring has grown a little before the jump
    // to 12. Two frames there do not use it up, five do, and only then does the glow go.
    Step(3);
    EXPECT_EQ(AppData::Instance()->CurrentZone, nullptr);
    EXPECT_TRUE(z.marker->gameObject()->GetComponent<Engine::Collider>()->enabled());
    At(12);
    Step(2);
    EXPECT_TRUE(Glows(z)) << "the ring still shrinks";
    Step(3);
    EXPECT_FALSE(Glows(z));
    EXPECT_EQ(Shader::GetGlobalInt("_ZoneCount"), 0);
    // The mark lapses half a second after the zone is left.
    Step(25);
    EXPECT_FALSE(z.trigger->IsHighligh());
}

TEST_F(HighlightZoneTest, OfOverlappingZonesTheLastOneWinsAndTheGlobalsHoldTen) {
    Built a = MakeZone("A", {0, 0, 0});
    Built b = MakeZone("B", {1, 0, 0});
    for (int i = 0; i < 12; ++i) MakeZone("Far", {100.0f, 0, 0.01f * static_cast<float>(i)});
    HighlightManager* manager = MakeManager();
    // Both near zones are within 7 of 0.5. The later one in collection order is chosen, not the
    // closer one, for both are 0.5 away. The far zones come later still but are out of reach.
    At(0.5f);
    Step();
    EXPECT_EQ(AppData::Instance()->CurrentZone, b.zone);
    EXPECT_EQ(HighlightManager::LastSelectedZoneIndex, 1);
    EXPECT_EQ(manager->SelectedZone(), b.zone);
    EXPECT_TRUE(b.trigger->IsHighligh());
    EXPECT_FALSE(a.trigger->IsHighligh()) << "only the current zone's spots are tappable";
    // Near all twelve far ones at once: the arrays stop at ten.
    At(91.5f);
    Step(3);
    EXPECT_EQ(manager->hitsCount, HighlightManager::kMaxHits);
    EXPECT_EQ(Shader::GetGlobalInt("_ZoneCount"), 10);
}

TEST_F(HighlightZoneTest, LookAndFindAndMultiplayerLightNothing) {
    for (RoomModeType mode : {RoomModeType::LookAndFind, RoomModeType::Multiplayer}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // The mode is set before the manager exists, so it is in force from the manager's first
        // frame. At 8 a ring would normally grow and at 1 the zone would be current; neither may
        // happen here.
        AppData::Instance()->RoomMode = mode;
        Built z = MakeZone("Zone", {0, 0, 0});
        HighlightManager* manager = MakeManager();
        At(8);
        Step(3);
        EXPECT_FALSE(Glows(z));
        At(1);
        Step(3);
        EXPECT_EQ(AppData::Instance()->CurrentZone, nullptr);
        EXPECT_FALSE(manager->enabled());
        EXPECT_FALSE(z.marker->gameObject()->activeSelf()) << "no far markers to tap";
        // Manager and zone are both removed, and a frame is stepped, so the second mode starts
        // with one fresh zone.
        GameObject::Destroy(manager->gameObject());
        GameObject::Destroy(z.zone->gameObject());
        Step();
    }
}

TEST(WispcallKeys, TheTitleKeyComesFromTheDescriptionKey) {
    // Each "desc" becomes "title", as "desc_desc" shows, and a "_play" part is dropped, so the
    // play text of a locked door shares its plain title. An empty key stays empty.
    const struct {
        const char* desc;
        const char* title;
    } cases[] = {{"zone_memo_desc", "zone_memo_title"},
                 {"zone_door_yselle_play_desc", "zone_door_yselle_title"},
                 {"desc_desc", "title_title"},
                 {"", ""}};
    for (auto& c : cases) EXPECT_EQ(WispcallController::TitleKey(c.desc), c.title) << c.desc;
}

// ---- the real room --------------------------------------------------------------------------

class ZonesRoomTest : public WorldTest::WorldFixture {
protected:
    // Two boots, as the room reads the save when it comes up: the first makes the preferences
    // available, the second starts from the changed ones. Rig and phone are looked up only after
    // the last boot, since the earlier objects are gone. The greeting must have ended before the
    // tests move her.
    void BootReady() {
        Boot();
        auto& t = Prefs().Tutorial();
        t.IsRotationControl = t.IsMoveControl = t.IsMoveToZone = t.IsTutorEnded = true;
        t.Save();
        // Past the tutorial the colour event has begun (else its cut scene would play first).
        Prefs().Tasks(GameEventType::ColorRestoration).CurrentTaskId = 0;
        Prefs().Tasks(GameEventType::ColorRestoration).Save();
        Boot();
        for (int i = 0; i < 10 && PopupManager::Instance()->IsShowing(); ++i) {
            BackKey();
            Step(2);
        }
        rig = Engine::FindObjectOfType<SceneCameraMove>();
        ASSERT_TRUE(rig);
        ASSERT_TRUE(StepUntil([&] { return !rig->IsGreeting(); }, 8));
        phone = WispcallController::Instance;
        ASSERT_TRUE(phone);
        Step(2);
    }
    // The fairy `distance` in front of the thing, facing it from the room's middle.
    void StandBefore(GameObject* thing, float distance) {
        // Only x and z count. For a thing at (3, y, 4) the direction to the middle is (-0.6, 0,
        // -0.8), so a distance of 1 puts her at (2.4, 3.2), turned by atan2(0.6, 0.8), about 37
        // degrees, which faces the thing. It needs a thing that is not at the middle itself.
        Vector3 d = thing->transform().position();
        Vector3 dir = Vector3{-d.x, 0, -d.z}.Normalized();
        Vector3 want = Vector3{d.x, 0, d.z} + dir * distance;
        // The rig's body may hold the first move back for a frame: place her until she stands there.
        for (int i = 0; i < 3; ++i) {
            rig->transform().set_rotation(Engine::Quaternion::AngleAxis(std::atan2(-dir.x, -dir.z) * 57.29578f, Vector3::Up()));
            Vector3 at = rig->CharacterRoot->transform().position();
            // The character may stand off the rig's centre, so the rig is moved by the character's
            // remaining error and not set to the target. The height is left as it is.
            rig->transform().set_position(rig->transform().position() + Vector3{want.x - at.x, 0, want.z - at.z});
            Step(3);
            at = rig->CharacterRoot->transform().position();
            if (Vector3{want.x - at.x, 0, want.z - at.z}.Magnitude() < 0.05f) break;
        }
    }
    // The thing has to be in view, so call StandBefore first. `up` lifts the aim above the
    // object's origin, and `slide` moves only the release. Press and release are one frame apart,
    // which keeps it a short tap.
    void Tap(GameObject* thing, float up, Engine::Vector2 slide = {0, 0}) {
        Vector3 p = Engine::Camera::main()->WorldToScreenPoint(thing->transform().position() + Vector3{0, up, 0});
        Engine::Input::SimulateMouseDown({p.x, p.y});
        Step();
        Engine::Input::SimulateMouseUp({p.x + slide.x, p.y + slide.y});
        Step();
    }
    static bool ShownGo(GameObject* g) { return g && g->activeInHierarchy(); }
    const std::vector<std::string>& ContainerTriggers() { return phone->WispcallContainerAnimator->fired; }
    // Searches all triggers fired so far, so an earlier step may be the one that matches. Use
    // LastTrigger where the latest one matters.
    bool Fired(const std::string& name) {
        auto& f = ContainerTriggers();
        return std::find(f.begin(), f.end(), name) != f.end();
    }

    SceneCameraMove* rig = nullptr;
    WispcallController* phone = nullptr;
};

TEST_F(ZonesRoomTest, ATapOnAGlowingObjectOpensItsCardAndPlayStartsItsGame) {
    BootReady();
    GameObject* memo = GameObject::Find("Match3Trigger");
    ASSERT_NE(memo, nullptr);
    StandBefore(memo, 1.0f);
    // The tap counts only for a spot that is lit in the current zone, so both are confirmed before
    // anything is tapped.
    ASSERT_NE(app->CurrentZone, nullptr);
    ASSERT_TRUE(memo->GetComponent<Match3Trigger>()->IsHighligh());
    // A press that slides more than 0.3 cm is a drag.
    Tap(memo, 0.3f, {20, 0});
    EXPECT_FALSE(phone->IsShowBigWispcall());
    Tap(memo, 0.3f);
    ASSERT_TRUE(phone->IsShowBigWispcall());
    // The card fills in its texts during its opening, so they are read after a short wait.
    StepSeconds(0.3f);
    EXPECT_EQ(phone->BigWispcallTitleText->text, Localization::GetValue("zone_match3_title"));
    EXPECT_EQ(phone->BigWispcallDescText->text, Localization::GetValue("zone_match3_desc"));
    EXPECT_TRUE(Shown(phone->Play.get()));
    EXPECT_TRUE(Fired("SmallToLarge_DisplayInfoShort"));
    // While the card is open another tap changes nothing.
    phone->SetDesk("zone_gomoku_desc");
    EXPECT_EQ(phone->BigWispcallTitleText->text, Localization::GetValue("zone_match3_title"));
    phone->OnPlay();
    ASSERT_TRUE(StepUntil([] { return Engine::SceneManager::GetActiveScene()->name() == "MinigameMatch3"; }, 10));
}

TEST_F(ZonesRoomTest, EveryTriggerReachesItsScene) {
    BootReady();
    const struct {
        const char* object;
        const char* scene;
    } cases[] = {{"NewsTrigger", "Computer"},          {"MusicVideosTrigger", "Music"},
                 {"GomokuTrigger", "MinigameGomoku"},  {"MemoTrigger", "MinigameMemo"},
                 {"Match3Trigger", "MinigameMatch3"},  {"Match3dTrigger", "MinigameMatch3d"},
                 {"PuzzleTrigger", "MinigamePuzzle"},  {"PaintingTrigger", "VirtualViewport_v_0_0_1"},
                 {"SalonMiniGameTrigger", "BeautySaloon_v_0_0_1"}, {"WardrobeMinigameTrigger", "Wardrobe"},
                 {"FindDifferencesTrigger", "MinigameDifferences"}, {"DobbleTrigger", "MinigameDobble"},
                 {"Door Marvie", "RoomMarvie"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.object);
        GameObject* go = GameObject::Find(c.object);
        ASSERT_NE(go, nullptr);
        // Asked for by the base type, so one loop serves all the kinds of trigger. StartMiniGame
        // is called directly, without card or tap, because only the scene it leads to matters
        // here.
        auto* trigger = go->GetComponent<MiniGameTrigger>();
        ASSERT_NE(trigger, nullptr);
        trigger->StartMiniGame();
        ASSERT_FALSE(SceneLoader::Instance()->LastSceneList().empty());
        EXPECT_EQ(SceneLoader::Instance()->LastSceneList()[1], c.scene);
        // The load is allowed to finish and the base room is opened again before the next case,
        // whose object exists only there.
        ASSERT_TRUE(StepUntil([] { return !SceneLoader::Instance()->IsLoading(); }, 10));
        SceneLoader::Instance()->LoadScene(SceneType::RoomBase);
        ASSERT_TRUE(StepUntil([] {
            return Engine::FindObjectOfType<RoomController>() && !SceneLoader::Instance()->IsLoading();
        }, 10));
        Step(2);
    }
    // The statue and the slumberscope change nothing but the card.
    for (const char* quiet : {"TapFeyTrigger", "SlumberscopeTrigger"}) {
        GameObject::Find(quiet)->GetComponent<MiniGameTrigger>()->StartMiniGame();
        Step(2);
        EXPECT_FALSE(SceneLoader::Instance()->IsLoading()) << quiet;
    }
}

TEST_F(ZonesRoomTest, TheBallOpensTheNewSeriesOnTheComputer) {
    BootReady();
    auto* ball = Engine::FindObjectOfType<BallTrigger>(true);
    ASSERT_NE(ball, nullptr);
    // The two flags and the scene request come from the same call; no frame is stepped before they
    // are checked.
    ball->LoadLevel();
    EXPECT_TRUE(app->CinemaShow);
    EXPECT_TRUE(app->CinemaNewItem);
    EXPECT_EQ(SceneLoader::Instance()->LastSceneList()[1], "Computer");
}

TEST_F(ZonesRoomTest, ALockedDoorOffersQuickPlayOnlyWhileAColourTaskIsOpen) {
    BootReady();
    GameObject* door = GameObject::Find("Door Yselle");
    ASSERT_NE(door, nullptr);
    auto* spot = door->GetComponent<HighlightSubZone>();
    // The test needs a door that is still locked, which holds because the colour event stands at
    // task 0 after BootReady.
    ASSERT_TRUE(spot && spot->IsLock());
    StandBefore(door, 1.2f);
    ASSERT_TRUE(app->CurrentZone && app->CurrentZone->SubZoneContains(spot));
    // No task: the plain description and no Play.
    Prefs().Tasks(GameEventType::ColorRestoration).CurrentTaskId = -1;
    Tap(door, 1.2f);
    ASSERT_TRUE(phone->IsShowBigWispcall());
    StepSeconds(0.3f);
    EXPECT_EQ(phone->BigWispcallDescText->text, Localization::GetValue("zone_door_yselle_desc"));
    EXPECT_FALSE(Shown(phone->Play.get()));
    // The card has to be closed before the second tap, as an open one ignores new content.
    phone->OnCloseBigWispcallClick();
    Step(2);
    EXPECT_EQ(phone->WispcallContainerAnimator->LastTrigger(), "Normal");
    // A colour-restoration task: the play text under the same title, Play opens the tasks.
    Prefs().Tasks(GameEventType::ColorRestoration).NextTask();
    ASSERT_TRUE(WispcallController::CurrentTask());
    Tap(door, 1.2f);
    StepSeconds(0.3f);
    EXPECT_EQ(phone->BigWispcallDescText->text, Localization::GetValue("zone_door_yselle_play_desc"));
    EXPECT_EQ(phone->BigWispcallTitleText->text, Localization::GetValue("zone_door_yselle_title"));
    ASSERT_TRUE(Shown(phone->Play.get()));
    phone->OnPlay();
    // The card closes first and the tasks follow 0.25 s later: two frames are too few, a further
    // 0.3 s is enough.
    Step(2);
    EXPECT_FALSE(phone->IsShowBigWispcall());
    EXPECT_FALSE(Shown(Popup<PopupTaskView>())) << "the tasks wait a quarter of a second";
    StepSeconds(0.3f);
    EXPECT_TRUE(Shown(Popup<PopupTaskView>()));
}

TEST_F(ZonesRoomTest, AFarMarkerOpensTheZoneCardAndPlayGlidesThere) {
    BootReady();
    GameObject* jar = GameObject::Find("Match3Trigger");
    StandBefore(jar, 1.0f);
    auto* jarZone = app->CurrentZone;
    ASSERT_NE(jarZone, nullptr);
    // A click on the marker of the zone she stands in does nothing.
    auto* own = jarZone->SelectTrigger.get();
    ASSERT_EQ(own->HighlightZone.get(), jarZone);
    // Press and release are called directly on the marker, which leaves out the screen position
    // and tests only its own rules: which zone she is in and how long the press lasts.
    own->OnPress();
    Step();
    own->OnRelease();
    EXPECT_FALSE(phone->IsShowBigWispcall());
    // The salon's marker across the room: a press held too long does nothing, a click opens the card.
    auto* salon = GameObject::Find("SalonMiniGameTrigger");
    ASSERT_NE(salon, nullptr);
    auto* marker = salon->GetComponentInParent<HighlightZone>()->SelectTrigger.get();
    ASSERT_NE(marker, nullptr);
    marker->OnPress();
    // 0.2 s is already too long for a click; the single frame further down is short enough.
    StepSeconds(0.2f);
    marker->OnRelease();
    EXPECT_FALSE(phone->IsShowBigWispcall());
    marker->OnPress();
    Step();
    marker->OnRelease();
    ASSERT_TRUE(phone->IsShowBigWispcall());
    // The phone keeps the marker that opened the card, so that Play knows where to send the
    // camera.
    EXPECT_EQ(phone->ZoneTrigger.get(), marker);
    StepSeconds(0.3f);
    EXPECT_TRUE(Shown(phone->Play.get()));
    EXPECT_EQ(phone->BigWispcallTitleText->text, Localization::GetValue("zone_salon_title"));
    phone->OnPlay();
    Step();
    auto* room = Engine::FindObjectOfType<RoomController>();
    EXPECT_TRUE(room->IsMoving()) << "the camera glides to the marker's move point";
    EXPECT_FALSE(phone->IsShowBigWispcall());
}

TEST_F(ZonesRoomTest, ThePhoneSettingsSaveAtOnceAndTheLanguagesShowTheirNames) {
    BootReady();
    auto* settings = phone->WispcallSettings.get();
    ASSERT_NE(settings, nullptr);
    // Opening the settings puts the saved values into the sliders. Comparing with this copy shows
    // that doing so does not write anything back.
    const int savedVolume = Prefs().Settings().Volume;
    phone->OnOpenMenuClick();
    StepSeconds(0.3f);
    EXPECT_TRUE(phone->IsShowBigWispcall());
    EXPECT_TRUE(Fired("SmallToLarge"));
    phone->OpenSettings();
    StepSeconds(0.3f);
    EXPECT_TRUE(Fired("SmallToLarge_DisplayInfoLong"));
    EXPECT_TRUE(ShownGo(settings->InfoSettingsOpened.get()));
    EXPECT_EQ(Prefs().Settings().Volume, savedVolume) << "opening saves nothing";
    EXPECT_TRUE(settings->En->IsOn());
    // Sliders: the caption shows the value, the setting keeps it cut to a whole number.
    settings->Sound->wholeNumbers = false;
    settings->Sound->set_value(37.8f);
    EXPECT_EQ(Prefs().Settings().Volume, 37);
    EXPECT_EQ(settings->SoundTitle->text, " \u2022 37.8%");
    settings->Music->set_value(0);
    EXPECT_EQ(Prefs().Settings().MusicVolume, 0);
    settings->Sensivity->set_value(64);
    EXPECT_EQ(Prefs().Settings().Sensitivity, 64);
    const struct {
        ToggleButton* toggle;
        const char* locale;
        // English is on at the start and comes last, so each toggle is a real change and the
        // following checks begin in English again.
        const char* language;
    } languages[] = {{settings->Ger.get(), "ge", "German"}, {settings->Ru.get(), "ru", "Russian"},
                     {settings->En.get(), "en", "English"}};
    for (auto& l : languages) {
        l.toggle->Toggle();
        EXPECT_EQ(Localization::Instance()->Locale(), l.locale);
        EXPECT_EQ(Localization::Instance()->Language(), l.language);
    }
    // The card is closed first because SetDesk is ignored while it is open. The language then
    // changes with the memo text showing, and the texts must follow at once, without a frame.
    phone->OnCloseBigWispcallClick();
    phone->SetDesk("zone_memo_desc");
    settings->OnShowBigWispcallClick();
    Localization::Instance()->ChangeLanguage("ge");
    EXPECT_EQ(phone->TitleText->text, "Memo") << "the small phone's title follows the language";
    EXPECT_EQ(phone->BigWispcallDescText->text, "Dreh die Karten um und finde alle Paare.");
    EXPECT_EQ(Localization::GetValue("menu_back"), "Zurück");
    // Back to English, so that the German texts do not stay on for what follows.
    Localization::Instance()->ChangeLanguage("en");
    settings->OnClearCache();
    phone->OnCloseBigWispcallClick();
    // Closing the big phone also closes the settings inside it.
    EXPECT_FALSE(ShownGo(settings->InfoSettingsOpened.get()));
    EXPECT_FALSE(phone->IsShowBigWispcall());
}

TEST_F(ZonesRoomTest, TheHintSlidesOutAndBack) {
    BootReady();
    phone->OnInfo();
    Step(2);
    EXPECT_TRUE(Fired("Small_DisplayHint"));
    EXPECT_TRUE(ShownGo(phone->InfoTargetHint.get()));
    phone->OnOk();
    // The hint slides back before it is hidden, so it is checked after a short wait and not at
    // once.
    StepSeconds(0.3f);
    EXPECT_FALSE(ShownGo(phone->InfoTargetHint.get()));
    EXPECT_FALSE(phone->isOpenSlide);
    // The vibration ends by itself: its trigger is the latest one straight after the call, and
    // "Normal" has followed by 5.1 s.
    phone->PlayInfoAnim();
    EXPECT_EQ(phone->WispcallAnimator->LastTrigger(), "Vibration");
    StepSeconds(5.1f);
    EXPECT_EQ(phone->WispcallAnimator->LastTrigger(), "Normal");
}

}  // namespace
