/*
 * Keeps the tree of scene objects and runs component hooks as parts of it become active or
 * inactive. Parents own their children and SceneManager takes the roots, so a move carries the
 * owning pointer from one list to another. activeInHierarchy is worked out afresh from the parent
 * chain; SetActive and SetParent compare it before and after their change and start the matching
 * walk down the tree only when it differs. Transform stores local values and derives world values
 * from the same chain.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace Engine {

// ---------------- Transform ----------------

Transform* Transform::parent() const {
    auto* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    // Multiplies axis by axis and leaves rotations out: a local scale of 2 under a parent of 3
    // gives 6, but under a rotated parent with unequal axes the result is only an approximation.
    for (Transform* p = parent(); p; p = p->parent()) s = Vector3::Scale(s, p->localScale_);
    return s;
}

Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    // Parents multiply from the left, so the outermost rotation is applied last.
    for (Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
    return q;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 v = local;
    // Each level scales, then rotates, then moves, from this transform up to the root. With scale
    // 2, position 5 and no rotation, x = 1 becomes 1 * 2 + 5 = 7.
    for (const Transform* t = this; t; t = t->parent())
        v = t->localRotation_ * Vector3::Scale(v, t->localScale_) + t->localPosition_;
    return v;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // The recursion undoes the root first and this transform last, the reverse of TransformPoint:
    // x = 7 becomes (7 - 5) / 2 = 1 with the same numbers.
    Vector3 v = parent() ? parent()->InverseTransformPoint(world) : world;
    v = localRotation_.Inverse() * (v - localPosition_);
    // An axis scaled to zero has no inverse; it yields 0 rather than a division by zero.
    auto safe = [](float a, float s) { return s != 0 ? a / s : 0.0f; };
    return {safe(v.x, localScale_.x), safe(v.y, localScale_.y), safe(v.z, localScale_.z)};
}

// localPosition_ is expressed in the parent's space, so this object's own rotation and scale play
// no part.
Vector3 Transform::position() const { return parent() ? parent()->TransformPoint(localPosition_) : localPosition_; }

void Transform::set_position(Vector3 p) { localPosition_ = parent() ? parent()->InverseTransformPoint(p) : p; }

void Transform::set_rotation(Quaternion q) {
    // World rotation is parent * local, so the local part is the parent's inverse times the wanted
    // rotation.
    localRotation_ = parent() ? parent()->rotation().Inverse() * q : q;
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    owner_->SetParent(p ? p->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const { return owner_->childCount(); }

Transform* Transform::GetChild(int i) const {
    auto* c = owner_->GetChild(i);
    return c ? &c->transform() : nullptr;
}

Transform* Transform::Find(const std::string& path) const {
    const GameObject* cur = owner_;
    size_t start = 0;
    while (cur) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const GameObject* next = nullptr;
        // The first match in sibling order is final. With two children named "a", the path "a/b"
        // looks for "b" only under the first.
        for (auto& ch : cur->children())
            if (!ch->IsDestroyRequested() && ch->name() == part) {
                next = ch.get();
                break;
            }
        if (!next) return nullptr;
        if (slash == std::string::npos) return const_cast<Transform*>(&next->transform());
        cur = next;
        start = slash + 1;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const { return owner_->GetSiblingIndex(); }
void Transform::SetSiblingIndex(int i) { owner_->SetSiblingIndex(i); }
// The huge index is cut down to the end of the list by GameObject::SetSiblingIndex.
void Transform::SetAsLastSibling() { owner_->SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { owner_->SetSiblingIndex(0); }

// ---------------- GameObject ----------------

GameObject::GameObject(const std::string& name) : transform_(this) { set_name(name); }

GameObject::~GameObject() {
    // Children first, then own components; each marks itself gone.
    children_.clear();
    components_.clear();
}

std::string GameObject::ToString() const { return name() + " (GameObject)"; }

GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
    std::unique_ptr<GameObject> obj(new GameObject(name));
    GameObject* raw = obj.get();
    // A child finds its scene through its root, so only a new root has to be given one. No
    // component hooks are called from here for the new object, which has no components yet.
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(obj));
    } else {
        SceneManager::AdoptRoot(std::move(obj), SceneManager::TargetSceneForNewObjects());
    }
    return raw;
}

GameObject* GameObject::Build(const std::string& name, const Builder& builder, GameObject* parent) {
    GameObject* obj = Create(name, parent);
    // While this is set activeInHierarchy is false, so components the builder adds get no hooks
    // until ActivateHierarchy below.
    obj->constructing_ = true;
    try {
        if (builder) builder(*obj);
    } catch (const std::exception& e) {
        // A builder that throws does not undo the object: what it made so far is kept and
        // activated.
        Log::Exception(e, obj);
    }
    obj->builder_ = std::make_shared<Builder>(builder);
    obj->constructing_ = false;
    if (obj->activeInHierarchy()) obj->ActivateHierarchy();
    return obj;
}

GameObject* GameObject::CopyPlain(GameObject* original, GameObject* parent, const std::string& name) {
    GameObject* obj = Create(name, parent);
    obj->constructing_ = true;
    obj->layer = original->layer;
    obj->tag = original->tag;
    obj->activeSelf_ = original->activeSelf_;
    obj->transform_.set_localPosition(original->transform_.localPosition());
    obj->transform_.set_localRotation(original->transform_.localRotation());
    obj->transform_.set_localScale(original->transform_.localScale());
    for (auto& ch : original->children_)
        if (!ch->IsDestroyRequested()) {
            if (ch->builder_) {
                // Build finds the child inactive because obj is still under construction, so its
                // hooks wait until Instantiate activates the complete copy.
                GameObject* c = Build(ch->name(), *ch->builder_, obj);
                c->activeSelf_ = ch->activeSelf_;
            } else {
                CopyPlain(ch.get(), obj, ch->name());
            }
        }
    // Activation is left to the caller, which still has state to set.
    obj->constructing_ = false;
    return obj;
}

GameObject* GameObject::Instantiate(GameObject* original, GameObject* parent) {
    if (!original) {
        Log::Error("Instantiate: the object to copy is null");
        return nullptr;
    }
    std::string name = original->name() + "(Clone)";
    GameObject* obj;
    if (original->builder_) {
        // Sharing ownership keeps the builder alive while it runs, whatever happens to the
        // original meanwhile.
        auto builder = original->builder_;
        obj = Create(name, parent);
        obj->constructing_ = true;
        obj->activeSelf_ = original->activeSelf_;
        try {
            (*builder)(*obj);
        } catch (const std::exception& e) {
            Log::Exception(e, obj);
        }
        obj->builder_ = builder;
        // Set again because the builder may have renamed the object.
        obj->set_name(name);
        obj->constructing_ = false;
    } else {
        obj = CopyPlain(original, parent, name);
    }
    // The original's present flag and local transform win over whatever the builder set, so a copy
    // of a moved object starts where the original is now. This must come before activation so that
    // hooks see the final values.
    obj->activeSelf_ = original->activeSelf_;
    obj->transform_.set_localPosition(original->transform_.localPosition());
    obj->transform_.set_localRotation(original->transform_.localRotation());
    obj->transform_.set_localScale(original->transform_.localScale());
    if (obj->activeInHierarchy()) obj->ActivateHierarchy();
    return obj;
}

void GameObject::Destroy(Object* obj) {
    if (!obj || obj->IsDestroyRequested()) return;
    Runtime::RequestDestroy(obj);
}

void GameObject::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // Only roots belong directly to a scene, so the whole tree containing the object moves.
    GameObject* r = obj->root();
    Scene* target = SceneManager::DontDestroyOnLoadScene();
    if (r->scene_ == target) return;
    auto owned = SceneManager::TakeRoot(r);
    if (owned) SceneManager::AdoptRoot(std::move(owned), target);
}

GameObject* GameObject::Find(const std::string& name) {
    std::vector<GameObject*> stack;
    for (Scene* s : SceneManager::AllScenes()) {
        for (auto* r : s->GetRootGameObjects()) {
            // Depth first, in sibling order.
            stack.clear();
            stack.push_back(r);
            while (!stack.empty()) {
                GameObject* g = stack.back();
                stack.pop_back();
                // Skipping an inactive object also skips its descendants, which cannot be active.
                if (!g->activeInHierarchy()) continue;
                if (g->name() == name) return g;
                // Pushed in reverse so that the first sibling is popped first: for children A and
                // B, B goes in before A, and A's subtree is searched before B.
                for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) stack.push_back(it->get());
            }
        }
    }
    return nullptr;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parent_) {
        if (!g->activeSelf_ || g->constructing_ || g->IsDestroyRequested()) return false;
        // Only the root carries the scene, and an object in a scene that is not loaded counts as
        // inactive.
        if (!g->parent_ && (!g->scene_ || !g->scene_->loaded_)) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive parent both results are false, so only the flag changes and no hook runs.
    bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    bool nowActive = activeInHierarchy();
    if (!wasActive && nowActive) ActivateHierarchy();
    else if (wasActive && !nowActive) DeactivateHierarchy();
}

void GameObject::ActivateHierarchy() {
    // Indexing stays valid when a hook adds components and the vector reallocates; an iterator
    // would not.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->IsDestroyRequested()) continue;
        if (!activeInHierarchy()) return;  // a hook switched us off again
        if (!c->awoken_) {
            // Marked before the call, so that Awake toggling its own enabled flag cannot make
            // set_enabled run it a second time.
            c->awoken_ = true;
            Runtime::CallAwake(c);
        }
        // Awake may have disabled or destroyed the component or switched the object off, so the
        // state is tested again.
        if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy() && !c->IsDestroyRequested()) {
            c->enabledCalled_ = true;
            Runtime::CallOnEnable(c);
            if (!c->started_) Runtime::QueueStart(c);
        }
    }
    // A snapshot: a child's enable hook may reorder its siblings (a popup
    // moves itself on top) and every child is still visited once.
    std::vector<Ref<GameObject>> children;
    children.reserve(children_.size());
    for (auto& ch : children_) children.emplace_back(ch.get());
    for (auto& ref : children) {
        GameObject* ch = ref.get();
        // An earlier child's hook may have moved this one to another parent or switched it off.
        if (ch && ch->parent_ == this && ch->activeInHierarchy()) ch->ActivateHierarchy();
    }
}

void GameObject::DeactivateHierarchy() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        // Coroutines stop even on components that are disabled and so get no OnDisable.
        Runtime::StopRoutinesOf(c);
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            Runtime::CallOnDisable(c);
        }
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        GameObject* ch = children_[i].get();
        // A child switched off by its own flag was already inactive, and so was its subtree.
        if (ch->activeSelf_) ch->DeactivateHierarchy();
    }
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    // Owner, list entry and registration are in place before any hook, so Awake can already use
    // gameObject() and find its sibling components. On an inactive object the hooks are left to
    // ActivateHierarchy.
    Runtime::RegisterComponent(raw);
    if (activeInHierarchy()) {
        raw->awoken_ = true;
        Runtime::CallAwake(raw);
        if (raw->enabled_ && !raw->enabledCalled_ && activeInHierarchy() && !raw->IsDestroyRequested()) {
            raw->enabledCalled_ = true;
            Runtime::CallOnEnable(raw);
            Runtime::QueueStart(raw);
        }
    }
}

GameObject* GameObject::GetChild(int i) const {
    if (i < 0 || i >= static_cast<int>(children_.size())) return nullptr;
    return children_[i].get();
}

int GameObject::GetSiblingIndex() const {
    if (parent_) {
        for (size_t i = 0; i < parent_->children_.size(); ++i)
            if (parent_->children_[i].get() == this) return static_cast<int>(i);
    } else if (scene_) {
        for (size_t i = 0; i < scene_->roots_.size(); ++i)
            if (scene_->roots_[i].get() == this) return static_cast<int>(i);
    }
    // Also the answer for an object with neither parent nor scene.
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    int cur = GetSiblingIndex();
    auto owned = std::move(list[cur]);
    list.erase(list.begin() + cur);
    // Clamped after the removal, so the index counts places among the other siblings: in A, B, C,
    // moving A to 1 gives B, A, C, and any index above 2 puts it last.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(owned));
}

Scene* GameObject::scene() const {
    const GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g->scene_;
}

GameObject* GameObject::root() {
    GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g;
}

// Hands the owning pointer to the caller; letting it go would delete the object and its subtree.
// Null means the object was not found in its parent's list.
std::unique_ptr<GameObject> GameObject::Detach() {
    if (parent_) {
        auto& list = parent_->children_;
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == this) {
                auto owned = std::move(*it);
                list.erase(it);
                parent_ = nullptr;
                return owned;
            }
        return nullptr;
    }
    return SceneManager::TakeRoot(this);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // The walk starts at the new parent itself, so making an object its own parent is refused too.
    // A cycle would make the loops over parent_ endless.
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) {
            Log::Error("SetParent: cannot parent " + name() + " under its own child");
            return;
        }
    // State, world pose and scene are read before Detach, since they depend on the chain it cuts.
    bool wasActive = activeInHierarchy();
    Vector3 wp = transform_.position();
    Quaternion wr = transform_.rotation();
    Scene* oldScene = scene();
    auto owned = Detach();
    if (!owned) return;
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(owned));
    } else {
        // An object that becomes a root stays in the scene it was in.
        SceneManager::AdoptRoot(std::move(owned), oldScene ? oldScene : SceneManager::TargetSceneForNewObjects());
    }
    // Position and rotation are kept, but the local scale is not adjusted, so the world scale
    // follows the new parent.
    if (worldPositionStays) {
        transform_.set_position(wp);
        transform_.set_rotation(wr);
    }
    bool nowActive = activeInHierarchy();
    if (!wasActive && nowActive) ActivateHierarchy();
    else if (wasActive && !nowActive) DeactivateHierarchy();
}

bool GameObject::SendMessage(const std::string& message) {
    bool handled = false;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->IsDestroyRequested()) continue;
        try {
            // OnMessage stands left of the || so that it is called even when an earlier component
            // has handled the message.
            handled = c->OnMessage(message) || handled;
        } catch (const std::exception& e) {
            // A component that throws counts as not having handled the message, and the remaining
            // ones still receive it.
            Log::Exception(e, c);
        }
    }
    return handled;
}

}  // namespace Engine
