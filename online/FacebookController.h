#pragma once
// The social-network service.
#include <optional>
#include <string>

#include "backend/DateTime.h"
#include "core/Singletons.h"

namespace Project::App {

// What the social-network SDK reports of the signed-in player.
struct FacebookAccessToken {
    std::string UserId;
    std::string TokenString;  // a credential: never logged
    Utils::DateTime ExpirationTime;
};

class FacebookController : public Core::DontDestroyMonoSingleton<FacebookController> {
public:
    // No social-network SDK on this platform: nothing to initialise.
    void Init() {}
    bool IsLoggedIn() const { return currentAccessToken_.has_value(); }
    std::string GetUserID() const { return currentAccessToken_ ? currentAccessToken_->UserId : ""; }
    std::string GetUserToken() const { return currentAccessToken_ ? currentAccessToken_->TokenString : ""; }
    // The zero date without a token.
    Utils::DateTime GetExpirationTime() const {
        return currentAccessToken_ ? currentAccessToken_->ExpirationTime : Utils::DateTime();
    }

    // Where an SDK signs the player in or out, it hands its access token over
    // here (none when signed out).
    void SetCurrentAccessToken(std::optional<FacebookAccessToken> token) { currentAccessToken_ = std::move(token); }

protected:
    void OnCreate() override {
        if (Instance() != this) Engine::GameObject::Destroy(gameObject());
    }

private:
    std::optional<FacebookAccessToken> currentAccessToken_;
};

}  // namespace Project::App
