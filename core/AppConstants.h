/*
 * Gathers constants that are fixed at compile time and a few addresses that are looked up at run
 * time. The classes are plain name scopes with static members, so nothing needs to be created or
 * initialised before use. The address functions ask the settings store on each call and fall back
 * to the default given beside the key.
 */
#pragma once
// Keys and fixed values shared across the game.
#include <string>

#include "engine/SettingsStore.h"

namespace Project::App {

// The strings are lookup keys: changing one would leave a value stored under the old key unread.
// MaxLevels is a plain number among them.
class StoredInPlayerPrefsParameters {
public:
    static constexpr const char* currentLanguage = "selectedLanguage";
    static constexpr const char* currentCharacterKey = "characterId";
    static constexpr int MaxLevels = 6;
    static constexpr const char* facebookLogined = "FacebookLogined";
    static constexpr const char* facebookLikedApp = "FacebookLikedApp";
    static constexpr const char* facebookShared = "FacebookShared";
    static constexpr const char* facebookInvited = "FacebookInvited";
};

// Most entries come in pairs, a localization key and, under the same name with Default added, an
// English text. Keep both halves in step when adding one; itemAvailableAfter has a key alone.
class LocalizationServiceKeys {
public:
    static constexpr const char* alertInternetErrorTitle = "alert_internet_error_title";
    static constexpr const char* alertInternetErrorTitleDefault = "Error";
    static constexpr const char* alertInternetErrorBody = "alert_internet_error_body";
    static constexpr const char* alertInternetErrorBodyDefault =
        "You are in off-line mode. You need a connection to the Internet to perform this action.";
    static constexpr const char* alertInternetErrorText = "alert_internet_error_text";
    static constexpr const char* alertInternetErrorTextDefault = "Try again later.";
    static constexpr const char* itemAvailableAfter = "menu_item_unlock_title";
};

// Addresses are settings so that a deployment can point them elsewhere; the
// defaults are placeholders.
class AppsConfiguration {
public:
    static constexpr int RES_SERVICE_ID = 278;
    static constexpr int OTHER_APPS_RES_SERVICE_ID = 257;
    // Returned by value and read afresh, so a changed setting counts from the next call. The
    // service ids above are compiled in and have no such override.
    static std::string coutryCodeUrl() {
        return Engine::SettingsStore::GetString("AppsConfiguration.coutryCodeUrl", "https://geoip.example.invalid/country");
    }
};

class AppVersion {
public:
    // The parts are separate integers, so compare major first, then minor, then build.
    static constexpr const char* productName = "Lumora";
    static constexpr int major = 0;
    static constexpr int minor = 0;
    static constexpr int build = 1;
};

class Service {
public:
    static std::string iosVoteURL() {
        return Engine::SettingsStore::GetString("Service.iosVoteURL", "https://store.example.invalid/lumora");
    }
    static std::string feedbackMailAddress() {
        return Engine::SettingsStore::GetString("Service.feedbackMailAddress", "support@example.invalid");
    }
};

class FacebookLinks {
public:
    static constexpr const char* YOUTUBE_LINK = "";
    static constexpr const char* APP_LINK = "";
    static constexpr const char* SHARE_PIC_URL = "";
    static constexpr const char* linkDescription = "";
};

}  // namespace Project::App
