/*
 * Drives the match-3 screen around the board: the level map, the start of a level, the moves,
 * score and goal displays, booster mode, and the result with its saved progress. A tap on the map
 * runs through CheckTutorPreloadImage and StartGame to ContinueStart, which starts the board and
 * raises gameStarted. While that flag is down, OnUpdate throws touches away and CheckEndGame does
 * nothing. CheckEndGame compares the board's state with the goals and starts TryEndGameAfterDelay,
 * which lowers the flag. The current level, stars and booster counts are kept in SettingsStore,
 * the tutorial flags in PrefsData.
 */
#include "minigames/match3/Match3Controller.h"

#include <algorithm>

#include "core/Localization.h"
#include "core/SceneLoader.h"
#include "core/SoundButton.h"
#include "core/menus/BackKey.h"
#include "core/menus/MenuUi.h"
#include "core/popups/PopupTemplateParts.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SettingsStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "minigames/MiniGameUi.h"
#include "minigames/PuzzleMatchManager.h"
#include "world/TaskGoalPreset.h"
#include "world/WorldUi.h"

namespace Project::App {

using namespace Mosslight::Game::Common;
using Engine::Vector2;

namespace {

std::shared_ptr<Engine::Sprite> GameSprite(const std::string& name) { return GameBoard::Picture(name); }

// Gives the middle part of a localization key such as "booster_" + name + "_title". The cast to
// unsigned char is required because std::tolower is undefined for negative char values.
std::string LowerName(BoosterType t) {
    std::string s(NameOf(t));
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// EnableBoosterMode indexes this array with the numeric value of BoosterType, so the order must
// follow that enum, and a new booster type needs an entry here or the index runs past the end.
constexpr const char* kBoostPrompts[] = {"lbl_boost_lollipop", "lbl_boost_bomb", "lbl_boost_swap", "lbl_boost_colorbomb"};

}  // namespace

// --- small pieces ---

void Match3Stars::Show(int stars) {
    // Star i is lit when i < stars: 2 lights the first two, 0 clears all three, and a value above
    // 3 simply lights them all. Stars missing from the prefab are skipped.
    Engine::GameObject* all[] = {Star1.get(), Star2.get(), Star3.get()};
    for (int i = 0; i < 3; ++i)
        if (all[i]) all[i]->SetActive(i < stars);
}

// Hides all three looks before showing the one for the new state, so an item can be updated again
// and again as progress changes. LevelId must be set beforehand, since its number is written into
// the label here.
void Match3MenuItem::SetState(LevelState state, int stars) {
    CurState = state;
    for (auto* s : {LevelComplete.get(), LevelCurrent.get(), LevelLocked.get()})
        if (s) s->gameObject()->SetActive(false);
    curLevelState = state == LevelState::Complete ? LevelComplete : state == LevelState::Current ? LevelCurrent : LevelLocked;
    if (auto* s = curLevelState.get()) {
        s->gameObject()->SetActive(true);
        // The level to play next breathes, so a child sees where to tap.
        Engine::GameObject* go = s->gameObject();
        // The map is refreshed many times, so an earlier endless tween on this object is killed
        // first, or the loops would pile up. The scale is then reset to 1, because a tween started
        // halfway would breathe between the wrong sizes.
        Engine::Tweens::Kill(go);
        go->transform().set_localScale({1, 1, 1});
        if (state == LevelState::Current)
            Engine::Tweens::Scale(go->transform(), 1.1f, 0.6f)
                ->SetLoops(-1, Engine::LoopType::Yoyo)
                ->SetEase(Engine::Ease::InOutSine)
                ->SetTarget(go);
        if (s->LevelId) s->LevelId->text = std::to_string(LevelId);
        // A locked level shows no stars whatever count is passed in.
        if (s->Stars) s->Stars->Show(state == LevelState::Locked ? 0 : stars);
    }
}

// Fill of the bar, from 0 to 1, within the stretch between two star thresholds, so it starts again
// after each star. With thresholds 100, 300 and 600, a score of 50 gives 0.5, 100 gives 1, 200
// gives (200 - 100) / 200 = 0.5, and 601 gives 1. The tests run from the highest threshold down,
// so the first match is the right stretch. The max(1, ...) keeps the divisor positive when
// thresholds are equal or out of order.
float Match3Score::ProgressOf(const Level& l, int score) {
    float p;
    if (score == 0) p = 0;
    else if (score > l.score3) p = 1;
    else if (score > l.score2) p = static_cast<float>(score - l.score2) / std::max(1, l.score3 - l.score2);
    else if (score > l.score1) p = static_cast<float>(score - l.score1) / std::max(1, l.score2 - l.score1);
    else p = static_cast<float>(score) / std::max(1, l.score1);
    return std::min(1.0f, p);
}

void Match3Score::Fill(const Level& level, int score) {
    if (ScoreText) ScoreText->text = std::to_string(score);
    if (Stars) Stars->Show(level.StarsOf(score));
    if (Progress) Progress->fillAmount = ProgressOf(level, score);
}

// g.type is a bare number whose meaning depends on g.kind, so each case casts it to its own enum
// before asking for the name. Kinds without a picture, such as ReachScore, give an empty path.
std::string Match3GoalItem::PicturePath(const Goal& g) {
    switch (g.kind) {
        case Goal::Kind::CollectCandy: return "Game/" + std::string(NameOf(static_cast<CandyColor>(g.type))) + "Candy";
        case Goal::Kind::CollectElement: return "Game/" + std::string(NameOf(static_cast<ElementType>(g.type)));
        case Goal::Kind::CollectSpecialBlock: return "Game/" + std::string(NameOf(static_cast<SpecialBlockType>(g.type)));
        case Goal::Kind::CollectCollectable: return "Game/" + std::string(NameOf(static_cast<CollectableType>(g.type)));
        case Goal::Kind::DestroyAllChocolate: return "Game/Chocolate";
        default: return {};
    }
}

void Match3GoalItem::Fill(Goal* goal) {
    // Only the address is kept, and UpdateGoal later writes completed through it. The vector given
    // to SetGoals must therefore stay alive and must not reallocate while this item is in use;
    // Hide drops the pointer.
    curGoal = goal;
    currentAmount = 0;
    targetAmount = goal->kind == Goal::Kind::DestroyAllChocolate ? 0 : goal->amount;
    if (Image) Image->sprite = Engine::Resources::Load<Engine::Sprite>(PicturePath(*goal));
    if (Text) {
        Text->gameObject()->SetActive(true);
        Text->text = goal->kind == Goal::Kind::DestroyAllChocolate ? Localization::GetValue("match3_all", "All")
                                                                    : std::to_string(targetAmount);
    }
    if (Complete) Complete->SetActive(false);
    gameObject()->SetActive(true);
}

void Match3GoalItem::UpdateGoal(const GameState& state) {
    if (!curGoal) return;
    // The chocolate goal has no count, only a finished state. Its completed flag latches, so the
    // mark is switched on once and later calls change nothing.
    if (curGoal->kind == Goal::Kind::DestroyAllChocolate) {
        if (!curGoal->completed && state.destroyedAllChocolates) {
            curGoal->completed = true;
            if (Complete) Complete->SetActive(true);
            if (Text) Text->gameObject()->SetActive(false);
        }
        return;
    }
    const int got = curGoal->Collected(state);
    if (got == currentAmount) return;
    // Capped at the target so that the remaining number cannot fall below zero: with a target of
    // 10 and 12 collected, 10 is stored and the text becomes 0, hidden behind the completed mark.
    currentAmount = std::min(got, targetAmount);
    if (currentAmount >= targetAmount) {
        if (Complete) Complete->SetActive(true);
        if (Text) Text->gameObject()->SetActive(false);
    }
    if (Text) Text->text = std::to_string(targetAmount - currentAmount);
}

// Being inactive is what marks an item as free: SetGoals reuses inactive items and UpdateGoals
// passes over them. The goal pointer is cleared too, so that a late UpdateGoal returns at once.
void Match3GoalItem::Hide() {
    gameObject()->SetActive(false);
    curGoal = nullptr;
    currentAmount = targetAmount = 0;
}

void BuyBoosterButton::UpdateAmount(int amount) {
    if (AmountText) {
        // The number's parent object is hidden, not just the text, so its background goes as well.
        // At zero MoreItem takes its place.
        AmountText->transform().parent()->gameObject()->SetActive(amount != 0);
        AmountText->text = std::to_string(amount);
    }
    if (MoreItem) MoreItem->SetActive(amount == 0);
}

void BuyBoosterButton::SetLock(bool state) {
    isLock = state;
    if (LockImage) LockImage->SetActive(state);
    if (CurImage) CurImage->SetActive(!state);
}

// A press counts only in a started level, on an unlocked button, and not during the end-of-level
// award. During a tutorial it must also be the booster that the current step asks for. With none
// in stock the bonus popup is requested and booster mode stays off.
void BuyBoosterButton::OnButtonPressed() {
    auto* c = Controller.get();
    if (!c || isLock || !c->gameStarted) return;
    GameBoard* board = c->View() ? c->View()->Board.get() : nullptr;
    if (!board || board->currentlyAwarding) return;
    if (board->tutorialInProgress) {
        const TutorialStep* step = board->GetCurrentTutorialStep();
        if (!step || step->kind != TutorialStep::Kind::Booster || step->booster != boosterType) return;
    }
    if (Engine::SettingsStore::GetInt(CountKey(boosterType), 0) != 0) c->EnableBoosterMode(this);
    else c->ShowPopupBonuses(false, false, false, true);
}

void BoosterBar::SetData(const Level& level) {
    for (auto& ref : Items) {
        auto* b = ref.get();
        if (!b) continue;
        auto it = level.availableBoosters.find(b->boosterType);
        // A booster type missing from the level's map is treated like one marked false: the button
        // is locked, and its amount is left as it was.
        const bool available = it != level.availableBoosters.end() && it->second;
        if (available) b->UpdateAmount(Engine::SettingsStore::GetInt(BuyBoosterButton::CountKey(b->boosterType), 0));
        b->SetLock(!available);
    }
}

// Returns null when the bar has no button of this type, so callers have to check the result.
BuyBoosterButton* BoosterBar::GetButtonByType(BoosterType type) const {
    for (auto& b : Items)
        if (b && b->boosterType == type) return b.get();
    return nullptr;
}

// --- the free boosters ---

void PopupFreeBoostersView::Show(std::function<void()> success, BoosterType type) {
    onSuccess = std::move(success);
    if (Image) Image->sprite = GameSprite("Booster" + std::string(NameOf(type)));
    const std::string key = "booster_" + LowerName(type);
    if (Title) Title->SetLocalizationKey(key + "_title");
    if (Descr) Descr->SetLocalizationKey(key + "_desc");
    gameObject()->SetActive(true);
}

void PopupFreeBoostersView::OnBtnOk() {
    // The callback is moved out and the member cleared before it runs, so a second press, or one
    // made from inside the callback, finds nothing to call. The explicit nullptr is needed because
    // a moved-from std::function has an unspecified state.
    auto success = std::move(onSuccess);
    onSuccess = nullptr;
    if (success) success();
    gameObject()->SetActive(false);
}

void PopupFreeBoostersView::Close() {
    onSuccess = nullptr;
    gameObject()->SetActive(false);
}

// Builds the popup in code and leaves it inactive until Show. The title and description get empty
// keys here because Show sets them for the booster in question.
void PopupFreeBoostersView::BuildTemplate(Engine::GameObject& root) {
    using namespace MenuUi;
    auto* view = root.AddComponent<PopupFreeBoostersView>();
    PopupParts::MakeDimmedRoot(root);
    Engine::GameObject* panel = PopupParts::MakePanel(&root, {620, 520}, kPanel);
    LocalizedLabel("Gift", panel, {0, 200}, {540, 50}, "match3_free_gift", 30, kSkinInk);
    view->Title = LocalizedLabel("Title", panel, {0, 145}, {540, 64}, "", 42, kSkinInk);
    view->Image = Box("Image", panel, {0, 10}, {170, 170}, Engine::Color::White());
    view->Image->raycastTarget = false;
    LocalizedLabel("Three", view->Image->gameObject(), {78, -70}, {90, 60}, "x3", 44, kAccent);
    view->Descr = LocalizedLabel("Descr", panel, {0, -120}, {540, 90}, "", 28, kSkinInk);
    Engine::Button* ok = MakeButton("BtnOk", panel, {0, -205}, {260, 84}, kGreen, "lbl_btn_ok");
    ok->gameObject()->AddComponent<SoundButton>();
    WorldUi::OnTap(ok, view, &PopupFreeBoostersView::OnBtnOk);
    root.SetActive(false);
}

// --- progress ---

int Match3Controller::CurrentLevel() { return Engine::SettingsStore::GetInt(CurLevelKey, 1); }

// Progress is a single number, so a level's state follows from comparing ids: with current 4,
// level 3 is complete, 4 is current and 5 is locked.
LevelState Match3Controller::StateOf(int id, int current) {
    return id < current ? LevelState::Complete : id == current ? LevelState::Current : LevelState::Locked;
}

// --- the screen ---

void Match3Controller::OnCreate() {
    UIGameController<Match3View>::OnCreate();
    // The manager is attached to the persistent preloader object, so it may already exist when
    // this screen is created again. The Live() check prevents a second one.
    if (Engine::GameObject::Find("DontDestroyPreloader") && !PuzzleMatchManager::Live())
        Engine::GameObject::Find("DontDestroyPreloader")->AddComponent<PuzzleMatchManager>();
    if (!SoundManager::IsAlive()) SoundManager::Create();
}

void Match3Controller::_OnEnable() {
    Match3View* view = View();
    if (!view) return;
    if (view->MainPanel) view->MainPanel->SetActive(true);
    if (view->GamePanel) view->GamePanel->SetActive(false);
    if (view->TilePool) view->TilePool->SetActive(false);
    AddMainItems();
    // The handlers below are held by objects that can outlive this screen, so they capture a Ref
    // and test it instead of using a raw this.
    Engine::Ref<Match3Controller> self(this);
    if (SceneLoader::IsAlive())
        loaderCloseId_ = SceneLoader::Instance()->OnClose.Add([self] {
            if (auto* c = self.get()) c->OnSceneLoaderClose();
        });
    currencyId_ = AppData::Instance()->OnCurrencySoftChange.Add([self] {
        if (auto* c = self.get())
            if (c->View() && c->View()->Board) c->View()->Board->UpdateBoosts();
    });
    isShowExtraMove = false;
}

// A level left by closing the scene is not counted: only the exit confirmation leaves.
void Match3Controller::_OnDisable() {
    if (SceneLoader::IsAlive()) SceneLoader::Instance()->OnClose.Remove(loaderCloseId_);
    // Both handlers are added again at each _OnEnable. Without the removal here they would pile
    // up, and one currency change would run UpdateBoosts several times.
    if (AppData::IsAlive()) AppData::Instance()->OnCurrencySoftChange.Remove(currencyId_);
    loaderCloseId_ = currencyId_ = 0;
}

void Match3Controller::OnUpdate() {
    // The key goes to the topmost popup first. Only when there was none to close does it act as
    // the screen's own Back button.
    if (BackKey::Pressed() && !BackKey::CloseUpperPopup()) OnBtnBack();
    Match3View* view = View();
    GameBoard* board = view ? view->Board.get() : nullptr;
    if (!board || !gameStarted) {
        // Touches keep queuing while no level runs. They are dropped here so that taps made during
        // the end delay or before the start are not played as moves in the next level.
        if (board && board->touch) board->touch->events.clear();
        return;
    }
    if (!boosterMode) board->HandleInput();
    else if (currentBoosterButton && currentBoosterButton->boosterType == BoosterType::Switch)
        board->HandleSwitchBoosterInput(currentBoosterButton.get());
    else
        board->HandleBoosterInput(currentBoosterButton.get());
}

void Match3Controller::AddMainItems() {
    Match3View* view = View();
    // The map is built once. Later calls find MenuItems filled and only refresh states and
    // scrolling.
    if (!view || !view->MainItemsContent || !MenuItems.empty()) {
        UpdateMainItems();
        return;
    }
    const int n = view->LevelsCount;
    // The first and last segments carry 5 levels each and a middle one carries 4, so the map holds
    // 10 + 4 * middle levels. For n = 22 that is (22 - 10) / 4 = 3 middle segments, 5 + 12 + 5 =
    // 22. The division rounds down.
    const int middle = n >= 14 ? (n - 10) / 4 : 0;
    int level = 1;
    auto segment = [&](int first, int last) {
        Engine::GameObject* go = Engine::Resources::Instantiate("Prefabs/MiniGames/Match3MenuSegment", view->MainItemsContent.get());
        auto* seg = go ? go->GetComponent<Match3MenuSegment>() : nullptr;
        if (!seg) return;
        MenuSegmentItems.push_back(seg);
        for (int slot = 0; slot < 6; ++slot) {
            Match3MenuItem* item = seg->MenuItem[slot].get();
            if (!item) continue;
            // One prefab with six slots serves every position on the map: the first segment uses
            // slots 0 to 4, the middle ones 1 to 4 and the last one 1 to 5. Slots outside the
            // range are hidden and take no level number.
            if (slot < first || slot > last) {
                item->gameObject()->SetActive(false);
                continue;
            }
            // The counter is shared by all calls of segment and advances only for used slots, so
            // numbering runs on across segments: 1 to 5 in the first, 6 to 9 in the next. The
            // segments must be created in map order.
            item->LevelId = level++;
            MenuItems.push_back(item);
            Engine::Ref<Match3Controller> self(this);
            Engine::Ref<Match3MenuItem> ref(item);
            item->Button->onClick.Add([self, ref] {
                if (auto* c = self.get(); c && ref) c->OnBtnStartGame(ref.get());
            });
        }
    };
    segment(0, 4);
    for (int m = 0; m < middle; ++m) segment(1, 4);
    segment(1, 5);
    UpdateMainItems();
}

void Match3Controller::UpdateMainItems() {
    Match3View* view = View();
    const int current = CurrentLevel();
    for (auto& ref : MenuItems)
        if (auto* item = ref.get())
            item->SetState(StateOf(item->LevelId, current), Engine::SettingsStore::GetInt(StarsKey(item->LevelId), 0));
    // For the first five levels the content stays where it is.
    if (!view || !view->Content || current < 6) return;
    float spacing = 48;
    if (auto* h = view->Content->GetComponent<Engine::HorizontalLayoutGroup>()) spacing = h->spacing;
    float width = 0;
    if (!MenuSegmentItems.empty())
        if (auto* le = MenuSegmentItems[0]->gameObject()->GetComponent<Engine::LayoutElement>()) width = le->preferredWidth;
    // Shifts the content by one segment step for every four levels. With width 1000 and spacing 48
    // the step is 1048: level 6 gives (6 - 1) / 4 = 1 and x = 524 - 1048 = -524, level 10 gives 2
    // and x = -1572. The integer division is intended to jump in whole segments, so it must come
    // before the cast to float.
    if (auto* rt = view->Content->GetComponent<Engine::RectTransform>())
        rt->anchoredPosition = {(spacing + width) * 0.5f - (spacing + width) * static_cast<float>((current - 1) / 4), 0};
}

void Match3Controller::OnBtnStartGame(Match3MenuItem* item) {
    if (!item || item->CurState == LevelState::Locked) return;
    CheckTutorPreloadImage(item);
}

// The tutorial flag of levels 1 to 9; none for the others.
static bool* TutorialFlag(int levelId) {
    auto& t = PrefsData::Instance()->Tutorial();
    // Pointers into the live preferences, not copies, so that EndGame can set a flag through the
    // result and then save.
    bool* flags[] = {&t.IsMatch3_1Ended, &t.IsMatch3_2Ended, &t.IsMatch3_3Ended, &t.IsMatch3_4Ended, &t.IsMatch3_5Ended,
                     &t.IsMatch3_6Ended, &t.IsMatch3_7Ended, &t.IsMatch3_8Ended, &t.IsMatch3_9Ended};
    return levelId >= 1 && levelId <= 9 ? flags[levelId - 1] : nullptr;
}

// A level without a flag counts as done, so levels from 10 on do not ask the board for a tutorial.
static bool TutorialDone(int levelId) {
    bool* flag = TutorialFlag(levelId);
    return !flag || *flag;
}

void Match3Controller::CheckTutorPreloadImage(Match3MenuItem* item) {
    Match3View* view = View();
    if (!view || !item) return;
    const int id = item->LevelId;
    // The picture appears only for levels 1 to 5, and only while both the overall match-3 tutorial
    // and the level's own are unfinished. Other levels go straight to StartGame.
    if (!PrefsData::Instance()->Tutorial().IsMatch3Ended() && !TutorialDone(id) && id <= 5) {
        if (view->MainPanel) view->MainPanel->SetActive(false);
        if (view->TutorPreloadPanel) {
            view->TutorPreloadPanel->SetActive(true);
            for (size_t i = 0; i < view->TutorPreloadItems.size(); ++i)
                if (view->TutorPreloadItems[i]) view->TutorPreloadItems[i]->SetActive(static_cast<int>(i) == id - 1);
        }
        StartCoroutine(TutorPictureRoutine(this, item));
        return;
    }
    StartGame(item);
}

Engine::Routine Match3Controller::TutorPictureRoutine(Engine::Ref<Match3Controller> self, Engine::Ref<Match3MenuItem> item) {
    co_await Engine::WaitForSeconds(self->tutorPictureSeconds);
    // The screen or the map item may be destroyed during the wait, so both Refs are tested again
    // before use.
    if (!self || !item) co_return;
    if (auto* v = self->View(); v && v->TutorPreloadPanel) v->TutorPreloadPanel->SetActive(false);
    self->StartGame(item.get());
}

void Match3Controller::StartGame(Match3MenuItem* item) {
    Match3View* view = View();
    if (!view || !view->Board) return;
    StartAfkTimer(10);
    auto constraints = NewConstraints(TaskGoalType::Match3, MiniGameDifficulty::None);
    // Constraints count levels from 0 and the map from 1, so level 7 is stored as 6.
    // OnSceneLoaderClose reads the same zero-based number back as an index into MenuItems.
    constraints->LevelId = item->LevelId - 1;
    curMenuItem = item;
    if (view->MainPanel) view->MainPanel->SetActive(false);
    if (auto* m = PuzzleMatchManager::Live()) m->lastSelectedLevel = item->LevelId;
    if (view->GamePanel) view->GamePanel->SetActive(true);
    if (view->TilePool) view->TilePool->SetActive(true);
    GameBoard* board = view->Board.get();
    board->InitializeObjectPools();
    if (!board->LoadLevel(item->LevelId)) {
        // The level cannot be read: back to the map, nothing started.
        ToMap();
        ResetGame();
        return;
    }
    const int id = item->LevelId;
    // Past level 5, a tutorial that opens with a booster step first gives that booster away. The
    // step needs stock, because with a count of 0 OnButtonPressed asks for the bonus popup and
    // never enters booster mode.
    if (id > 5 && !TutorialDone(id) && board->tutorial && !board->tutorial->steps.empty() &&
        board->tutorial->steps[0].kind == TutorialStep::Kind::Booster) {
        const BoosterType type = board->tutorial->steps[0].booster;
        auto* popup = PopupManager::IsAlive() ? PopupManager::Instance()->GetRegisteredPopup<PopupFreeBoostersView>() : nullptr;
        if (!popup) return;
        Engine::Ref<Match3Controller> self(this);
        popup->Show(
            [self, type] {
                auto* c = self.get();
                if (!c) return;
                const std::string key = BuyBoosterButton::CountKey(type);
                // Tops the stock up to 3 and does not add 3: a count of 1 becomes 3, while 5 stays
                // 5. Repeating the level before its tutorial is finished therefore does not pile
                // up gifts.
                if (Engine::SettingsStore::GetInt(key, 0) <= 2) {
                    Engine::SettingsStore::SetInt(key, 3);
                    Engine::SettingsStore::Commit();
                    if (auto* v = c->View(); v && v->BoosterButtons)
                        if (auto* b = v->BoosterButtons->GetButtonByType(type)) b->UpdateAmount(3);
                }
                c->ContinueStart();
            },
            type);
        return;
    }
    ContinueStart();
}

// Second half of the start, run directly by StartGame or from the gift popup's OK. The board must
// have its level loaded by now. gameStarted goes up only after the board has started, since
// OnUpdate hands touches over as soon as it is set.
void Match3Controller::ContinueStart() {
    Match3View* view = View();
    GameBoard* board = view ? view->Board.get() : nullptr;
    if (!board || !curMenuItem) return;
    board->StartGame(!TutorialDone(curMenuItem->LevelId));
    if (board->tutorialInProgress || board->tutorialStepIndex >= 0) DisableWallet();
    else EnableWallet();
    curLevel = &board->level();
    gameStarted = true;
    // A separate copy of the board's limit: SetLimit keeps it up to date and AddMoves counts on
    // from it.
    movesCount = board->currentLimit();
}

void Match3Controller::OnSceneLoaderClose() {
    auto goal = SceneLoader::Instance()->QuickTaskGoal;
    auto preset = goal ? std::dynamic_pointer_cast<TaskGoalMiniGameBasePreset>(goal->GetPreset()) : nullptr;
    if (!preset || MenuItems.empty() || gameStarted) return;
    // A quick task can name the level to open, counted from 0. A negative number picks one at
    // random, and an index past the end of the map is ignored.
    int index = preset->LevelId;
    if (index < 0) index = Engine::Random::Range(0, static_cast<int>(MenuItems.size()));
    if (index >= static_cast<int>(MenuItems.size())) return;
    CheckTutorPreloadImage(MenuItems[static_cast<size_t>(index)].get());
}

// --- the board's reports ---

void Match3Controller::SetLimitType(LimitType type, int limit) {
    Match3View* view = View();
    // A timer left over from an earlier level must not run on into one limited by moves.
    StopTimer();
    const bool time = type == LimitType::Time;
    if (view) {
        if (view->StatusBarRoot) view->StatusBarRoot->SetActive(time);
        if (view->MovesPanel) view->MovesPanel->SetActive(!time);
    }
    // Both flags are cleared first so that exactly one ends up set, matching the kind of limit.
    isShowExtraTime = isShowExtraMove = false;
    if (time) {
        isShowExtraTime = true;
        StartTimer(static_cast<float>(limit));
    } else {
        isShowExtraMove = true;
    }
    UpdateWallet(true);
}

void Match3Controller::SetLimit(LimitType type, int amount) {
    // Timed levels show their limit through the timer started in SetLimitType, so there is no
    // moves text to change.
    if (type == LimitType::Time) return;
    Match3View* view = View();
    if (amount == 0 && CheckGoals()) {
        if (view && view->MovesText) view->MovesText->text = "0";
        return;
    }
    movesCount = amount;
    if (view && view->MovesText) view->MovesText->text = std::to_string(amount);
}

void Match3Controller::SetScore(int score) {
    Match3View* view = View();
    GameBoard* board = view ? view->Board.get() : nullptr;
    if (view && view->ScorePanel && board) view->ScorePanel->Fill(board->level(), score);
}

void Match3Controller::SetGoals(std::vector<Goal>& goals) {
    Match3View* view = View();
    if (!view) return;
    if (view->ScoreGoalItem) view->ScoreGoalItem->SetActive(false);
    int filled = 0;
    for (auto& item : GoalItems)
        if (item) item->Hide();
    for (auto& g : goals) {
        // The score goal has its own fixed item and is not counted in filled, so a level with
        // nothing but a score goal hides GoalsPanel.
        if (g.kind == Goal::Kind::ReachScore) {
            if (view->ScoreGoalItem) view->ScoreGoalItem->SetActive(true);
            if (view->ScoreGoalItemText) view->ScoreGoalItemText->text = std::to_string(g.score);
            continue;
        }
        Match3GoalItem* item = nullptr;
        // Fill activates the item it is given, so the next goal's search passes over it. With two
        // existing items and three goals, two are reused and the third is instantiated and kept
        // for later levels.
        for (auto& ref : GoalItems)
            if (ref && !ref->gameObject()->activeSelf()) {
                item = ref.get();
                break;
            }
        if (!item) {
            Engine::GameObject* go = Engine::Resources::Instantiate("Prefabs/MiniGames/Match3GoalItem", view->GoalsPanel.get());
            item = go ? go->GetComponent<Match3GoalItem>() : nullptr;
            if (!item) continue;
            GoalItems.push_back(item);
        }
        item->Fill(&g);
        ++filled;
    }
    if (view->GoalsPanel) view->GoalsPanel->SetActive(filled > 0);
}

void Match3Controller::UpdateGoals(const GameState& state) {
    for (auto& item : GoalItems)
        if (item && item->gameObject()->activeSelf()) item->UpdateGoal(state);
}

// Asks the goals themselves against the board's state, not the items on screen. It is false until
// a level has been started, and true for a level with an empty goal list.
bool Match3Controller::CheckGoals() {
    Match3View* view = View();
    GameBoard* board = view ? view->Board.get() : nullptr;
    if (!board || !curLevel) return false;
    for (auto& g : board->level().goals)
        if (!g.IsComplete(board->gameState())) return false;
    return true;
}

void Match3Controller::CheckEndGame() {
    ResetAfkTimer();
    if (!gameStarted) return;
    GameBoard* board = View() ? View()->Board.get() : nullptr;
    if (!board) return;
    UpdateGoals(board->gameState());
    // Goals are tested before the limit, so a last move that completes them wins even though no
    // moves remain.
    if (CheckGoals()) {
        if (board->currentlyAwarding) return;
        // With moves left over, the board's award runs first and the win is not started here.
        // Calls that arrive during the award return at the check above.
        if (board->level().limitType == LimitType::Moves && board->level().awardSpecialCandies &&
            board->currentLimit() > 0) {
            board->AwardSpecialCandies();
            return;
        }
        StartCoroutine(TryEndGameAfterDelay(this, 1, true));
        return;
    }
    // Only levels limited by moves are lost here; a timed level at zero is left alone by this
    // test.
    if (board->currentLimit() == 0 && !board->currentlyAwarding && board->level().limitType == LimitType::Moves)
        StartCoroutine(TryEndGameAfterDelay(this, 1, false));
}

void Match3Controller::Win() {
    if (gameStarted) StartCoroutine(TryEndGameAfterDelay(this, 1, true));
}

void Match3Controller::Loose() {
    if (gameStarted) StartCoroutine(TryEndGameAfterDelay(this, 1, false));
}

Engine::Routine Match3Controller::TryEndGameAfterDelay(Engine::Ref<Match3Controller> self, float delay, bool isWin) {
    // Lowered before the wait, so CheckEndGame, Win and Loose do nothing during the delay and the
    // same level does not end twice. It also stops touches from reaching the board.
    self->gameStarted = false;
    co_await Engine::WaitForSeconds(delay);
    if (!self) co_return;
    self->TryEndGame(isWin, false);
}

Engine::Vector2 Match3Controller::GetBoosterPosition(BoosterType type) const {
    Match3View* view = View();
    if (!view || !view->BoosterButtons || !view->Board) return {};
    auto* b = view->BoosterButtons->GetButtonByType(type);
    if (!b) return {};
    // In the board's own units: the tutorial's hand lives on the board.
    Engine::Vector3 world = b->gameObject()->transform().position();
    auto* boardRt = view->Board->gameObject()->GetComponent<Engine::RectTransform>();
    Vector2 local;
    // The button sits outside the board, so its world x and y are converted as if they were a
    // screen point; this relies on the canvas using screen units. When any part is missing the
    // result is a zero vector.
    if (boardRt && boardRt->ScreenPointToLocal({world.x, world.y}, local)) return local;
    return {};
}

void Match3Controller::EnableBoosterMode(BuyBoosterButton* button) {
    Match3View* view = View();
    GameBoard* board = view ? view->Board.get() : nullptr;
    if (!board || !button) return;
    if (board->tutorialInProgress) {
        const TutorialStep* step = board->GetCurrentTutorialStep();
        if (boosterMode || !step || step->kind != TutorialStep::Kind::Booster || step->booster != button->boosterType)
            return;
        // Choosing the requested booster is itself the tutorial step, so the tutorial moves on
        // before the mode is switched on.
        board->NextTutorialStep();
    }
    // Another booster can be chosen while the mode is already on, so the old button loses its mark
    // before the new one replaces it.
    if (currentBoosterButton && currentBoosterButton->Selected) currentBoosterButton->Selected->SetActive(false);
    currentBoosterButton = button;
    if (button->Selected) button->Selected->SetActive(true);
    boosterMode = true;
    board->OnBoosterModeEnabled();
    if (view->BoosterText) view->BoosterText->SetLocalizationKey(kBoostPrompts[static_cast<int>(button->boosterType)]);
    if (view->BoosterRoot) view->BoosterRoot->SetActive(true);
}

void Match3Controller::DisableBoosterMode() {
    Match3View* view = View();
    GameBoard* board = view ? view->Board.get() : nullptr;
    // In a tutorial the mode cannot be left while the step still asks for a booster, or while a
    // field step is unfinished; otherwise the player could drop the booster the next action
    // depends on.
    if (board && board->tutorialInProgress) {
        const TutorialStep* step = board->GetCurrentTutorialStep();
        if (step && (step->kind == TutorialStep::Kind::Booster ||
                     (step->kind == TutorialStep::Kind::Field && !board->tutorialStepFinished)))
            return;
    }
    // currentBoosterButton is kept, which is harmless to input because OnUpdate looks at it only
    // while boosterMode is set.
    boosterMode = false;
    if (currentBoosterButton && currentBoosterButton->Selected) currentBoosterButton->Selected->SetActive(false);
    if (board) board->OnBoosterModeDisabled();
    if (view && view->BoosterRoot) view->BoosterRoot->SetActive(false);
}

// --- the end of a level ---

int Match3Controller::GetCurrencySoftReward(bool isWin) {
    const int base = UIGameController<Match3View>::GetCurrencySoftReward(isWin);
    if (!isWin || base != 0) return base;
    GameBoard* board = View() ? View()->Board.get() : nullptr;
    if (!board || !curMenuItem) return 0;
    const int stars = board->level().StarsOf(board->gameState().score);
    // Pays only for beating the stored stars: going from 1 to 3 stars gives 5, and repeating 3
    // stars gives 0. It has to run before EndGame stores the new count, or the comparison would
    // find no improvement.
    const int before = Engine::SettingsStore::GetInt(StarsKey(curMenuItem->LevelId), 0);
    if (stars <= before) return 0;
    return stars == 1 ? 1 : stars == 2 ? 3 : 5;
}

void Match3Controller::HideGoals() {
    for (auto& item : GoalItems)
        if (item) item->Hide();
}

void Match3Controller::EndGame(bool isWin) {
    Match3View* view = View();
    if (!view) return;
    // The mode is cleared directly because DisableBoosterMode may refuse during a tutorial step,
    // and the level is over either way.
    if (boosterMode) {
        boosterMode = false;
        if (view->BoosterRoot) view->BoosterRoot->SetActive(false);
    }
    if (view->GamePanel) view->GamePanel->SetActive(false);
    if (view->TilePool) view->TilePool->SetActive(false);
    HideGoals();
    GameBoard* board = view->Board.get();
    if (isWin && board && curMenuItem) {
        const int id = curMenuItem->LevelId;
        const int stars = board->level().StarsOf(board->gameState().score);
        if (view->WinPanel) view->WinPanel->SetActive(true);
        if (view->StarsWin) view->StarsWin->Show(stars);
        // Only winning the newest open level moves progress on; replaying an earlier one leaves it
        // unchanged.
        if (CurrentLevel() == id) Engine::SettingsStore::SetInt(CurLevelKey, id + 1);
        Engine::SettingsStore::SetInt(StarsKey(id), stars);
        Engine::SettingsStore::Commit();
        // The tutorial counts as done only after a win, so a lost level shows it again.
        if (bool* flag = TutorialFlag(id)) {
            *flag = true;
            PrefsData::Instance()->Tutorial().Save();
        }
        // Reads the level and stars back from the store, so it must follow the writes above.
        UpdateMainItems();
    } else if (!isWin && view->LoosePanel) {
        view->LoosePanel->SetActive(true);
    }
    // Comes last because the score and level above are still read from the board.
    if (board) board->EndGame();
}

void Match3Controller::OnClosePopupGetReward() {
    UIGameController<Match3View>::OnClosePopupGetReward();
    OnBtnWin();
}

void Match3Controller::OnBtnWin() {
    Match3View* view = View();
    if (!view) return;
    if (view->WinPanel) view->WinPanel->SetActive(false);
    if (view->TilePool) view->TilePool->SetActive(false);
    if (view->MainPanel) view->MainPanel->SetActive(true);
}

void Match3Controller::AddMoves() {
    UIGameController<Match3View>::AddMoves();
    // movesCount is only a copy, so the sum is written back to the board: a level lost at 0
    // resumes with 5. gameStarted is raised again because the end delay had lowered it.
    movesCount += 5;
    GameBoard* board = View() ? View()->Board.get() : nullptr;
    if (board) board->currentLimit() = movesCount;
    gameStarted = true;
    if (View() && View()->MovesText) View()->MovesText->text = std::to_string(movesCount);
}

void Match3Controller::ExtendTimer() {
    UIGameController<Match3View>::ExtendTimer();
    GameBoard* board = View() ? View()->Board.get() : nullptr;
    if (board) {
        // The board's limit is an int, so the fraction is cut: 30.6 seconds become 30. It is set
        // before ContinueCountdown so that the countdown resumes from the extended time.
        board->currentLimit() = static_cast<int>(time);
        board->ContinueCountdown();
    }
    gameStarted = true;
}

void Match3Controller::ShowHint() {
    UIGameController<Match3View>::ShowHint();
    ResetAfkTimer();
}

// Switches panels only. Callers have to reset gameStarted, the goals and the board themselves.
void Match3Controller::ToMap() {
    Match3View* view = View();
    if (!view) return;
    for (auto* panel : {&view->GamePanel, &view->TilePool, &view->WinPanel, &view->LoosePanel, &view->DifficultyPanel,
                        &view->TutorPreloadPanel})
        if (*panel) (*panel)->SetActive(false);
    if (view->MainPanel) view->MainPanel->SetActive(true);
}

void Match3Controller::OnBtnBack() {
    Match3View* view = View();
    if (!view) return;
    // The panel decides, not gameStarted, so Back also asks for confirmation in a level that is
    // loaded but not yet started, or during the end delay.
    const bool inGame = view->GamePanel && view->GamePanel->activeSelf();
    if (inGame) {
        auto* exit = PopupManager::IsAlive() ? PopupManager::Instance()->GetRegisteredPopup<PopupMiniGameExitView>() : nullptr;
        if (!exit) return;
        Engine::Ref<Match3Controller> self(this);
        exit->Show([self](bool leave) {
            auto* c = self.get();
            // Nothing has been changed before the answer, so declining simply leaves the level as
            // it was.
            if (!c || !leave) return;
            c->gameStarted = false;
            c->boosterMode = false;
            if (c->View() && c->View()->BoosterRoot) c->View()->BoosterRoot->SetActive(false);
            c->Leave();
            c->ToMap();
            if (c->View() && c->View()->Board) c->View()->Board->EndGame();
            c->HideGoals();
        });
        return;
    }
    // Outside a level, one press closes one open panel and returns to the map. Only with none of
    // them open does Back leave the scene.
    for (auto* panel : {&view->WinPanel, &view->LoosePanel, &view->DifficultyPanel}) {
        if (*panel && (*panel)->activeSelf()) {
            (*panel)->SetActive(false);
            if (view->MainPanel) view->MainPanel->SetActive(true);
            return;
        }
    }
    if (SceneLoader::IsAlive()) SceneLoader::Instance()->LoadOldScene();
}

void Match3Controller::OnRevert() {
    Engine::Ref<Match3Controller> self(this);
    ShowRandomPopupYouNeed([self](bool) {
        auto* c = self.get();
        if (!c || !c->View()) return;
        if (c->View()->WinPanel) c->View()->WinPanel->SetActive(false);
        if (c->View()->LoosePanel) c->View()->LoosePanel->SetActive(false);
        if (c->View()->Board) c->View()->Board->EndGame();
        c->HideGoals();
        // curMenuItem still holds the level just played, so a retry takes the same path as a tap
        // on the map, tutorial picture included if that is still due. The old board is ended and
        // its goals hidden before the level loads again.
        if (c->curMenuItem) c->CheckTutorPreloadImage(c->curMenuItem.get());
    });
}

}  // namespace Project::App
