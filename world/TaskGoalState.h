#pragma once
// One task goal of the player's tasks: which goal preset it is, how far it
// got, whether its reward was credited, and the preset copy it keeps once its
// task became current.
#include <memory>
#include <optional>
#include <string>

#include "core/AssetRef.h"
#include "world/CachedTaskGoalPreset.h"
#include "world/GameEventType.h"

namespace Project::App {

class TaskGoalState {
public:
    TaskGoalState() = default;
    explicit TaskGoalState(TaskGoalPresetRef ref) : presetRef(ref) {}

    bool IsViewed = false;  // the player has seen its row in the task popup
    int Count = 0;          // qualifying games so far
    bool IsGetReward = false;  // its reward is in the event currency
    TaskGoalPresetRef presetRef;
    std::optional<CachedTaskGoalPreset> cachedPreset;

    // Set when the tasks are built; never saved.
    int Reward = 0;
    GameEventType EventType = GameEventType::None;

    bool IsCached() const { return cachedPreset.has_value(); }
    // -1 while not cached, else the order in which it was cached.
    int CacheId() const { return cacheId; }
    // The frozen copy when cached, else the loaded preset with presetRef's id (null when none has it).
    std::shared_ptr<TaskGoalPreset> GetPreset() const;
    int MaxCount() const;
    bool IsComplete() const { return Count >= MaxCount(); }
    // No game can be played for it: no app data, or no energy left.
    bool IsLock() const;

    // Freezes the preset under the id; a goal cached before keeps both.
    void Cache(int id);
    // Back to a fresh goal; the credit flag and the preset stay.
    void Reset();
    // "<kind> | IsComplete : <bool> | IsCached : <bool>".
    std::string ToString() const;

    template <class V>
    static void JsonMembers(V& v) {
        using S = TaskGoalState;
        v.Member("IsViewed", &S::IsViewed);
        v.Member("Count", &S::Count);
        v.Marked("CacheId", &S::cacheId);
        v.Member("IsGetReward", &S::IsGetReward);
        v.Marked("PresetRef", &S::presetRef);
        v.Marked("CachedPreset", &S::cachedPreset);
    }

private:
    friend class TaskPrefs;  // renumbers the cache ids of old saves
    int cacheId = -1;
};

}  // namespace Project::App
