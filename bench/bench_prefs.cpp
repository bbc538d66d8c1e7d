// Writing and reading saved-state documents, the largest first: the looks of
// every fairy ("Characters": 5 fairies, a worn look and 10 saved looks each),
// then the media lists and the small wallet.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "backend/Json.h"
#include "character/CharactersPrefs.h"
#include "core/prefs/CurrencyPrefs.h"
#include "core/prefs/MovesImagesPrefs.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"

using namespace Project::App;
using Project::Utils::JSON;
using Project::Utils::JsonValue;

namespace {

JsonValue Colour(float r, float g, float b) { return JsonValue::array({r, g, b, 1.0f}); }

// One look as the fairy screens write it: jewels, makeup parts and the painted
// colours of about twenty renderers.
JsonValue Look(int index) {
    JsonValue look;
    look["Index"] = index;
    look["Preview"] = {{"pathToFile", "/data/CharacterPreviews/Fairy1Pose2_" + std::to_string(index) + ".png"}};
    look["NailsMeshId"] = 2;
    look["NailsMeshColor"] = Colour(0.9f, 0.2f, 0.4f);
    look["HairsIndex"] = 3;
    look["ClothesSetProductId"] = "set_spring_" + std::to_string(index);
    for (const char* slot : {"Earrings", "Necklace", "Bracelet", "Rings", "Barrettes"}) {
        look["JewelryItems"][slot] = {{"Preview", {{"Guid", "0f8fad5b-d9cb-469f-a165-70867728950e"}}},
                                      {"Item", {{"Guid", "7c9e6679-7425-40de-944b-e07fc1f90ae7"}}},
                                      {"SpawnLocalPosition", JsonValue::array({0.01f, 1.52f, -0.03f})},
                                      {"SpawnLocalRotation", JsonValue::array({0.0f, 90.0f, 0.0f})},
                                      {"IsDemo", false}, {"ia", false}, {"c", 150}, {"l", 0}, {"ct", 0}};
    }
    for (const char* part : {"Lip", "Eye", "Brow", "Blush", "EyeShadow", "Skin", "Hair"}) {
        look["MakeupByType"][part] = {{"Color", Colour(0.7f, 0.3f, 0.35f)},
                                      {"TextureData", {{"Texture", {{"Guid", "b3f1"}}}, {"Preview", {{"Guid", "a9e2"}}},
                                                       {"IsDemo", false}, {"c", 0}, {"l", 0}, {"ct", 0}}}};
    }
    for (int r = 0; r < 20; ++r) {
        JsonValue byProperty;
        for (const char* prop : {"_Color", "_Color1", "_Color2", "_Color3", "_Color4"})
            byProperty[prop] = Colour(0.75f, 0.75f, 0.75f);
        look["ObjectsColors"]["Renderer_" + std::to_string(r)] = {{"ByProperty", byProperty}};
    }
    look["IsWatched"] = index % 2 == 0;
    return look;
}

std::string CharactersDocument() {
    JsonValue doc;
    doc["OldVersion"] = 2;
    doc["ByName"] = JsonValue::object();
    for (int fairy = 1; fairy <= 5; ++fairy) {
        JsonValue saved = JsonValue::array();
        for (int slot = 0; slot < 10; ++slot) saved.push_back(Look(slot));
        doc["ByCharacterName"]["Fairy" + std::to_string(fairy) + "Pose1"] = {
            {"CurrentAppearance", Look(0)}, {"SavedAppearances", saved}, {"HasAnyUnwatched", true}};
    }
    return JSON::Dump(doc);
}

std::string MovesImagesDocument() {
    MovesImagesPrefs prefs;
    for (int i = 0; i < 300; ++i) {
        prefs.ImageItems.push_back({i, 1000 + i, "https://cdn.example.invalid/images/" + std::to_string(i) + ".jpg"});
        prefs.VideoItems.push_back({i, 0, "https://cdn.example.invalid/videos/" + std::to_string(i) + ".mp4"});
        prefs.ProgressItems.push_back({i, 0.001f * static_cast<float>(i)});
    }
    for (auto* list : {&prefs.LastSeriesItems, &prefs.LastBestItems, &prefs.LastTrailersItems, &prefs.LastSongsItems})
        for (int i = 0; i < 40; ++i) {
            Project::Utils::MoviesContentItem movie;
            movie.title = "Episode " + std::to_string(i);
            movie.text = std::string(200, 'x');
            movie.isNew = i < 3;
            movie.duration = 600;
            movie.image = 1000 + i;
            movie.imageUrl = "https://cdn.example.invalid/images/" + std::to_string(1000 + i) + ".jpg";
            movie.video = 2000 + i;
            movie.videoUrl = "https://cdn.example.invalid/videos/" + std::to_string(2000 + i) + ".mp4";
            list->push_back(movie);
        }
    return JSON::Write(prefs);
}

std::string CurrencyDocument() {
    return R"({"CurrencyHard":0,"CurrencySoft":1250,"CurrencyLike":7,"LikesForLook":31,"Energy":14,"CurrencyHearts":22,)"
           R"("DeliveredLikesCount":3,"EnergyRecoveryTime":"2024-05-01T12:30:00.25Z","LikesRecoveryTime":"0001-01-01T00:00:00"})";
}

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

// A whole Save(): write the document, store it and flush the store to disk.
void BM_SaveCharacters(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "lumora-bench-prefs";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Engine::Application::SetPersistentDataPath(dir.string());
    Engine::Log::SetConsoleEnabled(false);  // Load and Save each log a line
    // The saved looks' pictures exist, so the load keeps every slot.
    std::filesystem::create_directories(dir / "CharacterPreviews");
    for (int index = 0; index < 10; ++index)
        std::ofstream(dir / "CharacterPreviews" / ("Fairy1Pose2_" + std::to_string(index) + ".png")) << "png";
    Engine::SettingsStore::SetString("Characters", CharactersDocument());
    CharactersPrefs prefs;
    prefs.Load();
    for (auto _ : state) prefs.Save();
    Engine::SettingsStore::Close();
    std::filesystem::remove_all(dir);
}

}  // namespace

// Registered by hand: the capture macro does not take template arguments.
const bool registered = [] {
    benchmark::RegisterBenchmark("Write/Characters", BM_Write<CharactersPrefs>, &CharactersDocument)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Read/Characters", BM_Read<CharactersPrefs>, &CharactersDocument)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Write/VideoImages", BM_Write<MovesImagesPrefs>, &MovesImagesDocument)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Read/VideoImages", BM_Read<MovesImagesPrefs>, &MovesImagesDocument)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Write/Currency", BM_Write<CurrencyPrefs>, &CurrencyDocument)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Read/Currency", BM_Read<CurrencyPrefs>, &CurrencyDocument)->Unit(benchmark::kMicrosecond);
    return true;
}();
BENCHMARK(BM_SaveCharacters)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
