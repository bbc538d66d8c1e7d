// Rigid bodies on the Bullet world, stepped at the fixed rate by the frame loop.
#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"

using namespace Engine;

namespace {

class RigidbodyTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScenes({"Main"});
    }
    void TearDown() override {
        for (int a = 0; a < 32; ++a)
            for (int b = 0; b < 32; ++b) PhysicsWorld::IgnoreLayerCollision(a, b, false);
        EngineTest::TearDown();
    }
    // A static box whose top face is at y = 0.
    static GameObject* Ground(float thickness, float width = 20) {
        auto* g = GameObject::Create("Ground");
        auto* box = g->AddComponent<BoxCollider>();
        box->size = {width, thickness, width};
        g->transform().set_position({0, -thickness / 2, 0});
        return g;
    }
    enum class Kind { Box, Sphere, Hull, Capsule };
    static Rigidbody* Body(Kind kind, Vector3 at, int layer = 0) {
        auto* go = GameObject::Create("Body");
        go->layer = layer;
        go->transform().set_position(at);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->isKinematic = false;
        rb->useGravity = true;
        switch (kind) {
            case Kind::Box: go->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f}; break;
            case Kind::Sphere: go->AddComponent<SphereCollider>()->radius = 0.25f; break;
            case Kind::Capsule: go->AddComponent<CapsuleCollider>()->height = 1; break;
            case Kind::Hull: {
                auto* m = go->AddComponent<MeshCollider>();
                m->sharedMesh = Mesh::CreatePrimitive(PrimitiveType::Sphere);  // radius 0.5
                m->convex = true;
                break;
            }
        }
        return rb;
    }
};

TEST_F(RigidbodyTest, BodiesFallAndComeToRestOnTheGround) {
    Ground(1);
    struct Case {
        Kind kind;
        float restHeight;  // of the centre
    } cases[] = {{Kind::Box, 0.25f}, {Kind::Sphere, 0.25f}, {Kind::Hull, 0.5f}, {Kind::Capsule, 0.5f}};
    std::vector<Rigidbody*> bodies;
    float x = -6;
    for (auto& c : cases) bodies.push_back(Body(c.kind, {x += 3, 3, 0}));
    // Fields set after the colliders were added reach the shapes at the next step.
    Runtime::Step();
    for (Rigidbody* rb : bodies) EXPECT_TRUE(rb->IsSimulated());
    EXPECT_EQ(PhysicsWorld::BodyCount(), 4);
    Runtime::StepSeconds(4);
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(i);
        Vector3 p = bodies[i]->transform().position();
        EXPECT_NEAR(p.y, cases[i].restHeight, 0.06f);
        EXPECT_LT(bodies[i]->velocity.Magnitude(), 0.05f);
    }
}

TEST_F(RigidbodyTest, FastSmallBodiesDoNotTunnelThroughAThinGroundAt60Hz) {
    Ground(0.05f);
    // 40 m/s is 0.67 m a step: without the sweep between steps it would pass a 5 cm floor.
    struct Case {
        Kind kind;
        float speed;
    } cases[] = {{Kind::Sphere, 40}, {Kind::Box, 40}, {Kind::Hull, 60}};
    std::vector<Rigidbody*> bodies;
    float x = -4;
    for (auto& c : cases) {
        Rigidbody* rb = Body(c.kind, {x += 3, 4, 0});
        rb->velocity = {0, -c.speed, 0};
        bodies.push_back(rb);
    }
    for (int f = 0; f < 120; ++f) {
        Runtime::Step();
        for (Rigidbody* rb : bodies) ASSERT_GT(rb->transform().position().y, -0.05f) << "frame " << f;
    }
}

TEST_F(RigidbodyTest, TheFixedStepMakesTheSameMotionAtAnyFrameRate) {
    // Free fall for one second, framed at 30, 60 and 144 Hz: the same fixed steps run.
    float heights[3];
    const float frames[3] = {1.0f / 30, 1.0f / 60, 1.0f / 144};
    for (int i = 0; i < 3; ++i) {
        Runtime::Shutdown();
        Runtime::Options o;
        o.fixedDeltaTime = frames[i];
        o.virtualRealtime = true;
        Runtime::Start(o);
        Rigidbody* rb = Body(Kind::Sphere, {0, 10, 0});
        Runtime::StepSeconds(1.0f);
        heights[i] = rb->transform().position().y;
    }
    EXPECT_NEAR(heights[0], 10 - 4.905f, 0.12f);
    EXPECT_NEAR(heights[1], heights[0], 0.02f);
    EXPECT_NEAR(heights[2], heights[0], 0.02f);
}

TEST_F(RigidbodyTest, TheJointDragsItsBodyToThePointerAndLetsGo) {
    Ground(1);
    Rigidbody* rb = Body(Kind::Hull, {0, 0.5f, 0});
    Runtime::StepSeconds(0.5f);
    auto* pointer = GameObject::Create("Pointer");
    pointer->transform().set_position({2, 3, 1});
    auto* joint = pointer->AddComponent<ConfigurableJoint>();
    joint->connectedBody = rb;
    // The pointer walks; the body keeps close behind it, at the pointer's height.
    for (int f = 0; f < 90; ++f) {
        pointer->transform().set_position({2 + f * 0.02f, 3, 1});
        Runtime::Step();
    }
    Runtime::StepSeconds(0.5f);
    Vector3 p = rb->transform().position();
    EXPECT_NEAR(p.x, pointer->transform().position().x, 0.1f);
    EXPECT_NEAR(p.y, 3, 0.1f);
    EXPECT_NEAR(p.z, 1, 0.1f);
    // Let go: it falls back to the ground.
    joint->connectedBody = nullptr;
    Runtime::StepSeconds(2.0f);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.06f);
}

TEST_F(RigidbodyTest, ForcesKinematicBodiesAndLayers) {
    Ground(1);
    // A force acts over one fixed step: 500 N on 1 kg is 500/60 m/s.
    Rigidbody* pushed = Body(Kind::Sphere, {0, 5, 0});
    pushed->useGravity = false;
    pushed->AddForce({500, 0, 0});
    Runtime::Step();
    EXPECT_NEAR(pushed->velocity.x, 500.0f / 60.0f, 0.05f);

    // A kinematic body is where the game puts it and holds what lies on it.
    Rigidbody* shelf = Body(Kind::Box, {5, 1, 0});
    shelf->isKinematic = true;
    Rigidbody* onShelf = Body(Kind::Sphere, {5, 1.6f, 0});
    Runtime::StepSeconds(1.5f);
    EXPECT_NEAR(shelf->transform().position().y, 1, 1e-4f);
    EXPECT_NEAR(onShelf->transform().position().y, 1.5f, 0.06f);
    // Raised by the game, it lifts what lies on it.
    for (int f = 1; f <= 60; ++f) {
        shelf->transform().set_position({5, 1 + f / 60.0f, 0});
        Runtime::Step();
    }
    EXPECT_NEAR(onShelf->transform().position().y, 2.5f, 0.08f);

    // Layers that ignore each other pass through; a body made dynamic again falls.
    PhysicsWorld::IgnoreLayerCollision(0, 9);
    Rigidbody* ghost = Body(Kind::Sphere, {-5, 2, 0}, 9);
    Runtime::StepSeconds(1.0f);
    EXPECT_LT(ghost->transform().position().y, -1);
    ghost->gameObject()->layer = 0;
    ghost->transform().set_position({-5, 2, 0});
    ghost->velocity = {};
    Runtime::StepSeconds(1.5f);
    EXPECT_NEAR(ghost->transform().position().y, 0.25f, 0.06f);

    // Deactivated, a body leaves the world; shown again, it is back where it was put.
    ghost->gameObject()->SetActive(false);
    EXPECT_FALSE(ghost->IsSimulated());
    ghost->transform().set_position({-5, 3, 0});
    ghost->gameObject()->SetActive(true);
    EXPECT_TRUE(ghost->IsSimulated());
    Runtime::StepSeconds(1.5f);
    EXPECT_NEAR(ghost->transform().position().y, 0.25f, 0.06f);
}

TEST_F(RigidbodyTest, AWalkerWithoutColliderOfItsOwnKeepsItsSlidingMove) {
    auto* walker = GameObject::Create("Walker");
    auto* rb = walker->AddComponent<Rigidbody>();
    GameObject::Create("Body", walker)->AddComponent<CapsuleCollider>();
    EXPECT_FALSE(rb->IsSimulated());
    rb->velocity = {1, 0, 0};
    Runtime::StepSeconds(1.0f);
    EXPECT_NEAR(walker->transform().position().x, 1, 0.02f);
    EXPECT_FALSE(PhysicsWorld::HasWorld(walker->scene()));
}

}  // namespace
