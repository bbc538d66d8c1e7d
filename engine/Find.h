#pragma once
// Searches over every loaded scene (and the objects kept across loads), in a
// fixed order: scenes in load order, roots in order, depth first.
#include <vector>

#include "engine/Scene.h"

namespace Engine {

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (Scene* s : SceneManager::AllScenes())
        for (GameObject* r : s->GetRootGameObjects())
            if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Scene* s : SceneManager::AllScenes())
        for (GameObject* r : s->GetRootGameObjects()) {
            auto part = r->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), part.begin(), part.end());
        }
    return out;
}

}  // namespace Engine
