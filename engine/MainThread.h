#pragma once
// Work handed back to the main thread by worker threads (web requests, file
// loads); run at the start of the next frame.
#include <functional>

namespace Engine {

class MainThread {
public:
    static void Post(std::function<void()> fn);  // any thread
    static void RunPending();                    // main thread, once a frame
    static bool IsMainThread();
    static void MarkCurrentAsMain();
};

}  // namespace Engine
