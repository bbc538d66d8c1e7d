#pragma once
// Other cores for short, self-contained jobs: reading and decoding files
// while the main thread goes on. A job touches nothing the main thread uses
// until the main thread has waited for it.
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class Workers {
public:
    class Job;
    using JobPtr = std::shared_ptr<Job>;

    // Queues the job; the first call starts the worker threads.
    static JobPtr Run(std::function<void()> work);
    // Queues several at once (one wake-up for all), in this order.
    static std::vector<JobPtr> RunAll(std::vector<std::function<void()>> work);
    // Returns once the job has run. A job no worker has started yet runs
    // here, on the waiting thread, so waiting never idles behind a queue.
    static void Wait(const JobPtr& job);
    // Whether the job has run (or is running) already.
    static bool Started(const JobPtr& job);
    // How many threads work beside the caller (0 on a one-core machine:
    // every job then runs in Wait).
    static int ThreadCount();
};

}  // namespace Engine
