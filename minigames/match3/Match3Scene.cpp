// The match-3 scene "MinigameMatch3" and its templates: the map of levels,
// the level screen around the board, the result panels, the tutorial
// pictures and the free-booster popup.
#include "minigames/match3/Match3Scene.h"

#include "core/SoundButton.h"
#include "core/menus/MenuUi.h"
#include "core/popups/PopupManager.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "minigames/MiniGameUi.h"
#include "minigames/match3/Match3Controller.h"
#include "world/WorldUi.h"

namespace Project::App {

using namespace MenuUi;
using namespace Mosslight::Game::Common;
using Engine::GameObject;
using Engine::Vector2;

namespace {

// Prefab keys for BuildSegment and BuildGoalItem, registered in RegisterMatch3Scene; code that
// instantiates a segment or a goal item has to pass the same string.
constexpr const char* kSegmentPath = "Prefabs/MiniGames/Match3MenuSegment";
constexpr const char* kGoalItemPath = "Prefabs/MiniGames/Match3GoalItem";
// Shared by BuildSegment and the map strip in BuildScene. The stop and decor positions inside a
// segment are fixed numbers chosen for 1000, so a new width needs new positions as well.
constexpr float kSegmentWidth = 1000;
const Engine::Color kWhiteInk{1, 1, 1, 1};
const Engine::Color kCream{1.0f, 0.97f, 0.9f, 0.92f};

// Puts a sprite in a box of the given size and keeps its proportions, so size is a limit and not
// always the drawn size. Raycasts are off, so a tap on the picture reaches the button beneath it.
Engine::Image* Picture(const char* name, GameObject* parent, Vector2 pos, Vector2 size, const std::string& path) {
    Engine::Image* img = Box(name, parent, pos, size, Engine::Color::White());
    img->sprite = Engine::Resources::Load<Engine::Sprite>(path);
    img->preserveAspect = true;
    img->raycastTarget = false;
    return img;
}

// Centres three slots on pos and raises the middle one by lift. With size 40 and gap 2 the slot
// centres lie at -42, 0 and 42 and the node is 3 * 40 + 2 * 2 = 124 wide.
Match3Stars* MakeStars(GameObject* parent, Vector2 pos, float size, float gap, float lift) {
    GameObject* node = Node("Stars", parent, pos, {size * 3 + gap * 2, size + lift});
    auto* stars = node->AddComponent<Match3Stars>();
    // Pointers to the three named fields let the loop fill them in order, left to right.
    Engine::Ref<GameObject>* slots[] = {&stars->Star1, &stars->Star2, &stars->Star3};
    for (int i = 0; i < 3; ++i) {
        // An empty star behind each, so a child sees how many there could be.
        Engine::Image* back = ShowIcon(Box("Slot", node, {(i - 1) * (size + gap), i == 1 ? lift : 0}, {size, size},
                                           Engine::Color::White()),
                                       "Star");
        back->color = {0.4f, 0.3f, 0.5f, 0.35f};
        back->raycastTarget = false;
        // The bright star is a child of its faded slot, so switching the star off leaves the slot
        // in view.
        Engine::Image* star = ShowIcon(Box("Star", back->gameObject(), {0, 0}, {size, size}, Engine::Color::White()), "Star");
        star->raycastTarget = false;
        *slots[i] = star->gameObject();
    }
    return stars;
}

// Builds one of the three looks of a map stop. The badge text is also the end of the sprite path,
// so "Complete" loads "Game/MapLevelComplete" and a new badge needs a sprite of that name.
Match3MenuLevelState* MakeLevelState(const char* name, GameObject* parent, const char* badge, bool locked) {
    GameObject* node = Node(name, parent, {0, 0}, {150, 150});
    auto* state = node->AddComponent<Match3MenuLevelState>();
    Picture("Badge", node, {0, 0}, {132, 132}, std::string("Game/MapLevel") + badge);
    // Compared as a std::string, because == on two char pointers would compare addresses and not
    // the text.
    const bool current = std::string(badge) == "Current";
    state->LevelId = Label("Number", node, {0, 2}, {120, 80}, "1", 54,
                           locked ? Engine::Color{0.45f, 0.4f, 0.55f, 1} : current ? kSkinInk : kWhiteInk);
    state->LevelId->alignment = Engine::TextAnchor::MiddleCenter;
    state->LevelId->raycastTarget = false;
    // A locked stop gets a lock in place of stars, so its Stars field stays unset and has to be
    // tested before use.
    if (locked) Picture("Lock", node, {42, -42}, {56, 56}, "Game/Lock");
    else state->Stars = MakeStars(node, {0, 80}, 40, 2, 10);
    // The three looks lie on the same spot of one stop, so they start hidden and the fitting one
    // is switched on later.
    node->SetActive(false);
    return state;
}

// Builder for one stretch of the map: six stops in a zigzag, joined by dots. The decor and the
// dots take no raycasts, so they cannot steal a tap from a stop they touch.
void BuildSegment(GameObject& root) {
    auto* rt = Engine::EnsureRectTransform(&root);
    rt->sizeDelta = {kSegmentWidth, 520};
    auto* seg = root.AddComponent<Match3MenuSegment>();
    // A horizontal layout group, such as the one on the map's content, asks its children for a
    // preferred width; this makes it see the same 1000 as the rect.
    root.AddComponent<Engine::LayoutElement>()->preferredWidth = kSegmentWidth;
    // A sweet trail of dots between the stops, and a few big candies around.
    const char* decor[] = {"Game/PurpleCandy", "Game/YellowCandy", "Game/BlueCandy", "Game/Cherry"};
    const Vector2 decorAt[] = {{-430, 190}, {300, -200}, {80, 205}, {-180, -205}};
    for (int i = 0; i < 4; ++i) {
        Engine::Image* d = Picture("Decor", &root, decorAt[i], {90, 90}, decor[i]);
        d->color = {1, 1, 1, 0.5f};
    }
    // Stops are 170 apart and centred on the segment: k = 0 gives (-425, -70), k = 1 gives (-255,
    // 80) and k = 5 gives (425, 80). Even stops lie low and odd ones high.
    auto slotPos = [](int k) { return Vector2{-425.0f + 170.0f * k, k % 2 == 0 ? -70.0f : 80.0f}; };
    for (int k = 0; k < 5; ++k) {
        const Vector2 a = slotPos(k), b = slotPos(k + 1);
        // Counting from 1 to 4 keeps dots off the stops themselves, as t runs from 0.2 to 0.8.
        // Between the first two stops, the first dot lands at x = -425 + 170 * 0.2 = -391 and y =
        // -70 + 150 * 0.2 = -40.
        for (int d = 1; d < 5; ++d) {
            const float t = d / 5.0f;
            Engine::Image* dot = Box("Dot", &root, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}, {14, 14}, kCream);
            ShowIcon(dot, "Star")->color = {1, 0.95f, 0.75f, 0.9f};
            dot->raycastTarget = false;
        }
    }
    for (int k = 0; k < 6; ++k) {
        GameObject* itemGo = Node(("MenuItem" + std::to_string(k + 1)).c_str(), &root, slotPos(k), {150, 150});
        // A fully transparent image over the whole stop. It gives the button a surface to be hit,
        // since the badge pictures and labels above it ignore raycasts.
        auto* hit = itemGo->AddComponent<Engine::Image>();
        hit->color = {1, 1, 1, 0};
        auto* item = itemGo->AddComponent<Match3MenuItem>();
        item->Button = itemGo->AddComponent<Engine::Button>();
        item->Button->targetGraphic = hit;
        itemGo->AddComponent<SoundButton>();
        item->LevelComplete = MakeLevelState("LevelComplete", itemGo, "Complete", false);
        item->LevelCurrent = MakeLevelState("LevelCurrent", itemGo, "Current", false);
        item->LevelLocked = MakeLevelState("LevelLocked", itemGo, "Locked", true);
        seg->MenuItem[k] = item;
    }
}

// Builder for one goal: a picture with the amount on a plate below it.
void BuildGoalItem(GameObject& root) {
    Engine::EnsureRectTransform(&root)->sizeDelta = {92, 116};
    auto* item = root.AddComponent<Match3GoalItem>();
    item->Image = Picture("Image", &root, {0, 16}, {76, 76}, "Game/RedCandy");
    Engine::Image* plate = Box("Plate", &root, {0, -38}, {76, 38}, {0.36f, 0.2f, 0.5f, 0.85f});
    ApplySkin(plate, "Button Purple");
    plate->raycastTarget = false;
    item->Text = Label("Text", plate->gameObject(), {0, 0}, {76, 36}, "0", 28, kWhiteInk);
    item->Text->alignment = Engine::TextAnchor::MiddleCenter;
    item->Text->raycastTarget = false;
    // The tick sits on the same spot as the plate, {0, -38}, so switching it on covers the amount.
    // It starts hidden because a fresh goal is still open.
    Engine::Image* tick = ShowIcon(Box("Complete", &root, {0, -38}, {44, 44}, Engine::Color::White()), "Check");
    tick->raycastTarget = false;
    item->Complete = tick->gameObject();
    item->Complete->SetActive(false);
}

// Builds one booster button and fills the references of its BuyBoosterButton. The name of the type
// goes into both the node name and the icon path, so NameOf and the sprite names "Game/Booster..."
// have to agree.
BuyBoosterButton* MakeBoosterButton(GameObject* parent, Vector2 pos, BoosterType type, Match3Controller* controller) {
    Engine::Button* b = MakeButton(("Booster" + std::string(NameOf(type))).c_str(), parent, pos, {86, 86}, kButton, "");
    SkinButton(b, "White");
    b->gameObject()->AddComponent<SoundButton>();
    auto* button = b->gameObject()->AddComponent<BuyBoosterButton>();
    button->boosterType = type;
    button->Controller = controller;
    Engine::Image* glow = Picture("Selected", b->gameObject(), {0, 0}, {104, 104}, "Game/FxHighlight");
    button->Selected = glow->gameObject();
    button->Selected->SetActive(false);
    button->CurImage = Picture("Icon", b->gameObject(), {0, 2}, {70, 70}, "Game/Booster" + std::string(NameOf(type)))->gameObject();
    button->LockImage = Picture("Lock", b->gameObject(), {0, 0}, {54, 54}, "Game/Lock")->gameObject();
    button->LockImage->SetActive(false);
    Engine::Image* count = Box("Count", b->gameObject(), {32, 32}, {40, 40}, Engine::Color::White());
    ApplySkin(count, "Button Pink");
    count->raycastTarget = false;
    button->AmountText = Label("Amount", count->gameObject(), {0, 0}, {40, 38}, "0", 24, kWhiteInk);
    button->AmountText->alignment = Engine::TextAnchor::MiddleCenter;
    button->AmountText->raycastTarget = false;
    // The plus badge lies exactly on the count badge, and both are left active here; choosing
    // between them is up to the button's own state, not to this builder.
    Engine::Image* more = Box("More", b->gameObject(), {32, 32}, {40, 40}, Engine::Color::White());
    ApplySkin(more, "Button Green");
    more->raycastTarget = false;
    Label("Plus", more->gameObject(), {0, 1}, {40, 38}, "+", 30, kWhiteInk)->alignment = Engine::TextAnchor::MiddleCenter;
    button->MoreItem = more->gameObject();
    // The click handler holds a Ref and not a bare pointer, so a click that arrives after the
    // button is gone finds null and does nothing.
    Engine::Ref<BuyBoosterButton> self(button);
    b->onClick.Add([self] {
        if (auto* bb = self.get()) bb->OnButtonPressed();
    });
    return button;
}

// A card that shows what a tutorial level teaches, from the game's own pictures.
GameObject* MakeTutorPicture(GameObject* parent, int level) {
    GameObject* card = Node(("Tutor" + std::to_string(level)).c_str(), parent, {0, 0}, {760, 460});
    struct Scene {
        const char* pictures[4];
        const char* text;
    };
    // Each row gives four pictures from left to right and the key of the text below them; row 0
    // belongs to level 1.
    static const Scene kScenes[5] = {
        {{"Game/RedCandy", "Game/RedCandy", "Game/BlueCandy", "Game/RedCandy"}, "match3_tutor_1"},
        {{"Game/GreenCandy", "Game/GreenCandy", "Game/GreenCandy", "Game/GreenCandyHorizontalStriped"}, "match3_tutor_2"},
        {{"Game/Honey", "Game/YellowCandy", "Game/YellowCandy", "Game/YellowCandy"}, "match3_tutor_3"},
        {{"Game/Ice", "Game/BlueCandy", "Game/BlueCandy", "Game/BlueCandy"}, "match3_tutor_4"},
        {{"Game/Marshmallow", "Game/PurpleCandy", "Game/PurpleCandy", "Game/PurpleCandy"}, "match3_tutor_5"},
    };
    // level has to be 1 to 5, as it picks the row directly.
    const Scene& s = kScenes[level - 1];
    for (int i = 0; i < 4; ++i) {
        // The pictures are 120 wide and 140 apart, so their centres fall at -210, -70, 70 and 210
        // with 20 between neighbours.
        const float x = -210.0f + 140.0f * i;
        // Card 2 reads as a sum: three green candies, an equals sign and the striped candy they
        // make. The sign lands at 210 - 70 = 140, halfway between the third and fourth pictures.
        if (i == 3 && level == 2) LocalizedLabel("Equals", card, {x - 70, 40}, {60, 80}, "=", 64, kSkinInk);
        Picture("Pic", card, {x, 40}, {120, 120}, s.pictures[i]);
        if (level >= 3 && i == 0) Picture("Over", card, {x, 40}, {120, 120}, "Game/YellowCandy")->color = {1, 1, 1, 0.0f};
    }
    if (level == 1) {
        // The hand lies at x = 210, on the fourth picture. That is the red candy which, swapped
        // with the blue one beside it, completes three reds.
        Engine::Image* hand = Picture("Hand", card, {210, -10}, {90, 90}, "Sprites/Dobble/Hand");
        hand->color = Engine::Color::White();
    }
    LocalizedLabel("Text", card, {0, -140}, {700, 110}, s.text, 34, kSkinInk)->Text()->alignment =
        Engine::TextAnchor::MiddleCenter;
    // The cards share one spot in the tutorial panel, so they start hidden and are shown one at a
    // time.
    card->SetActive(false);
    return card;
}

}  // namespace

// Has to run before the scene is loaded: BuildScene instantiates the free-booster template by its
// path, and the segment and goal builders are found by theirs. Nothing is built here, only the
// builders are stored.
void RegisterMatch3Scene() {
    Engine::Resources::RegisterPrefab(kSegmentPath, BuildSegment);
    Engine::Resources::RegisterPrefab(kGoalItemPath, BuildGoalItem);
    Engine::Resources::RegisterPrefab(PopupFreeBoostersView::TemplatePath, PopupFreeBoostersView::BuildTemplate);
    Engine::SceneManager::RegisterScene("MinigameMatch3", Match3Controller::BuildScene);
}

// Builds the node tree in code and writes the references into Match3View, which the controller
// reaches through _view. The order matters in places: the controller exists before the board and
// the booster buttons that point back to it, and the root is switched on last.
void Match3Controller::BuildScene(Engine::Scene& scene) {
    MiniGameUi::Screen screen = MiniGameUi::MakeScreen(scene.name());
    GameObject* root = screen.root;
    // Kept inactive while the tree grows, so that the view and the controller do not come alive
    // with half of their references unset.
    root->SetActive(false);
    auto* view = root->AddComponent<Match3View>();
    MiniGameUi::MakeTopBar(screen, "lbl_match3_title", view);
    auto* controller = root->AddComponent<Match3Controller>();
    controller->_view = view;
    Engine::Ref<Match3Controller> self(controller);
    // Turns a member function into a callback for the result panels. The inner lambda copies both
    // the Ref and the handler, so it outlives this function and does nothing once the controller
    // is gone.
    auto call = [self](void (Match3Controller::*handler)()) {
        return [self, handler] {
            if (auto* c = self.get()) (c->*handler)();
        };
    };

    // The map: a strip of segments scrolled sideways.
    GameObject* map = FullNode("MainPanel", root);
    // The window is 1240 wide and clips the wider strip inside it; dragging moves the strip
    // sideways only.
    GameObject* viewport = Node("Map", map, {0, -36}, {1240, 560});
    viewport->AddComponent<Engine::RectMask2D>();
    auto* scroll = viewport->AddComponent<Engine::ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;
    // Wide enough for two segments and the gap between them: 2 * 1000 + 48 = 2048. The 48 is the
    // spacing set on the layout group below, so the two numbers have to change together, and
    // another count of segments needs another width.
    GameObject* content = Node("Content", viewport, {0, 0}, {2 * kSegmentWidth + 48, 520});
    auto* crt = content->GetComponent<Engine::RectTransform>();
    // Anchor and pivot both sit at the left edge, so x = 0 shows the start of the strip and
    // scrolling on moves x below zero.
    crt->anchorMin = crt->anchorMax = {0, 0.5f};
    crt->pivot = {0, 0.5f};
    crt->anchoredPosition = {0, 0};
    auto* layout = content->AddComponent<Engine::HorizontalLayoutGroup>();
    layout->spacing = 48;
    layout->childAlignment = Engine::TextAnchor::MiddleLeft;
    scroll->content = crt;
    view->MainPanel = map;
    // MainItemsContent and Content name the same node; replacing one without the other would split
    // the map between two parents.
    view->MainItemsContent = content;
    view->Content = content;

    // The level screen.
    GameObject* game = FullNode("GamePanel", root);
    view->GamePanel = game;
    GameBoard* board = GameBoard::Build(game, {170, -50}, 540);
    // The board needs the controller to report to, and the view needs the board; both links are
    // set here, where both objects exist.
    board->match3Controller = controller;
    view->Board = board;
    view->TilePool = board->gameObject();

    // Common centre of the left column, so the panels for moves, score, goals and boosters stay
    // lined up.
    const float lx = -405;
    Engine::Image* moves = Box("MovesPanel", game, {lx, 212}, {300, 86}, kPanel);
    ApplySkin(moves, "Panel");
    LocalizedLabel("Caption", moves->gameObject(), {-62, 0}, {160, 60}, "match3_moves", 30, kSkinInk);
    view->MovesText = Label("MovesText", moves->gameObject(), {78, 0}, {120, 76}, "0", 56, {0.85f, 0.25f, 0.55f, 1});
    view->MovesText->alignment = Engine::TextAnchor::MiddleCenter;
    view->MovesPanel = moves->gameObject();

    Engine::Image* scoreBox = Box("ScorePanel", game, {lx, 100}, {300, 112}, kPanel);
    ApplySkin(scoreBox, "Panel");
    auto* score = scoreBox->gameObject()->AddComponent<Match3Score>();
    score->ScoreText = Label("ScoreText", scoreBox->gameObject(), {0, 24}, {260, 50}, "0", 38, kSkinInk);
    score->ScoreText->alignment = Engine::TextAnchor::MiddleCenter;
    Engine::Image* back = Box("ProgressBack", scoreBox->gameObject(), {0, -22}, {250, 26}, {0.85f, 0.78f, 0.95f, 1});
    ApplySkin(back, "Progress Back");
    Engine::Image* fill = Box("Progress", back->gameObject(), {0, 0}, {250, 26}, Engine::Color::White());
    ApplySkin(fill, "Progress Fill");
    // A filled image shows the share given by fillAmount, from 0 to 1, so the bar grows by
    // changing one number and its rect stays 250 wide.
    fill->type = Engine::Image::Type::Filled;
    fill->fillMethod = Engine::Image::FillMethod::Horizontal;
    fill->fillAmount = 0;
    score->Progress = fill;
    // The stars lie on the progress bar itself, at the same height and without lift. Size 34 and
    // gap 48 put them at -82, 0 and 82 along the 250 wide bar.
    score->Stars = MakeStars(scoreBox->gameObject(), {0, -22}, 34, 48, 0);
    view->ScorePanel = score;

    Engine::Image* goalsBox = Box("GoalsBox", game, {lx, -40}, {300, 140}, kPanel);
    ApplySkin(goalsBox, "Panel");
    GameObject* goals = Node("GoalsPanel", goalsBox->gameObject(), {0, -4}, {290, 120});
    auto* goalsLayout = goals->AddComponent<Engine::HorizontalLayoutGroup>();
    goalsLayout->spacing = 8;
    goalsLayout->childAlignment = Engine::TextAnchor::MiddleCenter;
    view->GoalsPanel = goals;
    // Takes the same place in the box as the row of goals and starts hidden: a target score is
    // shown instead of goal items, not beside them.
    GameObject* scoreGoal = Node("ScoreGoalItem", goalsBox->gameObject(), {0, 0}, {290, 120});
    LocalizedLabel("Reach", scoreGoal, {0, 26}, {280, 50}, "match3_reach", 28, kSkinInk);
    view->ScoreGoalItemText = Label("Score", scoreGoal, {0, -24}, {280, 60}, "0", 44, {0.85f, 0.25f, 0.55f, 1});
    view->ScoreGoalItemText->alignment = Engine::TextAnchor::MiddleCenter;
    view->ScoreGoalItem = scoreGoal;
    scoreGoal->SetActive(false);

    GameObject* bar = Node("BoosterButtons", game, {lx, -178}, {380, 100});
    auto* boosters = bar->AddComponent<BoosterBar>();
    // The loop number is cast to BoosterType, so the four types have to keep the values 0 to 3,
    // and Items[t] is the button for type t. The buttons land at -141, -47, 47 and 141.
    for (int t = 0; t < 4; ++t)
        boosters->Items.push_back(MakeBoosterButton(bar, {-141.0f + 94.0f * t, 0}, static_cast<BoosterType>(t), controller));
    view->BoosterButtons = boosters;

    // Prompt for a chosen booster that waits for a candy to be tapped. It starts hidden and its
    // second line is empty until a booster is picked.
    Engine::Image* prompt = Box("BoosterRoot", game, {lx, -288}, {330, 96}, kPanel);
    ApplySkin(prompt, "Button Yellow");
    LocalizedLabel("Tap", prompt->gameObject(), {0, 20}, {310, 40}, "match3_tap_candy", 26, kSkinInk);
    view->BoosterText = LocalizedLabel("BoosterText", prompt->gameObject(), {0, -18}, {310, 44}, "", 32, kSkinInk);
    view->BoosterRoot = prompt->gameObject();
    view->BoosterRoot->SetActive(false);

    Engine::Image* ribbon = Box("TutorialRibbon", game, {150, 253}, {540, 46}, kPanel);
    ApplySkin(ribbon, "Button Purple");
    ribbon->raycastTarget = false;
    // The view receives the label alone and not the ribbon that carries it. The ribbon starts
    // hidden, so setting the text does not bring it into view by itself.
    view->TutorialText = LocalizedLabel("TutorialText", ribbon->gameObject(), {0, 0}, {520, 44}, "", 26, kWhiteInk);
    view->TutorialText->Text()->alignment = Engine::TextAnchor::MiddleCenter;
    view->TutorialText->Text()->bestFit = true;
    ribbon->gameObject()->SetActive(false);
    game->SetActive(false);

    // The results.
    view->WinPanel = MiniGameUi::MakeResultPanel("WinPanel", root, "lbl_win_title", true,
                                                 {"BtnRevert", "lbl_btn_replay", call(&Match3Controller::OnRevert)},
                                                 {"BtnWin", "lbl_btn_ok", call(&Match3Controller::OnBtnWin)},
                                                 view->WinPanelItemsForHide);
    // The picture of the shared result panel gives way to the row of stars that follows.
    if (auto* pic = view->WinPanel->transform().Find("Picture")) pic->gameObject()->SetActive(false);
    view->StarsWin = MakeStars(view->WinPanel.get(), {0, 10}, 110, 12, 24);
    // Replay runs OnRevert just as on the win panel, and the menu button runs the same OnBtnBack
    // as the back button of the screen, so a change to either handler reaches both places.
    view->LoosePanel = MiniGameUi::MakeResultPanel("LoosePanel", root, "lbl_loose_title", false,
                                                   {"BtnRevert", "lbl_btn_replay", call(&Match3Controller::OnRevert)},
                                                   {"BtnMenu", "lbl_btn_menu", call(&Match3Controller::OnBtnBack)},
                                                   view->LoosePanelItemsForHide);
    // An empty, inactive node: the view gets a valid DifficultyPanel to switch on or off without
    // anything to see.
    view->DifficultyPanel = Node("DifficultyPanel", root, {0, 0}, {10, 10});
    view->DifficultyPanel->SetActive(false);

    Engine::Image* tutor = Box("TutorPreloadPanel", root, {0, -30}, {800, 500}, kPanel);
    ApplySkin(tutor, "Panel");
    // Pushed in order of level, so the card for level n is at index n - 1.
    for (int level = 1; level <= 5; ++level) view->TutorPreloadItems.push_back(MakeTutorPicture(tutor->gameObject(), level));
    view->TutorPreloadPanel = tutor->gameObject();
    view->TutorPreloadPanel->SetActive(false);

    WorldUi::OnTap(screen.back, controller, &Match3Controller::OnBtnBack);
    // Has to come before the loop, which looks for a root named "PopupCanvas"; when there is none,
    // the free-booster popup is neither made nor registered.
    MiniGameUi::MakePopups();
    // The registry has already looked through its canvas: this one joins it by hand.
    for (GameObject* popups : scene.GetRootGameObjects())
        if (popups->name() == "PopupCanvas")
            if (GameObject* go = Engine::Resources::Instantiate(PopupFreeBoostersView::TemplatePath, popups))
                PopupManager::Instance()->RegisterPopup(go->GetComponent<PopupFreeBoostersView>());
    // Last on purpose: from here on the components are live and may use any reference set above.
    root->SetActive(true);
}

}  // namespace Project::App
