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

}  // namespace
