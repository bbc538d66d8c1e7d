/*
 * Keeps two pictures moving and scaling as one inside a frame. Drag and wheel events change
 * position or scale directly, while Update calls Step each frame to apply a pinch and then pull
 * the pictures part of the way to their allowed place. Only img1 is measured and the result is
 * written to both, so they need equal sizes. Scroll does not correct the position itself and
 * relies on the next Step for that.
 */
#include "picturegames/finddifferences/FindDifferencesMovementContoller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"

namespace Project::App {

bool FindDifferencesMovementContoller::Approximately(float a, float b) {
    // The tolerance grows with the values: about 0.0001 near 100. The tiny floor makes two zeros
    // compare equal, since 0 < 0 would fail.
    return std::fabs(a - b) <
           std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), 8 * std::numeric_limits<float>::denorm_min());
}

void FindDifferencesMovementContoller::SetPosition(Engine::Vector3 p) {
    for (auto* rt : {img1.get(), img2.get()})
        if (rt) rt->set_localPosition(p);
}

void FindDifferencesMovementContoller::SetScale(Engine::Vector3 s) {
    for (auto* rt : {img1.get(), img2.get()})
        if (rt) rt->transform().set_localScale(s);
}

void FindDifferencesMovementContoller::UpdateScale() {
    SetPosition({0, 0, 0});
    SetScale({1, 1, 1});
    defaultPosition = {0, 0, 0};
}

float FindDifferencesMovementContoller::MaxOffsetX() const {
    if (!img1 || !rootImgRect) return 0;
    // Half of what sticks out of the frame: width 800 at scale 2 in a frame of 1000 gives 300. It
    // is negative for a narrower picture, so callers check the width first; std::clamp needs its
    // low bound not above the high one.
    return (img1->sizeDelta.x * img1->transform().localScale().x - rootImgRect->sizeDelta.x) / 2;
}

float FindDifferencesMovementContoller::MaxOffsetY() const {
    if (!img1 || !rootImgRect) return 0;
    // The absolute value keeps the bounds in order for Step, which also clamps with them when the
    // picture is lower than the frame.
    return std::fabs(img1->sizeDelta.y * img1->transform().localScale().y - rootImgRect->sizeDelta.y) / 2;
}

void FindDifferencesMovementContoller::Drag(Engine::Vector2 delta, float dpi, int touchCount) {
    if (!img1 || !rootImgRect || touchCount > 1 || dpi <= 0) return;
    const Engine::Vector3 s = img1->transform().localScale();
    const float dx = s.x - 1, dy = s.y - 1, dz = s.z - 1;
    // At scale 1 there is nothing to pan.
    if (std::sqrt(dx * dx + dy * dy + dz * dz) < 0.00001f) return;
    Engine::Vector3 p = img1->localPosition();
    const float w = img1->sizeDelta.x * s.x, h = img1->sizeDelta.y * s.y;
    // Each axis moves only if the picture overflows the frame there. A move of 32 pixels at 160
    // dpi with Speed 100 is 20 units.
    if (w > rootImgRect->sizeDelta.x) p.x = std::clamp(p.x + delta.x / dpi * Speed, -MaxOffsetX(), MaxOffsetX());
    if (h > rootImgRect->sizeDelta.y) p.y = std::clamp(p.y + delta.y / dpi * Speed, -MaxOffsetY(), MaxOffsetY());
    SetPosition(p);
}

void FindDifferencesMovementContoller::Scroll(float scrollY) {
    if (!img1) return;
    const float s = std::clamp(img1->transform().localScale().x + scrollY * 0.1f, 1.0f, 5.0f);
    SetScale({s, s, s});
}

void FindDifferencesMovementContoller::Step(float dt, int touchCount, Engine::Vector2 p0, Engine::Vector2 d0,
                                            Engine::Vector2 p1, Engine::Vector2 d1, float dpi) {
    if (!img1 || !rootImgRect) return;
    if (touchCount == 2 && dpi > 0) {
        // a is the gap between the fingers one frame ago, b the gap now. Spreading from 300 to 460
        // pixels at 160 dpi adds 1 to the scale.
        const Engine::Vector2 a = (p0 - d0) - (p1 - d1), b = p0 - p1;
        const float before = std::sqrt(a.x * a.x + a.y * a.y), now = std::sqrt(b.x * b.x + b.y * b.y);
        const Engine::Vector3 sc = img1->transform().localScale();
        const float s = std::clamp(sc.x - (before - now) / dpi, 1.0f, 4.0f);
        SetScale({s, s, sc.z});
    }
    // Read again, because the pinch above may have changed the scale.
    const Engine::Vector3 sc = img1->transform().localScale();
    const float w = img1->sizeDelta.x * sc.x, h = img1->sizeDelta.y * sc.y;
    const float W = rootImgRect->sizeDelta.x, H = rootImgRect->sizeDelta.y;
    const Engine::Vector3 p = img1->localPosition();
    Engine::Vector3 target = p;
    if (w <= W || h <= H) {
        if (w <= W && !Approximately(p.x, defaultPosition.x)) target.x = defaultPosition.x;
        const float y0 = std::clamp(defaultPosition.y, -MaxOffsetY(), MaxOffsetY());
        if (h <= H && !Approximately(p.y, y0)) target.y = y0;
    }
    if (w > W) target.x = std::clamp(p.x, -MaxOffsetX(), MaxOffsetX());
    if (h > H) target.y = std::clamp(p.y, -MaxOffsetY(), MaxOffsetY());
    // Covers a share of the distance each frame: at 1/60 s a third, so 90 units off becomes 60,
    // then 40. The upper limit of 1 stops a long frame from overshooting.
    const float k = std::clamp(dt * 20, 0.0f, 1.0f);
    SetPosition({p.x + (target.x - p.x) * k, p.y + (target.y - p.y) * k, p.z + (target.z - p.z) * k});
}

void FindDifferencesMovementContoller::OnDrag(Engine::PointerEventData& e) {
    Drag(e.delta, Engine::Screen::dpi(), Engine::Input::touchCount());
}

void FindDifferencesMovementContoller::OnScroll(Engine::PointerEventData& e) { Scroll(e.scrollDelta.y); }

void FindDifferencesMovementContoller::Update() {
    const int n = Engine::Input::touchCount();
    Engine::Touch t0, t1;
    // Without exactly two touches, t0 and t1 keep their defaults and Step does not read them.
    if (n == 2) {
        t0 = Engine::Input::GetTouch(0);
        t1 = Engine::Input::GetTouch(1);
    }
    Step(Engine::Time::deltaTime(), n, t0.position, t0.deltaPosition, t1.position, t1.deltaPosition,
         Engine::Screen::dpi());
}

}  // namespace Project::App
