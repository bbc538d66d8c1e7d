/*
 * Declares the picture tile, the references to scene objects and the controller that ties them to
 * one PuzzleBoard. The view holds the scene references, layout settings and preset, while the
 * progress of a game lives in the controller and its board. A picture is chosen through a
 * PuzzleMainItem, which StartGame receives, and PrepareGame takes the sprite to play with. During
 * play the board works with piece ids and positions, and the PuzzleItem components are what the
 * player sees and touches.
 */
#pragma once
// The jigsaw screen: the list of the backend's pictures (with the saved copy
// for visits without a connection), the difficulty choice, the game with the
// board and the strip of loose pieces, and the win and loss panels. The
// board's rules are PuzzleBoard; this controller shows them and feeds them
// the finger.
#include <memory>
#include <vector>

#include "backend/BackendRecords.h"
#include "backend/TextureWebItem.h"
#include "core/screens/UIGameView.h"
#include "core/widgets/LoadingView.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "minigames/UIGameController.h"
#include "picturegames/jigsaw/PuzzleItem.h"
#include "picturegames/jigsaw/PuzzlePreset.h"
#include "picturegames/jigsaw/board/PuzzleBoard.h"

namespace Project::App {

class PuzzleMainItem : public Engine::Component {
public:
    Engine::Ref<Engine::Image> Preview, Loading;
    std::shared_ptr<Utils::SpriteWebItem> WebPreview;
    Utils::GamesItem GamesItem;
    Engine::Ref<Engine::RectTransform> RectTransform;
    int num = -1;
    // Hands over the tile itself, so one handler can serve the whole list. Calling an empty
    // std::function throws, so test it before the call.
    std::function<void(PuzzleMainItem*)> OnClick;

    void Fill(const Utils::GamesItem& item);
    void UpdatePreview();
};

class PuzzleView : public UIGameView {
public:
    Engine::Ref<Engine::GameObject> MainPanel, MainItemsContent, GamePanel, WinPanel, LoosePanel, DifficultyPanel;
    // From here on the plain name PuzzleMainItem inside this class means the member, which is why
    // the type is written with App:: in front. GridCellSettings below does the same.
    Engine::Ref<App::PuzzleMainItem> PuzzleMainItem;
    Engine::Ref<Engine::ScrollRect> Scroll;
    Engine::Ref<Engine::Image> Image, WinImage, MiniPreviewImage, GameBg;
    Engine::Ref<Engine::RectTransform> CanvasRect;
    Engine::Ref<LoadingView> UILoadingView;
    std::vector<Engine::Color> Backgrounds;
    std::shared_ptr<PuzzlePreset> Preset;
    Engine::Ref<Engine::Toggle> MiniPreviewButton;
    Engine::Ref<Engine::GameObject> MiniPreviewRoot, TutorHand;
    std::vector<ButtonSettings> ButtonAspectSettings;
    // The board.
    Engine::Ref<Engine::GameObject> ImagePinedBoard, ImageUnPinedBoard, PiecesGrid, PiecesInImageGrid;
    Engine::Ref<Engine::RectTransform> PiecesScrollRect;
    App::GridCellSettings GridCellSettings;
};

class PuzzleController : public UIGameController<PuzzleView> {
public:
    // Screen side.
    std::shared_ptr<Utils::SpriteWebItem> WebImage;
    std::vector<Utils::GamesItem> GamesItems;
    std::vector<Engine::Ref<PuzzleMainItem>> MainItems;
    // Held by value, so the choice does not depend on its tile or on GamesItems staying as they
    // were.
    Utils::GamesItem selectedGamesItem;
    int Difficulty = 0;
    int BgId = 0;
    bool isMiniPreviewActive = false;
    bool needCheckTaskGoal = false;
    float lastScrollChangeTime = -1;
    bool showingTutorHand = false;
    int startGameCount = 0;
    bool isRevert = false;
    bool loading = false;
    // Board side.
    Jigsaw::PuzzleBoard board{static_cast<unsigned>(std::random_device{}())};
    std::vector<Engine::Ref<PuzzleItem>> PuzzleItems;
    std::vector<Engine::Ref<Engine::Image>> PuzzleImageItems;  // the slots' faint cells
    float remainImageShowTime = 0;
    float ItemRotateTime = 2;
    // PuzzleBoard::EndTurn counts whole quarters, so an angle handed to the board has to be a
    // multiple of 90.
    int ItemRotateAngle = 90;
    float stripScale = 0.5f;
    // These two start at the 16:9 defaults of GridCellSettings.
    float curGridWidth = 200;
    Engine::Vector2 curCellGridSize{110, 110};

    void onSuccess(std::vector<Utils::GamesItem> list);
    void onError(const std::string& text);
    void OnSceneLoaderClose();
    void OnBtnStartGame(PuzzleMainItem* tile) { StartGame(tile); }
    void StartGame(PuzzleMainItem* tile);
    void OnBtnDifficultySelect(int difficulty);
    void OnRevert();
    void OnBtnWin();
    void OnBtnBack();
    void OnBtnChangeBG();
    void OnMiniPreviewToggleChange(bool state);
    void OnBtnSelectMiniPreview();
    // Clears the flag and touches nothing on screen itself.
    void OnBtnDropMiniPreview() { isMiniPreviewActive = false; }
    void ShowError(const std::string& text);
    void PrepareGame(std::shared_ptr<Engine::Sprite> picture);
    void ShowLoading();
    void HideLoading();
    void UnloadSprites();
    void ShowTutorHand(bool state);
    void CheckTaskGoal();
    void OnScrollChange();

    // Board side.
    void AddPuzzleSprite(std::shared_ptr<Engine::Sprite> picture);
    // The signatures of these two fit PuzzleItem's OnSelect and OnDrop. Dropping names no piece
    // because the board remembers the one it holds.
    void OnBtnSelectPuzzleItem(PuzzleItem* piece);
    void OnBtnDropPuzzleItem();
    void HideItems();
    void SetImageAlpha(float alpha);
    bool IsWinRunning() const { return !winRoutine_.IsDone(); }
    // Where the finger is: screen pixels and the board's canvas units.
    bool Pointer(Jigsaw::Vec2& screen, Jigsaw::Vec2& canvas) const;

    bool IsShowHints() const override { return true; }
    bool IsShowExtraTime() const override { return true; }
    bool IsShowExtraMove() const override { return false; }
    void EndGame(bool isWin) override;
    void ShowHint() override;
    void OnClosePopupGetReward() override;

    static void BuildScene(Engine::Scene& scene);

protected:
    void OnStart() override;
    void _OnEnable() override;
    void _OnDisable() override;
    void OnUpdate() override;

private:
    void BuildTiles();
    void SyncPieces();
    void LayOutStrip();
    void PlaceButtons();
    // Static, so it has no this and reaches the controller through the Ref it is given.
    static Engine::Routine WinRoutine(Engine::Ref<PuzzleController> self);
    Engine::Coroutine winRoutine_;
    int loaderCloseId_ = 0;
    bool firstLayout_ = false;
    // Shared ownership keeps the sprite alive for as long as it is set here.
    std::shared_ptr<Engine::Sprite> picture_;
};

}  // namespace Project::App
