#pragma once
// Objects made once and handed out again, so that a running board never
// creates or destroys its tiles, effects and sound players.
#include <random>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace Project::App {

class ObjectPool;

// Added to every object a pool makes: the pool it goes back to.
class PooledObject : public Engine::Component {
public:
    Engine::Ref<ObjectPool> pool;
};

class ObjectPool : public Engine::Component {
public:
    // The template; made with GameObject::Build, so that its copies carry its components.
    Engine::Ref<Engine::GameObject> prefab;
    int initialSize = 0;
    std::vector<Engine::Ref<Engine::GameObject>> instances;  // inactive, ready; the top is the last returned

    // Makes initialSize instances, hidden, ready for use.
    void Initialize();
    // The last returned instance (a new one when none is ready), shown.
    Engine::GameObject* GetObject();
    // Hidden and ready again; returning an object twice keeps it once.
    void ReturnObject(Engine::GameObject* object);
    // Every shown object this pool made goes back.
    void Reset();
    Engine::GameObject* CreateInstance();

private:
    bool IsReady(Engine::GameObject* object) const;
};

// Returns its object to its pool a while after it was shown (effects are fire and forget).
class AutoKillPooled : public Engine::Component {
public:
    float time = 2.0f;
    float accTime = 0;

protected:
    void OnEnable() override { accTime = 0; }
    void Update() override;
};

// The shared in-place shuffle: from the last index down to 1, each element
// swaps with a uniform index from 0 to its own.
class ListShuffle {
public:
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        for (size_t i = list.size(); i-- > 1;)
            std::swap(list[std::uniform_int_distribution<size_t>(0, i)(rng())], list[i]);
    }
    static std::mt19937& rng();
};

}  // namespace Project::App
