#pragma once
// A piece of work that finishes in a later frame: progress, done flag and a
// completion event raised on the main thread.
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

struct AsyncOperation {
    virtual ~AsyncOperation() = default;
    float progress = 0.0f;
    bool isDone = false;
    // Scene loads stop at 0.9 while this is false.
    bool allowSceneActivation = true;
    int priority = 0;

    // Listeners added after completion are called at once.
    void OnCompleted(std::function<void(AsyncOperation&)> cb) {
        if (isDone) cb(*this);
        else completed_.push_back(std::move(cb));
    }
    void Complete() {
        if (isDone) return;
        isDone = true;
        progress = 1.0f;
        auto cbs = std::move(completed_);
        completed_.clear();
        for (auto& cb : cbs) cb(*this);
    }

private:
    std::vector<std::function<void(AsyncOperation&)>> completed_;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace Engine
