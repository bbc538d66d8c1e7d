// libFuzzer target over the two forms a look arrives in from outside: a
// networked fairy's creation data (first byte even) and a look's saved-state
// JSON, as a contest entry or the cloud copy carry it (first byte odd).
// Whatever comes in, the look that comes out wears only what the catalogue
// offers, with indices in range, and its exchange form reads back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "backend/Json.h"
#include "backend/SaveWebUserData.h"
#include "character/LookCatalogue.h"
#include "engine/Log.h"

using namespace Project::App;
using Engine::NetworkValue;
using Project::Utils::JSON;
using Project::Utils::SaveWebUserData;

namespace {

// Built once on the first call and shared by every input, so all runs are judged against the same
// small set. Jewels j0 to j5 carry types 0 to 5. Makeup exists only for parts 0, 2, 4 and 6, so
// looks that name an odd part test the case of a part with nothing to offer.
const LookCatalogue& Catalogue() {
    static const LookCatalogue catalogue = [] {
        LookCatalogue c;
        JewelriesPreset jewels;
        for (int type = 0; type <= 5; ++type) {
            JewelriesPreset::JewelryGroup group;
            group.Type = static_cast<JewelryType>(type);
            auto item = std::make_shared<JewelriesPreset::JewelryItem>();
            item->Item.Guid = "j" + std::to_string(type);
            group.Items.push_back(item);
            jewels.Groups.push_back(group);
        }
        c.AddJewels(jewels);
        for (int part = 0; part <= 7; part += 2) {
            auto preset = std::make_shared<MakeupPreset>();
            preset->Type = static_cast<PartType>(part);
            MakeupTextureData t;
            t.Texture.Guid = "t" + std::to_string(part);
            preset->Textures.push_back(t);
            c.AddMakeup(preset);
        }
        // The counts are exclusive bounds: hair indices 0 to 2 and nail shapes 0 and 1 pass
        // CheckWearable.
        c.HairsCount = 3;
        c.NailMeshesCount = 2;
        // Runs once with the catalogue, which is an argument to both readers and so is ready, with
        // the console quiet, before the first look is read.
        Engine::Log::SetConsoleEnabled(false);
        return c;
    }();
    return catalogue;
}

// Reads creation data from bytes: one tag byte per value, then its payload.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
    // Holds at most 11 values, and fewer when the bytes run out first: a count byte of 14 asks for
    // 14 % 12 = 2.
    NetworkValue::Array Array(int depth) {
        NetworkValue::Array out;
        size_t n = Byte() % 12;
        for (size_t i = 0; i < n && p_ < end_; ++i) out.push_back(Value(depth));
        return out;
    }

private:
    // Past the end it gives 0 instead of reading on, so a value cut off in the middle is filled up
    // with zeros.
    uint8_t Byte() { return p_ < end_ ? *p_++ : 0; }
    // Takes the four bytes highest first and copies the bits unchanged, so NaN and the infinities
    // can come out too.
    float Float() {
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits = bits << 8 | Byte();
        float f;
        static_assert(sizeof f == sizeof bits);
        __builtin_memcpy(&f, &bits, sizeof f);
        return f;
    }
    std::string Text() {
        // Short texts, often the catalogue's own ids.
        static const char* known[] = {"j0", "j1", "j4", "t0", "t2", "t6", "Body", "_Color", "_Color1", ""};
        // A byte below 64 picks a known text: 13 gives index 3, "t0". From 64 up the text is
        // spelled from raw bytes, 0 to 15 of them: 70 takes the next 6.
        uint8_t n = Byte();
        if (n < 64) return known[n % 10];
        std::string s;
        for (int i = n % 16; i > 0; --i) s.push_back(static_cast<char>(Byte()));
        return s;
    }
    NetworkValue Value(int depth) {
        switch (Byte() % 8) {
            case 0: return nullptr;
            // Read as signed so that negative indices turn up: byte 255 becomes -1.
            case 1: return static_cast<int>(static_cast<int8_t>(Byte()));
            case 2: return Float();
            case 3: return Text();
            case 4: return Engine::Color(Float(), Float(), Float(), Float());
            case 5: return Engine::Vector3(Float(), Float(), Float());
            // Bounds the recursion: arrays nest at most three deep inside the outer one, and below
            // that the same tag gives a plain 0.
            case 6: return depth < 3 ? NetworkValue(Array(depth + 1)) : NetworkValue(0);
            default: return Byte() % 2 == 0;
        }
    }
    const uint8_t* p_;
    const uint8_t* end_;
};

// Prints the look before aborting, because abort is what makes libFuzzer keep the input as a
// crash.
[[noreturn]] void Fail(const char* what, const CharacterAppearanceData& look) {
    std::fprintf(stderr, "%s\n%s\n", what, JSON::Write(look).c_str());
    std::abort();
}

void CheckWearable(const CharacterAppearanceData& look) {
    const auto& c = Catalogue();
    for (const auto& [type, jewel] : look.JewelryItems) {
        // The id must exist and its type must match the slot it is worn in: j2 under the slot of
        // type 3 fails even though j2 is offered.
        auto it = c.Jewels.find(jewel.Item.Guid);
        if (it == c.Jewels.end() || it->second.Type != type) Fail("a jewel the catalogue does not offer", look);
    }
    for (const auto& [part, state] : look.MakeupByType) {
        auto it = c.Makeup.find(part);
        if (it == c.Makeup.end() || !it->second->FindTexture(state.TextureData.Texture.Guid))
            Fail("a makeup texture the catalogue does not offer", look);
    }
    if (look.HairsIndex < 0 || look.HairsIndex >= c.HairsCount) Fail("hair index out of range", look);
    if (look.NailsMeshId < 0 || look.NailsMeshId >= c.NailMeshesCount) Fail("nail shape out of range", look);
}

// The look goes out under the nick "n" and is read back against the same catalogue; both the nick
// and the look must survive.
void CheckRoundTrip(const CharacterAppearanceData& look) {
    std::string nick;
    auto again = SaveWebUserData::DeserializeAppearance(SaveWebUserData::SerializeAppearance(look, "n"), Catalogue(), &nick);
    // Compared through the exchange form itself: NaN colours never compare equal as numbers.
    auto a = JSON::Write(look.ObjectsColors) + JSON::Write(look.MakeupByType) + JSON::Write(look.JewelryItems);
    auto b = JSON::Write(again.ObjectsColors) + JSON::Write(again.MakeupByType) + JSON::Write(again.JewelryItems);
    if (a != b || nick != "n" || again.HairsIndex != look.HairsIndex || again.NailsMeshId != look.NailsMeshId ||
        again.ClothesSetProductId != look.ClothesSetProductId)
        Fail("the exchange form does not read back to the same look", look);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    CharacterAppearanceData look;
    if (data[0] % 2 == 0) {
        Reader reader(data + 1, size - 1);
        std::string nick;
        look = SaveWebUserData::DeserializeAppearance(reader.Array(0), Catalogue(), &nick);
    } else {
        look = ReadOutsideLook(std::string(reinterpret_cast<const char*>(data + 1), size - 1), Catalogue(), "fuzz");
    }
    // Comes first so that a piece the catalogue lacks is reported as such, not as a mismatch in
    // the round trip.
    CheckWearable(look);
    CheckRoundTrip(look);
    return 0;
}
