// libFuzzer target over the saved-state reader. The first byte picks a saved
// class, the rest is its stored document. Whatever the reader accepts must
// write back to a document that reads again without error and writes the
// same text; whatever it rejects must fail with JsonError and nothing else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>

#include "backend/Json.h"
#include "backend/TextureWebItem.h"
#include "character/CharactersPrefs.h"
#include "core/prefs/BonusesPrefs.h"
#include "core/prefs/CacheControllerPrefs.h"
#include "core/prefs/ClothesPrefs.h"
#include "core/prefs/CounterPrefs.h"
#include "core/prefs/CurrencyPrefs.h"
#include "core/prefs/DailyRewardsPrefs.h"
#include "core/prefs/FindDifferencesPrefs.h"
#include "core/prefs/GamesItemsPrefs.h"
#include "core/prefs/MovesImagesPrefs.h"
#include "core/prefs/PurchasedItemsPrefs.h"
#include "core/prefs/SettingsPrefs.h"
#include "core/prefs/TutorialPrefs.h"
#include "core/presets/DefaultSettingsPreset.h"
#include "online/FashionContestPrefs.h"
#include "online/FashionContestSequencePrefs.h"
#include "world/ImprovementType.h"
#include "world/TaskPrefs.h"

using namespace Project::App;
using Project::Utils::JSON;
using Project::Utils::JsonError;

namespace {

// Compares texts rather than objects, so T needs no equality operator, only a default constructor
// and support in JSON for reading and writing.
template <class T>
void Check(std::string_view text) {
    T first{};
    try {
        JSON::PopulateObject(text, first);
    } catch (const JsonError&) {
        // Only JsonError is caught; another exception leaves Check and ends the run as a crash.
        // Whatever was filled into the object before the error is dropped.
        return;  // rejected: the caller logs it and starts from defaults
    }
    const std::string written = JSON::Write(first);
    // A fresh object, so nothing reaches it except what the written text carries.
    T second{};
    try {
        JSON::PopulateObject(written, second);
    } catch (const JsonError& e) {
        std::fprintf(stderr, "written document does not read back: %s\n%s\n", e.what(), written.c_str());
        std::abort();
    }
    // Measured against the first written text, not the input, which may differ in spacing or key
    // order and still be valid.
    const std::string again = JSON::Write(second);
    if (again != written) {
        std::fprintf(stderr, "round trip changed the document:\n%s\n%s\n", written.c_str(), again.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // A view into the fuzzer's buffer without a copy. An input of one byte gives an empty
    // document.
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    // The divisor must equal the number of cases, or some classes are never picked or some bytes
    // check nothing. Byte 40 gives 40 % 19 = 2, the TutorialPrefs. Changing it also changes which
    // class the inputs already collected are read as.
    switch (data[0] % 19) {
        case 0: Check<SettingsPrefs>(text); break;
        case 1: Check<CharactersPrefs>(text); break;
        case 2: Check<TutorialPrefs>(text); break;
        case 3: Check<MovesImagesPrefs>(text); break;
        case 4: Check<GamesItemsPrefs>(text); break;
        case 5: Check<BonusesPrefs>(text); break;
        case 6: Check<CounterPrefs>(text); break;
        case 7: Check<FindDifferencesPrefs>(text); break;
        case 8: Check<DailyRewardsPrefs>(text); break;
        case 9: Check<ClothesPrefs>(text); break;
        case 10: Check<PurchasedItemsPrefs>(text); break;
        case 11: Check<FashionContestPrefs>(text); break;
        case 12: Check<FashionContestSequencePrefs>(text); break;
        case 13: Check<TaskPrefs>(text); break;
        case 14: Check<CurrencyPrefs>(text); break;
        case 15: Check<CacheControllerPrefs>(text); break;
        case 16: Check<DefaultSettingsPreset>(text); break;
        case 17: Check<Project::Utils::TextureWebItem>(text); break;
        // A bare map with enum keys, read as the whole document with no class around it.
        case 18: Check<std::map<ImprovementType, int>>(text); break;
    }
    return 0;
}
