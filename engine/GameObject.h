#pragma once
// Scene objects: name, active flag, hierarchy, transform and components.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine {

class Scene;
class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    GameObject* gameObject() const { return owner_; }

    Vector3 localPosition() const { return localPosition_; }
    void set_localPosition(Vector3 p) { localPosition_ = p; }
    Quaternion localRotation() const { return localRotation_; }
    void set_localRotation(Quaternion q) { localRotation_ = q; }
    Vector3 localScale() const { return localScale_; }
    void set_localScale(Vector3 s) { localScale_ = s; }
    Vector3 localEulerAngles() const { return localEuler_; }
    void set_localEulerAngles(Vector3 e) { localEuler_ = e; localRotation_ = Quaternion::Euler(e); }

    Vector3 position() const;
    void set_position(Vector3 p);
    Quaternion rotation() const;
    void set_rotation(Quaternion q);
    Vector3 lossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }
    Vector3 right() const { return rotation() * Vector3::Right(); }

    Transform* parent() const;
    void SetParent(Transform* p, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int i) const;
    // A child by name, or a path of names separated by '/'.
    Transform* Find(const std::string& path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsLastSibling();
    void SetAsFirstSibling();

private:
    GameObject* owner_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localEuler_{};
    Vector3 localScale_{1, 1, 1};
};

class GameObject : public Object {
public:
    using Builder = std::function<void(GameObject&)>;

    // A new object: under the parent when given, else a root of the scene
    // being built or of the active scene.
    static GameObject* Create(const std::string& name, GameObject* parent = nullptr);
    // Builds a hierarchy with a builder; hooks run once it is complete. The
    // builder is remembered so that Instantiate can make copies.
    static GameObject* Build(const std::string& name, const Builder& builder, GameObject* parent = nullptr);
    // A copy of the original, named after it plus "(Clone)". The copy is made
    // by the builder the original came from; objects made by hand copy only
    // their names, flags, transforms and children.
    static GameObject* Instantiate(GameObject* original, GameObject* parent = nullptr);

    ~GameObject() override;
    std::string ToString() const override;

    // Deferred to the end of the frame.
    static void Destroy(Object* obj);
    static void Destroy(GameObject* obj) { Destroy(static_cast<Object*>(obj)); }
    // Keeps the root object (and so its children) across scene loads.
    static void DontDestroyOnLoad(GameObject* obj);

    // First active object with this name in any loaded scene.
    static GameObject* Find(const std::string& name);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    int layer = 0;
    std::string tag = "Untagged";

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int i) const;
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    Scene* scene() const;
    GameObject* root();

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->IsDestroyRequested())
                if (auto p = dynamic_cast<T*>(c.get())) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->IsDestroyRequested())
                if (auto p = dynamic_cast<T*>(c.get())) out.push_back(p);
        return out;
    }
    // Depth first, this object first, children in sibling order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto p = GetComponent<T>()) return p;
        for (auto& ch : children_)
            if (auto p = ch->GetComponentInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (auto p = g->GetComponent<T>()) return p;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls OnMessage(message) on each component; true when any handled it.
    bool SendMessage(const std::string& message);

    const Builder* builder() const { return builder_ ? builder_.get() : nullptr; }

    // Internal: runs creation and enable hooks where they are due (the object became active).
    void ActivateHierarchy();

private:
    explicit GameObject(const std::string& name);
    friend class Runtime;
    friend class Scene;
    friend class SceneManager;
    friend class Transform;
    friend class Component;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (!c->IsDestroyRequested())
                if (auto p = dynamic_cast<T*>(c.get())) out.push_back(p);
        for (auto& ch : children_) ch->template CollectInChildren<T>(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> c);
    void DeactivateHierarchy();
    std::unique_ptr<GameObject> Detach();
    static GameObject* CopyPlain(GameObject* original, GameObject* parent, const std::string& name);

    bool activeSelf_ = true;
    bool constructing_ = false;  // hooks wait until the builder is done
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
    std::shared_ptr<Builder> builder_;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}

}  // namespace Engine
