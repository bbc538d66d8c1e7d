/*
 * Hands out hidden copies of a prefab and takes them back for reuse. Each copy carries a link to
 * its pool, which lets AutoKillPooled send its own object home without knowing who made it.
 * Objects in use are not in the ready list, so Reset finds them among the pool's children.
 */
#include "minigames/board/ObjectPool.h"

#include <algorithm>

#include "engine/Time.h"

namespace Project::App {

Engine::GameObject* ObjectPool::CreateInstance() {
    if (!prefab) return nullptr;
    Engine::GameObject* copy = Engine::GameObject::Instantiate(prefab.get(), gameObject());
    copy->AddComponent<PooledObject>()->pool = this;
    return copy;
}

void ObjectPool::Initialize() {
    for (int i = 0; i < initialSize; ++i)
        if (Engine::GameObject* go = CreateInstance()) {
            go->SetActive(false);
            instances.push_back(go);
        }
}

bool ObjectPool::IsReady(Engine::GameObject* object) const {
    return std::any_of(instances.begin(), instances.end(), [object](const auto& r) { return r.get() == object; });
}

Engine::GameObject* ObjectPool::GetObject() {
    Engine::GameObject* go = nullptr;
    // An instance destroyed from outside is skipped instead of handed out.
    while (!go && !instances.empty()) {
        go = instances.back().get();
        instances.pop_back();
    }
    if (!go) go = CreateInstance();
    if (go) go->SetActive(true);
    return go;
}

void ObjectPool::ReturnObject(Engine::GameObject* object) {
    if (!object) return;
    object->SetActive(false);
    // Without this check an object returned twice would sit in the list twice and be handed to two
    // users at once.
    if (!IsReady(object)) instances.push_back(object);
}

void ObjectPool::Reset() {
    std::vector<Engine::GameObject*> shown;
    for (int i = 0; i < transform().childCount(); ++i) {
        Engine::GameObject* child = transform().GetChild(i)->gameObject();
        // Children without the pool link, such as a template kept under the same parent, are left
        // alone.
        if (child->activeSelf() && child->GetComponent<PooledObject>()) shown.push_back(child);
    }
    for (Engine::GameObject* go : shown) ReturnObject(go);
}

void AutoKillPooled::Update() {
    accTime += Engine::Time::deltaTime();
    // With time 2 and frames of 0.5 s, the fourth update returns the object.
    if (accTime < time) return;
    auto* pooled = GetComponent<PooledObject>();
    if (pooled && pooled->pool) pooled->pool->ReturnObject(gameObject());
    else gameObject()->SetActive(false);
}

std::mt19937& ListShuffle::rng() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

}  // namespace Project::App
