#pragma once
// The connectivity probe.
#include "core/Singletons.h"

namespace Project::Utils {

class CheckInternetService : public Core::DontDestroyMonoSingleton<CheckInternetService> {};

}  // namespace Project::Utils
