#pragma once
// Sign in with Apple, where the platform offers it.
#include "core/Singletons.h"

namespace Project::App {

class SignInWithAppleController : public Core::DontDestroyMonoSingleton<SignInWithAppleController> {
public:
    // The desktop offers no Apple sign-in, so there is no credential to check.
    void Init() { initialized_ = true; }
    bool IsLoggedIn() const { return false; }

private:
    bool initialized_ = false;
};

}  // namespace Project::App
