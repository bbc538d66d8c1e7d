#pragma once
// The in-game computer: a start screen with its apps (cinema, news, fan-art
// wall, encyclopedia, quiz); decides which app opens by itself after the
// scene loads and where Back leads.
#include <functional>

#include "core/screens/UIController.h"
#include "core/screens/UIView.h"
#include "engine/Object.h"

namespace Engine {
class GameObject;
}

namespace Project::App {

class CinemaController;
class TestController;

class ComputerView : public UIView {
public:
    Engine::Ref<Engine::GameObject> Start, News, Fandom, Wiki;
    Engine::Ref<Project::App::CinemaController> CinemaController;
    Engine::Ref<Project::App::TestController> TestController;
    Engine::Ref<Engine::GameObject> Back;
};

class ComputerController : public UIController<ComputerView> {
public:
    // Runs once when the computer is hidden, then is cleared.
    std::function<void()> OnClose;

    void OnShowCinema();
    void OnShowNews();
    void OnShowFandom();
    void OnShowWiki();
    void OnShowTest();
    void OnBtnBack();

protected:
    void OnStart() override;
    void _OnEnable() override;
    void _OnDisable() override;
    void OnUpdate() override;

private:
    void ShowWhenOnline(const Engine::Ref<Engine::GameObject>& panel);
};

}  // namespace Project::App
