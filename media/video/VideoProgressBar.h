#pragma once
// The seek bar's input: a press and every drag on the bar seek the player.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/EventSystem.h"

namespace Project::App {

class SimplePlayer;

class VideoProgressBar : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IDragHandler {
public:
    Engine::Ref<SimplePlayer> smplePlayer;

    void OnPointerDown(Engine::PointerEventData& event) override;
    void OnDrag(Engine::PointerEventData& event) override;
};

}  // namespace Project::App
