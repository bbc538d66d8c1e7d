/*
 * Draws canvases into a render texture and finds what lies under a screen point, using one
 * recursive walk for both so that hits follow the same transforms and masks as the drawing.
 * DrawCanvases opens the shared batch, DrawInto brings the layout up to date and starts a Walker
 * at the canvas's object, and Visit hands visible objects to Draw. RaycastScreen runs the walk
 * with a result list instead of a batch, so Visit calls Hit, and then sorts the hits topmost
 * first. Layout is rebuilt before a walk because Visit reads the rects as they stand.
 */
#include "engine/ui/UIRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

struct WorldClip {
    float x0 = -1e30f, y0 = -1e30f, x1 = 1e30f, y1 = 1e30f;  // world pixels, y up
    // Clips that do not overlap give an inverted box (x0 above x1), which Contains rejects for
    // every point.
    WorldClip Intersect(const WorldClip& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    bool Contains(Vector2 p) const { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; }
};

// Alpha, blocking and clip travel as arguments by value, so a change made at one object reaches
// its subtree and no sibling. The depth counter is a member and keeps growing through the whole
// walk.
struct Walker {
    // Drawing (batch set) or hit testing (results set).
    UIBatch* target = nullptr;
    float targetHeight = 0;
    PixelRect targetClip;
    std::vector<RaycastResult>* results = nullptr;
    Vector2 point;
    int sortingOrder = 0;
    int depth = 0;

    void Visit(GameObject* go, const Matrix4x4* parentWorld, float alpha, bool blocks, WorldClip clip) {
        if (!go->activeSelf()) return;
        RectTransform* rt = go->GetComponent<RectTransform>();
        if (!rt) return;
        rt->Sync();
        const Transform& t = go->transform();
        Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
        Matrix4x4 world = parentWorld ? *parentWorld * local : local;
        for (auto* cg : go->GetComponents<CanvasGroup>()) {
            if (!cg->enabled()) continue;
            // Groups multiply down the tree: 0.5 inside 0.5 draws at 0.25. A group that ignores
            // its parents starts afresh, which is why Visit goes on to the children even at alpha
            // 0.
            alpha = cg->ignoreParentGroups ? cg->alpha : alpha * cg->alpha;
            blocks = cg->ignoreParentGroups ? cg->blocksRaycasts : blocks && cg->blocksRaycasts;
        }
        Rect r = rt->rect();
        if (target) {
            if (alpha > 0) Draw(go, world, r, alpha, clip);
        } else if (blocks) {
            Hit(go, world, clip);
        }
        // The mask narrows the clip after the object itself was handled, so it cuts the children
        // but not its own graphics. The clip is the upright box around the transformed corners: a
        // 100 by 100 mask turned by 45 degrees clips to about 141 by 141.
        if (auto* mask = go->GetComponent<RectMask2D>(); mask && mask->enabled()) {
            Vector3 c[4] = {{r.x, r.y, 0}, {r.x, r.y + r.height, 0}, {r.x + r.width, r.y + r.height, 0}, {r.x + r.width, r.y, 0}};
            WorldClip box{1e30f, 1e30f, -1e30f, -1e30f};
            for (auto& p : c) {
                Vector3 w = world.MultiplyPoint3x4(p);
                box.x0 = std::min(box.x0, w.x);
                box.y0 = std::min(box.y0, w.y);
                box.x1 = std::max(box.x1, w.x);
                box.y1 = std::max(box.y1, w.y);
            }
            clip = clip.Intersect(box);
        }
        // Children may be added or removed by callbacks later; the walk itself calls none.
        for (int i = 0; i < go->childCount(); ++i) Visit(go->GetChild(i), &world, alpha, blocks, clip);
    }

    void Draw(GameObject* go, const Matrix4x4& world, Rect r, float alpha, const WorldClip& clip) {
        bool any = false;
        for (auto& c : go->components())
            if (dynamic_cast<IUIDrawable*>(c.get())) any = true;
        if (!any) return;
        // World y grows upwards and pixel rows downwards: with a height of 1080, y 100 becomes
        // 980.
        Matrix4x4 flip;
        flip.m[1][1] = -1;
        flip.m[1][3] = targetHeight;
        UIDrawContext ctx;
        ctx.batch = target;
        ctx.toPixels = flip * world;
        ctx.rect = r;
        ctx.alpha = alpha;
        Vector3 ax = world.MultiplyVector({1, 0, 0});
        ctx.pixelScale = std::sqrt(ax.x * ax.x + ax.y * ax.y);
        // Rounds outwards so partly covered pixels stay in, and swaps top and bottom: at height
        // 1080, y from 100.5 to 300.5 gives rows 779 to 980. The limits of 1e9 keep the unbounded
        // clip of 1e30 within what an int can hold.
        PixelRect pc{static_cast<int>(std::max(-1e9f, std::floor(clip.x0))),
                     static_cast<int>(std::max(-1e9f, std::floor(targetHeight - clip.y1))),
                     static_cast<int>(std::min(1e9f, std::ceil(clip.x1))),
                     static_cast<int>(std::min(1e9f, std::ceil(targetHeight - clip.y0)))};
        ctx.clip = pc.Intersect(targetClip);
        if (ctx.clip.Empty()) return;
        for (auto& c : go->components()) {
            if (c->IsDestroyRequested() || !c->enabled()) continue;
            if (auto* d = dynamic_cast<IUIDrawable*>(c.get())) d->DrawUI(ctx);
        }
    }

    void Hit(GameObject* go, const Matrix4x4& world, const WorldClip& clip) {
        for (auto& c : go->components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || g->IsDestroyRequested() || !g->enabled() || !g->raycastTarget) continue;
            // Counts before the clip and shape tests, in the order of drawing, so a later graphic
            // has a higher depth.
            ++depth;
            if (!clip.Contains(point)) continue;
            Matrix4x4 inv = world.Inverse();
            Vector3 l = inv.MultiplyPoint3x4({point.x, point.y, 0});
            if (!g->RaycastLocal({l.x, l.y})) continue;
            RaycastResult res;
            res.gameObject = go;
            res.graphic = g;
            res.sortingOrder = sortingOrder;
            res.depth = depth;
            res.screenPosition = point;
            results->push_back(res);
        }
    }
};

// Draws into the batch, which is drawing into target.
void DrawInto(Canvas& canvas, UIBatch& batch, RenderTexture& target, const PixelRect& clip) {
    LayoutRebuilder::Rebuild(canvas.gameObject());
    Walker w;
    w.target = &batch;
    w.targetHeight = static_cast<float>(target.height());
    w.targetClip = clip.Intersect(PixelRect::Of(target));
    w.Visit(canvas.gameObject(), nullptr, 1.0f, true, {});
}

// Every canvas that passes the filter, in canvas order, in one batch.
template <class Filter>
void DrawCanvases(RenderTexture& target, const PixelRect& clip, Filter&& wanted) {
    UIBatch& batch = UIBatch::Shared();
    bool begun = false;
    for (Canvas* c : Canvas::RootCanvases()) {
        if (!wanted(*c)) continue;
        // Begins on the first wanted canvas, so a pass without any leaves the batch alone; if
        // Begin fails there is nothing to End.
        if (!begun && !(begun = batch.Begin(target))) return;
        DrawInto(*c, batch, target, clip);
    }
    if (begun) batch.End();
}

}  // namespace

void UIRenderer::DrawCanvas(Canvas& canvas, RenderTexture& target) {
    DrawCanvases(target, PixelRect::Of(target), [&](Canvas& c) { return &c == &canvas; });
}

void UIRenderer::DrawOverlayCanvases(RenderTexture& target) {
    DrawCanvases(target, PixelRect::Of(target), [](Canvas& c) {
        return c.renderMode == RenderMode::ScreenSpaceOverlay || (c.renderMode == RenderMode::ScreenSpaceCamera && !c.worldCamera);
    });
}

void UIRenderer::DrawCanvasesForCamera(Camera* camera, RenderTexture& target, const PixelRect& view) {
    DrawCanvases(target, view, [&](Canvas& c) {
        return c.renderMode == RenderMode::ScreenSpaceCamera && c.worldCamera.get() == camera;
    });
}

std::vector<RaycastResult> UIRenderer::RaycastScreen(Vector2 p) {
    std::vector<RaycastResult> results;
    auto canvases = Canvas::RootCanvases();
    for (size_t i = 0; i < canvases.size(); ++i) {
        Canvas* c = canvases[i];
        if (!c->drawsToScreen()) continue;
        LayoutRebuilder::Rebuild(c->gameObject());
        Walker w;
        w.results = &results;
        w.point = p;
        // Later canvases draw over earlier ones with the same order.
        w.sortingOrder = static_cast<int>(i);
        w.Visit(c->gameObject(), nullptr, 1.0f, true, {});
    }
    // At this point sortingOrder holds the canvas's place in the list, and depth restarts with
    // each canvas, so the place is compared first.
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    });
    // After sorting, the place in the list gives way to the root canvas's real sorting order for
    // the caller.
    for (auto& r : results)
        if (Canvas* c = r.gameObject->GetComponentInParent<Canvas>()) r.sortingOrder = c->rootCanvas()->sortingOrder;
    return results;
}

}  // namespace Engine
