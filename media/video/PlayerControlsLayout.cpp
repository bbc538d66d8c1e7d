/*
 * Stores two placements for each control and writes the one that suits the measured rectangle.
 * LateUpdate compares the present shape with the last applied one, so Apply runs there only after
 * a change, or after Add or OnEnable has cleared applied_.
 */
#include "media/video/PlayerControlsLayout.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Project::App {

// Call this while the element still has its built placement, since the wide one is read from it
// here. Only anchorMin is kept, and Apply sets both anchors to it.
void PlayerControlsLayout::Add(Engine::GameObject* element, const Placement& portrait) {
    auto* rt = element ? element->GetComponent<Engine::RectTransform>() : nullptr;
    if (!rt) return;
    Placement wide;
    wide.anchor = rt->anchorMin;
    wide.pivot = rt->pivot;
    wide.position = rt->anchoredPosition;
    wide.size = rt->sizeDelta;
    wide.scale = element->transform().localScale().x;
    Placement tall = portrait;
    // One missing side replaces the whole size: {200, 0} becomes the built size.
    if (tall.size.x <= 0 || tall.size.y <= 0) tall.size = wide.size;  // unset: the built size
    items_.push_back({Engine::Ref<Engine::RectTransform>(rt), wide, tall});
    applied_ = false;
}

bool PlayerControlsLayout::Tall() const {
    auto* rt = GetComponent<Engine::RectTransform>();
    if (!rt) return false;
    const Engine::Vector2 size = rt->size();
    // A square counts as wide.
    return size.y > size.x;
}

void PlayerControlsLayout::Apply(bool portrait) {
    portrait_ = portrait;
    applied_ = true;
    for (auto& item : items_) {
        Engine::RectTransform* rt = item.rect.get();
        if (!rt) continue;
        const Placement& p = portrait ? item.tall : item.wide;
        rt->anchorMin = rt->anchorMax = p.anchor;
        rt->pivot = p.pivot;
        rt->anchoredPosition = p.position;
        rt->sizeDelta = p.size;
        rt->gameObject()->transform().set_localScale({p.scale, p.scale, 1});
    }
}

void PlayerControlsLayout::OnEnable() { applied_ = false; }

void PlayerControlsLayout::LateUpdate() {
    const bool tall = Tall();
    if (!applied_ || tall != portrait_) Apply(tall);
}

}  // namespace Project::App
