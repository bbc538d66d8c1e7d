/*
 * Runs the jigsaw screen from the list of pictures through the choice of difficulty and the game
 * to the result panels. StartGame or CheckTaskGoal picks the picture, OnBtnDifficultySelect
 * downloads it, and PrepareGame lays out the pieces and starts the timer. The rules and positions
 * live in board, while the PuzzleItems only show them: LayOutStrip places the pieces of the strip
 * and SyncPieces those on the board, so a change to board has to be followed by these, in that
 * order. Callbacks hold a Ref to the controller and test it, because a reply can outlive the
 * screen.
 */
#include "picturegames/jigsaw/PuzzleController.h"

#include <algorithm>
#include <cmath>

#include "backend/LumoraWebRequest.h"
#include "core/PrefsData.h"
#include "core/RendererExtensions.h"
#include "core/SceneLoader.h"
#include "core/SoundButton.h"
#include "core/menus/BackKey.h"
#include "core/menus/MenuUi.h"
#include "core/popups/PopupDisconnectView.h"
#include "core/popups/PopupManager.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "minigames/MiniGameUi.h"
#include "picturegames/PictureGameUi.h"
#include "world/TaskGoalPreset.h"
#include "world/TaskGoalState.h"
#include "world/WorldUi.h"

namespace Project::App {

namespace {
// The board is a fixed square, and the cells are cut from it: with 4 pieces a side a cell is 440 /
// 4 = 110 units.
constexpr float kBoardSide = 440;
const Engine::Vector2 kBoardCentre{-150, -36};
constexpr float kStripX = 470, kStripHeight = 540;
constexpr float kTileW = 220, kTileH = 220, kTileGap = 24;

Engine::RectTransform* RT(Engine::GameObject* go) { return go ? go->GetComponent<Engine::RectTransform>() : nullptr; }

// Passes a tap on to the tile's OnClick. Until BuildTiles has set that callback a tap does
// nothing.
class TileTap : public Engine::Component, public Engine::IPointerClickHandler {
public:
    Engine::Ref<PuzzleMainItem> item;
    void OnPointerClick(Engine::PointerEventData&) override {
        if (auto* i = item.get(); i && i->OnClick) i->OnClick(i);
    }
};

// Pressing on the small picture drags it about.
class MiniPreviewDrag : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    Engine::Ref<PuzzleController> controller;
    void OnPointerDown(Engine::PointerEventData&) override {
        if (auto* c = controller.get()) c->OnBtnSelectMiniPreview();
    }
    void OnPointerUp(Engine::PointerEventData&) override {
        if (auto* c = controller.get()) c->OnBtnDropMiniPreview();
    }
};
}  // namespace

// --- a tile ---

void PuzzleMainItem::Fill(const Utils::GamesItem& item) {
    // An item without images gets the picture id -1; the tile is still made and keeps its place in
    // the list.
    const int thumb = item.imagesList.empty() ? -1 : item.imagesList[0].thumbnailID;
    WebPreview = std::make_shared<Utils::SpriteWebItem>(thumb, false);
    GamesItem = item;
    if (Loading) Loading->gameObject()->SetActive(true);
    if (Preview) Preview->gameObject()->SetActive(false);
}

// Swaps the loading icon for the thumbnail. It is also called after a failed download, and then
// there is no sprite, so the tile simply goes on showing the icon.
void PuzzleMainItem::UpdatePreview() {
    if (!WebPreview || !WebPreview->SpriteResult()) return;
    if (Preview) {
        Preview->sprite = WebPreview->SpriteResult();
        Preview->gameObject()->SetActive(true);
    }
    if (Loading) Loading->gameObject()->SetActive(false);
}

// --- the screen ---

void PuzzleController::OnStart() {
    // The saved list is taken first, so that onError has something to build tiles from and a quick
    // goal can open a picture before the reply is in.
    GamesItems = PrefsData::Instance()->GamesItems().PuzzleItems;
    Engine::Ref<PuzzleController> self(this);
    Utils::LumoraWebRequest::Instance()->GetGameById(
        "MinigamePuzzle",
        [self](std::vector<Utils::GamesItem> list) {
            if (auto* c = self.get()) c->onSuccess(std::move(list));
        },
        [self](const std::string& text) {
            if (auto* c = self.get()) c->onError(text);
        },
        true);
    if (auto* view = View(); view && view->Scroll)
        view->Scroll->onValueChanged.Add([self](Engine::Vector2) {
            if (auto* c = self.get()) c->OnScrollChange();
        });
}

void PuzzleController::onSuccess(std::vector<Utils::GamesItem> list) {
    Engine::Log::Info("gamesData = " + std::to_string(list.size()));
    // The fresh list replaces the saved one both in memory and in the prefs. An empty reply is
    // stored as well.
    GamesItems = std::move(list);
    GamesItemsPrefs& saved = PrefsData::Instance()->GamesItems();
    saved.PuzzleItems = GamesItems;
    saved.Save();
    BuildTiles();
    // The flag is set when the scene loader closed while there was no list yet. The goal is then
    // opened here, as soon as the list exists, and the flag is cleared so that it opens once.
    if (needCheckTaskGoal) {
        CheckTaskGoal();
        needCheckTaskGoal = false;
    }
}

void PuzzleController::onError(const std::string& text) {
    Engine::Log::Warning("error = " + text);
    // The saved list from OnStart stands in without a message; the player hears of the error only
    // when there is nothing to show.
    if (!GamesItems.empty()) BuildTiles();
    else ShowError(text);
}

void PuzzleController::BuildTiles() {
    PuzzleView* view = View();
    // Tiles are built once. A second call with tiles present leaves them as they are, even if
    // GamesItems has changed since.
    if (!view || !view->PuzzleMainItem || !MainItems.empty()) return;
    Engine::Ref<PuzzleController> self(this);
    int n = 0;
    for (const Utils::GamesItem& item : GamesItems) {
        // Items with LevelId -1 get no tile, so a tile's index can differ from its item's index in
        // GamesItems. With such an item at index 2, the tile at index 2 shows item 3.
        // CheckTaskGoal counts in GamesItems, not in tiles.
        if (item.LevelId == -1) continue;
        Engine::GameObject* go = Engine::GameObject::Instantiate(view->PuzzleMainItem->gameObject(), view->MainItemsContent.get());
        go->SetActive(true);
        auto* tile = go->GetComponent<PuzzleMainItem>();
        tile->RectTransform = RT(go);
        // n counts the tiles really made, so a skipped item leaves no gap. Centres lie 244 apart:
        // 24 + 110 = 134, then 378, then 622. For three tiles the content below becomes 24 + 3 *
        // 244 = 756 wide, which leaves a gap at both ends.
        tile->RectTransform->anchoredPosition = {kTileGap + kTileW / 2 + (kTileW + kTileGap) * static_cast<float>(n++), 0};
        tile->Fill(item);
        tile->OnClick = [self](PuzzleMainItem* t) {
            if (auto* c = self.get()) c->OnBtnStartGame(t);
        };
        MainItems.push_back(tile);
    }
    if (auto* rt = RT(view->MainItemsContent.get())) rt->sizeDelta = {kTileGap + (kTileW + kTileGap) * n, rt->sizeDelta.y};
    // Makes OnUpdate load the first thumbnails, since without a scroll nothing else would ask for
    // them.
    firstLayout_ = true;
}

// Loads thumbnails as they are needed, at most once per 0.2 s because scrolling reports far more
// often. Each fully visible tile asks for itself and the next two, so that those are ready when
// they slide in: with tiles 0 to 4 in view, 0 to 6 are requested. A negative lastScrollChangeTime
// switches the time limit off.
void PuzzleController::OnScrollChange() {
    const float now = Engine::Time::time();
    if (lastScrollChangeTime >= 0 && now - lastScrollChangeTime < 0.2f) return;
    lastScrollChangeTime = now;
    Engine::Camera* camera = Engine::Camera::main();
    for (size_t i = 0; i < MainItems.size(); ++i) {
        auto* tile = MainItems[i].get();
        if (!tile || !RendererExtensions::IsFullyVisibleFrom(tile->RectTransform.get(), camera)) continue;
        for (size_t k = i; k < i + 3 && k < MainItems.size(); ++k) {
            PuzzleMainItem* t = MainItems[k].get();
            t->num = static_cast<int>(k);
            const DownloadStatus s = t->WebPreview->Status();
            // Overlapping ranges meet the same tile several times, and this keeps a running or
            // finished download from being started again. A failed one gets another try on a later
            // scroll.
            if (s != DownloadStatus::None && s != DownloadStatus::Error) continue;
            Engine::Ref<PuzzleMainItem> ref(t);
            t->WebPreview->Load([ref](DownloadStatus, Utils::SpriteWebItem::SpritePtr) {
                if (auto* item = ref.get()) item->UpdatePreview();
            });
        }
    }
}

void PuzzleController::_OnEnable() {
    PuzzleView* view = View();
    if (view->MainPanel) view->MainPanel->SetActive(true);
    if (view->GamePanel) view->GamePanel->SetActive(false);
    Engine::Ref<PuzzleController> self(this);
    // The goal has to wait until the loader has closed. The id returned by Add is kept, because
    // _OnDisable needs it to remove this listener; otherwise each time the screen is shown again
    // would add one more.
    if (SceneLoader::IsAlive())
        loaderCloseId_ = SceneLoader::Instance()->OnClose.Add([self] {
            if (auto* c = self.get()) c->OnSceneLoaderClose();
        });
}

// Hiding the screen does not end a game: only the exit confirmation does.
void PuzzleController::_OnDisable() {
    if (SceneLoader::IsAlive()) SceneLoader::Instance()->OnClose.Remove(loaderCloseId_);
    loaderCloseId_ = 0;
}

void PuzzleController::OnSceneLoaderClose() {
    // The saved list is enough to open the goal. Only when there is no list at all is the goal
    // left to onSuccess.
    if (!GamesItems.empty()) CheckTaskGoal();
    else needCheckTaskGoal = true;
}

// Opens the picture that a quick task goal asks for, past the list and the difficulty panel. With
// no goal, or one whose preset is not a mini-game preset, the screen stays on the list.
void PuzzleController::CheckTaskGoal() {
    auto goal = SceneLoader::IsAlive() ? SceneLoader::Instance()->QuickTaskGoal : nullptr;
    auto preset = goal ? std::dynamic_pointer_cast<TaskGoalMiniGameBasePreset>(goal->GetPreset()) : nullptr;
    if (!preset || GamesItems.empty()) return;
    const int n = static_cast<int>(GamesItems.size());
    // LevelId is used here as an index into GamesItems, with -1 meaning a random picture. An index
    // outside the current list, which may be shorter than the goal expects, is dropped by the next
    // line.
    const int index = preset->LevelId == -1 ? Engine::Random::Range(0, n) : preset->LevelId;
    if (index < 0 || index >= n) return;
    selectedGamesItem = GamesItems[static_cast<size_t>(index)];
    const int image = selectedGamesItem.imagesList.empty() ? -1 : selectedGamesItem.imagesList[0].imageID;
    WebImage = std::make_shared<Utils::SpriteWebItem>(image, false);
    const int d = static_cast<int>(preset->Difficulty);
    if (d >= 0 && d <= 2) OnBtnDifficultySelect(d);
}

void PuzzleController::StartGame(PuzzleMainItem* tile) {
    PuzzleView* view = View();
    if (!tile) return;
    view->MainPanel->SetActive(false);
    view->DifficultyPanel->SetActive(true);
    selectedGamesItem = tile->GamesItem;
    const int image = selectedGamesItem.imagesList.empty() ? -1 : selectedGamesItem.imagesList[0].imageID;
    // Only the web item is made here. The download starts in OnBtnDifficultySelect, so backing out
    // of the difficulty panel costs no traffic.
    WebImage = std::make_shared<Utils::SpriteWebItem>(image, false);
    StartAfkTimer(15);
}

// Starts a game with the picture in WebImage, which must have been set before. It is reached from
// the difficulty buttons, from CheckTaskGoal and from OnRevert, so it hides both earlier panels
// itself, whichever was open.
void PuzzleController::OnBtnDifficultySelect(int difficulty) {
    PuzzleView* view = View();
    Difficulty = std::clamp(difficulty, 0, 2);
    view->MainPanel->SetActive(false);
    view->DifficultyPanel->SetActive(false);
    view->GamePanel->SetActive(true);
    ShowTutorHand(true);
    SetImageAlpha(0);
    ShowLoading();
    auto picture = WebImage;
    if (picture) {
        Engine::Ref<PuzzleController> self(this);
        switch (picture->Status()) {
            // On a replay the picture is still loaded, so the game starts within this call and the
            // loading view is closed again before a frame passes.
            case DownloadStatus::Success: PrepareGame(picture->SpriteResult()); break;
            // WebImage is loaded only in the branch below, so a running download already has a
            // callback there that will start the game.
            case DownloadStatus::InProgress: break;
            default:
                picture->Load([self, picture](DownloadStatus s, Utils::SpriteWebItem::SpritePtr sprite) {
                    auto* c = self.get();
                    // The player may have left or picked another picture meanwhile. UnloadSprites
                    // resets WebImage and a new choice replaces it, so a late reply for the old
                    // picture no longer matches and is dropped.
                    if (!c || c->WebImage != picture) return;
                    if (s == DownloadStatus::Error || !sprite) {
                        c->HideLoading();
                        c->ShowError("");
                        c->View()->MainPanel->SetActive(true);
                        c->View()->GamePanel->SetActive(false);
                        return;
                    }
                    c->PrepareGame(sprite);
                });
        }
    }
    auto constraints = NewConstraints(TaskGoalType::Puzzle, static_cast<MiniGameDifficulty>(Difficulty));
    constraints->LevelId = selectedGamesItem.LevelId;
}

// Runs once the picture is there. The timer starts after the pieces are laid out, so download time
// is not taken from the player's. A missing preset entry gives 5 minutes, that is 300 seconds.
void PuzzleController::PrepareGame(std::shared_ptr<Engine::Sprite> picture) {
    AddPuzzleSprite(picture);
    HideLoading();
    PuzzleView* view = View();
    const int minutes = view->Preset && Difficulty < static_cast<int>(view->Preset->Difficulty.size())
                            ? view->Preset->Difficulty[static_cast<size_t>(Difficulty)].GameTimeMin
                            : 5;
    StartTimer(static_cast<float>(minutes * 60));
    // The popup is left out in the first game and in a replay. isRevert holds for one start only
    // and is cleared right after this test.
    if (!isRevert && startGameCount > 0) ShowRandomPopupYouNeed(nullptr);
    isRevert = false;
    ++startGameCount;
}

void PuzzleController::ShowLoading() {
    loading = true;
    if (auto* l = View()->UILoadingView.get()) {
        l->gameObject()->SetActive(true);
        l->UpdateProgressBar(0);
    }
}

void PuzzleController::HideLoading() {
    loading = false;
    if (auto* l = View()->UILoadingView.get()) {
        l->UpdateProgressBar(1);
        l->gameObject()->SetActive(false);
    }
}

// Takes the picture away from everything that draws it before the web item is disposed, so no
// image is left pointing at it. A replay needs WebImage, so this is called only on the way back to
// the list.
void PuzzleController::UnloadSprites() {
    PuzzleView* view = View();
    for (auto* img : {view->Image.get(), view->WinImage.get(), view->MiniPreviewImage.get()})
        if (img) img->sprite = nullptr;
    for (auto& piece : PuzzleItems)
        if (piece && piece->Image) piece->Image->texture = nullptr;
    picture_.reset();
    if (WebImage) WebImage->Dispose();
    WebImage.reset();
}

void PuzzleController::ShowError(const std::string&) {
    if (!PopupManager::IsAlive()) return;
    if (auto* popup = PopupManager::Instance()->GetRegisteredPopup<PopupDisconnectView>()) popup->Show("", "");
}

// Goes one step back, judged by the panel that is showing: a game asks first, a result or the
// difficulty panel returns to the list, and the list leaves the scene. The order of the tests
// matters only if several panels are active. The menu button of LoosePanel comes here too and
// takes the result branch, as EndGame has hidden GamePanel.
void PuzzleController::OnBtnBack() {
    PuzzleView* view = View();
    // A turn in progress is finished and a held piece let go first, so that the board is at rest
    // even if the player then chooses to stay.
    board.FinishTurn();
    if (board.Selected() >= 0) board.Drop();
    if (view->GamePanel->activeSelf()) {
        auto* exit = PopupManager::IsAlive() ? PopupManager::Instance()->GetRegisteredPopup<PopupMiniGameExitView>() : nullptr;
        if (!exit) return;
        Engine::Ref<PuzzleController> self(this);
        exit->Show([self](bool leave) {
            auto* c = self.get();
            if (!c || !leave) return;
            // The player can leave during the pause after a win. Without the stop, WinRoutine
            // would wake up later and end a game that has already been left.
            c->StopCoroutine(c->winRoutine_);
            c->winRoutine_ = {};
            c->Leave();
            c->View()->GamePanel->SetActive(false);
            c->View()->MainPanel->SetActive(true);
            c->HideItems();
            c->UnloadSprites();
        });
    } else if (view->WinPanel->activeSelf() || view->LoosePanel->activeSelf()) {
        view->WinPanel->SetActive(false);
        view->LoosePanel->SetActive(false);
        view->MainPanel->SetActive(true);
        HideItems();
        UnloadSprites();
    } else if (view->DifficultyPanel->activeSelf()) {
        view->DifficultyPanel->SetActive(false);
        view->MainPanel->SetActive(true);
    } else if (SceneLoader::IsAlive()) {
        SceneLoader::Instance()->LoadOldScene();
    }
}

// Replays the same picture at the same difficulty. UnloadSprites has not run at this point, so
// WebImage still holds the picture. isRevert is read and cleared in PrepareGame.
void PuzzleController::OnRevert() {
    isRevert = true;
    View()->WinPanel->SetActive(false);
    View()->LoosePanel->SetActive(false);
    OnBtnDifficultySelect(Difficulty);
}

// No HideItems is needed here, as EndGame has already put the pieces away before the win panel
// came up.
void PuzzleController::OnBtnWin() {
    View()->WinPanel->SetActive(false);
    View()->MainPanel->SetActive(true);
    UnloadSprites();
}

void PuzzleController::ShowTutorHand(bool state) {
    PuzzleView* view = View();
    showingTutorHand = true;
    if (!view->TutorHand || view->TutorHand->activeSelf() == state) return;
    view->TutorHand->SetActive(state);
    // The hand and the button have different parents, so the button's place is its parent's
    // position plus its own. With the parent at (-575, -40) and the button at (0, 120), the hand
    // goes to (-535, 40), a little right of and below the button.
    if (view->MiniPreviewButton)
        if (auto* parent = RT(view->MiniPreviewButton->transform().parent()->gameObject()))
            RT(view->TutorHand.get())->anchoredPosition =
                parent->anchoredPosition + RT(view->MiniPreviewButton->gameObject())->anchoredPosition + Engine::Vector2{40, -40};
}

void PuzzleController::OnMiniPreviewToggleChange(bool state) {
    PuzzleView* view = View();
    ResetAfkTimer();
    TutorialPrefs& tutorial = PrefsData::Instance()->Tutorial();
    // The first use of the toggle marks this tutorial as done and saves it; later uses skip the
    // write.
    if (!tutorial.IsPuzzleEnded) {
        tutorial.IsPuzzleEnded = true;
        tutorial.Save();
        if (view->TutorHand) view->TutorHand->SetActive(false);
    }
    if (showingTutorHand && view->TutorHand) view->TutorHand->SetActive(false);
    if (view->MiniPreviewRoot) view->MiniPreviewRoot->SetActive(state);
}

// The piece is let go first, because the same pointer would otherwise drag it along with the small
// picture. Only a flag is set here; OnUpdate does the moving.
void PuzzleController::OnBtnSelectMiniPreview() {
    board.FinishTurn();
    if (board.Selected() >= 0) board.Drop();
    isMiniPreviewActive = true;
}

void PuzzleController::OnBtnChangeBG() {
    PuzzleView* view = View();
    if (view->Backgrounds.empty()) return;
    // The remainder leads from the last background back to the first: with four of them, 3 is
    // followed by 0. The empty list is ruled out above, as the division would fail.
    BgId = (BgId + 1) % static_cast<int>(view->Backgrounds.size());
    if (view->GameBg) view->GameBg->color = view->Backgrounds[static_cast<size_t>(BgId)];
}

// Places the buttons between two fixed layouts: t = 0 gives the 16x9 position and t = 1 the 19_5x9
// one. With x of -600 and -560 and t = 0.25 the button stands at -590. OnUpdate calls this each
// frame, so a change of the screen's size is followed at once.
void PuzzleController::PlaceButtons() {
    const float t = Jigsaw::AspectBlend(static_cast<float>(Engine::Screen::width()), static_cast<float>(Engine::Screen::height()));
    for (auto& b : View()->ButtonAspectSettings)
        if (b.Transform)
            b.Transform->anchoredPosition = {b.pos_aspect_16x9.x + (b.pos_aspect_19_5x9.x - b.pos_aspect_16x9.x) * t,
                                             b.pos_aspect_16x9.y + (b.pos_aspect_19_5x9.y - b.pos_aspect_16x9.y) * t};
}

// --- the board ---

bool PuzzleController::Pointer(Jigsaw::Vec2& screen, Jigsaw::Vec2& canvas) const {
    Engine::Vector2 p;
    // The first touch goes before the mouse. With neither pressed the result is false and both
    // outputs keep what the caller had in them.
    if (Engine::Input::touchCount() > 0) p = Engine::Input::GetTouch(0).position;
    else if (Engine::Input::GetMouseButton(0)) p = Engine::Input::mousePosition();
    else return false;
    screen = {p.x, p.y};
    Engine::Vector2 local;
    // Canvas points are measured in the space of ImageUnPinedBoard, the same one in which the
    // pieces' Pos is shown by SyncPieces.
    auto* board = RT(View()->ImageUnPinedBoard.get());
    if (board && board->ScreenPointToLocal(p, local)) canvas = {local.x, local.y};
    return true;
}

void PuzzleController::SetImageAlpha(float alpha) {
    if (auto* img = View()->Image.get()) img->color.a = alpha;
}

// Sets up a whole new game for the current Difficulty: the board first, then one graphic and one
// slot for each piece. Index n means the same piece in board.Pieces and PuzzleItems, and its
// target in board.Slots and PuzzleImageItems. Old pieces are put away at the start, so nothing of
// an earlier game stays on the board.
void PuzzleController::AddPuzzleSprite(std::shared_ptr<Engine::Sprite> picture) {
    PuzzleView* view = View();
    picture_ = picture;
    for (auto* img : {view->Image.get(), view->WinImage.get(), view->MiniPreviewImage.get()})
        if (img) img->sprite = picture;
    HideItems();
    PuzzleDificulty d;
    if (view->Preset && Difficulty < static_cast<int>(view->Preset->Difficulty.size()))
        d = view->Preset->Difficulty[static_cast<size_t>(Difficulty)];
    // The strip by the screen's shape.
    const float t = Jigsaw::AspectBlend(static_cast<float>(Engine::Screen::width()), static_cast<float>(Engine::Screen::height()));
    const GridCellSettings& g = view->GridCellSettings;
    // The same blend as in PlaceButtons: widths of 200 and 260 with t = 0.5 give a strip of 230.
    curGridWidth = g.width_aspect_16x9 + (g.width_aspect_19_5x9 - g.width_aspect_16x9) * t;
    curCellGridSize = {g.size_aspect_16x9.x + (g.size_aspect_19_5x9.x - g.size_aspect_16x9.x) * t,
                       g.size_aspect_16x9.y + (g.size_aspect_19_5x9.y - g.size_aspect_16x9.y) * t};
    if (auto* strip = view->PiecesScrollRect.get()) strip->sizeDelta = {curGridWidth, strip->sizeDelta.y};

    Jigsaw::PuzzleBoard::Settings s;
    // A count below one would make the divisions for the cell size fail, so it is raised to one.
    s.CountX = std::max(1, d.PieceCountX);
    s.CountY = std::max(1, d.PieceCountY);
    s.Cell = {kBoardSide / s.CountX, kBoardSide / s.CountY};
    s.BoardCentre = {kBoardCentre.x, kBoardCentre.y};
    s.Unit = std::min(s.Cell.x, s.Cell.y) * 0.3f;
    s.StripX = kStripX;
    s.StripWidth = curGridWidth;
    s.RotateTime = ItemRotateTime;
    s.RotateAngle = ItemRotateAngle;
    // No win handler is attached while the board is being rebuilt, so nothing in NewGame can start
    // WinRoutine. The handler is set again once all pieces are in place.
    board.OnWin = nullptr;
    board.NewGame(s);
    // Shrinks a piece so that its cell takes at most 70% of a strip row, but does not enlarge it.
    // With a row of 120 and a cell of 110 this is 84 / 110, about 0.76; with a cell of 60 it stays
    // 1.
    stripScale = std::min(1.0f, curCellGridSize.y * 0.7f / s.Cell.y);
    Engine::Log::Info("gridScale = " + std::to_string(stripScale));

    // Pieces and slots are made once and kept for later games.
    const int count = s.CountX * s.CountY;
    Engine::Ref<PuzzleController> self(this);
    // The pool only grows. After a game of 36 pieces one of 16 makes no new items, and the loops
    // below switch off numbers 16 to 35.
    while (static_cast<int>(PuzzleItems.size()) < count) {
        Engine::GameObject* go = MenuUi::Node(("Item_" + std::to_string(PuzzleItems.size())).c_str(), view->PiecesGrid.get(), {0, 0}, {200, 200});
        auto* graphic = go->AddComponent<PuzzlePieceGraphic>();
        auto* item = go->AddComponent<PuzzleItem>();
        item->Image = graphic;
        item->OnSelect = [self](PuzzleItem* p) {
            if (auto* c = self.get()) c->OnBtnSelectPuzzleItem(p);
        };
        item->OnDrop = [self] {
            if (auto* c = self.get()) c->OnBtnDropPuzzleItem();
        };
        PuzzleItems.push_back(item);
    }
    while (static_cast<int>(PuzzleImageItems.size()) < count) {
        Engine::Image* slot = MenuUi::Box("Slot", view->PiecesInImageGrid.get(), {0, 0}, {10, 10}, Engine::Color(1, 1, 1, 0.28f));
        slot->raycastTarget = false;
        PuzzleImageItems.push_back(slot);
    }
    for (size_t n = 0; n < PuzzleImageItems.size(); ++n) {
        Engine::Image* slot = PuzzleImageItems[n].get();
        const bool used = static_cast<int>(n) < count;
        slot->gameObject()->SetActive(used);
        if (!used) continue;
        auto* rt = slot->GetComponent<Engine::RectTransform>();
        rt->anchoredPosition = {board.Slots[n].Pos.x, board.Slots[n].Pos.y};
        rt->sizeDelta = {s.Cell.x - 4, s.Cell.y - 4};
        slot->color = ((n / static_cast<size_t>(s.CountY)) + n) % 2 == 0 ? Engine::Color(1, 1, 1, 0.32f) : Engine::Color(1, 1, 1, 0.2f);
    }
    for (size_t n = 0; n < PuzzleItems.size(); ++n) {
        PuzzleItem* item = PuzzleItems[n].get();
        const bool used = static_cast<int>(n) < count;
        item->gameObject()->SetActive(used);
        if (!used) continue;
        item->Id = static_cast<int>(n);
        // Pieces are numbered down the columns: with CountY = 4, piece 6 lies in column 1, row 2.
        const int col = static_cast<int>(n) / s.CountY, row = static_cast<int>(n) % s.CountY;
        PuzzlePieceGraphic* graphic = item->Image.get();
        graphic->texture = picture ? picture->texture : nullptr;
        // The graphic is two cells wide and high, with the piece's own cell in the middle and half
        // a cell around it for the parts that stick out, so the texture window has to be two cells
        // as well. Rows count from the top but v from the bottom, hence the 1 minus. In a 4 x 4
        // puzzle, column 1, row 0 has its cell at u 0.25 to 0.5 and v 0.75 to 1, and gets the
        // window u 0.125 to 0.625, v 0.625 to 1.125. The window may reach past the picture's edge.
        graphic->uvRect = {(col - 0.5f) / s.CountX, 1 - (row + 1.5f) / s.CountY, 2.0f / s.CountX, 2.0f / s.CountY};
        graphic->sides = board.Pieces[n].Sides;
        graphic->color = Engine::Color::White();
        RT(item->gameObject())->sizeDelta = {2 * s.Cell.x, 2 * s.Cell.y};
    }
    board.OnWin = [self] {
        auto* c = self.get();
        if (c && !c->IsWinRunning()) c->winRoutine_ = c->StartCoroutine(WinRoutine(self));
    };
    // This has to come after the loop above, because LayOutStrip skips items that are not active.
    LayOutStrip();
    SyncPieces();
}

// Puts the pieces listed in board.Strip into the scrolling strip, one per row in the list's order.
// It must run again whenever that list or the angle of a piece in it changes, since SyncPieces
// leaves resting strip pieces alone.
void PuzzleController::LayOutStrip() {
    PuzzleView* view = View();
    const float step = curCellGridSize.y;
    for (size_t k = 0; k < board.Strip.size(); ++k) {
        const int id = board.Strip[k];
        if (id >= static_cast<int>(PuzzleItems.size())) continue;
        PuzzleItem* item = PuzzleItems[static_cast<size_t>(id)].get();
        if (!item->gameObject()->activeSelf()) continue;
        item->transform().SetParent(&view->PiecesGrid->transform(), false);
        auto* rt = RT(item->gameObject());
        // Positions count down from the top of the content, and the half row puts the piece in the
        // middle of its row. With a step of 120 the first three stand at -60, -180 and -300. The
        // anchors are set each time because SyncPieces changes them for a piece on the board.
        rt->anchorMin = rt->anchorMax = {0.5f, 1};
        rt->anchoredPosition = {0, -step * (static_cast<float>(k) + 0.5f)};
        item->transform().set_localScale({stripScale, stripScale, 1});
        item->transform().set_localRotation(Engine::Quaternion::Euler(0, 0, board.Pieces[static_cast<size_t>(id)].Angle));
        item->transform().SetSiblingIndex(static_cast<int>(k));
    }
    // The content is at least as high as the window: three rows of 120 need 360 and still get 540,
    // while six get 720 and can be scrolled.
    if (auto* content = RT(view->PiecesGrid.get()))
        content->sizeDelta = {content->sizeDelta.x, std::max(kStripHeight, step * static_cast<float>(board.Strip.size()))};
}

// Copies position, angle and parent from the board's data to the graphics, for pieces outside the
// strip and for the held one. The loop ends at the shorter list, since the pool may hold more
// items than this game has pieces.
void PuzzleController::SyncPieces() {
    PuzzleView* view = View();
    for (size_t n = 0; n < PuzzleItems.size() && n < board.Pieces.size(); ++n) {
        const Jigsaw::PuzzlePiece& p = board.Pieces[n];
        PuzzleItem* item = PuzzleItems[n].get();
        // A piece held out of the strip counts as in it until let go, but shows on the board.
        if (!p.Visible || (p.OnScroll && static_cast<int>(n) != board.Selected())) continue;
        Engine::GameObject* parent = p.Pinned() ? view->ImagePinedBoard.get() : view->ImageUnPinedBoard.get();
        // Anchors are changed only together with the parent. A piece coming from the strip is
        // still anchored to the top, while p.Pos is measured from the centre.
        if (item->transform().parent() != &parent->transform()) {
            item->transform().SetParent(&parent->transform(), false);
            auto* rt = RT(item->gameObject());
            rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
        }
        RT(item->gameObject())->anchoredPosition = {p.Pos.x, p.Pos.y};
        item->transform().set_localScale({1, 1, 1});
        item->transform().set_localRotation(Engine::Quaternion::Euler(0, 0, p.Angle));
    }
    // The held piece and its group are drawn on top.
    if (board.Selected() >= 0) {
        const auto& held = board.Pieces[static_cast<size_t>(board.Selected())];
        // Without the test for Group >= 0, a held piece with a negative Group would also bring up
        // every other piece with that same value.
        for (size_t n = 0; n < board.Pieces.size(); ++n)
            if (n == static_cast<size_t>(board.Selected()) || (held.Group >= 0 && board.Pieces[n].Group == held.Group))
                PuzzleItems[n]->transform().SetAsLastSibling();
    }
}

void PuzzleController::OnBtnSelectPuzzleItem(PuzzleItem* piece) {
    ResetAfkTimer();
    // During the pause after a win the pieces are already put away, so a late press must not pick
    // one up.
    if (!piece || IsWinRunning()) return;
    Jigsaw::Vec2 screen, canvas;
    // The press can be reported when neither a touch nor the mouse button reads as down any more.
    // The last mouse position is used then, so that the piece is still picked up from a real
    // point.
    if (!Pointer(screen, canvas)) {
        const Engine::Vector2 m = Engine::Input::mousePosition();
        screen = {m.x, m.y};
        Engine::Vector2 local;
        if (RT(View()->ImageUnPinedBoard.get())->ScreenPointToLocal(m, local)) canvas = {local.x, local.y};
    }
    // Read before Select, which may change the piece's state.
    const bool wasInStrip = board.Pieces[static_cast<size_t>(piece->Id)].OnScroll;
    board.Select(piece->Id, screen, canvas);
    // The strip is laid out first and SyncPieces follows, because LayOutStrip would pull a held
    // piece that is still listed in board.Strip back into its row. SyncPieces then lifts it onto
    // the board.
    if (wasInStrip && board.Selected() == piece->Id) LayOutStrip();
    SyncPieces();
}

// Gives the board the place of each strip piece, in the order of board.Strip, so entry k belongs
// to Strip[k]. The places are converted to the space of ImageUnPinedBoard, since the board works
// in those units and knows nothing of scrolling. The strip is laid out again only if the piece
// landed there.
void PuzzleController::OnBtnDropPuzzleItem() {
    if (board.Selected() < 0) return;
    std::vector<Jigsaw::Vec2> stripPositions;
    auto* space = RT(View()->ImageUnPinedBoard.get());
    for (int id : board.Strip) {
        const Engine::Vector3 w = PuzzleItems[static_cast<size_t>(id)]->GetComponent<Engine::RectTransform>()->position();
        Engine::Vector2 local;
        space->ScreenPointToLocal({w.x, w.y}, local);
        stripPositions.push_back({local.x, local.y});
    }
    const auto kind = board.Drop(stripPositions);
    if (kind == Jigsaw::PuzzleBoard::DropKind::Strip) LayOutStrip();
    SyncPieces();
}

// Returns every piece to the strip's parent and switches it off, with all slots. The objects
// themselves are kept for the next game.
void PuzzleController::HideItems() {
    board.HideItems();
    for (auto& item : PuzzleItems)
        if (item) {
            item->transform().SetParent(&View()->PiecesGrid->transform(), false);
            item->gameObject()->SetActive(false);
        }
    for (auto& slot : PuzzleImageItems)
        if (slot) slot->gameObject()->SetActive(false);
}

// Shows the finished picture for four seconds and then ends the game as won. The timer is stopped
// first, so it cannot run out during the pause. remainImageShowTime matches the wait, as OnUpdate
// would otherwise begin to fade the picture at once.
Engine::Routine PuzzleController::WinRoutine(Engine::Ref<PuzzleController> self) {
    if (!self) co_return;
    self->StopTimer();
    self->SetImageAlpha(1);
    self->remainImageShowTime = 4;
    self->HideItems();
    self->SetActiveEndGamePanelItems(true, true);
    co_await Engine::WaitForSeconds(4);
    // The screen may have been destroyed during the wait, so self is tested again before it is
    // used.
    if (!self) co_return;
    self->winRoutine_ = {};
    self->TryEndGame(true, false);
}

void PuzzleController::ShowHint() {
    UIGameController::ShowHint();
    ResetAfkTimer();
    // Lays the picture half transparent over the board. OnUpdate holds it for the preset's delay,
    // or 2 seconds without a preset, and then fades it out.
    SetImageAlpha(0.5f);
    remainImageShowTime = View()->Preset ? View()->Preset->ImageShowDelaySec : 2;
    ApplyHint();
}

void PuzzleController::EndGame(bool isWin) {
    PuzzleView* view = View();
    // Hiding GamePanel also stops the board's updates in OnUpdate and makes OnBtnBack treat the
    // screen as a result instead of a running game.
    view->GamePanel->SetActive(false);
    HideItems();
    (isWin ? view->WinPanel : view->LoosePanel)->SetActive(true);
}

void PuzzleController::OnClosePopupGetReward() {
    UIGameController::OnClosePopupGetReward();
    OnBtnWin();
}

void PuzzleController::OnUpdate() {
    PuzzleView* view = View();
    // The key goes to an open popup first; only when CloseUpperPopup reports false does it mean a
    // step back on this screen.
    if (BackKey::Pressed() && !BackKey::CloseUpperPopup()) OnBtnBack();
    PlaceButtons();
    // Waits until the list is really showing, since the thumbnails are chosen by what the camera
    // sees. The time is reset so that the 0.2 s limit cannot swallow this one call.
    if (firstLayout_ && view->MainPanel->activeInHierarchy()) {
        firstLayout_ = false;
        lastScrollChangeTime = -1;
        OnScrollChange();
    }
    if (loading && WebImage) {
        Engine::Log::Info(" WebImage.Progress = " + std::to_string(WebImage->Progress()));
        // The view can be closed here or by PrepareGame, whichever comes first; a second
        // HideLoading changes nothing.
        if (WebImage->Progress() >= 1) HideLoading();
        else if (view->UILoadingView) view->UILoadingView->UpdateProgressBar(WebImage->Progress());
    }
    if (isMiniPreviewActive && view->MiniPreviewRoot) {
        Jigsaw::Vec2 screen, canvas;
        // While no pointer is down the small picture stays where it was last put.
        if (Pointer(screen, canvas))
            if (auto* rt = RT(view->MiniPreviewRoot.get())) rt->anchoredPosition = {canvas.x, canvas.y};
    }
    // The board.
    if (view->GamePanel->activeInHierarchy()) {
        Jigsaw::Vec2 screen, canvas;
        const bool touching = Pointer(screen, canvas);
        const bool wasTurning = board.IsTurning();
        board.Update(Engine::Time::deltaTime(), touching, screen, canvas);
        // A piece turned inside the strip gets its new angle only from LayOutStrip, so the strip
        // is laid out once when the turn ends. wasTurning is taken before Update, which is what
        // ends the turn.
        if (wasTurning && !board.IsTurning()) LayOutStrip();
        SyncPieces();
    }
    // First the hold time runs down, then the picture loses 0.01 of alpha per frame: a hint at 0.5
    // is gone after about 50 frames, the win picture at 1 after about 100. The fade goes by
    // frames, not by seconds.
    if (remainImageShowTime > 0) remainImageShowTime = std::max(0.0f, remainImageShowTime - Engine::Time::deltaTime());
    else if (view->Image && view->Image->color.a > 0) SetImageAlpha(std::max(0.0f, view->Image->color.a - 0.01f));
}

// --- the scene ---

void PuzzleController::BuildScene(Engine::Scene& scene) {
    using namespace MenuUi;
    MiniGameUi::Screen screen = MiniGameUi::MakeScreen(scene.name());
    Engine::GameObject* root = screen.root;
    // The root stays off until everything is built, because _OnEnable and OnUpdate use the view
    // and its panels straight away.
    root->SetActive(false);
    auto* view = root->AddComponent<PuzzleView>();
    MiniGameUi::MakeTopBar(screen, "lbl_puzzle_title", view);
    auto* controller = root->AddComponent<PuzzleController>();
    controller->_view = view;
    view->CanvasRect = RT(root);
    view->Preset = PresetAssets::Require<PuzzlePreset>(PuzzlePreset::Path);
    // Without the asset a default preset is used, and an empty list is filled with three default
    // entries, one for each button. A list that is merely shorter is caught by the index tests in
    // PrepareGame and AddPuzzleSprite.
    if (!view->Preset) view->Preset = std::make_shared<PuzzlePreset>();
    if (view->Preset->Difficulty.empty()) view->Preset->Difficulty.resize(3);
    Engine::Ref<PuzzleController> self(controller);

    // The list of pictures.
    Engine::GameObject* main = Node("MainPanel", root, {0, -20}, {1200, 560});
    LocalizedLabel("Choose", main, {0, 200}, {1000, 70}, "lbl_puzzle_choose", 40);
    PictureGameUi::TileList list = PictureGameUi::MakeTileList(main);
    auto* scroll = list.scroll;
    Engine::GameObject* content = list.content;
    view->Scroll = scroll;
    view->MainItemsContent = content;
    // This tile is a template: it stays switched off, and BuildTiles copies it and switches each
    // copy on.
    Engine::GameObject* tileGo = Engine::GameObject::Build("PuzzleMainItem", [](Engine::GameObject& go) {
        PictureGameUi::MakeTileBack(go, {kTileW, kTileH});
        auto* item = go.AddComponent<PuzzleMainItem>();
        go.AddComponent<TileTap>()->item = item;
        item->Preview = Box("Preview", &go, {0, 0}, {kTileW - 28, kTileH - 28}, Engine::Color::White());
        item->Preview->raycastTarget = false;
        item->Preview->preserveAspect = true;
        item->Loading = Box("Loading", &go, {0, 0}, {90, 90}, Engine::Color::White());
        ShowIcon(item->Loading.get(), "Star")->raycastTarget = false;
    }, content);
    tileGo->SetActive(false);
    auto* tile = tileGo->GetComponent<PuzzleMainItem>();
    view->PuzzleMainItem = tile;
    view->MainPanel = main;

    // Difficulty.
    Engine::GameObject* difficulty = Node("DifficultyPanel", root, {0, -30}, {1000, 520});
    LocalizedLabel("Choose", difficulty, {0, 200}, {900, 70}, "lbl_puzzle_difficulty", 40);
    const char* keys[] = {"lbl_puzzle_easy", "lbl_puzzle_medium", "lbl_puzzle_hard"};
    const char* skins[] = {"Green", "Yellow", "Pink"};
    const char* icons[] = {"Star", "Star Blue", "Star Pink"};
    // The buttons stand at x = -300, 0 and 300, and i is the difficulty handed on. Icons and
    // labels take no raycasts, so a tap on them reaches the button.
    for (int i = 0; i < 3; ++i) {
        Engine::Button* b = MakeButton(("Btn" + std::to_string(i)).c_str(), difficulty, {-300.0f + 300.0f * i, 20}, {250, 240}, kButton, "");
        SkinButton(b, skins[i]);
        ShowIcon(Box("Icon", b->gameObject(), {0, 40}, {100, 100}, Engine::Color::White()), icons[i])->raycastTarget = false;
        LocalizedLabel("Label", b->gameObject(), {0, -65}, {240, 60}, keys[i], 34, ButtonInk(skins[i]))->Text()->raycastTarget = false;
        b->gameObject()->AddComponent<SoundButton>();
        b->onClick.Add([self, i] {
            if (auto* c = self.get()) c->OnBtnDifficultySelect(i);
        });
    }
    difficulty->SetActive(false);
    view->DifficultyPanel = difficulty;

    // The game: the board's frame, the strip, the picture for hints and the win.
    Engine::GameObject* game = FullNode("GamePanel", root);
    view->GameBg = Box("GameBg", game, {kBoardCentre.x, kBoardCentre.y}, {kBoardSide + 36, kBoardSide + 36}, Engine::Color::White());
    ApplySkin(view->GameBg.get(), "Panel");
    view->GameBg->raycastTarget = false;
    view->Backgrounds = {Engine::Color::White(), Engine::Color(0.85f, 0.93f, 1, 1), Engine::Color(1, 0.9f, 0.95f, 1),
                         Engine::Color(0.9f, 1, 0.88f, 1)};
    Engine::Image* well = Box("Well", game, {kBoardCentre.x, kBoardCentre.y}, {kBoardSide, kBoardSide}, Engine::Color(0.75f, 0.62f, 0.85f, 0.45f));
    well->raycastTarget = false;
    // The order in which these layers are made is the order in which they are drawn. The hint
    // picture therefore covers the slots and the pinned pieces, while the strip and the loose
    // pieces, made later, lie above it.
    view->PiecesInImageGrid = FullNode("PiecesInImageGrid", game);
    view->ImagePinedBoard = FullNode("ImagePinedBoard", game);
    view->Image = Box("Image", game, {kBoardCentre.x, kBoardCentre.y}, {kBoardSide, kBoardSide}, Engine::Color(1, 1, 1, 0));
    view->Image->raycastTarget = false;
    Engine::Image* stripBack = Box("Strip", game, {kStripX, -36}, {200, kStripHeight + 20}, kPanel);
    ApplySkin(stripBack, "Panel");
    view->PiecesScrollRect = RT(stripBack->gameObject());
    Engine::GameObject* stripView = Node("StripView", stripBack->gameObject(), {0, 0}, {200, kStripHeight});
    // Stretched across its parent, so the window takes on the strip width that AddPuzzleSprite
    // sets for each game. Only the height is fixed.
    RT(stripView)->anchorMin = {0, 0.5f};
    RT(stripView)->anchorMax = {1, 0.5f};
    RT(stripView)->sizeDelta = {0, kStripHeight};
    stripView->AddComponent<Engine::RectMask2D>();
    auto* stripScroll = stripView->AddComponent<Engine::ScrollRect>();
    stripScroll->horizontal = false;
    Engine::GameObject* grid = Node("PiecesGrid", stripView, {0, 0}, {200, kStripHeight});
    auto* grt = RT(grid);
    // Anchor and pivot lie at the top, so the content grows downwards when LayOutStrip makes it
    // higher, and the first row stays at the top edge.
    grt->anchorMin = {0, 1};
    grt->anchorMax = {1, 1};
    grt->pivot = {0.5f, 1};
    grt->sizeDelta = {0, kStripHeight};
    grt->anchoredPosition = {0, 0};
    stripScroll->content = grt;
    view->PiecesGrid = grid;
    // Made after the strip, so a piece dragged out of it is drawn above it and is not cut off by
    // the strip's mask.
    view->ImageUnPinedBoard = FullNode("ImageUnPinedBoard", game);
    RT(view->ImageUnPinedBoard.get())->sizeDelta = {0, 0};

    // The small picture, its toggle and the hand that shows it.
    Engine::GameObject* tools = Node("Tools", game, {-575, -40}, {110, 400});
    Engine::Toggle* mini = MakeToggle("MiniPreviewButton", tools, {0, 120}, {96, 60});
    view->MiniPreviewButton = mini;
    LocalizedLabel("Eye", tools, {0, 170}, {120, 40}, "lbl_puzzle_peek", 26);
    mini->onValueChanged.Add([self](bool on) {
        if (auto* c = self.get()) c->OnMiniPreviewToggleChange(on);
    });
    Engine::Button* bg = MakeButton("BtnChangeBG", tools, {0, -20}, {96, 96}, kButton, "");
    SkinButton(bg, "Yellow");
    ShowIcon(Box("Icon", bg->gameObject(), {0, 0}, {60, 60}, Engine::Color::White()), "Star")->raycastTarget = false;
    WorldUi::OnTap(bg, controller, &PuzzleController::OnBtnChangeBG);
    Engine::Image* miniRoot = Box("MiniPreviewRoot", game, {-440, 140}, {180, 180}, Engine::Color::White());
    ApplySkin(miniRoot, "Panel");
    miniRoot->gameObject()->AddComponent<MiniPreviewDrag>()->controller = controller;
    view->MiniPreviewImage = Box("MiniPreviewImage", miniRoot->gameObject(), {0, 0}, {160, 160}, Engine::Color::White());
    view->MiniPreviewImage->raycastTarget = false;
    miniRoot->gameObject()->SetActive(false);
    view->MiniPreviewRoot = miniRoot->gameObject();
    Engine::Image* hand = Box("TutorHand", game, {0, 0}, {80, 80}, Engine::Color::White());
    ShowPicture(hand, Engine::Resources::Load<Engine::Sprite>("Sprites/Dobble/Hand"));
    hand->raycastTarget = false;
    hand->gameObject()->SetActive(false);
    view->TutorHand = hand->gameObject();
    RT(tools)->anchoredPosition = {-575, -40};
    // PlaceButtons moves the tools between these two positions, so the position set just above
    // holds only until the first update.
    view->ButtonAspectSettings.push_back({RT(tools), {-620, -40}, {-575, -40}});

    // The loading view over the board while the picture downloads.
    Engine::Image* loadBack = Box("UILoadingView", game, {kBoardCentre.x, kBoardCentre.y}, {360, 120}, kPanel);
    ApplySkin(loadBack, "Panel");
    auto* loadingView = loadBack->gameObject()->AddComponent<LoadingView>();
    Engine::Image* barBack = Box("BarBack", loadBack->gameObject(), {0, -15}, {300, 30}, Engine::Color(0.85f, 0.8f, 0.9f, 1));
    barBack->raycastTarget = false;
    Engine::Image* bar = Box("Bar", barBack->gameObject(), {0, 0}, {300, 30}, kGreen);
    bar->type = Engine::Image::Type::Filled;
    bar->fillMethod = Engine::Image::FillMethod::Horizontal;
    loadingView->LoadingProgressBar = bar;
    loadingView->LoadingProgressText = Label("Percent", loadBack->gameObject(), {0, 28}, {300, 40}, "", 26);
    loadingView->LoadingProgressText->alignment = Engine::TextAnchor::MiddleCenter;
    loadBack->gameObject()->SetActive(false);
    view->UILoadingView = loadingView;
    game->SetActive(false);
    view->GamePanel = game;

    // Turns a method of the controller into a callback that does nothing once the controller is
    // gone.
    auto call = [self](void (PuzzleController::*handler)()) {
        return [self, handler] {
            if (auto* c = self.get()) (c->*handler)();
        };
    };
    view->WinPanel = MiniGameUi::MakeResultPanel("WinPanel", root, "lbl_win_title", true,
                                                 {"BtnRevert", "lbl_btn_replay", call(&PuzzleController::OnRevert)},
                                                 {"BtnMenu", "lbl_btn_menu", call(&PuzzleController::OnBtnWin)},
                                                 view->WinPanelItemsForHide);
    // The panel's own picture gives way to WinImage, which AddPuzzleSprite fills with the puzzle's
    // picture.
    if (Engine::Transform* star = view->WinPanel->transform().Find("Picture")) star->gameObject()->SetActive(false);
    view->WinImage = Box("WinImage", view->WinPanel.get(), {0, 20}, {160, 160}, Engine::Color::White());
    view->WinImage->raycastTarget = false;
    view->LoosePanel = MiniGameUi::MakeResultPanel("LoosePanel", root, "lbl_loose_title", false,
                                                   {"BtnRevert", "lbl_btn_replay", call(&PuzzleController::OnRevert)},
                                                   {"BtnMenu", "lbl_btn_menu", call(&PuzzleController::OnBtnBack)},
                                                   view->LoosePanelItemsForHide);
    WorldUi::OnTap(screen.back, controller, &PuzzleController::OnBtnBack);
    // Makes the popup that ShowError looks up; if none is registered, errors show nothing.
    Engine::Resources::Instantiate(PopupDisconnectView::TemplatePath, MiniGameUi::MakePopups());
    root->SetActive(true);
}

}  // namespace Project::App
