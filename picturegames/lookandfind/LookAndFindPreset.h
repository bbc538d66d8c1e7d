/*
 * Holds the limits of a round for three difficulties, read from JSON through the JsonMembers
 * visitors. A round asks For with its difficulty and reads the numbers from the entry it returns.
 */
#pragma once
// Time, hint time and number of things to find per difficulty
// ("Presets/MiniGames/LookAndFindPreset").
#include "core/presets/PresetAsset.h"
#include "picturegames/GameDifficulty.h"

namespace Project::App {

class LookAndFindPreset : public Engine::Asset {
public:
    static constexpr bool JsonAsset = true;
    static constexpr const char* Path = "Presets/MiniGames/LookAndFindPreset";

    // The three difficulties start from these same defaults and differ only once other values are
    // set.
    struct DifficultyData {
        float Time = 60;      // seconds of play
        float HintTime = 15;  // seconds a hint stays
        int MaxFindCount = 15;

        template <class V>
        static void JsonMembers(V& v) {
            v.Member("Time", &DifficultyData::Time);
            v.Member("HintTime", &DifficultyData::HintTime);
            v.Member("MaxFindCount", &DifficultyData::MaxFindCount);
        }
    };

    DifficultyData Easy, Medium, Hard;

    // Any value other than Hard or Medium gives Easy. The reference points into this preset, so it
    // must not outlive it.
    const DifficultyData& For(GameDifficulty d) const {
        return d == GameDifficulty::Hard ? Hard : d == GameDifficulty::Medium ? Medium : Easy;
    }

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("Easy", &LookAndFindPreset::Easy);
        v.Member("Medium", &LookAndFindPreset::Medium);
        v.Member("Hard", &LookAndFindPreset::Hard);
    }
};

}  // namespace Project::App
