#pragma once
// The social-network service.
#include "core/Singletons.h"

namespace Project::App {

class FacebookController : public Core::DontDestroyMonoSingleton<FacebookController> {
public:
    // No social-network SDK on this platform: nothing to initialise.
    void Init() {}
    bool IsLoggedIn() const { return false; }
    std::string GetUserID() const { return ""; }
    std::string GetUserToken() const { return ""; }

protected:
    void OnCreate() override {
        if (Instance() != this) Engine::GameObject::Destroy(gameObject());
    }
};

}  // namespace Project::App
