// Renders the fairies' pictures for the menus from their models, on the engine's own renderer:
//   lumora-fairy-pictures [--resources DIR] [--out DIR] [--scene FILE.png]
// writes Sprites/Fairies/<Name>/{Choice,Room,Hex}.png under --out (default: the resources folder).
// With --scene it also renders every fairy side by side into one picture (for looking at).
#include <cmath>
#include <cstdio>
#include <filesystem>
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
#include "engine/render/Texture.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

const char* kFairies[] = {"Quilla", "Linnet", "Hazelle", "Marvie", "Yselle"};

// A skinned part (hair, clothes) worn by a fairy: its renderers take the fairy's bones by name.
void Wear(GameObject& fairy, const std::string& path) {
    auto model = Model::Load(path);
    if (!model) {
        std::fprintf(stderr, "missing part %s\n", path.c_str());
        return;
    }
    GameObject* part = model->Instantiate("", &fairy);
    if (Transform* own = part->transform().Find("Armature")) own->gameObject()->SetActive(false);
    for (auto* r : part->GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
        std::vector<std::string> names;
        for (Transform* b : r->bones()) names.push_back(b ? b->gameObject()->name() : std::string());
        r->set_bones(SkinnedMeshRenderer::FindBonesByName(fairy.transform(), names));
        if (Transform* root = fairy.transform().Find("Armature/Root")) r->set_rootBone(root);
    }
}

GameObject* MakeFairy(const std::string& name, int look, const std::string& pose) {
    auto model = Model::Load("Prefabs/Models/" + name);
    if (!model) return nullptr;
    GameObject* f = model->Instantiate();
    Wear(*f, "Prefabs/Hairs/" + name + " Hair " + std::to_string(look));
    for (const char* piece : {"Top", "Bottom"})
        Wear(*f, "Prefabs/Clothes/" + name + " Set " + std::to_string(look) + "/" + piece);
    if (auto* a = f->GetComponent<Animator>()) {
        a->Play(pose, 0.3f);
        a->Update(0.0f);
    }
    return f;
}

Camera* MakeCamera(int w, int h, float fov) {
    auto* go = GameObject::Create("Picture Camera");
    auto* cam = go->AddComponent<Camera>();
    cam->fieldOfView = fov;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Clear();
    cam->targetTexture = std::make_shared<RenderTexture>(w, h, 24);
    return cam;
}

void Aim(Camera& cam, Vector3 at, float distance, float height, float yaw) {
    Quaternion q = Quaternion::Euler(0, 180 + yaw, 0);
    Vector3 back = q * Vector3::Forward();
    cam.transform().set_position(at - back * distance + Vector3{0, height, 0});
    Vector3 d = (at - cam.transform().position()).Normalized();
    float yawDeg = std::atan2(d.x, d.z) * 57.29578f;
    float pitchDeg = -std::asin(d.y) * 57.29578f;
    cam.transform().set_rotation(Quaternion::Euler(pitchDeg, yawDeg, 0));
}

void Gone(GameObject* go) {
    go->SetActive(false);
    GameObject::Destroy(go);
    Runtime::Step();
}

bool Save(Camera& cam, const fs::path& file) {
    cam.Render();
    fs::create_directories(file.parent_path());
    auto tex = cam.targetTexture->ToTexture2D();
    return tex && tex->SavePNG(file.string());
}

}  // namespace

int main(int argc, char** argv) {
    std::string resources = LUMORA_RESOURCES_DIR, out, scene, rooms;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--resources") resources = argv[i + 1];
        else if (a == "--out") out = argv[i + 1];
        else if (a == "--scene") scene = argv[i + 1];
        else if (a == "--rooms") rooms = argv[i + 1];
    }
    if (out.empty()) out = resources;
    Application::SetHeadless(true);
    Application::SetResourcesPath(resources);
    Application::SetPersistentDataPath((fs::temp_directory_path() / "lumora-fairy-pictures").string());
    Runtime::Options o;
    o.fixedDeltaTime = 1.0f / 60.0f;
    o.virtualRealtime = true;
    Runtime::Start(o);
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
                f->transform().set_position({(i - 2) * 0.75f, 0, 0});
                made.push_back(f);
            }
        }
        Aim(*cam, {0, 0.62f, 0}, 4.6f, 0.3f, 0);
        if (!Save(*cam, scene)) ++failures;
        for (auto* f : made) Gone(f);
        Gone(cam->gameObject());
    }
    if (!rooms.empty()) {
        // Each room with a fairy on its spawn point, seen from its start camera (for looking at).
        const char* names[] = {"RoomBase", "RoomQuilla", "RoomLinnet", "RoomHazelle", "RoomMarvie", "RoomYselle",
                               "BeautySaloon_v_0_0_1", "Wardrobe"};
        Camera* cam = MakeCamera(1280, 720, 50);
        cam->backgroundColor = {0.85f, 0.9f, 1.0f, 1};
        int k = 0;
        for (const char* r : names) {
            auto model = Model::Load(std::string("Prefabs/Rooms/") + r);
            if (!model) {
                ++failures;
                continue;
            }
            GameObject* room = model->Instantiate();
            GameObject* f = MakeFairy(kFairies[k % 5], 1 + k % 3, "Idle");
            ++k;
            if (Transform* spawn = room->transform().Find("SpawnPoint")) {
                f->transform().set_position(spawn->position());
                f->transform().set_rotation(spawn->rotation());
            }
            if (Transform* start = room->transform().Find("CameraStart")) {
                cam->transform().set_position(start->position());
                cam->transform().set_rotation(start->rotation());
            }
            if (!Save(*cam, fs::path(rooms) / (std::string(r) + ".png"))) ++failures;
            Gone(f);
            Gone(room);
        }
        Gone(cam->gameObject());
    }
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
        if (!Save(*cam, dir / "Hex.png")) ++failures;
        Gone(f);
    }
    Runtime::Shutdown();
    return failures ? 1 : 0;
}
