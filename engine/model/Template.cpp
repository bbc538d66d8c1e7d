/*
 * Turns a model's node tree into objects with components, driven by the JSON in the nodes' extras.
 * A build makes the whole tree first, indexes it by node path, then walks the nodes to create
 * components and build nested templates, fills the fields in a second pass and sets the active
 * flags last. A process-wide registry keyed by class name supplies the create and read functions,
 * and the path index travels to the readers in a TemplateContext so that fields can point at other
 * objects. Resources reaches all this through a prefab source whose builder keeps the loaded model
 * alive.
 */
#include "engine/model/Template.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/model/Model.h"

namespace Engine {

using json = TemplateJson;

namespace {
// create runs during the tree walk, read only after it, once the path index is complete.
struct Entry {
    ComponentFactories::Create create;
    ComponentFactories::Read read;
};
// A function-local static, so a registration made during static initialisation of another unit
// still finds the map constructed. A std::map keeps its elements in place, so pointers from
// FindCreate and FindRead survive the registration of further classes.
std::map<std::string, Entry>& Factories() {
    static std::map<std::string, Entry> f;
    return f;
}
}  // namespace

GameObject* TemplateContext::Resolve(const std::string& path) const {
    auto it = byPath.find(path);
    return it == byPath.end() ? nullptr : it->second;
}

// A wrong JSON type throws, which BuildTemplate catches and logs, ending the read of that one
// component. A path that names no node is milder: a warning and null.
GameObject* TemplateContext::ResolveField(const json& fields, const std::string& member) const {
    if (!fields.is_object()) return nullptr;
    auto it = fields.find(member);
    if (it == fields.end() || it->is_null()) return nullptr;
    if (!it->is_string()) throw std::runtime_error(member + " is a reference: a node path is expected");
    GameObject* g = Resolve(it->get<std::string>());
    if (!g) Log::Warning("Template reference " + member + " names no node: " + it->get<std::string>());
    return g;
}

// Keeps one slot per JSON entry so that indexes still match: ["A", null, "Gone"] gives A's object,
// null, null.
std::vector<GameObject*> TemplateContext::ResolveList(const json& fields, const std::string& member) const {
    std::vector<GameObject*> out;
    if (!fields.is_object()) return out;
    auto it = fields.find(member);
    if (it == fields.end() || it->is_null()) return out;
    if (!it->is_array()) throw std::runtime_error(member + " is a list of node paths");
    for (auto& p : *it) {
        if (p.is_null()) {
            out.push_back(nullptr);
            continue;
        }
        // get throws on an entry that is not text, and the build reports it as bad fields.
        GameObject* g = Resolve(p.get<std::string>());
        if (!g) Log::Warning("Template reference in " + member + " names no node: " + p.get<std::string>());
        out.push_back(g);
    }
    return out;
}

// A second registration under the same name replaces the first.
void ComponentFactories::Register(const std::string& className, Create create, Read read) {
    Factories()[className] = Entry{std::move(create), std::move(read)};
}
bool ComponentFactories::Has(const std::string& className) { return Factories().count(className) > 0; }
void ComponentFactories::Unregister(const std::string& className) { Factories().erase(className); }
// The pointer leads into the registry and is good until the class is unregistered.
const ComponentFactories::Create* ComponentFactories::FindCreate(const std::string& className) {
    auto it = Factories().find(className);
    return it == Factories().end() ? nullptr : &it->second.create;
}
const ComponentFactories::Read* ComponentFactories::FindRead(const std::string& className) {
    auto it = Factories().find(className);
    return it == Factories().end() ? nullptr : &it->second.read;
}

namespace {

// The outermost template has depth 0, and a node at depth 8 may not open another, so a chain of
// nine models is the longest that gets built.
constexpr int kMaxNesting = 8;
// Declared ahead because BuildNested and BuildTemplate call each other.
void BuildTemplate(const Model& model, GameObject& root, int depth);

// Every object under go by its path, with a prefix ("Props/Lamp/...").
void AddPaths(TemplateContext& ctx, GameObject& go, const std::string& prefix) {
    for (auto& c : go.children()) {
        std::string path = prefix.empty() ? c->name() : prefix + "/" + c->name();
        // emplace keeps the first object at a path; a later sibling with the same name cannot be
        // reached by it.
        ctx.byPath.emplace(path, c.get());
        AddPaths(ctx, *c, path);
    }
}

// A node that names another template is built from it, keeping its own place.
void BuildNested(const std::string& path, GameObject& go, const std::string& nodePath, TemplateContext& ctx, int depth,
                 const std::string& where) {
    if (depth >= kMaxNesting) {
        Log::Error("Template node " + where + ": templates nested deeper than " + std::to_string(kMaxNesting) +
                   " (a template naming itself?)");
        return;
    }
    auto nested = Resources::Load<Model>(path);
    if (!nested) {
        Log::Error("Template node " + where + ": no template at " + path);
        return;
    }
    // The nested build takes go as its root. Its placement is saved here and put back afterwards,
    // so the node stays where the outer model placed it, whatever the build does to the transform.
    Transform& t = go.transform();
    Vector3 p = t.localPosition(), sc = t.localScale();
    Quaternion r = t.localRotation();
    BuildTemplate(*nested, go, depth + 1);
    t.set_localPosition(p);
    t.set_localRotation(r);
    t.set_localScale(sc);
    // Lets the outer template's fields refer to objects inside the nested one. The nested
    // template's own readers have already run, with paths relative to go.
    AddPaths(ctx, go, nodePath);
}

}  // namespace

void ObjectTemplate::Build(const Model& model, GameObject& root) { BuildTemplate(model, root, 0); }

namespace {
// Runs once per template, nested ones included, each with its own context, pending list and flags.
void BuildTemplate(const Model& model, GameObject& root, int depth) {
    RegisterEngineComponentFactories();
    // Indexed like model.nodes; an entry may be null, and that node's extras are then skipped.
    std::vector<GameObject*> objs;
    model.BuildInto(root, &objs);
    TemplateContext ctx;
    ctx.root = &root;
    ctx.byPath[""] = &root;
    for (size_t i = 0; i < objs.size(); ++i)
        if (objs[i]) ctx.byPath.emplace(model.NodePath(static_cast<int>(i)), objs[i]);

    // Holds its own copy of the fields, since the parsed extras are gone when visit returns and
    // reading starts only after the walk.
    struct Pending {
        Component* component;
        const ComponentFactories::Read* read;
        json fields;
        std::string where;
    };
    std::vector<Pending> pending;
    std::vector<std::pair<GameObject*, bool>> activeFlags;
    // Depth first in child order, the order the objects were made in.
    std::function<void(int)> visit = [&](int index) {
        const ModelNode& n = model.nodes[static_cast<size_t>(index)];
        GameObject* go = objs[static_cast<size_t>(index)];
        if (go && !n.extras.empty()) {
            // With exceptions off, malformed text gives a discarded value, which is not an object
            // and so ends in the same error below.
            json extras = json::parse(n.extras, nullptr, false);
            std::string where = model.path + ":" + n.name;
            if (!extras.is_object()) {
                Log::Error("Template node " + where + ": extras are not a JSON object");
            } else {
                if (extras.contains("layer") && extras["layer"].is_number_integer()) go->layer = extras["layer"].get<int>();
                if (extras.contains("tag") && extras["tag"].is_string()) go->tag = extras["tag"].get<std::string>();
                if (extras.contains("active") && extras["active"].is_boolean())
                    activeFlags.emplace_back(go, extras["active"].get<bool>());
                // Comes before this node's own components, so what the nested template adds,
                // fields filled, is there when they are created.
                if (extras.contains("template") && extras["template"].is_string())
                    BuildNested(extras["template"].get<std::string>(), *go, model.NodePath(index), ctx, depth, where);
                auto comps = extras.find("components");
                if (comps != extras.end() && comps->is_array()) {
                    for (auto& c : *comps) {
                        std::string type = c.is_object() ? c.value("type", std::string()) : std::string();
                        const auto* create = ComponentFactories::FindCreate(type);
                        if (!create) {
                            Log::Error("Template node " + where + ": no component class named \"" + type + "\"");
                            continue;
                        }
                        Component* made = nullptr;
                        // A failing create costs this one component; the rest of the list goes on.
                        try {
                            made = (*create)(*go);
                        } catch (const std::exception& e) {
                            Log::Error("Template node " + where + ": cannot add " + type + ": " + e.what());
                        }
                        if (!made) continue;
                        if (c.contains("enabled") && c["enabled"].is_boolean()) made->set_enabled(c["enabled"].get<bool>());
                        pending.push_back({made, ComponentFactories::FindRead(type), c.value("fields", json::object()),
                                           where + " " + type});
                    }
                }
            }
        }
        // Children are visited even when this node had no object or unusable extras.
        for (int ch : n.children) visit(ch);
    };
    for (int r : model.roots) visit(r);
    // Every component of this model exists by now, so a field on the first node may refer to a
    // component on the last.
    for (auto& p : pending) {
        // An empty read function is a class without fields; calling it would throw
        // bad_function_call and log an error for nothing.
        if (!p.read || !*p.read) continue;
        try {
            (*p.read)(*p.component, p.fields, ctx);
        } catch (const std::exception& e) {
            Log::Error("Template " + p.where + ": bad fields: " + e.what());
        }
    }
    // Held back until here so that no object of this model is switched off while its components
    // are still being made or filled.
    for (auto& [go, active] : activeFlags) go->SetActive(active);
}
}  // namespace

void RegisterTemplateSource() {
    Resources::SetPrefabSource([](const std::string& path, GameObject::Builder& out) {
        auto model = Resources::Load<Model>(path);
        if (!model) return false;
        // The lambda shares ownership of the model, so it stays loaded as long as the builder
        // does, and each call builds a fresh tree.
        out = [model](GameObject& root) { ObjectTemplate::Build(*model, root); };
        return true;
    });
}

}  // namespace Engine
