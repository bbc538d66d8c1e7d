/*
 * Turns local progress into a map of six texts, sends it to the backend and applies the map that
 * comes back. An upload runs through StartUpload, PutUnderSession and UploadEnded, a merge through
 * StartMerge, MergeReceived and EndMerge; a few flags keep SaveAllUserData and GetUserData from
 * overlapping. For each key one function writes the text and a Check function reads the same form
 * back, so the two must change together. The last part packs a worn look into an array whose
 * positions carry the meaning, and reads it back with defaults for what does not fit.
 */
#include "backend/SaveWebUserData.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>

#include "backend/Json.h"
#include "backend/LumoraWebRequest.h"
#include "character/LookCatalogue.h"
#include "core/AppData.h"
#include "core/PrefsData.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "world/GameEventType.h"
#include "world/ImprovementType.h"

namespace Project::Utils {

using App::PrefsData;
using Engine::Log;
using Engine::NetworkValue;
using Engine::SettingsStore;

namespace {

// A decimal integer that fits an int, or nothing.
bool ParseInt(const std::string& text, int& out) {
    // Parsing into 64 bits first lets a number too large for an int be refused instead of cut:
    // "2147483647" passes, "2147483648" gives false. `out` is written only on success, so callers
    // must test the result before reading it.
    int64_t v;
    if (!detail::ParseInt64(text, v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(v);
    return true;
}

// Needed because the difference of two ints may not fit an int: a count of 2147483647 against a
// local -1 gives 2147483648, which becomes 2147483647 here.
int ClampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Runs a merger: the server's value when it can be applied, else the local one
// goes into the map. True when the map got the local value.
template <class Apply, class Build>
bool Check(SaveWebUserData::UserData& data, const char* key, Apply apply, Build build) {
    // `apply` has three outcomes: true leaves the server's text in the map, while false or a
    // std::exception hands the key to `build`. Whatever `apply` changed before refusing is not
    // undone, so the mergers below parse their whole text before they write anything.
    auto it = data.find(key);
    if (it != data.end()) {
        std::string problem;
        try {
            if (apply(it->second)) return false;
            problem = "out of range";
        } catch (const std::exception& e) {
            problem = e.what();
        }
        // The backend's copy cannot be used; it is replaced by ours rather
        // than left broken for the next device.
        Log::Warning(std::string("SaveWebUserData: the saved ") + key + " cannot be read (" + problem +
                     "); the local value is kept");
        data.erase(it);
    }
    // Reached for an absent key and a refused one alike. An exception from `build` is not caught
    // here but in MergeReceived.
    build(data);
    return true;
}

}  // namespace

// --- upload ---

void SaveWebUserData::SaveAllUserData() {
    Log::Info("SaveAllUserData");
    // Changes made by a merge's own apply: the map it leaves on the backend holds them already.
    if (applying_) return;
    // applying_ has to be tested before this, as merging_ is still true while values are applied
    // and would book a needless upload. One flag stands for any number of calls: five changes
    // during an upload lead to a single further one, which builds its map when it starts and so
    // carries the latest state.
    if (uploading_ || merging_ || mergeWaiting_) {
        uploadPending_ = true;
        return;
    }
    StartUpload();
}

// uploading_ is raised before the request, so calls made from here on are queued. SaveUserData
// runs its callback after success and failure alike, which lets UploadEnded lower the flag in both
// cases.
void SaveWebUserData::StartUpload() {
    uploading_ = true;
    Engine::Ref<SaveWebUserData> self(this);
    SaveUserData(BuildUserData(), [self] {
        if (auto* s = self.get()) s->UploadEnded();
    });
}

// Decides what follows an upload. When a merge and an upload are both waiting, uploadPending_
// stays set here and EndMerge acts on it.
void SaveWebUserData::UploadEnded() {
    uploading_ = false;
    if (mergeWaiting_) {
        // Pending uploads wait for the merge; it may change what they would send.
        mergeWaiting_ = false;
        StartMerge();
        return;
    }
    if (uploadPending_) {
        uploadPending_ = false;
        StartUpload();
    }
}

// A fresh session calls `then` before this function returns, a new one only when the backend
// answers, so callers raise their flags before coming here. `reused` tells them whether a failure
// may be due to an outdated id. With the limit at 1800 seconds, a session opened at second 100
// serves until just before second 1900.
void SaveWebUserData::WithSession(std::function<void(const std::string&, bool)> then,
                                  std::function<void(const std::string&)> onError) {
    if (!sessionId_.empty() && Engine::Time::realtimeSinceStartup() - sessionOpenedAt_ < SessionReuseSeconds) {
        then(sessionId_, true);
        return;
    }
    Engine::Ref<SaveWebUserData> self(this);
    LumoraWebRequest::Instance()->GetSessionId(
        [self, then](SessionIdItem session) {
            // The id is kept only while this object exists, but `then` runs either way, so callers
            // must check their own reference to it.
            if (auto* s = self.get()) {
                s->sessionId_ = session.sessionId;
                s->sessionOpenedAt_ = Engine::Time::realtimeSinceStartup();
            }
            then(session.sessionId, false);
        },
        onError);
}

// The comparison protects a newer session: when a late failure arrives for an old id after another
// has been opened, the new one stays in use.
void SaveWebUserData::ForgetSession(const std::string& sessionId) {
    if (sessionId_ == sessionId) sessionId_.clear();
}

void SaveWebUserData::SaveUserData(UserData data, std::function<void()> callback) {
    Log::Info("SaveUserData");
    PutUnderSession(std::move(data), std::move(callback), true);
}

// `data` and `callback` are captured by copy because the retry needs them after the first attempt
// has ended. The second attempt passes false for `mayRetry`, so one call sends at most two
// uploads, even if the second again finds a session that another request opened meanwhile.
void SaveWebUserData::PutUnderSession(UserData data, std::function<void()> callback, bool mayRetry) {
    Engine::Ref<SaveWebUserData> self(this);
    WithSession(
        [self, data, callback, mayRetry](const std::string& sessionId, bool reused) {
            LumoraWebRequest::Instance()->PutUserData(
                sessionId, data,
                [callback] {
                    Log::Info("PutUserData Success");
                    if (callback) callback();
                },
                [self, data, callback, mayRetry, sessionId, reused](const std::string& error) {
                    Log::Warning("PutUserData error = " + error);
                    auto* s = self.get();
                    // A reused session the backend no longer knows is dropped,
                    // and the upload tried once more under a new one.
                    if (s && reused) s->ForgetSession(sessionId);
                    // The return leaves the callback to the second attempt; without it the
                    // callback would run twice, and UploadEnded with it.
                    if (s && reused && mayRetry) {
                        s->PutUnderSession(data, callback, false);
                        return;
                    }
                    // Also reached when this object is gone, so the callback has to guard itself,
                    // as the one from StartUpload does.
                    if (callback) callback();
                });
        },
        [callback](const std::string& error) {
            Log::Warning("error = " + error);
            if (callback) callback();
        });
}

// --- merge ---

void SaveWebUserData::GetUserData(std::function<void()> callback) {
    // Stored before the tests, so a call that joins a running merge or waits for an upload is
    // answered by the same EndMerge. An empty function may be stored; EndMerge skips it.
    mergeCallbacks_.push_back(std::move(callback));
    if (merging_ || mergeWaiting_) return;
    if (uploading_) {
        // The backend must see the upload in flight before we read its copy.
        mergeWaiting_ = true;
        return;
    }
    StartMerge();
}

// Unlike an upload, a failed download is not tried again. Each error path here has to reach
// EndMerge while this object lives, or merging_ would stay true and later uploads and merges would
// wait for good.
void SaveWebUserData::StartMerge() {
    merging_ = true;
    Engine::Ref<SaveWebUserData> self(this);
    auto* web = LumoraWebRequest::Instance();
    // The session may arrive much later, so the request object is looked up again through this
    // reference, and the merge ends if it is gone.
    Engine::Ref<LumoraWebRequest> webRef(web);
    WithSession(
        [self, webRef](const std::string& sessionId, bool reused) {
            auto* w = webRef.get();
            if (!w) {
                if (auto* s = self.get()) s->EndMerge();
                return;
            }
            w->GetUserData(
                sessionId,
                [self, sessionId](UserData data) {
                    Log::Info("GetUserData Success");
                    if (auto* s = self.get()) s->MergeReceived(sessionId, std::move(data));
                },
                [self, sessionId, reused](const std::string& error) {
                    Log::Warning("GetUserData error = " + error);
                    auto* s = self.get();
                    if (!s) return;
                    // The next merge or upload opens a new session.
                    if (reused) s->ForgetSession(sessionId);
                    s->EndMerge();
                });
        },
        [self](const std::string& error) {
            Log::Warning("error = " + error);
            if (auto* s = self.get()) s->EndMerge();
        });
}

// Works on the received map itself, which ends up holding the server's texts plus local ones where
// a key was absent or refused. Keys outside the six are left alone and go back as they came.
void SaveWebUserData::MergeReceived(const std::string& sessionId, UserData data) {
    bool added = false;
    // Raised only around the mergers. Since the catch below does not leave the function, the flag
    // is also lowered after a merger has thrown; left set, it would make SaveAllUserData return
    // without uploading.
    applying_ = true;
    try {
        // Every merger runs, whatever the earlier ones reported.
        added = CheckCurrency(data) | added;
        added = CheckBonuses(data) | added;
        added = CheckMach3Levels(data) | added;
        added = CheckMach3dLevels(data) | added;
        added = CheckTasks(data) | added;
        added = CheckCharacters(data) | added;
    } catch (const std::exception& e) {
        // The remaining mergers are skipped, but `added` keeps what the earlier ones reported, so
        // local values already put into the map are still sent.
        Log::Error(std::string("SaveWebUserData: merge failed: ") + e.what());
    }
    applying_ = false;
    if (!added) {
        EndMerge();
        return;
    }
    Engine::Ref<SaveWebUserData> self(this);
    // Uses the session of the download directly, without the retry of PutUnderSession. A failure
    // is logged and the merge ends all the same.
    LumoraWebRequest::Instance()->PutUserData(
        sessionId, data,
        [self] {
            Log::Info("PutUserData Success");
            if (auto* s = self.get()) s->EndMerge();
        },
        [self](const std::string& error) {
            Log::Warning("PutUserData error = " + error);
            if (auto* s = self.get()) s->EndMerge();
        });
}

// The order matters. merging_ falls and the list is emptied before callbacks run, because a
// callback may call GetUserData and add to mergeCallbacks_ again. A pending upload starts before
// them, so a merge they ask for waits while that upload is in flight.
void SaveWebUserData::EndMerge() {
    merging_ = false;
    auto callbacks = std::move(mergeCallbacks_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    mergeCallbacks_.clear();
    if (uploadPending_) {
        uploadPending_ = false;
        StartUpload();
    }
    for (auto& callback : callbacks)
        if (callback) callback();
}

// --- the six keys ---

SaveWebUserData::UserData SaveWebUserData::BuildUserData() const {
    // The same six functions fill single gaps during a merge, so an added key has the very form an
    // upload gives it.
    UserData data;
    GetCurrencyData(data);
    GetBonusesData(data);
    GetMach3Data(data);
    GetMach3dData(data);
    GetTasksData(data);
    GetCharactersData(data);
    return data;
}

void SaveWebUserData::GetCurrencyData(UserData& data) const {
    data[CurrencyKey] = std::to_string(App::AppData::Instance()->CurrencySoft());
}

void SaveWebUserData::GetBonusesData(UserData& data) const {
    data[BonusesKey] = JSON::Write(PrefsData::Instance()->Bonuses().GetBonuses());
}

// Writes the stars of the levels below the current one: with current level 4 the map has levels 1,
// 2 and 3, and with 1 it is empty. A level without stored stars counts as 0. The cap on `current`
// keeps the map to 10000 entries, the largest size CheckMach3Levels accepts.
void SaveWebUserData::GetMach3Data(UserData& data) const {
    const int current = std::min(SettingsStore::GetInt(Mach3CurLevelPref, 1), MaxMach3Levels + 1);
    std::map<int, int> stars;
    for (int level = 1; level < current; ++level)
        stars[level] = SettingsStore::GetInt(Mach3LevelStarsPref + std::to_string(level), 0);
    data[Mach3LevelsKey] = JSON::Write(stars);
}

void SaveWebUserData::GetMach3dData(UserData& data) const {
    data[Mach3dLevelsKey] = std::to_string(SettingsStore::GetInt(Mach3dLevelPref, 1));
}

// Tasks are keyed by the enum's name, which CheckTasks parses back. Entries without prefs are
// passed over, so the map may hold fewer tasks than the player's list.
void SaveWebUserData::GetTasksData(UserData& data) const {
    std::map<std::string, int> tasks;
    for (const auto& [eventType, prefs] : PrefsData::Instance()->Tasks())
        if (prefs) tasks[EnumToString(eventType)] = prefs->CurrentTaskId;
    data[TasksKey] = JSON::Write(tasks);
}

void SaveWebUserData::GetCharactersData(UserData& data) const {
    // Worn looks only; saved looks stay on the device.
    std::map<std::string, App::CharacterPrefsData> worn;
    // operator[] creates a default record and only the worn look is copied into it, so the other
    // fields go out with their defaults.
    for (const auto& [key, prefs] : PrefsData::Instance()->Characters().ByCharacterName)
        worn[key].CurrentAppearance = prefs.CurrentAppearance;
    data[CharactersKey] = JSON::Write(worn);
}

// The server's amount wins even when it is lower than the local one. "abc" throws and "-5" returns
// false; the logged reason differs, but in both cases the local amount replaces the text.
bool SaveWebUserData::CheckCurrency(UserData& data) {
    return Check(
        data, CurrencyKey,
        [](const std::string& text) {
            int coins;
            if (!ParseInt(text, coins)) throw JsonError("not a decimal integer");
            if (coins < 0) return false;
            App::AppData::Instance()->CurrencySoft(coins);
            return true;
        },
        [this](UserData& d) { GetCurrencyData(d); });
}

bool SaveWebUserData::CheckBonuses(UserData& data) {
    return Check(
        data, BonusesKey,
        [](const std::string& text) {
            auto server = JSON::Read<std::map<App::ImprovementType, int>>(text);
            auto& bonuses = PrefsData::Instance()->Bonuses();
            // A bad entry is passed over on its own and the key still counts as applied, so it
            // causes no upload. Bonuses the server does not list keep their local count.
            for (const auto& [type, count] : server) {
                const int t = static_cast<int>(type);
                if (t < 0 || t > 7 || count < 0) continue;  // no such bonus, or no sense
                const int local = bonuses.GetCount(type);
                // AddCount takes a change, not a total: with 5 on the server and 8 here it gets
                // -3. The subtraction is done in 64 bits so that it cannot overflow before the
                // clamp.
                if (count != local) bonuses.AddCount(type, ClampToInt(int64_t(count) - local));
            }
            return true;
        },
        [this](UserData& d) { GetBonusesData(d); });
}

bool SaveWebUserData::CheckMach3Levels(UserData& data) {
    return Check(
        data, Mach3LevelsKey,
        [](const std::string& text) {
            auto levels = JSON::Read<std::map<int, int>>(text);
            // Tested before the first write, so a refused map leaves the stored levels as they
            // were.
            if (levels.size() > static_cast<size_t>(MaxMach3Levels)) return false;
            // The number of entries gives the current level, the reverse of GetMach3Data: levels
            // 1, 2 and 3 give 4, and an empty map gives 1. This relies on the map listing the
            // finished levels from 1 without gaps.
            SettingsStore::SetInt(Mach3CurLevelPref, static_cast<int>(levels.size()) + 1);
            for (const auto& [level, stars] : levels)
                SettingsStore::SetInt(Mach3LevelStarsPref + std::to_string(level), stars);
            SettingsStore::Save();
            return true;
        },
        [this](UserData& d) { GetMach3Data(d); });
}

// The text is a plain decimal integer, as GetMach3dData writes it. Text that ParseInt refuses
// throws before the store is touched, and the local level then goes into the map.
bool SaveWebUserData::CheckMach3dLevels(UserData& data) {
    return Check(
        data, Mach3dLevelsKey,
        [](const std::string& text) {
            int level;
            if (!ParseInt(text, level)) throw JsonError("not a decimal integer");
            SettingsStore::SetInt(Mach3dLevelPref, level);
            SettingsStore::Save();
            return true;
        },
        [this](UserData& d) { GetMach3dData(d); });
}

bool SaveWebUserData::CheckTasks(UserData& data) {
    return Check(
        data, TasksKey,
        [](const std::string& text) {
            auto tasks = JSON::Read<std::map<std::string, int>>(text);
            auto& all = PrefsData::Instance()->Tasks();
            // Names this program does not know, and events without local prefs, are skipped
            // without a refusal, so the other tasks still apply. Each changed task is saved by
            // itself.
            for (const auto& [name, id] : tasks) {
                App::GameEventType eventType;
                if (!TryParseEnum(name, eventType)) continue;
                auto it = all.find(eventType);
                if (it == all.end() || !it->second) continue;
                it->second->CurrentTaskId = id;
                it->second->Save();
            }
            return true;
        },
        [this](UserData& d) { GetTasksData(d); });
}

bool SaveWebUserData::CheckCharacters(UserData& data) {
    return Check(
        data, CharactersKey,
        [](const std::string& text) {
            auto server = JSON::Read<std::map<std::string, App::CharacterPrefsData>>(text);
            auto& characters = PrefsData::Instance()->Characters();
            const auto catalogue = App::LookCatalogue::FromPresets();
            // The loop runs over the local characters, so a server entry for an unknown one is
            // ignored and creates nothing. Only the worn look is replaced, after Sanitize has
            // checked it against the catalogue; the other local fields stay. One Save afterwards
            // covers all characters.
            for (auto& [key, local] : characters.ByCharacterName) {
                auto it = server.find(key);
                if (it == server.end()) continue;
                App::CharacterAppearanceData look = std::move(it->second.CurrentAppearance);
                catalogue.Sanitize(look, "cloud save " + key);
                local.CurrentAppearance = std::move(look);
            }
            characters.Save();
            return true;
        },
        [this](UserData& d) { GetCharactersData(d); });
}

// --- the exchange form ---

SaveWebUserData::Array SaveWebUserData::SerializeObjectsColors(const App::ObjectsColors& colors) {
    // Each renderer takes two elements, its name and a nested array of property and colour pairs.
    // One renderer with two coloured properties gives an outer array of 2 and an inner one of 4.
    Array out;
    for (const auto& [renderer, record] : colors) {
        Array properties;
        for (const auto& [property, color] : record.ByProperty) {
            properties.emplace_back(property);
            properties.emplace_back(color);
        }
        out.emplace_back(renderer);
        out.emplace_back(std::move(properties));
    }
    return out;
}

// Three elements per part, in the order DeserializeMakeupData expects. The part number is written
// once; the reader uses it both as the map's key and as the state's Type.
SaveWebUserData::Array SaveWebUserData::SerializeMakeupData(const App::MakeupByType& makeup) {
    Array out;
    for (const auto& [part, state] : makeup) {
        out.emplace_back(static_cast<int>(part));
        out.emplace_back(state.Color);
        out.emplace_back(state.TextureData.Texture.Guid);
    }
    return out;
}

// Five elements per jewel, so two jewels give 10 and the reader finds them at 0 and 5. A change of
// order or number here needs the same change in DeserializeJewelryItemsData.
SaveWebUserData::Array SaveWebUserData::SerializeJewelryItems(const App::JewelryItems& jewels) {
    Array out;
    for (const auto& [type, item] : jewels) {
        out.emplace_back(static_cast<int>(type));
        out.emplace_back(item.Preview.Guid);
        out.emplace_back(item.Item.Guid);
        out.emplace_back(item.SpawnLocalPosition);
        out.emplace_back(item.SpawnLocalRotation);
    }
    return out;
}

namespace {

void LogSkipped(const char* form, size_t at) {
    Log::Warning(std::string("Appearance exchange: ") + form + " group at " + std::to_string(at) +
                 " is malformed and left out");
}

// `last` is the highest number accepted, itself included, and the range is tested before the cast
// so that no number outside the enum gets through. `out` stays unset on false. An enumerator added
// after `last` is refused until the callers' bound is moved.
template <class E>
bool EnumValue(const NetworkValue& v, int last, E& out) {
    const int* n = v.Get<int>();
    if (!n || *n < 0 || *n > last) return false;
    out = static_cast<E>(*n);
    return true;
}

}  // namespace

App::ObjectsColors SaveWebUserData::DeserializeObjectsColors(const Array& array) {
    App::ObjectsColors out;
    // The step is fixed even after a bad group, so the next one is still read from its proper
    // place. With 3 elements the group at 2 has no partner and is skipped. If a renderer name
    // comes twice, the later record replaces the earlier one whole.
    for (size_t i = 0; i < array.size(); i += 2) {
        const std::string* name = array[i].Get<std::string>();
        const Array* properties = i + 1 < array.size() ? array[i + 1].Get<Array>() : nullptr;
        if (!name || !properties) {
            LogSkipped("colours", i);
            continue;
        }
        App::CharacterColorsPrefsData record;
        for (size_t p = 0; p < properties->size(); p += 2) {
            const std::string* property = (*properties)[p].Get<std::string>();
            const Engine::Color* color = p + 1 < properties->size() ? (*properties)[p + 1].Get<Engine::Color>() : nullptr;
            if (!property || !color) {
                LogSkipped("colour property", p);
                continue;
            }
            record.ByProperty[*property] = *color;
        }
        out[*name] = std::move(record);
    }
    return out;
}

App::MakeupByType SaveWebUserData::DeserializeMakeupData(const Array& array) {
    App::MakeupByType out;
    for (size_t i = 0; i < array.size(); i += 3) {
        App::PartType part;
        // Guards the reads of the second and third element: with 7 elements the groups at 0 and 3
        // are complete, while the one at 6 would need index 8. The condition below tests it first,
        // and `part` is used only after EnumValue has set it.
        const bool complete = i + 2 < array.size();
        const Engine::Color* color = complete ? array[i + 1].Get<Engine::Color>() : nullptr;
        const std::string* guid = complete ? array[i + 2].Get<std::string>() : nullptr;
        if (!complete || !EnumValue(array[i], static_cast<int>(App::PartType::Nail), part) || !color || !guid) {
            LogSkipped("makeup", i);
            continue;
        }
        App::MakeupState state;
        state.Color = *color;
        state.TextureData.Texture = App::TextureRef(*guid);
        state.Type = part;
        out[part] = std::move(state);
    }
    return out;
}

App::JewelryItems SaveWebUserData::DeserializeJewelryItemsData(const Array& array) {
    App::JewelryItems out;
    for (size_t i = 0; i < array.size(); i += 5) {
        App::JewelryType type;
        // As for makeup, but over five elements: the last index needed is i + 4, so an array of 9
        // gives one jewel and one skipped group.
        const bool complete = i + 4 < array.size();
        const std::string* preview = complete ? array[i + 1].Get<std::string>() : nullptr;
        const std::string* item = complete ? array[i + 2].Get<std::string>() : nullptr;
        const Engine::Vector3* position = complete ? array[i + 3].Get<Engine::Vector3>() : nullptr;
        const Engine::Vector3* rotation = complete ? array[i + 4].Get<Engine::Vector3>() : nullptr;
        if (!complete || !EnumValue(array[i], static_cast<int>(App::JewelryType::Bracelet), type) || !preview ||
            !item || !position || !rotation) {
            LogSkipped("jewel", i);
            continue;
        }
        App::JewelriesPreset::JewelryItem jewel;
        jewel.Preview = App::SpriteRef(*preview);
        jewel.Item = App::PrefabRef(*item);
        jewel.SpawnLocalPosition = *position;
        jewel.SpawnLocalRotation = *rotation;
        out[type] = std::move(jewel);
    }
    return out;
}

// The position of each element is its only label; DeserializeAppearance reads the same indexes, 0
// to 7. A look without a clothes set still writes a null at index 6, so that the nickname stays at
// 7.
SaveWebUserData::Array SaveWebUserData::SerializeAppearance(const App::CharacterAppearanceData& look,
                                                            const std::string& nickName) {
    Array out;
    out.emplace_back(SerializeObjectsColors(look.ObjectsColors));
    out.emplace_back(SerializeMakeupData(look.MakeupByType));
    out.emplace_back(SerializeJewelryItems(look.JewelryItems));
    out.emplace_back(look.NailsMeshId);
    out.emplace_back(look.NailsMeshColor);
    out.emplace_back(look.HairsIndex);
    if (look.ClothesSetProductId)
        out.emplace_back(*look.ClothesSetProductId);
    else
        out.emplace_back(nullptr);
    out.emplace_back(nickName);
    return out;
}

App::CharacterAppearanceData SaveWebUserData::DeserializeAppearance(const Array& data,
                                                                    const App::LookCatalogue& catalogue,
                                                                    std::string* nickName) {
    if (nickName) nickName->clear();
    // Accepts 7 elements, a look without a nickname, or 8. The fixed indexes 0 to 6 below rely on
    // this test.
    if (data.size() != CreationDataNickName && data.size() != CreationDataNickName + 1) {
        Log::Warning("Appearance exchange: " + std::to_string(data.size()) +
                     " elements instead of 8; the default look is worn");
        return {};
    }
    auto wrongKind = [](const char* what) {
        Log::Warning(std::string("Appearance exchange: ") + what + " is not of its kind; its default is worn");
    };
    // Static because arrayAt returns a reference, which must outlive the call. An empty array
    // makes the readers return empty maps.
    static const Array none;
    auto arrayAt = [&](size_t i, const char* what) -> const Array& {
        if (const Array* a = data[i].Get<Array>()) return *a;
        wrongKind(what);
        return none;
    };
    auto intAt = [&](size_t i, const char* what) {
        if (const int* n = data[i].Get<int>()) return *n;
        wrongKind(what);
        return 0;
    };

    Engine::Color nailsColor{0, 0, 0, 0};
    if (const Engine::Color* c = data[4].Get<Engine::Color>())
        nailsColor = *c;
    else
        wrongKind("the nail colour");
    // Null is the regular form of "no clothes set" and is not logged. A value of another kind is
    // logged and also leaves the set empty.
    std::optional<std::string> clothes;
    if (const std::string* s = data[6].Get<std::string>())
        clothes = *s;
    else if (!data[6].IsNull())
        wrongKind("the clothes set");

    App::CharacterAppearanceData look(DeserializeObjectsColors(arrayAt(0, "the colours")),
                                      DeserializeMakeupData(arrayAt(1, "the makeup")),
                                      DeserializeJewelryItemsData(arrayAt(2, "the jewels")),
                                      intAt(3, "the nail shape"), nailsColor, intAt(5, "the hair style"),
                                      std::move(clothes));
    // The steps above check only the kind of each value; whether the look fits the catalogue is
    // settled here, so the look must not be returned before this call.
    catalogue.Sanitize(look, "Appearance exchange");
    if (nickName && data.size() == CreationDataNickName + 1) {
        if (const std::string* s = data[CreationDataNickName].Get<std::string>())
            *nickName = *s;
        else
            wrongKind("the nickname");
    }
    return look;
}

}  // namespace Project::Utils
