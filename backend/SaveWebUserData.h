#pragma once
// The cloud save: six pieces of the player's progress mirrored to the backend
// as one map of texts per account, uploaded whole when the app pauses and at
// every change of coins, and merged from the backend when the menu's nickname
// step ends. Also the form a fairy's worn look takes in a networked fairy's
// creation data.
//
// At most one upload is in flight; changes meanwhile are coalesced into one
// more upload after it. A merge waits for the upload in flight, and uploads
// asked for while it runs wait for it; the merge's own changes upload nothing
// (the map it leaves on the backend already holds them).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "character/CharacterAppearanceData.h"
#include "core/Singletons.h"
#include "engine/services/NetworkValue.h"

namespace Project::App {
class LookCatalogue;
}

namespace Project::Utils {

class SaveWebUserData : public Core::DontDestroyMonoSingleton<SaveWebUserData> {
public:
    using AppSingletonMarker = Core::AppSingletonAttribute;
    using UserData = std::map<std::string, std::string>;
    using Array = Engine::NetworkValue::Array;

    // The stored keys ("Mach3", not "Match3", is part of the stored format).
    static constexpr const char* CurrencyKey = "CurrencySoft";
    static constexpr const char* BonusesKey = "Bonuses";
    static constexpr const char* Mach3LevelsKey = "Mach3Levels";
    static constexpr const char* Mach3dLevelsKey = "Mach3dLevels";
    static constexpr const char* TasksKey = "Tasks";
    static constexpr const char* CharactersKey = "Characters";
    // Settings-store integers of the match-3 and match-3D games.
    static constexpr const char* Mach3CurLevelPref = "LumoraMach3CurLevel";
    static constexpr const char* Mach3LevelStarsPref = "LumoraMach3LevelStars_";
    static constexpr const char* Mach3dLevelPref = "match3d_level";
    // Levels beyond this are not uploaded: a corrupt current level must not
    // make the map endless.
    static constexpr int MaxMach3Levels = 10000;

    // Builds the whole map from the local state and uploads it (or, while an
    // upload or merge runs, once it has ended). Failures are only logged.
    void SaveAllUserData();
    // Downloads the backend's map and merges it into the local state; keys the
    // backend lacks (or holds unreadable) are added from the local state and
    // the map is sent back. `callback` runs exactly once, at the end of every
    // path. A call while a merge is under way joins it.
    void GetUserData(std::function<void()> callback);
    // Uploads the map under the session in use (a new one when there is none
    // or it has grown old); `callback` (if any) runs once when the upload or
    // the session request has ended, either way.
    void SaveUserData(UserData data, std::function<void()> callback);

    // A session is opened once and reused for uploads and merges while it is
    // younger than this; the backend keeps one for an hour and limits how
    // many a player may open.
    static constexpr double SessionReuseSeconds = 30 * 60;

    // The map the upload would send now.
    UserData BuildUserData() const;
    void GetCurrencyData(UserData& data) const;
    void GetBonusesData(UserData& data) const;
    void GetMach3Data(UserData& data) const;
    void GetMach3dData(UserData& data) const;
    void GetTasksData(UserData& data) const;
    void GetCharactersData(UserData& data) const;

    // Apply their key from a received map, or add it from the local state
    // when the map lacks it or its value cannot be read; true when added.
    bool CheckCurrency(UserData& data);
    bool CheckBonuses(UserData& data);
    bool CheckMach3Levels(UserData& data);
    bool CheckMach3dLevels(UserData& data);
    bool CheckTasks(UserData& data);
    bool CheckCharacters(UserData& data);

    bool IsUploading() const { return uploading_; }
    bool IsMerging() const { return merging_ || mergeWaiting_; }

    // --- the look in a networked fairy's creation data ---
    // Index of the sender's nickname, the last of the eight elements.
    static constexpr size_t CreationDataNickName = 7;

    // Renderer name, [property, colour, ...], renderer name, [...], ...
    static Array SerializeObjectsColors(const App::ObjectsColors& colors);
    // Part number, colour, texture GUID, ...
    static Array SerializeMakeupData(const App::MakeupByType& makeup);
    // Jewellery type number, preview GUID, template GUID, position, rotation, ...
    static Array SerializeJewelryItems(const App::JewelryItems& jewels);
    // The readers skip (and log) groups whose elements are not of the kinds
    // above, and a trailing incomplete group.
    static App::ObjectsColors DeserializeObjectsColors(const Array& array);
    static App::MakeupByType DeserializeMakeupData(const Array& array);
    static App::JewelryItems DeserializeJewelryItemsData(const Array& array);

    // The eight elements: colours, makeup, jewels, nail shape, nail colour,
    // hair style, clothes set (text or null), nickname.
    static Array SerializeAppearance(const App::CharacterAppearanceData& look, const std::string& nickName);
    // The look in creation data of 7 or 8 elements, checked against the
    // catalogue: an element of the wrong kind gives that part's default, and
    // an array of another length the default look. `nickName` gets element 7,
    // or "" when there is none.
    static App::CharacterAppearanceData DeserializeAppearance(const Array& data, const App::LookCatalogue& catalogue,
                                                              std::string* nickName);

protected:
    void OnApplicationPause(bool paused) override {
        if (paused) SaveAllUserData();
    }

private:
    // Calls `then` with a session id: the one in use while it is fresh, else a new one.
    void WithSession(std::function<void(const std::string& sessionId, bool reused)> then,
                     std::function<void(const std::string&)> onError);
    void ForgetSession(const std::string& sessionId);
    void PutUnderSession(UserData data, std::function<void()> callback, bool mayRetry);
    void StartUpload();
    void UploadEnded();
    void StartMerge();
    void MergeReceived(const std::string& sessionId, UserData data);
    void EndMerge();

    bool uploading_ = false;
    bool uploadPending_ = false;
    bool merging_ = false;
    bool mergeWaiting_ = false;
    bool applying_ = false;  // the received values are being applied now
    std::vector<std::function<void()>> mergeCallbacks_;
    std::string sessionId_;  // never logged
    double sessionOpenedAt_ = 0;
};

}  // namespace Project::Utils
