/*
 * Builds a piece's outline as a triangle fan, draws it twice to get a rim around the picture, and
 * passes touches on through callbacks. Outline works in the element's unit square, where the cell
 * spans 0.25 to 0.75, and RaycastLocal uses the same middle half, so the two must change together.
 */
#include "picturegames/jigsaw/PuzzleItem.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace Project::App {

using Jigsaw::PuzzleSideMode;

std::vector<Engine::Vector2> PuzzlePieceGraphic::Outline(const Jigsaw::PuzzleSides& sides, float grow) {
    // The cell is the middle half of the element; knobs reach a fifth of a cell.
    const float lo = 0.25f - 0.02f * grow, hi = 0.75f + 0.02f * grow, r = 0.095f + 0.012f * grow;
    // The fan's centre comes first, then the rim from the top left corner through right, bottom
    // and left. Four flat sides give 6 points, four knobs or holes give 50.
    std::vector<Engine::Vector2> pts{{0.5f, 0.5f}};
    auto edge = [&](Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 out, PuzzleSideMode mode) {
        pts.push_back(a);
        if (mode == PuzzleSideMode::NONE) return;
        const float dir = mode == PuzzleSideMode::OUTSIDE ? 1.0f : -1.0f;
        const Engine::Vector2 m{(a.x + b.x) / 2, (a.y + b.y) / 2};
        const Engine::Vector2 along{(b.x - a.x), (b.y - a.y)};
        const float len = std::sqrt(along.x * along.x + along.y * along.y);
        const Engine::Vector2 u{along.x / len, along.y / len};
        constexpr int steps = 10;
        // A half circle of 11 points around the middle of the side, from the end near a to the end
        // near b. Corner b is left out because the next side adds it.
        for (int k = 0; k <= steps; ++k) {
            const float t = 3.14159265f * static_cast<float>(k) / steps;
            pts.push_back({m.x - u.x * r * std::cos(t) + out.x * dir * r * std::sin(t),
                           m.y - u.y * r * std::cos(t) + out.y * dir * r * std::sin(t)});
        }
    };
    edge({lo, lo}, {hi, lo}, {0, -1}, sides.Top);
    edge({hi, lo}, {hi, hi}, {1, 0}, sides.Right);
    edge({hi, hi}, {lo, hi}, {0, 1}, sides.Bot);
    edge({lo, hi}, {lo, lo}, {-1, 0}, sides.Left);
    pts.push_back(pts[1]);  // closes the fan
    return pts;
}

void PuzzlePieceGraphic::DrawUI(const Engine::UIDrawContext& ctx) {
    Engine::Color c = color;
    c.a *= ctx.alpha;
    if (c.a <= 0) return;
    Engine::Vector2 o, eu, ev;
    Corners(ctx, ctx.rect, o, eu, ev);
    const auto rim = Outline(sides, 1);
    const auto body = Outline(sides, 0);
    Engine::QuadFill fill;
    fill.shape = &rim;
    Engine::Color e = edge;
    // c.a already includes ctx.alpha, so the rim fades together with the piece.
    e.a *= c.a;
    ctx.batch->Quad(o, eu, ev, nullptr, uvRect, e, ctx.clip, &fill);
    // fill holds a pointer, so rim and body must outlive the calls that use them. The body goes
    // second, to cover all but the border of the rim.
    fill.shape = &body;
    if (texture) ctx.batch->Quad(o, eu, ev, texture.get(), uvRect, c, ctx.clip, &fill);
    else ctx.batch->Quad(o, eu, ev, nullptr, uvRect, c, ctx.clip, &fill);
}

bool PuzzlePieceGraphic::RaycastLocal(Engine::Vector2 local) const {
    // The touch area is the cell, the middle half of the element.
    auto* rt = rectTransform();
    if (!rt) return false;
    const Engine::Rect r = rt->rect();
    // Elements are twice the cell and overlap their neighbours, so the full rectangle would catch
    // touches meant for the next piece. An element 200 wide starting at -100 answers from -50 to
    // 50.
    return local.x >= r.x + r.width * 0.25f && local.x <= r.x + r.width * 0.75f && local.y >= r.y + r.height * 0.25f &&
           local.y <= r.y + r.height * 0.75f;
}

void PuzzleItem::OnPointerDown(Engine::PointerEventData&) {
    if (OnSelect) OnSelect(this);
}

void PuzzleItem::OnPointerUp(Engine::PointerEventData&) {
    if (OnDrop) OnDrop();
}

}  // namespace Project::App
