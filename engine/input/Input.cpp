/*
 * Turns queued raw events into a per-frame picture of mouse, touches, keys and text. The Queue
 * functions only append to one queue; BeginFrame runs the pump, clears what lasted a single frame
 * and then applies events in order, and the getters read the result. When an event would hide a
 * change made in the same frame, BeginFrame stops there and leaves it and everything behind it for
 * the next frame. All of it lives in one static State, which has no lock.
 */
#include "engine/input/Input.h"
#include "engine/window/FrameModules.h"

#include <array>
#include <deque>

namespace Engine {

namespace {

struct RawEvent {
    enum Kind { MouseMove, MouseButton, Wheel, TouchEv, Key, Text } kind;
    RawEvent(Kind k, Vector2 p) : kind(k), pos(p) {}
    // A position for mouse and touch events, the scroll amount for a wheel event, and unused for
    // keys and text.
    Vector2 pos;
    int index = 0;  // button, finger or key
    bool down = false;
    TouchPhase phase = TouchPhase::Began;
    std::string text;
};

struct State {
    std::deque<RawEvent> queue;
    Vector2 mouse;
    Vector2 wheel;
    // held lasts until a release is applied; downNow and upNow are cleared at every BeginFrame.
    // The key arrays below work the same way.
    std::array<bool, 3> held{}, downNow{}, upNow{};
    bool mouseSeen = false;
    std::vector<Touch> touches;
    std::array<bool, static_cast<size_t>(KeyCode::Count)> keys{}, keysDown{}, keysUp{};
    std::string text;
    bool mouseAsTouch = false;
    std::function<void()> pump;
};

State& S() {
    static State s;
    return s;
}

Touch* FindTouch(int finger) {
    for (auto& t : S().touches)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

}  // namespace

Vector2 Input::mousePosition() { return S().mouse; }
Vector2 Input::mouseScrollDelta() { return S().wheel; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().held[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().downNow[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().upNow[b]; }
// Turns true with the first applied mouse move or button change, and stays so until Reset.
bool Input::mousePresent() { return S().mouseSeen; }

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int i) {
    if (i < 0 || i >= touchCount()) return {};
    return S().touches[i];
}
// Refers to the live list, which BeginFrame rewrites; GetTouch returns a copy and gives a default
// Touch for an index out of range.
const std::vector<Touch>& Input::touches() { return S().touches; }

bool Input::GetKey(KeyCode k) { return S().keys[static_cast<size_t>(k)]; }
bool Input::GetKeyDown(KeyCode k) { return S().keysDown[static_cast<size_t>(k)]; }
bool Input::GetKeyUp(KeyCode k) { return S().keysUp[static_cast<size_t>(k)]; }
// Counts mouse buttons as well as keys, and only those that went down this frame, not ones still
// held.
bool Input::anyKeyDown() {
    for (bool b : S().keysDown)
        if (b) return true;
    for (bool b : S().downNow)
        if (b) return true;
    return false;
}
const std::string& Input::inputString() { return S().text; }

bool Input::simulateTouchWithMouse() { return S().mouseAsTouch; }
void Input::set_simulateTouchWithMouse(bool on) { S().mouseAsTouch = on; }

void Input::QueueMouseMove(Vector2 p) {
    EnsureFrameModules();
    S().queue.push_back(RawEvent(RawEvent::MouseMove, p));
}
void Input::QueueMouseButton(int button, bool down, Vector2 p) {
    RawEvent e(RawEvent::MouseButton, p);
    e.index = button;
    e.down = down;
    S().queue.push_back(e);
    // The mode is read when the event is queued, not when it is applied. The touch follows its
    // button event in the queue, so both keep their order.
    if (S().mouseAsTouch && button == 0) QueueTouch(0, down ? TouchPhase::Began : TouchPhase::Ended, p);
}
void Input::QueueMouseWheel(Vector2 d) { S().queue.push_back(RawEvent(RawEvent::Wheel, d)); }
void Input::QueueTouch(int finger, TouchPhase phase, Vector2 p) {
    EnsureFrameModules();
    RawEvent e(RawEvent::TouchEv, p);
    e.index = finger;
    e.phase = phase;
    S().queue.push_back(e);
}
void Input::QueueKey(KeyCode key, bool down) {
    EnsureFrameModules();
    RawEvent e(RawEvent::Key, {});
    e.index = static_cast<int>(key);
    e.down = down;
    S().queue.push_back(e);
}
void Input::QueueText(const std::string& utf8) {
    RawEvent e(RawEvent::Text, {});
    e.text = utf8;
    S().queue.push_back(e);
}

void Input::SetEventPump(std::function<void()> pump) { S().pump = std::move(pump); }

void Input::BeginFrame() {
    State& s = S();
    // The pump comes first so that what it queues is applied in this same frame.
    if (s.pump) s.pump();
    s.downNow.fill(false);
    s.upNow.fill(false);
    s.keysDown.fill(false);
    s.keysUp.fill(false);
    s.text.clear();
    s.wheel = {};
    // Touches that ended last frame are gone; the rest stand still until moved.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // Apply queued events in order. An event that would undo a change made
    // this frame (a release right after a press) waits for the next frame, so
    // that every press is seen for at least one frame.
    std::array<bool, 3> changed{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> keyChanged{};
    while (!s.queue.empty()) {
        // In the switch below, break means the event is dealt with and popped, while return leaves
        // it at the front for the next frame. A key press and release queued together thus give
        // keysDown in one frame and keysUp in the next.
        RawEvent& e = s.queue.front();
        switch (e.kind) {
            case RawEvent::MouseMove:
                s.mouse = e.pos;
                s.mouseSeen = true;
                break;
            case RawEvent::Wheel:
                // Wheel events add up, so several notches between two frames are not lost.
                s.wheel += e.pos;
                break;
            case RawEvent::MouseButton: {
                if (e.index < 0 || e.index >= 3) break;
                if (changed[e.index]) return;
                // A repeat of the current state, such as an auto-repeated press, is dropped and
                // does not count as a change.
                if (s.held[e.index] == e.down) break;
                changed[e.index] = true;
                s.held[e.index] = e.down;
                (e.down ? s.downNow : s.upNow)[e.index] = true;
                s.mouse = e.pos;
                s.mouseSeen = true;
                break;
            }
            case RawEvent::TouchEv: {
                Touch* t = FindTouch(e.index);
                if (e.phase == TouchPhase::Began) {
                    if (t) {
                        // The finger lifted this frame and its entry is still listed, so the new
                        // touch waits until the next BeginFrame has removed it.
                        if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
                        break;  // already down
                    }
                    Touch nt;
                    nt.fingerId = e.index;
                    nt.position = nt.rawPosition = e.pos;
                    nt.phase = TouchPhase::Began;
                    s.touches.push_back(nt);
                } else if (t) {
                    // A touch that began this frame must be seen as Began, so its end waits. A
                    // move does not wait: it updates the position and leaves the phase alone.
                    // Events for a finger not on the list are dropped.
                    if (t->phase == TouchPhase::Began && e.phase != TouchPhase::Moved) return;
                    if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
                    // Adds up over several moves in one frame: from x 10 to 13 and then to 20
                    // gives 3 + 7 = 10.
                    t->deltaPosition += e.pos - t->position;
                    t->position = e.pos;
                    if (e.phase == TouchPhase::Moved) {
                        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                    } else {
                        t->phase = e.phase;
                    }
                }
                break;
            }
            case RawEvent::Key: {
                size_t k = static_cast<size_t>(e.index);
                // A negative index becomes a huge size_t, so this one test covers both ends of the
                // range.
                if (k >= s.keys.size()) break;
                if (keyChanged[k]) return;
                if (s.keys[k] == e.down) break;
                keyChanged[k] = true;
                s.keys[k] = e.down;
                (e.down ? s.keysDown : s.keysUp)[k] = true;
                break;
            }
            case RawEvent::Text:
                s.text += e.text;
                break;
        }
        s.queue.pop_front();
    }
}

void Input::Reset() {
    // Taken out before the state is overwritten, which would destroy it. Events still queued are
    // dropped with the old state.
    auto pump = std::move(S().pump);
    bool mouseAsTouch = S().mouseAsTouch;
    S() = State{};
    // The front end's pump and mode outlive a test's reset of the frame state.
    S().pump = std::move(pump);
    S().mouseAsTouch = mouseAsTouch;
}

}  // namespace Engine
