#pragma once
#include "backend/Json.h"
#include "world/ImprovementType.h"

namespace Project::App {

// A number of bonuses of one kind.
struct RewardData {
    ImprovementType Type = ImprovementType::HINT;
    int Count = 0;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("Type", &RewardData::Type);
        v.Member("Count", &RewardData::Count);
    }
};

}  // namespace Project::App
