/*
 * Runs a round of the game and the markers in it. StartGame shows the small previews, asks the
 * preset for the full pictures and builds one marker pair per stored difference, so entry i of
 * Loupes belongs to entry i of BasePreset->Differences; the authoring edits rely on that match.
 * Taps travel from a marker to OnClickLoupe or from a picture to OnClickImg, and both feed the
 * wrong-tap guard and the idle timer. The last needed find starts a delayed win, and EndGame hands
 * the outcome to the menu or leaves for the room. Without a BasePreset, StartGame only shows the
 * panel.
 */
#include "picturegames/finddifferences/FindDifferencesGameController.h"

#include <algorithm>
#include <cmath>

#include "core/SceneLoader.h"
#include "core/SoundController.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "picturegames/finddifferences/FindDifferencesController.h"

namespace Project::App {

namespace {
float Repeat(float t, float p) { return t - p * std::floor(t / p); }
// A triangle wave that climbs from 0 to l and falls back, with a period of 2 * l. With l = 1, t =
// 0.5 gives 0.5, t = 1 gives 1 and t = 1.5 gives 0.5 again.
float PingPong(float t, float l) { return l - std::fabs(Repeat(t, 2 * l) - l); }
Engine::Color Lerp(Engine::Color a, Engine::Color b, float k) {
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
}
}  // namespace

// --- one marker ---

void LoupeController::Awake() {
    if (!Icon) Icon = GetComponent<Engine::Image>();
    // Climbs to the nearest ancestor that has a game controller; a reference that is already set
    // is kept.
    for (auto* t = transform().parent(); t && !GameController; t = t->parent())
        GameController = t->gameObject()->GetComponent<FindDifferencesGameController>();
}

void LoupeController::SetScale(float v) {
    transform().set_localScale({v, v, v});
    // StopPing returns to defaultScale and the pulse starts from it, so a scale set on the
    // transform alone is lost once a pulse ends.
    defaultScale = v;
}

void LoupeController::SetEnableColor(bool found) {
    if (Icon) Icon->color = found ? EnableColor : DisableColor;
    isOpened = found;
    // A pulse left running would paint the hint colours over the found colour on its next frame.
    // StopPing restores the scale but leaves the colour alone.
    if (found) StopPing();
}

void LoupeController::Ping() {
    // Ends a running pulse first, so that two routines do not drive the same marker and the new
    // one starts from the default scale.
    StopPing();
    pingRoutine_ = StartCoroutine(PingRoutine(this, 0.5f));
}

void LoupeController::StopPing() {
    if (pingRoutine_.IsDone()) return;
    StopCoroutine(pingRoutine_);
    pingRoutine_ = {};
    transform().set_localScale({defaultScale, defaultScale, defaultScale});
}

// Pulses until it is stopped or the marker is gone. With defaultScale 1 and halfCycle 0.5 the
// marker grows from 1 to 2 in half a second and shrinks back in the next, while the colour runs
// from HintColor2 to HintColor and back.
Engine::Routine LoupeController::PingRoutine(Engine::Ref<LoupeController> self, float halfCycle) {
    const float d = self->defaultScale;
    const float m = 2 * d - d;
    for (int i = 0; self; ++i) {
        const Engine::Color from = i % 2 == 0 ? self->HintColor2 : self->HintColor;
        const Engine::Color to = i % 2 == 0 ? self->HintColor : self->HintColor2;
        // The marker can be destroyed during the wait at the end of the body, so self is tested
        // again before each use.
        for (float k = 0; self && k < 1;) {
            k += Engine::Time::deltaTime() / halfCycle;
            // k can pass 1 on the last frame of a half cycle; the clamp keeps the colour from
            // overshooting its target.
            const float c = std::clamp(k, 0.0f, 1.0f);
            if (self->Icon) self->Icon->color = Lerp(from, to, c);
            const float s = d + PingPong(static_cast<float>(i) + k, m);
            self->transform().set_localScale({s, s, s});
            co_await Engine::WaitForNextFrame();
        }
    }
}

void LoupeController::OnPointerClick(Engine::PointerEventData& e) {
    // Pairs made in authoring mode start opened, so a tap on them there does not count as a find.
    if (e.button != Engine::PointerButton::Left || isOpened) return;
    if (auto* g = GameController.get()) g->OnClickLoupe(this);
}

void LoupeController::OnDrag(Engine::PointerEventData& e) {
    if (!IsEditMode) return;
    auto* rt = GetComponent<Engine::RectTransform>();
    auto* parent = rt ? rt->parentRect() : nullptr;
    Engine::Vector2 local;
    if (parent && parent->ScreenPointToLocal(e.position, local)) rt->anchoredPosition = local;
    if (auto* g = GameController.get()) g->OnMoveLoupe(this);
}

void LoupeController::OnScroll(Engine::PointerEventData& e) {
    if (!IsEditMode) return;
    // The new scale goes onto this marker's transform first, because OnScrollLoupe reads it back
    // from there and applies it to both markers of the pair.
    const float s = FindDifferencesGameController::ScrolledScale(transform().localScale().x, e.scrollDelta.y);
    transform().set_localScale({s, s, s});
    if (auto* g = GameController.get()) g->OnScrollLoupe(this);
}

void FindDifferencesPicture::OnPointerClick(Engine::PointerEventData& e) {
    if (auto* g = Game.get()) IsFirst ? g->OnClickImg1(e) : g->OnClickImg2(e);
}

// --- a pair ---

void FindDifferencesGameController::LoupeData::SetActive(bool found) {
    // Either marker may be null, since MakeLoupe returns null when the prefab cannot be
    // instantiated.
    for (auto* l : {Loupe1.get(), Loupe2.get()})
        if (l) l->SetEnableColor(found);
    IsActive = found;
}

void FindDifferencesGameController::LoupeData::SetEditMode(bool edit) {
    for (auto* l : {Loupe1.get(), Loupe2.get()})
        if (l) l->IsEditMode = edit;
}

void FindDifferencesGameController::LoupeData::ShowHint() {
    for (auto* l : {Loupe1.get(), Loupe2.get()})
        if (l) l->Ping();
    IsShowHint = true;
}

void FindDifferencesGameController::LoupeData::Destroy() {
    for (auto* l : {Loupe1.get(), Loupe2.get()})
        if (l) Engine::GameObject::Destroy(l->gameObject());
}

// --- the game ---

const DifficultyData& FindDifferencesGameController::GetDifficultyData() const {
    // Static, so that the reference returned without a preset stays valid after the call.
    static const DifficultyData none;
    if (!BasePreset) return none;
    switch (Difficulty) {
        case GameDifficulty::Medium: return BasePreset->Medium;
        case GameDifficulty::Hard: return BasePreset->Hard;
        default: return BasePreset->Easy;
    }
}

int FindDifferencesGameController::MaxCount() const {
    // Authoring counts the stored differences. A game counts what the difficulty asks for, which
    // may be fewer than the markers on the pictures.
    if (IsEditMode) return BasePreset ? static_cast<int>(BasePreset->Differences.size()) : 0;
    return GetDifficultyData().MaxDifferencesCount;
}

Engine::Vector2 FindDifferencesGameController::MarkerPosition(const DifferencesData& d, float width) {
    // Rescales from the width the difference was authored at to the width shown now. Authored at
    // 1000 and shown at 500, k is 2 and (200, 100) becomes (100, 50). The width ratio serves for y
    // too, so the picture has to keep its proportions. A stored width of 0 leaves the position as
    // it is.
    const float k = width > 0 ? d.SizeDelta.x / width : 1;
    if (k == 0) return d.Pos;
    return {d.Pos.x / k, d.Pos.y / k};
}

float FindDifferencesGameController::ScrolledScale(float scale, float scroll) {
    // Scale 1.2 with scroll -3 gives 0.9; scale 4.8 with scroll 5 would be 5.3 and stops at 5.
    // Rounding to one decimal keeps float errors from piling up over many steps.
    const float s = std::clamp(scale + scroll * 0.1f, 0.5f, 5.0f);
    return std::nearbyint(s * 10) / 10;  // the default rounding mode rounds halves to even
}

LoupeController* FindDifferencesGameController::MakeLoupe(Engine::Image* picture, Engine::Vector2 local, float scale) {
    Engine::GameObject* go = Engine::Resources::Instantiate("Prefabs/MiniGames/FindDifferencesLoupe", picture->gameObject());
    if (!go) return nullptr;
    go->SetActive(true);
    auto* loupe = go->GetComponent<LoupeController>();
    loupe->GameController = this;
    if (auto* rt = go->GetComponent<Engine::RectTransform>()) rt->anchoredPosition = local;
    loupe->SetScale(scale);
    // The flag is copied once; a later change of the controller's IsEditMode reaches existing
    // markers only through LoupeData::SetEditMode.
    loupe->IsEditMode = IsEditMode;
    return loupe;
}

void FindDifferencesGameController::StartGame(bool isRestart) {
    if (Game) Game->SetActive(true);
    if (!BasePreset) return;
    // Authoring gets no clock, idle timer or new wrong-tap guard, which is why antiTapping is
    // tested for null before use.
    if (!IsEditMode) {
        StartTimer(static_cast<float>(GetDifficultyData().Time));
        StartAfkTimer(10);
        antiTapping = std::make_unique<AntiTappingController>();
    }
    count = 0;
    UpdateCountText();
    auto* rt1 = Img1 ? Img1->GetComponent<Engine::RectTransform>() : nullptr;
    imageWidth_ = rt1 ? rt1->sizeDelta.x : 0;
    // The previews fill both pictures until the full ones arrive through the callbacks below.
    if (Img1) Img1->sprite = BasePreset->GetPreview1();
    if (Img2) Img2->sprite = BasePreset->GetPreview2();
    Engine::Ref<FindDifferencesGameController> self(this);
    // Each callback keeps its own share of the preset and compares it with the current one.
    // Release resets BasePreset, so a picture that arrives after it is dropped as well.
    auto preset = BasePreset;
    auto show = [self, preset](bool first) {
        return [self, preset, first](FindDifferencesBasePreset::SpritePtr picture) {
            auto* g = self.get();
            if (!g || g->BasePreset != preset) return;  // another set is playing by now
            if (auto& img = first ? g->Img1 : g->Img2) img->sprite = picture;
            if (auto* menu = g->FindDifferencesController.get())
                if (auto* view = menu->View(); view && view->WinPreview && first) view->WinPreview->sprite = picture;
        };
    };
    BasePreset->GetImage1(show(true));
    BasePreset->GetImage2(show(false));
    // The markers are scene objects of their own, so clearing the vector alone would leave the old
    // ones on the pictures.
    for (auto& pair : Loupes) pair.Destroy();
    Loupes.clear();
    for (const DifferencesData& d : BasePreset->Differences) {
        const Engine::Vector2 at = MarkerPosition(d, imageWidth_);
        LoupeData pair;
        pair.Loupe1 = MakeLoupe(Img1.get(), at, d.Scale);
        pair.Loupe2 = MakeLoupe(Img2.get(), at, d.Scale);
        pair.SetActive(IsEditMode);
        Loupes.push_back(pair);
    }
    // Restarts raise startGameCount too but do not bring up the popup; neither does the very first
    // start.
    if (!isRestart && startGameCount > 0) ShowRandomPopupYouNeed(nullptr);
    ++startGameCount;
}

void FindDifferencesGameController::UpdateCountText() {
    if (CountText) CountText->text = std::to_string(count) + "/" + std::to_string(MaxCount());
}

void FindDifferencesGameController::OnClickLoupe(LoupeController* marker) {
    // A tap on a marker resets the guard and the idle timer even when it finds nothing new. During
    // the pause before the win no further find is accepted, so count cannot pass MaxCount().
    if (antiTapping) antiTapping->Reset();
    ResetMistake();
    ResetAfkTimer();
    if (IsWinRunning()) return;
    for (size_t i = Loupes.size(); i-- > 0;) {
        LoupeData& pair = Loupes[i];
        if (!pair.Holds(marker)) continue;
        // While a hint shows, only the hinted pair can be found.
        if (IsShowHint && !pair.IsShowHint) continue;
        if (pair.IsActive) continue;
        if (IsShowHint) ApplyHint();
        pair.SetActive(true);
        ++count;
        UpdateCountText();
        if (count == MaxCount() && !IsWinRunning()) {
            // The clock stops at once, so that time cannot run out during the pause before the
            // win.
            StopTimer();
            winRoutine_ = StartCoroutine(WinRoutine(this));
        }
        if (SoundController::IsAlive()) SoundController::Instance()->PlayRandomClip();
    }
}

Engine::Routine FindDifferencesGameController::WinRoutine(Engine::Ref<FindDifferencesGameController> self) {
    co_await Engine::WaitForSeconds(3);
    if (!self) co_return;
    // The routine is still running at this point, so its handle is cleared by hand; otherwise
    // IsWinRunning() would still be true inside TryEndGame.
    self->winRoutine_ = {};
    self->TryEndGame(true, false);
}

void FindDifferencesGameController::OnClickImg(Engine::PointerEventData& e, bool first) {
    if (antiTapping) antiTapping->Mistake();
    ResetAfkTimer();
    Mistake();
    if (!IsEditMode || !BasePreset) return;
    Engine::Image* tapped = (first ? Img1 : Img2).get();
    Engine::Image* other = (first ? Img2 : Img1).get();
    auto* rt = tapped ? tapped->GetComponent<Engine::RectTransform>() : nullptr;
    Engine::Vector2 local;
    if (!rt || !other || !rt->ScreenPointToLocal(e.position, local)) return;
    // The same local point marks both pictures. The pair and its difference are appended together,
    // which keeps the two lists index for index.
    LoupeData pair;
    pair.Loupe1 = MakeLoupe(tapped, local, 1);
    pair.Loupe2 = MakeLoupe(other, local, 1);
    pair.SetActive(true);
    Loupes.push_back(pair);
    DifferencesData d;
    d.Pos = local;
    // The size comes from Img1 whichever picture was tapped, because StartGame also measures Img1
    // for the width it passes to MarkerPosition.
    d.SizeDelta = Img1->GetComponent<Engine::RectTransform>()->sizeDelta;
    d.Scale = 1;
    BasePreset->Differences.push_back(d);
    UpdateCountText();
}

void FindDifferencesGameController::OnMoveLoupe(LoupeController* marker) {
    if (!BasePreset) return;
    for (size_t i = Loupes.size(); i-- > 0;) {
        LoupeData& pair = Loupes[i];
        if (!pair.Holds(marker)) continue;
        LoupeController* other = pair.Loupe1.get() == marker ? pair.Loupe2.get() : pair.Loupe1.get();
        auto* from = marker->GetComponent<Engine::RectTransform>();
        if (other && from) other->GetComponent<Engine::RectTransform>()->anchoredPosition = from->anchoredPosition;
        if (i < BasePreset->Differences.size() && pair.Loupe1) {
            // Loupe1 already has the new place, whichever marker was dragged. Pos and SizeDelta
            // are stored together because MarkerPosition scales one by the other; a new position
            // with an old size would come back shifted.
            BasePreset->Differences[i].Pos = pair.Loupe1->GetComponent<Engine::RectTransform>()->anchoredPosition;
            BasePreset->Differences[i].SizeDelta = Img1->GetComponent<Engine::RectTransform>()->sizeDelta;
        }
    }
}

void FindDifferencesGameController::OnScrollLoupe(LoupeController* marker) {
    if (!BasePreset) return;
    for (size_t i = Loupes.size(); i-- > 0;) {
        LoupeData& pair = Loupes[i];
        if (!pair.Holds(marker)) continue;
        const float s = marker->transform().localScale().x;
        for (auto* l : {pair.Loupe1.get(), pair.Loupe2.get()})
            if (l) l->SetScale(s);
        if (i < BasePreset->Differences.size()) BasePreset->Differences[i].Scale = s;
    }
}

void FindDifferencesGameController::OnRemoveLoupe(LoupeController* marker) {
    if (!BasePreset) return;
    for (size_t i = Loupes.size(); i-- > 0;) {
        if (!Loupes[i].Holds(marker)) continue;
        // Destroy has to come before erase, which drops the references to the markers. Walking
        // backwards keeps i valid after the erase, and the same i leaves both lists so that they
        // stay matched.
        Loupes[i].Destroy();
        Loupes.erase(Loupes.begin() + static_cast<long>(i));
        if (i < BasePreset->Differences.size()) BasePreset->Differences.erase(BasePreset->Differences.begin() + static_cast<long>(i));
        UpdateCountText();
    }
}

bool FindDifferencesGameController::CanUseHint() const {
    // One hint at a time, and a pair that has been hinted once is not offered again.
    if (IsShowHint) return false;
    return std::any_of(Loupes.begin(), Loupes.end(), [](const LoupeData& p) { return !p.IsActive && !p.IsShowHint; });
}

void FindDifferencesGameController::ShowHint() {
    UIGameController::ShowHint();
    ResetAfkTimer();
    for (auto& pair : Loupes)
        if (!pair.IsActive && !pair.IsShowHint) {
            pair.ShowHint();
            // One pair per hint: while it shows, OnClickLoupe refuses the pairs that were not
            // hinted.
            break;
        }
}

bool FindDifferencesGameController::ColourEventStarted() {
    // A CurrentTaskId of -1 counts as no event under way.
    return PrefsData::Instance()->Tasks(GameEventType::ColorRestoration).CurrentTaskId != -1;
}

void FindDifferencesGameController::GoToRoom() {
    if (SceneLoader::IsAlive()) SceneLoader::Instance()->LoadScene(SceneType::RoomBase, 0, ActionAfterLoadSceneType::None);
}

void FindDifferencesGameController::EndGame(bool isWin) {
    auto* menu = FindDifferencesController.get();
    if (isWin) {
        if (menu) menu->ShowWin();
        return;
    }
    // A loss stays on this screen only while the event is under way; otherwise the player goes
    // straight to the room. OnClosePopupGetReward splits the same way.
    if (ColourEventStarted()) {
        if (menu) menu->ShowLoss();
    } else {
        GoToRoom();
    }
}

void FindDifferencesGameController::OnClosePopupGetReward() {
    UIGameController::OnClosePopupGetReward();
    if (ColourEventStarted()) {
        if (auto* menu = FindDifferencesController.get()) menu->OnBtnBack();
    } else {
        GoToRoom();
    }
}

void FindDifferencesGameController::Release() {
    // The sprites are taken off the screen before ReleaseImages, so that no Image still shows a
    // picture being released.
    if (Img1) Img1->sprite = nullptr;
    if (Img2) Img2->sprite = nullptr;
    if (auto* menu = FindDifferencesController.get())
        if (auto* view = menu->View(); view && view->WinPreview) view->WinPreview->sprite = nullptr;
    if (BasePreset) BasePreset->ReleaseImages();
    BasePreset.reset();
    StopCoroutine(winRoutine_);
    winRoutine_ = {};
}

void FindDifferencesGameController::_OnDisable() {
    // Drops a pending win, so that TryEndGame does not run after the game has been disabled.
    StopCoroutine(winRoutine_);
    winRoutine_ = {};
    UIGameController::_OnDisable();
}

}  // namespace Project::App
