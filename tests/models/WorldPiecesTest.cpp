// Particles, level-of-detail fades, timelines, capsules with the kinematic body, and camera look-ups.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/model/LODGroup.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFind.h"
#include "engine/render/Renderer.h"

using namespace Engine;

namespace {

// Each test builds its objects in code after SetUp has called Start, moves time by hand with
// Runtime::Step and Runtime::StepSeconds, and reads the result back from the components. Expected
// numbers follow from the durations and distances the test set itself; tolerances cover the length
// of a frame.
class WorldPieces : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
    }
    Camera* MakeCamera(const std::string& name, Vector3 at = {0, 0, -10}) {
        auto* go = GameObject::Create(name);
        go->transform().set_position(at);
        // Only this exact name gets the tag, so "MainCameraRig" and "Preview" stay untagged.
        if (name == "Main Camera") go->tag = "MainCamera";
        return go->AddComponent<Camera>();
    }
};

TEST_F(WorldPieces, BurstEmitsItsCountAndParticlesDieAfterTheirLifetime) {
    auto* go = GameObject::Create("Sparks");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.loop = false;
    ps->main.duration = 1;
    ps->main.startLifetime = 0.5f;
    ps->main.startSpeed = 2;
    ps->main.gravityModifier = 1;
    // With no steady rate the two bursts are the only source, so the counts below are exact.
    ps->emission.rateOverTime = 0;
    ps->emission.bursts = {{0, 7}, {0.2f, 3}};
    Runtime::Step();
    EXPECT_TRUE(ps->isPlaying()) << "plays on creation";
    EXPECT_EQ(ps->particleCount(), 7);
    // The second burst is out by now and the first particles are only half way through their 0.5
    // s: 7 + 3 = 10.
    Runtime::StepSeconds(0.25f);
    EXPECT_EQ(ps->particleCount(), 10);
    // The first seven die at 0.5 s, the burst at 0.2 s lives to 0.7 s.
    Runtime::StepSeconds(0.3f);
    EXPECT_EQ(ps->particleCount(), 3);
    for (auto& p : ps->particles()) EXPECT_LT(p.velocity.y, 2.0f) << "gravity pulls";
    // The clock passes 1.05 s, beyond both the duration of 1 s and the last death at 0.7 s.
    // Looping is off, so nothing starts again.
    Runtime::StepSeconds(0.5f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying()) << "a finished system without particles stops";
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(WorldPieces, PlayAndStopReachChildrenAndStopEmittingLetsParticlesLive) {
    auto* root = GameObject::Create("Effect");
    auto* child = GameObject::Create("Glitter", root);
    auto* a = root->AddComponent<ParticleSystem>();
    auto* b = child->AddComponent<ParticleSystem>();
    for (auto* p : {a, b}) {
        // Neither system may start by itself, otherwise b playing would not show that Play on the
        // root reached the child.
        p->main.playOnAwake = false;
        p->main.startLifetime = 1;
        p->emission.rateOverTime = 100;
        p->colorOverLifetime = {true, Color::White(), Color{1, 1, 1, 0}};
        // Alpha and size both run from 1 to 0 over a lifetime of 1 s, so at any age each equals 1
        // - age.
        p->sizeOverLifetime = {true, 1, 0};
    }
    // Stopped by other code before its first frame, a play-on-awake system stays stopped.
    auto* other = GameObject::Create("Zone")->AddComponent<ParticleSystem>();
    other->Stop();
    Runtime::Step();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(other->isPlaying());
    a->Play();
    EXPECT_TRUE(b->isPlaying());
    Runtime::StepSeconds(0.5f);
    // 100 per second for 0.5 s gives 50, and none is old enough to have died. The margin of 3
    // allows for frame boundaries.
    EXPECT_NEAR(b->particleCount(), 50, 3);
    const Particle& oldest = b->particles().front();
    EXPECT_NEAR(b->ColorOf(oldest).a, 1 - oldest.age, 1e-4f);
    EXPECT_NEAR(b->SizeOf(oldest), 1 - oldest.age, 1e-4f);
    a->Stop(true, ParticleSystemStopBehavior::StopEmitting);
    EXPECT_FALSE(b->isPlaying());
    EXPECT_FALSE(b->isEmitting());
    int left = b->particleCount();
    // The particles were born over 0.5 s, so now they are about 0.6 to 1.1 s old: those past 1 s
    // are gone and the younger ones remain.
    Runtime::StepSeconds(0.6f);
    EXPECT_LT(b->particleCount(), left);
    EXPECT_GT(b->particleCount(), 0);
    // The first argument leaves the children out, so b keeps its particles although its parent is
    // cleared.
    a->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(a->particleCount(), 0);
    EXPECT_GT(b->particleCount(), 0) << "without children only the root clears";
}

TEST_F(WorldPieces, MeshRendererShapeEmitsFromTheRenderersSurfaceAndDrawsBillboards) {
    MakeCamera("Main Camera");
    GameObject* cube = CreatePrimitive(PrimitiveType::Cube);
    cube->transform().set_position({10, 0, 0});
    auto* go = GameObject::Create("Restore");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    // Without speed the particles stay where they were born, so their positions show the emitting
    // surface.
    ps->main.startSpeed = 0;
    ps->main.startSize = 0.2f;
    ps->emission.rateOverTime = 0;
    ps->shape.shapeType = ParticleSystemShapeType::MeshRenderer;
    ps->shape.meshRenderer = cube->GetComponent<MeshRenderer>();
    auto* renderer = go->AddComponent<ParticleSystemRenderer>();
    // Emit adds its particles at once, with no frame stepped and the system never played.
    ps->Emit(20);
    ASSERT_EQ(ps->particleCount(), 20);
    for (auto& p : ps->particles()) {
        // The unit cube is centred on x = 10 and reaches 0.5 to each side; the extra 0.0001 is for
        // rounding.
        EXPECT_LE(std::fabs(p.position.x - 10), 0.5001f);
        EXPECT_LE(std::fabs(p.position.y), 0.5001f);
    }
    // One mesh of two triangles per particle, facing the camera.
    const Mesh* quads = renderer->meshForDrawing();
    ASSERT_TRUE(quads);
    EXPECT_EQ(quads->triangles.size(), 20u * 6);
    // Corners a, b and c form the first triangle, with a and c on the quad's diagonal. The camera
    // stands at z = -10, so the normal must point to -z, and a square of side 0.2 has a diagonal
    // of about 0.283.
    Vector3 a = quads->vertices[0], b = quads->vertices[1], c = quads->vertices[2];
    EXPECT_NEAR(Vector3::Cross(b - a, c - a).Normalized().z, -1.0f, 1e-4f);
    EXPECT_NEAR((c - a).Magnitude(), 0.2f * std::sqrt(2.0f), 1e-4f);
}

TEST_F(WorldPieces, LodGroupCrossFadesOverTheSetTime) {
    MakeCamera("Main Camera", {0, 0, -3});
    GameObject* house = CreatePrimitive(PrimitiveType::Cube, "House");
    auto* r = house->GetComponent<MeshRenderer>();
    auto* lod = house->AddComponent<LODGroup>();
    lod->fadeMode = LODFadeMode::CrossFade;
    lod->animateCrossFading = true;
    // One level only: below a relative height of 0.15 there is nothing to change to, so the house
    // fades out altogether.
    lod->SetLODs({LOD(0.15f, {r})});
    lod->RecalculateBounds();
    EXPECT_NEAR(lod->size, 1.0f, 1e-4f);
    // The duration is static and shared by all LOD groups, which is why the last line of the test
    // sets it again.
    LODGroup::crossFadeAnimationDuration = 1;
    Runtime::StepSeconds(0.1f);
    EXPECT_EQ(lod->fade(), 1.0f);
    // Moving the reference point far away makes the group count as tiny on screen while the cube
    // itself stays put.
    lod->localReferencePoint = Vector3::Up() * 1000;
    Runtime::StepSeconds(0.5f);
    // Half of the 1 s fade has run. The renderer has to stay enabled meanwhile, and its material
    // receives the same value for the shader.
    EXPECT_NEAR(lod->fade(), 0.5f, 0.03f);
    EXPECT_TRUE(r->enabled());
    EXPECT_NEAR(r->sharedMaterial()->GetFloat("_LODFade"), lod->fade(), 1e-5f);
    // 0.5 + 0.6 s is past the full second, and only a completed fade switches the renderer off.
    Runtime::StepSeconds(0.6f);
    EXPECT_EQ(lod->fade(), 0.0f);
    EXPECT_FALSE(r->enabled());
    lod->localReferencePoint = {};
    Runtime::StepSeconds(1.1f);
    EXPECT_EQ(lod->fade(), 1.0f);
    EXPECT_TRUE(r->enabled());
    // Reached even when a check above fails, since those are all EXPECT. An ASSERT added before it
    // could leave the 1 s duration to later tests.
    LODGroup::crossFadeAnimationDuration = 0.5f;
}

TEST_F(WorldPieces, TimelineRunsMarkersOnceAndRaisesStoppedAtTheEnd) {
    auto* go = GameObject::Create("Cutscene");
    auto* target = GameObject::Create("Prop");
    auto* director = go->AddComponent<PlayableDirector>();
    auto clip = std::make_shared<AnimationClip>();
    AnimationTrack t;
    t.property = CurveProperty::Position;
    t.times = {0, 2};
    t.values = {{0, 0, 0, 0}, {4, 0, 0, 0}};
    clip->tracks.push_back(t);
    // The length comes from the last key, 2 s. It is computed before the clip is handed over
    // because the director's duration is expected to match straight afterwards.
    clip->RecalculateLength();
    director->AddClipTrack(target, clip);
    EXPECT_DOUBLE_EQ(director->duration, 2.0);
    std::vector<double> calls;
    director->AddMarker(0.5, [&] { calls.push_back(director->time); });
    director->AddMarker(1.0, [&] { calls.push_back(director->time); });
    int stopped = 0;
    director->stopped += [&](PlayableDirector*) { ++stopped; };
    director->Play();
    // Half of the 2 s track puts x at 2. The marker at exactly 1.0 s counts as reached in this
    // step.
    Runtime::StepSeconds(1.0f);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_NEAR(target->transform().position().x, 2.0f, 0.1f);
    EXPECT_EQ(stopped, 0);
    // The total of 2.5 s runs past the end: the markers do not fire again, stopped is raised once,
    // and the prop keeps the pose of the last key.
    Runtime::StepSeconds(1.5f);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(director->state(), PlayState::Paused);
    EXPECT_NEAR(target->transform().position().x, 4.0f, 1e-4f);
}

TEST_F(WorldPieces, CapsuleTakesRaysAndTheKinematicBodyStopsAtWalls) {
    auto* rig = GameObject::Create("Rig");
    auto* capsule = rig->AddComponent<CapsuleCollider>();
    // Centre 1 and height 2 make the capsule span y = 0 to 2, with the rig's origin at its foot.
    capsule->center = {0, 1, 0};
    capsule->radius = 0.5f;
    capsule->height = 2;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({-5, 1, 0}, {1, 0, 0}), hit, 100));
    // From x = -5 to the capsule's side at x = -0.5 is 4.5, so the ray of length 4 further down
    // falls short.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_EQ(hit.collider, capsule);
    ASSERT_TRUE(Physics::Raycast(Ray({0, 10, 0}, {0, -1, 0}), hit, 100));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-4f) << "the top cap";
    EXPECT_FALSE(Physics::Raycast(Ray({-5, 1, 0}, {1, 0, 0}), hit, 4)) << "rays end at their length";

    GameObject* wall = CreatePrimitive(PrimitiveType::Cube, "Wall");
    wall->transform().set_position({3, 1, 0});
    // The wall covers z = -2 to 2, so the slide to z = 1 below never passes its edge.
    wall->transform().set_localScale({1, 4, 4});
    auto* body = rig->AddComponent<Rigidbody>();
    body->velocity = {2, 0, 0};
    // Unhindered, the body would travel 4 units in this time.
    Runtime::StepSeconds(2.0f);
    // Face of the wall at x = 2.5; the capsule's radius keeps it 0.5 away.
    EXPECT_NEAR(rig->transform().position().x, 2.0f, 0.02f);
    // Sliding along the wall: the sideways part of the velocity still moves it.
    body->velocity = {2, 0, 1};
    Runtime::StepSeconds(1.0f);
    EXPECT_NEAR(rig->transform().position().x, 2.0f, 0.02f);
    EXPECT_NEAR(rig->transform().position().z, 1.0f, 0.05f);
    body->velocity = {};
}

TEST_F(WorldPieces, CamerasByName) {
    Camera* a = MakeCamera("Main Camera");
    // Contains "Main" but is not named "Main Camera", which separates the substring search from
    // the exact ones.
    Camera* b = MakeCamera("MainCameraRig");
    Camera* c = MakeCamera("Main Camera");
    MakeCamera("Preview");
    EXPECT_EQ(FirstCameraWhoseNameContains("Main"), a);
    EXPECT_EQ(LastCameraNamed("Main Camera"), c);
    EXPECT_EQ(FirstCameraNamed("Main Camera"), a);
    EXPECT_EQ(LastCameraNamed("Nobody"), nullptr);
    // An inactive camera drops out of the search, so the next match in order of creation is found.
    a->gameObject()->SetActive(false);
    EXPECT_EQ(FirstCameraWhoseNameContains("Main"), b);
}

}  // namespace
