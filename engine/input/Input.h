#pragma once
// Pointer, keyboard and text input. Front ends (the window, tests) queue raw
// events; they are applied at the start of the next frame, so "went down this
// frame" holds for exactly one frame.
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace Engine {

enum class KeyCode {
    None, Escape, Backspace, Delete, Return, KeypadEnter, Tab, Space,
    LeftArrow, RightArrow, UpArrow, DownArrow, Home, End,
    LeftShift, RightShift, LeftControl, RightControl,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // pixels, origin at the bottom-left of the screen
    Vector2 deltaPosition;  // since the last frame
    Vector2 rawPosition;    // where it began
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

class Input {
public:
    // --- state of the current frame ---
    static Vector2 mousePosition();
    static Vector2 mouseScrollDelta();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool mousePresent();

    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool touchSupported() { return true; }

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();
    // Text typed this frame (UTF-8).
    static const std::string& inputString();

    // When set, the left mouse button also acts as touch 0 (the window sets it).
    static bool simulateTouchWithMouse();
    static void set_simulateTouchWithMouse(bool on);

    // --- raw events, applied at the start of the next frame ---
    static void QueueMouseMove(Vector2 position);
    static void QueueMouseButton(int button, bool down, Vector2 position);
    static void QueueMouseWheel(Vector2 delta);
    static void QueueTouch(int fingerId, TouchPhase phase, Vector2 position);
    static void QueueKey(KeyCode key, bool down);
    static void QueueText(const std::string& utf8);

    // Convenience for tests: a press and a release one frame later.
    static void SimulateMouseDown(Vector2 p) { QueueMouseMove(p); QueueMouseButton(0, true, p); }
    static void SimulateMouseUp(Vector2 p) { QueueMouseMove(p); QueueMouseButton(0, false, p); }
    static void SimulateKeyPress(KeyCode key) { QueueKey(key, true); QueueKey(key, false); }

    // Called by the frame's input stage; the pump (the window) runs first.
    static void SetEventPump(std::function<void()> pump);
    static void BeginFrame();
    static void Reset();
};

}  // namespace Engine
