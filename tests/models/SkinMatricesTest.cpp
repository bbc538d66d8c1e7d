// Skin matrices are worked out once per drawn frame and the bones' world
// matrices shared by the parts of one skeleton: whatever moved since the
// last frame, the kept matrices must be the ones worked out from scratch.
#include <gtest/gtest.h>

#include <functional>

#include "TestSupport.h"
#include "engine/GameObject.h"
#include "engine/model/SkinnedMeshRenderer.h"
#include "engine/render/FramePose.h"
#include "engine/render/Renderer.h"

using namespace Engine;

namespace {

class SkinMatricesTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScenes({"Main"});
        root = GameObject::Create("Fairy");
        GameObject* parent = root;
        for (int i = 0; i < 4; ++i) {
            parent = GameObject::Create("Bone" + std::to_string(i), parent);
            parent->transform().set_localPosition({0, i == 0 ? 0.0f : 0.5f, 0});
            bones.push_back(&parent->transform());
        }
        // Two parts following the same bones, as body and dress do.
        for (int p = 0; p < 2; ++p) {
            auto mesh = std::make_shared<Mesh>();
            mesh->vertices = {{0, 0, 0}, {0.1f, 1, 0}, {0, 1.5f, 0.1f}};
            mesh->triangles = {0, 1, 2};
            BoneWeight w;
            w.boneIndex = {0, 1, 2, 3};
            w.weight = {0.25f, 0.25f, 0.25f, 0.25f};
            mesh->boneWeights.assign(3, w);
            for (int b = 0; b < 4; ++b) mesh->bindposes.push_back(Matrix4x4::Translate({0, -0.5f * b - p * 0.1f, 0}));
            auto* go = GameObject::Create("Part" + std::to_string(p), root);
            go->transform().set_localPosition({0.2f * p, 0, 0});
            auto* r = go->AddComponent<SkinnedMeshRenderer>();
            r->set_sharedMesh(mesh);
            r->set_bones(bones);
            parts.push_back(r);
        }
    }

    // What the vertex stage must get, worked out the plain way.
    static std::vector<Matrix4x4> Expected(const SkinnedMeshRenderer& r) {
        std::vector<Matrix4x4> out;
        Matrix4x4 toLocal = LocalToWorldMatrix(r.transform()).Inverse();
        auto bs = r.bones();
        for (size_t i = 0; i < r.sharedMesh()->bindposes.size(); ++i)
            out.push_back(bs[i] ? toLocal * LocalToWorldMatrix(*bs[i]) * r.sharedMesh()->bindposes[i] : Matrix4x4::Identity());
        return out;
    }

    static ::testing::AssertionResult Same(const std::vector<Matrix4x4>& got, const std::vector<Matrix4x4>& want) {
        if (got.size() != want.size()) return ::testing::AssertionFailure() << got.size() << " matrices, not " << want.size();
        for (size_t b = 0; b < got.size(); ++b)
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j)
                    if (std::abs(got[b].m[i][j] - want[b].m[i][j]) > 1e-4f)
                        return ::testing::AssertionFailure() << "bone " << b << " [" << i << "][" << j << "] is "
                                                             << got[b].m[i][j] << ", not " << want[b].m[i][j];
        return ::testing::AssertionSuccess();
    }

    GameObject* root = nullptr;
    std::vector<Transform*> bones;
    std::vector<SkinnedMeshRenderer*> parts;
};

TEST_F(SkinMatricesTest, KeptMatricesFollowEveryKindOfMove) {
    GameObject* holder = GameObject::Create("Holder");
    struct Move {
        const char* what;
        std::function<void()> apply;
    } moves[] = {
        {"nothing", [] {}},
        {"a bone turned", [&] { bones[2]->set_localRotation(Quaternion::Euler(0, 0, 30)); }},
        {"a bone by euler angles", [&] { bones[1]->set_localEulerAngles({10, 0, 0}); }},
        {"a bone scaled", [&] { bones[3]->set_localScale({1, 2, 1}); }},
        {"a bone placed in the world", [&] { bones[1]->set_position({1, 2, 3}); }},
        {"a bone turned in the world", [&] { bones[3]->set_rotation(Quaternion::Euler(0, 45, 0)); }},
        {"the fairy moved", [&] { root->transform().set_localPosition({3, 0, 1}); }},
        {"the fairy re-parented", [&] {
             holder->transform().set_localPosition({0, 5, 0});
             root->transform().SetParent(&holder->transform(), false);
         }},
        {"the holder turned", [&] { holder->transform().set_localEulerAngles({0, 90, 0}); }},
        {"a part moved", [&] { parts[1]->transform().set_localPosition({0, 1, 0}); }},
        {"the mesh's bind poses edited", [&] {
             parts[0]->sharedMesh()->bindposes[1] = Matrix4x4::Translate({0, -1, 0});
             parts[0]->sharedMesh()->MarkChanged();
         }},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        {
            FramePose::Still frame;  // kept from the frame before the move
            for (SkinnedMeshRenderer* r : parts) ASSERT_NE(r->boneMatrices(), nullptr);
        }
        m.apply();
        {
            // The second part finds its bones' matrices worked out by the first.
            FramePose::Still frame;
            for (SkinnedMeshRenderer* r : parts) {
                EXPECT_TRUE(Same(*r->boneMatrices(), Expected(*r)));
                EXPECT_EQ(r->boneMatrices(), r->boneMatrices());  // asked again: the kept ones
            }
        }
        // Outside a drawn frame every ask works them out again.
        for (SkinnedMeshRenderer* r : parts) {
            std::vector<Matrix4x4> fresh;
            r->ComputeSkinMatrices(fresh);
            EXPECT_TRUE(Same(fresh, Expected(*r)));
        }
    }
}

TEST_F(SkinMatricesTest, AGoneBoneLeavesItsVerticesAtTheBindPose) {
    {
        FramePose::Still frame;
        ASSERT_NE(parts[0]->boneMatrices(), nullptr);
    }
    // The last bone goes; a new object may take its place in memory.
    GameObject::Destroy(bones[3]->gameObject());
    Runtime::Step();
    GameObject* other = GameObject::Create("Other", root);
    other->transform().set_localPosition({9, 9, 9});
    FramePose::Still frame;
    for (SkinnedMeshRenderer* r : parts) {
        const auto& m = *r->boneMatrices();
        ASSERT_EQ(m.size(), 4u);
        EXPECT_TRUE(Same({m[3]}, {Matrix4x4::Identity()}));
        EXPECT_TRUE(Same(m, Expected(*r)));
    }
}

}  // namespace
