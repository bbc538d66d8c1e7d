#pragma once
// Pointer events for the UI: hit tests against what the canvases draw and
// delivery to the topmost element that takes them (and handles the event,
// looking up its parents).
#include <functional>
#include <map>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine {

class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    int sortingOrder = 0;
    int depth = 0;  // drawing order inside the canvas; higher is on top
    Vector2 screenPosition;
    bool isValid() const { return gameObject != nullptr; }
};

enum class PointerButton { Left, Right, Middle };

struct PointerEventData {
    int pointerId = -1;  // -1 the mouse, else the finger id
    PointerButton button = PointerButton::Left;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    float clickTime = 0;
    int clickCount = 0;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    bool used = false;
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool pressed = false;  // between down and up
    void Use() { used = true; }
};

class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};
class IPointerEnterHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler : public virtual IEventSystemHandler {
public:
    virtual void OnScroll(PointerEventData& e) = 0;
};
class ISelectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSelect() = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDeselect() = 0;
};

// Finds handlers on objects: enabled components of an active object.
namespace ExecuteEvents {
template <class H>
std::vector<H*> HandlersOn(GameObject* go) {
    std::vector<H*> out;
    if (!go || !go->activeInHierarchy()) return out;
    for (auto& c : go->components())
        if (!c->IsDestroyRequested() && c->enabled())
            if (auto* h = dynamic_cast<H*>(c.get())) out.push_back(h);
    return out;
}
// The first object from go upwards with a handler of that kind.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
    for (GameObject* g = go; g; g = g->parent())
        if (!HandlersOn<H>(g).empty()) return g;
    return nullptr;
}
// Calls fn on every handler of the object; true when there was one.
template <class H>
bool Execute(GameObject* go, const std::function<void(H*)>& fn) {
    auto hs = HandlersOn<H>(go);
    for (H* h : hs) fn(h);
    return !hs.empty();
}
template <class H>
GameObject* ExecuteHierarchy(GameObject* go, const std::function<void(H*)>& fn) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, fn);
    return target;
}
}  // namespace ExecuteEvents

class EventSystem : public Component {
public:
    // Pixels a press must travel before it becomes a drag.
    int pixelDragThreshold = 10;

    // The event system of the loaded scenes; a built-in one when none is placed,
    // so that UI works in every scene.
    static EventSystem* current();

    // Is the pointer (the mouse for -1, else that finger) over a UI element that takes ray casts?
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // Every UI element under the screen point, topmost first.
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;

    GameObject* currentSelectedGameObject() const;
    void SetSelectedGameObject(GameObject* go);

    // The per-frame work: turns this frame's pointer input into UI events.
    static void ProcessFrame();
    static void Reset();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
