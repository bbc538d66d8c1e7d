/*
 * Runs a memory game: cards are dealt face down, the player turns up two at a time, equal pictures
 * stay up and different ones turn back. Each card animates itself in Update and reports through
 * OnStartShow, OnShow and OnHide, and the controller judges pairs, moves and the end of the game
 * in those handlers. openedCardsCount limits how many cards may be turned up at once, while
 * itemsOpenCount tells when the whole deal is face up. OnBtnStartGame has to come first, since it
 * sets the moves and has Deal fill the card pool that pair checks and hints walk through. playing_
 * marks a running game and decides what the back button does.
 */
#include "minigames/memo/MemoController.h"

#include <cmath>

#include "core/Localization.h"
#include "core/SceneLoader.h"
#include "core/menus/BackKey.h"
#include "core/SoundButton.h"
#include "core/menus/MenuUi.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "minigames/MiniGameUi.h"
#include "world/WorldUi.h"

namespace Project::App {

// --- one card ---

void MemoItem::ShowCard(float coef) {
    // A card that is face up or still turning up ignores further taps, so it cannot be counted
    // twice.
    if (state == CardState::FORWARD) return;
    // The count rises when a turn starts, not when it ends. Two quick taps therefore bring it to 2
    // at once, and a third card is refused while the first two are still turning.
    if (Controller && Controller->openedCardsCount >= 2) return;
    speedCoef = coef;
    OnStartShow.Invoke(this);
    animateMode = AnimateMode::FORWARD;
    state = CardState::FORWARD;
    backAngle_ = 0;
    frontAngle_ = 90;
    ApplyAngles();
}

// Sets just the direction; Update does the turning from the angles the card has now. speedCoef is
// left alone, so a card shown by a hint at 0.5 also turns back at half speed.
void MemoItem::HideCard() {
    animateMode = AnimateMode::BACK;
    state = CardState::BACK;
}

// Snaps the card face down without animating and without raising OnHide, so the controller's
// counters do not change here; Deal resets them itself.
void MemoItem::Hide() {
    animateMode = AnimateMode::NONE;
    state = CardState::BACK;
    backAngle_ = 0;
    frontAngle_ = 90;
    ApplyAngles();
    gameObject()->SetActive(false);
}

void MemoItem::Show() { gameObject()->SetActive(true); }

// Turns in two phases: the visible side goes from 0 to 90 degrees, then the other comes from 90 to
// 0. With a step of 40 the outgoing side runs 40, 80, 120, the incoming one 50, 10, and the next
// frame finishes because 10 is less than the step.
void MemoItem::Update() {
    if (animateMode == AnimateMode::NONE) return;
    const bool up = animateMode == AnimateMode::FORWARD;
    float& outgoing = up ? backAngle_ : frontAngle_;
    float& incoming = up ? frontAngle_ : backAngle_;
    const float step = Speed * speedCoef * Engine::Time::deltaTime();
    if (outgoing < 90) {
        outgoing += step;
    } else if (incoming >= step) {
        incoming -= step;
    } else {
        // Exact end values remove the overshoot, such as the 120 above, so the next turn in the
        // opposite direction starts from a clean 0 and 90.
        incoming = 0;
        outgoing = 90;
        // Must be cleared before the callbacks run: OnShow can lead to HideCard on this same card,
        // which sets the mode to BACK, and clearing it afterwards would cancel that turn.
        animateMode = AnimateMode::NONE;
        ApplyAngles();
        if (up) OnShow.Invoke(this);
        else OnHide.Invoke(this);
        return;
    }
    ApplyAngles();
}

// The turn about the vertical axis, drawn as the side's width shrinking to
// nothing at 90 degrees; a side past its edge is hidden.
void MemoItem::ApplyAngles() {
    auto apply = [](const Engine::Ref<Engine::GameObject>& side, float angle) {
        if (!side) return;
        // The angle may have run past 90 in Update, so it is clamped before use. At 60 degrees the
        // side is drawn at half its width, and at 90 it is switched off.
        const float a = angle < 0 ? 0 : angle > 90 ? 90 : angle;
        side->transform().set_localScale({std::cos(a * 3.14159265f / 180.0f), 1, 1});
        side->SetActive(a < 90);
    };
    apply(ImageBack, backAngle_);
    apply(ImageFront, frontAngle_);
}

// --- the game ---

std::pair<int, int> MemoController::GridOf(int modeIndex) {
    // Columns and rows for each mode. The products 10, 18, 24 and 32 are even, as a deal made of
    // pairs needs; an unknown index gives no cards.
    switch (modeIndex) {
        case 0: return {5, 2};
        case 1: return {6, 3};
        case 2: return {6, 4};
        case 3: return {8, 4};
        default: return {0, 0};
    }
}

void MemoController::Shuffle(std::vector<int>& list, const std::function<int(int)>& below) {
    // A Fisher-Yates shuffle from the end: below(i) must return a value in [0, i), and the chosen
    // entry moves to position i - 1. A list of three draws below(3), then below(2); lists of one
    // or none draw nothing.
    for (int i = static_cast<int>(list.size()); i >= 2; --i) std::swap(list[static_cast<size_t>(below(i))], list[static_cast<size_t>(i - 1)]);
}

void MemoController::OnCreate() {
    // An rng that was set beforehand is kept. The distribution includes both ends, hence n - 1,
    // and n must be at least 1; Shuffle asks with 2 or more.
    if (!rng)
        rng = [this](int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); };
    UIGameController<MemoView>::OnCreate();
}

void MemoController::OnBtnStartGame(int modeIndex) {
    MemoView* view = View();
    if (!view) return;
    StartAfkTimer(15);
    curModeIndex = modeIndex;
    auto [columns, rows] = GridOf(modeIndex);
    ModeSettings settings;
    for (auto& m : view->Modes)
        if (static_cast<int>(m.Mode) == modeIndex) {
            settings = m;
            break;
        }
    movesCount = settings.Moves;
    WriteMoves();
    if (view->GameGrid) {
        auto* grid = view->GameGrid->GetComponent<Engine::GridLayoutGroup>();
        auto* rect = view->GameGrid->GetComponent<Engine::RectTransform>();
        if (grid) {
            grid->cellSize = {settings.Size, settings.Size};
            grid->constraint = Engine::GridLayoutGroup::Constraint::FixedColumnCount;
            grid->constraintCount = columns > 0 ? columns : 1;
            // Counts one spacing per column: five columns of 170 with a spacing of 12 give 5 * 182
            // = 910. The height is left as it was.
            if (rect) rect->sizeDelta = {columns * (settings.Size + grid->spacing.x), rect->sizeDelta.y};
        }
    }
    if (view->GamePanel) view->GamePanel->SetActive(true);
    if (view->ModesPanel) view->ModesPanel->SetActive(false);
    Deal(columns * rows);
    NewConstraints(TaskGoalType::Memo, static_cast<MiniGameDifficulty>(modeIndex));
    playing_ = true;
    // The popup is skipped for the first game and for a replay. isRevert is cleared right after,
    // so the skip lasts for one start.
    if (!isRevert && startGameCount > 0) ShowRandomPopupYouNeed(nullptr);
    isRevert = false;
    ++startGameCount;
}

void MemoController::Deal(int n) {
    MemoView* view = View();
    // Cards are pooled: the list grows to the largest deal so far and is reused. After a deal of
    // 32, one of 10 leaves 22 cards hidden, which is why lookups stop at itemsCount and not at the
    // size of MemoItems.
    PutCardsAway();
    selectedItem = nullptr;
    itemsOpenCount = openedCardsCount = 0;
    hintId = -1;
    useHint = false;
    needHideSelected = true;
    Engine::Ref<MemoController> self(this);
    while (static_cast<int>(MemoItems.size()) < n) {
        Engine::GameObject* go = Engine::Resources::Instantiate(view->MemoItem, view->GameGrid.get());
        auto* card = go ? go->GetComponent<MemoItem>() : nullptr;
        if (!card) return;
        card->Controller = this;
        // Handlers are attached once, when the card is created. Attaching them on each deal would
        // make a reused card report the same turn several times.
        card->OnStartShow.Add([self](MemoItem* c) {
            if (auto* m = self.get()) m->OnCardStartShow(c);
        });
        card->OnShow.Add([self](MemoItem* c) {
            if (auto* m = self.get()) m->OnCardShow(c);
        });
        card->OnHide.Add([self](MemoItem* c) {
            if (auto* m = self.get()) m->OnCardHide(c);
        });
        card->Hide();
        MemoItems.push_back(card);
    }
    // Every picture once in random order, taken again from the start when
    // there are more pairs than pictures; each picture twice; then the deal.
    const int pictures = static_cast<int>(view->ItemSprites.size());
    std::vector<int> ids;
    for (int i = 0; i < pictures; ++i) ids.push_back(i);
    Shuffle(ids, rng);
    MemoIDItems.clear();
    // The modulo starts the pictures over: with 10 pictures and 16 pairs, the last six pairs
    // repeat the first six ids, so those ids lie on four cards, any two of which match. The check
    // for an empty list keeps the modulo from dividing by zero.
    for (int pair = 0; pair < n / 2 && !ids.empty(); ++pair) {
        const int id = ids[static_cast<size_t>(pair) % ids.size()];
        MemoIDItems.push_back(id);
        MemoIDItems.push_back(id);
    }
    Shuffle(MemoIDItems, rng);
    itemsCount = static_cast<int>(MemoIDItems.size());
    for (int i = 0; i < itemsCount; ++i) {
        MemoItem* card = MemoItems[static_cast<size_t>(i)].get();
        card->Id = MemoIDItems[static_cast<size_t>(i)];
        if (card->Image) MenuUi::ShowPicture(card->Image.get(), view->ItemSprites[static_cast<size_t>(card->Id)]);
        card->Show();
    }
}

void MemoController::PutCardsAway() {
    for (auto& card : MemoItems)
        if (card) card->Hide();
}

void MemoController::WriteMoves() {
    MemoView* view = View();
    if (!view || !view->TextMovesCount) return;
    view->TextMovesCount->text =
        Localization::Format(Localization::GetValue("lbl_moves", "lbl_moves"), {std::to_string(movesCount)});
}

void MemoController::OnCardStartShow(MemoItem*) { ++openedCardsCount; }

// Finds the first other dealt card with the same Id, whatever its state, or null if there is none.
MemoItem* MemoController::PartnerOf(MemoItem* card) const {
    for (int i = 0; i < itemsCount; ++i) {
        MemoItem* other = MemoItems[static_cast<size_t>(i)].get();
        if (other && other != card && other->Id == card->Id) return other;
    }
    return nullptr;
}

void MemoController::OnCardShow(MemoItem* card) {
    // Hinted cards leave before the counters below, so they cost no move and do not count towards
    // the win. If the player had no card open, the first to arrive waits in selectedItem and both
    // turn back with the second. If one was open, needHideSelected is false and that card stays up
    // while its partner turns back.
    if (useHint) {
        // A hinted card counts as nothing: it flashes and turns back.
        if (!selectedItem) {
            selectedItem = card;
            return;
        }
        if (needHideSelected) {
            selectedItem->HideCard();
            selectedItem = nullptr;
        } else {
            needHideSelected = true;
        }
        card->HideCard();
        useHint = false;
        if (auto* w = Wallet()) w->IsLockUseHint(false);
        return;
    }
    ResetAfkTimer();
    // The win is checked before a move is taken, so the last card wins even with a single move
    // left; the other way round it would bring the moves to 0 and lose.
    if (++itemsOpenCount == itemsCount) {
        TryEndGame(true, false);
        return;
    }
    movesCount = movesCount > 0 ? movesCount - 1 : 0;
    WriteMoves();
    // EndGame clears playing_. If it is still set after TryEndGame, the game goes on and this card
    // has to be judged below like any other.
    if (movesCount == 0) {
        TryEndGame(false, false);
        // Declined, or no offer to make: the game is over.
        if (!playing_) return;
    }
    if (!selectedItem) {
        selectedItem = card;
        return;
    }
    MemoItem* first = selectedItem.get();
    selectedItem = nullptr;
    if (first->Id == card->Id) {
        ResetMistake();
        // Matched cards stay up and raise no OnHide, so the count is cleared here. Left at 2, it
        // would make ShowCard refuse each further card.
        openedCardsCount = 0;
        if (card->Id == hintId) {
            hintId = -1;
            ApplyHint();
        }
    } else {
        first->HideCard();
        card->HideCard();
        // Both cards were counted when they came up, so both are taken off again; otherwise the
        // win would come with cards still face down.
        itemsOpenCount -= 2;
        Mistake();
    }
}

void MemoController::OnCardHide(MemoItem*) {
    // Runs when a card has finished turning back, so after a wrong pair taps are accepted again
    // once the first of the two lies face down.
    openedCardsCount = 0;
    ApplyHint();
    UpdateLockHints();
}

void MemoController::ShowHint() {
    UIGameController<MemoView>::ShowHint();
    // With a card already open the hint shows its partner. Otherwise it takes the first card in
    // deal order that is face down and at rest, together with its partner.
    MemoItem* first = selectedItem.get();
    MemoItem* partner = nullptr;
    if (first) {
        partner = PartnerOf(first);
    } else {
        for (int i = 0; i < itemsCount && !first; ++i) {
            MemoItem* c = MemoItems[static_cast<size_t>(i)].get();
            if (c && c->state == MemoItem::CardState::BACK && c->animateMode == MemoItem::AnimateMode::NONE) first = c;
        }
        if (first) partner = PartnerOf(first);
    }
    if (!first || !partner) {
        // Nothing left to show: the hint is over at once.
        ApplyHint();
        return;
    }
    hintId = first->Id;
    if (selectedItem) {
        // Tells OnCardShow to leave the player's own card up when the hinted partner turns back.
        needHideSelected = false;
        partner->ShowCard(0.5f);
    } else {
        first->ShowCard(0.5f);
        partner->ShowCard(0.5f);
    }
    // Setting this after ShowCard is early enough, because OnShow is raised from a later Update
    // and not from ShowCard itself. The wallet's hint lock is released in OnCardShow when the hint
    // ends.
    useHint = true;
    if (auto* w = Wallet()) w->IsLockUseHint(true);
    ResetAfkTimer();
}

void MemoController::AddMoves() {
    UIGameController<MemoView>::AddMoves();
    // Each shown card costs one move, so two moves pay for one more pair.
    movesCount += 2;
    WriteMoves();
}

void MemoController::EndGame(bool isWin) {
    // Cleared before the view check, because OnCardShow reads it right after TryEndGame to learn
    // whether the game is over.
    playing_ = false;
    MemoView* view = View();
    if (!view) return;
    if (view->GamePanel) view->GamePanel->SetActive(false);
    PutCardsAway();
    if (isWin && view->WinPanel) view->WinPanel->SetActive(true);
    if (!isWin && view->LoosePanel) view->LoosePanel->SetActive(true);
}

void MemoController::OnClosePopupGetReward() {
    MemoView* view = View();
    if (view && view->WinPanel) view->WinPanel->SetActive(false);
    if (view && view->ModesPanel) view->ModesPanel->SetActive(true);
}

void MemoController::ResetGame() {
    UIGameController<MemoView>::ResetGame();
    itemsOpenCount = openedCardsCount = 0;
    selectedItem = nullptr;
}

void MemoController::OnBtnRevert() {
    // Has to be set before OnBtnStartGame, which reads it to skip the popup and then clears it.
    isRevert = true;
    MemoView* view = View();
    if (view && view->WinPanel) view->WinPanel->SetActive(false);
    if (view && view->LoosePanel) view->LoosePanel->SetActive(false);
    OnBtnStartGame(curModeIndex);
}

void MemoController::OnBtnWin() {
    MemoView* view = View();
    if (view && view->WinPanel) view->WinPanel->SetActive(false);
    if (view && view->ModesPanel) view->ModesPanel->SetActive(true);
}

// Expects the view to exist; OnBtnBack checks it before calling.
void MemoController::ToModes() {
    MemoView* view = View();
    playing_ = false;
    for (auto* panel : {&view->GamePanel, &view->WinPanel, &view->LoosePanel})
        if (*panel) (*panel)->SetActive(false);
    if (view->ModesPanel) view->ModesPanel->SetActive(true);
    PutCardsAway();
}

// Steps back one level per press: a running game asks for confirmation, a result panel returns to
// the choice of modes, and from there the old scene is loaded.
void MemoController::OnBtnBack() {
    MemoView* view = View();
    if (!view) return;
    if (playing_) {
        auto* exit = PopupManager::Instance()->GetRegisteredPopup<PopupMiniGameExitView>();
        if (!exit) return;
        Engine::Ref<MemoController> self(this);
        exit->Show([self](bool leave) {
            auto* m = self.get();
            // The answer comes later, when the game may have ended by itself, so playing_ is
            // checked again before leaving.
            if (!m || !leave || !m->playing_) return;
            m->Leave();
            m->ToModes();
        });
        return;
    }
    if ((view->WinPanel && view->WinPanel->activeSelf()) || (view->LoosePanel && view->LoosePanel->activeSelf())) {
        ToModes();
        return;
    }
    if (SceneLoader::IsAlive()) SceneLoader::Instance()->LoadOldScene();
}

// The back key closes the upper popup first, else acts as the back button.
void MemoController::OnUpdate() {
    if (BackKey::Pressed() && !BackKey::CloseUpperPopup()) OnBtnBack();
}

void MemoController::_OnEnable() {
    if (!SceneLoader::IsAlive()) return;
    Engine::Ref<MemoController> self(this);
    loaderCloseId_ = SceneLoader::Instance()->OnClose.Add([self] {
        if (auto* m = self.get()) m->OnLoaderClosed();
    });
}

void MemoController::OnLoaderClosed() {
    auto goal = SceneLoader::Instance()->QuickTaskGoal;
    auto preset = goal ? std::dynamic_pointer_cast<TaskGoalMiniGameBasePreset>(goal->GetPreset()) : nullptr;
    // Goals whose preset is of another type give null from the cast and start nothing, and a game
    // already running is not replaced.
    if (!preset || playing_) return;
    // The difficulty number doubles as the mode index, the reverse of the cast in OnBtnStartGame,
    // so 0 to 3 select the four grids.
    const int d = static_cast<int>(preset->Difficulty);
    if (d >= 0 && d <= 3) OnBtnStartGame(d);
}

void MemoController::_OnDisable() {
    if (SceneLoader::IsAlive()) SceneLoader::Instance()->OnClose.Remove(loaderCloseId_);
    loaderCloseId_ = 0;
    // The callback is moved out and the member emptied before the call, so it runs once even if it
    // leads back here.
    auto close = std::move(OnClose);
    OnClose = nullptr;
    if (close) close();
}

// --- the scene ---

void MemoController::BuildItemTemplate(Engine::GameObject& root) {
    using namespace MenuUi;
    Engine::EnsureRectTransform(&root)->sizeDelta = {120, 120};
    auto* card = root.AddComponent<MemoItem>();
    Engine::GameObject* back = FullNode("ImageBack", &root);
    Engine::Image* backImage = back->AddComponent<Engine::Image>();
    backImage->color = kButton;
    // If no card back picture was loaded, the purple button skin takes its place.
    if (!ShowPicture(backImage, Engine::Resources::Load<Engine::Sprite>("Sprites/Memo/CardBack"))->sprite)
        ApplySkin(backImage, "Button Purple");
    Engine::GameObject* front = FullNode("ImageFront", &root);
    ApplySkin(front->AddComponent<Engine::Image>(), "Panel");
    Engine::GameObject* picture = FullNode("Image", front);
    // A negative size on a stretched rect is an inset: 12 on each side, so a card of 120 leaves 96
    // for the picture.
    Engine::EnsureRectTransform(picture)->sizeDelta = {-24, -24};
    card->Image = picture->AddComponent<Engine::Image>();
    card->Image->raycastTarget = false;
    card->ImageBack = back;
    card->ImageFront = front;
    front->SetActive(false);
    auto* button = root.AddComponent<Engine::Button>();
    button->targetGraphic = backImage;
    Engine::Ref<MemoItem> self(card);
    button->onClick.Add([self] {
        if (auto* c = self.get()) c->ShowCard(1);
    });
}

void MemoController::BuildScene(Engine::Scene& scene) {
    using namespace MenuUi;
    MiniGameUi::Screen screen = MiniGameUi::MakeScreen(scene.name());
    Engine::GameObject* root = screen.root;
    // Inactive until the last line, so the controller is not enabled before its view and panels
    // are assigned.
    root->SetActive(false);
    auto* view = root->AddComponent<MemoView>();
    MiniGameUi::MakeTopBar(screen, "lbl_memo_title", view);
    // The moves are twice the cards. A faultless 5 x 2 game spends 9 of its 20, since the last
    // card wins before paying; a wrong pair costs two more, so five wrong pairs still leave
    // enough.
    view->Modes = {{MemoLevelMode::_5X2, 170, 20}, {MemoLevelMode::_6X3, 140, 36},
                   {MemoLevelMode::_6X4, 120, 48}, {MemoLevelMode::_8X4, 120, 64}};
    if (auto& icons = PresetsData::Instance()->DobbleIcons)
        for (size_t i = 0; i < icons->Icons.size() && i < 16; ++i) view->ItemSprites.push_back(icons->Icons[i].GetAsset());
    // Without pictures every pair would look alike: plain colours stand in.
    if (view->ItemSprites.empty()) view->ItemSprites.resize(16);

    Engine::GameObject* modes = Node("ModesPanel", root, {0, -30}, {1000, 520});
    LocalizedLabel("Choose", modes, {0, 200}, {900, 70}, "lbl_memo_choose", 40);
    auto* controller = root->AddComponent<MemoController>();
    controller->_view = view;
    const char* labels[] = {"5 x 2", "6 x 3", "6 x 4", "8 x 4"};
    const char* skins[] = {"Green", "Yellow", "Pink", "Purple"};
    const char* stars[] = {"Star", "Star Blue", "Star Pink", "Coin"};
    for (int i = 0; i < 4; ++i) {
        Engine::Button* b = MakeButton((std::string("BtnMode") + std::to_string(i)).c_str(), modes,
                                       {-360.0f + 240.0f * i, 20}, {210, 230}, kButton, "");
        SkinButton(b, skins[i]);
        ShowIcon(Box("Icon", b->gameObject(), {0, 40}, {96, 96}, Engine::Color::White()), stars[i])->raycastTarget = false;
        Label("Size", b->gameObject(), {0, -60}, {200, 70}, labels[i], 44, ButtonInk(skins[i]))->raycastTarget = false;
        b->gameObject()->AddComponent<SoundButton>();
        Engine::Ref<MemoController> self(controller);
        // The button's position is the mode index passed on, so labels, view->Modes and GridOf
        // must keep the same order.
        b->onClick.Add([self, i] {
            if (auto* m = self.get()) m->OnBtnStartGame(i);
        });
    }
    view->ModesPanel = modes;

    Engine::GameObject* game = Node("GamePanel", root, {0, -40}, {1200, 600});
    Engine::Image* plate = Box("MovesPlate", game, {-330, 352}, {220, 64}, kPanel);
    ApplySkin(plate, "Panel");
    view->TextMovesCount = Label("Moves", plate->gameObject(), {0, 0}, {210, 60}, "", 32);
    view->TextMovesCount->alignment = Engine::TextAnchor::MiddleCenter;
    Engine::GameObject* grid = Node("GameGrid", game, {0, -10}, {1000, 560});
    auto* layout = grid->AddComponent<Engine::GridLayoutGroup>();
    layout->spacing = {12, 12};
    layout->childAlignment = Engine::TextAnchor::MiddleCenter;
    view->GameGrid = grid;
    game->SetActive(false);
    view->GamePanel = game;

    Engine::Ref<MemoController> self(controller);
    auto call = [self](void (MemoController::*handler)()) {
        return [self, handler] {
            if (auto* m = self.get()) (m->*handler)();
        };
    };
    view->WinPanel = MiniGameUi::MakeResultPanel("WinPanel", root, "lbl_win_title", true,
                                                 {"BtnRevert", "lbl_btn_replay", call(&MemoController::OnBtnRevert)},
                                                 {"BtnWin", "lbl_btn_ok", call(&MemoController::OnBtnWin)},
                                                 view->WinPanelItemsForHide);
    view->LoosePanel = MiniGameUi::MakeResultPanel("LoosePanel", root, "lbl_loose_title", false,
                                                   {"BtnRevert", "lbl_btn_replay", call(&MemoController::OnBtnRevert)},
                                                   {"BtnMenu", "lbl_btn_menu", call(&MemoController::OnBtnBack)},
                                                   view->LoosePanelItemsForHide);
    WorldUi::OnTap(screen.back, controller, &MemoController::OnBtnBack);
    MiniGameUi::MakePopups();
    root->SetActive(true);
}

}  // namespace Project::App
