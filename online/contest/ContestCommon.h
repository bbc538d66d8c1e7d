#pragma once
// What the contest's screens and popups share: the registered popups, the
// saved contest document, the way back to the room, the rewards table of a
// contest and the contest's colours.
#include <string>

#include "core/PrefsData.h"
#include "core/popups/PopupManager.h"
#include "engine/Math.h"

namespace Project::App::Contest {

inline const Engine::Color kPink{1.0f, 0.55f, 0.75f, 1};
inline const Engine::Color kGold{1.0f, 0.8f, 0.35f, 1};
inline const Engine::Color kSilver{0.78f, 0.82f, 0.92f, 1};
inline const Engine::Color kBronze{0.92f, 0.62f, 0.42f, 1};
inline const Engine::Color kLilac{0.86f, 0.78f, 0.98f, 1};

// The scene's popup of exactly that class, or none.
template <class T>
T* Registered() {
    auto* popups = PopupManager::Existing();
    return popups ? popups->GetRegisteredPopup<T>() : nullptr;
}

inline FashionContestPrefs* Prefs() { return PrefsData::IsAlive() ? &PrefsData::Instance()->FashionContest() : nullptr; }

// Logs "OnBtnMenu" and goes back to the last room.
void LeaveToRoom();
// The rewards table of the contest with that number ("Contest" + number).
void ShowRewards(const std::string& contestNumber);

}  // namespace Project::App::Contest
