#pragma once
// Object templates from data: a model's node tree whose nodes' extras name
// the components to add and their fields (TEMPLATES.md has the form). One
// builder makes the objects; factories registered by class name make and
// fill the components.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"

namespace Engine {

class Model;
// Members in the order the file has them, as the game's JSON layer reads them.
using TemplateJson = nlohmann::ordered_json;

// What a field reader sees while a template is built: the objects by node path.
class TemplateContext {
public:
    GameObject* root = nullptr;
    std::map<std::string, GameObject*> byPath;

    // The object at a node path ("" is the template's root); null when none.
    GameObject* Resolve(const std::string& path) const;
    // A reference field: null JSON or a missing member gives null; a text is a node path.
    GameObject* ResolveField(const TemplateJson& fields, const std::string& member) const;
    Transform* ResolveTransform(const TemplateJson& fields, const std::string& member) const {
        GameObject* g = ResolveField(fields, member);
        return g ? &g->transform() : nullptr;
    }
    template <class T>
    T* ResolveComponent(const TemplateJson& fields, const std::string& member) const {
        GameObject* g = ResolveField(fields, member);
        return g ? g->GetComponent<T>() : nullptr;
    }
    // A list of node paths.
    std::vector<GameObject*> ResolveList(const TemplateJson& fields, const std::string& member) const;
    template <class T>
    std::vector<T*> ResolveComponents(const TemplateJson& fields, const std::string& member) const {
        std::vector<T*> out;
        for (GameObject* g : ResolveList(fields, member)) out.push_back(g ? g->GetComponent<T>() : nullptr);
        return out;
    }
};

class ComponentFactories {
public:
    // Adds the component (or returns one the object already has, where the
    // class allows only one); null on failure.
    using Create = std::function<Component*(GameObject&)>;
    // Fills the component's fields from the node's JSON; may throw (logged).
    using Read = std::function<void(Component&, const TemplateJson& fields, const TemplateContext&)>;

    static void Register(const std::string& className, Create create, Read read);
    // The usual case: a new T on the object, fields read by the function.
    template <class T>
    static void Register(const std::string& className,
                         std::function<void(T&, const TemplateJson&, const TemplateContext&)> read = nullptr) {
        Register(
            className, [](GameObject& go) -> Component* { return go.AddComponent<T>(); },
            [read](Component& c, const TemplateJson& f, const TemplateContext& ctx) {
                if (read) read(static_cast<T&>(c), f, ctx);
            });
    }
    // For engine components a model may already have put on the object.
    template <class T>
    static void RegisterSingle(const std::string& className,
                               std::function<void(T&, const TemplateJson&, const TemplateContext&)> read = nullptr) {
        Register(
            className,
            [](GameObject& go) -> Component* {
                if (T* existing = go.GetComponent<T>()) return existing;
                return go.AddComponent<T>();
            },
            [read](Component& c, const TemplateJson& f, const TemplateContext& ctx) {
                if (read) read(static_cast<T&>(c), f, ctx);
            });
    }
    static bool Has(const std::string& className);
    static void Unregister(const std::string& className);
    static const Create* FindCreate(const std::string& className);
    static const Read* FindRead(const std::string& className);
};

class ObjectTemplate {
public:
    // Builds the model's objects into root and then each node's components
    // from its extras: every component is made first, then fields are read in
    // the same order (so references to components anywhere in the tree
    // resolve), then the active flags are set.
    static void Build(const Model& model, GameObject& root);
};

// Lets Resources find "Prefabs/..." templates in .glb files under resources/.
void RegisterTemplateSource();
// Factories for the engine's own components (camera, light, colliders, ...).
void RegisterEngineComponentFactories();

}  // namespace Engine
