/*
 * Runs a dobble round, from the choice of strength to the result panel, and builds the screen it
 * is played on. Choosing a strength sets the computer's wait and the deck, then StartGame deals
 * three cards and starts the wait. A right tap by the player and the end of that wait both lead to
 * DobbleController::UpdateCard, which hands the main card to the winner, draws the next one and
 * starts a new wait, or ends the game once the deck is empty. The round counts as being played
 * while GameRoot is active, and Back and the loader callback decide by that. The coroutines hold a
 * Ref to their owner and test it again after a wait, because the object may be gone by then.
 */
#include "minigames/dobble/DobbleController.h"

#include <cmath>

#include "core/CacheController.h"
#include "core/SceneLoader.h"
#include "core/menus/BackKey.h"
#include "core/SoundButton.h"
#include "core/SoundController.h"
#include "core/menus/MenuUi.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "minigames/MiniGameUi.h"
#include "world/WorldUi.h"

namespace Project::App {

namespace {
std::shared_ptr<Engine::Sprite> IconPicture(int id) {
    auto& preset = PresetsData::Instance()->DobbleIcons;
    // The deck of 15 uses ids 1 to 21, the deck of 27 ids 0 to 30 and the deck of 55 ids 0 to 56,
    // so the preset needs 57 pictures to cover them. An id outside the list gives null, which the
    // caller logs.
    if (!preset || id < 0 || id >= static_cast<int>(preset->Icons.size())) return nullptr;
    return preset->Icons[static_cast<size_t>(id)].GetAsset();
}
}  // namespace

// --- one card ---

void DobbleCardController::Count(int value) {
    count = value;
    if (countText) countText->SetParameters({std::to_string(value)});
}

void DobbleCardController::UpdateCard(const DobbleCard& card, bool isLocal, DobbleToweSize size) {
    // The tap handlers are attached once, at the first card shown. They stay valid for later cards
    // because they look up the symbol when the tap comes, not when they are added.
    if (!init_) {
        init_ = true;
        Engine::Ref<DobbleCardController> self(this);
        for (IconsData* layout : {&IconsEasy, &IconsMedium, &IconsHard})
            for (size_t i = 0; i < layout->Icons.size(); ++i) {
                auto* button = layout->Icons[i] ? layout->Icons[i]->GetComponent<Engine::Button>() : nullptr;
                // An icon without a button still adds a null entry, so that Buttons[i] goes on
                // belonging to Icons[i].
                layout->Buttons.push_back(button);
                if (!button) continue;
                button->onClick.Add([self, layout, i] {
                    auto* c = self.get();
                    // A slot past the card's symbols has no id to report, and OnClick is empty on
                    // cards nobody listens to and after the controller is disabled.
                    if (!c || c->Card.IconIds.size() <= i || !c->OnClick) return;
                    c->OnClick(c->Card.IconIds[i]);
                });
            }
    }
    IconsData* layouts[] = {&IconsEasy, &IconsMedium, &IconsHard};
    // The size's number is the index into the array, capped at 2 for the last layout. ANY keeps
    // the layout in use, and a card that has none yet falls back to the easy one.
    if (size != DobbleToweSize::ANY) CurrentIcons = layouts[std::min(static_cast<int>(size), 2)];
    if (!CurrentIcons) CurrentIcons = &IconsEasy;
    for (IconsData* layout : layouts)
        if (layout->Root) layout->Root->SetActive(layout == CurrentIcons);
    for (size_t i = 0; i < CurrentIcons->Icons.size(); ++i) {
        Engine::Image* icon = CurrentIcons->Icons[i].get();
        if (!icon) continue;
        // Slot i shows symbol i of the card; slots left over are hidden. Symbols beyond the
        // layout's icons would not be shown at all, so deck and layout have to match.
        const bool has = i < card.IconIds.size();
        icon->gameObject()->SetActive(has);
        if (!has) continue;
        if (auto picture = IconPicture(card.IconIds[i])) icon->sprite = picture;
        else Engine::Log::Error("Dobble icon without a picture: " + std::to_string(i));
        icon->color = Engine::Color::White();
        // Buttons work on the local player's card alone. The setting is renewed with each card
        // because the same objects show card after card.
        if (auto* b = CurrentIcons->Buttons[i].get()) b->interactable = isLocal;
    }
    // A hint still running would go on fading its icons, which by now show the new card's symbols.
    StopPingIcon();
    Card = card;
}

bool DobbleCardController::Contains(int iconId) const {
    return std::find(Card.IconIds.begin(), Card.IconIds.end(), iconId) != Card.IconIds.end();
}

Engine::Image* DobbleCardController::IconOf(int iconId) const {
    // Icons and IconIds run in the same slot order, so the index found in one serves the other. An
    // id that is not on the card, such as the -1 the tutorial starts from, gives null.
    if (!CurrentIcons) return nullptr;
    for (size_t i = 0; i < Card.IconIds.size() && i < CurrentIcons->Icons.size(); ++i)
        if (Card.IconIds[i] == iconId) return CurrentIcons->Icons[i].get();
    return nullptr;
}

void DobbleCardController::ShowHint(DobbleCardController* other) {
    // Ends a former hint first, so that two blinks do not write to the same icons.
    StopPingIcon();
    std::vector<Engine::Ref<Engine::Image>> shared;
    // Collects this card's own icons for the symbols both cards hold; in a dealt deck that is one
    // icon. A null other card leaves the list empty.
    for (int id : Card.IconIds)
        if (other && other->Contains(id))
            if (auto* icon = IconOf(id)) shared.push_back(icon);
    blink_ = StartCoroutine(Blink(this, shared));
}

void DobbleCardController::StopPingIcon() {
    StopCoroutine(blink_);
    blink_ = {};
    if (!CurrentIcons) return;
    // The blink may stop at any point of its fade, even at alpha 0, so full colour has to be put
    // back or the symbol could stay invisible.
    for (auto& icon : CurrentIcons->Icons)
        if (icon) icon->color = Engine::Color::White();
}

Engine::Routine DobbleCardController::Blink(Engine::Ref<DobbleCardController> self,
                                            std::vector<Engine::Ref<Engine::Image>> icons) {
    float t = 0;
    while (self) {
        // A triangle wave with a period of 2 s: alpha is 1 at t = 0, 0.5 at t = 0.5, 0 at t = 1
        // and 1 again at t = 2. It has no end of its own; StopPingIcon stops it.
        const float alpha = 1 - std::fabs(std::fmod(1 + t, 2.0f) - 1);
        for (auto& icon : icons)
            if (icon) icon->color = Engine::Color(1, 1, 1, alpha);
        co_await Engine::WaitForNextFrame();
        t += Engine::Time::deltaTime();
    }
}

// --- the tutorial ring ---

void DobbleTutorialCircle::PlayAnimation(Engine::Image* target) {
    // Stopping first ends a former run and hides the ring, so a null target leaves it hidden. For
    // a real target it has to be shown again before the new run starts.
    Stop();
    if (!target) return;
    auto* ring = Engine::EnsureRectTransform(gameObject());
    auto* at = target->GetComponent<Engine::RectTransform>();
    transform().set_position(target->transform().position());
    // The ring is 1.4 times the icon: a 90 unit symbol gets a ring of 126, which the animation
    // scales up from a tenth of that.
    if (at) ring->sizeDelta = at->sizeDelta * 1.4f;
    gameObject()->SetActive(true);
    running_ = StartCoroutine(Animate(this));
}

void DobbleTutorialCircle::Stop() {
    StopCoroutine(running_);
    running_ = {};
    gameObject()->SetActive(false);
}

Engine::Routine DobbleTutorialCircle::Animate(Engine::Ref<DobbleTutorialCircle> self) {
    float t = 0;
    // With an animationTime of 0 the loop is skipped, so the division below is not reached.
    while (self && t < self->animationTime) {
        const float k = t / self->animationTime;
        // Size and opacity grow together: halfway through, k = 0.5 gives a scale of 0.1 + 0.9 *
        // 0.5 = 0.55 and an alpha of 0.5.
        const float s = self->minSize + (self->maxSize - self->minSize) * k;
        self->transform().set_localScale({s, s, 1});
        if (self->group) self->group->alpha = k;
        co_await Engine::WaitForNextFrame();
        t += Engine::Time::deltaTime();
    }
    if (self) self->gameObject()->SetActive(false);
}

// --- the game ---

void DobbleController::ChooseDifficulty(DobbleDifficulty difficulty) {
    DobbleView* view = View();
    if (!view) return;
    const DelayData& delay = difficulty == DobbleDifficulty::EASY     ? view->AiDifficulty.Easy
                             : difficulty == DobbleDifficulty::MEDIUM ? view->AiDifficulty.Medium
                                                                      : view->AiDifficulty.Hard;
    // Copied before StartGame, which already draws the first wait from these two values.
    minAiWaitTime = delay.MinDelay;
    maxAiWaitTime = delay.MaxDelay;
    curDifficulty = difficulty;
    // The strength alone decides the deck.
    switch (difficulty) {
        // Layout and card count belong together: 15 cards carry 5 symbols, 27 carry 6 and 55 carry
        // 8, as many as the easy, medium and hard layouts have icons. Change one and the other
        // must follow.
        case DobbleDifficulty::EASY: curTowerSize = DobbleToweSize::SMALL, cardsCount = smallCardsCount; break;
        case DobbleDifficulty::MEDIUM: curTowerSize = DobbleToweSize::MEDIUM, cardsCount = mediumCardsCount; break;
        case DobbleDifficulty::HARD: curTowerSize = DobbleToweSize::BIG, cardsCount = bigCardsCount; break;
    }
    StartGame();
}

void DobbleController::ChooseSize(DobbleToweSize size) {
    // This value lasts until ChooseDifficulty sets its own, so in the usual flow the step just
    // leads on to the strength choice.
    curTowerSize = size;
    DobbleView* view = View();
    if (view && view->SizeRoot) view->SizeRoot->SetActive(false);
    if (view && view->DifficultyRoot) view->DifficultyRoot->SetActive(true);
}

void DobbleController::StartGame() {
    DobbleView* view = View();
    if (!view) return;
    // Skipped for the first round and for a replay. OnBtnRevert sets the flag for this one start,
    // and it is cleared below so that the next fresh start counts again.
    if (!isReverGame && startGameCount > 0) ShowRandomPopupYouNeed(nullptr);
    // A new guard for each round, so wrong taps from the last one do not carry over.
    antiTapping = std::make_unique<AntiTappingController>();
    ResetGame();
    StartAfkTimer(10);
    // The cast relies on both enums numbering the strengths alike.
    auto constraints = NewConstraints(TaskGoalType::Dobble, static_cast<MiniGameDifficulty>(curDifficulty));
    constraints->ToweSize = curTowerSize;
    if (view->SizeRoot) view->SizeRoot->SetActive(false);
    if (view->DifficultyRoot) view->DifficultyRoot->SetActive(false);
    if (view->GameRoot) view->GameRoot->SetActive(true);
    cards = DobbleCardsGenerator::Generate(cardsCount);
    // Takes the last card without testing for an empty deck, so the deal needs at least three
    // cards.
    auto draw = [this] {
        DobbleCard c = cards.back();
        cards.pop_back();
        return c;
    };
    MainCard->UpdateCard(draw(), false, curTowerSize);
    Player1Card->UpdateCard(draw(), true, curTowerSize);
    Player2Card->UpdateCard(draw(), false, curTowerSize);
    Player1Card->Count(1);
    Player2Card->Count(1);
    // The pile shown includes the main card itself. With 15 cards, 12 remain after the three
    // draws, so the label says 13, and 13 + 1 + 1 makes the whole deck.
    MainCard->Count(static_cast<int>(cards.size()) + 1);
    // This may come before the tutorial because AiWait holds its countdown until the tutorial is
    // over.
    RestartAi();
    if (!TutorialEnded()) StartTutorial();
    isReverGame = false;
    ++startGameCount;
}

bool DobbleController::TutorialEnded() { return PrefsData::Instance()->Tutorial().IsDobbleEnded; }

void DobbleController::OnCardImageClick(int iconId) {
    ResetAfkTimer();
    // The id comes from the player's own card, so finding it on the main card as well means it is
    // the shared symbol.
    if (MainCard->Contains(iconId)) {
        if (antiTapping) antiTapping->Reset();
        ResetMistake();
        UpdateCard(Player1Card.get());
        ApplyHint();
        // The tutorial counts as done at the first right tap, not when its animation ends, and is
        // saved at once. Leaving earlier brings it back in the next game.
        if (!TutorialEnded()) {
            StopTutorial();
            TutorialPrefs& tutorial = PrefsData::Instance()->Tutorial();
            tutorial.IsDobbleEnded = true;
            tutorial.Save();
        }
        return;
    }
    // While the tutorial is open, wrong taps cost nothing.
    if (!TutorialEnded()) return;
    if (antiTapping) antiTapping->Mistake();
    Mistake();
}

void DobbleController::UpdateCard(DobbleCardController* winner) {
    if (SoundController::IsAlive()) SoundController::Instance()->PlayRandomClip();
    // One card moves from the main pile to the winner's, so the three counts keep adding up to the
    // deck's size.
    MainCard->Count(MainCard->Count() - 1);
    winner->Count(winner->Count() + 1);
    // Read before drawing. The draw may empty the deck, but the card it puts in the middle still
    // has to be won; the game ends when that one is taken and the main count reaches 0.
    const bool last = cards.empty();
    if (!last) {
        // The winner has to get the main card's symbols before the next card overwrites them.
        winner->UpdateCard(MainCard->Card, winner == Player1Card.get(), curTowerSize);
        DobbleCard next = cards.back();
        cards.pop_back();
        MainCard->UpdateCard(next, false, curTowerSize);
    }
    StopAi();
    // The piles together hold the whole deck, and 15, 27 and 55 are odd, so they cannot be equal.
    // With an even deck a tie would count as a loss.
    if (last) TryEndGame(Player2Card->Count() < Player1Card->Count(), true);
    else RestartAi();
}

void DobbleController::StopAi() {
    StopCoroutine(aiRoutine_);
    aiRoutine_ = {};
}

void DobbleController::RestartAi() {
    StopAi();
    // Each new main card gets a freshly drawn wait; the easy preset of 5 and 8 gives 5, 6 or 7
    // seconds.
    aiRoutine_ = StartCoroutine(AiWait(this, Engine::Random::Range(minAiWaitTime, maxAiWaitTime)));
}

Engine::Routine DobbleController::AiWait(Engine::Ref<DobbleController> self, int wait) {
    while (self) {
        if (wait <= 0) {
            // The handle is cleared first because UpdateCard calls StopAi, which would otherwise
            // stop the very coroutine that is running this call.
            self->aiRoutine_ = {};
            self->UpdateCard(self->Player2Card.get());
            co_return;
        }
        // Checked between whole seconds: a popup, a pause or the open tutorial holds the countdown
        // and keeps the seconds left. A second already begun still counts.
        if (self->IsShowPopupBonusYouNeed() || self->isPause || !TutorialEnded()) {
            co_await Engine::WaitForNextFrame();
            continue;
        }
        co_await Engine::WaitForSeconds(1);
        --wait;
    }
}

void DobbleController::ShowHint() {
    UIGameController<DobbleView>::ShowHint();
    ResetAfkTimer();
    // The computer waits until the player has taken the card.
    StopAi();
    // Each card finds and blinks its own icon, so both have to be asked. The player's right tap
    // renews both cards, which ends the blinking and restarts the computer.
    Player1Card->ShowHint(MainCard.get());
    MainCard->ShowHint(Player1Card.get());
}

void DobbleController::StartTutorial() {
    StopTutorial();
    tutorialRoutine_ = StartCoroutine(Tutorial(this));
}

void DobbleController::StopTutorial() {
    StopCoroutine(tutorialRoutine_);
    tutorialRoutine_ = {};
    if (tutorialHand) tutorialHand->SetActive(false);
    if (tutorialCircle) tutorialCircle->Stop();
}

Engine::Routine DobbleController::Tutorial(Engine::Ref<DobbleController> self) {
    // A popup may cover the cards at the start, so the pointing waits until it has closed.
    while (self && PopupManager::IsAlive() && PopupManager::Instance()->IsShowing())
        co_await Engine::WaitForNextFrame();
    if (!self) co_return;
    // The pair found here stays on the table while the tutorial runs: the computer's countdown is
    // held, and the player's right tap stops this routine.
    int shared = -1;
    for (int id : self->MainCard->Card.IconIds)
        if (self->Player1Card->Contains(id)) shared = id;
    Engine::Image* onMain = self->MainCard->IconOf(shared);
    Engine::Image* onPlayer = self->Player1Card->IconOf(shared);
    if (!self->tutorialCircle) co_return;
    self->tutorialCircle->PlayAnimation(onMain);
    while (self && self->tutorialCircle && self->tutorialCircle->IsPlaying()) co_await Engine::WaitForNextFrame();
    if (!self || !self->tutorialCircle) co_return;
    self->tutorialCircle->PlayAnimation(onPlayer);
    while (self && self->tutorialCircle && self->tutorialCircle->IsPlaying()) co_await Engine::WaitForNextFrame();
    if (!self || !self->tutorialHand || !onPlayer) co_return;
    self->tutorialHand->transform().set_position(onPlayer->transform().position() + Engine::Vector3{30, -40, 0});
    // The hand stays until StopTutorial hides it, at the right tap or when the round is left.
    self->tutorialHand->SetActive(true);
}

void DobbleController::EndGame(bool isWin) {
    StopAi();
    StopTutorial();
    DobbleView* view = View();
    if (!view) return;
    // Hiding GameRoot is also what makes IsPlaying false, so Back treats the result panel as a
    // menu and does not ask before leaving.
    if (view->GameRoot) view->GameRoot->SetActive(false);
    if (isWin && view->WinRoot) view->WinRoot->SetActive(true);
    if (!isWin && view->LoosRoot) view->LoosRoot->SetActive(true);
}

void DobbleController::OnClosePopupGetReward() { ShowMainMenu(); }

void DobbleController::ShowMainMenu() {
    StopAi();
    StopTutorial();
    DobbleView* view = View();
    if (!view) return;
    if (view->DifficultyRoot) view->DifficultyRoot->SetActive(true);
    for (auto* panel : {&view->GameRoot, &view->WinRoot, &view->LoosRoot})
        if (*panel) (*panel)->SetActive(false);
}

void DobbleController::OnBtnRevert() {
    // Has to be set before ChooseDifficulty, which runs StartGame and so reads and clears the
    // flag. The result panels are hidden here because StartGame leaves them alone.
    isReverGame = true;
    DobbleView* view = View();
    if (view && view->WinRoot) view->WinRoot->SetActive(false);
    if (view && view->LoosRoot) view->LoosRoot->SetActive(false);
    ChooseDifficulty(curDifficulty);
}

void DobbleController::Back() {
    // Outside a round each press goes one step back: from a result to the strength choice, then to
    // the deck size, then to the old scene.
    if (!IsPlaying()) {
        DobbleView* view = View();
        // From a result panel the strength choice comes first; from there the room.
        if (view && ((view->WinRoot && view->WinRoot->activeSelf()) || (view->LoosRoot && view->LoosRoot->activeSelf()))) {
            ShowMainMenu();
            return;
        }
        // From the strength choice one step back: the deck size.
        if (view && view->SizeRoot && view->DifficultyRoot && view->DifficultyRoot->activeSelf()) {
            view->DifficultyRoot->SetActive(false);
            view->SizeRoot->SetActive(true);
            return;
        }
        if (SceneLoader::IsAlive()) SceneLoader::Instance()->LoadOldScene();
        return;
    }
    auto* exit = PopupManager::Instance()->GetRegisteredPopup<PopupMiniGameExitView>();
    if (!exit) return;
    Engine::Ref<DobbleController> self(this);
    exit->Show([self](bool leave) {
        auto* c = self.get();
        // The answer comes later, when the round may have ended or the controller may be gone, so
        // both are tested again.
        if (!c || !leave || !c->IsPlaying()) return;
        c->ShowMainMenu();
        c->Leave();
    });
}

// The back key closes the upper popup first, else acts as the back button.
void DobbleController::OnUpdate() {
    if (BackKey::Pressed() && !BackKey::CloseUpperPopup()) Back();
}

void DobbleController::_OnEnable() {
    Engine::Ref<DobbleController> self(this);
    // Just the player's card gets a handler; taps on the other two cards lead nowhere.
    Player1Card->OnClick = [self](int id) {
        if (auto* c = self.get()) c->OnCardImageClick(id);
    };
    if (!SceneLoader::IsAlive()) return;
    loaderCloseId_ = SceneLoader::Instance()->OnClose.Add([self] {
        auto* c = self.get();
        // When the loader closes and a quick task names a dobble strength, the round starts at
        // once without the choice panels. No goal, another kind of preset or another difficulty
        // leaves the choice to the player.
        if (!c || c->IsPlaying()) return;
        auto goal = SceneLoader::Instance()->QuickTaskGoal;
        auto preset = goal ? std::dynamic_pointer_cast<TaskGoalMiniGameBasePreset>(goal->GetPreset()) : nullptr;
        if (!preset) return;
        switch (preset->Difficulty) {
            case MiniGameDifficulty::Easy: c->OnDiffcultyEasy(); break;
            case MiniGameDifficulty::Medium: c->OnDiffcultyMedium(); break;
            case MiniGameDifficulty::Hard: c->OnDiffcultyHard(); break;
            default: break;
        }
    });
}

void DobbleController::_OnDisable() {
    UIGameController<DobbleView>::_OnDisable();
    if (Player1Card) Player1Card->OnClick = nullptr;
    StopAi();
    // The callback is moved out and the member emptied before the call, so it runs once even if it
    // leads back here or sets a new OnClose. The explicit null is needed because a moved-from
    // std::function has no defined content.
    auto close = std::move(OnClose);
    OnClose = nullptr;
    if (close) close();
    if (SceneLoader::IsAlive()) SceneLoader::Instance()->OnClose.Remove(loaderCloseId_);
    loaderCloseId_ = 0;
}

void StartDobbleMiniGame() {
    if (CacheController::IsAlive()) CacheController::Instance()->ClearLoaded();
    SceneLoader::Instance()->LoadMiniGame(TaskGoalType::Dobble);
}

// --- the scene ---

namespace {

// A round card with its three layouts: a symbol in the middle and the rest on a ring.
DobbleCardController* MakeCard(const char* name, Engine::GameObject* parent, Engine::Vector2 pos, float diameter,
                               const std::string& countKey) {
    using namespace MenuUi;
    Engine::Image* face = Box(name, parent, pos, {diameter, diameter}, Engine::Color::White());
    if (!ShowPicture(face, Engine::Resources::Load<Engine::Sprite>("Sprites/Dobble/Card"))->sprite) ApplySkin(face, "Panel");
    face->preserveAspect = false;
    auto* card = face->gameObject()->AddComponent<DobbleCardController>();
    auto layout = [&](const char* layoutName, int n, DobbleCardController::IconsData& data) {
        Engine::GameObject* root = FullNode(layoutName, face->gameObject());
        const float r = diameter * 0.3f;
        // The more symbols, the smaller the icons. On a 300 unit card the ring's radius is 90, and
        // the hard layout's seven ring icons of 69 have their centres about 78 apart, so they do
        // not overlap.
        const float icon = diameter * (n == 5 ? 0.3f : n == 6 ? 0.27f : 0.23f);
        for (int i = 0; i < n; ++i) {
            // Slot 0 sits in the middle and the others share the circle evenly, turned by 0.4
            // radians. The order of creation is the slot order UpdateCard relies on.
            Engine::Vector2 at{0, 0};
            if (i > 0) {
                const float a = 6.2831853f * static_cast<float>(i - 1) / static_cast<float>(n - 1) + 0.4f;
                at = {r * std::cos(a), r * std::sin(a)};
            }
            Engine::Image* img = Box(("Icon" + std::to_string(i)).c_str(), root, at, {icon, icon}, Engine::Color::White());
            img->preserveAspect = true;
            auto* b = img->gameObject()->AddComponent<Engine::Button>();
            b->targetGraphic = img;
            data.Icons.push_back(img);
        }
        data.Root = root;
    };
    // The icon counts are the symbols per card of the three decks.
    layout("IconsEasy", 5, card->IconsEasy);
    layout("IconsMedium", 6, card->IconsMedium);
    layout("IconsHard", 8, card->IconsHard);
    // The plate is placed beside the card in the parent, not inside it, 40 units below its lower
    // edge: for the main card at y = 60 with diameter 340 that is 60 - 170 - 40 = -150.
    Engine::Image* plate = Box("CountPlate", parent, {pos.x, pos.y - diameter / 2 - 40}, {260, 56}, kPanel);
    ApplySkin(plate, "Panel");
    card->countText = LocalizedLabel("Count", plate->gameObject(), {0, 0}, {250, 52}, countKey, 28);
    card->countText->Text()->alignment = Engine::TextAnchor::MiddleCenter;
    return card;
}

}  // namespace

void DobbleController::BuildScene(Engine::Scene& scene) {
    using namespace MenuUi;
    MiniGameUi::Screen screen = MiniGameUi::MakeScreen(scene.name());
    Engine::GameObject* root = screen.root;
    // Kept inactive while it is put together, because _OnEnable already uses Player1Card; it is
    // switched on as the last step.
    root->SetActive(false);
    auto* view = root->AddComponent<DobbleView>();
    MiniGameUi::MakeTopBar(screen, "lbl_dobble_title", view);
    auto* controller = root->AddComponent<DobbleController>();
    controller->_view = view;

    // The deck's size comes first; the strength chosen next decides the deck in the end.
    Engine::GameObject* sizes = MiniGameUi::MakeChoicePanel("SizeRoot", root, "lbl_dobble_size_choose");
    struct SizeChoice {
        const char* name;
        const char* key;
        const char* skin;
        int cards;
        void (DobbleController::*handler)();
    };
    const SizeChoice sizeChoices[] = {
        {"BtnSmall", "lbl_dobble_size_small", "Blue", 1, &DobbleController::OnSizeSmall},
        {"BtnMedium", "lbl_dobble_size_medium", "Lilac", 2, &DobbleController::OnSizeMedium},
        {"BtnBig", "lbl_dobble_size_big", "Pink", 3, &DobbleController::OnSizeBig}};
    const auto cardPicture = Engine::Resources::Load<Engine::Sprite>("Sprites/Dobble/Card");
    for (int i = 0; i < 3; ++i) {
        const SizeChoice& c = sizeChoices[i];
        Engine::Button* b = MiniGameUi::MakeChoiceButton(c.name, sizes, {-300.0f + 300.0f * i, 20}, c.skin, c.key);
        // A pile of one, two or three cards, the top one with a symbol on it.
        for (int k = 0; k < c.cards; ++k) {
            // Spreads the pile evenly around the middle: three cards get offsets -10, 0 and 10,
            // each lower and further right than the one before. The symbol below uses the last
            // card's offset, 10 * (3 - 1) / 2 = 10.
            const float off = 10.0f * (k - (c.cards - 1) / 2.0f);
            Engine::Image* card = Box("Card", b->gameObject(), {off, 40 - off}, {100, 100}, Engine::Color::White());
            // The pictures let taps through to the button they lie on.
            ShowPicture(card, cardPicture)->raycastTarget = false;
        }
        const float top = 10.0f * (c.cards - 1) / 2.0f;
        Engine::Image* symbol = Box("Symbol", b->gameObject(), {top, 40 - top}, {54, 54}, Engine::Color::White());
        ShowPicture(symbol, Engine::Resources::Load<Engine::Sprite>("Sprites/Dobble/Icon " + std::to_string(i)))
            ->raycastTarget = false;
        symbol->preserveAspect = true;
        WorldUi::OnTap(b, controller, c.handler);
    }
    view->SizeRoot = sizes;
    using MiniGameUi::Call;
    view->DifficultyRoot = MiniGameUi::MakeStrengthChoice(
        "DifficultyRoot", root, "lbl_dobble_choose", Call(controller, &DobbleController::OnDiffcultyEasy),
        Call(controller, &DobbleController::OnDiffcultyMedium), Call(controller, &DobbleController::OnDiffcultyHard));

    Engine::GameObject* game = Node("GameRoot", root, {0, -30}, {1280, 640});
    controller->MainCard = MakeCard("MainCard", game, {0, 60}, 340, "lbl_dobble_deck");
    controller->Player1Card = MakeCard("Player1Card", game, {-410, 0}, 300, "lbl_dobble_you");
    controller->Player2Card = MakeCard("Player2Card", game, {410, 0}, 300, "lbl_dobble_computer");
    Engine::Image* ring = Box("TutorialCircle", game, {0, 0}, {100, 100}, Engine::Color(1.0f, 0.8f, 0.2f, 1.0f));
    ShowPicture(ring, Engine::Resources::Load<Engine::Sprite>("Sprites/Dobble/Ring"));
    // The ring and the hand lie over the very symbol the player is to tap, so neither may catch
    // the tap.
    ring->raycastTarget = false;
    auto* circle = ring->gameObject()->AddComponent<DobbleTutorialCircle>();
    circle->image = ring;
    circle->group = ring->gameObject()->AddComponent<Engine::CanvasGroup>();
    circle->group->blocksRaycasts = false;
    ring->gameObject()->SetActive(false);
    controller->tutorialCircle = circle;
    Engine::Image* hand = Box("TutorialHand", game, {0, 0}, {90, 90}, Engine::Color::White());
    ShowPicture(hand, Engine::Resources::Load<Engine::Sprite>("Sprites/Dobble/Hand"));
    hand->raycastTarget = false;
    hand->gameObject()->SetActive(false);
    controller->tutorialHand = hand->gameObject();
    // Hidden until StartGame, so that IsPlaying is false while the choices are on screen.
    game->SetActive(false);
    view->GameRoot = game;

    const MiniGameUi::ResultButton replay{"BtnRevert", "lbl_btn_replay", Call(controller, &DobbleController::OnBtnRevert)};
    const MiniGameUi::ResultButton toMenu{"BtnMenu", "lbl_btn_menu", Call(controller, &DobbleController::ShowMainMenu)};
    view->WinRoot =
        MiniGameUi::MakeResultPanel("WinRoot", root, "lbl_win_title", true, replay, toMenu, view->WinPanelItemsForHide);
    view->LoosRoot = MiniGameUi::MakeResultPanel("LoosRoot", root, "lbl_loose_title", false, replay, toMenu,
                                                 view->LoosePanelItemsForHide);
    WorldUi::OnTap(screen.back, controller, &DobbleController::Back);
    MiniGameUi::MakePopups();
    root->SetActive(true);
}

}  // namespace Project::App
