#pragma once
// Small builders for UI test scenes: a canvas over the whole screen and
// elements placed by their centre in canvas units (origin at the screen centre).
#include "TestSupport.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace UiTest {

inline Engine::GameObject* MakeCanvas(const char* name = "Canvas") {
    auto* go = Engine::GameObject::Create(name);
    go->AddComponent<Engine::RectTransform>();
    go->AddComponent<Engine::Canvas>();
    return go;
}

inline Engine::GameObject* MakeElement(const char* name, Engine::GameObject* parent, Engine::Vector2 pos,
                                       Engine::Vector2 size) {
    auto* go = Engine::GameObject::Create(name, parent);
    auto* rt = go->AddComponent<Engine::RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
}

inline Engine::Image* MakeImage(const char* name, Engine::GameObject* parent, Engine::Vector2 pos, Engine::Vector2 size,
                                Engine::Color color = Engine::Color::White()) {
    auto* img = MakeElement(name, parent, pos, size)->AddComponent<Engine::Image>();
    img->color = color;
    return img;
}

// Screen pixels of a canvas point (canvas units at scale 1, origin at the centre).
inline Engine::Vector2 At(float x, float y) {
    return {Engine::Screen::width() * 0.5f + x, Engine::Screen::height() * 0.5f + y};
}

class UiFixture : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Screen::Reset();
        StartWithScenes({"Main"});
    }
    void Step(int n = 1) { Engine::Runtime::StepFrames(n); }
    void Click(Engine::Vector2 p) {
        Engine::Input::SimulateMouseDown(p);
        Step();
        Engine::Input::SimulateMouseUp(p);
        Step();
    }
    // Press, move in steps, release: one frame per step.
    void Drag(Engine::Vector2 from, Engine::Vector2 to, int steps = 5) {
        Engine::Input::SimulateMouseDown(from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            Engine::Input::QueueMouseMove(from + (to - from) * (static_cast<float>(i) / steps));
            Step();
        }
        Engine::Input::SimulateMouseUp(to);
        Step();
    }
};

}  // namespace UiTest
