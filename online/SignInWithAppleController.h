#pragma once
// Sign in with Apple, where the platform offers it. The Apple user id lives
// in the settings store; the identity token (and the e-mail) are kept in
// protected storage, never in the settings store or the log.
#include <string>

#include "core/Singletons.h"

namespace Project::App {

enum class CredentialState { Revoked = 0, Authorized = 1, NotFound = 2, Transferred = 3 };

class SignInWithAppleController : public Core::DontDestroyMonoSingleton<SignInWithAppleController> {
public:
    static constexpr const char* AppleUserIdKey = "AppleUserId";
    static constexpr const char* AppleUserEmail = "AppleUserEmail";
    static constexpr const char* AppleUserFullName = "AppleUserFullName";
    static constexpr const char* AppleUserIdentityToken = "AppleUserIdentityToken";

    // The desktop offers no Apple sign-in, so there is no credential to check.
    void Init() { isInit_ = true; }
    bool IsLoggedIn() const { return curstate == CredentialState::Authorized; }

    // The stored Apple user id; "" without one.
    static bool HasUserId();
    static std::string GetUserId();
    // The identity token the last sign-in kept; "" without one.
    static std::string GetIdentityToken();

    // A successful sign-in with an Apple ID credential, as the platform's
    // sign-in manager reports it: keeps the credential and counts as authorised.
    void OnSignInSucceeded(const std::string& userId, const std::string& email, const std::string& identityToken);
    // Forgets the credential.
    void Logout();

    CredentialState curstate = CredentialState::NotFound;

private:
    bool isInit_ = false;
};

}  // namespace Project::App
