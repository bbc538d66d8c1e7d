#pragma once
// One jigsaw piece on screen: its part of the picture cut to its sides (flat
// on the border, a knob or a hole inside) with a soft white edge, and the
// touch area that holds and lets go of it. The rules live in PuzzleBoard.
#include <functional>
#include <memory>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "picturegames/jigsaw/board/PuzzleBoard.h"

namespace Project::App {

// The picture through the piece's outline; the element is twice the cell (room for knobs).
class PuzzlePieceGraphic : public Engine::Graphic {
public:
    std::shared_ptr<Engine::Texture> texture;
    Engine::Rect uvRect{0, 0, 1, 1};  // the cell and half a cell around it
    Jigsaw::PuzzleSides sides;
    Engine::Color edge{1, 1, 1, 0.95f};

    // The outline in the element's unit square (s right, t down), the centre first.
    static std::vector<Engine::Vector2> Outline(const Jigsaw::PuzzleSides& sides, float grow);
    void DrawUI(const Engine::UIDrawContext& ctx) override;
    bool RaycastLocal(Engine::Vector2 local) const override;
};

class PuzzleItem : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    int Id = 0;
    Engine::Ref<PuzzlePieceGraphic> Image;
    std::function<void(PuzzleItem*)> OnSelect;
    std::function<void()> OnDrop;

    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;
};

}  // namespace Project::App
