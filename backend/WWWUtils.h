#pragma once
// Texture and video downloads with the cache, and server time.
#include "core/Singletons.h"

namespace Project::Utils {

class WWWUtils : public Core::MonoSingleton<WWWUtils> {
public:
    using AppSingletonMarker = Core::AppSingletonAttribute;
    // Asks the time service for the current time; the downloads come with the web client.
    void RequestServerTime() { timeRequested_ = true; }
    bool TimeRequested() const { return timeRequested_; }

private:
    bool timeRequested_ = false;
};

}  // namespace Project::Utils
