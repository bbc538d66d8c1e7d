/*
 * Collects functions posted from other threads and runs them, in posting order, on the thread that
 * calls RunPending.
 */
#include "engine/MainThread.h"

#include <mutex>
#include <thread>
#include <vector>

#include "engine/Log.h"

namespace Engine {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_pending;
std::thread::id g_mainId = std::this_thread::get_id();
}  // namespace

void MainThread::Post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_pending.push_back(std::move(fn));
}

void MainThread::RunPending() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // The swap empties the queue and the lock ends before anything runs, so a function may
        // post another without deadlock; that one waits for the next call.
        work.swap(g_pending);
    }
    for (auto& fn : work) {
        try {
            fn();
        } catch (const std::exception& e) {
            // One function that throws a standard exception does not stop those after it.
            Log::Exception(e);
        }
    }
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == g_mainId; }
void MainThread::MarkCurrentAsMain() { g_mainId = std::this_thread::get_id(); }

}  // namespace Engine
