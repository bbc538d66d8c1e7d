// The generated fairies and rooms as the game loads them: every fairy, hair style and clothes
// set, the bones the dressing code looks for, the animator's parameters, the greeting's
// "LerpPos" curve, the jewels and the rooms' trigger objects.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "engine/Resources.h"
#include "engine/anim/Animator.h"
#include "engine/model/Model.h"
#include "engine/model/SkinnedMeshRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <cstdlib>
#include <filesystem>

using namespace Engine;

namespace {

const char* kFairies[] = {"Quilla", "Linnet", "Hazelle", "Marvie", "Yselle"};

class GeneratedContent : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetResourcesPath(LUMORA_TEST_DATA_DIR "/../../resources");
        Resources::Reset();
        RegisterModelLoaders();
        Start();
    }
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
            auto found = SkinnedMeshRenderer::FindBonesByName(fairy->transform(), {p});
            EXPECT_TRUE(found[0]) << p;
        }
        auto* animator = fairy->GetComponent<Animator>();
        ASSERT_TRUE(animator);
        for (const char* p : params) EXPECT_TRUE(animator->HasParameter(p)) << p;

        int worst = 0;
        for (const char* kind : {"Hair", "Set"}) {
            int most = 0;
            for (int i = 1; i <= 3; ++i) {
                std::vector<std::string> paths;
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
        Runtime::Step();
    }
}

TEST_F(GeneratedContent, GreetingRaisesLerpPosAndBringsItBackToZero) {
    auto model = Model::Load("Prefabs/Models/Quilla");
    ASSERT_TRUE(model);
    GameObject* fairy = model->Instantiate();
    auto* animator = fairy->GetComponent<Animator>();
    ASSERT_TRUE(animator);
    animator->Update(0.1f);
    animator->SetInteger("ActionID", 1);
    animator->SetTrigger("UseAction");
    float highest = 0, last = 1;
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
    std::set<std::string> triggers;
    for (auto& n : room->nodes) {
        if (n.extras.empty()) continue;
        auto e = nlohmann::json::parse(n.extras);
        if (e.contains("trigger")) triggers.insert(e["trigger"].get<std::string>());
    }
    for (const char* t : {"GomokuTrigger", "MemoTrigger", "Match3Trigger", "Match3dTrigger", "PuzzleTrigger",
                          "PaintingTrigger", "SalonMiniGameTrigger", "WardrobeMinigameTrigger", "NewsTrigger",
                          "MusicVideosTrigger", "FindDifferencesTrigger", "DobbleTrigger", "LookAndFindTrigger",
                          "BallTrigger", "MoveToLocationTrigger"})
        EXPECT_TRUE(triggers.count(t)) << t;
    for (const char* r : {"RoomQuilla", "RoomLinnet", "RoomHazelle", "RoomMarvie", "RoomYselle", "BeautySaloon_v_0_0_1",
                          "Wardrobe"})
        EXPECT_TRUE(Model::Load(std::string("Prefabs/Rooms/") + r)) << r;
}

// A skinned part worn the way the dressing code wears it: its bones taken by name from the fairy.
void Wear(GameObject& fairy, const std::string& path) {
    auto model = Model::Load(path);
    ASSERT_TRUE(model) << path;
    GameObject* part = model->Instantiate("", &fairy);
    if (Transform* own = part->transform().Find("Armature")) own->gameObject()->SetActive(false);
    for (auto* r : part->GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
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
    cam->transform().set_rotation(Quaternion::Euler(0, 180, 0));
    for (const char* name : kFairies) {
        SCOPED_TRACE(name);
        auto model = Model::Load(std::string("Prefabs/Models/") + name);
        ASSERT_TRUE(model);
        GameObject* fairy = model->Instantiate();
        Wear(*fairy, std::string("Prefabs/Hairs/") + name + " Hair 1");
        Wear(*fairy, std::string("Prefabs/Clothes/") + name + " Set 1/Top");
        Wear(*fairy, std::string("Prefabs/Clothes/") + name + " Set 1/Bottom");
        fairy->GetComponent<Animator>()->Update(0);
        cam->Render();
        auto frame = cam->targetTexture->ToTexture2D(TextureFormat::RGB24);
        std::string golden = std::string(LUMORA_TEST_DATA_DIR) + "/golden/fairy_" + name + ".png";
        GameObject::Destroy(fairy);
        Runtime::Step();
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
            if (std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 24) ++off;
        }
        EXPECT_LE(off, static_cast<int>(frame->pixels().size() / 50)) << off << " pixels differ";
        if (off > static_cast<int>(frame->pixels().size() / 50))
            frame->SavePNG(std::string(LUMORA_BINARY_DIR) + "/fairy_" + name + "_actual.png");
    }
}

}  // namespace
