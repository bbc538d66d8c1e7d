#pragma once
// Start-up benchmarks run this very program again as a child, with a few
// more environment variables, and time it from the spawn.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace Bench {

// Spawns /proc/self/exe with the environment plus `extra` ("NAME=value"
// entries replace inherited ones of that name). False when it cannot start.
inline bool SpawnSelf(const std::vector<std::string>& extra, pid_t& pid) {
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
        bool replaced = false;
        for (const std::string& x : extra) {
            const std::string name = x.substr(0, x.find('=') + 1);
            replaced = replaced || std::string(*e).rfind(name, 0) == 0;
        }
        if (!replaced) env.push_back(*e);
    }
    for (const std::string& x : extra) env.push_back(const_cast<char*>(x.c_str()));
    env.push_back(nullptr);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, nullptr};
    return ::posix_spawn(&pid, self, nullptr, nullptr, argv, env.data()) == 0;
}

// The benchmark program's main(): the child role when `childVariable` is set
// (its value is what the child is to do), the benchmarks otherwise.
inline int MainWithChild(int argc, char** argv, const char* childVariable, int (*runChild)(const char* spec)) {
    if (const char* spec = std::getenv(childVariable)) return runChild(spec);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace Bench
