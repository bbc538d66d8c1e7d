/*
 * Keeps the result of a sign-in on the device: the user id in the settings store, the email and
 * identity token in the protected store, and the state in curstate.
 */
#include "online/SignInWithAppleController.h"

#include "engine/ProtectedStore.h"
#include "engine/SettingsStore.h"

namespace Project::App {

bool SignInWithAppleController::HasUserId() { return Engine::SettingsStore::HasKey(AppleUserIdKey); }

std::string SignInWithAppleController::GetUserId() { return Engine::SettingsStore::GetString(AppleUserIdKey); }

std::string SignInWithAppleController::GetIdentityToken() {
    // A missing token comes back as "", so callers cannot tell it from a stored empty one.
    return Engine::ProtectedStore::GetString(AppleUserIdentityToken).value_or("");
}

void SignInWithAppleController::OnSignInSucceeded(const std::string& userId, const std::string& email,
                                                  const std::string& identityToken) {
    Engine::SettingsStore::SetString(AppleUserIdKey, userId);
    Engine::SettingsStore::Save();
    Engine::ProtectedStore::SetString(AppleUserEmail, email);
    Engine::ProtectedStore::SetString(AppleUserIdentityToken, identityToken);
    curstate = CredentialState::Authorized;
}

void SignInWithAppleController::Logout() {
    curstate = CredentialState::NotFound;
    // The key is deleted rather than blanked, since HasUserId tests for the key's presence and not
    // its value.
    Engine::SettingsStore::DeleteKey(AppleUserIdKey);
    Engine::SettingsStore::Save();
    for (const char* key : {AppleUserEmail, AppleUserFullName, AppleUserIdentityToken})
        Engine::ProtectedStore::DeleteKey(key);
}

}  // namespace Project::App
