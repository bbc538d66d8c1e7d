#pragma once
// The cloud save of the player's state.
#include <functional>

#include "core/Singletons.h"

namespace Project::Utils {

class SaveWebUserData : public Core::DontDestroyMonoSingleton<SaveWebUserData> {
public:
    using AppSingletonMarker = Core::AppSingletonAttribute;
    // Uploads the player's state; the upload itself comes with the cloud save.
    void SaveAllUserData() {}
    // Downloads the player's saved state and merges it, then calls back. Until
    // the cloud save is in, there is nothing to merge and it calls back at once.
    void GetUserData(std::function<void()> onComplete) {
        if (onComplete) onComplete();
    }

protected:
    void OnApplicationPause(bool paused) override {
        if (paused) SaveAllUserData();
    }
};

}  // namespace Project::Utils
