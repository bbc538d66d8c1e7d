// Ray casts against colliders, and rays through cameras.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

using namespace Engine;

namespace {

class PhysicsTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The pixel positions used below rely on the default screen, 1280 by 720 with its centre
        // at (640, 360), so a size left by another test must not remain.
        Screen::Reset();
        StartWithScenes({"Main"});
    }
};

TEST_F(PhysicsTest, RayHitsTheNearestCollider) {
    // Made far to near, so the order of creation cannot be what decides.
    auto* box = GameObject::Create("Box");
    box->AddComponent<BoxCollider>();
    box->transform().set_position({0, 0, 10});
    // The primitive brings its own collider, so none is added here.
    auto* quad = CreatePrimitive(PrimitiveType::Quad, "Quad");
    quad->transform().set_position({0, 0, 7});
    auto* ball = GameObject::Create("Ball");
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    ball->transform().set_position({0, 0, 5});
    ball->layer = 8;

    Ray ray({0, 0, 0}, {0, 0, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.gameObject(), ball);
    // The centre is at 5 and the radius is 0.5, so the ray enters at 4.5. The normal points back
    // towards the ray's origin.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);

    // The results come nearest first. The quad is flat, so it is met at exactly 7; the unit box
    // around 10 is met at 9.5.
    auto all = Physics::RaycastAll(ray);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].gameObject(), quad);
    EXPECT_NEAR(all[1].distance, 7, 1e-4f);
    EXPECT_EQ(all[2].gameObject(), box);
    EXPECT_NEAR(all[2].distance, 9.5f, 1e-4f);

    struct Case {
        const char* what;
        int mask;
        float maxDistance;
        GameObject* expected;
    } cases[] = {
        {"mask without the ball's layer", ~(1 << 8), 1e30f, quad},
        {"only the ball's layer", 1 << 8, 1e30f, ball},
        {"too short to reach the quad", ~(1 << 8), 6.9f, nullptr},
        {"empty mask", 0, 1e30f, nullptr},
    };
    // A mask has one bit per layer. Without bit 8 the ball drops out and the quad at 7 is next; a
    // limit of 6.9 ends just before it, so nothing is hit.
    for (auto& c : cases) {
        RaycastHit h;
        bool got = Physics::Raycast(ray, h, c.maxDistance, c.mask);
        // The hit is read only after a successful cast.
        EXPECT_EQ(got ? h.gameObject() : nullptr, c.expected) << c.what;
    }

    // Switched off or a trigger when triggers are ignored: not hit.
    ball->GetComponent<SphereCollider>()->set_enabled(false);
    // With the ball disabled and the quad a trigger, the box is the one collider left for a cast
    // that ignores triggers.
    quad->GetComponent<Collider>()->isTrigger = true;
    ASSERT_TRUE(Physics::Raycast(ray, hit, 1e30f, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject(), box);
    // Objects on "Ignore Raycast" are skipped by default.
    box->layer = Physics::IgnoreRaycastLayer;
    // The box was the last candidate, so moving it to the ignored layer leaves nothing to hit.
    EXPECT_FALSE(Physics::Raycast(ray, hit, 1e30f, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
}

TEST_F(PhysicsTest, CollidersFollowTheirTransform) {
    // A 2-unit cube turned 45 degrees: the ray meets its front edge.
    auto* box = GameObject::Create("Turned");
    box->AddComponent<BoxCollider>();
    box->transform().set_position({0, 0, 10});
    box->transform().set_localScale({2, 2, 2});
    box->transform().set_localEulerAngles({0, 45, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    // Half a side is 1, so the turned edge lies sqrt(2), about 1.414, in front of the centre: 10 -
    // 1.414 = 8.586. A ray at x = 1.5 passes just outside that reach.
    EXPECT_NEAR(hit.distance, 10 - std::sqrt(2.0f), 1e-3f);
    // Beside it, the ray misses.
    EXPECT_FALSE(Physics::Raycast(Ray({1.5f, 0, 0}, {0, 0, 1})));
    // A collider's own test ignores everything else.
    auto* wall = GameObject::Create("Wall");
    // The wall's front face is at 4.95, nearer than the cube, so a cast over the whole scene would
    // stop there.
    wall->AddComponent<BoxCollider>()->size = {10, 10, 0.1f};
    wall->transform().set_position({0, 0, 5});
    ASSERT_TRUE(box->GetComponent<Collider>()->Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 100));
    EXPECT_EQ(hit.gameObject(), box);
    // The limit of 5 would reach the wall but not the cube at 8.586, so the answer is a miss.
    EXPECT_FALSE(box->GetComponent<Collider>()->Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 5));
}

TEST_F(PhysicsTest, ScreenPointRaysPickWhatTheCameraShows) {
    auto* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    auto* cam = camGo->AddComponent<Camera>();
    camGo->transform().set_position({0, 0, -10});
    auto* cube = CreatePrimitive(PrimitiveType::Cube);
    auto* right = CreatePrimitive(PrimitiveType::Sphere);
    right->transform().set_position({3, 0, 0});
    ASSERT_EQ(Camera::main(), cam);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay({640, 360}), hit));
    EXPECT_EQ(hit.gameObject(), cube);
    // The cube is centred on the origin with sides of 1, so the face towards the camera is at z =
    // -0.5.
    EXPECT_NEAR(hit.point.z, -0.5f, 1e-3f);

    // Where the sphere shows on screen, the ray finds it.
    Vector3 s = cam->WorldToScreenPoint({3, 0, 0});
    EXPECT_GT(s.x, 640);
    EXPECT_NEAR(s.y, 360, 1e-3f);
    // The z of a screen point is its depth from the camera, 0 - (-10) = 10. ScreenToWorldPoint
    // needs that depth to find the way back to the same place.
    EXPECT_NEAR(s.z, 10, 1e-3f);
    ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay({s.x, s.y}), hit));
    EXPECT_EQ(hit.gameObject(), right);
    Vector3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(back.x, 3, 1e-3f);
    EXPECT_NEAR(back.z, 0, 1e-3f);

    cam->orthographic = true;
    cam->orthographicSize = 5;
    // The size is half the visible height: 5 gives 10 units over 720 pixels, or 72 pixels a unit.
    // The ray's origin shifts sideways while its direction stays straight ahead.
    Ray r = cam->ScreenPointToRay({640 + 72, 360});  // 72 px = 1 unit at this size
    EXPECT_NEAR(r.origin.x, 1, 1e-3f);
    EXPECT_NEAR(r.direction.z, 1, 1e-6f);
}

TEST(LayerMaskTest, NamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    // An unknown name gives -1, which cannot be used as a shift count, so GetMask has to leave
    // such names out: the mask below is 1 + 512 = 513.
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    LayerMask::SetLayerName(9, "Joystick");
    EXPECT_EQ(LayerMask::LayerToName(9), "Joystick");
    EXPECT_EQ(LayerMask::GetMask({"Default", "Joystick", "Nope"}), (1 << 0) | (1 << 9));
}

}  // namespace
