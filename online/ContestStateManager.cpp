#include "online/ContestStateManager.h"

#include "backend/LumoraWebRequest.h"
#include "engine/Log.h"

namespace Project::App {

void ContestStateManager::Init() {
    CurrentState = ContestStateType::None;
    IsEnteredContestInCurrentSession = false;
    UpdateState(nullptr);
}

void ContestStateManager::UpdateState(std::function<void(ContestStateType)> callback) {
    Utils::LumoraWebRequest::Instance()->GetFashionContestIsContest(
        [callback](const FashionContestTopItem& state) {
            // Only the backend says when a contest is over.
            if (state.isExpired) CurrentState = ContestStateType::Completed;
            else if (state.isContest || state.anyContest) CurrentState = ContestStateType::InProgress;
            else CurrentState = ContestStateType::None;
            Engine::Log::Info("CurrentState = " + Utils::EnumToString(CurrentState));
            if (callback) callback(CurrentState);
        },
        [callback](const std::string&) {
            CurrentState = ContestStateType::Error;
            if (callback) callback(CurrentState);
        });
}

void ContestSequenceValidator::Init() { Initialized = true; }

}  // namespace Project::App
