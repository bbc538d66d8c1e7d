#pragma once
// Named triggers that switch which of a few state objects shows: the
// stand-in for a row's animation states until rows get animated templates.
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace Project::App {

class TriggerStates : public Engine::Component {
public:
    // The object each trigger leads to; every other listed object hides.
    std::map<std::string, Engine::Ref<Engine::GameObject>> states;
    // Every trigger set so far, oldest first.
    std::vector<std::string> fired;

    void SetTrigger(const std::string& name) {
        fired.push_back(name);
        auto target = states.find(name);
        if (target == states.end()) return;
        for (auto& [trigger, state] : states)
            if (auto* go = state.get(); go && state != target->second) go->SetActive(false);
        if (auto* go = target->second.get()) go->SetActive(true);
    }
    const std::string& LastTrigger() const {
        static const std::string none;
        return fired.empty() ? none : fired.back();
    }
};

}  // namespace Project::App
