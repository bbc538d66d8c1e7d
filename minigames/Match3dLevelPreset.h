#pragma once
// One match-3D level ("Presets/MiniGames/Match3d/Levels").
#include <string>
#include <vector>

#include "core/presets/PresetAsset.h"

namespace Project::App {

class Match3dLevelPreset : public Engine::Asset {
public:
    static constexpr bool JsonAsset = true;

    int LevelNumber = 1;  // its number on the map and its identity
    int Score = 2;        // 0: the pair count
    float Time = 10;      // seconds on the countdown
    int Pairs = 2;
    int TimeToScore = 0;  // divisor of the extra score
    std::vector<std::string> PairNames;  // mesh names that must be among the spawned pairs
    float ActivateMultiplierTime = 0;
    float MultiplierDuration = 0;
    int MaxMultiplier = 0;

    template <class V>
    static void JsonMembers(V& v) {
        using P = Match3dLevelPreset;
        v.Member("LevelNumber", &P::LevelNumber);
        v.Member("Score", &P::Score);
        v.Member("Time", &P::Time);
        v.Member("Pairs", &P::Pairs);
        v.Member("TimeToScore", &P::TimeToScore);
        v.Member("PairNames", &P::PairNames);
        v.Member("ActivateMultiplierTime", &P::ActivateMultiplierTime);
        v.Member("MultiplierDuration", &P::MultiplierDuration);
        v.Member("MaxMultiplier", &P::MaxMultiplier);
    }
};

}  // namespace Project::App
