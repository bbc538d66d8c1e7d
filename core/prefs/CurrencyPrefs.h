#pragma once
// The wallet ("Currency"). Every change goes through AppData, which saves it.
#include "backend/DateTime.h"
#include "core/prefs/BasePrefs.h"

namespace Project::App {

class CurrencyPrefs : public Prefs<CurrencyPrefs> {
public:
    PREFS_DESTRUCTOR(CurrencyPrefs);
    int CurrencyHard = 0;
    int CurrencySoft = 0;
    int CurrencyLike = -1;  // -1: never stored
    int LikesForLook = 0;
    int Energy = -1;        // -1: never stored
    int CurrencyHearts = 10;
    int DeliveredLikesCount = 0;
    Utils::DateTime EnergyRecoveryTime;  // zero date: no timer running
    Utils::DateTime LikesRecoveryTime;

    std::string PREFS_KEY() const override { return "Currency"; }
    // Fills energy and likes to their maxima on the first load.
    void Load() override;

    template <class V>
    static void JsonMembers(V& v) {
        using T = CurrencyPrefs;
        BasePrefs::JsonMembers(v);
        v.Member("CurrencyHard", &T::CurrencyHard);
        v.Member("CurrencySoft", &T::CurrencySoft);
        v.Member("CurrencyLike", &T::CurrencyLike);
        v.Member("LikesForLook", &T::LikesForLook);
        v.Member("Energy", &T::Energy);
        v.Member("CurrencyHearts", &T::CurrencyHearts);
        v.Member("DeliveredLikesCount", &T::DeliveredLikesCount);
        v.Member("EnergyRecoveryTime", &T::EnergyRecoveryTime);
        v.Member("LikesRecoveryTime", &T::LikesRecoveryTime);
    }
};

}  // namespace Project::App
