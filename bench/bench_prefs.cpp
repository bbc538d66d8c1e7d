// Writing and reading saved-state documents, the largest first: the looks of
// every fairy ("Characters"), then the media lists and the small wallet.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "backend/Json.h"
#include "character/CharactersPrefs.h"
#include "core/prefs/CurrencyPrefs.h"
#include "core/prefs/MovesImagesPrefs.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "support/SavedDocuments.h"

using namespace Project::App;
using Project::Utils::JSON;
using Project::Utils::JsonValue;

namespace {

using namespace TestSupport::SavedDocuments;

template <class T>
void BM_Write(benchmark::State& state, std::string (*make)()) {
    T prefs;
    JSON::PopulateObject(make(), prefs);
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = JSON::Write(prefs);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["doc_bytes"] = static_cast<double>(bytes);
}

template <class T>
void BM_Read(benchmark::State& state, std::string (*make)()) {
    const std::string text = make();
    for (auto _ : state) {
        T prefs;
        JSON::PopulateObject(text, prefs);
        benchmark::DoNotOptimize(prefs);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["doc_bytes"] = static_cast<double>(text.size());
}

// Where the store hands its writes to a thread of its own, the frame's commit;
// where it does not, Save() already wrote everything and there is nothing to do.
template <class Store>
void CommitIfDeferred() {
    if constexpr (requires { Store::Commit(); }) Store::Commit();
}

void FreshStore(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Engine::Application::SetPersistentDataPath(dir.string());
    Engine::Log::SetConsoleEnabled(false);  // Load and Save each log a line
    Engine::SettingsStore::Close();
}

// What one save costs the main thread: Save() and the frame's commit (the
// text is made there; the disk is the store thread's). Between rounds the
// disk catches up, untimed.
template <class T>
void BM_SaveOnTheMainThread(benchmark::State& state, const char* key, std::string (*make)()) {
    FreshStore("lumora-bench-prefs");
    Engine::SettingsStore::SetString(key, make());
    T prefs;
    prefs.Load();
    // Loading empties looks whose pictures are missing here; the player's
    // document has them all.
    JSON::PopulateObject(make(), prefs);
    for (auto _ : state) {
        prefs.Save();
        CommitIfDeferred<Engine::SettingsStore>();
        state.PauseTiming();
        Engine::SettingsStore::Save();
        state.ResumeTiming();
    }
    state.counters["doc_bytes"] = static_cast<double>(JSON::Write(prefs).size());
    Engine::SettingsStore::Close();
}

// A save written all the way: the text, the transaction and the sync, waited
// for (at quit and pause; in a frame nobody waits for it).
template <class T>
void BM_SaveToDisk(benchmark::State& state, const char* key, std::string (*make)(), void (*change)(T&, int)) {
    FreshStore("lumora-bench-prefs-disk");
    T prefs;
    // Loaded from an empty store, then filled with the whole document: loading
    // the stored one would empty the looks whose pictures are missing here,
    // and every round has to write the document the player has.
    prefs.Load();
    JSON::PopulateObject(make(), prefs);
    int round = 0;
    for (auto _ : state) {
        // A change each round, so that the store really writes the document.
        change(prefs, ++round);
        prefs.Save();
        Engine::SettingsStore::Save();
    }
    state.counters["doc_bytes"] = static_cast<double>(Engine::SettingsStore::GetString(key).size());
    Engine::SettingsStore::Close();
}

// The store thread's part of one coalesced commit of a changed document: the
// transaction, its sync and, every so often, the log copied back into the
// file. The text alternates between two versions so that every round really
// writes; handing it over is untimed, waiting for the disk is timed.
void BM_WorkerWrite(benchmark::State& state, const char* key, std::string (*make)()) {
    FreshStore("lumora-bench-prefs-worker");
    const std::string a = make();
    std::string b = a;
    b.back() = ' ';
    b += '}';
    Engine::SettingsStore::SetString(key, a);
    Engine::SettingsStore::Save();
    bool odd = false;
    for (auto _ : state) {
        state.PauseTiming();
        odd = !odd;
        Engine::SettingsStore::SetString(key, odd ? b : a);
        state.ResumeTiming();
        Engine::SettingsStore::Save();
    }
    state.counters["doc_bytes"] = static_cast<double>(a.size());
    Engine::SettingsStore::Close();
}

void ChangeLook(CharactersPrefs& prefs, int round) {
    if (!prefs.ByCharacterName.empty()) prefs.ByCharacterName.begin()->second.CurrentAppearance.HairsIndex = round % 2;
}
void ChangeCoins(CurrencyPrefs& prefs, int round) { prefs.CurrencySoft = round; }

}  // namespace

// Registered by hand: the capture macro does not take template arguments.
const bool registered = [] {
    benchmark::RegisterBenchmark("Write/Characters", BM_Write<CharactersPrefs>, &CharactersDocument)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Read/Characters", BM_Read<CharactersPrefs>, &CharactersDocument)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Write/VideoImages", BM_Write<MovesImagesPrefs>, &MovesImagesDocument)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Read/VideoImages", BM_Read<MovesImagesPrefs>, &MovesImagesDocument)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Write/Currency", BM_Write<CurrencyPrefs>, &CurrencyDocument)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Read/Currency", BM_Read<CurrencyPrefs>, &CurrencyDocument)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Save/MainThread/Characters", BM_SaveOnTheMainThread<CharactersPrefs>, "Characters", &CharactersDocument)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Save/MainThread/Currency", BM_SaveOnTheMainThread<CurrencyPrefs>, "Currency", &CurrencyDocument)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Save/ToDisk/Characters", BM_SaveToDisk<CharactersPrefs>, "Characters", &CharactersDocument, &ChangeLook)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Save/ToDisk/Currency", BM_SaveToDisk<CurrencyPrefs>, "Currency", &CurrencyDocument, &ChangeCoins)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Save/Worker/Characters", BM_WorkerWrite, "Characters", &CharactersDocument)->Unit(benchmark::kMicrosecond)->UseRealTime();
    benchmark::RegisterBenchmark("Save/Worker/Currency", BM_WorkerWrite, "Currency", &CurrencyDocument)->Unit(benchmark::kMicrosecond)->UseRealTime();
    return true;
}();

BENCHMARK_MAIN();
