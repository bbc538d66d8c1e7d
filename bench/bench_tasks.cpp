// Loading the saved tasks of both world events with the packed goal presets:
// reading each document, checking the played goals, placing the goals not yet
// played in their cycles and building the tasks. Half-way through both events
// is the usual case; a first start builds everything from the presets.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/GameSetup.h"
#include "core/PrefsData.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "world/TaskPrefs.h"

using namespace Project::App;

namespace {

constexpr GameEventType kEvents[] = {GameEventType::ColorRestoration, GameEventType::YselleHouse};

// The engine with the packed presets, in a data folder of its own.
void StartGame(const char* folder) {
    const auto dir = std::filesystem::temp_directory_path() / folder;
    std::filesystem::remove_all(dir);
    Engine::Log::SetConsoleEnabled(false);
    Engine::Application::SetPersistentDataPath(dir.string());
    RegisterGame();
    Engine::Runtime::Start();
}

void StopGame(const char* folder) {
    Engine::Runtime::Shutdown();
    Engine::SettingsStore::Close();
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / folder);
}

void BM_LoadTasksHalfWay(benchmark::State& state) {
    StartGame("lumora-bench-tasks");
    size_t goals = 0, bytes = 0;
    for (GameEventType event : kEvents) {
        TaskPrefs& tasks = PrefsData::Instance()->Tasks(event);
        while (tasks.CurrentTaskId + 1 < tasks.TaskCount() / 2) {
            tasks.NextTask();
            for (auto& goal : tasks.CurrentTask()->Goals) {
                goal->Count = goal->MaxCount();
                goal->IsGetReward = goal->IsViewed = true;
            }
        }
        tasks.Save();
        goals += tasks.AllGoals().size();
        bytes += Engine::SettingsStore::GetString(tasks.PREFS_KEY()).size();
    }
    for (auto _ : state) {
        for (GameEventType event : kEvents) {
            TaskPrefs tasks(event);
            tasks.Load();
            benchmark::DoNotOptimize(tasks.TaskCount());
        }
    }
    state.counters["goals"] = static_cast<double>(goals);
    state.counters["doc_bytes"] = static_cast<double>(bytes);
    StopGame("lumora-bench-tasks");
}
BENCHMARK(BM_LoadTasksHalfWay)->Unit(benchmark::kMicrosecond);

// No documents yet: every goal is placed from the presets, and each event
// saves its first document once.
void BM_LoadTasksFirstStart(benchmark::State& state) {
    StartGame("lumora-bench-tasks-first");
    for (auto _ : state) {
        state.PauseTiming();
        for (GameEventType event : kEvents) Engine::SettingsStore::DeleteKey(TaskPrefs(event).PREFS_KEY());
        state.ResumeTiming();
        for (GameEventType event : kEvents) {
            TaskPrefs tasks(event);
            tasks.Load();
            benchmark::DoNotOptimize(tasks.TaskCount());
        }
    }
    StopGame("lumora-bench-tasks-first");
}
BENCHMARK(BM_LoadTasksFirstStart)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
