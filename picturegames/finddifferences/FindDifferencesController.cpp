/*
 * Runs the find-the-differences screen: builds its scene in code, fills the menu with packed and
 * downloaded sets, and moves between menu, difficulty choice, game, win and loss. BuildScene wires
 * the panels, and once the scene loader closes, OnSceneLoaderClose adds the downloaded sets, makes
 * the tiles and may start the level a task asks for. A tapped tile sets currentPreset and opens
 * the difficulty choice; StartGame then hands a set to the game controller, loading its pictures
 * first when they are not cached. Tile i and view->Presets[i] belong together, and level ids use
 * the same index, so neither list may be reordered alone. Previews are fetched as tiles scroll
 * into view and polled each frame.
 */
#include "picturegames/finddifferences/FindDifferencesController.h"

#include "core/PrefsData.h"
#include "core/RendererExtensions.h"
#include "core/SceneLoader.h"
#include "core/SoundButton.h"
#include "core/menus/BackKey.h"
#include "core/menus/MenuUi.h"
#include "core/popups/PopupDisconnectView.h"
#include "core/popups/PopupManager.h"
#include "core/presets/PresetAsset.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "minigames/MiniGameUi.h"
#include "picturegames/PictureGameUi.h"
#include "picturegames/finddifferences/FindDifferencesMovementContoller.h"
#include "world/TaskGoalPreset.h"
#include "world/TaskGoalState.h"
#include "world/WorldUi.h"

namespace Project::App {

namespace {
// A tile and its gap take 274 units, the step between neighbouring tiles in BuildTiles.
constexpr float kTileW = 250, kTileH = 210, kTileGap = 24;

// A tile's tap runs the action the menu gave it.
class TileButton : public Engine::Component, public Engine::IPointerClickHandler {
public:
    // Both the tile and its action are tested on a tap, so a tile that was never given an OnClick
    // ignores it.
    Engine::Ref<FindDifferencesMainItem> item;
    void OnPointerClick(Engine::PointerEventData&) override {
        if (auto* i = item.get(); i && i->OnClick) i->OnClick();
    }
};
// The found counter sits in the top bar and shows while the game does.
class CountFollower : public Engine::Component {
public:
    // The panel is watched and the plate is switched; the two sit in different branches of the
    // scene, so the plate does not go on and off with the panel by itself.
    Engine::Ref<Engine::GameObject> panel, plate;
    void LateUpdate() override {
        // Compares the plate's own flag with the panel's state including its parents, so hiding a
        // parent of the game hides the counter too. SetActive is called only when the two differ.
        if (panel && plate && plate->activeSelf() != panel->activeInHierarchy()) plate->SetActive(panel->activeInHierarchy());
    }
};
}  // namespace

// Keeps the main camera for the visibility test in OnScrollChange, then listens to the list. The
// listener tests its handle on each call, because the event can outlive this controller.
void FindDifferencesController::OnStart() {
    camera = Engine::Camera::main();
    FindDifferencesView* view = View();
    if (!view || !view->Scroll) return;
    Engine::Ref<FindDifferencesController> self(this);
    view->Scroll->onValueChanged.Add([self](Engine::Vector2 p) {
        if (auto* c = self.get()) c->OnScrollChange(p);
    });
}

void FindDifferencesController::_OnEnable() {
    if (!SceneLoader::IsAlive()) return;
    Engine::Ref<FindDifferencesController> self(this);
    // The id is kept because _OnDisable needs it to remove this very listener; without that, each
    // disable and enable would add one more.
    loaderCloseId_ = SceneLoader::Instance()->OnClose.Add([self] {
        if (auto* c = self.get()) c->OnSceneLoaderClose();
    });
}

void FindDifferencesController::_OnDisable() {
    // The loader may already be gone when the scene is torn down, so it is asked for only while
    // alive.
    if (SceneLoader::IsAlive()) SceneLoader::Instance()->OnClose.Remove(loaderCloseId_);
    loaderCloseId_ = 0;
}

// Does its work once: as soon as tiles exist, later closes of the loader return at the first test.
// StartGame also goes through the loader for uncached sets, so such closes can come in the middle
// of play.
void FindDifferencesController::OnSceneLoaderClose() {
    FindDifferencesView* view = View();
    if (!view || !levelItems.empty()) return;
    // A failed download only brings up the popup. Whatever results the preloader holds are still
    // added after the packed sets, and the menu is built from what there is.
    if (preloader && preloader->Status() == DownloadStatus::Error) ShowPopupDisconnect();
    if (preloader)
        for (auto& set : preloader->Result()) view->Presets.push_back(set);
    BuildTiles();
    auto goal = SceneLoader::IsAlive() ? SceneLoader::Instance()->QuickTaskGoal : nullptr;
    auto preset = goal ? std::dynamic_pointer_cast<TaskGoalMiniGameBasePreset>(goal->GetPreset()) : nullptr;
    if (!preset || view->Presets.empty()) return;
    const int n = static_cast<int>(view->Presets.size());
    // A LevelId of -1 picks a random set; other values are indices from 0. With 5 sets, LevelId 4
    // takes the last one, while 5 fails the range test and leaves the player in the menu.
    const int index = preset->LevelId == -1 ? Engine::Random::Range(0, n) : preset->LevelId;
    if (index < 0 || index >= n) return;  // a level outside the list starts nothing
    // Set before a difficulty handler is called, in the same order as a tap on a tile followed by
    // a tap on a difficulty.
    currentPreset = view->Presets[static_cast<size_t>(index)];
    switch (preset->Difficulty) {
        case MiniGameDifficulty::Easy: SelectDifficultyEasy(); break;
        case MiniGameDifficulty::Medium: SelectDifficultyMedium(); break;
        case MiniGameDifficulty::Hard: SelectDifficultyHard(); break;
        default: break;
    }
}

// A null picture changes nothing, so the loading mark stays on and LoadItem can still see that the
// tile is waiting.
void FindDifferencesController::SetTilePicture(FindDifferencesMainItem* tile, std::shared_ptr<Engine::Sprite> picture) {
    if (!tile || !picture) return;
    if (tile->preview) tile->preview->sprite = std::move(picture);
    if (tile->Loading) tile->Loading->SetActive(false);
}

void FindDifferencesController::BuildTiles() {
    FindDifferencesView* view = View();
    auto* templ = view->LevelButtonTemplate.get();
    if (!templ) return;
    // The copies go under the template's own parent, which is the scrolled content.
    Engine::GameObject* content = templ->transform().parent()->gameObject();
    Engine::Ref<FindDifferencesController> self(this);
    for (size_t i = 0; i < view->Presets.size(); ++i) {
        auto set = view->Presets[i];
        Engine::GameObject* go = Engine::GameObject::Instantiate(templ->gameObject(), content);
        go->SetActive(true);
        auto* tile = go->GetComponent<FindDifferencesMainItem>();
        tile->rectTransform = go->GetComponent<Engine::RectTransform>();
        // Centres run along x from the left: tile 0 at 24 + 125 = 149, tile 1 at 149 + 274 = 423,
        // tile 2 at 697.
        tile->rectTransform->anchoredPosition = {kTileGap + kTileW / 2 + (kTileW + kTileGap) * static_cast<float>(i), 0};
        // The tap holds the set weakly, so tiles do not keep sets alive; view->Presets does. A tap
        // after the set has gone does nothing.
        std::weak_ptr<FindDifferencesBasePreset> weak = set;
        tile->OnClick = [self, weak] {
            auto* c = self.get();
            auto s = weak.lock();
            if (!c || !s) return;
            c->currentPreset = s;
            c->ShowDifficulty();
        };
        if (auto web = std::dynamic_pointer_cast<FindDifferencesWebPreset>(set)) {
            tile->PreviewWeb = web->Preview;
            if (tile->Loading) tile->Loading->SetActive(true);
            // Only cached previews are taken here. The others wait with their loading mark on
            // until OnScrollChange finds the tile in or near view, so a long list does not start
            // all its downloads at once.
            if (web->Preview && web->Preview->IsCached()) {
                if (web->Preview->Status() == DownloadStatus::Success) {
                    SetTilePicture(tile, web->Preview->SpriteResult());
                } else {
                    Engine::Ref<FindDifferencesMainItem> t(tile);
                    web->Preview->Load([self, t](DownloadStatus s, Utils::SpriteWebItem::SpritePtr p) {
                        if (auto* c = self.get(); c && s == DownloadStatus::Success) c->SetTilePicture(t.get(), p);
                    });
                }
            }
        } else {
            if (tile->Loading) tile->Loading->SetActive(false);
            if (tile->preview) tile->preview->sprite = set->GetPreview1();
        }
        // One entry is added per set, in list order; DropSet relies on this to find a tile by its
        // set's index.
        levelItems.push_back(tile);
    }
    // Leaves one gap after the last tile: for 3 sets the width is 24 + 3 * 274 = 846, and the last
    // tile ends at 697 + 125 = 822. The height is kept.
    if (auto* rt = content->GetComponent<Engine::RectTransform>())
        rt->sizeDelta = {kTileGap + (kTileW + kTileGap) * static_cast<float>(view->Presets.size()), rt->sizeDelta.y};
    // Makes the next OnUpdate with the menu showing run a visibility pass, since no scroll event
    // need come before the player moves the list.
    scrolledOnce_ = false;
}

void FindDifferencesController::StartGame(std::shared_ptr<FindDifferencesBasePreset> preset, GameDifficulty difficulty,
                                          bool isRestart) {
    FindDifferencesView* view = View();
    if (!view || !preset || !view->Game) return;
    // An uncached downloaded set goes through the loader first, and the callback calls StartGame
    // again with the same arguments. That second call repeats this test, so the game below is
    // reached only with a cached set.
    if (auto web = std::dynamic_pointer_cast<FindDifferencesWebPreset>(preset); web && !web->IsCached()) {
        Engine::Ref<FindDifferencesController> self(this);
        SceneLoader::Instance()->Load(web, [self, web, difficulty, isRestart] {
            auto* c = self.get();
            if (!c) return;
            if (web->Status() == DownloadStatus::Error) {
                c->ShowPopupDisconnect();
                // Pictures that are missing or do not decode: the set leaves the menu.
                c->DropSet(web);
                return;
            }
            c->StartGame(web, difficulty, isRestart);
        });
        return;
    }
    FindDifferencesGameController* game = view->Game.get();
    // Set, difficulty and constraints are all stored on the game before its StartGame runs.
    // Restart later reads the first two back from there.
    game->BasePreset = preset;
    game->Difficulty = difficulty;
    const auto found = std::find(view->Presets.begin(), view->Presets.end(), preset);
    auto constraints = std::make_shared<TaskGoalConstraintsState>(TaskGoalType::FindDifferences);
    // The cast carries the number over as it is, so GameDifficulty and MiniGameDifficulty must
    // keep equal values for equal levels.
    constraints->Difficulty = static_cast<MiniGameDifficulty>(difficulty);
    if (auto& fairy = PresetsData::Instance()->CurrentPreset()) constraints->FairyType = fairy->Type;
    // The index in view->Presets, the same numbering OnSceneLoaderClose uses to turn a task's
    // LevelId into a set.
    constraints->LevelId = static_cast<int>(found - view->Presets.begin());
    game->TaskGoalConstraints = constraints;
    game->StartGame(isRestart);
    for (auto* panel : {&view->Main, &view->Win, &view->DifficultyRoot, &view->Loss})
        if (*panel) (*panel)->SetActive(false);
}

// Only hides the tile. The set stays in view->Presets, because erasing it would shift the later
// sets away from their tiles and change their level ids.
void FindDifferencesController::DropSet(const std::shared_ptr<FindDifferencesBasePreset>& set) {
    FindDifferencesView* view = View();
    auto at = std::find(view->Presets.begin(), view->Presets.end(), set);
    if (at == view->Presets.end()) return;
    const size_t i = static_cast<size_t>(at - view->Presets.begin());
    Engine::Log::Warning("FindDifferences: a set's pictures did not load, set left out of the menu");
    if (i < levelItems.size() && levelItems[i]) levelItems[i]->gameObject()->SetActive(false);
}

void FindDifferencesController::Restart() {
    if (auto* view = View(); view && view->Game) StartGame(view->Game->BasePreset, view->Game->Difficulty, true);
}

// The game object is switched off but keeps its BasePreset and Difficulty, which is what lets the
// replay button call Restart. DifficultyRoot needs no call here, as StartGame has already hidden
// it.
void FindDifferencesController::ShowWin() {
    FindDifferencesView* v = View();
    if (v->Game) v->Game->gameObject()->SetActive(false);
    if (v->Main) v->Main->SetActive(false);
    if (v->Win) v->Win->SetActive(true);
    if (v->Loss) v->Loss->SetActive(false);
}

void FindDifferencesController::ShowLoss() {
    FindDifferencesView* v = View();
    if (v->Game) v->Game->gameObject()->SetActive(false);
    for (auto* p : {&v->Main, &v->DifficultyRoot, &v->Win})
        if (*p) (*p)->SetActive(false);
    if (v->Loss) v->Loss->SetActive(true);
}

void FindDifferencesController::ShowDifficulty() {
    FindDifferencesView* v = View();
    if (v->Game) v->Game->gameObject()->SetActive(false);
    for (auto* p : {&v->Main, &v->Win, &v->Loss})
        if (*p) (*p)->SetActive(false);
    if (v->DifficultyRoot) v->DifficultyRoot->SetActive(true);
}

// Unlike the win and loss panels, going back to the menu also releases the game, provided it was
// ever given a set. Clearing scrolledOnce_ makes OnUpdate work out the visible tiles afresh.
void FindDifferencesController::ShowMainMenu() {
    FindDifferencesView* v = View();
    if (v->Game && v->Game->BasePreset) v->Game->Release();
    if (v->Game) v->Game->gameObject()->SetActive(false);
    for (auto* p : {&v->DifficultyRoot, &v->Win, &v->Loss})
        if (*p) (*p)->SetActive(false);
    if (v->Main) v->Main->SetActive(true);
    scrolledOnce_ = false;
}

void FindDifferencesController::ShowPopupDisconnect() {
    if (!PopupManager::IsAlive()) return;
    if (auto* popup = PopupManager::Instance()->GetRegisteredPopup<PopupDisconnectView>()) popup->Show("", "");
}

// The tests run in order: a win panel returns to the menu, a running game asks first, and an open
// difficulty choice returns to the menu. With none of these showing, the scene itself is left.
void FindDifferencesController::OnBtnBack() {
    FindDifferencesView* v = View();
    if (v->Win && v->Win->activeSelf()) {
        ShowMainMenu();
    } else if (v->Game && v->Game->gameObject()->activeSelf()) {
        auto* exit = PopupManager::IsAlive() ? PopupManager::Instance()->GetRegisteredPopup<PopupMiniGameExitView>() : nullptr;
        // Without a registered exit popup the press is dropped and the game goes on.
        if (!exit) return;
        Engine::Ref<FindDifferencesController> self(this);
        exit->Show([self](bool leave) {
            if (auto* c = self.get(); c && leave) c->ShowMainMenu();
        });
    } else if (!v->DifficultyRoot || !v->DifficultyRoot->activeSelf()) {
        if (SceneLoader::IsAlive()) SceneLoader::Instance()->LoadOldScene();
    } else {
        ShowMainMenu();
    }
}

// The scroll position is ignored; visibility is worked out anew from each tile's rectangle and the
// camera. Tiles hidden by DropSet fail the activeInHierarchy test.
void FindDifferencesController::OnScrollChange(Engine::Vector2) {
    visibleItems.clear();
    for (size_t i = 0; i < levelItems.size(); ++i) {
        auto* tile = levelItems[i].get();
        if (!tile || !tile->gameObject()->activeInHierarchy() || !tile->rectTransform) continue;
        if (!RendererExtensions::IsVisibleFrom(tile->rectTransform.get(), camera.get())) continue;
        visibleItems.push_back(tile);
        // Also asks for the three tiles after each visible one. With tiles 2 to 4 in view, tiles 2
        // to 7 are requested; the repeats are cheap, as LoadItem returns early for a preview that
        // is in progress or done.
        for (size_t k = i; k <= i + 3 && k < levelItems.size(); ++k) LoadItem(levelItems[k].get());
    }
}

// Called repeatedly for the same tile, from scrolling and from every frame, so it must cost little
// when there is nothing to do. Packed sets have no PreviewWeb and return at once.
void FindDifferencesController::LoadItem(FindDifferencesMainItem* tile) {
    if (!tile || !tile->PreviewWeb) return;
    const DownloadStatus s = tile->PreviewWeb->Status();
    if (s == DownloadStatus::InProgress || s == DownloadStatus::Success) {
        // Covers a preview that finished without reaching this tile: while the loading mark is
        // still on, the picture is put in. SetTilePicture then turns the mark off, which ends the
        // repeats.
        if (s == DownloadStatus::Success && tile->Loading && tile->Loading->activeSelf())
            SetTilePicture(tile, tile->PreviewWeb->SpriteResult());
        return;
    }
    // Holds back retries after a failure: one at time 12.0 blocks new attempts until 13.0. Without
    // it, the polling in OnUpdate would start a request every frame while offline.
    if (Engine::Time::time() < tile->NextTimeDownloadPreview) return;
    if (tile->Loading) tile->Loading->SetActive(true);
    Engine::Ref<FindDifferencesMainItem> t(tile);
    Engine::Ref<FindDifferencesController> self(this);
    tile->PreviewWeb->Load([self, t](DownloadStatus status, Utils::SpriteWebItem::SpritePtr picture) {
        auto* c = self.get();
        auto* item = t.get();
        if (!c || !item) return;
        if (status == DownloadStatus::Success) c->SetTilePicture(item, picture);
        else item->NextTimeDownloadPreview = Engine::Time::time() + 1;
    });
}

void FindDifferencesController::OnUpdate() {
    FindDifferencesView* v = View();
    // Popups come first: the press reaches OnBtnBack only when CloseUpperPopup returns false.
    if (BackKey::Pressed() && !BackKey::CloseUpperPopup()) OnBtnBack();
    // The list reports its first layout once the tiles stand.
    if (!scrolledOnce_ && !levelItems.empty() && v->Main && v->Main->activeInHierarchy()) {
        scrolledOnce_ = true;
        OnScrollChange({});
    }
    if (v->Game && v->Game->IsEditMode) return;
    // Retries failed previews of visible tiles without waiting for a scroll. The loop walks a
    // copy, so a change to visibleItems during a call cannot break the iteration.
    for (auto& tile : std::vector<Engine::Ref<FindDifferencesMainItem>>(visibleItems)) LoadItem(tile.get());
}

// --- the scene ---

void FindDifferencesController::BuildLoupeTemplate(Engine::GameObject& root) {
    Engine::EnsureRectTransform(&root)->sizeDelta = {64, 64};
    auto* icon = root.AddComponent<Engine::Image>();
    icon->sprite = Engine::Resources::Load<Engine::Sprite>("Sprites/FindDifferences/Loupe");
    // Alpha 0 keeps the icon invisible until its colour is changed.
    icon->color = Engine::Color(1, 1, 1, 0);
    auto* loupe = root.AddComponent<LoupeController>();
    loupe->Icon = icon;
}

void FindDifferencesController::BuildScene(Engine::Scene& scene) {
    using namespace MenuUi;
    MiniGameUi::Screen screen = MiniGameUi::MakeScreen(scene.name());
    Engine::GameObject* root = screen.root;
    // The root stays inactive while the tree is built and is switched on by the last statement, so
    // components start with their views and references already set.
    root->SetActive(false);
    auto* view = root->AddComponent<FindDifferencesView>();
    auto* controller = root->AddComponent<FindDifferencesController>();
    controller->_view = view;
    view->Canvas = screen.canvas;

    Engine::GameObject* preloaderGo = Engine::GameObject::Create("FindDifferencesPreloader");
    // The preloader lives on an object of its own, outside the inactive root.
    controller->preloader = preloaderGo->AddComponent<FindDifferencesPreloader>();

    // The local sets, in order.
    for (int n = 1; n <= FindDifferencesPreloader::indexStart; ++n)
        if (auto set = PresetAssets::Load<FindDifferencesPreset>("Presets/MiniGames/FindDifferences/Set " + std::to_string(n)))
            view->Presets.push_back(set);

    // The menu of sets.
    Engine::GameObject* main = Node("Main", root, {0, -20}, {1200, 560});
    LocalizedLabel("Choose", main, {0, 200}, {1000, 70}, "lbl_differences_choose", 40);
    PictureGameUi::TileList list = PictureGameUi::MakeTileList(main);
    auto* scroll = list.scroll;
    Engine::GameObject* content = list.content;
    view->Scroll = scroll;
    view->ScrollRectTransform = scroll->GetComponent<Engine::RectTransform>();
    Engine::GameObject* tileGo = Engine::GameObject::Build("LevelButton", [](Engine::GameObject& go) {
        PictureGameUi::MakeTileBack(go, {kTileW, kTileH});
        auto* item = go.AddComponent<FindDifferencesMainItem>();
        go.AddComponent<TileButton>()->item = item;
        item->preview = Box("Preview", &go, {0, 0}, {kTileW - 26, kTileH - 26}, Engine::Color::White());
        // The picture lets taps through to the tile behind it, where TileButton sits.
        item->preview->raycastTarget = false;
        item->preview->preserveAspect = true;
        Engine::Image* loading = Box("Loading", &go, {0, 0}, {90, 90}, Engine::Color::White());
        ShowIcon(loading, "Star")->raycastTarget = false;
        item->Loading = loading->gameObject();
    }, content);
    // The template itself is never shown; BuildTiles switches on each copy and gives it its
    // action.
    tileGo->SetActive(false);
    auto* tile = tileGo->GetComponent<FindDifferencesMainItem>();
    view->LevelButtonTemplate = tile;
    view->Main = main;

    // The difficulty choice.
    Engine::GameObject* difficulty = Node("DifficultyRoot", root, {0, -30}, {1000, 520});
    LocalizedLabel("Choose", difficulty, {0, 200}, {900, 70}, "lbl_differences_difficulty", 40);
    struct Choice {
        const char* name;
        const char* key;
        const char* skin;
        const char* icon;
        void (FindDifferencesController::*handler)();
    };
    const Choice choices[] = {
        {"BtnEasy", "lbl_difficulty_easy", "Green", "Star", &FindDifferencesController::SelectDifficultyEasy},
        {"BtnMedium", "lbl_difficulty_medium", "Yellow", "Star Blue", &FindDifferencesController::SelectDifficultyMedium},
        {"BtnHard", "lbl_difficulty_hard", "Pink", "Star Pink", &FindDifferencesController::SelectDifficultyHard}};
    for (int i = 0; i < 3; ++i) {
        // The centres fall at x = -300, 0 and 300; at 250 wide, the buttons stand 50 apart.
        Engine::Button* b = MakeButton(choices[i].name, difficulty, {-300.0f + 300.0f * i, 20}, {250, 240}, kButton, "");
        SkinButton(b, choices[i].skin);
        ShowIcon(Box("Icon", b->gameObject(), {0, 40}, {100, 100}, Engine::Color::White()), choices[i].icon)
            ->raycastTarget = false;
        LocalizedLabel("Label", b->gameObject(), {0, -65}, {240, 60}, choices[i].key, 34, ButtonInk(choices[i].skin))
            ->Text()
            ->raycastTarget = false;
        b->gameObject()->AddComponent<SoundButton>();
        WorldUi::OnTap(b, controller, choices[i].handler);
    }
    difficulty->SetActive(false);
    view->DifficultyRoot = difficulty;

    // The game: two pictures side by side in their windows.
    Engine::GameObject* gamePanel = Node("Game", root, {0, -40}, {1240, 560});
    gamePanel->SetActive(false);
    auto* gameView = gamePanel->AddComponent<FindDifferencesGameView>();
    MiniGameUi::MakeTopBar(screen, "lbl_differences_title", gameView);
    auto* game = gamePanel->AddComponent<FindDifferencesGameController>();
    game->_view = gameView;
    game->FindDifferencesController = controller;
    game->Game = gamePanel;
    view->Game = game;
    // Each frame is 20 larger than its window, so 600 wide; centred at -305 and 305, the two leave
    // 10 between them.
    const Engine::Vector2 window{580, 435};
    Engine::GameObject* pictures = Node("Pictures", gamePanel, {0, 0}, {1240, 460});
    auto* move = pictures->AddComponent<FindDifferencesMovementContoller>();
    for (int k = 0; k < 2; ++k) {
        Engine::Image* frame = Box(k == 0 ? "Frame1" : "Frame2", pictures, {k == 0 ? -305.0f : 305.0f, 0},
                                   {window.x + 20, window.y + 20}, Engine::Color::White());
        ApplySkin(frame, "Panel");
        frame->raycastTarget = false;
        Engine::GameObject* win = Node(k == 0 ? "Window1" : "Window2", frame->gameObject(), {0, 0}, window);
        // Clips the picture to its window, so parts moved or scaled beyond 580 by 435 do not cover
        // the frame or the other picture.
        win->AddComponent<Engine::RectMask2D>();
        Engine::Image* img = Box(k == 0 ? "Img1" : "Img2", win, {0, 0}, window, Engine::Color::White());
        auto* hit = img->gameObject()->AddComponent<FindDifferencesPicture>();
        hit->Game = game;
        hit->IsFirst = k == 0;
        (k == 0 ? game->Img1 : game->Img2) = img;
        (k == 0 ? move->img1 : move->img2) = img->GetComponent<Engine::RectTransform>();
        // One window is enough for the movement code, since both have the same size.
        if (k == 0) move->rootImgRect = win->GetComponent<Engine::RectTransform>();
    }
    Engine::Image* countPlate = Box("CountPlate", screen.canvas, {330, 312}, {200, 64}, kPanel);
    ApplySkin(countPlate, "Panel");
    game->CountText = Label("Count", countPlate->gameObject(), {0, 0}, {190, 60}, "0/0", 34);
    game->CountText->alignment = Engine::TextAnchor::MiddleCenter;
    countPlate->gameObject()->SetActive(false);
    // The follower sits on the plate's parent, not on the plate: the plate starts inactive, and a
    // component on it would get no LateUpdate to switch it on.
    auto* follow = countPlate->transform().parent()->gameObject()->AddComponent<CountFollower>();
    follow->panel = gamePanel;
    follow->plate = countPlate->gameObject();
    view->EditMode = Node("EditMode", root, {0, 0}, {10, 10});
    view->EditMode->SetActive(false);

    Engine::Ref<FindDifferencesController> self(controller);
    // Turns a member handler into a plain callback for the result panels, which does nothing once
    // the controller is gone.
    auto call = [self](void (FindDifferencesController::*handler)()) {
        return [self, handler] {
            if (auto* c = self.get()) (c->*handler)();
        };
    };
    view->Win = MiniGameUi::MakeResultPanel("Win", root, "lbl_win_title", true,
                                            {"BtnRevert", "lbl_btn_replay", call(&FindDifferencesController::Restart)},
                                            {"BtnMenu", "lbl_btn_menu", call(&FindDifferencesController::ShowMainMenu)},
                                            gameView->WinPanelItemsForHide);
    // The win panel's stock picture, if it has one, gives way to a preview image.
    if (Engine::Transform* star = view->Win->transform().Find("Picture")) star->gameObject()->SetActive(false);
    view->WinPreview = Box("WinPreview", view->Win.get(), {0, 20}, {200, 150}, Engine::Color::White());
    view->WinPreview->preserveAspect = true;
    view->WinPreview->raycastTarget = false;
    view->Loss = MiniGameUi::MakeResultPanel("Loss", root, "lbl_loose_title", false,
                                             {"BtnRevert", "lbl_btn_replay", call(&FindDifferencesController::Restart)},
                                             {"BtnMenu", "lbl_btn_menu", call(&FindDifferencesController::ShowMainMenu)},
                                             gameView->LoosePanelItemsForHide);
    WorldUi::OnTap(screen.back, controller, &FindDifferencesController::OnBtnBack);
    Engine::Resources::Instantiate(PopupDisconnectView::TemplatePath, MiniGameUi::MakePopups());
    root->SetActive(true);
}

}  // namespace Project::App
