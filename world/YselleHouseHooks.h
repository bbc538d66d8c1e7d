#pragma once
// The Yselle house starts the room's look-and-find through this hook; the
// look-and-find game sets it when it registers. Unset, the house only logs.
#include <functional>

namespace Project::App::YselleHouseHooks {
inline std::function<bool()> startLookAndFind;
}  // namespace Project::App::YselleHouseHooks
