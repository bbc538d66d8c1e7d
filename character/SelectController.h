#pragma once
// The menu's fairy choice screen: the 3D carousel (SelectCharacterController)
// with the way to the quiz; its states also cover choosing from a list of
// fairy buttons with their descriptions.
#include <memory>
#include <vector>

#include "character/SelectCharacterController.h"
#include "core/screens/UIController.h"
#include "core/screens/UIView.h"

namespace Engine {
class Text;
}

namespace Project::App {

class MainMenuController;
class ModelPreset;
class TestController;

// One fairy button of the list, with its highlight.
class SelectItem : public Engine::Component {
public:
    std::shared_ptr<ModelPreset> Preset;
    Engine::Ref<Engine::GameObject> Bg;
};

class SelectView : public UIView {
public:
    Engine::Ref<MainMenuController> UIMainMenuController;
    Engine::Ref<Engine::Text> SelectTitleText, SelectDescrText, SubtitleText;
    Engine::Ref<Engine::GameObject> InfoStart, InfoTest, InfoResult;
    Engine::Ref<Engine::GameObject> FairyChoose, TestChoose, TestResult, BackButton;
    Engine::Ref<App::TestController> TestController;
    Engine::Ref<Engine::GameObject> ResultTutorFX, TestTutorFX, SelectTutorFX;
};

enum class SelectState { START = 0, TEST = 1, TESTRESULT = 2, SELECTRESULT = 3 };

class SelectController : public UIController<SelectView> {
public:
    static constexpr float HintSwapSeconds = 5;

    SelectState State() const { return state_; }
    SelectItem* CurrentItem() const { return currentItem_.get(); }

    void ChangeState(SelectState state);
    void OnBtnSelect(SelectItem* item);
    // The quiz instead of choosing by hand.
    void OnBtnTest();
    void OnBtnStart();
    void OnBtnBack();

protected:
    void _OnEnable() override;
    void _OnDisable() override;
    void OnUpdate() override;

private:
    void StartHints();
    void StopHints();
    static void Show(const Engine::Ref<Engine::GameObject>& go, bool on);

    SelectState state_ = SelectState::START;
    Engine::Ref<SelectItem> currentItem_;
    float hintTimer_ = -1;  // counts down to the hint swap; < 0 when no hint routine runs
};

}  // namespace Project::App
