#pragma once
// A small typed list of listeners. Listeners added or removed while the event
// is being raised take effect from the next raise.
#include <functional>
#include <utility>
#include <vector>

namespace Engine {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    int Add(Listener l) {
        int id = next_++;
        listeners_.push_back({id, std::move(l)});
        return id;
    }
    int operator+=(Listener l) { return Add(std::move(l)); }
    void Remove(int id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->first == id) {
                listeners_.erase(it);
                return;
            }
    }
    void Clear() { listeners_.clear(); }
    bool Empty() const { return listeners_.empty(); }
    size_t Count() const { return listeners_.size(); }
    void Invoke(Args... args) {
        auto copy = listeners_;
        for (auto& [id, l] : copy) {
            if (!Contains(id)) continue;  // removed by an earlier listener
            l(args...);
        }
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    bool Contains(int id) const {
        for (auto& p : listeners_)
            if (p.first == id) return true;
        return false;
    }
    std::vector<std::pair<int, Listener>> listeners_;
    int next_ = 1;
};

}  // namespace Engine
