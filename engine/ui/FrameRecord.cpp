/*
 * Captures what the screen's canvases show as plain data and, while recording, does so after each
 * rendered frame. Capture collects the panels and lets Walk descend through each canvas for texts
 * and buttons, narrowing the mask rectangle on the way. Start installs OnFrameDrawn as a render
 * hook; it passes each capture to the callback and writes it to the file as JSON when SameContent
 * finds a difference from the previous one. Capture uses none of the recording state, so it also
 * works without Start.
 */
#include "engine/ui/FrameRecord.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/input/Screen.h"
#include "engine/render/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/window/FrameModules.h"

namespace Engine {

namespace {

struct State {
    // Negative means not recording; IsRecording and Stop go by this value.
    int hook = -1;
    // Null when the recording has only a callback.
    std::unique_ptr<std::ofstream> out;
    std::function<void(const FrameRecordFrame&)> onFrame;
    FrameRecordFrame last;
    bool haveLast = false;
};
State& S() {
    static State s;
    return s;
}

// The upright rectangle around the four corners. A rotated element therefore gets a box larger
// than itself, and a mirrored one still gets a positive width and height.
Rect ScreenRect(const RectTransform* rt) {
    Vector3 c[4];
    rt->GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// An alpha of zero from the canvas groups hides an element just as disabling it does.
bool Drawn(const Component* c) { return c->isActiveAndEnabled() && CanvasGroup::EffectiveAlpha(c->gameObject()) > 0; }

// What of a rectangle a mask (RectMask2D) lets through; empty when nothing.
bool Clip(Rect& r, const Rect* mask) {
    // A null mask lets everything through.
    if (!mask) return true;
    const float x0 = std::max(r.x, mask->x), y0 = std::max(r.y, mask->y);
    const float x1 = std::min(r.x + r.width, mask->x + mask->width), y1 = std::min(r.y + r.height, mask->y + mask->height);
    // Rectangles that only touch count as not visible, and r then keeps its old value. Otherwise
    // {0, 0, 100, 50} under a mask {80, 10, 100, 100} becomes {80, 10, 20, 40}.
    if (x1 <= x0 || y1 <= y0) return false;
    r = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

void RecordText(const Text& t, const std::string& path, FrameRecordFrame& f, const Rect* mask) {
    if (t.text.empty() || t.color.a <= 0 || !Drawn(&t)) return;
    const RectTransform* rt = t.rectTransform();
    if (!rt) return;
    FrameRecordText rec;
    rec.path = path;
    rec.text = t.text;
    rec.box = ScreenRect(rt);
    // Stays the whole box when the layout yields no glyphs.
    rec.drawn = rec.box;
    const Rect local = rt->rect();
    // Screen pixels per local unit: a text 200 units wide that covers 400 pixels gives 2, so it is
    // laid out at twice its font size. A text without width uses 1 to avoid dividing by zero.
    const float scale = local.width > 0 ? rec.box.width / local.width : 1.0f;
    const TextLayout layout = t.LayoutAt(scale, {rec.box.width, rec.box.height});
    if (!layout.glyphs.empty()) {
        // Glyphs are placed from the box's top-left corner, y downwards.
        float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
        for (const PlacedGlyph& g : layout.glyphs) {
            x0 = std::min(x0, g.x);
            x1 = std::max(x1, g.x + static_cast<float>(g.glyph->width));
            y0 = std::min(y0, g.y);
            y1 = std::max(y1, g.y + static_cast<float>(g.glyph->height));
        }
        const float top = rec.box.y + rec.box.height;
        // Flips from y down to y up. With the box's top at 150 and glyphs from 5 to 25 below it,
        // the bottom edge is 125 and the height 20.
        rec.drawn = {rec.box.x + x0, top - y1, x1 - x0, y1 - y0};
    }
    // One pixel of slack keeps rounding from being reported as overflow. Measured before clipping,
    // so a mask does not affect it.
    rec.overflows = layout.width > rec.box.width + 1 || layout.height > rec.box.height + 1;
    // Scrolled out of its view, it is not seen; half out, only its visible part is.
    if (!Clip(rec.drawn, mask)) return;
    f.texts.push_back(std::move(rec));
}

// Empty texts are passed over, so a blank one ahead of the caption does not hide it.
std::string FirstLabel(GameObject* go) {
    for (Text* t : go->GetComponentsInChildren<Text>())
        if (!t->text.empty()) return t->text;
    return "";
}

// Records one object and then its children, depth first. An inactive object ends its whole branch.
// Siblings with equal names get equal paths, so a path need not be unique.
void Walk(GameObject* go, const std::string& path, FrameRecordFrame& f, const Rect* mask = nullptr) {
    if (!go->activeInHierarchy()) return;
    // Must live in this call's frame: mask may point to it while the children are walked below.
    Rect own;
    if (go->GetComponent<RectMask2D>())
        if (const RectTransform* rt = go->GetComponent<RectTransform>()) {
            own = ScreenRect(rt);
            // Nested masks intersect. If nothing is left, neither this object nor anything under
            // it can be seen, so the branch is dropped.
            if (mask && !Clip(own, mask)) return;
            mask = &own;
        }
    for (auto& c : go->components()) {
        if (c->IsDestroyRequested()) continue;
        if (auto* t = dynamic_cast<Text*>(c.get())) RecordText(*t, path, f, mask);
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s && Drawn(s)) {
            if (const RectTransform* rt = go->GetComponent<RectTransform>()) {
                Rect r = ScreenRect(rt);
                // A control that cannot be used is listed as well, with interactable false; only
                // hidden or fully clipped ones are left out.
                if (Clip(r, mask)) f.buttons.push_back({path, FirstLabel(go), r, s->IsInteractable(), s->isPressed()});
            }
        }
    }
    for (auto& ch : go->children())
        if (!ch->IsDestroyRequested()) Walk(ch.get(), path + "/" + ch->name(), f, mask);
}

// Stretched over the whole parent with no margin. The comparison leaves out panels with an inset
// or fixed size.
bool FullScreen(const RectTransform* rt) {
    return rt->anchorMin == Vector2{0, 0} && rt->anchorMax == Vector2{1, 1} && rt->sizeDelta == Vector2{0, 0};
}

void Escape(const std::string& s, std::string& out) {
    out += '"';
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

void Put(const Rect& r, std::string& out) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%.1f,%.1f,%.1f,%.1f]", r.x, r.y, r.width, r.height);
    out += buf;
}

void OnFrameDrawn() {
    State& s = S();
    FrameRecordFrame f = FrameRecord::Capture();
    // The callback comes before the comparison and so also sees unchanged frames.
    if (s.onFrame) s.onFrame(f);
    if (s.out && (!s.haveLast || !f.SameContent(s.last))) {
        *s.out << f.ToJson() << '\n';
        // Flushed line by line, so another process can read along and a crash loses no finished
        // frame.
        s.out->flush();
    }
    // Moved from only here, after the callback and the file are done with f.
    s.last = std::move(f);
    s.haveLast = true;
}

}  // namespace

bool FrameRecordFrame::SameContent(const FrameRecordFrame& o) const {
    // This form of std::equal also compares the lengths, so an added or removed entry counts as a
    // change.
    auto samePanels = std::equal(panels.begin(), panels.end(), o.panels.begin(), o.panels.end(), [](auto& a, auto& b) {
        return a.canvas == b.canvas && a.name == b.name && a.sortingOrder == b.sortingOrder && a.rect == b.rect;
    });
    auto sameTexts = std::equal(texts.begin(), texts.end(), o.texts.begin(), o.texts.end(), [](auto& a, auto& b) {
        return a.path == b.path && a.text == b.text && a.box == b.box && a.drawn == b.drawn;
    });
    auto sameButtons = std::equal(buttons.begin(), buttons.end(), o.buttons.begin(), o.buttons.end(), [](auto& a, auto& b) {
        return a.path == b.path && a.rect == b.rect && a.interactable == b.interactable && a.pressed == b.pressed;
    });
    return screenWidth == o.screenWidth && screenHeight == o.screenHeight && samePanels && sameTexts && sameButtons;
}

// Built by hand with a fixed key order. The text has no line end; OnFrameDrawn adds it.
std::string FrameRecordFrame::ToJson() const {
    std::string out = "{\"frame\":" + std::to_string(frame) + ",\"screen\":[" + std::to_string(screenWidth) + "," +
                      std::to_string(screenHeight) + "],\"panels\":[";
    for (size_t i = 0; i < panels.size(); ++i) {
        if (i) out += ',';
        out += "{\"canvas\":";
        Escape(panels[i].canvas, out);
        out += ",\"name\":";
        Escape(panels[i].name, out);
        out += ",\"order\":" + std::to_string(panels[i].sortingOrder) + ",\"rect\":";
        Put(panels[i].rect, out);
        out += '}';
    }
    out += "],\"texts\":[";
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i) out += ',';
        out += "{\"path\":";
        Escape(texts[i].path, out);
        out += ",\"text\":";
        Escape(texts[i].text, out);
        out += ",\"box\":";
        Put(texts[i].box, out);
        out += ",\"drawn\":";
        Put(texts[i].drawn, out);
        out += texts[i].overflows ? ",\"overflows\":true}" : ",\"overflows\":false}";
    }
    out += "],\"buttons\":[";
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (i) out += ',';
        out += "{\"path\":";
        Escape(buttons[i].path, out);
        out += ",\"label\":";
        Escape(buttons[i].label, out);
        out += ",\"rect\":";
        Put(buttons[i].rect, out);
        // The std::string is needed because two character pointers cannot be added.
        out += std::string(",\"interactable\":") + (buttons[i].interactable ? "true" : "false") +
               ",\"pressed\":" + (buttons[i].pressed ? "true" : "false") + '}';
    }
    out += "]}";
    return out;
}

FrameRecordFrame FrameRecord::Capture() {
    FrameRecordFrame f;
    f.frame = Time::frameCount();
    f.screenWidth = Screen::width();
    f.screenHeight = Screen::height();
    for (Canvas* canvas : Canvas::RootCanvases()) {
        // World-space canvases are seen through cameras; the record covers the screen's own.
        if (canvas->renderMode == RenderMode::WorldSpace) continue;
        GameObject* root = canvas->gameObject();
        for (auto& ch : root->children()) {
            // Panels are sought only among the canvas's direct children, and one without children
            // of its own is not counted.
            if (ch->IsDestroyRequested() || !ch->activeInHierarchy() || ch->children().empty()) continue;
            const RectTransform* rt = ch->GetComponent<RectTransform>();
            if (rt && FullScreen(rt)) f.panels.push_back({root->name(), ch->name(), canvas->sortingOrder, ScreenRect(rt)});
        }
        // Starts at the canvas object itself, so its name is the first part of each path.
        Walk(root, root->name(), f);
    }
    return f;
}

bool FrameRecord::Start(const std::string& file, std::function<void(const FrameRecordFrame&)> onFrame) {
    // Ends a running recording first, so the hook is never installed twice. It stays ended even if
    // the new file cannot be opened.
    Stop();
    State& s = S();
    // An empty name means callback only.
    if (!file.empty()) {
        s.out = std::make_unique<std::ofstream>(file, std::ios::trunc);
        if (!*s.out) {
            Log::Error("Frame record: cannot write " + file);
            s.out.reset();
            // Returns before the hook is added, so a failed start leaves nothing recording.
            return false;
        }
    }
    s.onFrame = std::move(onFrame);
    EnsureFrameModules();
    // After the renderer's own hook: the frame as it was drawn.
    s.hook = Runtime::AddStageHook(FrameStage::Render, OnFrameDrawn);
    return true;
}

// May be called when nothing is recording. Destroying the stream closes the file.
void FrameRecord::Stop() {
    State& s = S();
    if (s.hook >= 0) Runtime::RemoveStageHook(s.hook);
    s.hook = -1;
    s.out.reset();
    s.onFrame = nullptr;
    // Makes the next recording write its first frame whatever this one ended with.
    s.haveLast = false;
    s.last = {};
}

bool FrameRecord::IsRecording() { return S().hook >= 0; }

}  // namespace Engine
