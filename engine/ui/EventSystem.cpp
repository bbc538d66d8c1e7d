/*
 * Turns each frame's touches, mouse state and wheel into calls on the UI handler interfaces.
 * ProcessFrame hands the touches, or else the mouse, to ProcessPointer, which ray casts, updates
 * the hover chain, then either starts a press or continues a drag and perhaps ends it. What must
 * last between frames (the data of each pointer, the selected object, the enabled systems) sits in
 * one static State, so all EventSystem components share it and a component itself adds only its
 * drag threshold.
 */
#include "engine/ui/EventSystem.h"
#include "engine/window/FrameModules.h"

#include <map>
#include <memory>

#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRenderer.h"

namespace Engine {

namespace {

// Pointers are keyed by finger id, with -1 for the mouse. A finger's entry is erased when it
// lifts; the mouse entry stays until Reset.
struct State {
    ComponentRegistry<EventSystem> systems;
    std::map<int, PointerEventData> pointers;
    Ref<GameObject> selected;
};
State& S() {
    static State s;
    return s;
}

EventSystem* Fallback() {
    // Not part of any scene: it only carries the default settings.
    static std::unique_ptr<EventSystem> fallback = std::make_unique<EventSystem>();
    return fallback.get();
}

// With no hit the result has a null gameObject, which the hover, press and release steps all
// accept.
RaycastResult Topmost(Vector2 p) {
    auto hits = UIRenderer::RaycastScreen(p);
    return hits.empty() ? RaycastResult{} : hits.front();
}

// Moves the hover from one object to another and tells only the objects whose state changes. Going
// from A/B/C to A/D exits C, then B, and enters D; A hears nothing. A null on either side has no
// shared parent, so the whole other chain is entered or exited.
void UpdateHover(PointerEventData& d, GameObject* now) {
    GameObject* before = d.pointerEnter.get();
    if (before == now) return;
    // Exit the old chain up to the shared parent, enter the new one.
    auto isAncestor = [](GameObject* a, GameObject* of) {
        for (GameObject* g = of; g; g = g->parent())
            if (g == a) return true;
        return false;
    };
    for (GameObject* g = before; g && !isAncestor(g, now); g = g->parent())
        ExecuteEvents::Execute<IPointerExitHandler>(g, [&](IPointerExitHandler* h) { h->OnPointerExit(d); });
    // Switched between the two loops, so exit handlers still find the old object in the event data
    // and enter handlers the new one.
    d.pointerEnter = now;
    for (GameObject* g = now; g && !isAncestor(g, before); g = g->parent())
        ExecuteEvents::Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler* h) { h->OnPointerEnter(d); });
}

void Press(PointerEventData& d) {
    d.eligibleForClick = true;
    d.delta = {};
    d.dragging = false;
    d.useDragThreshold = true;
    // Drag measures its distance from here, not from the previous frame, so slow movement adds up
    // to a drag too.
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    d.pressed = true;
    GameObject* go = d.pointerCurrentRaycast.gameObject;

    // A press elsewhere deselects (input fields lose focus).
    EventSystem* es = EventSystem::current();
    // Null when nothing under the pointer, or none of its parents, can be selected; the selection
    // is then cleared.
    GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(go);
    if (es->currentSelectedGameObject() != selectable) es->SetSelectedGameObject(selectable);

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        go, [&](IPointerDownHandler* h) { h->OnPointerDown(d); });
    // An element that takes clicks but not presses must still be remembered here, or Release would
    // have nothing to click.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(go);
    float now = Time::unscaledTime();
    if (pressed && pressed == d.pointerPress.get() && now - d.clickTime < 0.3f) ++d.clickCount;
    else d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = pressed;
    d.rawPointerPress = go;
    GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(go);
    // Only a candidate until Drag starts it. The handler called below gets the data by reference
    // and can turn off useDragThreshold, which Drag reads later.
    d.pointerDrag = drag;
    if (drag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler* h) { h->OnInitializePotentialDrag(d); });
}

void Drag(PointerEventData& d, int threshold) {
    GameObject* drag = d.pointerDrag.get();
    if (!d.pressed || !drag) return;
    if (!d.dragging) {
        Vector2 moved = d.position - d.pressPosition;
        // Compares squared lengths. With a threshold of 10, a move of (6, 8) gives 100 and starts
        // the drag; (6, 7) gives 85 and does not.
        bool far = moved.x * moved.x + moved.y * moved.y >= static_cast<float>(threshold * threshold);
        if (d.useDragThreshold && !far) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler* h) { h->OnBeginDrag(d); });
        d.dragging = true;
    }
    // A pointer held still gets no OnDrag, even when the drag has just begun.
    if (d.delta == Vector2{}) return;
    // A drag takes the press away from what was pressed: no click afterwards.
    if (GameObject* press = d.pointerPress.get(); press && press != drag) {
        // An element that takes both the press and the drag skips this block, so it can still be
        // clicked on release.
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler* h) { h->OnPointerUp(d); });
        d.eligibleForClick = false;
        // Without this, Release would send a second OnPointerUp.
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    // Read again because the handlers called above receive d and may have changed it.
    if (GameObject* dg = d.pointerDrag.get())
        ExecuteEvents::Execute<IDragHandler>(dg, [&](IDragHandler* h) { h->OnDrag(d); });
}

// Sends up, click and end of drag in that order, and clears the press only afterwards, so the
// handlers still see the complete data.
void Release(PointerEventData& d) {
    GameObject* press = d.pointerPress.get();
    if (press) ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler* h) { h->OnPointerUp(d); });
    // Looked up from what is under the pointer now. Pressing a button's label and releasing over
    // its icon both lead up to the button and click it; releasing outside finds another object or
    // null.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(d.pointerCurrentRaycast.gameObject);
    if (press && press == clickHandler && d.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler* h) { h->OnPointerClick(d); });
    if (GameObject* drag = d.pointerDrag.get(); drag && d.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler* h) { h->OnEndDrag(d); });
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
    d.dragging = false;
    d.pressed = false;
}

void ProcessPointer(int id, Vector2 pos, bool pressedNow, bool releasedNow, int threshold) {
    PointerEventData& d = S().pointers[id];
    d.pointerId = id;
    // Needs the previous position, so it must come before the assignment below.
    d.delta = pos - d.position;
    d.position = pos;
    d.used = false;
    d.pointerCurrentRaycast = Topmost(pos);
    UpdateHover(d, d.pointerCurrentRaycast.gameObject);
    if (pressedNow) {
        Press(d);
        return;  // a press and its release are never in the same frame
    }
    // Runs before the release, so movement in the last frame can still start a drag and cancel the
    // click.
    Drag(d, threshold);
    if (releasedNow) Release(d);
}

}  // namespace

void EventSystem::OnEnable() {
    EnsureFrameModules();
    S().systems.Add(this);
}
void EventSystem::OnDisable() { S().systems.Remove(this); }

// Searches from the back of the registry, so of several active systems the last one wins. Never
// returns null.
EventSystem* EventSystem::current() {
    auto all = S().systems.Items();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->isActiveAndEnabled()) return *it;
    return Fallback();
}

// Casts a new ray instead of using the stored hover, so the answer does not depend on whether
// ProcessFrame has run yet.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    Vector2 p;
    if (pointerId < 0) p = Input::mousePosition();
    else {
        bool found = false;
        for (const Touch& t : Input::touches())
            if (t.fingerId == pointerId) {
                p = t.position;
                found = true;
            }
        if (!found) {
            // A finger that is not among the current touches falls back to its last stored
            // position; an unknown id counts as not over anything.
            auto it = S().pointers.find(pointerId);
            if (it == S().pointers.end()) return false;
            p = it->second.position;
        }
    }
    return Topmost(p).isValid();
}

// Replaces the contents of results; it does not append.
void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
    results = UIRenderer::RaycastScreen(data.position);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
    return UIRenderer::RaycastScreen(screenPoint);
}

GameObject* EventSystem::currentSelectedGameObject() const { return S().selected.get(); }

void EventSystem::SetSelectedGameObject(GameObject* go) {
    GameObject* old = S().selected.get();
    if (old == go) return;
    // Stored before the callbacks, so a handler that asks for the selection already gets the new
    // object.
    S().selected = go;
    if (old) ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler* h) { h->OnDeselect(); });
    if (go) ExecuteEvents::Execute<ISelectHandler>(go, [](ISelectHandler* h) { h->OnSelect(); });
}

void EventSystem::ProcessFrame() {
    // With the canvases gone but pointers still stored, the work goes on so that hovered or
    // pressed state can be ended.
    if (Canvas::RootCanvases().empty() && S().pointers.empty()) return;
    int threshold = current()->pixelDragThreshold;
    bool touched = false;
    for (const Touch& t : Input::touches()) {
        touched = true;
        bool down = t.phase == TouchPhase::Began;
        bool up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        ProcessPointer(t.fingerId, t.position, down, up, threshold);
        if (up) {
            // A lifted finger leaves what it hovered.
            PointerEventData& d = S().pointers[t.fingerId];
            UpdateHover(d, nullptr);
            // Ids may come back for a new finger, which must not inherit this one's state.
            S().pointers.erase(t.fingerId);
        }
    }
    // Any touch suppresses the mouse for the frame, as does a mouse that already stands in for
    // touches.
    if (!touched && !Input::simulateTouchWithMouse() && Input::mousePresent())
        ProcessPointer(-1, Input::mousePosition(), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), threshold);
    Vector2 wheel = Input::mouseScrollDelta();
    if (wheel != Vector2{} && Input::mousePresent()) {
        PointerEventData& d = S().pointers[-1];
        d.position = Input::mousePosition();
        d.scrollDelta = wheel;
        GameObject* go = Topmost(d.position).gameObject;
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(go, [&](IScrollHandler* h) { h->OnScroll(d); });
        // Reset so that later events of this pointer do not carry an old scroll amount.
        d.scrollDelta = {};
    }
}

// Drops the registered systems along with pointers and selection, and sends no exit or deselect
// events.
void EventSystem::Reset() { S() = State{}; }

}  // namespace Engine
