#include "engine/MainThread.h"

#include <mutex>
#include <thread>
#include <vector>

namespace Engine {
namespace {
struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> pending;
    std::thread::id main = std::this_thread::get_id();
};
Queue& TheQueue() {
    static Queue q;
    return q;
}
}  // namespace

void MainThread::Post(std::function<void()> fn) {
    auto& q = TheQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.pending.push_back(std::move(fn));
}

void MainThread::RunPending() {
    auto& q = TheQueue();
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        work.swap(q.pending);
    }
    // Work posted while this runs waits for the next frame.
    for (auto& fn : work) fn();
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == TheQueue().main; }

void MainThread::MarkCurrentAsMain() {
    auto& q = TheQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.main = std::this_thread::get_id();
}

}  // namespace Engine
