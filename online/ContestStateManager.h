#pragma once
// The contest state shared by the screens that show or enter the contest.
#include <functional>

#include "backend/Json.h"

namespace Project::App {

enum class ContestStateType { None = 0, InProgress = 1, Completed = 2, Error = 3 };
LUMORA_ENUM_NAMES(ContestStateType, None, InProgress, Completed, Error)

class ContestStateManager {
public:
    static inline ContestStateType CurrentState = ContestStateType::None;
    // isContest of the last successful state reply.
    static inline bool IsPlayerInContest = false;
    static inline bool IsEnteredContestInCurrentSession = false;
    // The player's own entry id once the likes difference asked for it; -1 = not asked yet.
    static inline int playerId = -1;

    // Runs once before the first scene is loaded.
    static void Init();
    // Calls back exactly once per call (the callback may be empty).
    static void UpdateState(std::function<void(ContestStateType)> callback);
    // The player's look is posted in the current contest.
    static bool IsFairyPosted();
    // Makes the player count as posted in the current contest (the value is not consulted).
    static void SetFeyPostedStatus(bool value);
    // The likes the player's own entry gained since its count was last stored; 0 on any failure.
    static void GetLikesDiff(std::function<void(int)> callback);
    static void GetMyId(std::function<void()> callback);
    static void GetDiff(std::function<void(int)> callback);
};

// Checks the scripted first contest entry after the first scene exists.
class ContestSequenceValidator {
public:
    static void Init();
    static inline bool Initialized = false;
};

}  // namespace Project::App
