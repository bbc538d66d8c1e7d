#pragma once
// Local notifications.
#include "core/Singletons.h"

namespace Project::App {

class NotificationManager : public Core::DontDestroyMonoSingleton<NotificationManager> {
public:
    void Init() { initialized_ = true; }
    bool IsInitialized() const { return initialized_; }

private:
    bool initialized_ = false;
};

}  // namespace Project::App
