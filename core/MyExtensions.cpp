/*
 * Collects unrelated helpers: a clock-seeded random source shared through rnd, a disk-full test
 * for exceptions, a pointer test against the UI and a sizing routine for raw images. They share no
 * state with one another.
 */
#include "core/MyExtensions.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <system_error>

#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Project::App {

MyExtensions::SharedRandom MyExtensions::rnd;

MyExtensions::SharedRandom::SharedRandom()
    : engine_(static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count())) {}

int MyExtensions::SharedRandom::Next(int maxExclusive) {
    ++draws_;
    // The distribution needs a lower bound no greater than its upper one, so 1 and below give 0
    // without using the engine; the draw is still counted. Next(6) gives 0 to 5.
    if (maxExclusive <= 1) return 0;
    return std::uniform_int_distribution<int>(0, maxExclusive - 1)(engine_);
}

bool MyExtensions::IsDiskFull(const std::exception& e) {
    // Windows-style result codes some platform layers pass through.
    constexpr int kDiskFull = static_cast<int>(0x80070070u);
    constexpr int kHandleDiskFull = static_cast<int>(0x80070027u);
    auto* se = dynamic_cast<const std::system_error*>(&e);
    if (!se) return false;
    const int code = se->code().value();
    if (code == kDiskFull || code == kHandleDiskFull) return true;
    const auto& cat = se->code().category();
    // The same number can mean something else in another category, so errno values are compared
    // only for these.
    if (cat == std::generic_category() || cat == std::system_category() || cat == std::iostream_category())
        return code == ENOSPC || code == EDQUOT;
    return false;
}

bool MyExtensions::IsPointerOverUIBesidesJoystick(Engine::EventSystem* eventSystem) {
    if (!eventSystem) return false;
    Engine::Vector2 pointer = Engine::Input::touchCount() > 0 ? Engine::Input::GetTouch(0).position
                                                               : Engine::Input::mousePosition();
    auto hits = eventSystem->RaycastAll(pointer);
    // Only the first hit decides, so UI behind a "Joystick" object does not count.
    if (hits.empty() || !hits.front().gameObject) return false;
    return hits.front().gameObject->layer != Engine::LayerMask::NameToLayer("Joystick");
}

Engine::Vector2 MyExtensions::SizeToParent(Engine::RawImage* image, float shrink) {
    if (!image) return {};
    Engine::RectTransform* self = image->rectTransform();
    Engine::RectTransform* reference = self ? self : image->gameObject()->GetComponentInParent<Engine::RectTransform>();
    if (!reference) return self ? self->size() : Engine::Vector2{};
    Engine::Vector2 box = reference->size();
    const long quarter = std::lround(image->transform().localEulerAngles().z);
    // A quarter turn exchanges width and height: 270 % 180 is 90 and swaps, 180 gives 0 and does
    // not. The added 180 handles negative angles.
    if (((quarter % 180) + 180) % 180 == 90) std::swap(box.x, box.y);

    float w = 0, h = 0;
    if (image->texture && image->texture->height() > 0) {
        const float m = 1.0f - shrink;
        const float aspect = static_cast<float>(image->texture->width()) / image->texture->height();
        h = m * box.y;
        w = aspect * h;
        // Widens the image until it covers the box: for a 200 by 100 box, a square texture and no
        // shrink, 100 by 100 becomes 200 by 200.
        if (w < m * box.x) {
            w = m * box.x;
            h = w / aspect;
        }
    }
    if (self) {
        self->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, w);
        self->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, h);
    }
    return {w, h};
}

}  // namespace Project::App
