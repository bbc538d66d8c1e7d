/*
 * Plays one gomoku game and handles zooming and dragging the board. Play stops what was running
 * and starts GameRoutine, a loop that takes a move from a tap (clickVector), a hint (hintVector)
 * or GomokuAI and passes it to TryPlayNote. The position lives in stageNotes, which the win and
 * tie checks read; the cells' icons just show it. A win first plays WinAnimation, then the loop
 * calls TryEndGame, and EndGame has the menu show the result. The coroutine handles are shared
 * state: they must be stopped before a new game starts.
 */
#include "minigames/gomoku/GomokuGameController.h"

#include <algorithm>
#include <cmath>

#include "core/MyExtensions.h"
#include "core/SoundController.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"
#include "minigames/gomoku/GomokuController.h"

namespace Project::App {

// The pointer leads into Difficulties, so it holds only while that list is unchanged. Null means
// the strength is not listed, and GameRoutine then gives up the game.
const GomokuDifficulty* GomokuPreset::GetDifficulty(AIDifficulty ai) const {
    for (const auto& d : Difficulties)
        if (d.aiDifficulty == ai) return &d;
    return nullptr;
}

namespace {
constexpr float kMaxScale = 5;
constexpr float kBlinkPhase = 0.2f;
// Even, so that the last phase is a fade in and the stones end up visible.
constexpr int kBlinkPhases = 10;
}  // namespace

void GomokuGameController::OnCreate() {
    UIGameController<GomokuGameView>::OnCreate();
    GomokuGameView* view = View();
    if (view && view->Board) {
        Engine::Ref<GomokuGameController> self(this);
        int i = 0;
        // Inactive cells are included, since the board's area is still hidden when the screen is
        // built. Cell i gets column i % kSize and row i / kSize, so cell kSize + 2 is x 2, y 1.
        for (GomokuCell* cell : view->Board->gameObject()->GetComponentsInChildren<GomokuCell>(true)) {
            if (i >= kSize * kSize) break;
            cell->x = i % kSize;
            cell->y = i / kSize;
            cell->OnClick = [self](int x, int y) {
                if (auto* c = self.get()) c->SelectCell(x, y);
            };
            cells[static_cast<size_t>(cell->x)][static_cast<size_t>(cell->y)] = cell;
            ++i;
        }
    }
    GomokuAI::Init(stageSize);
}

Engine::Image* GomokuGameController::IconAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= kSize || y >= kSize) return nullptr;
    GomokuCell* cell = cells[static_cast<size_t>(x)][static_cast<size_t>(y)].get();
    return cell ? cell->Icon.get() : nullptr;
}

// --- starting ---

void GomokuGameController::Play(GameMode gameMode, bool isRestart, AIDifficulty difficulty) {
    // Neither the first game nor a replay brings up the popup.
    if (!isRestart && startGameCount > 0) ShowRandomPopupYouNeed(nullptr);
    // The cast goes by number, so both enums must give the same strength the same value.
    NewConstraints(TaskGoalType::Gomoku, static_cast<MiniGameDifficulty>(difficulty));
    mode = gameMode;
    dificulty = difficulty;
    SetBoardScale(MinScale());
    if (GomokuGameView* view = View(); view && view->Board) view->Board->anchoredPosition = {0, 0};
    // The old loop must stop before the new one starts, else two routines would place stones on
    // the same stage.
    StopRoutines();
    StopTimer();
    gameRoutine_ = StartCoroutine(GameRoutine(this));
    ++startGameCount;
}

void GomokuGameController::StopRoutines() {
    StopCoroutine(gameRoutine_);
    gameRoutine_ = {};
    StopCoroutine(winRoutine_);
    winRoutine_ = {};
    StopHintBlink();
}

void GomokuGameController::StopGame() {
    // Asked before StopRoutines clears the handles. Leave is for a game cut short, not for one
    // that has already ended.
    const bool running = IsRunning() || IsWinAnimationPlaying();
    StopRoutines();
    if (running) Leave();
}

// Only notes the tap; GameRoutine picks it up on its next pass for a human turn. A tap during the
// computer's pause is therefore kept until then, and a later tap replaces it.
void GomokuGameController::SelectCell(int x, int y) { clickVector = {x, y}; }

bool GomokuGameController::CheckTie() const {
    for (const auto& column : stageNotes)
        for (GomokuNote n : column)
            if (n == GomokuNote::None) return false;
    return true;
}

// --- stones and the hint ---

bool GomokuGameController::TryPlayNote(int x, int y, bool isBlack, bool isHint) {
    // The result is true just for a stone that counts. A refused cell and a hint both give false,
    // which keeps the turn with the same side in GameRoutine.
    if (x < 0 || y < 0 || x >= kSize || y >= kSize) return false;
    if (stageNotes[static_cast<size_t>(x)][static_cast<size_t>(y)] != GomokuNote::None) return false;
    Engine::Image* icon = IconAt(x, y);
    if (icon) {
        icon->sprite = isBlack ? playerBlackIcon : playerWhiteIcon;
        icon->color = Engine::Color::White();
        icon->gameObject()->SetActive(true);
    }
    if (SoundController::IsAlive()) SoundController::Instance()->PlayRandomClip();
    // A hint draws the stone but leaves stageNotes empty there, so the player can still tap that
    // cell or another.
    if (isHint) {
        StopHintBlink();
        hintImage = icon;
        if (icon) hintRoutine_ = StartCoroutine(HintBlink(this, icon));
        if (GomokuGameView* view = View(); view && view->HintRing && icon) {
            view->HintRing->transform().set_position(icon->transform().position());
            view->HintRing->gameObject()->SetActive(true);
        }
        return false;
    }
    if (hintImage || !hintRoutine_.IsDone()) {
        // Saved first, because StopHintBlink clears hintImage. Wherever the next real stone goes,
        // the hint ends: a hinted stone on another cell is hidden, and the played one gets its
        // full opacity back, as the blink may have left it half faded.
        Engine::Image* hinted = hintImage.get();
        StopHintBlink();
        if (hinted && hinted != icon) hinted->gameObject()->SetActive(false);
        if (icon) icon->color = Engine::Color::White();
        ApplyHint();
    }
    stageNotes[static_cast<size_t>(x)][static_cast<size_t>(y)] = isBlack ? GomokuNote::Black : GomokuNote::White;
    return true;
}

void GomokuGameController::StopHintBlink() {
    StopCoroutine(hintRoutine_);
    hintRoutine_ = {};
    hintImage = nullptr;
    if (GomokuGameView* view = View(); view && view->HintRing) view->HintRing->gameObject()->SetActive(false);
}

// Fades in from transparent, period 2 s.
Engine::Routine GomokuGameController::HintBlink(Engine::Ref<GomokuGameController> self, Engine::Ref<Engine::Image> icon) {
    float t = 0;
    while (self && icon) {
        // Opacity runs 0, 0.5, 1, 0.5, 0 at t = 0, 0.5, 1, 1.5, 2.
        icon->color = Engine::Color(1, 1, 1, 1 - std::fabs(std::fmod(t, 2.0f) - 1));
        co_await Engine::WaitForNextFrame();
        t += Engine::Time::deltaTime();
    }
}

bool GomokuGameController::CanUseHint() const {
    return UIGameController<GomokuGameView>::CanUseHint() && blackTurn == playerIsBlack;
}

void GomokuGameController::ShowHint() {
    UIGameController<GomokuGameView>::ShowHint();
    // A hint is worked out at Hard whatever strength was chosen. The setting is shared with the
    // opponent's moves, so it must be put back, else the computer would play at Hard from here on.
    // GameRoutine finds the result in hintVector.
    GomokuAI::difficulty = AIDifficulty::Hard;
    GomokuAI::Play(stageNotes, blackTurn, hintVector.x, hintVector.y);
    GomokuAI::difficulty = dificulty;
}

// --- the game ---

Engine::Routine GomokuGameController::GameRoutine(Engine::Ref<GomokuGameController> self) {
    GomokuGameView* view = self->View();
    for (int x = 0; x < kSize; ++x)
        for (int y = 0; y < kSize; ++y)
            if (Engine::Image* icon = self->IconAt(x, y)) icon->gameObject()->SetActive(false);
    if (view && view->WinLine) view->WinLine->gameObject()->SetActive(false);
    self->winRun_.clear();
    self->blackTurn = true;
    // Drops a tap or hint left from the previous game, which would otherwise be played as the
    // first move.
    self->clickVector = self->hintVector = defaultClickVector;
    bool firstMove = true;
    self->gameResult = GameResult::None;
    self->stageNotes = MakeGomokuStage(kSize);
    const bool single = self->mode == GameMode::Single;
    if (view && view->BonusesWallet) view->BonusesWallet->gameObject()->SetActive(single);
    if (view && view->StatusBarRoot) view->StatusBarRoot->SetActive(single);
    if (single) {
        GomokuAI::difficulty = self->dificulty;
        const GomokuDifficulty* preset = self->Preset.GetDifficulty(self->dificulty);
        // Without a time limit no single game can start: the handle is cleared and the menu comes
        // back, with no result counted.
        if (!preset) {
            Engine::Log::Error("Gomoku: no time for strength " + std::to_string(static_cast<int>(self->dificulty)));
            self->gameRoutine_ = {};
            if (self->Controller) self->Controller->ShowMainMenu();
            co_return;
        }
        self->StartTimer(static_cast<float>(preset->Time));
    } else {
        self->StopTimer();
    }
    // This is the pause after the computer's stone, before the turn passes on. It is zero for the
    // opening stone when the computer plays black; later pauses are drawn anew after each stone.
    float wait = self->playerIsBlack ? Engine::Random::Range(self->minWait, self->maxWait) : 0;

    // The player's stone is her fairy's; the other side's is another fairy's.
    auto [mineIcon, otherIcon] = PickStones();
    self->playerBlackIcon = self->playerIsBlack ? mineIcon : otherIcon;
    self->playerWhiteIcon = self->playerIsBlack ? otherIcon : mineIcon;

    while (self) {
        const bool black = self->blackTurn;
        GomokuPoint placed;
        if (single && black != self->playerIsBlack) {
            if (auto* w = self->Wallet()) w->IsLockUseHint(true);
            // The opening stone goes to the centre without asking the AI.
            GomokuPoint target{kSize / 2, kSize / 2};
            if (!firstMove) GomokuAI::Play(self->stageNotes, black, target.x, target.y);
            if (self->TryPlayNote(target.x, target.y, black, false)) {
                placed = target;
                co_await Engine::WaitForSeconds(wait);
                if (!self) co_return;
                wait = Engine::Random::Range(self->minWait, self->maxWait);
            }
        } else {
            GomokuPoint move = self->clickVector;
            bool isHint = false;
            // A hint goes before a tap made in the same pass, and that tap is dropped below.
            if (!self->hintVector.IsNone()) {
                move = self->hintVector;
                self->hintVector = defaultClickVector;
                isHint = true;
            }
            if (!move.IsNone() && self->TryPlayNote(move.x, move.y, black, isHint)) placed = move;
            self->clickVector = defaultClickVector;
        }
        if (!placed.IsNone()) {
            // The win is checked before the tie, since the stone that fills the board may also
            // complete a run.
            if (GomokuAI::CheckWin(self->stageNotes, black, placed.x, placed.y)) {
                Engine::Coroutine animation = self->PlayWinAnimationWithNone(placed.x, placed.y);
                co_await animation;
                if (!self) co_return;
                self->gameResult = black ? GameResult::BlackWin : GameResult::WhiteWin;
            } else if (self->CheckTie()) {
                self->gameResult = GameResult::Tie;
            }
            self->blackTurn = !black;
            firstMove = false;
            // Back to the player: the hint buttons follow, not only when the panel opens.
            if (single && self->gameResult == GameResult::None && self->IsPlayersTurn()) self->UpdateLockHints();
        }
        if (self->gameResult == GameResult::None) {
            co_await Engine::WaitForNextFrame();
            continue;
        }
        // Judged from the player's side: with playerIsBlack false, WhiteWin gives true. A tie
        // gives false and so ends as not won.
        const bool isWin = self->gameResult == GameResult::BlackWin   ? self->playerIsBlack
                           : self->gameResult == GameResult::WhiteWin ? !self->playerIsBlack
                                                                      : false;
        // Cleared before the call because EndGame stops gameRoutine_, which would otherwise be the
        // very routine that is running here.
        self->gameRoutine_ = {};
        self->TryEndGame(isWin, true);
        co_return;
    }
}

std::pair<std::shared_ptr<Engine::Sprite>, std::shared_ptr<Engine::Sprite>> GomokuGameController::PickStones() {
    auto& models = PresetsData::Instance()->Models;
    std::shared_ptr<ModelPreset> mine = PresetsData::Instance()->CurrentPreset();
    if (!mine && !models.empty()) mine = models.front();
    std::shared_ptr<ModelPreset> other;
    // A copy is shuffled, so the order of Models stays as it was. The first model of another Type
    // than the player's is taken; if there is none, the second sprite is null.
    auto shuffled = models;
    MyExtensions::ShuffleList(shuffled);
    for (auto& m : shuffled)
        if (m && m != mine && (!mine || m->Type != mine->Type)) {
            other = m;
            break;
        }
    return {mine ? mine->GomokuIcon.GetAsset() : nullptr, other ? other->GomokuIcon.GetAsset() : nullptr};
}

Engine::Coroutine GomokuGameController::PlayWinAnimationWithNone(int x, int y) {
    StopCoroutine(winRoutine_);
    winRoutine_ = StartCoroutine(WinAnimation(this, x, y));
    return winRoutine_;
}

// Ten phases of 0.2 s: the run fades out and back in five times, then stays.
Engine::Routine GomokuGameController::WinAnimation(Engine::Ref<GomokuGameController> self, int x, int y) {
    self->SetBoardScale(self->MinScale());
    GomokuGameView* view = self->View();
    if (view && view->Board) view->Board->anchoredPosition = {0, 0};
    const bool black = self->stageNotes[static_cast<size_t>(x)][static_cast<size_t>(y)] == GomokuNote::Black;
    int hx = x, hy = y, dx = 0, dy = 0;
    const int n = GomokuAI::GetMaxCombleNum(self->stageNotes, black, x, y, hx, hy, dx, dy);
    self->winRun_.clear();
    std::vector<Engine::Ref<Engine::Image>> stones;
    for (int k = 0; k < n; ++k) {
        // The run is walked back from its head: head (7, 5) with step (1, 0) and n = 5 gives x =
        // 7, 6, 5, 4, 3 in row 5.
        self->winRun_.push_back({hx - k * dx, hy - k * dy});
        stones.push_back(self->IconAt(hx - k * dx, hy - k * dy));
    }
    // The line from the far end to the near one, a little past both.
    Engine::Image* line = view ? view->WinLine.get() : nullptr;
    // front() and back() need at least one stone in the run; the animation is started only after
    // CheckWin has found a win.
    const GomokuPoint first = self->winRun_.front(), last = self->winRun_.back();
    GomokuCell* firstCell = self->cells[static_cast<size_t>(first.x)][static_cast<size_t>(first.y)].get();
    GomokuCell* lastCell = self->cells[static_cast<size_t>(last.x)][static_cast<size_t>(last.y)].get();
    if (line && firstCell && lastCell) {
        auto* a = firstCell->GetComponent<Engine::RectTransform>();
        auto* b = lastCell->GetComponent<Engine::RectTransform>();
        auto* rt = line->GetComponent<Engine::RectTransform>();
        if (a && b && rt) {
            const Engine::Vector2 from = a->anchoredPosition, to = b->anchoredPosition;
            const Engine::Vector2 d = to - from;
            rt->anchoredPosition = (from + to) * 0.5f;
            // Centre to centre plus one cell, so half a cell sticks out at each end. Five stones
            // in a row with cells of 40 give 160 + 40 = 200, on a diagonal about 226 + 40 = 266.
            rt->sizeDelta = {d.Magnitude() + a->sizeDelta.x, rt->sizeDelta.y};
            const float degrees = std::atan2(d.y, d.x) * 180.0f / 3.14159265f;
            line->transform().set_localEulerAngles({0, 0, degrees});
            line->color = Engine::Color(1, 1, 1, 0);
            line->gameObject()->SetActive(true);
        }
    }
    float shown = 0;
    for (int phase = 0; phase < kBlinkPhases && self; ++phase) {
        for (float t = 0; self && t < kBlinkPhase; t += Engine::Time::deltaTime()) {
            const float k = t / kBlinkPhase;
            // A quarter into a phase the stones are at 0.75 when fading out and 0.25 when fading
            // in. The line does not blink: it fades in once over 0.4 s.
            const float alpha = phase % 2 == 0 ? 1 - k : k;
            for (auto& s : stones)
                if (s) s->color = Engine::Color(1, 1, 1, alpha);
            if (line) line->color = Engine::Color(1, 1, 1, std::min(1.0f, shown / 0.4f));
            co_await Engine::WaitForNextFrame();
            shown += Engine::Time::deltaTime();
        }
    }
    if (!self) co_return;
    // The last frame of the loop stops just short of full opacity, so it is set here.
    for (auto& s : stones)
        if (s) s->color = Engine::Color::White();
    if (line) line->color = Engine::Color::White();
}

void GomokuGameController::EndGame(bool isWin) {
    StopTimer();
    StopCoroutine(gameRoutine_);
    gameRoutine_ = {};
    StopHintBlink();
    if (!Controller) return;
    if (isWin) Controller->ShowWin();
    else Controller->ShowLose();
}

// Acts as the back button, so from a result panel it leads to the main menu.
void GomokuGameController::OnClosePopupGetReward() {
    if (Controller) Controller->OnBtnBack();
}

// --- panning and zoom ---

float GomokuGameController::MinScale() const {
    GomokuGameView* view = View();
    if (!Canvas || !view || !view->Board) return 1;
    const Engine::Vector2 area = Canvas->size(), board = view->Board->sizeDelta;
    // Guards the division below against a rect that has no size yet. A 600 by 600 board in an area
    // 700 wide and 500 high gets min(0.83, 1.17) = 0.83.
    if (board.x <= 0 || board.y <= 0 || area.y <= 0) return 1;
    // The whole board in sight: by its height, and by its width in a tall window.
    return std::min(area.y / board.y, area.x / board.x);
}

float GomokuGameController::BoardScale() const {
    GomokuGameView* view = View();
    return view && view->Board ? view->Board->transform().localScale().x : 1;
}

void GomokuGameController::SetBoardScale(float scale) {
    GomokuGameView* view = View();
    if (view && view->Board) view->Board->transform().set_localScale({scale, scale, 1});
}

float GomokuGameController::maxOffsetX() const {
    GomokuGameView* view = View();
    if (!Canvas || !view || !view->Board) return 0;
    // Half of what sticks out, as the board is centred: 600 wide at scale 2 in an area of 460 may
    // move (1200 - 460) / 2 = 370 either way. A board that fits gets 0.
    return std::max(0.0f, (view->Board->sizeDelta.x * BoardScale() - Canvas->size().x) / 2);
}

float GomokuGameController::maxOffsetY() const {
    GomokuGameView* view = View();
    if (!Canvas || !view || !view->Board) return 0;
    return std::max(0.0f, (view->Board->sizeDelta.y * BoardScale() - Canvas->size().y) / 2);
}

void GomokuGameController::OnDrag(const Engine::PointerEventData& pointer) {
    GomokuGameView* view = View();
    if (!view || !view->Board || !Canvas) return;
    // At the smallest zoom there is nothing to drag; the small margin absorbs float rounding. Two
    // fingers are left to the zoom in OnUpdate.
    if (BoardScale() <= MinScale() + 1e-4f || Engine::Input::touchCount() > 1) return;
    const float dpi = Engine::Screen::dpi() > 0 ? Engine::Screen::dpi() : 96;
    // Dividing by the dpi makes the move follow the finger's real distance: 16 pixels at 160 dpi
    // are a tenth of an inch and move the board by Speed / 10.
    const Engine::Vector2 move = pointer.delta * (Speed / dpi);
    Engine::Vector2 p = view->Board->anchoredPosition;
    p.y = std::clamp(p.y + move.y, -maxOffsetY(), maxOffsetY());
    if (view->Board->sizeDelta.x * BoardScale() > Canvas->size().x)
        p.x = std::clamp(p.x + move.x, -maxOffsetX(), maxOffsetX());
    view->Board->anchoredPosition = p;
}

void GomokuGameController::OnScroll(const Engine::PointerEventData& pointer) {
    // std::clamp needs its bounds in order, so MinScale() must not exceed kMaxScale.
    SetBoardScale(std::clamp(BoardScale() + pointer.scrollDelta.y * 0.1f, MinScale(), kMaxScale));
}

void GomokuGameController::OnUpdate() {
    GomokuGameView* view = View();
    if (!view || !view->Board || !Canvas) return;
    if (view->TurnPlate) {
        const bool on = IsRunning() && !IsWinAnimationPlaying() && gameResult == GameResult::None;
        if (view->TurnPlate->activeSelf() != on) view->TurnPlate->SetActive(on);
        if (on && view->TurnStone) view->TurnStone->sprite = blackTurn ? playerBlackIcon : playerWhiteIcon;
    }
    // Two fingers: the board follows the change of their distance.
    if (Engine::Input::touchCount() == 2) {
        const Engine::Touch a = Engine::Input::GetTouch(0), b = Engine::Input::GetTouch(1);
        // Taking off each finger's last movement gives the earlier distance. Fingers going from
        // 300 to 332 pixels apart at 160 dpi add 32 / 160 = 0.2 to the scale.
        const float before = Engine::Vector2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
        const float now = Engine::Vector2::Distance(a.position, b.position);
        const float dpi = Engine::Screen::dpi() > 0 ? Engine::Screen::dpi() : 96;
        SetBoardScale(std::max(MinScale(), BoardScale() - (before - now) / dpi));
    }
    // Ease back inside the allowed offsets.
    const Engine::Vector2 p = view->Board->anchoredPosition;
    const bool wide = view->Board->sizeDelta.x * BoardScale() > Canvas->size().x;
    const Engine::Vector2 target{wide ? std::clamp(p.x, -maxOffsetX(), maxOffsetX()) : 0.0f,
                                 std::clamp(p.y, -maxOffsetY(), maxOffsetY())};
    // A frame of 1/60 s covers a third of the way back. From 0.05 s on the cap of 1 puts the board
    // right on the target, where a larger factor would overshoot it. A board narrower than the
    // area is drawn to the centre.
    const float k = std::min(1.0f, Engine::Time::deltaTime() * 20);
    view->Board->anchoredPosition = p + (target - p) * k;
}

}  // namespace Project::App
