#pragma once
// The loading panel of the menus and the jigsaw screen: a progress bar with
// its percentage and the buttons that replace it when loading is done.
#include <functional>

#include "core/screens/UIView.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace Project::App {

class LoadingView : public UIView {
public:
    Engine::Ref<Engine::GameObject> LoadingProgressRoot;
    Engine::Ref<Engine::Image> LoadingProgressBar;
    Engine::Ref<Engine::Text> LoadingProgressText;
    Engine::Ref<Engine::Button> Start;
    Engine::Ref<Engine::Button> Start1;
    Engine::Ref<Engine::Button> Save;
    Engine::Ref<Engine::Button> WrongVer;
    Engine::Ref<Engine::GameObject> WrongVerText;
    Engine::Ref<Engine::Image> TutorialBacklight;
    Engine::Ref<Engine::GameObject> TutorialIconPointer;
    std::function<void()> OnClose;

    void UpdateProgressBar(float value);
    void ShowButtonStart();
    void ShowWrongVerButton();
    void ShowSaveButton();
    void HideSaveButton();
    void Close();

protected:
    void Awake() override;
};

}  // namespace Project::App
