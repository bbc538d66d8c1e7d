// Writing and reading saved-state documents: a content list of N records (the
// largest documents the game keeps) and a look with colour maps, plus parsing a
// flat object of N members, which must stay linear.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "backend/Json.h"

using Project::Utils::JSON;

namespace {

// An aggregate that MakeList fills by position, so the order of the fields matters there.
// JsonMembers pairs each JSON name with a member pointer, and one list serves both writing and
// reading.
struct Record {
    int id = 0;
    std::string title;
    std::string url;
    bool horizontal = false;
    int LevelId = -1;
    float progress = 0;
    template <class V>
    static void JsonMembers(V& v) {
        v.Member("id", &Record::id);
        v.Member("title", &Record::title);
        v.Member("url", &Record::url);
        v.Member("horizontal", &Record::horizontal);
        v.Member("LevelId", &Record::LevelId);
        v.Member("progress", &Record::progress);
    }
};

struct ContentList {
    std::vector<Record> Items;
    template <class V>
    static void JsonMembers(V& v) {
        v.Member("Items", &ContentList::Items);
    }
};

struct Renderer {
    std::map<std::string, Engine::Color> ByProperty;
    template <class V>
    static void JsonMembers(V& v) {
        v.Member("ByProperty", &Renderer::ByProperty);
    }
};

// Colours sit two maps deep, first by renderer and then by property, so a look exercises nested
// objects where the content list exercises a long array.
struct Look {
    int HairsIndex = 0;
    Engine::Color NailsMeshColor;
    std::map<std::string, Renderer> ObjectsColors;
    template <class V>
    static void JsonMembers(V& v) {
        v.Member("HairsIndex", &Look::HairsIndex);
        v.Member("NailsMeshColor", &Look::NailsMeshColor);
        v.Member("ObjectsColors", &Look::ObjectsColors);
    }
};

ContentList MakeList(int n) {
    ContentList list;
    // Record 7 becomes "Episode 7" with horizontal false, LevelId 7 and progress 0.07. Titles and
    // addresses grow with the digits of i, so the document grows slightly faster than n.
    for (int i = 0; i < n; ++i)
        list.Items.push_back({i, "Episode " + std::to_string(i), "https://example.invalid/v/" + std::to_string(i),
                              i % 2 == 0, i, i * 0.01f});
    return list;
}

// Twenty renderers with five properties each make 100 colours. The first property of a renderer
// creates its entry, and the other fields keep their defaults.
Look MakeLook() {
    Look look;
    for (int r = 0; r < 20; ++r)
        for (const char* p : {"_Color", "_Color1", "_Color2", "_Color3", "_Color4"})
            look.ObjectsColors["Renderer" + std::to_string(r)].ByProperty[p] = Engine::Color(0.1f * r, 0.5f, 0.25f, 1);
    return look;
}

void BM_WriteList(benchmark::State& state) {
    const auto list = MakeList(static_cast<int>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        auto text = JSON::Write(list);
        // Every round writes the same list, so the last size stands for all of them and can be
        // multiplied by the iteration count after the loop.
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_WriteList)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ReadList(benchmark::State& state) {
    const auto text = JSON::Write(MakeList(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        // A fresh list each round keeps records from an earlier read out of the next one. Its
        // construction and destruction are part of the measured time.
        ContentList list;
        JSON::PopulateObject(text, list);
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
}
BENCHMARK(BM_ReadList)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_LookRoundTrip(benchmark::State& state) {
    const auto look = MakeLook();
    for (auto _ : state) {
        // Writing and reading are timed together, so a slowdown here does not tell which of the
        // two caused it.
        Look copy = JSON::Read<Look>(JSON::Write(look));
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_LookRoundTrip)->Unit(benchmark::kMicrosecond);

// A reply with many members (a large user-data map, a hostile server) must
// cost time in proportion to its size.
void BM_ParseWideObject(benchmark::State& state) {
    // The text is built before timing starts; for N = 2 it is {"k0":"v","k1":"v"}, with a comma
    // before every member but the first. All keys differ, so the map ends up with N entries.
    std::string text = "{";
    for (int i = 0; i < state.range(0); ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":\"v\"";
    text += "}";
    for (auto _ : state) {
        auto map = JSON::Read<std::map<std::string, std::string>>(text);
        benchmark::DoNotOptimize(map);
    }
    // Complexity() fits a growth curve over the three sizes and needs N from each run to do so.
    // Filling a std::map adds a logarithmic factor of its own to the parsing.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseWideObject)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_WriteWideMap(benchmark::State& state) {
    std::map<std::string, int> map;
    // The map orders its keys as text, so k10 comes before k2. Filling it stays outside the timed
    // loop.
    for (int i = 0; i < state.range(0); ++i) map["k" + std::to_string(i)] = i;
    for (auto _ : state) {
        auto text = JSON::Write(map);
        benchmark::DoNotOptimize(text);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WriteWideMap)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
