#pragma once
// Number of app launches ("Counter").
#include "core/prefs/BasePrefs.h"

namespace Project::App {

class CounterPrefs : public Prefs<CounterPrefs> {
public:
    PREFS_DESTRUCTOR(CounterPrefs);
    int LoginCount() const { return loginCount; }

    std::string PREFS_KEY() const override { return "Counter"; }
    // Counts this launch and saves.
    void Load() override;

    template <class V>
    static void JsonMembers(V& v) {
        BasePrefs::JsonMembers(v);
        v.Marked("LoginCount", &CounterPrefs::loginCount);
        v.Ignored("LoginCount");  // the property; the field carries the name
    }

private:
    int loginCount = 0;
};

}  // namespace Project::App
