#pragma once
// A list of enabled components of one kind, kept by weak handles so that a
// destroyed component can never be reached through it.
#include <algorithm>
#include <vector>

#include "engine/Object.h"

namespace Engine {

template <class T>
class ComponentRegistry {
public:
    void Add(T* c) {
        Prune();
        for (auto& r : items_)
            if (r.get() == c) return;
        items_.emplace_back(c);
    }
    void Remove(T* c) {
        std::erase_if(items_, [c](const Ref<T>& r) { return !r || r.get() == c; });
    }
    // Live items in the order they were added.
    std::vector<T*> Items() {
        Prune();
        std::vector<T*> out;
        out.reserve(items_.size());
        for (auto& r : items_) out.push_back(r.get());
        return out;
    }
    void Clear() { items_.clear(); }

private:
    void Prune() { std::erase_if(items_, [](const Ref<T>& r) { return !r; }); }
    std::vector<Ref<T>> items_;
};

}  // namespace Engine
