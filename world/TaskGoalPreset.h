#pragma once
// Task goals: which mini-game must be played, how and how many times
// ("Presets/Tasks/Goals"). A goal file names its class in "Class"
// (TaskGoalMiniGamePreset, TaskGoalDobblePreset, TaskGoalFairyGamePreset);
// without it the file is a plain TaskGoalPreset.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "character/FeyType.h"
#include "core/presets/PresetAsset.h"
#include "world/GameEventType.h"
#include "world/MiniGameDifficulty.h"

namespace Project::App {

// Match3_1 and Match3_2 are retired kinds.
enum class TaskGoalType {
    Gomoku = 0,
    Memo = 1,
    FindDifferences = 2,
    Dobble = 3,
    Match3_1 = 4,
    Puzzle = 5,
    Painting = 6,
    Salon = 7,
    Match3_2 = 8,
    Match3 = 9,
    Match3D = 10,
    LookAndFind = 11,
};
LUMORA_ENUM_NAMES(TaskGoalType, Gomoku, Memo, FindDifferences, Dobble, Match3_1, Puzzle, Painting, Salon, Match3_2,
                  Match3, Match3D, LookAndFind)

// Dobble deck sizes; ANY only in goals.
enum class DobbleToweSize { SMALL = 0, MEDIUM = 1, BIG = 2, ANY = 999 };
LUMORA_ENUM_NAMES(DobbleToweSize, SMALL, MEDIUM, BIG, ANY)

namespace detail {
// One step of a goal's identity, in wrapping 32-bit arithmetic: the ids are
// stored in saves, so the formula must never change.
inline int32_t HashStep(int32_t hash, int32_t value) {
    return static_cast<int32_t>((static_cast<uint32_t>(hash) * 397u) ^ static_cast<uint32_t>(value));
}
}  // namespace detail

class TaskGoalPreset : public Engine::Asset {
public:
    static constexpr bool JsonAsset = true;

    std::string OverrideDeskKey;
    int PresetNumber = 1;         // tells apart presets that are otherwise equal
    int OrderIdForTaskCycle = 0;  // match-3 goals: their slot among the 16 of a cycle
    TaskGoalType Type = TaskGoalType::Gomoku;
    GameEventType EventType = GameEventType::None;
    int Count = 1;  // qualifying games needed

    virtual int ID() const {
        int32_t h = TypeHashCode();
        h = detail::HashStep(h, PresetNumber);
        h = detail::HashStep(h, Count);
        h = detail::HashStep(h, static_cast<int32_t>(EventType));
        return h;
    }
    virtual int TypeHashCode() const { return static_cast<int>(Type); }
    // "task_goal_<kind>", with "_count_<n>" unless one game is enough.
    virtual std::string BaseDeskKey() const;
    // The text of DeskKey in the current language; empty while there is no localization.
    virtual std::string LocalizedDesk() const;
    virtual bool Equals(const TaskGoalPreset& other) const { return ID() == other.ID(); }

    // Every goal kind, in order.
    static const std::vector<TaskGoalType>& GoalsTypes();
    std::string DeskKey() const { return OverrideDeskKey.empty() ? BaseDeskKey() : OverrideDeskKey; }
    // The kind's name cut before its first "_" (Match3_1 is Match3).
    std::string TypeStr() const;
    // The goal's slot in a cycle of its event; -1 when it never takes one.
    int GetCycleId() const;

    // Sets Type (and for match-3 goals PresetNumber and OrderIdForTaskCycle)
    // from the asset name, "<Kind>Goal <number>": saved copies of goals made
    // under retired kinds come back as today's.
    void RederiveKindFromName();

    template <class V>
    static void JsonMembers(V& v) {
        using P = TaskGoalPreset;
        v.Member("OverrideDeskKey", &P::OverrideDeskKey);
        v.Member("PresetNumber", &P::PresetNumber);
        v.Member("OrderIdForTaskCycle", &P::OrderIdForTaskCycle);
        v.Member("Type", &P::Type);
        v.Member("EventType", &P::EventType);
        v.Member("Count", &P::Count);
        // A saved copy keeps its asset name: the kind is read back from it.
        v.Member("name", &Engine::Asset::name);
        v.Getter("ID", &P::ID);
        v.Getter("DeskKey", &P::DeskKey);
        v.Getter("LocalizedDesk", &P::LocalizedDesk);
        v.Getter("TypeStr", &P::TypeStr);
        v.Getter("GetCycleId", &P::GetCycleId);
    }
};

class TaskGoalMiniGameBasePreset : public TaskGoalPreset {
public:
    int LevelId = -1;  // 0-based; -1 = any level
    bool IsNeedWin = false;
    bool CanUseHints = true;
    bool CanUseOvertime = true;
    bool CanUseExtraMoves = true;
    MiniGameDifficulty Difficulty = MiniGameDifficulty::Easy;

    int ID() const override {
        int32_t h = TaskGoalPreset::ID();
        h = detail::HashStep(h, static_cast<int32_t>(Difficulty));
        h = detail::HashStep(h, IsNeedWin ? 1 : 0);
        h = detail::HashStep(h, CanUseHints ? 1 : 0);
        h = detail::HashStep(h, CanUseOvertime ? 1 : 0);
        h = detail::HashStep(h, CanUseExtraMoves ? 1 : 0);
        h = detail::HashStep(h, LevelId);
        return h;
    }
    // Adds the difficulty and the rules: "_hard", "_win", "_no_hint", "_no_overtime", "_no_moves", "_lvl".
    std::string BaseDeskKey() const override;
    // The text with the 1-based level as "{0}".
    std::string LocalizedDesk() const override;

    template <class V>
    static void JsonMembers(V& v) {
        using P = TaskGoalMiniGameBasePreset;
        TaskGoalPreset::JsonMembers(v);
        v.Member("LevelId", &P::LevelId);
        v.Member("IsNeedWin", &P::IsNeedWin);
        v.Member("CanUseHints", &P::CanUseHints);
        v.Member("CanUseOvertime", &P::CanUseOvertime);
        v.Member("CanUseExtraMoves", &P::CanUseExtraMoves);
        v.Member("Difficulty", &P::Difficulty);
    }
};

class TaskGoalMiniGamePreset : public TaskGoalMiniGameBasePreset {};

class TaskGoalDobblePreset : public TaskGoalMiniGameBasePreset {
public:
    DobbleToweSize ToweSize = DobbleToweSize::ANY;

    int ID() const override {
        return detail::HashStep(TaskGoalMiniGameBasePreset::ID(), static_cast<int32_t>(ToweSize));
    }
    std::string BaseDeskKey() const override;

    template <class V>
    static void JsonMembers(V& v) {
        TaskGoalMiniGameBasePreset::JsonMembers(v);
        v.Member("ToweSize", &TaskGoalDobblePreset::ToweSize);
    }
};

// Counts only won games.
class TaskGoalFairyGamePreset : public TaskGoalPreset {
public:
    FeyType FairyType = FeyType::ANY;

    int ID() const override { return detail::HashStep(TaskGoalPreset::ID(), static_cast<int32_t>(FairyType)); }
    std::string BaseDeskKey() const override;

    template <class V>
    static void JsonMembers(V& v) {
        TaskGoalPreset::JsonMembers(v);
        v.Member("FairyType", &TaskGoalFairyGamePreset::FairyType);
    }
};

// Goal files name their class.
template <>
struct PresetFactory<TaskGoalPreset> {
    static std::shared_ptr<TaskGoalPreset> Create(const Utils::JsonValue& document);
};

}  // namespace Project::App
