// Renders the fairies' pictures for the menus from their models, on the engine's own renderer:
//   lumora-fairy-pictures [--resources DIR] [--out DIR] [--scene FILE.png]
// writes Sprites/Fairies/<Name>/{Choice,Room,Hex}.png and the wardrobe's Sprites/Clothes/<Name> Set <n>.png
// under --out (default: the resources folder).
// With --scene it also renders every fairy side by side into one picture, and with --rooms DIR the
// rooms with the fairies in them and the world events' looks (all for looking at).
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/anim/Animator.h"
#include "engine/model/Model.h"
#include "engine/model/SkinnedMeshRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

#include <nlohmann/json.hpp>

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// The order matters, since the index of a name sets its place in the side-by-side picture and
// which look it wears in the room pictures. The names are also parts of resource paths, such as
// "Prefabs/Models/Quilla", so a spelling change here has to match the resources. The loops over k
// and i count to 5 by hand and must change together with this list.
const char* kFairies[] = {"Quilla", "Linnet", "Hazelle", "Marvie", "Yselle"};

// A skinned part (hair, clothes) worn by a fairy: its renderers take the fairy's bones by name.
void Wear(GameObject& fairy, const std::string& path) {
    auto model = Model::Load(path);
    if (!model) {
        std::fprintf(stderr, "missing part %s\n", path.c_str());
        return;
    }
    GameObject* part = model->Instantiate("", &fairy);
    // The part arrives with a skeleton of its own, which has no use once the renderers point at
    // the fairy's bones.
    if (Transform* own = part->transform().Find("Armature")) own->gameObject()->SetActive(false);
    for (auto* r : part->GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
        std::vector<std::string> names;
        // An empty bone slot still adds an empty name, so the list keeps its length and order.
        // Skin weights refer to bones by index, and dropping a slot would shift every bone after
        // it.
        for (Transform* b : r->bones()) names.push_back(b ? b->gameObject()->name() : std::string());
        r->set_bones(SkinnedMeshRenderer::FindBonesByName(fairy.transform(), names));
        if (Transform* root = fairy.transform().Find("Armature/Root")) r->set_rootBone(root);
    }
}

// Look picks the clothes, and also the hair unless hair is above zero: look 3 with hair 1 gives
// "Hair 1" with "Set 3". Returns null only when the body model is missing. The caller owns the
// fairy and passes her to Gone after the picture.
GameObject* MakeFairy(const std::string& name, int look, const std::string& pose, int hair = 0) {
    auto model = Model::Load("Prefabs/Models/" + name);
    if (!model) return nullptr;
    GameObject* f = model->Instantiate();
    Wear(*f, "Prefabs/Hairs/" + name + " Hair " + std::to_string(hair > 0 ? hair : look));
    for (const char* piece : {"Top", "Bottom"})
        Wear(*f, "Prefabs/Clothes/" + name + " Set " + std::to_string(look) + "/" + piece);
    if (auto* a = f->GetComponent<Animator>()) {
        a->Play(pose, 0.3f);
        // An update of zero seconds applies the pose at once. The callers render without running
        // an engine step first, so nothing else would pose her.
        a->Update(0.0f);
    }
    return f;
}

// Each camera draws into a texture of its own, which Save reads back. The clear background leaves
// the area around a fairy transparent in the menu pictures; RoomPictures replaces it with an
// opaque colour.
Camera* MakeCamera(int w, int h, float fov) {
    auto* go = GameObject::Create("Picture Camera");
    auto* cam = go->AddComponent<Camera>();
    cam->fieldOfView = fov;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Clear();
    cam->targetTexture = std::make_shared<RenderTexture>(w, h, 24);
    return cam;
}

// Puts the camera on a circle around the point, raises it by height and turns it back to face the
// point. With yaw 0 it stands on the +Z side: at {0, 0.62, 0}, distance 4.6 and height 0.3 give
// the position {0, 0.92, 4.6}, a heading of 180 degrees and a downward pitch of about 3.7.
// Distance and height must not both be zero, or there is no direction to normalise.
void Aim(Camera& cam, Vector3 at, float distance, float height, float yaw) {
    Quaternion q = Quaternion::Euler(0, 180 + yaw, 0);
    Vector3 back = q * Vector3::Forward();
    cam.transform().set_position(at - back * distance + Vector3{0, height, 0});
    // The direction is taken from the raised position, so the position has to be set before this
    // line. The factor below turns radians into degrees.
    Vector3 d = (at - cam.transform().position()).Normalized();
    float yawDeg = std::atan2(d.x, d.z) * 57.29578f;
    float pitchDeg = -std::asin(d.y) * 57.29578f;
    cam.transform().set_rotation(Quaternion::Euler(pitchDeg, yawDeg, 0));
}

// Hiding the object first keeps it out of the next picture whenever the destroy takes effect. The
// step then lets the engine run once before anything else is made. The pointer must not be used
// afterwards.
void Gone(GameObject* go) {
    go->SetActive(false);
    GameObject::Destroy(go);
    Runtime::Step();
}

// Renders the camera as it stands now, so posing, dressing and aiming must be done before the
// call. Returns false when the texture can't be read back or the PNG can't be written; a folder
// that can't be created throws instead.
bool Save(Camera& cam, const fs::path& file) {
    cam.Render();
    fs::create_directories(file.parent_path());
    auto tex = cam.targetTexture->ToTexture2D();
    return tex && tex->SavePNG(file.string());
}


// A room as the game builds it from its template, at the origin.
GameObject* MakeRoom(const std::string& name) {
    auto model = Model::Load("Prefabs/Rooms/" + name);
    return model ? model->Instantiate() : nullptr;
}

// A missing marker leaves the transform as it was. For the shared room camera that means the place
// of the previous picture.
void PlaceAt(Transform& t, const Transform* where) {
    if (!where) return;
    t.set_position(where->position());
    t.set_rotation(where->rotation());
}

// The extras of the template node at path, as JSON (null when missing).
nlohmann::json NodeExtras(const Model& model, const std::string& path) {
    for (size_t i = 0; i < model.nodes.size(); ++i)
        if (model.NodePath(static_cast<int>(i)) == path && !model.nodes[i].extras.empty())
            return nlohmann::json::parse(model.nodes[i].extras, nullptr, false);
    return nullptr;
}

// Gives the fields of the first component of this type on the node. A component without fields
// yields an empty object, while a missing node or component yields null, so is_object() tells the
// two apart.
nlohmann::json ComponentFields(const Model& model, const std::string& path, const std::string& type) {
    auto e = NodeExtras(model, path);
    if (e.is_object() && e.contains("components"))
        for (auto& c : e["components"])
            if (c.value("type", "") == type) return c.value("fields", nlohmann::json::object());
    return nullptr;
}

// Each fairy standing in the base room and the salon, each house with its fairy, the wardrobe, and
// the world events' looks: the drained base room, both cut scenes and a few restore view points.
bool RoomPictures(const fs::path& dir) {
    int failures = 0;
    Camera* cam = MakeCamera(1280, 720, 50);
    cam->backgroundColor = {0.85f, 0.9f, 1.0f, 1};
    // Takes one picture in a newly made room and removes room and fairy again. A null fairy leaves
    // the room empty, and look is then ignored. Dress runs last before the render, so it can
    // change the room and also override the CameraStart placement.
    auto shoot = [&](const std::string& room, const char* fairy, int look, const std::string& file,
                     const std::function<void(GameObject&)>& dress = nullptr) {
        GameObject* r = MakeRoom(room);
        if (!r) {
            ++failures;
            return;
        }
        GameObject* f = fairy ? MakeFairy(fairy, look, "Idle") : nullptr;
        if (f) PlaceAt(f->transform(), r->transform().Find("SpawnPoint"));
        PlaceAt(cam->transform(), r->transform().Find("CameraStart"));
        if (dress) dress(*r);
        if (!Save(*cam, dir / (file + ".png"))) ++failures;
        if (f) Gone(f);
        Gone(r);
    };
    // The shifted remainders give each fairy a different look in each of her three pictures: k = 0
    // wears 1, 2 and 3, and k = 1 wears 2, 3 and 1.
    for (int k = 0; k < 5; ++k) {
        shoot("RoomBase", kFairies[k], 1 + k % 3, std::string("RoomBase_") + kFairies[k]);
        shoot("BeautySaloon_v_0_0_1", kFairies[k], 1 + (k + 1) % 3, std::string("BeautySaloon_") + kFairies[k]);
        shoot(std::string("Room") + kFairies[k], kFairies[k], 1 + (k + 2) % 3, std::string("Room") + kFairies[k]);
    }
    shoot("Wardrobe", "Quilla", 2, "Wardrobe");

    // The templates are loaded here for their node extras, which hold the event settings; shoot
    // makes its own room each time.
    auto base = Model::Load("Prefabs/Rooms/RoomBase");
    auto house = Model::Load("Prefabs/Rooms/RoomYselle");
    if (!base || !house) return false;
    auto colours = ComponentFields(*base, "Events/ColorRestorationEvent", "ColorRestorationEventController");
    auto hidden = ComponentFields(*house, "Events/YselleHouseEvent", "YselleHouseEventController");
    if (!colours.is_object() || !hidden.is_object()) return false;
    // The drained room: every object with its faded look, as the event's start leaves it.
    std::ifstream in(Application::resourcesPath() + "/" + colours["HuePresetAsset"].get<std::string>() + ".json");
    auto hue = nlohmann::json::parse(in, nullptr, false);
    shoot("RoomBase", "Quilla", 1, "RoomBase_Drained", [&](GameObject& r) {
        for (size_t i = 0; i < colours["objects"].size(); ++i) {
            // Object groups and hue items are paired by index, so the preset needs at least as
            // many items as there are groups.
            auto& h = hue["hueItems"][i];
            Vector4 v{h["hue"].get<float>(), h["saturation"].get<float>(), h["brightness"].get<float>(), h["contrast"].get<float>()};
            for (auto& path : colours["objects"][i]["objects"])
                if (Transform* t = r.transform().Find(path.get<std::string>()))
                    for (auto* rend : t->gameObject()->GetComponents<Renderer>())
                        for (auto& m : rend->materials()) {
                            // The two keywords choose between shader variants, so one goes off as
                            // the other comes on; _Hue then carries hue, saturation, brightness
                            // and contrast in that order.
                            m->DisableKeyword("_USEHUE_NONE");
                            m->EnableKeyword("_USEHUE_USE");
                            m->SetVector("_Hue", v);
                        }
        }
    });
    // Half-way through the task list: the first restored, the rest still faded / hidden.
    shoot("RoomYselle", "Yselle", 1, "RoomYselle_HalfRevealed", [&](GameObject& r) {
        // Integer division rounds down: of 5 objects, 0 and 1 stay visible and 2 to 4 are hidden.
        for (size_t i = hidden["objects"].size() / 2; i < hidden["objects"].size(); ++i)
            if (Transform* t = r.transform().Find(hidden["objects"][i].get<std::string>())) t->gameObject()->SetActive(false);
    });
    // The cut scenes from their own cameras, a third of the way in.
    struct Cut {
        const char* room;
        const char* scene;
    } cuts[] = {{"RoomBase", "Prefabs/Events/Grumvok"}, {"RoomYselle", "Prefabs/Events/YselleCutScene"}};
    for (auto& c : cuts) {
        auto model = Model::Load(c.scene);
        if (!model) {
            ++failures;
            continue;
        }
        GameObject* scene = model->Instantiate();
        if (auto* a = scene->GetComponent<Animator>()) {
            a->Play("Fly", 0.0f);
            a->Update(0.0f);
            // The first update enters the state at its start, and this one moves it six seconds
            // on.
            a->Update(6.0f);
        }
        // The scene object lives outside the room, so it stays in view while shoot builds and
        // removes the room around it. It may go only after this call, because the lambda reads its
        // camera.
        shoot(c.room, nullptr, 1, std::string(c.room) + "_CutScene", [&](GameObject&) {
            PlaceAt(cam->transform(), scene->transform().Find("CutSceneCamera"));
        });
        Gone(scene);
    }
    // A few view points: each should frame its object.
    auto points = Model::Load("RestoreObjectsVeiewPositionsForEvents");
    if (!points) return false;
    // One instance serves all the view points and must outlive the loop, since each lambda looks
    // up its point in it.
    GameObject* all = points->Instantiate();
    struct View {
        const char* room;
        const char* event;
        int index;
    } views[] = {{"RoomBase", "ColorRestoration", 1},    {"RoomBase", "ColorRestoration", 13},
                 {"RoomBase", "ColorRestoration", 18},   {"RoomBase", "ColorRestoration", 32},
                 {"RoomBase", "ColorRestoration", 35},   {"RoomBase", "ColorRestoration", 50},
                 {"RoomYselle", "YselleHouse", 0},       {"RoomYselle", "YselleHouse", 5},
                 {"RoomYselle", "YselleHouse", 16},      {"RoomYselle", "YselleHouse", 29}};
    for (auto& v : views) {
        std::string name = std::string(v.event) + "/Point " + std::to_string(v.index);
        // The file name holds room and index but not the event, so an index may appear only once
        // per room in the table above.
        shoot(v.room, nullptr, 1, std::string(v.room) + "_View_" + std::to_string(v.index),
              [&](GameObject&) { PlaceAt(cam->transform(), all->transform().Find(name)); });
    }
    Gone(all);
    Gone(cam->gameObject());
    return failures == 0;
}
}  // namespace

int main(int argc, char** argv) {
    std::string resources = LUMORA_RESOURCES_DIR, out, scene, rooms;
    // Options are read in pairs of name and value. A last name without a value is ignored, and an
    // unknown name is skipped together with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--resources") resources = argv[i + 1];
        else if (a == "--out") out = argv[i + 1];
        else if (a == "--scene") scene = argv[i + 1];
        else if (a == "--rooms") rooms = argv[i + 1];
    }
    // Done after the loop, so the default follows --resources wherever it stands on the command
    // line.
    if (out.empty()) out = resources;
    Application::SetHeadless(true);
    Application::SetResourcesPath(resources);
    Application::SetPersistentDataPath((fs::temp_directory_path() / "lumora-fairy-pictures").string());
    Runtime::Options o;
    o.fixedDeltaTime = 1.0f / 60.0f;
    // With a fixed step of 1/60 second, time is meant to follow the steps and not the clock, which
    // keeps the pictures repeatable.
    o.virtualRealtime = true;
    Runtime::Start(o);
    // The loaders have to be registered before the first Model::Load below.
    RegisterModelLoaders();
    RenderSettings::ambientLight = {0.46f, 0.44f, 0.5f, 1};
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->intensity = 0.75f;
    sun->transform().set_rotation(Quaternion::Euler(35, 160, 0));

    int failures = 0;
    if (!scene.empty()) {
        Camera* cam = MakeCamera(1600, 640, 30);
        std::vector<GameObject*> made;
        for (int i = 0; i < 5; ++i) {
            for (int look = 1; look <= 1; ++look) {
                GameObject* f = MakeFairy(kFairies[i], 1 + (i % 3), "Idle");
                if (!f) continue;
                // Centres the row on the middle fairy: x runs -1.5, -0.75, 0, 0.75, 1.5. A fairy
                // that can't be made leaves her place empty.
                f->transform().set_position({(i - 2) * 0.75f, 0, 0});
                made.push_back(f);
            }
        }
        Aim(*cam, {0, 0.62f, 0}, 4.6f, 0.3f, 0);
        if (!Save(*cam, scene)) ++failures;
        for (auto* f : made) Gone(f);
        Gone(cam->gameObject());
    }
    // RoomPictures counts its own failures, and they add at most one here.
    if (!rooms.empty() && !RoomPictures(rooms)) ++failures;
    Camera* cam = MakeCamera(512, 512, 28);
    for (const char* name : kFairies) {
        GameObject* f = MakeFairy(name, 1, "Pose1");
        if (!f) {
            std::fprintf(stderr, "missing fairy %s\n", name);
            ++failures;
            continue;
        }
        fs::path dir = fs::path(out) / "Sprites" / "Fairies" / name;
        Aim(*cam, {0, 0.64f, 0}, 3.1f, 0.25f, 18);
        if (!Save(*cam, dir / "Choice.png")) ++failures;
        Aim(*cam, {0, 0.98f, 0}, 1.55f, 0.05f, 10);  // head and shoulders
        if (!Save(*cam, dir / "Room.png")) ++failures;
        // The same head and shoulders shot is saved under a second name, as the camera hasn't
        // moved.
        if (!Save(*cam, dir / "Hex.png")) ++failures;
        Gone(f);
    }
    // The wardrobe's set tiles: each clothes set on her, whole, in her first hair style.
    Camera* sets = MakeCamera(160, 200, 30);
    for (const char* name : kFairies)
        for (int set = 1; set <= 3; ++set) {
            // The hair is fixed at 1, so the tiles of one fairy differ only in the clothes.
            GameObject* f = MakeFairy(name, set, "Pose1", 1);
            if (!f) {
                ++failures;
                continue;
            }
            Aim(*sets, {0, 0.66f, 0}, 2.9f, 0.1f, 12);
            const std::string file = std::string(name) + " Set " + std::to_string(set) + ".png";
            if (!Save(*sets, fs::path(out) / "Sprites" / "Clothes" / file)) ++failures;
            Gone(f);
        }
    Runtime::Shutdown();
    // A failed picture doesn't stop the others; it only turns the exit code to 1 at the end.
    return failures ? 1 : 0;
}
