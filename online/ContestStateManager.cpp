#include "online/ContestStateManager.h"

#include "backend/LumoraWebRequest.h"

namespace Project::App {

void ContestStateManager::Init() {
    CurrentState = ContestStateType::None;
    IsEnteredContestInCurrentSession = false;
    UpdateState(nullptr);
}

void ContestStateManager::UpdateState(std::function<void(ContestStateType)> callback) {
    Utils::LumoraWebRequest::Instance()->GetFashionContestIsContest(
        [callback](const std::string&) {
            CurrentState = ContestStateType::None;
            if (callback) callback(CurrentState);
        },
        [callback](const std::string&) {
            CurrentState = ContestStateType::Error;
            if (callback) callback(CurrentState);
        });
}

void ContestSequenceValidator::Init() { Initialized = true; }

}  // namespace Project::App
