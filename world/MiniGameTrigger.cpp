/*
 * Turns taps on room objects into actions by two routes. MiniGameTrigger and SelectPointTrigger
 * only hand themselves to the phone card, while the in-scene, ball, exit and board triggers act
 * from their own Update. The guards (mini-game flag, UI, tutorial progress, room mode) are read at
 * the moment of the tap, and each class picks its own set of them. A MiniGameTrigger also needs
 * highlight time left, which LateUpdate runs down, so it must be highlighted again and again to
 * stay tappable. The factories at the end fill these components, and the highlight zones around
 * them, from template JSON.
 */
#include "world/MiniGameTrigger.h"

#include "core/AppData.h"
#include "core/CacheController.h"
#include "core/MyExtensions.h"
#include "core/PrefsData.h"
#include "core/SceneLoader.h"
#include "core/SoundController.h"
#include "core/popups/PopupManager.h"
#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/model/Template.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "world/HighlightManager.h"
#include "world/RoomController.h"
#include "world/TaskGoalPreset.h"
#include "world/WispcallController.h"
#include "world/WorldEffects.h"

namespace Project::App {

using Engine::Ref;

namespace {

// Null once PrefsData is gone, so callers test it first. The pointer leads into the PrefsData
// instance itself and is fetched anew for each check instead of being kept.
TutorialPrefs* Tutorial() { return PrefsData::IsAlive() ? &PrefsData::Instance()->Tutorial() : nullptr; }
// Missing prefs count as a tutorial still running, which keeps the taps that depend on it blocked.
bool TutorEnded() {
    auto* t = Tutorial();
    return t && t->IsTutorEnded;
}
bool OverUI() { return MyExtensions::IsPointerOverUIBesidesJoystick(Engine::EventSystem::current()); }
// Null when the loader is gone; the StartMiniGame overrides then load nothing instead of failing.
SceneLoader* Loader() { return SceneLoader::IsAlive() ? SceneLoader::Instance() : nullptr; }
void ClearLoadedPictures() {
    if (CacheController::IsAlive()) CacheController::Instance()->ClearLoaded();
}
void ClickSound() {
    if (SoundController::IsAlive()) SoundController::Instance()->PlayRandomClip();
}

}  // namespace

// An empty cache takes the main camera first. If the cached camera has another name, all cameras
// are scanned and the last one named "Main Camera" replaces it; with no such camera the cached one
// stays, and the scan runs again on the next call. The result can be null when the scene has no
// camera, so callers must test it.
Engine::Camera* TapCamera(Ref<Engine::Camera>& cached) {
    if (!cached) cached = Engine::Camera::main();
    if (Engine::Camera* cam = cached.get(); !cam || cam->gameObject()->name() != "Main Camera") {
        Engine::Camera* last = nullptr;
        for (auto* c : Engine::FindObjectsOfType<Engine::Camera>())
            if (c->gameObject()->name() == "Main Camera") last = c;
        if (last) cached = last;
    }
    return cached.get();
}

// ---- the phone's triggers ---------------------------------------------------------------------

float MiniGameTrigger::DPI() { return Engine::Screen::dpi(); }

// Only a finished tap on this object gets past the first line, so mouseDownPosition keeps the
// press point of the last tap and not of every press.
void MiniGameTrigger::Update() {
    if (!press_.Tapped(gameObject())) return;
    mouseDownPosition = press_.mouseDownPosition;
    CheckCanStart();
}

// Opens nothing by itself beyond the card: the trigger passes itself on, and its StartMiniGame
// runs later from there. A trigger that was never highlighted, or whose highlight has run out,
// ignores the tap.
void MiniGameTrigger::CheckCanStart() {
    auto* app = AppData::Instance();
    if (app->IsMiniGameActive || remainHighlightTime <= 0 || OverUI() || app->IsPlayingGreetingAnimation || !TutorEnded())
        return;
    // A locked one leaves the tap to its spot, whose card tells how it opens.
    if (auto* lock = dynamic_cast<const ILocked*>(this); lock && lock->IsLocked()) return;
    if (auto* phone = WispcallController::Instance) phone->ShowBigWispcall(this);
    // Plays even when there is no phone controller, since only the call above depends on it.
    ClickSound();
}

// Counts down after the frame's Update calls. With 0.25 s frames a single Highlight goes 0.5,
// 0.25, 0, so the trigger stops being tappable after the second pass. The value may end a little
// below zero, which is why the tests compare with zero by order and not by equality. With
// AllwaysHighligh set it is refilled each frame and never runs out.
void MiniGameTrigger::LateUpdate() {
    if (AllwaysHighligh) remainHighlightTime = HIGHLIGHT_TIME;
    else if (remainHighlightTime > 0) remainHighlightTime -= Engine::Time::deltaTime();
}

void FindDifferencesTrigger::StartMiniGame() {
    if (auto* l = Loader()) l->LoadMiniGame(TaskGoalType::FindDifferences);
}
void GomokuTrigger::StartMiniGame() {
    if (auto* l = Loader()) l->LoadMiniGame(TaskGoalType::Gomoku);
}
void MemoTrigger::StartMiniGame() {
    if (auto* l = Loader()) l->LoadMiniGame(TaskGoalType::Memo);
}
void Match3dTrigger::StartMiniGame() {
    if (auto* l = Loader()) l->LoadMiniGame(TaskGoalType::Match3D);
}
void PaintingTrigger::StartMiniGame() {
    if (auto* l = Loader()) l->LoadMiniGame(TaskGoalType::Painting);
}
void SalonMiniGameTrigger::StartMiniGame() {
    if (auto* l = Loader()) l->LoadMiniGame(TaskGoalType::Salon);
}
void PuzzleTrigger::StartMiniGame() {
    // The loaded pictures are dropped before the puzzle scene is asked for, not after, so the
    // clearing can't hit what the new scene loads.
    ClearLoadedPictures();
    if (auto* l = Loader()) l->LoadMiniGame(TaskGoalType::Puzzle);
}
void Match3Trigger::StartMiniGame() {
    // Goes by scene kind, unlike the triggers above, which name a task goal and leave the choice
    // of scene to LoadMiniGame.
    if (auto* l = Loader()) l->LoadScene(SceneType::MinigameMatch3, 0, ActionAfterLoadSceneType::None);
}
void WardrobeMinigameTrigger::StartMiniGame() {
    if (auto* l = Loader()) l->LoadScene(SceneType::Wardrobe, 0, ActionAfterLoadSceneType::None);
}
void NewsTrigger::StartMiniGame() {
    ClearLoadedPictures();
    // Opens the same scene as the ball's LoadLevel, but leaves the cinema flags in AppData as they
    // are.
    if (auto* l = Loader()) l->LoadScene("Computer", 3);
}
void MusicVideosTrigger::StartMiniGame() {
    // The music videos' screen is the scene kind Music.
    if (auto* l = Loader()) l->LoadScene(SceneType::Music, 1.5f, ActionAfterLoadSceneType::None);
}

// CheckCanStart already stops a locked door; this test covers any other caller and returns before
// the stored pose is touched. When no camera is found the older pose stays in AppData and the load
// still goes ahead.
void MoveToLocationTrigger::StartMiniGame() {
    if (IsLock) return;
    auto* app = AppData::Instance();
    if (Engine::Camera* cam = Camera()) {
        app->LastCameraPosition = cam->transform().position();
        app->LastCameraRotation = cam->transform().rotation();
    }
    if (auto* l = Loader()) l->LoadScene(MoveToScene, 0, ActionAfterLoadSceneType::None);
}

// Loads no scene: it only finds the room controller on the first call and keeps it for later ones.
void TapFeyTrigger::StartMiniGame() {
    if (!Controller) Controller = Engine::FindObjectOfType<App::RoomController>();
}

// ---- triggers that act at once ----------------------------------------------------------------

bool MiniGameInSceneTrigger::CanTap() {
    // Static and free of any distance or tutorial rule, so it can be asked without a trigger at
    // hand.
    auto* app = AppData::Instance();
    if (app->IsMiniGameActive || app->IsPlayingGreetingAnimation || OverUI()) return false;
    // While a popup shows, the world ignores input.
    return !(PopupManager::IsAlive() && PopupManager::Instance()->IsShowing());
}

void MiniGameInSceneTrigger::Update() {
    if (!press_.Tapped(gameObject())) return;
    mouseDownPosition = press_.mouseDownPosition;
    // The camera is looked up before the tap rules, so it is cached even when the tap is then
    // refused.
    if (!Camera) Camera = Engine::Camera::main();
    if (!CanTap()) return;
    StartMiniGame();
    ClickSound();
}

void BallTrigger::Update() {
    if (!press_.Tapped(gameObject())) return;
    mouseDownPosition = press_.mouseDownPosition;
    if (!Camera) Camera = Engine::Camera::main();
    // The ball goes by the room's mode: it stays silent while LookAndFind or Multiplayer runs and
    // answers in the other modes.
    RoomModeType mode = AppData::Instance()->RoomMode;
    if (OverUI() || mode == RoomModeType::LookAndFind || mode == RoomModeType::Multiplayer) return;
    // IsTutorialGame lets this ball work before the tutorial has ended; once it has ended the flag
    // makes no difference.
    if (!TutorEnded() && !IsTutorialGame) return;
    LoadLevel();
}

void BallTrigger::LoadLevel() {
    ClearLoadedPictures();
    auto* app = AppData::Instance();
    // Both flags are set before the load is asked for, so they are in place when the computer
    // scene starts.
    app->CinemaShow = true;
    app->CinemaNewItem = true;
    if (auto* l = Loader()) l->LoadScene("Computer", 3);
}

void QuitFromLocationTrigger::Update() {
    if (!press_.Tapped(gameObject())) return;
    mouseDownPosition = press_.mouseDownPosition;
    auto* app = AppData::Instance();
    if (app->IsMiniGameActive || OverUI() || app->IsPlayingGreetingAnimation) return;
    StartMiniGame();
    ClickSound();
}

void QuitFromLocationTrigger::StartMiniGame() {
    Engine::Log::Info("StartMiniGame");
    auto* app = AppData::Instance();
    // Puts back the pose that the door in stored, before the room load is asked for. TapCamera
    // prefers the camera named "Main Camera", the same choice the door made when it saved the
    // pose.
    if (Engine::Camera* cam = Camera()) {
        cam->transform().set_position(app->LastCameraPosition);
        cam->transform().set_rotation(app->LastCameraRotation);
    }
    if (auto* l = Loader()) l->LoadRoom();
}

// Acts on the press itself, so holding or dragging afterwards changes nothing.
void PointsTrigger::Update() {
    if (WorldTap::PressedObject() == gameObject()) OnPress();
}

void PointsTrigger::OnPress() {
    auto* app = AppData::Instance();
    if (app->IsMiniGameActive || app->IsPlayingGreetingAnimation) return;
    Engine::Camera* cam = Engine::Camera::main();
    // Measured from the camera, not the fairy, and with height included. The bound is strict: with
    // MinDistance 7 the squared distance must stay under 49, so exactly 7 away is refused.
    if (!cam || (transform().position() - cam->transform().position()).SqrMagnitude() >= MinDistance * MinDistance) return;
    // The callback outlives this call and perhaps the trigger, so it captures a Ref to the
    // joystick canvas instead of this, and checks both the canvas and AppData when it runs.
    Ref<Engine::GameObject> sticks = JoystickCanvas;
    auto closed = [sticks] {
        if (AppData::IsAlive()) AppData::Instance()->IsMiniGameActive = false;
        if (auto* s = sticks.get()) s->SetActive(true);
    };
    if (ShowInSceneGame && Gomoku) {
        // The flag is raised and the joysticks are hidden before the game is shown, so a game that
        // closes at once still ends with both restored. On success they stay this way until closed
        // runs; on false, closed undoes them here and the gomoku screen is loaded instead.
        app->IsMiniGameActive = true;
        if (auto* s = sticks.get()) s->SetActive(false);
        if (ShowInSceneGame(Gomoku.get(), closed)) return;
        closed();
    }
    // No gomoku game in this room: the board opens the gomoku screen instead.
    if (auto* l = Loader()) l->LoadMiniGame(TaskGoalType::Gomoku);
}

// ---- a zone's far marker ----------------------------------------------------------------------

App::RoomController* SelectPointTrigger::RoomController() {
    // Found on first use and kept. With no controller in the scene this gives null, and the next
    // call searches again.
    if (!roomController) roomController = Engine::FindObjectOfType<App::RoomController>();
    return roomController.get();
}

// A collider that is already set is kept; only an empty link is filled from this object.
void SelectPointTrigger::Awake() {
    if (!Collider) Collider = gameObject()->GetComponent<Engine::Collider>();
}

// Repeats the lookup from Awake, so it also works if called before Awake has run. Without a
// collider it does nothing.
void SelectPointTrigger::DisableCollider() {
    if (!Collider) Collider = gameObject()->GetComponent<Engine::Collider>();
    if (auto* c = Collider.get(); c && c->enabled()) c->set_enabled(false);
}

void SelectPointTrigger::EnableCollider() {
    if (!Collider) Collider = gameObject()->GetComponent<Engine::Collider>();
    if (auto* c = Collider.get(); c && !c->enabled()) c->set_enabled(true);
}

// The order matters: the press arms the click window, the timers run down, and the release is
// judged last. The press frame already uses up some of the window: at 0.06 s a frame, 0.15 becomes
// 0.09, then 0.03, then 0, so a release one frame after the press counts and one two frames later
// doesn't. A press on anything else disarms the marker.
void SelectPointTrigger::Update() {
    if (Engine::Input::GetMouseButtonDown(0)) {
        if (WorldTap::PressedObject() == gameObject()) OnPress();
        else pressed_ = false;
    }
    float dt = Engine::Time::deltaTime();
    remainClickTime = std::max(0.0f, remainClickTime - dt);
    if (remainHighlightTime > 0) remainHighlightTime -= dt;
    if (pressed_ && WorldTap::ReleasedThisFrame()) OnRelease();
}

void SelectPointTrigger::OnPress() {
    pressed_ = true;
    remainClickTime = itemClickDelay;
}

// The press is disarmed before any rule is tested, so a refused release can't be judged again on
// the next frame. A window that has run out means a hold or a drag, not a click.
void SelectPointTrigger::OnRelease() {
    pressed_ = false;
    if (remainClickTime <= 0) return;
    remainClickTime = 0;
    auto* app = AppData::Instance();
    if (OverUI() || !NeedAction || app->IsMiniGameActive || app->IsPlayingGreetingAnimation) return;
    // The marker of the zone the player is already in has nowhere to lead. With no current zone
    // this test is skipped.
    if (app->CurrentZone && app->CurrentZone == HighlightZone.get()) return;
    auto* t = Tutorial();
    // Both joystick lessons must be done first; missing prefs refuse the click too.
    if (!t || !t->IsRotationControl || !t->IsMoveControl) return;
    // These two lines split the tutorial into stages. Before IsMoveToZone is set, only a marker
    // with IsTutorialZone answers; after that every marker, that one included, waits for
    // IsTutorEnded.
    if (!t->IsMoveToZone && !IsTutorialZone) return;
    if (t->IsMoveToZone && !t->IsTutorEnded) return;
    if (PopupManager::IsAlive() && PopupManager::Instance()->IsShowing()) return;
    if (app->RoomMode != RoomModeType::Default) return;
    if (auto* phone = WispcallController::Instance) phone->ShowBigWispcall(this);
}

// ---- template factories -----------------------------------------------------------------------

namespace {

using Engine::ComponentFactories;
using Engine::TemplateContext;
using Engine::TemplateJson;

// A key that is absent or null leaves the field as it was, so the defaults in the class
// declarations hold for whatever a template omits.
template <class T>
void Read(const TemplateJson& f, const char* name, T& out) {
    if (f.contains(name) && !f[name].is_null()) out = f[name].get<T>();
}

void ReadBase(MiniGameTrigger& t, const TemplateJson& f) {
    Read(f, "MinDistance", t.MinDistance);
    Read(f, "CanPlay", t.CanPlay);
    Read(f, "AllwaysHighligh", t.AllwaysHighligh);
    Read(f, "IsTutorialGame", t.IsTutorialGame);
}

// For triggers with no template fields beyond the shared ones. T must derive from MiniGameTrigger,
// since ReadBase takes it as one.
template <class T>
void RegisterGameTrigger(const char* name) {
    ComponentFactories::Register<T>(name, [](T& t, const TemplateJson& f, const TemplateContext&) { ReadBase(t, f); });
}

}  // namespace

// The strings are the names templates refer to, so they must stay in step with the template data.
// A class that gains a template field needs its own reader here, or the field keeps its default.
void RegisterTriggerFactories() {
    RegisterGameTrigger<FindDifferencesTrigger>("FindDifferencesTrigger");
    RegisterGameTrigger<GomokuTrigger>("GomokuTrigger");
    RegisterGameTrigger<MemoTrigger>("MemoTrigger");
    RegisterGameTrigger<Match3dTrigger>("Match3dTrigger");
    RegisterGameTrigger<PaintingTrigger>("PaintingTrigger");
    RegisterGameTrigger<SalonMiniGameTrigger>("SalonMiniGameTrigger");
    RegisterGameTrigger<PuzzleTrigger>("PuzzleTrigger");
    RegisterGameTrigger<Match3Trigger>("Match3Trigger");
    RegisterGameTrigger<WardrobeMinigameTrigger>("WardrobeMinigameTrigger");
    RegisterGameTrigger<NewsTrigger>("NewsTrigger");
    RegisterGameTrigger<MusicVideosTrigger>("MusicVideosTrigger");
    RegisterGameTrigger<TapFeyTrigger>("TapFeyTrigger");
    RegisterGameTrigger<SlumberscopeTrigger>("SlumberscopeTrigger");
    ComponentFactories::Register<MoveToLocationTrigger>(
        "MoveToLocationTrigger", [](MoveToLocationTrigger& t, const TemplateJson& f, const TemplateContext& ctx) {
            ReadBase(t, f);
            Read(f, "IsLock", t.IsLock);
            // Without a text value the door keeps SceneType::None. A name that matches no scene
            // kind throws, so a misspelt template fails while it is being built and not when the
            // player taps the door.
            if (f.contains("MoveToScene") && f["MoveToScene"].is_string()) {
                auto scene = Utils::EnumNamesOf<SceneType>().Parse(f["MoveToScene"].get<std::string>());
                if (!scene) throw std::runtime_error("MoveToScene names no scene kind");
                t.MoveToScene = *scene;
            }
            t.LocationPoint = ctx.ResolveField(f, "LocationPoint");
        });
    ComponentFactories::Register<MiniGameInSceneTrigger>("MiniGameInSceneTrigger");
    ComponentFactories::Register<BallTrigger>("BallTrigger", [](BallTrigger& t, const TemplateJson& f, const TemplateContext&) {
        Read(f, "MinDistance", t.MinDistance);
        Read(f, "IsTutorialGame", t.IsTutorialGame);
    });
    ComponentFactories::Register<QuitFromLocationTrigger>(
        "QuitFromLocationTrigger",
        [](QuitFromLocationTrigger& t, const TemplateJson& f, const TemplateContext&) { Read(f, "MinDistance", t.MinDistance); });
    ComponentFactories::Register<PointsTrigger>("PointsTrigger", [](PointsTrigger& t, const TemplateJson& f, const TemplateContext& ctx) {
        Read(f, "MinDistance", t.MinDistance);
        t.Gomoku = ctx.ResolveField(f, "Gomoku");
        t.JoystickCanvas = ctx.ResolveField(f, "JoystickCanvas");
    });
    ComponentFactories::Register<SelectPointTrigger>(
        "SelectPointTrigger", [](SelectPointTrigger& t, const TemplateJson& f, const TemplateContext& ctx) {
            Read(f, "IsTutorialZone", t.IsTutorialZone);
            Read(f, "PosId", t.PosId);
            Read(f, "NeedAction", t.NeedAction);
            // The zone's SelectTrigger below links the other way, and each side reads its own key,
            // so a template has to name both.
            t.HighlightZone = ctx.ResolveComponent<App::HighlightZone>(f, "HighlightZone");
        });
    ComponentFactories::Register<ZonePoint>("ZonePoint", [](ZonePoint& p, const TemplateJson& f, const TemplateContext&) {
        Read(f, "MaxScale", p.MaxScale);
    });
    ComponentFactories::Register<HighlightZonesRoot>("HighlightZonesRoot");
    ComponentFactories::Register<HighlightSubZone>(
        "HighlightSubZone", [](HighlightSubZone& s, const TemplateJson& f, const TemplateContext& ctx) {
            s.Root = ctx.ResolveField(f, "Root");
            s.HighlightPoint = ctx.ResolveField(f, "HighlightPoint");
            Read(f, "Radius", s.Radius);
            Read(f, "WispcallDescKey", s.WispcallDescKey);
            Read(f, "CanShowQuickPlay", s.CanShowQuickPlay);
        });
    ComponentFactories::Register<HighlightZone>("HighlightZone", [](HighlightZone& z, const TemplateJson& f, const TemplateContext& ctx) {
        z.RootZoneTransform = ctx.ResolveField(f, "RootZoneTransform");
        z.HighlightPivot = ctx.ResolveField(f, "HighlightPivot");
        Read(f, "HighlightOffDistance", z.HighlightOffDistance);
        Read(f, "HighlightNearDistance", z.HighlightNearDistance);
        Read(f, "hitRadiusDelta", z.hitRadiusDelta);
        Read(f, "WispcallDescKey", z.WispcallDescKey);
        // Cleared before filling, so the template's list replaces earlier entries instead of
        // adding to them.
        z.ZonePoints.clear();
        // Each resolved point is wrapped in a fresh item; only its ZonePoint is set, and the
        // item's other fields start at their defaults.
        for (auto* p : ctx.ResolveComponents<ZonePoint>(f, "ZonePoints")) {
            HighlightZoneItem item;
            item.ZonePoint = p;
            z.ZonePoints.push_back(item);
        }
        z.SubZones.clear();
        for (auto* s : ctx.ResolveComponents<HighlightSubZone>(f, "SubZones")) z.SubZones.emplace_back(s);
        z.SelectTrigger = ctx.ResolveComponent<SelectPointTrigger>(f, "SelectTrigger");
        for (auto* ps : ctx.ResolveComponents<Engine::ParticleSystem>(f, "particleSystems")) z.particleSystems.emplace_back(ps);
        for (auto* ps : ctx.ResolveComponents<Engine::ParticleSystem>(f, "particleSystemsInActiveZone"))
            z.particleSystemsInActiveZone.emplace_back(ps);
    });
}

}  // namespace Project::App
