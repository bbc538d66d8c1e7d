// glTF models: loading, skinning, rebinding by bone name, clips, animators, templates.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <random>

#include "ArmModel.h"
#include "GlbBuilder.h"
#include "TestSupport.h"
#include "backend/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/model/Model.h"
#include "engine/model/SkinnedMeshRenderer.h"
#include "engine/model/Template.h"
#include "engine/physics/Collider.h"

using namespace Engine;

namespace {

// The checks are non-fatal and made axis by axis, so one failure still reports the other two axes.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Points the resource system at a folder inside the base fixture's directory and resets it before
// the model loaders are registered and the engine starts. Tests then write files with
// WriteResource and load them back by relative name.
class ModelFixture : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        resources_ = dir_.path() + "/res";
        std::filesystem::create_directories(resources_ + "/Prefabs");
        Application::SetResourcesPath(resources_);
        Resources::Reset();
        RegisterModelLoaders();
        Start();
    }
    // An ofstream does not create missing folders, so they are made first. Binary mode keeps the
    // bytes unchanged, and the temporary stream closes at the end of its statement, so the file is
    // complete before a test loads it.
    void WriteResource(const std::string& relative, const std::vector<uint8_t>& bytes) {
        std::filesystem::create_directories(std::filesystem::path(resources_ + "/" + relative).parent_path());
        std::ofstream(resources_ + "/" + relative, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A fatal assertion cannot be used in a function that returns a value, so a failed load is
    // recorded with its reason and the caller gets null.
    std::shared_ptr<Model> Arm() {
        std::string error;
        auto m = Model::LoadBinary(ModelTest::ArmGlb(), &error);
        EXPECT_TRUE(m) << error;
        return m;
    }
    std::string resources_;
};

TEST_F(ModelFixture, LoadsNodesMeshesMaterialsAndPictures) {
    auto model = Arm();
    ASSERT_TRUE(model);
    ASSERT_EQ(model->roots.size(), 1u);
    EXPECT_EQ(model->RootName(), "Arm");
    // The path leaves out the root's own name, so the same text works in Find on an instance's
    // root transform.
    EXPECT_EQ(model->NodePath(2), "Hips/Hand");
    ASSERT_EQ(model->meshes.size(), 1u);
    const Mesh& mesh = *model->meshes[0];
    // Two primitives are one mesh with two sub-meshes, one material each.
    EXPECT_EQ(mesh.vertexCount(), 12);
    ASSERT_EQ(mesh.subMeshCount(), 2);
    // The sub-meshes share one index list: the first takes indices 0 to 5, two triangles, and the
    // second starts at 6.
    EXPECT_EQ(mesh.GetSubMesh(1).indexStart, 6);
    EXPECT_EQ(model->meshMaterials[0], (std::vector<int>{0, 1}));
    // x is mirrored, v counts from the bottom, and the winding turns so that
    // the face's normal by the engine's rule is the file's normal.
    ExpectNear(mesh.vertices[0], {0.1f, 0, 0});
    EXPECT_NEAR(mesh.uv[0].y, 0.0f, 1e-6f);
    EXPECT_NEAR(mesh.uv[4].y, 1.0f, 1e-6f);
    Vector3 a = mesh.vertices[static_cast<size_t>(mesh.triangles[0])], b = mesh.vertices[static_cast<size_t>(mesh.triangles[1])],
            c = mesh.vertices[static_cast<size_t>(mesh.triangles[2])];
    EXPECT_GT(Vector3::Dot(Vector3::Cross(b - a, c - a), mesh.normals[0]), 0);
    ExpectNear(mesh.normals[0], {0, 0, 1});
    EXPECT_EQ(mesh.colors[4], (Color{0, 0, 1, 1}));
    ASSERT_EQ(mesh.boneWeights.size(), 12u);
    // Vertex 4 lies in the top row and follows bone 1, the hand; the bending test relies on this.
    EXPECT_EQ(mesh.boneWeights[4].boneIndex[0], 1);
    ASSERT_EQ(mesh.bindposes.size(), 2u);
    // A bind pose takes a point from mesh space into its bone's space. The hand rests at (0, 1,
    // 0), so that point must land on the bone's origin.
    ExpectNear(mesh.bindposes[1].MultiplyPoint3x4({0, 1, 0}), {0, 0, 0});

    ASSERT_EQ(model->materials.size(), 2u);
    const Material& red = *model->materials[0];
    EXPECT_EQ(red.shader->name, "Lumora/Fairy");
    EXPECT_EQ(red.GetColor("_Color"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(red.GetFloat("_LayerColor"), 2.0f);
    EXPECT_EQ(red.GetColor("_Color1"), (Color{0, 1, 0, 1}));
    EXPECT_TRUE(red.IsKeywordEnabled("_USEGLOW_NONE"));
    auto tex = std::dynamic_pointer_cast<Texture2D>(red.mainTexture());
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 2);
    Color32 px = tex->PixelAt(1, 1);
    EXPECT_EQ(px.r, 255);
    // Half of 255 is 127.5, which no byte can hold, so either rounding is accepted.
    EXPECT_NEAR(px.g, 128, 1);
    EXPECT_EQ(model->materials[1]->shader->name, "Standard");

    ASSERT_EQ(model->clips.size(), 2u);
    EXPECT_TRUE(model->FindClip("Wave"));
    ASSERT_TRUE(model->animatorController);
    EXPECT_EQ(model->animatorController->states.size(), 2u);
}

TEST_F(ModelFixture, InstanceHasTheTreeRenderersAndAnimator) {
    auto model = Arm();
    GameObject* arm = model->Instantiate();
    ASSERT_TRUE(arm);
    EXPECT_EQ(arm->name(), "Arm");
    Transform* hand = arm->transform().Find("Hips/Hand");
    ASSERT_TRUE(hand);
    ExpectNear(hand->position(), {0, 1, 0});
    auto* body = arm->transform().Find("Body")->gameObject()->GetComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->sharedMaterials.size(), 2u);
    // The order of this list matters: entry 1 is the bone that vertices with bone index 1 and the
    // mesh's bindposes[1] refer to.
    auto bones = body->bones();
    ASSERT_EQ(bones.size(), 2u);
    EXPECT_EQ(bones[1], hand);
    EXPECT_EQ(body->rootBone(), arm->transform().Find("Hips"));
    auto* animator = arm->GetComponent<Animator>();
    ASSERT_TRUE(animator);
    EXPECT_EQ(animator->clips.size(), 2u);
    // A copy is built by the same builder, named as a copy.
    GameObject* copy = GameObject::Instantiate(arm);
    EXPECT_EQ(copy->name(), "Arm(Clone)");
    EXPECT_TRUE(copy->transform().Find("Body")->gameObject()->GetComponent<SkinnedMeshRenderer>());
}

TEST_F(ModelFixture, MeshBendsWhenItsBoneTurnsAndBoundsFollow) {
    auto model = Arm();
    GameObject* arm = model->Instantiate();
    // An offset of 5 along x tells the two spaces apart: baked vertices must stay near x = 0.1,
    // while the bounds, which are in world space, move with the model.
    arm->transform().set_position({5, 0, 0});
    auto* body = arm->GetComponentInChildren<SkinnedMeshRenderer>();
    Mesh baked;
    body->BakeMesh(baked);
    ExpectNear(baked.vertices[4], {0.1f, 2, 0});
    EXPECT_LT(body->bounds().max().x, 5.2f);

    Transform* hand = arm->transform().Find("Hips/Hand");
    // Minus 90 degrees about z takes +y to +x, so (x, y) from the joint becomes (y, -x). Vertex 4
    // rests at (0.1, 2), which is (0.1, 1) from the joint at (0, 1). It turns to (1, -0.1) and
    // ends at (1, 0.9). Vertex 5 starts at x = -0.1 and ends at (1, 1.1).
    hand->set_localRotation(Quaternion::AngleAxis(-90, Vector3::Forward()));
    body->BakeMesh(baked);
    // The top row swings round the hand's joint; the rows below stay.
    ExpectNear(baked.vertices[4], {1.0f, 0.9f, 0});
    ExpectNear(baked.vertices[5], {1.0f, 1.1f, 0});
    ExpectNear(baked.vertices[0], {0.1f, 0, 0});
    ExpectNear(baked.vertices[2], {0.1f, 1, 0});
    ExpectNear(baked.normals[4], {0, 0, 1});
    // The renderer's own space: moving the whole model moves nothing in it.
    Bounds b = body->bounds();
    // The largest x is the turned top row's 1.0 plus the model's offset of 5; the largest y is now
    // vertex 5's 1.1 instead of the resting 2.
    EXPECT_NEAR(b.max().x, 6.0f, 1e-3f);
    EXPECT_NEAR(b.max().y, 1.1f, 1e-3f);
    // The GPU gets the bind-pose mesh and one matrix per bone that poses it.
    EXPECT_EQ(body->meshForDrawing(), body->sharedMesh().get());
    const auto* skin = body->boneMatrices();
    ASSERT_TRUE(skin && skin->size() == 2);
    // Applying the bone's matrix to the unposed vertex must give what BakeMesh gave above, so that
    // drawn and baked meshes agree.
    ExpectNear((*skin)[1].MultiplyPoint3x4(body->sharedMesh()->vertices[4]), {1.0f, 0.9f, 0});
}

TEST_F(ModelFixture, PartReboundByNameFollowsAnotherSkeleton) {
    auto model = Arm();
    std::string error;
    auto sleeveModel = Model::LoadBinary(ModelTest::SleeveGlb(), &error);
    ASSERT_TRUE(sleeveModel) << error;
    GameObject* arm = model->Instantiate();
    // The sleeve is placed under the arm with a skeleton of its own, so the names Hips and Hand
    // now occur twice below the arm, and the search has to settle on the arm's own.
    GameObject* sleeve = sleeveModel->Instantiate("", arm);
    auto* skin = sleeve->GetComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(skin);
    // Bound to the arm's bones, the first of each name under the arm.
    auto bones = SkinnedMeshRenderer::FindBonesByName(arm->transform(), {"Hips", "Hand", "Missing"});
    ASSERT_EQ(bones.size(), 3u);
    EXPECT_EQ(bones[1], arm->transform().Find("Hips/Hand"));
    EXPECT_EQ(bones[2], nullptr);
    // The bones go in the order the sleeve mesh's bone indices expect, Hips as 0 and Hand as 1.
    skin->set_bones({bones[0], bones[1]});
    skin->set_rootBone(bones[0]);

    // The two hands are turned opposite ways on purpose. Following the arm's hand puts vertex 4 at
    // x = 1; following the sleeve's own hand would swing it towards negative x.
    arm->transform().Find("Hips/Hand")->set_localRotation(Quaternion::AngleAxis(-90, Vector3::Forward()));
    sleeve->transform().Find("Hips/Hand")->set_localRotation(Quaternion::AngleAxis(90, Vector3::Forward()));
    Mesh baked;
    skin->BakeMesh(baked);
    ExpectNear(baked.vertices[4], {1.0f, 0.9f, 0});

    // An inactive object of the same name is passed over, and a destroyed bone leaves its vertices bound.
    arm->transform().Find("Hips/Hand")->gameObject()->SetActive(false);
    EXPECT_EQ(SkinnedMeshRenderer::FindBonesByName(arm->transform(), {"Hand"})[0],
              sleeve->transform().Find("Hips/Hand"));
    // The frame step lets the destruction take effect before the bone list is read; the slot then
    // reads as null, but the list keeps its length and order.
    GameObject::Destroy(arm->transform().Find("Hips/Hand")->gameObject());
    Runtime::Step();
    EXPECT_EQ(skin->bones()[1], nullptr);
    skin->BakeMesh(baked);
    ExpectNear(baked.vertices[4], {0.1f, 2, 0});
}

TEST_F(ModelFixture, ClipPosesBonesAtKeyFramedTimes) {
    auto model = Arm();
    GameObject* arm = model->Instantiate();
    auto clip = model->FindClip("Wave");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length, 1.0f);
    Transform* hand = arm->transform().Find("Hips/Hand");
    Transform* hips = arm->transform().Find("Hips");
    // Each row is a time and the pose expected there. The hand turns evenly by 90 degrees a
    // second, so 0.25 s gives -22.5. The hips hold 0 until the key at 1 s. LerpPos climbs to 1 at
    // 0.5 s and is back at 0 at the end. The row at 3 s lies past the clip's length of 1 and must
    // give the last pose again.
    struct Case {
        float time;
        float handAngle;  // about the engine's z
        float hipsY;      // step keys
        float lerpPos;
    };
    for (Case c : {Case{0, 0, 0, 0}, Case{0.25f, -22.5f, 0, 0.5f}, Case{0.5f, -45, 0, 1}, Case{1, -90, 0.5f, 0},
                   Case{3, -90, 0.5f, 0}}) {
        SCOPED_TRACE(c.time);
        clip->SampleAnimation(arm->transform(), c.time);
        // Comparing the turned up vectors avoids a false mismatch between quaternions, since q and
        // -q are the same rotation.
        Vector3 up = hand->localRotation() * Vector3::Up();
        Vector3 want = Quaternion::AngleAxis(c.handAngle, Vector3::Forward()) * Vector3::Up();
        ExpectNear(up, want, 1e-3f);
        EXPECT_NEAR(hips->localPosition().y, c.hipsY, 1e-5f);
        // No row expects -1, so a clip that never reports LerpPos fails the check instead of
        // passing as 0.
        float lerp = -1;
        clip->SampleFloats(c.time, [&](const std::string& n, float v) {
            if (n == "LerpPos") lerp = v;
        });
        EXPECT_NEAR(lerp, c.lerpPos, 1e-5f);
    }
    // A looping clip wraps.
    auto idle = model->FindClip("Idle");
    EXPECT_TRUE(idle->loop);
    // With a length of 0.5 s, 0.75 is one full round plus 0.25.
    EXPECT_NEAR(idle->WrapTime(0.75f), 0.25f, 1e-5f);
}

TEST_F(ModelFixture, AnimatorFollowsTriggerAndReturnsByExitTime) {
    auto model = Arm();
    GameObject* arm = model->Instantiate();
    auto* anim = arm->GetComponent<Animator>();
    ASSERT_TRUE(anim && anim->runtimeAnimatorController());
    anim->set_enabled(false);  // updated by hand only
    // Nothing has set this parameter yet, so the value is the default that came with the
    // controller.
    EXPECT_TRUE(anim->GetBool("IsFly"));
    anim->Update(0.1f);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().name, "Idle");
    // The trigger alone is not enough: ActionID must be 1 too.
    anim->SetTrigger("UseAction");
    // The trigger survives an update in which its transition cannot fire: it is not set again
    // before ActionID completes the conditions below.
    anim->Update(0.1f);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().name, "Idle");
    anim->SetInteger("ActionID", 1);
    anim->Update(0.1f);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().name, "Wave");
    EXPECT_FALSE(anim->GetBool("UseAction")) << "a trigger is used up by its transition";
    // This brings Wave to exactly 0.5 s, the peak of LerpPos. The 0.1 s update that took the
    // transition must not have advanced the clip, or it would be at 0.6 s, where LerpPos has
    // already fallen to 0.8.
    anim->Update(0.5f);
    EXPECT_NEAR(anim->GetFloat("LerpPos"), 1.0f, 1e-4f);
    Transform* hand = arm->transform().Find("Hips/Hand");
    ExpectNear(hand->localRotation() * Vector3::Up(), Quaternion::AngleAxis(-45, Vector3::Forward()) * Vector3::Up(), 1e-3f);
    // At the end of the clip the exit time starts a 0.25 s cross-fade back to Idle.
    anim->Update(0.5f);
    EXPECT_TRUE(anim->IsInTransition());
    EXPECT_EQ(anim->GetNextAnimatorStateInfo().name, "Idle");
    // An eighth of a second is half of the 0.25 s fade. The angle below is measured from +y with
    // turns towards +x as negative, the sign AngleAxis uses about z, hence -x as the first
    // argument of atan2.
    anim->Update(0.125f);
    // Half way: between the waved hand (-90) and Idle's rest pose (0).
    float angle = std::atan2(-(hand->localRotation() * Vector3::Up()).x, (hand->localRotation() * Vector3::Up()).y) * Rad2Deg;
    EXPECT_NEAR(angle, -45.0f, 1.0f);
    // The fade has now had 0.325 s, more than its 0.25, so Idle must have become the current
    // state.
    anim->Update(0.2f);
    EXPECT_FALSE(anim->IsInTransition());
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().name, "Idle");
    EXPECT_NEAR(anim->GetFloat("LerpPos"), 0.0f, 1e-4f);

    // Unknown names log once and change nothing.
    LogCapture log;
    anim->SetFloat("Speed", 2);
    anim->SetFloat("Speed", 3);
    EXPECT_EQ(anim->GetFloat("Speed"), 0.0f);
    // The count is taken after two writes and one read of the unknown name, so the three calls
    // together may produce just one line that mentions it.
    int count = 0;
    for (auto& l : log.Lines()) count += l.find("Speed") != std::string::npos;
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(anim->HasParameter("Speed"));
}

TEST_F(ModelFixture, EnabledAnimatorRunsWithTheFrames) {
    auto model = Arm();
    GameObject* arm = model->Instantiate();
    auto* anim = arm->GetComponent<Animator>();
    // Both conditions are set before a frame runs, so the animator finds them together when the
    // frame loop updates it; the test itself never calls Update.
    anim->SetInteger("ActionID", 1);
    anim->SetTrigger("UseAction");
    Runtime::StepFrames(2);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().name, "Wave");
    Runtime::StepSeconds(0.5f);
    // Checked as a range because frame steps decide the exact clip time: LerpPos is above 0.5
    // anywhere between 0.25 s and 0.75 s of Wave.
    EXPECT_GT(anim->GetFloat("LerpPos"), 0.5f);
}

TEST(AnimatorControllerTest, RejectsBadControllers) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // Each row breaks one rule, from valid JSON of the wrong kind to text that does not parse. The
    // reason is a fragment searched for in the message, so the wording around it may change
    // without breaking the test.
    for (Case c : {Case{"[]", "object"}, Case{R"({"states": []})", "at least one state"},
                   Case{R"({"states": [{"name": "A"}], "defaultState": "B"})", "default state"},
                   Case{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Z"}]})", "missing state"},
                   Case{R"({"parameters": [{"name": "p", "type": "Colour"}], "states": [{"name": "A"}]})", "unknown type"},
                   Case{"{", "not JSON"}}) {
        std::string error;
        EXPECT_FALSE(AnimatorController::FromText(c.json, &error)) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST_F(ModelFixture, BrokenFilesFailWithAReason) {
    std::string error;
    EXPECT_FALSE(Model::LoadBinary({'n', 'o', 'p', 'e'}, &error));
    EXPECT_FALSE(error.empty());
    // An accessor that reaches past its buffer is refused, not read.
    ModelTest::GlbBuilder b;
    int pos = b.Vec3({0, 0, 0, 1, 0, 0, 0, 1, 0});
    // The nine floats hold three positions in 36 bytes; a count of 1000 claims 12000 bytes.
    b.m.accessors[static_cast<size_t>(pos)].count = 1000;
    tinygltf::Mesh mesh;
    tinygltf::Primitive prim;
    prim.attributes["POSITION"] = pos;
    mesh.primitives.push_back(prim);
    b.m.meshes.push_back(mesh);
    int n = b.Node("N");
    // The mesh hangs on a node in the scene, so the file is an ordinary model apart from the false
    // count.
    b.m.nodes[static_cast<size_t>(n)].mesh = 0;
    b.Root(n);
    // Cleared so that the text left by the earlier failure cannot satisfy the next check.
    error.clear();
    EXPECT_FALSE(Model::LoadBinary(b.Write(), &error));
    EXPECT_FALSE(error.empty());
    // Missing packed models read as null.
    EXPECT_FALSE(Model::Load("Models/Nothing"));

    // A buffer of no bytes beside a binary chunk once made the glTF library
    // throw out of both loaders; the file is kept with the fuzzer's seeds.
    const std::string damaged = std::string(LUMORA_TEST_DATA_DIR) + "/../../fuzz/corpus/gltf/empty-buffer.glb";
    std::ifstream in(damaged, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A seed that cannot be opened reads as no bytes, which would be refused for a different
    // reason; stopping here keeps the two apart.
    ASSERT_FALSE(bytes.empty()) << damaged;
    error.clear();
    EXPECT_FALSE(Model::LoadBinary(bytes, &error));
    EXPECT_NE(error.find("damaged glTF model"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(Model::LoadFile(damaged, &error));
    EXPECT_NE(error.find("damaged glTF model"), std::string::npos) << error;
}

// A game-side component whose plain fields are read through its JSON member
// declaration, with references resolved by node path.
class TestHolder : public Component {
public:
    int count = 0;
    std::string label;
    std::vector<float> weights;
    // The reference fields stay out of JsonMembers because the file holds them as node paths. A
    // factory has to resolve them against the tree being built; until one does, they are null or
    // empty.
    Transform* target = nullptr;
    SkinnedMeshRenderer* skin = nullptr;
    std::vector<GameObject*> points;
    template <class V>
    static void JsonMembers(V& v) {
        v.Member("count", &TestHolder::count);
        v.Member("label", &TestHolder::label);
        v.Member("weights", &TestHolder::weights);
    }
};

TEST_F(ModelFixture, TemplateFromDataGetsComponentsFieldsAndReferences) {
    // The name given here is what a component's "type" in the template must match. The factory
    // fills the plain fields through JsonMembers first and then resolves the references through
    // the context of the tree being built.
    ComponentFactories::Register<TestHolder>(
        "TestHolder", [](TestHolder& h, const TemplateJson& f, const TemplateContext& ctx) {
            Project::Utils::JSON::PopulateFromValue(f, h);
            h.target = ctx.ResolveTransform(f, "target");
            h.skin = ctx.ResolveComponent<SkinnedMeshRenderer>(f, "skin");
            h.points = ctx.ResolveList(f, "points");
        });
    // The first JSON text ends up on the model's root, which gets the Player tag and the holder;
    // the second ends up on the Props node, which gets the layer, the collider and the animator.
    WriteResource("Prefabs/Arm.glb",
                  ModelTest::ArmGlb(false,
                                    R"({"tag": "Player", "components": [{"type": "TestHolder", "fields": {
                                        "count": 3, "label": "wave", "weights": [0.5, 1.5],
                                        "target": "Props/Marker", "skin": "Body", "points": ["Hips", "Props", "Nowhere"]}}]})",
                                    R"({"active": false, "layer": 5, "components": [
                                        {"type": "BoxCollider", "fields": {"size": [1, 2, 3]}},
                                        {"type": "Animator", "fields": {"controller": "Controllers/Arm"}}]})"));
    // Using strlen leaves the terminating zero out of the file, where it would be a stray byte
    // after the JSON.
    WriteResource("Controllers/Arm.json", std::vector<uint8_t>(ModelTest::kArmController,
                                                               ModelTest::kArmController + std::strlen(ModelTest::kArmController)));
    ASSERT_TRUE(Resources::HasPrefab("Prefabs/Arm"));
    GameObject* first = Resources::Instantiate("Prefabs/Arm");
    GameObject* second = Resources::Instantiate("Prefabs/Arm");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->name(), "Arm(Clone)");
    EXPECT_EQ(first->tag, "Player");
    // The third object is a copy of an instance rather than of the template, so copying has to
    // rebuild fields and references as well.
    for (GameObject* go : {first, second, GameObject::Instantiate(first)}) {
        SCOPED_TRACE(go->name());
        auto* h = go->GetComponent<TestHolder>();
        ASSERT_TRUE(h);
        EXPECT_EQ(h->count, 3);
        EXPECT_EQ(h->label, "wave");
        EXPECT_EQ(h->weights, (std::vector<float>{0.5f, 1.5f}));
        // References point into this copy's own tree.
        EXPECT_EQ(h->target, go->transform().Find("Props/Marker"));
        EXPECT_EQ(h->skin, go->transform().Find("Body")->gameObject()->GetComponent<SkinnedMeshRenderer>());
        ASSERT_EQ(h->points.size(), 3u);
        EXPECT_EQ(h->points[0], go->transform().Find("Hips")->gameObject());
        // A path that matches no node keeps its place as null, so the other entries hold the same
        // positions as in the file.
        EXPECT_EQ(h->points[2], nullptr);
        GameObject* props = go->transform().Find("Props")->gameObject();
        // Find reaches Props although the template made it inactive, unlike the search for bones
        // by name.
        EXPECT_FALSE(props->activeSelf());
        EXPECT_EQ(props->layer, 5);
        auto* box = props->GetComponent<BoxCollider>();
        ASSERT_TRUE(box);
        ExpectNear(box->size, {1, 2, 3});
        auto* anim = props->GetComponent<Animator>();
        ASSERT_TRUE(anim && anim->runtimeAnimatorController());
    }
    // The suffix is added to the name of the object being copied, and that one is already a clone.
    EXPECT_EQ(GameObject::Instantiate(first)->name(), "Arm(Clone)(Clone)");
    // Registration goes through a static call rather than the fixture, and another test uses the
    // same name with a different factory, so the entry is taken out again.
    ComponentFactories::Unregister("TestHolder");
}

TEST_F(ModelFixture, PackedModelLoadsInTheBackgroundWithItsControllerBeside) {
    WriteResource("Models/Arm.glb", ModelTest::ArmGlb(false));
    std::string text(ModelTest::kArmController);
    // The test never asks for this file: the loader has to find the controller by the model's own
    // name with .animator.json after it.
    WriteResource("Models/Arm.animator.json", std::vector<uint8_t>(text.begin(), text.end()));
    auto request = Resources::LoadAsync<Model>("Models/Arm");
    // The request returns before any work is finished. One frame must show some progress, and
    // after three in all the asset must be there.
    EXPECT_FALSE(request->isDone);
    Runtime::Step();
    EXPECT_GT(request->progress, 0.0f);
    Runtime::StepFrames(2);
    ASSERT_TRUE(request->isDone);
    auto model = std::dynamic_pointer_cast<Model>(request->asset);
    ASSERT_TRUE(model);
    ASSERT_TRUE(model->animatorController);
    EXPECT_EQ(model->animatorController->states[1].name, "Wave");
    // Comparing the pointers shows that the second load returns the same object, not an equal one
    // read again.
    EXPECT_EQ(Model::Load("Models/Arm"), model) << "cached like every resource";
}

TEST_F(ModelFixture, DamagedFilesNeverCrashTheLoaderOrTheBuilder) {
    // The same model with a few bytes changed, many times over (a fixed
    // sequence): each either fails with a reason or loads and builds.
    auto base = ModelTest::ArmGlb(true, R"({"components": [{"type": "BoxCollider", "fields": {"size": [1, 2, 3]}}]})");
    // The standard fixes the output of mt19937 for a given seed, so a failing round comes back at
    // the same index on each run.
    std::mt19937 rng(7);
    int loaded = 0, refused = 0;
    // Damaged models can log a great deal over 1500 rounds, so the console stays off until the
    // loop ends.
    Log::SetConsoleEnabled(false);
    for (int i = 0; i < 1500; ++i) {
        auto bytes = base;
        // One to four writes land at random places from byte 20 on. The first 20 bytes, the
        // 12-byte GLB header and the 8-byte header of the first chunk, stay whole; otherwise many
        // rounds would end at the header and never reach the code behind it.
        for (int f = 0, n = 1 + static_cast<int>(rng() % 4); f < n; ++f)
            bytes[20 + rng() % (bytes.size() - 20)] = static_cast<uint8_t>(rng());
        std::string error;
        if (auto m = Model::LoadBinary(bytes, &error)) {
            ++loaded;
            // The lambda holds its own shared pointer, so the model stays alive for as long as the
            // builder is kept.
            GameObject* go = GameObject::Build("Damaged", [m](GameObject& root) { ObjectTemplate::Build(*m, root); });
            GameObject::Destroy(go);
        } else {
            ++refused;
            EXPECT_FALSE(error.empty());
        }
    }
    Log::SetConsoleEnabled(true);
    Runtime::Step();
    // Both counts must be above zero, or the loop would have exercised just one of the two
    // outcomes.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

TEST_F(ModelFixture, TextModelReadsItsBufferBesideItButNothingOutsideItsFolder) {
    const float tri[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    std::vector<uint8_t> bin(reinterpret_cast<const uint8_t*>(tri), reinterpret_cast<const uint8_t*>(tri) + sizeof tri);
    WriteResource("Models/tri.bin", bin);
    // The same valid bytes as tri.bin, so a refusal can come only from where the file lies, not
    // from what it holds.
    WriteResource("secret.bin", bin);
    Texture2D dot(2, 2);
    dot.Fill({0, 0.5f, 1, 1});
    WriteResource("Models/dot.png", dot.EncodeToPNG());
    // The two models differ in the buffer's address alone. Its 36 bytes are the three corners of
    // three floats each written above.
    auto gltf = [](const std::string& uri) {
        std::string s = R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
            "nodes": [{"name": "Tri", "mesh": 0}],
            "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "material": 0}]}],
            "materials": [{"pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}}],
            "textures": [{"source": 0}], "images": [{"uri": "dot.png"}],
            "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                           "min": [0, 0, 0], "max": [1, 1, 0]}],
            "bufferViews": [{"buffer": 0, "byteLength": 36}],
            "buffers": [{"uri": ")" + uri + R"(", "byteLength": 36}]})";
        return std::vector<uint8_t>(s.begin(), s.end());
    };
    WriteResource("Models/Tri.gltf", gltf("tri.bin"));
    // Seen from Models, this path leads to a file that does exist, so a loader that followed it
    // would succeed and the test would notice.
    WriteResource("Models/Sneaky.gltf", gltf("../secret.bin"));
    std::string error;
    auto model = Model::LoadFile(resources_ + "/Models/Tri.gltf", &error);
    ASSERT_TRUE(model) << error;
    EXPECT_EQ(model->meshes[0]->vertexCount(), 3);
    auto picture = model->materials[0]->mainTexture();
    ASSERT_TRUE(picture) << "the picture beside the file";
    // The picture was filled with full blue, so 255 shows that its pixels were decoded and not
    // replaced by a blank texture.
    EXPECT_EQ(picture->PixelAt(0, 0).b, 255);
    EXPECT_FALSE(Model::LoadFile(resources_ + "/Models/Sneaky.gltf", &error));
    // The message has to name the refused file, which tells this failure from any other.
    EXPECT_NE(error.find("secret.bin"), std::string::npos) << error;
}

TEST_F(ModelFixture, NodeNamingAnotherTemplateIsBuiltFromItInPlace) {
    ComponentFactories::Register<TestHolder>("TestHolder", [](TestHolder& h, const TemplateJson& f, const TemplateContext& ctx) {
        h.target = ctx.ResolveTransform(f, "target");
    });
    WriteResource("Prefabs/Inner.glb",
                  ModelTest::ArmGlb(false, R"({"components": [{"type": "SphereCollider", "fields": {"radius": 0.25}}]})"));
    // The target path runs through Props into nodes that exist only once the inner template has
    // been built there, so references have to be resolved after nested templates.
    WriteResource("Prefabs/Outer.glb",
                  ModelTest::ArmGlb(false, R"({"components": [{"type": "TestHolder", "fields": {"target": "Props/Hips/Hand"}}]})",
                                    R"({"template": "Prefabs/Inner"})"));
    WriteResource("Prefabs/Loop.glb", ModelTest::ArmGlb(false, "", R"({"template": "Prefabs/Loop"})"));
    GameObject* outer = Resources::Instantiate("Prefabs/Outer");
    ASSERT_TRUE(outer);
    GameObject* props = outer->transform().Find("Props")->gameObject();
    auto* sphere = props->GetComponent<SphereCollider>();
    ASSERT_TRUE(sphere) << "the inner template's components are on the node";
    EXPECT_FLOAT_EQ(sphere->radius, 0.25f);
    ExpectNear(props->transform().localPosition(), {0, 0, 2});
    // The inner model's body has to sit under Props, which shows that the whole inner tree was
    // built there and not just the root's components.
    EXPECT_TRUE(props->transform().Find("Body")->gameObject()->GetComponent<SkinnedMeshRenderer>());
    EXPECT_EQ(outer->GetComponent<TestHolder>()->target, props->transform().Find("Hips/Hand"));
    // A template that names itself stops at a fixed depth and says so.
    LogCapture log;
    // Reaching the limit ends the nesting, not the build: the outer object is still returned.
    EXPECT_TRUE(Resources::Instantiate("Prefabs/Loop"));
    EXPECT_TRUE(log.Contains("nested deeper"));
    ComponentFactories::Unregister("TestHolder");
}

TEST_F(ModelFixture, TemplateWithUnknownClassOrBadFieldsStillBuilds) {
    // One component has a type nobody registered and one has text where a number belongs. Each
    // must be logged by itself without stopping the rest of the build.
    WriteResource("Prefabs/Odd.glb",
                  ModelTest::ArmGlb(false, R"({"components": [{"type": "NoSuchThing"}, {"type": "SphereCollider", "fields": {"radius": "big"}}, {"type": "CapsuleCollider", "fields": {"height": 3}}]})"));
    LogCapture log;
    GameObject* go = Resources::Instantiate("Prefabs/Odd");
    ASSERT_TRUE(go);
    EXPECT_TRUE(log.Contains("NoSuchThing"));
    EXPECT_TRUE(log.Contains("bad fields"));
    // Bad fields do not cost the object its component: the collider is still there.
    EXPECT_TRUE(go->GetComponent<SphereCollider>());
    EXPECT_TRUE(go->transform().Find("Body")->gameObject()->GetComponent<SkinnedMeshRenderer>());
    // The path would lead back to the file that has just loaded; it is refused because of the ".."
    // in the name.
    EXPECT_FALSE(Resources::Instantiate("Prefabs/../Prefabs/Odd"));
}

}  // namespace
