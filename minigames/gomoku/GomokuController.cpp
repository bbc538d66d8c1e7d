/*
 * Drives the gomoku menu and builds the whole screen in code. BuildScene puts the view, the menu
 * and the game on one root and ties the buttons to the menu's handlers. A choice of mode or
 * strength ends in StartGame, which hands over to GomokuGameController::Play; the game calls back
 * through ShowWin, ShowLose or ShowMainMenu. ShowOnly switches the panels for both sides. A task
 * goal from the scene loader can skip the menu and start a game directly.
 */
#include "minigames/gomoku/GomokuController.h"

#include "core/SceneLoader.h"
#include "core/SoundButton.h"
#include "core/menus/BackKey.h"
#include "core/menus/MenuUi.h"
#include "engine/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "minigames/MiniGamePopups.h"
#include "minigames/MiniGameUi.h"
#include "world/TaskGoalPreset.h"
#include "world/WorldUi.h"

namespace Project::App {

void GomokuController::OnBtnOnePlayer() {
    GomokuView* view = View();
    if (!view) return;
    if (view->Main) view->Main->SetActive(false);
    if (view->Difficulty) view->Difficulty->SetActive(true);
}

void GomokuController::StartGame(GameMode mode, bool isRestart, AIDifficulty difficulty) {
    GomokuView* view = View();
    if (!view || !view->GameController) return;
    // This has to come before the lines below: it hides the board's area too, and it turns off the
    // bonus panel and status bar that GameRoutine turns on for a single game.
    ShowOnly(nullptr);
    if (view->GameRoot) view->GameRoot->SetActive(true);
    view->GameController->Play(mode, isRestart, difficulty);
    // Kept for Retry, which starts the same game with isRestart set, so Play skips its random
    // popup.
    oldMode = mode;
    oldDifficulty = difficulty;
}

// With a null panel no set member compares equal, so the loop turns the panels off. The game
// itself is not stopped here; OnBtnBack calls StopGame for that.
void GomokuController::ShowOnly(Engine::GameObject* panel) {
    GomokuView* view = View();
    if (!view) return;
    if (view->GameRoot) view->GameRoot->SetActive(false);
    for (auto* p : {&view->Main, &view->Difficulty, &view->Win, &view->Lose})
        if (*p) (*p)->SetActive(p->get() == panel);
    // The bonus panel and the timer belong to a game against the computer.
    if (GomokuGameView* board = view->GameController ? view->GameController->View() : nullptr) {
        if (board->BonusesWallet) board->BonusesWallet->gameObject()->SetActive(false);
        if (board->StatusBarRoot) board->StatusBarRoot->SetActive(false);
    }
}

void GomokuController::ShowMainMenu() { ShowOnly(View() ? View()->Main.get() : nullptr); }
void GomokuController::ShowWin() { ShowOnly(View() ? View()->Win.get() : nullptr); }
void GomokuController::ShowLose() { ShowOnly(View() ? View()->Lose.get() : nullptr); }

bool GomokuController::IsBoardShown() const {
    GomokuView* view = View();
    return view && view->GameRoot && view->GameRoot->activeSelf();
}

// Three cases, tried in order: a game on the board asks before leaving, the main menu leaves the
// scene, and the strength or result panels go back to the main menu.
void GomokuController::OnBtnBack() {
    GomokuView* view = View();
    if (!view) return;
    if (IsBoardShown()) {
        auto* exit = PopupManager::IsAlive() ? PopupManager::Instance()->GetRegisteredPopup<PopupMiniGameExitView>()
                                             : nullptr;
        if (!exit) return;
        Engine::Ref<GomokuController> self(this);
        exit->Show([self](bool leave) {
            auto* c = self.get();
            // The answer comes later, when the controller may be gone or the game may have ended
            // by itself. In the second case a result panel has replaced the board and must stay,
            // so a late yes is ignored.
            if (!c || !leave || !c->IsBoardShown()) return;
            c->ShowMainMenu();
            if (auto* game = c->View()->GameController.get()) game->StopGame();
        });
        return;
    }
    if (view->Main && view->Main->activeSelf()) {
        if (SceneLoader::IsAlive()) SceneLoader::Instance()->LoadOldScene();
        return;
    }
    ShowMainMenu();
}

// The back key closes the upper popup first, else acts as the back button.
void GomokuController::OnUpdate() {
    if (BackKey::Pressed() && !BackKey::CloseUpperPopup()) OnBtnBack();
}

// Puts the player's own stone on the mode buttons and another fairy's beside it. PickStones may
// give null for either; the picture set in BuildScene then stays.
void GomokuController::_OnEnable() {
    if (GomokuView* view = View()) {
        auto [mine, other] = GomokuGameController::PickStones();
        for (Engine::Image* img : {view->OnePlayerStone.get(), view->TwoPlayersStone1.get()})
            if (img && mine) img->sprite = mine;
        if (view->TwoPlayersStone2 && other) view->TwoPlayersStone2->sprite = other;
    }
    if (!SceneLoader::IsAlive()) return;
    Engine::Ref<GomokuController> self(this);
    // When the loader raises OnClose, a quick task goal with a mini-game preset starts a game
    // against the computer at once; with no such goal the menu stays. The id lets _OnDisable take
    // the handler off, else each new enable would add another.
    loaderCloseId_ = SceneLoader::Instance()->OnClose.Add([self] {
        auto* c = self.get();
        if (!c || c->IsBoardShown()) return;
        auto goal = SceneLoader::Instance()->QuickTaskGoal;
        auto preset = goal ? std::dynamic_pointer_cast<TaskGoalMiniGameBasePreset>(goal->GetPreset()) : nullptr;
        if (!preset) return;
        switch (preset->Difficulty) {
            case MiniGameDifficulty::Easy: c->OnBtnEasyAiDifficulty(); break;
            case MiniGameDifficulty::Medium: c->OnBtnMediumAiDifficulty(); break;
            case MiniGameDifficulty::Hard: c->OnBtnHardAiDifficulty(); break;
            default: break;
        }
    });
}

void GomokuController::_OnDisable() {
    // Moving the callback out first means it runs once, and a new OnClose set by the callback
    // itself is not wiped afterwards.
    auto close = std::move(OnClose);
    OnClose = nullptr;
    if (close) close();
    if (SceneLoader::IsAlive()) SceneLoader::Instance()->OnClose.Remove(loaderCloseId_);
    loaderCloseId_ = 0;
}

void StartGomokuMiniGame() { SceneLoader::Instance()->LoadMiniGame(TaskGoalType::Gomoku); }

// --- the scene ---

namespace {

std::shared_ptr<Engine::Sprite> Stone(const char* fairy) {
    // Stone("Quilla") loads Sprites/Fairies/Quilla/Gomoku.
    return Engine::Resources::Load<Engine::Sprite>(std::string("Sprites/Fairies/") + fairy + "/Gomoku");
}

// The picture lets taps through to the button or cell beneath it. A null sprite is for pictures
// filled in later, such as a cell's icon or the turn stone.
Engine::Image* Picture(const char* name, Engine::GameObject* parent, Engine::Vector2 pos, float size,
                       std::shared_ptr<Engine::Sprite> sprite) {
    using namespace MenuUi;
    Engine::Image* img = Box(name, parent, pos, {size, size}, Engine::Color::White());
    ShowPicture(img, std::move(sprite));
    img->preserveAspect = true;
    img->raycastTarget = false;
    return img;
}

}  // namespace

void GomokuController::BuildScene(Engine::Scene& scene) {
    using namespace MenuUi;
    constexpr int N = GomokuGameController::kSize;
    constexpr float kCell = 40, kBoard = kCell * N;
    MiniGameUi::Screen screen = MiniGameUi::MakeScreen(scene.name());
    Engine::GameObject* root = screen.root;
    // The root stays inactive until the last line of this function: OnCreate numbers the cells
    // under Board and _OnEnable writes to the stone pictures, so both need the finished tree.
    root->SetActive(false);
    auto* view = root->AddComponent<GomokuView>();
    auto* menu = root->AddComponent<GomokuController>();
    menu->_view = view;
    auto* gameView = root->AddComponent<GomokuGameView>();
    MiniGameUi::MakeTopBar(screen, "lbl_gomoku_title", gameView);
    auto* game = root->AddComponent<GomokuGameController>();
    game->_view = gameView;
    game->Controller = menu;
    view->GameController = game;

    // Who plays: one player against the computer, or two on this device.
    using MiniGameUi::Call;
    Engine::GameObject* modes = MiniGameUi::MakeChoicePanel("Main", root, "lbl_gomoku_choose_mode");
    Engine::Button* one = MiniGameUi::MakeChoiceButton("BtnOnePlayer", modes, {-170, 20}, "Green", "lbl_gomoku_one_player");
    view->OnePlayerStone = Picture("Stone", one->gameObject(), {0, 40}, 110, Stone("Quilla"));
    WorldUi::OnTap(one, menu, &GomokuController::OnBtnOnePlayer);
    Engine::Button* two =
        MiniGameUi::MakeChoiceButton("BtnTwoPlayers", modes, {170, 20}, "Yellow", "lbl_gomoku_two_players");
    view->TwoPlayersStone1 = Picture("Stone1", two->gameObject(), {-38, 40}, 96, Stone("Linnet"));
    view->TwoPlayersStone2 = Picture("Stone2", two->gameObject(), {38, 40}, 96, Stone("Yselle"));
    WorldUi::OnTap(two, menu, &GomokuController::OnBtnTwoPlayers);
    view->Main = modes;

    // How strong the computer is.
    view->Difficulty = MiniGameUi::MakeStrengthChoice(
        "Difficulty", root, "lbl_gomoku_choose", Call(menu, &GomokuController::OnBtnEasyAiDifficulty),
        Call(menu, &GomokuController::OnBtnMediumAiDifficulty), Call(menu, &GomokuController::OnBtnHardAiDifficulty));

    // The board's area: from below the top bar to the bottom, the whole width.
    Engine::GameObject* area = Engine::GameObject::Create("GameRoot", root);
    auto* areaRect = Engine::EnsureRectTransform(area);
    areaRect->anchorMin = {0, 0};
    // The top anchor is the middle of the parent, so the top edge stays 262 units above the middle
    // at any height, while the bottom and sides keep a margin of 10.
    areaRect->anchorMax = {1, 0.5f};
    areaRect->set_offsetMin({10, 10});
    areaRect->set_offsetMax({-10, 262});
    // Clips the board when it is zoomed larger than the area. The same rect, kept as Canvas, sets
    // the smallest zoom and how far the board may be dragged.
    area->AddComponent<Engine::RectMask2D>();
    game->Canvas = areaRect;
    Engine::Image* board = Box("Board", area, {0, 0}, {kBoard, kBoard}, Engine::Color::White());
    if (!ShowPicture(board, Engine::Resources::Load<Engine::Sprite>("Sprites/Gomoku/Board"))->sprite)
        board->color = Engine::Color(0.99f, 0.86f, 0.62f, 1);
    board->preserveAspect = false;
    board->gameObject()->AddComponent<GomokuBoardInput>()->Game = game;
    gameView->Board = board->GetComponent<Engine::RectTransform>();
    Engine::Image* ring = Picture("HintRing", board->gameObject(), {0, 0}, kCell * 1.3f,
                                  Engine::Resources::Load<Engine::Sprite>("Sprites/Gomoku/Hint"));
    ring->gameObject()->SetActive(false);
    gameView->HintRing = ring;
    // Row by row from the top left, because OnCreate numbers the cells in the same order. Cell 0
    // has its centre half a cell, 20 units, in from the left and top edges; a larger y is a lower
    // row.
    for (int i = 0; i < N * N; ++i) {
        const int x = i % N, y = i / N;
        const Engine::Vector2 at{-kBoard / 2 + kCell * (x + 0.5f), kBoard / 2 - kCell * (y + 0.5f)};
        Engine::Image* hit = Box(("Cell " + std::to_string(i)).c_str(), board->gameObject(), at, {kCell, kCell},
                                 Engine::Color(1, 1, 1, 0));
        auto* button = hit->gameObject()->AddComponent<Engine::Button>();
        button->targetGraphic = hit;
        auto* cell = hit->gameObject()->AddComponent<GomokuCell>();
        Engine::Image* icon = Picture("Icon", hit->gameObject(), {0, 0}, kCell - 3, nullptr);
        icon->gameObject()->SetActive(false);
        cell->Icon = icon;
        Engine::Ref<GomokuCell> c(cell);
        button->onClick.Add([c] {
            // x, y and OnClick are read at the tap, not now: OnCreate fills them in after this
            // handler is added.
            if (c && c->OnClick) c->OnClick(c->x, c->y);
        });
    }
    Engine::Image* line = Box("WinLine", board->gameObject(), {0, 0}, {kCell * 5, kCell * 0.7f}, Engine::Color::White());
    ShowPicture(line, Engine::Resources::Load<Engine::Sprite>("Sprites/Gomoku/WinLine"));
    line->preserveAspect = false;
    line->raycastTarget = false;
    line->gameObject()->SetActive(false);
    gameView->WinLine = line;
    area->SetActive(false);
    view->GameRoot = area;
    // The plate hangs on the canvas, not in the board's area, so ShowOnly does not reach it; the
    // game's OnUpdate shows and hides it.
    Engine::Image* plate = Box("TurnPlate", screen.canvas, {282, 312}, {84, 76}, kPanel);
    ApplySkin(plate, "Panel");
    gameView->TurnStone = Picture("TurnStone", plate->gameObject(), {0, 0}, 60, nullptr);
    plate->gameObject()->SetActive(false);
    gameView->TurnPlate = plate->gameObject();

    const MiniGameUi::ResultButton replay{"BtnRetry", "lbl_btn_replay", Call(menu, &GomokuController::Retry)};
    const MiniGameUi::ResultButton toMenu{"BtnMenu", "lbl_btn_menu", Call(menu, &GomokuController::ShowMainMenu)};
    view->Win = MiniGameUi::MakeResultPanel("Win", root, "lbl_win_title", true, replay, toMenu,
                                            gameView->WinPanelItemsForHide);
    view->Lose = MiniGameUi::MakeResultPanel("Lose", root, "lbl_loose_title", false, replay, toMenu,
                                             gameView->LoosePanelItemsForHide);
    WorldUi::OnTap(screen.back, menu, &GomokuController::OnBtnBack);
    gameView->BonusesWallet->gameObject()->SetActive(false);
    MiniGameUi::MakePopups();
    root->SetActive(true);
}

}  // namespace Project::App
