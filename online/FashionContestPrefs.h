#pragma once
// The fashion contest as last saved ("FashionContest").
#include <string>

#include "core/prefs/BasePrefs.h"
#include "online/ContestType.h"

namespace Project::App {

class FashionContestPrefs : public Prefs<FashionContestPrefs> {
public:
    PREFS_DESTRUCTOR(FashionContestPrefs);
    ContestType Type = ContestType::None;
    std::string ContestName;
    std::string ContestAppName;

    bool IsGetLastPrises() const { return isGetLastPrises; }
    // Setting it saves.
    void SetIsGetLastPrises(bool value) {
        isGetLastPrises = value;
        Save();
    }

    std::string PREFS_KEY() const override { return "FashionContest"; }

    template <class V>
    static void JsonMembers(V& v) {
        using T = FashionContestPrefs;
        BasePrefs::JsonMembers(v);
        v.Member("Type", &T::Type);
        v.Member("ContestName", &T::ContestName);
        v.Member("ContestAppName", &T::ContestAppName);
        v.Property("IsGetLastPrises", &T::IsGetLastPrises, &T::SetIsGetLastPrisesQuietly);
    }

private:
    // Reading a document is not a change to save.
    void SetIsGetLastPrisesQuietly(bool value) { isGetLastPrises = value; }
    bool isGetLastPrises = false;
};

}  // namespace Project::App
