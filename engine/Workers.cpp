#include "engine/Workers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include <unistd.h>

namespace Engine {

class Workers::Job {
public:
    explicit Job(std::function<void()> work) : work_(std::move(work)) {}

    // Runs the job unless another thread took it; true when this one did.
    bool TryRun() {
        int expected = kQueued;
        if (!state_.compare_exchange_strong(expected, kRunning)) return false;
        work_();
        work_ = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            state_.store(kDone);
        }
        done_.notify_all();
        return true;
    }
    void WaitDone() {
        if (state_.load() == kDone) return;
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [&] { return state_.load() == kDone; });
    }
    bool Started() const { return state_.load() != kQueued; }

private:
    static constexpr int kQueued = 0, kRunning = 1, kDone = 2;
    std::function<void()> work_;
    std::atomic<int> state_{kQueued};
    std::mutex mutex_;
    std::condition_variable done_;
};

namespace {

class Pool {
public:
    Pool() : pid_(::getpid()), s_(new Shared) {
        const unsigned cores = std::thread::hardware_concurrency();
        // A few: these jobs are short, and the main thread, the renderer and
        // the web worker need cores too.
        const int count = cores > 1 ? static_cast<int>(std::min(cores - 1, 4u)) : 0;
        for (int i = 0; i < count; ++i) threads_.emplace_back([this] { Loop(); });
    }
    ~Pool() {
        if (Forked()) {
            // A forked child has none of its parent's threads: forget them,
            // and leave the lock and the wake-up as they are (destroying a
            // wake-up waits for its waiters, which are gone).
            for (auto& t : threads_) new (&t) std::thread();
            return;
        }
        {
            std::lock_guard<std::mutex> lock(s_->mutex);
            s_->stopping = true;
        }
        s_->wake.notify_all();
        for (auto& t : threads_) t.join();
        delete s_;
    }
    void Push(const std::vector<Workers::JobPtr>& jobs) {
        if (Count() == 0 || jobs.empty()) return;  // they run in Wait
        {
            std::lock_guard<std::mutex> lock(s_->mutex);
            s_->queue.insert(s_->queue.end(), jobs.begin(), jobs.end());
        }
        if (jobs.size() == 1) s_->wake.notify_one();
        else s_->wake.notify_all();
    }
    int Count() const { return Forked() ? 0 : static_cast<int>(threads_.size()); }

private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<Workers::JobPtr> queue;
        bool stopping = false;
    };

    void Loop() {
        for (;;) {
            Workers::JobPtr job;
            {
                std::unique_lock<std::mutex> lock(s_->mutex);
                s_->wake.wait(lock, [&] { return s_->stopping || !s_->queue.empty(); });
                // Jobs still queued at exit are dropped: nobody waits for them.
                if (s_->stopping) return;
                job = std::move(s_->queue.front());
                s_->queue.pop_front();
            }
            job->TryRun();
        }
    }
    bool Forked() const { return ::getpid() != pid_; }

    const pid_t pid_;
    Shared* const s_;  // left behind by a forked child
    std::vector<std::thread> threads_;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

}  // namespace

Workers::JobPtr Workers::Run(std::function<void()> work) {
    auto job = std::make_shared<Job>(std::move(work));
    ThePool().Push({job});
    return job;
}

std::vector<Workers::JobPtr> Workers::RunAll(std::vector<std::function<void()>> work) {
    std::vector<JobPtr> jobs;
    jobs.reserve(work.size());
    for (auto& w : work) jobs.push_back(std::make_shared<Job>(std::move(w)));
    ThePool().Push(jobs);
    return jobs;
}

void Workers::Wait(const JobPtr& job) {
    if (!job) return;
    if (!job->TryRun()) job->WaitDone();
}

bool Workers::Started(const JobPtr& job) { return job && job->Started(); }

int Workers::ThreadCount() { return ThePool().Count(); }

}  // namespace Engine
