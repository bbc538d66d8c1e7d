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
    static inline bool IsEnteredContestInCurrentSession = false;
    // Runs once before the first scene is loaded.
    static void Init();
    // Calls back exactly once per call.
    static void UpdateState(std::function<void(ContestStateType)> callback);
};

// Checks the scripted first contest entry after the first scene exists.
class ContestSequenceValidator {
public:
    static void Init();
    static inline bool Initialized = false;
};

}  // namespace Project::App
