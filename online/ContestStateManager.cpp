/*
 * Copies backend replies about the contest into the shared statics and the saved contest prefs.
 * UpdateState brings in the phase, dates and contest type, and the posted check compares against
 * that saved type. GetLikesDiff makes sure an entry id is held, then sets the hearts from the
 * stats reply against the stored count. The statics keep their earlier values until a reply's
 * callback runs.
 */
#include "online/ContestStateManager.h"

#include <algorithm>

#include "backend/LumoraWebRequest.h"
#include "core/PrefsData.h"
#include "engine/Log.h"

namespace Project::App {

namespace {
// Null without a live PrefsData, so each caller tests the pointer before it reads or writes.
FashionContestPrefs* ContestPrefs() { return PrefsData::IsAlive() ? &PrefsData::Instance()->FashionContest() : nullptr; }
}  // namespace

void ContestStateManager::Init() {
    CurrentState = ContestStateType::None;
    IsPlayerInContest = false;
    IsEnteredContestInCurrentSession = false;
    playerId = -1;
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
            if (auto* prefs = ContestPrefs()) {
                prefs->DateEnd = state.dateEnd;
                prefs->DateStart = state.dateStart;
                // A number that names no contest leaves the earlier Type in place, though the
                // dates above are already replaced.
                if (auto type = ContestTypeOfNumber(state.ContestAppName)) prefs->Type = *type;
                else if (!state.ContestAppName.empty())
                    Engine::Log::Warning("ContestAppName = " + state.ContestAppName + " names no contest");
                prefs->Save();
            }
            // The callback still sees the flags as they were before this reply.
            if (callback) callback(CurrentState);
            IsPlayerInContest = state.isContest;
            // Has to come after prefs->Type is assigned, because it marks whichever contest Type
            // names at that moment as the posted one.
            if (state.isContest) SetFeyPostedStatus(false);
        },
        [callback](const std::string&) {
            CurrentState = ContestStateType::Error;
            if (callback) callback(CurrentState);
        });
}

bool ContestStateManager::IsFairyPosted() {
    auto* prefs = ContestPrefs();
    return prefs && prefs->Type == prefs->FairyPostedInContestType;
}

void ContestStateManager::SetFeyPostedStatus(bool) {
    auto* prefs = ContestPrefs();
    // Already marked for this contest: skips a needless save, as UpdateState gets here on every
    // reply with isContest set.
    if (!prefs || prefs->FairyPostedInContestType == prefs->Type) return;
    prefs->FairyPostedInContestType = prefs->Type;
    prefs->Save();
}

void ContestStateManager::GetLikesDiff(std::function<void(int)> callback) {
    if (playerId != -1) return GetDiff(std::move(callback));
    GetMyId([callback] { GetDiff(callback); });
}

void ContestStateManager::GetMyId(std::function<void()> callback) {
    Utils::LumoraWebRequest::Instance()->GetFashionContestMyId(
        [callback](int id) {
            playerId = id;
            if (callback) callback();
        },
        [callback](const std::string&) {
            // 0 differs from the -1 of "not asked", so the next GetLikesDiff goes straight to
            // GetDiff.
            playerId = 0;
            if (callback) callback();
        });
}

void ContestStateManager::GetDiff(std::function<void(int)> callback) {
    // Copied so that the request and the stored count it is compared with concern the same entry,
    // even if playerId changes before the reply.
    const int id = playerId;
    Utils::LumoraWebRequest::Instance()->GetFashionContestStats(
        id,
        [callback, id](const FashionContestStatsItem& stats) {
            auto* prefs = ContestPrefs();
            // 12 hearts against 9 stored give 3; 7 against 9 give 0, not -2. With nothing stored
            // the full count is the gain.
            int diff = std::max(0, stats.heartsCount - (prefs ? prefs->GetLikesCount(id) : 0));
            if (callback) callback(diff);
        },
        [callback](const std::string&) {
            if (callback) callback(0);
        });
}

void ContestSequenceValidator::Init() { Initialized = true; }

}  // namespace Project::App
