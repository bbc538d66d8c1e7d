#pragma once
// An event of parameterless callbacks whose listeners can ask to be removed
// after one call. Callbacks are compared by identity: copies of one Action
// are the same listener.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Project::App {

class Action {
public:
    Action() = default;
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Action> &&
                                                std::is_invocable_v<F&>>>
    Action(F&& f) : fn_(std::make_shared<std::function<void()>>(std::forward<F>(f))) {}

    void operator()() const {
        if (fn_ && *fn_) (*fn_)();
    }
    explicit operator bool() const { return fn_ && *fn_; }
    bool operator==(const Action& o) const { return fn_ == o.fn_; }

private:
    std::shared_ptr<std::function<void()>> fn_;
};

class CustomEventWithAutoUnsibscribe {
public:
    void AddListener(const Action& callback, bool isAutoUnsibscribeAfterInvoke = false) {
        customEvent.push_back(callback);
        if (isAutoUnsibscribeAfterInvoke) unsibscribeEvents.push_back(callback);
    }
    // Removes one occurrence, the last added.
    void RemoveListener(const Action& callback) { RemoveLast(customEvent, callback); }

    // Calls the listeners as they were when the call began. The one-shot list
    // is taken as it was before the call too: a one-shot listener added by a
    // listener (a popup chain subscribing again from its close callback)
    // stays for the next call instead of being dropped with the old ones.
    void Invoke() {
        const std::vector<Action> listeners = customEvent;
        const std::vector<Action> oneShots = unsibscribeEvents;
        for (const Action& a : listeners) a();
        for (const Action& a : oneShots) {
            RemoveLast(customEvent, a);
            RemoveFirst(unsibscribeEvents, a);
        }
    }

    size_t ListenerCount() const { return customEvent.size(); }

private:
    static void RemoveLast(std::vector<Action>& v, const Action& a) {
        auto it = std::find(v.rbegin(), v.rend(), a);
        if (it != v.rend()) v.erase(std::next(it).base());
    }
    static void RemoveFirst(std::vector<Action>& v, const Action& a) {
        auto it = std::find(v.begin(), v.end(), a);
        if (it != v.end()) v.erase(it);
    }

    std::vector<Action> customEvent;
    std::vector<Action> unsibscribeEvents;
};

}  // namespace Project::App
