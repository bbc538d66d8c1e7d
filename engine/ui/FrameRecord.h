#pragma once
// A developer's record of what each frame shows: the full-screen panels, the
// texts and the buttons of the drawn canvases, with their rectangles in screen
// pixels (origin bottom-left). Tests in a real window check from it what a
// player sees, not only what the code set. Off unless started.
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace Engine {

struct FrameRecordPanel {
    std::string canvas;  // the root canvas's object name
    std::string name;
    int sortingOrder = 0;
    Rect rect;
};

struct FrameRecordText {
    std::string path;  // object names from the canvas down, joined by '/'
    std::string text;
    Rect box;       // the text's rectangle
    Rect drawn;     // where its glyphs are, for the alignment in its box
    bool overflows = false;  // the glyphs need more room than the box has
};

struct FrameRecordButton {
    std::string path;
    std::string label;  // the first text under it, if any
    Rect rect;
    bool interactable = true;
    bool pressed = false;
};

struct FrameRecordFrame {
    int frame = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    std::vector<FrameRecordPanel> panels;
    std::vector<FrameRecordText> texts;
    std::vector<FrameRecordButton> buttons;

    // Same content (the frame number aside).
    bool SameContent(const FrameRecordFrame& other) const;
    // One line of JSON.
    std::string ToJson() const;
};

class FrameRecord {
public:
    // Starts recording after each frame is drawn. With a file, every frame
    // whose content differs from the one before is written to it as a line of
    // JSON; `onFrame` (optional) sees every frame.
    static bool Start(const std::string& file, std::function<void(const FrameRecordFrame&)> onFrame = nullptr);
    static void Stop();
    static bool IsRecording();
    // What the drawn canvases show now.
    static FrameRecordFrame Capture();
};

}  // namespace Engine
