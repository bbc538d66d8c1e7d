#pragma once
// The find-the-differences screen: the menu of picture sets (local ones
// first, then the downloaded ones with lazily loaded thumbnails), the
// difficulty choice, the game, and the win and loss panels; quick play for a
// task goal, and the back button.
#include <memory>
#include <vector>

#include "backend/TextureWebItem.h"
#include "core/screens/UIController.h"
#include "core/screens/UIView.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "picturegames/finddifferences/FindDifferencesGameController.h"
#include "picturegames/finddifferences/FindDifferencesPreloader.h"

namespace Engine {
class Camera;
}

namespace Project::App {

class FindDifferencesMainItem : public Engine::Component {
public:
    Engine::Ref<Engine::Image> preview;
    Engine::Ref<Engine::GameObject> Loading;
    std::shared_ptr<Utils::SpriteWebItem> PreviewWeb;
    float NextTimeDownloadPreview = 0;
    Engine::Ref<Engine::RectTransform> rectTransform;
    std::function<void()> OnClick;
};

class FindDifferencesView : public UIView {
public:
    Engine::Ref<Engine::GameObject> Canvas, Main;
    Engine::Ref<FindDifferencesGameController> Game;
    Engine::Ref<FindDifferencesMainItem> LevelButtonTemplate;
    Engine::Ref<Engine::GameObject> Win, Loss, EditMode, DifficultyRoot;
    Engine::Ref<Engine::Image> WinPreview;
    Engine::Ref<Engine::ScrollRect> Scroll;
    Engine::Ref<Engine::RectTransform> ScrollRectTransform;
    std::vector<std::shared_ptr<FindDifferencesBasePreset>> Presets;  // local sets first
};

class FindDifferencesController : public UIController<FindDifferencesView> {
public:
    Engine::Ref<FindDifferencesPreloader> preloader;
    std::shared_ptr<FindDifferencesBasePreset> currentPreset;
    std::vector<Engine::Ref<FindDifferencesMainItem>> levelItems;
    std::vector<Engine::Ref<FindDifferencesMainItem>> visibleItems;
    Engine::Ref<Engine::Camera> camera;

    void SelectDifficultyEasy() { StartGame(currentPreset, GameDifficulty::Easy, false); }
    void SelectDifficultyMedium() { StartGame(currentPreset, GameDifficulty::Medium, false); }
    void SelectDifficultyHard() { StartGame(currentPreset, GameDifficulty::Hard, false); }
    void StartGame(std::shared_ptr<FindDifferencesBasePreset> preset, GameDifficulty difficulty, bool isRestart);
    void Restart();
    void OnBtnBack();
    void ShowWin();
    void ShowLoss();
    void ShowMainMenu();
    void ShowDifficulty();
    void ShowPopupDisconnect();
    void OnScrollChange(Engine::Vector2 position);
    void LoadItem(FindDifferencesMainItem* tile);
    void OnSceneLoaderClose();
    // Leaves the set out of the menu (its pictures are missing or broken).
    void DropSet(const std::shared_ptr<FindDifferencesBasePreset>& set);

    static void BuildScene(Engine::Scene& scene);
    static void BuildLoupeTemplate(Engine::GameObject& root);

protected:
    void OnStart() override;
    void _OnEnable() override;
    void _OnDisable() override;
    void OnUpdate() override;

private:
    void BuildTiles();
    void SetTilePicture(FindDifferencesMainItem* tile, std::shared_ptr<Engine::Sprite> picture);
    int loaderCloseId_ = 0;
    bool scrolledOnce_ = false;
};

}  // namespace Project::App
