#pragma once
// A find-the-differences set: two pictures of one scene, the places where
// they differ and the settings of each difficulty. Local sets are preset
// files packed with the app; downloaded sets are FindDifferencesWebPreset.
#include <functional>
#include <memory>
#include <vector>

#include "core/AssetRef.h"
#include "engine/Math.h"

namespace Engine {
class Sprite;
}

namespace Project::App {

struct DifficultyData {
    int MaxDifferencesCount = 0;  // found to win
    int MaxMissClickCount = 0;    // carried with the data; the game does not use it
    int Time = 0;                 // seconds

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("MaxDifferencesCount", &DifficultyData::MaxDifferencesCount);
        v.Member("MaxMissClickCount", &DifficultyData::MaxMissClickCount);
        v.Member("Time", &DifficultyData::Time);
    }
};

struct DifferencesData {
    Engine::Vector2 Pos;       // centre, in the picture's local space as authored
    Engine::Vector2 SizeDelta;  // the picture's size when Pos was authored (x scales Pos)
    float Scale = 1;           // the marker's scale

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("Pos", &DifferencesData::Pos);
        v.Member("SizeDelta", &DifferencesData::SizeDelta);
        v.Member("Scale", &DifferencesData::Scale);
    }
};

class FindDifferencesBasePreset {
public:
    using SpritePtr = std::shared_ptr<Engine::Sprite>;
    using SpriteCallback = std::function<void(SpritePtr)>;

    DifficultyData Easy, Medium, Hard;
    std::vector<DifferencesData> Differences;

    virtual ~FindDifferencesBasePreset() = default;
    // Shown at once while the full pictures load.
    virtual SpritePtr GetPreview1() = 0;
    virtual SpritePtr GetPreview2() = 0;
    // The full pictures; the callback runs when the load ends (null after a failure).
    virtual void GetImage1(SpriteCallback callback) = 0;
    virtual void GetImage2(SpriteCallback callback) = 0;
    virtual void ReleaseImages() = 0;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("Easy", &FindDifferencesBasePreset::Easy);
        v.Member("Medium", &FindDifferencesBasePreset::Medium);
        v.Member("Hard", &FindDifferencesBasePreset::Hard);
        v.Member("Differences", &FindDifferencesBasePreset::Differences);
    }
};

// A set packed with the app ("Presets/MiniGames/FindDifferences/...").
class FindDifferencesPreset : public Engine::Asset, public FindDifferencesBasePreset {
public:
    static constexpr bool JsonAsset = true;

    SpriteRef Preview1, Preview2, Image1, Image2;

    SpritePtr GetPreview1() override { return Preview1.GetAsset(); }
    SpritePtr GetPreview2() override { return Preview2.GetAsset(); }
    void GetImage1(SpriteCallback callback) override { Image1.GetAssetAsync(std::move(callback)); }
    void GetImage2(SpriteCallback callback) override { Image2.GetAssetAsync(std::move(callback)); }
    void ReleaseImages() override {
        Image1.Dispose();
        Image2.Dispose();
    }

    template <class V>
    static void JsonMembers(V& v) {
        FindDifferencesBasePreset::JsonMembers(v);
        v.Member("Preview1", &FindDifferencesPreset::Preview1);
        v.Member("Preview2", &FindDifferencesPreset::Preview2);
        v.Member("Image1", &FindDifferencesPreset::Image1);
        v.Member("Image2", &FindDifferencesPreset::Image2);
    }
};

}  // namespace Project::App
