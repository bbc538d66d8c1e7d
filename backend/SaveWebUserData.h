#pragma once
// The cloud save of the player's state.
#include "core/Singletons.h"

namespace Project::Utils {

class SaveWebUserData : public Core::DontDestroyMonoSingleton<SaveWebUserData> {
public:
    using AppSingletonMarker = Core::AppSingletonAttribute;
    // Uploads the player's state; the upload itself comes with the cloud save.
    void SaveAllUserData() {}

protected:
    void OnApplicationPause(bool paused) override {
        if (paused) SaveAllUserData();
    }
};

}  // namespace Project::Utils
