// The generated fairies and rooms as the game loads them: every fairy, hair style and clothes
// set, the bones the dressing code looks for, the animator's parameters, the greeting's
// "LerpPos" curve, the jewels, the rooms' trigger objects and what the world events act on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../character/PackedFairies.h"
#include "TestSupport.h"
#include "character/ManagerMT.h"
#include "engine/Resources.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/model/LODGroup.h"
#include "engine/model/Template.h"
#include "engine/anim/Animator.h"
#include "engine/model/Model.h"
#include "engine/model/SkinnedMeshRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

using namespace Engine;

namespace {

// Each name is also part of the resource paths and of the golden pictures' file names, so the
// spelling here must match the files.
const char* kFairies[] = {"Quilla", "Linnet", "Hazelle", "Marvie", "Yselle"};

class GeneratedContent : public TestSupport::EngineTest {
protected:
    // The resource path is pointed at the game's own content and Resources is reset before Start,
    // so these tests work on the real files and not on the test data folder.
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetResourcesPath(LUMORA_TEST_DATA_DIR "/../../resources");
        Resources::Reset();
        RegisterModelLoaders();
        Start();
    }
    // The list holds three indices per triangle, hence the division.
    static int Triangles(const Model& m) {
        int n = 0;
        for (auto& mesh : m.meshes) n += static_cast<int>(mesh->triangles.size()) / 3;
        return n;
    }
};

TEST_F(GeneratedContent, EveryFairyHasHerBonesPartsAndAnimator) {
    const char* points[] = {"headTop", "headBottom", "headCenter", "headBack", "RightHandCameraTarget",
                            "LeftHandCameraTarget", "Earring.L", "Earring.R", "Necklace", "Barrette.L", "Barrette.R",
                            "NailDecor.L", "NailDecor.R", "RingJewel.L", "RingJewel.R", "Bracelet.L", "Bracelet.R"};
    const char* params[] = {"VectorX", "VectorZ", "LerpPos", "ActionID", "UseAction", "PaintPose_ID",
                            "IsFly", "IsSalon", "isPaintComplete"};
    for (const char* name : kFairies) {
        SCOPED_TRACE(name);
        auto model = Model::Load(std::string("Prefabs/Models/") + name);
        ASSERT_TRUE(model);
        GameObject* fairy = model->Instantiate();
        ASSERT_TRUE(fairy);
        for (const char* p : points) {
            // FindBonesByName answers with one entry per asked name, null where the skeleton has
            // no such bone.
            auto found = SkinnedMeshRenderer::FindBonesByName(fairy->transform(), {p});
            EXPECT_TRUE(found[0]) << p;
        }
        auto* animator = fairy->GetComponent<Animator>();
        ASSERT_TRUE(animator);
        for (const char* p : params) EXPECT_TRUE(animator->HasParameter(p)) << p;

        // The most one fairy can wear: the heaviest of her three hair styles plus the heaviest of
        // her three sets. With hair of 900, 1200 and 700 triangles, 1200 is added.
        int worst = 0;
        for (const char* kind : {"Hair", "Set"}) {
            int most = 0;
            for (int i = 1; i <= 3; ++i) {
                std::vector<std::string> paths;
                // A hair style is one file, while a clothes set is a Top and a Bottom whose
                // triangles count together.
                if (std::string(kind) == "Hair")
                    paths = {std::string("Prefabs/Hairs/") + name + " Hair " + std::to_string(i)};
                else
                    paths = {std::string("Prefabs/Clothes/") + name + " Set " + std::to_string(i) + "/Top",
                             std::string("Prefabs/Clothes/") + name + " Set " + std::to_string(i) + "/Bottom"};
                int tris = 0;
                for (auto& path : paths) {
                    SCOPED_TRACE(path);
                    auto part = Model::Load(path);
                    ASSERT_TRUE(part);
                    tris += Triangles(*part);
                    // The part's root names its bones; every one is in the fairy's skeleton.
                    auto extras = nlohmann::json::parse(part->nodes[static_cast<size_t>(part->roots[0])].extras);
                    // at() throws when a key or element is missing, which fails the test too. The
                    // part component has to come first in the node's list.
                    auto& comp = extras.at("components").at(0);
                    EXPECT_EQ(comp.at("type"), "SkinnedCharacterPart");
                    auto names = comp.at("fields").at("boneNames").get<std::vector<std::string>>();
                    auto bones = SkinnedMeshRenderer::FindBonesByName(fairy->transform(), names);
                    for (size_t b = 0; b < bones.size(); ++b) EXPECT_TRUE(bones[b]) << names[b];
                }
                most = std::max(most, tris);
            }
            worst += most;
        }
        EXPECT_LT(Triangles(*model) + worst, 15000);
        GameObject::Destroy(fairy);
        // Gives the engine a frame after the destroy before the next fairy is built.
        Runtime::Step();
    }
}

TEST_F(GeneratedContent, GreetingRaisesLerpPosAndBringsItBackToZero) {
    auto model = Model::Load("Prefabs/Models/Quilla");
    ASSERT_TRUE(model);
    GameObject* fairy = model->Instantiate();
    auto* animator = fairy->GetComponent<Animator>();
    ASSERT_TRUE(animator);
    // The animator is updated once before the trigger is set, so the greeting starts from a
    // running Idle.
    animator->Update(0.1f);
    animator->SetInteger("ActionID", 1);
    animator->SetTrigger("UseAction");
    // highest starts at 0 and last at 1, the wrong ends for the checks below, so neither can pass
    // unless the loop has read fitting values.
    float highest = 0, last = 1;
    // 240 steps of 1/60 s make four seconds, which has to cover the whole greeting and the way
    // back to Idle.
    for (int i = 0; i < 240; ++i) {
        animator->Update(1.0f / 60.0f);
        highest = std::max(highest, animator->GetFloat("LerpPos"));
        last = animator->GetFloat("LerpPos");
    }
    EXPECT_GT(highest, 0.9f);
    EXPECT_FLOAT_EQ(last, 0.0f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
}

TEST_F(GeneratedContent, JewelsAndRoomsLoadWithTheirTriggers) {
    for (const char* kind : {"Earrings", "Necklace", "Barrettes", "NailDecor", "Rings", "Bracelet"})
        EXPECT_TRUE(Model::Load(std::string("Prefabs/Jewelries/") + kind + " 1")) << kind;
    auto room = Model::Load("Prefabs/Rooms/RoomBase");
    ASSERT_TRUE(room);
    // The component classes a template's nodes name.
    auto classes = [](const Model& m) {
        std::set<std::string> out;
        for (auto& n : m.nodes) {
            // Skipped because parsing an empty string would throw.
            if (n.extras.empty()) continue;
            auto e = nlohmann::json::parse(n.extras);
            // The empty array as default lets a node whose extras hold no components pass without
            // adding anything.
            for (auto& c : e.value("components", nlohmann::json::array())) out.insert(c.value("type", ""));
        }
        return out;
    };
    // The room may hold more classes than the ones listed; the test only notices when one of these
    // is gone.
    std::set<std::string> triggers = classes(*room);
    for (const char* t : {"GomokuTrigger", "MemoTrigger", "Match3Trigger", "Match3dTrigger", "PuzzleTrigger",
                          "PaintingTrigger", "SalonMiniGameTrigger", "WardrobeMinigameTrigger", "NewsTrigger",
                          "MusicVideosTrigger", "FindDifferencesTrigger", "DobbleTrigger", "LookAndFindTrigger",
                          "BallTrigger", "MoveToLocationTrigger", "TapFeyTrigger", "SlumberscopeTrigger"})
        EXPECT_TRUE(triggers.count(t)) << t;
    for (const char* r : {"RoomQuilla", "RoomLinnet", "RoomHazelle", "RoomMarvie", "RoomYselle", "BeautySaloon_v_0_0_1",
                          "Wardrobe"})
        EXPECT_TRUE(Model::Load(std::string("Prefabs/Rooms/") + r)) << r;
    // The in-room gomoku board and every house's way out.
    auto marvie = Model::Load("Prefabs/Rooms/RoomMarvie");
    ASSERT_TRUE(marvie);
    std::set<std::string> inHouse = classes(*marvie);
    EXPECT_TRUE(inHouse.count("PointsTrigger"));
    EXPECT_TRUE(inHouse.count("QuitFromLocationTrigger"));
}

// ---- the world events ------------------------------------------------------------------------

using Json = nlohmann::json;

// Parses without exceptions: a missing or broken file gives a discarded value, and the failure
// shows at the caller's first lookup in it.
Json ReadJson(const std::string& resource) {
    std::ifstream in(std::string(LUMORA_TEST_DATA_DIR "/../../resources/") + resource + ".json");
    return Json::parse(in, nullptr, false);
}

int TaskCount(const char* event) { return ReadJson(std::string("Presets/Tasks/Configs/") + event)["MaxTaskCount"].get<int>(); }

// A template's nodes by path, with their extras.
struct TemplateNodes {
    // Null when the template did not load. byPath is then empty too, so Has answers false and the
    // lookups give null; tests that read on assert on the model first.
    std::shared_ptr<Model> model;
    std::map<std::string, int> byPath;

    // Paths are relative to the template's root, whose own path is the empty string. Should two
    // nodes share a path, the later one is kept.
    explicit TemplateNodes(const std::string& path) : model(Model::Load(path)) {
        if (!model) return;
        for (size_t i = 0; i < model->nodes.size(); ++i) byPath[model->NodePath(static_cast<int>(i))] = static_cast<int>(i);
    }
    bool Has(const std::string& path) const { return byPath.count(path) > 0; }
    bool HasMesh(const std::string& path) const {
        return Has(path) && model->nodes[static_cast<size_t>(byPath.at(path))].mesh >= 0;
    }
    // Three answers: null for an unknown path, an empty object for a node without extras, and
    // otherwise the parsed extras.
    Json Extras(const std::string& path) const {
        if (!Has(path)) return Json();
        const std::string& e = model->nodes[static_cast<size_t>(byPath.at(path))].extras;
        return e.empty() ? Json::object() : Json::parse(e);
    }
    // The fields of the node's component of that class; null when the node has none.
    Json Fields(const std::string& path, const std::string& type) const {
        // The first component of the class wins. One without fields gives an empty object, so
        // is_object() on the result tells whether the component is there.
        Json e = Extras(path);
        if (e.is_object() && e.contains("components"))
            for (auto& c : e["components"])
                if (c.value("type", "") == type) return c.value("fields", Json::object());
        return Json();
    }
    // Comes out sorted by path, as the map is, and not in the file's node order.
    std::vector<std::string> MeshNodes() const {
        std::vector<std::string> out;
        for (auto& [p, i] : byPath)
            if (model->nodes[static_cast<size_t>(i)].mesh >= 0) out.push_back(p);
        return out;
    }
};

// Records the messages a timeline sends to the object it sits on.
class HeardMessages : public Component {
public:
    std::vector<std::string> said;
    bool OnMessage(const std::string& message) override {
        said.push_back(message);
        return true;
    }
};

std::vector<std::string> PlayToTheEnd(GameObject& root) {
    // The listener is added before Play, so that messages at the very start of the timeline are
    // recorded as well.
    auto* heard = root.AddComponent<HeardMessages>();
    auto* director = root.GetComponent<PlayableDirector>();
    // Without a director the list is empty, which fails the caller's comparison with the expected
    // messages.
    if (!director) return {};
    director->Play();
    // The timeline is stepped by hand, so no frames have to run. The cap of 2000 steps of 0.05 s
    // allows 100 seconds and keeps an endless timeline from hanging the test.
    for (int i = 0; i < 2000 && director->state() == PlayState::Playing; ++i) director->Step(0.05f);
    EXPECT_EQ(director->state(), PlayState::Paused) << "the cut scene never stops";
    return heard->said;
}

// Counting(1, 3) gives the messages with 1, 2 and 3. The two cut scenes start from different
// numbers, hence the parameter.
std::vector<std::string> Counting(int from, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back("CutSceneUpdateColors(" + std::to_string(from + i) + ")");
    return out;
}

// Makes the bare object first and lets the template fill it. Null when the model does not load;
// otherwise the caller has a live object in the scene and destroys it when it is in the way.
GameObject* Build(const std::string& path) {
    auto model = Model::Load(path);
    if (!model) return nullptr;
    GameObject* go = GameObject::Create(model->RootName());
    ObjectTemplate::Build(*model, *go);
    return go;
}

// Every effect a controller names is a one-shot particle burst with its effect controller.
void ExpectEffect(const TemplateNodes& t, const std::string& path) {
    SCOPED_TRACE(path);
    Json ps = t.Fields(path, "ParticleSystem"), fx = t.Fields(path, "EffectController");
    // A failed ASSERT leaves this helper only; the calling test carries on with its next check.
    ASSERT_TRUE(ps.is_object());
    ASSERT_TRUE(fx.is_object());
    // The controller refers to its effect by path, and that path has to be its own node.
    EXPECT_EQ(fx["effect"], path);
    EXPECT_FALSE(ps["main"]["loop"].get<bool>());
    EXPECT_FALSE(ps["emission"]["bursts"].empty());
}

// Ties together files that can be edited apart: the room template, the task config, the hue
// preset, the path table and the cut scene. Their counts must agree, so an object added to the
// room needs a task, a hue entry and a message in the timeline as well.
TEST_F(GeneratedContent, TheColourEventRestoresEveryObjectOfTheBaseRoomTaskByTask) {
    TemplateNodes room("Prefabs/Rooms/RoomBase");
    ASSERT_TRUE(room.model);
    Json f = room.Fields("Events/ColorRestorationEvent", "ColorRestorationEventController");
    ASSERT_TRUE(f.is_object());
    EXPECT_FLOAT_EQ(f["DelayTimeComplete"].get<float>(), 2.5f);
    ExpectEffect(room, f["RestoreColorFx"]);

    // One object per task, and between them every renderer of the room, so the drained room is grey all over.
    auto& objects = f["objects"];
    ASSERT_EQ(static_cast<int>(objects.size()), TaskCount("ColorRestoration"));
    // Collects the renderers claimed so far. insert() reports false for one already in the set,
    // which is how a renderer shared by two objects is found; the set then serves the reverse
    // check further down.
    std::set<std::string> faded;
    for (auto& item : objects) {
        EXPECT_FALSE(item["editorName"].get<std::string>().empty());
        ASSERT_FALSE(item["objects"].empty());
        for (auto& r : item["objects"]) {
            EXPECT_TRUE(room.HasMesh(r)) << r;
            EXPECT_TRUE(faded.insert(r).second) << r << " belongs to two objects";
        }
    }
    // The zones' far markers (their stars) and the look-and-find things are no room objects.
    auto marker = [](const std::string& p) {
        // "/Marker" has seven characters. The length is tested first, since size() - 7 would wrap
        // around on a shorter path; rfind with position 0 is a test for the prefix.
        return (p.size() >= 7 && p.compare(p.size() - 7, 7, "/Marker") == 0) || p.rfind("LookAndFindPoints/", 0) == 0;
    };
    // The reverse of the loop over the objects: each mesh of the room, markers aside, has to be
    // claimed by one of them, or it would keep its colour in the drained room.
    for (auto& m : room.MeshNodes()) {
        if (!marker(m)) EXPECT_TRUE(faded.count(m)) << m << " never loses its colour";
    }

    // The faded look of every task, from the preset the controller names.
    Json hue = ReadJson(f["HuePresetAsset"]);
    ASSERT_EQ(hue["hueItems"].size(), objects.size());
    for (auto& h : hue["hueItems"]) {
        EXPECT_LT(h["saturation"].get<float>(), 0.25f) << "hardly drained";
        EXPECT_GT(h["brightness"].get<float>(), 0.4f) << "a drained object turns dark";
    }
    Json pack = ReadJson("Presets/Events/ColorRestorationEventConfig");
    EXPECT_GT(pack["CurrencySoftStartReward"].get<int>(), 0);

    // The cut scene comes through the preloader's reference; its timeline drains objects 1..n in order.
    Json pre = room.Fields(f["GrumvokPreloader"], "GrumvokPreloader");
    ASSERT_TRUE(pre.is_object());
    std::string guid = pre["grumvokRef"]["Guid"];
    std::string scene;
    Json table = ReadJson("Presets/ResourcesPathPreset");
    // The reference holds an id, not a path, so the table is searched for it. Without a matching
    // row scene stays empty and the assertion below stops the test.
    for (auto& row : table["All"])
        if (row["Guid"] == guid) scene = row["Path"];
    ASSERT_EQ(scene, "Prefabs/Events/Grumvok");
    TemplateNodes cut(scene);
    Json g = cut.Fields("", "GrumvokController");
    ASSERT_TRUE(g.is_object());
    // An empty path means the root itself, which is also where PlayToTheEnd looks for the
    // director.
    EXPECT_EQ(g["playableDirector"], "");
    for (auto& fx : g["SetColorFx"]) ExpectEffect(cut, fx);
    GameObject* made = Build(scene);
    ASSERT_TRUE(made);
    EXPECT_FALSE(made->activeSelf()) << "a loaded cut scene shows (and takes the camera) before it plays";
    // The messages must be complete and in order, counted from 1 here; the house's cut scene
    // counts from 0.
    EXPECT_EQ(PlayToTheEnd(*made), Counting(1, static_cast<int>(objects.size())));

    // The Yselle house's door starts locked and is the trigger the house event unlocks.
    Json y = room.Fields("Events/YselleHouseEvent", "YselleHouseEventController");
    ASSERT_TRUE(y.is_object());
    // The event's field holds the path of the door's node, so the door is read from the same room
    // template.
    Json door = room.Fields(y["yselleHouseTrigger"], "MoveToLocationTrigger");
    ASSERT_TRUE(door.is_object());
    EXPECT_EQ(door["MoveToScene"], "RoomYselle");
    EXPECT_TRUE(door["IsLock"].get<bool>());
    // The base room's copy of the house event only handles the door; the objects to reveal are
    // listed in RoomYselle's copy.
    EXPECT_TRUE(y["objects"].empty());
    Runtime::Step();
}

// Checks the house in two ways: the template's JSON for how the controllers refer to each other,
// then the built room for what the camera would draw and what the timeline sends.
TEST_F(GeneratedContent, TheYselleHouseHidesItsEventObjectsAndItsCutSceneTakesThemAway) {
    TemplateNodes room("Prefabs/Rooms/RoomYselle");
    ASSERT_TRUE(room.model);
    Json f = room.Fields("Events/YselleHouseEvent", "YselleHouseEventController");
    ASSERT_TRUE(f.is_object());
    ExpectEffect(room, f["RestoreColorFx"]);
    auto& objects = f["objects"];
    ASSERT_EQ(static_cast<int>(objects.size()), TaskCount("YselleHouse"));
    // Null also when the key is absaltogether, since operator[] adds a missing key as null. The
    // locked door stands in the base room.
    EXPECT_TRUE(f["yselleHouseTrigger"].is_null());

    std::string cutPath = f["cutSceneController"];
    Json e2 = room.Fields(cutPath, "Event2Controller");
    ASSERT_TRUE(e2.is_object());
    // Compared as whole arrays, so the cut scene has to list the same objects in the same order as
    // the event.
    EXPECT_EQ(e2["DisableQueue"], objects);
    EXPECT_EQ(e2["_yselleHouseEventController"], "Events/YselleHouseEvent");
    EXPECT_FALSE(room.Extras(cutPath)["active"].get<bool>()) << "the cut scene shows only while it plays";

    GameObject* house = Build("Prefabs/Rooms/RoomYselle");
    ASSERT_TRUE(house);
    Transform* start = house->transform().Find("CameraStart");
    ASSERT_TRUE(start);
    auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->fieldOfView = 60;
    // The LOD height depends on the distance to the camera, so the camera has to stand where the
    // player enters for the comparison to mean anything.
    cam->transform().set_position(start->position());
    bool someWithParts = false;
    for (auto& o : objects) {
        SCOPED_TRACE(o.get<std::string>());
        Transform* t = house->transform().Find(o.get<std::string>());
        ASSERT_TRUE(t);
        someWithParts |= t->childCount() > 1;
        auto* lod = t->gameObject()->GetComponent<LODGroup>();
        ASSERT_TRUE(lod);
        // With a single level there is nothing to switch to: below its threshold the object is not
        // drawn at all.
        ASSERT_EQ(lod->lodCount(), 1);
        // Inactive children are counted as well. A renderer left out of the level would stay
        // visible after the rest has faded.
        EXPECT_EQ(lod->GetLODs()[0].renderers.size(), t->gameObject()->GetComponentsInChildren<Renderer>(true).size());
        float threshold = lod->GetLODs()[0].screenRelativeTransitionHeight;
        // Seen from the room's start the object is drawn; sent far up by the cut scene it fades away.
        EXPECT_GT(lod->ScreenRelativeHeight(*cam), threshold);
        // Only the reference point goes a thousand units up, not the object, and that alone has to
        // bring the height below the threshold.
        lod->localReferencePoint = Vector3{0, 1, 0} * 1000.0f;
        EXPECT_LT(lod->ScreenRelativeHeight(*cam), threshold);
    }
    EXPECT_TRUE(someWithParts) << "no revealed object has parts for several effects";

    Transform* cut = house->transform().Find(cutPath);
    ASSERT_TRUE(cut);
    for (auto& fx : e2["SetColorFx"]) EXPECT_TRUE(house->transform().Find(fx.get<std::string>())) << fx;
    EXPECT_TRUE(house->transform().Find(e2["playableDirector"].get<std::string>())->gameObject()->GetComponent<PlayableDirector>());
    // Counted from 0, so with three objects the messages carry 0, 1 and 2.
    EXPECT_EQ(PlayToTheEnd(*cut->gameObject()), Counting(0, static_cast<int>(objects.size())));
    GameObject::Destroy(house);
    Runtime::Step();
}

// Point i of each event is a camera pose inside the event's room that looks at the event's object i.
TEST_F(GeneratedContent, EveryRestoredObjectHasAViewPointLookingAtIt) {
    TemplateNodes points("RestoreObjectsVeiewPositionsForEvents");
    ASSERT_TRUE(points.model);
    EXPECT_TRUE(points.Fields("", "RestoreObjectsByEvent").is_object());
    // The points are used in two forms: the template's JSON gives their paths by event, the built
    // object gives their positions and rotations.
    GameObject* all = Build("RestoreObjectsVeiewPositionsForEvents");
    struct Case {
        const char* event;
        const char* room;
        const char* controller;
        const char* component;
        float radius;
    } cases[] = {{"ColorRestoration", "RoomBase", "Events/ColorRestorationEvent", "ColorRestorationEventController", 7.0f},
                 {"YselleHouse", "RoomYselle", "Events/YselleHouseEvent", "YselleHouseEventController", 4.8f}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.event);
        Json v = points.Fields(c.event, "RestoreObjectsViewPositions");
        ASSERT_TRUE(v.is_object());
        EXPECT_EQ(v["EventType"], c.event);
        TemplateNodes room(std::string("Prefabs/Rooms/") + c.room);
        Json objects = room.Fields(c.controller, c.component)["objects"];
        ASSERT_EQ(v["Points"].size(), objects.size());
        GameObject* built = Build(std::string("Prefabs/Rooms/") + c.room);
        for (size_t i = 0; i < objects.size(); ++i) {
            // The two events store their objects differently: the base room's are records with a
            // list of renderer paths, the house's are plain paths. Both are brought to a list of
            // paths here.
            Json item = objects[i];
            std::vector<std::string> parts;
            if (item.is_object())
                for (auto& r : item["objects"]) parts.push_back(r);
            else
                parts.push_back(item);
            // Becomes the mean of the renderers' bounds centres: two renderers centred at x = 1
            // and x = 3 give x = 2.
            Vector3 centre;
            int n = 0;
            // A part may hold several renderers, and n counts renderers, so such a part weighs
            // more in the mean.
            for (auto& part : parts)
                for (auto* r : built->transform().Find(part)->gameObject()->GetComponentsInChildren<Renderer>(true)) {
                    centre += r->bounds().center;
                    ++n;
                }
            // Stops before the division when the object has no renderer.
            ASSERT_GT(n, 0);
            centre = centre / static_cast<float>(n);
            Transform* p = all->transform().Find(v["Points"][i].get<std::string>());
            ASSERT_TRUE(p) << v["Points"][i];
            SCOPED_TRACE(parts[0]);
            Vector3 at = p->position();
            // Measured on the floor from the origin, without the height: view points have to lie
            // within 6.5 in the base room and within 4.3 in the house.
            EXPECT_LT(std::hypot(at.x, at.z), c.radius - 0.5f) << "outside the room";
            Vector3 forward = p->rotation() * Vector3{0, 0, 1};
            // Both vectors have length 1, so the product is the cosine of the angle between them;
            // 0.97 allows about 14 degrees off the object's centre.
            EXPECT_GT(Vector3::Dot(forward, (centre - at).Normalized()), 0.97f);
        }
        GameObject::Destroy(built);
    }
    GameObject::Destroy(all);
    Runtime::Step();
}

// Every zone's far marker walks the fairy to a move point of its own room.
TEST_F(GeneratedContent, ZoneMarkersNameAMovePointOfTheirRoom) {
    for (const char* r : {"RoomBase", "RoomQuilla", "RoomLinnet", "RoomHazelle", "RoomMarvie", "RoomYselle"}) {
        SCOPED_TRACE(r);
        TemplateNodes room(std::string("Prefabs/Rooms/") + r);
        int points = 0, markers = 0, tutorial = 0;
        // Runs as a loop of its own, because the ids checked below need the full number of points
        // and the map's order mixes both kinds of node.
        for (auto& [path, i] : room.byPath) points += path.rfind("MovePoints/", 0) == 0;
        for (auto& [path, i] : room.byPath) {
            if (path.size() < 7 || path.compare(path.size() - 7, 7, "/Marker") != 0) continue;
            Json e = room.Fields(path, "SelectPointTrigger");
            ASSERT_TRUE(e.is_object()) << path;
            // An index into the move points: with five of them, 0 to 4 are valid.
            int id = e["PosId"];
            EXPECT_TRUE(id >= 0 && id < points) << path;
            // Adds 1 for a true flag; the sum has to be one in the base room and zero in the
            // others.
            tutorial += e["IsTutorialZone"].get<bool>();
            // The marker belongs to the zone it stands in.
            EXPECT_EQ(e["HighlightZone"].get<std::string>() + "/Marker", path);
            ++markers;
        }
        EXPECT_GT(markers, 0);
        EXPECT_EQ(tutorial, std::string(r) == "RoomBase" ? 1 : 0);
    }
}

class WardrobeFairies : public TestSupport::PackedFairiesTest {};

// The wardrobe makes "Prefabs/" + the model's name: the room model with her makeup engine off.
TEST_F(WardrobeFairies, EveryFairyHasHerWardrobeModel) {
    for (const char* name : kFairies) {
        SCOPED_TRACE(name);
        // Goes through Resources by name, unlike the tests above, which load the model file
        // themselves.
        GameObject* go = Resources::Instantiate(std::string("Prefabs/") + name);
        ASSERT_TRUE(go);
        EXPECT_EQ(go->name(), std::string(name) + "(Clone)");
        EXPECT_TRUE(go->GetComponent<Project::App::CharacterModel>());
        auto* mt = go->GetComponent<Project::App::ManagerMT>();
        ASSERT_TRUE(mt);
        // The component has to be there but switched off, so a missing one and a running one both
        // fail.
        EXPECT_FALSE(mt->enabled());
        auto* animator = go->GetComponent<Animator>();
        ASSERT_TRUE(animator);
        EXPECT_TRUE(animator->HasParameter("PaintPose_ID"));
        EXPECT_TRUE(go->transform().Find("Body"));
        GameObject::Destroy(go);
        Runtime::Step();
    }
}

// A skinned part worn the way the dressing code wears it: its bones taken by name from the fairy.
void Wear(GameObject& fairy, const std::string& path) {
    auto model = Model::Load(path);
    ASSERT_TRUE(model) << path;
    GameObject* part = model->Instantiate("", &fairy);
    // A part that brings its own skeleton has it switched off, since its renderers are given the
    // fairy's bones below.
    if (Transform* own = part->transform().Find("Armature")) own->gameObject()->SetActive(false);
    for (auto* r : part->GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
        // The vertices refer to bones by position in the list, so the names keep the old order,
        // and a null bone keeps its slot as an empty name. Skipping it would shift the bones after
        // it and pull vertices to the wrong joints.
        std::vector<std::string> names;
        for (Transform* b : r->bones()) names.push_back(b ? b->gameObject()->name() : std::string());
        r->set_bones(SkinnedMeshRenderer::FindBonesByName(fairy.transform(), names));
    }
}

// One small picture per fairy, compared with a tolerance: a fairy that turns black, loses her
// hair or clothes, or comes out inside out fails here.
TEST_F(GeneratedContent, EachFairyLooksAsHerGoldenPicture) {
    RenderSettings::ambientLight = {0.46f, 0.44f, 0.5f, 1};
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->intensity = 0.75f;
    sun->transform().set_rotation(Quaternion::Euler(35, 160, 0));
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->fieldOfView = 30;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.2f, 0.2f, 0.25f, 1};
    cam->targetTexture = std::make_shared<RenderTexture>(64, 96, 24);
    cam->transform().set_position({0, 0.7f, 3.2f});
    // The camera stands at z = 3.2 and is turned by 180 degrees to look back along z at the fairy
    // near the origin.
    cam->transform().set_rotation(Quaternion::Euler(0, 180, 0));
    for (const char* name : kFairies) {
        SCOPED_TRACE(name);
        auto model = Model::Load(std::string("Prefabs/Models/") + name);
        ASSERT_TRUE(model);
        GameObject* fairy = model->Instantiate();
        Wear(*fairy, std::string("Prefabs/Hairs/") + name + " Hair 1");
        Wear(*fairy, std::string("Prefabs/Clothes/") + name + " Set 1/Top");
        Wear(*fairy, std::string("Prefabs/Clothes/") + name + " Set 1/Bottom");
        // An update of zero seconds puts the fairy in the first pose of her starting state, so the
        // picture does not depend on elapsed time.
        fairy->GetComponent<Animator>()->Update(0);
        cam->Render();
        auto frame = cam->targetTexture->ToTexture2D(TextureFormat::RGB24);
        std::string golden = std::string(LUMORA_TEST_DATA_DIR) + "/golden/fairy_" + name + ".png";
        // The frame has been copied into a texture of its own by now, so the fairy can go before
        // the comparison; the continue below would otherwise leave her in the next picture.
        GameObject::Destroy(fairy);
        Runtime::Step();
        // With this variable set the run writes the golden files and compares nothing, so it
        // proves nothing about the fairies' looks.
        if (std::getenv("LUMORA_UPDATE_GOLDEN")) {
            ASSERT_TRUE(frame->SavePNG(golden));
            continue;
        }
        auto want = Texture2D::LoadFile(golden);
        ASSERT_TRUE(want) << "missing " << golden;
        ASSERT_EQ(want->width(), frame->width());
        int off = 0;
        for (size_t i = 0; i < frame->pixels().size(); ++i) {
            Color32 a = frame->pixels()[i], b = want->pixels()[i];
            // A pixel counts as off when its worst channel differs by more than 24 of 255. The
            // channels are promoted to int before the subtraction, so a negative difference is
            // kept for abs.
            if (std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 24) ++off;
        }
        // Two percent may differ: 64 x 96 is 6144 pixels, and 6144 / 50 allows 122.
        EXPECT_LE(off, static_cast<int>(frame->pixels().size() / 50)) << off << " pixels differ";
        // Saved only on failure, and to the build folder, so the picture can be held against the
        // golden one without overwriting it.
        if (off > static_cast<int>(frame->pixels().size() / 50))
            frame->SavePNG(std::string(LUMORA_BINARY_DIR) + "/fairy_" + name + "_actual.png");
    }
}

}  // namespace
