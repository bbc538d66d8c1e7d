/*
 * Keeps track of enabled canvases, finds and orders the roots, and works out canvas scale and
 * group settings. Canvases enter a shared registry in OnEnable and leave it in OnDisable;
 * RootCanvases filters and sorts a copy of it. The scale comes from an enabled CanvasScaler, fed
 * with the size from pixelRect, or else from the canvas's own factor. The group queries walk from
 * an object up through its parents.
 */
#include "engine/ui/Canvas.h"
#include "engine/window/FrameModules.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Registry.h"
#include "engine/render/Camera.h"
#include "engine/ui/LayoutGroup.h"

namespace Engine {

namespace {
ComponentRegistry<Canvas>& Canvases() {
    static ComponentRegistry<Canvas> r;
    return r;
}
int gCanvasCounter = 0;
}  // namespace

void Canvas::OnEnable() {
    EnsureFrameModules();
    // The counter only grows, so a canvas enabled again moves behind its equals in the list.
    enableOrder_ = ++gCanvasCounter;
    Canvases().Add(this);
}
void Canvas::OnDisable() { Canvases().Remove(this); }

// The search begins at the parent, so a canvas cannot find itself. One without a game object
// counts as a root.
bool Canvas::isRootCanvas() const {
    GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
    return !p || !p->GetComponentInParent<Canvas>();
}

// A canvas that is not a root has a parent with a canvas above it, so this chain needs no null
// checks.
Canvas* Canvas::rootCanvas() {
    Canvas* c = this;
    while (!c->isRootCanvas()) c = c->gameObject()->parent()->GetComponentInParent<Canvas>();
    return c;
}

// Camera mode without a camera falls back to the whole screen.
Rect Canvas::pixelRect() const {
    if (renderMode == RenderMode::ScreenSpaceCamera && worldCamera) return worldCamera->pixelRect();
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

bool Canvas::drawsToScreen() const {
    if (renderMode == RenderMode::WorldSpace) return false;
    // A camera with a target texture draws there, not to the screen.
    if (renderMode == RenderMode::ScreenSpaceCamera && worldCamera) return !worldCamera->targetTexture;
    return true;
}

float Canvas::scaleFactor() const {
    if (auto* s = GetComponent<CanvasScaler>(); s && s->enabled()) {
        Rect r = pixelRect();
        return s->ComputeScaleFactor({r.width, r.height});
    }
    return scaleFactor_;
}

std::vector<Canvas*> Canvas::RootCanvases() {
    auto all = Canvases().Items();
    std::erase_if(all, [](Canvas* c) { return !c->isActiveAndEnabled() || !c->isRootCanvas(); });
    std::stable_sort(all.begin(), all.end(), [](Canvas* a, Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableOrder_ < b->enableOrder_;
    });
    return all;
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : RootCanvases()) LayoutRebuilder::Rebuild(c->gameObject());
}

// For a reference of 800 x 600 and an output of 1600 x 600, sx is 2 and sy is 1: Expand gives 1,
// Shrink 2, and an even match about 1.41.
float CanvasScaler::ComputeScaleFactor(Vector2 out) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    // Also keeps zero and negative ratios away from the logarithms below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || out.x <= 0 || out.y <= 0) return 1.0f;
    float sx = out.x / referenceResolution.x, sy = out.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(sx, sy);
        case ScreenMatchMode::Shrink: return std::max(sx, sy);
        default: {
            // Interpolated in log space, so that halving and doubling balance.
            float m = Mathf::Clamp01(matchWidthOrHeight);
            // With ratios 2 and 0.5 and an even match this gives 1, where a plain average would
            // give 1.25.
            return std::pow(2.0f, std::log2(sx) * (1 - m) + std::log2(sy) * m);
        }
    }
}

// Alphas of 0.5 and 0.8 on the way up give 0.4; with no groups, or a null object, the result is 1.
float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1;
    for (const GameObject* g = go; g; g = g->parent()) {
        for (auto* cg : g->GetComponents<CanvasGroup>()) {
            if (!cg->enabled()) continue;
            a *= cg->alpha;
            // The group's own alpha is already in the product; what lies further up is left out.
            if (cg->ignoreParentGroups) return a;
        }
    }
    return a;
}

// One enabled group that says no is enough. Its own flag is tested before ignoreParentGroups, so a
// group that ignores its parents can still refuse.
bool CanvasGroup::EffectiveInteractable(const GameObject* go) {
    for (const GameObject* g = go; g; g = g->parent())
        for (auto* cg : g->GetComponents<CanvasGroup>()) {
            if (!cg->enabled()) continue;
            if (!cg->interactable) return false;
            if (cg->ignoreParentGroups) return true;
        }
    return true;
}

// Same walk as EffectiveInteractable, but on blocksRaycasts, so an object can be non-interactable
// and still block.
bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject* go) {
    for (const GameObject* g = go; g; g = g->parent())
        for (auto* cg : g->GetComponents<CanvasGroup>()) {
            if (!cg->enabled()) continue;
            if (!cg->blocksRaycasts) return false;
            if (cg->ignoreParentGroups) return true;
        }
    return true;
}

}  // namespace Engine
