#pragma once
// Base of everything that lives in a scene, and weak handles to it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace Engine {

// The plain class name of T ("AppData" for Project::App::AppData).
std::string DemangledName(const std::type_info& type);
template <class T>
const std::string& TypeName() {
    static const std::string name = DemangledName(typeid(T));
    return name;
}

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    virtual void set_name(const std::string& n) { name_ = n; }
    int GetInstanceID() const { return instanceId_; }
    // "Name (Type)", the text form the log shows.
    virtual std::string ToString() const;
    // True once Destroy was asked for; the object still exists until the end of the frame.
    bool IsDestroyRequested() const { return destroyRequested_; }

    // The token weak handles watch; it reads false once the object is gone.
    const std::shared_ptr<bool>& AliveToken() const { return alive_; }

protected:
    void MarkDestroyRequested() { destroyRequested_ = true; }
    void MarkGone() { *alive_ = false; }
    friend class Runtime;
    friend class GameObject;

private:
    std::string name_;
    int instanceId_;
    bool destroyRequested_ = false;
    std::shared_ptr<bool> alive_;
};

// A weak handle: reads as null once the object has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) alive_ = p->AliveToken();
    }
    template <class U>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const {
        auto a = alive_.lock();
        return (a && *a) ? ptr_ : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { ptr_ = nullptr; alive_.reset(); }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<bool> alive_;
};

// Null-safe "does it still exist".
template <class T>
bool Exists(const Ref<T>& r) { return r.get() != nullptr; }

}  // namespace Engine
