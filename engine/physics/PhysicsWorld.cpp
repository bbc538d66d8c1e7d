/*
 * Keeps one Bullet world per scene and runs the engine's rigid bodies, colliders and drag joints
 * in it. Components report being enabled, disabled or changed through BodyChanged, ColliderChanged
 * and JointChanged, which build or drop entries in the shared state S(). The fixed-update hook
 * then calls StepAll, which remakes entries whose collider fields changed, copies the game's edits
 * into Bullet (SyncIn), attaches joints (SyncJoints), steps each world and copies the results back
 * (SyncOut). Each entry remembers the values last exchanged, and a difference from them is how an
 * edit by the game is told apart from the simulation's own motion. That order matters: SyncJoints
 * overrides damping that SyncIn has just written.
 */
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btShapeHull.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"

namespace Engine {

namespace {

btVector3 B(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 V(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion B(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion Q(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// Compares squared lengths to save a square root; an eps of 0 asks for exact equality.
bool Near(Vector3 a, Vector3 b, float eps = 1e-5f) { return (a - b).SqrMagnitude() <= eps * eps; }
// A quaternion and its negation are the same rotation, so the sign of the dot product is dropped
// before the comparison.
bool Near(Quaternion a, Quaternion b) { return std::fabs(Quaternion::Dot(a, b)) > 1 - 1e-7f; }

// A collider's shape in its object's space (before the object's scale).
struct Shape {
    // What the body or collision object points at. Bullet does not take ownership, so this has to
    // live as long as the object that uses it.
    std::unique_ptr<btCollisionShape> root;
    // Children of a compound root, which refers to them without owning them. Empty when root is a
    // single plain shape.
    std::vector<std::unique_ptr<btCollisionShape>> parts;
};

// Convex meshes carry at most this many hull points: the contact search walks them all.
constexpr int kMaxHullPoints = 48;

// Gathers the mesh's vertices and simplifies them only when there are too many. The vertices are
// counted as stored, duplicates included: a cube with 24 vertices keeps all 24, while a mesh with
// 49 goes through btShapeHull, which samples the outline in a fixed set of directions and returns
// fewer points.
std::vector<btVector3> HullPoints(const Mesh& mesh) {
    btConvexHullShape raw;
    // Passing false puts off the bounds update, which would otherwise run again for each vertex;
    // the single recalcLocalAabb after the loop does it once.
    for (const Vector3& v : mesh.vertices) raw.addPoint(B(v), false);
    raw.recalcLocalAabb();
    std::vector<btVector3> out;
    if (raw.getNumPoints() > kMaxHullPoints) {
        btShapeHull hull(&raw);
        hull.buildHull(raw.getMargin());
        for (int i = 0; i < hull.numVertices(); ++i) out.push_back(hull.getVertexPointer()[i]);
    } else {
        for (int i = 0; i < raw.getNumPoints(); ++i) out.push_back(raw.getUnscaledPoints()[i]);
    }
    return out;
}

// The Bullet shape of one collider, or null when it has none (triggers, concave meshes).
btCollisionShape* MakeOne(const Collider* c, Vector3& offset, std::vector<std::unique_ptr<btCollisionShape>>& keep) {
    // The offset is reset before the early returns, so the caller reads a zero offset even when no
    // shape comes back.
    offset = {};
    btCollisionShape* s = nullptr;
    if (c->isTrigger) return nullptr;
    if (auto* box = dynamic_cast<const BoxCollider*>(c)) {
        // Bullet takes half extents, and fabs lets a negative size give the same box as a positive
        // one.
        Vector3 h = box->size * 0.5f;
        s = new btBoxShape(btVector3(std::fabs(h.x), std::fabs(h.y), std::fabs(h.z)));
        // The margin shrinks with thin boxes so that it stays a small part of them. A size of (2,
        // 0.04, 2) has a smallest half extent of 0.02, so the margin is 0.005 instead of 0.02.
        s->setMargin(std::min(0.02f, 0.25f * std::min({std::fabs(h.x), std::fabs(h.y), std::fabs(h.z)})));
        offset = box->center;
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(c)) {
        s = new btSphereShape(sphere->radius);
        offset = sphere->center;
    } else if (auto* cap = dynamic_cast<const CapsuleCollider*>(c)) {
        // Bullet's capsule height covers only the straight part between the two end spheres.
        // Height 2 with radius 0.5 gives 1; a height below twice the radius gives 0, which leaves
        // a sphere.
        float h = std::max(0.0f, cap->height - 2 * cap->radius);
        if (cap->direction == 0) s = new btCapsuleShapeX(cap->radius, h);
        else if (cap->direction == 2) s = new btCapsuleShapeZ(cap->radius, h);
        else s = new btCapsuleShape(cap->radius, h);
        offset = cap->center;
    } else if (auto* mesh = dynamic_cast<const MeshCollider*>(c)) {
        if (!mesh->convex || !mesh->sharedMesh || mesh->sharedMesh->vertices.empty()) return nullptr;
        auto* hull = new btConvexHullShape();
        for (const btVector3& p : HullPoints(*mesh->sharedMesh)) hull->addPoint(p, false);
        hull->recalcLocalAabb();
        hull->setMargin(0.01f);
        s = hull;
    }
    // Ownership goes to keep at once; the returned pointer is only a reference for the caller.
    if (s) keep.emplace_back(s);
    return s;
}

// Decides which colliders take part in the simulation. It must accept the same kinds that MakeOne
// can build; a new collider type needs a branch in both and in Signature.
bool IsShaped(const Collider* c) {
    if (!c || c->isTrigger || !c->enabled()) return false;
    if (auto* m = dynamic_cast<const MeshCollider*>(c)) return m->convex && m->sharedMesh;
    return dynamic_cast<const BoxCollider*>(c) || dynamic_cast<const SphereCollider*>(c) ||
           dynamic_cast<const CapsuleCollider*>(c);
}

// Every shaped collider of one object as one shape (a compound when offset or several).
Shape MakeShape(const std::vector<Collider*>& colliders) {
    Shape out;
    std::vector<std::pair<btCollisionShape*, Vector3>> made;
    for (Collider* c : colliders) {
        Vector3 offset;
        if (btCollisionShape* s = MakeOne(c, offset, out.parts)) made.emplace_back(s, offset);
    }
    if (made.empty()) return out;
    // A single centred collider needs no compound. MakeOne put its shape into parts, so ownership
    // moves from there to root.
    if (made.size() == 1 && made[0].second == Vector3{}) {
        out.root = std::move(out.parts.back());
        out.parts.pop_back();
        return out;
    }
    // The compound's origin stays at the object's origin whatever the offsets are, so that is also
    // the body's centre of mass and its pose can be copied straight to and from the Transform.
    // Scaling the compound later scales the child offsets too.
    auto* compound = new btCompoundShape();
    for (auto& [s, offset] : made) {
        btTransform t;
        t.setIdentity();
        t.setOrigin(B(offset));
        compound->addChildShape(t, s);
    }
    out.root.reset(compound);
    return out;
}

std::vector<Collider*> ShapedColliders(GameObject* go) {
    std::vector<Collider*> out;
    for (Collider* c : go->GetComponents<Collider>())
        if (IsShaped(c) && c->gameObject()->activeInHierarchy()) out.push_back(c);
    return out;
}

// What a shape is made from: fields set after a collider was added still reach its body.
std::vector<float> Signature(const std::vector<Collider*>& colliders) {
    // Each collider adds a type number followed by its fields, so changing, adding or removing one
    // alters the list. Scale is left out because SyncIn applies it to the existing shape without a
    // rebuild.
    std::vector<float> out;
    for (const Collider* c : colliders) {
        if (auto* box = dynamic_cast<const BoxCollider*>(c)) {
            out.insert(out.end(), {1, box->center.x, box->center.y, box->center.z, box->size.x, box->size.y, box->size.z});
        } else if (auto* sphere = dynamic_cast<const SphereCollider*>(c)) {
            out.insert(out.end(), {2, sphere->center.x, sphere->center.y, sphere->center.z, sphere->radius});
        } else if (auto* cap = dynamic_cast<const CapsuleCollider*>(c)) {
            out.insert(out.end(), {3, cap->center.x, cap->center.y, cap->center.z, cap->radius, cap->height,
                                   static_cast<float>(cap->direction)});
        } else if (auto* mesh = dynamic_cast<const MeshCollider*>(c)) {
            // A mesh is identified by its address, cut into pieces of at most 24 bits because a
            // float holds whole numbers of that size exactly. Swapping sharedMesh is therefore
            // noticed, while editing the vertices of the same mesh is not.
            const auto id = reinterpret_cast<std::uintptr_t>(mesh->sharedMesh.get());
            out.insert(out.end(), {4, static_cast<float>(id & 0xffffff), static_cast<float>((id >> 24) & 0xffffff),
                                   static_cast<float>(id >> 48)});
        }
    }
    return out;
}

// Position and rotation only: a Bullet transform must stay rigid, so scale goes into the shape
// through setLocalScaling.
btTransform PoseOf(const Transform& t) {
    btTransform x;
    x.setOrigin(B(t.position()));
    x.setRotation(B(t.rotation()));
    return x;
}

// Mirrored axes become positive and flat ones get a small thickness, since a zero scale would
// collapse the shape. For example (-2, 0, 1) becomes (2, 0.0001, 1).
Vector3 AbsScale(Vector3 s) { return {std::max(1e-4f, std::fabs(s.x)), std::max(1e-4f, std::fabs(s.y)), std::max(1e-4f, std::fabs(s.z))}; }

// One simulated Rigidbody. The pose, scale, velocities, layer and kinematic flag are the values
// last agreed between the component and Bullet, and SyncIn treats a mismatch as a change made by
// the game.
struct BodyEntry {
    Rigidbody* rb = nullptr;
    Shape shape;
    std::unique_ptr<btRigidBody> body;
    Vector3 pos, scale, vel, ang;
    Quaternion rot;
    int layer = 0;
    bool kinematic = false;
    std::vector<float> signature;
};

// One collider with no Rigidbody on its object or above it. It has no velocity or mass, so a plain
// collision object is enough.
struct StaticEntry {
    Collider* collider = nullptr;
    Shape shape;
    std::unique_ptr<btCollisionObject> object;
    Vector3 pos, scale;
    Quaternion rot;
    int layer = 0;
    std::vector<float> signature;
};

// One enabled joint. The entry outlives its constraint: without a usable body the constraint is
// null, and SyncJoints tries again at the next step.
struct JointEntry {
    ConfigurableJoint* joint = nullptr;
    Rigidbody* target = nullptr;
    std::unique_ptr<btPoint2PointConstraint> constraint;
    btDiscreteDynamicsWorld* world = nullptr;
    float savedAngularDamping = 0;
};

// The Bullet world of one scene. The member order is required: the dispatcher is built from
// config, and world from the addresses of the four members above it.
struct World {
    const Scene* scene = nullptr;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::vector<std::unique_ptr<StaticEntry>> statics;
};

struct State {
    std::vector<std::unique_ptr<World>> worlds;
    std::vector<std::unique_ptr<JointEntry>> joints;
    Vector3 gravity{0, -9.81f, 0};
    std::array<uint32_t, 32> ignored{};  // bit j of row i: layers i and j do not collide
    int stageHook = 0;
    bool hooked = false;
    bool unloadHooked = false;  // the scene manager forgets its listeners when the engine resets
    std::vector<Rigidbody*> loose;  // enabled bodies without a shape (yet): moved by their own Step
};

State& S() {
    static State s;
    return s;
}

// Layers become Bullet filter bits: layer 3 is group 8. Bullet lets a pair touch only when each
// one's group is in the other's mask.
int Group(int layer) { return static_cast<int>(1u << (static_cast<unsigned>(layer) & 31u)); }
// The mask is the inverse of the ignored row, so a layer with nothing ignored collides with all
// 32.
int Mask(int layer) { return static_cast<int>(~S().ignored[static_cast<size_t>(layer & 31)]); }

// Detaches the constraint but leaves the entry in the list. It reads the held body, so it has to
// run while that body still exists.
void DropJoint(JointEntry& j) {
    if (j.constraint && j.world) j.world->removeConstraint(j.constraint.get());
    if (j.target && j.constraint) {
        // Puts back the damping the body had before it was held, as SyncJoints had replaced it.
        btRigidBody& b = j.constraint->getRigidBodyA();
        b.setDamping(b.getLinearDamping(), j.savedAngularDamping);
    }
    j.constraint.reset();
    j.world = nullptr;
    j.target = nullptr;
}

void DropJointsOn(const btRigidBody* body) {
    for (auto& j : S().joints)
        if (j->constraint && &j->constraint->getRigidBodyA() == body) DropJoint(*j);
}

void Hook();

World* WorldOf(const GameObject* go, bool create) {
    const Scene* scene = go ? go->scene() : nullptr;
    if (!scene) return nullptr;
    for (auto& w : S().worlds)
        if (w->scene == scene) return w.get();
    if (!create) return nullptr;
    // Registers the step, reset and unload hooks before the first world exists, so that a world is
    // stepped and later cleaned up.
    Hook();
    auto w = std::make_unique<World>();
    w->scene = scene;
    w->world.setGravity(B(S().gravity));
    World* raw = w.get();
    // The world must be in the list before the loop below, because ColliderChanged finds it there
    // through WorldOf and would otherwise return without adding anything.
    S().worlds.push_back(std::move(w));
    // The scene's static colliders that were there before the first body.
    for (Collider* c : Collider::AllEnabled())
        if (c->gameObject() && c->gameObject()->scene() == scene && !c->gameObject()->GetComponentInParent<Rigidbody>())
            PhysicsWorld::ColliderChanged(c, true);
    return raw;
}

// Bullet reads the collision group and mask when a body is added, so a new layer takes effect only
// by removing the body and adding it again. Gravity is set per body here to honour useGravity.
void AddBody(World& w, BodyEntry& e) {
    w.world.addRigidBody(e.body.get(), Group(e.layer), Mask(e.layer));
    e.body->setGravity(e.rb->useGravity ? B(S().gravity) : btVector3(0, 0, 0));
}

// Sets the body up as kinematic or dynamic. Call it after the shape is scaled, since the inertia
// is calculated from the scaled shape.
void ApplyMass(BodyEntry& e) {
    btRigidBody& b = *e.body;
    if (e.kinematic) {
        // Zero mass is Bullet's mark for a body that forces and contacts cannot move.
        b.setMassProps(0, btVector3(0, 0, 0));
        b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setActivationState(DISABLE_DEACTIVATION);
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        // The floor keeps a dynamic body from reaching mass 0, which Bullet would treat as
        // immovable.
        float m = std::max(1e-3f, e.rb->mass);
        btVector3 inertia(0, 0, 0);
        e.shape.root->calculateLocalInertia(m, inertia);
        b.setMassProps(m, inertia);
        b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // The forced call is needed to leave the kinematic state: plain setActivationState does
        // nothing on a body marked DISABLE_DEACTIVATION.
        b.forceActivationState(ACTIVE_TAG);
        b.setDeactivationTime(0);
    }
    b.updateInertiaTensor();
}

// Joints go first because their constraints refer to the body. The component's flag is cleared
// before the erase, which destroys the entry e refers to.
void RemoveBody(World& w, size_t i) {
    BodyEntry& e = *w.bodies[i];
    DropJointsOn(e.body.get());
    w.world.removeRigidBody(e.body.get());
    e.rb->simulated_ = false;
    w.bodies.erase(w.bodies.begin() + static_cast<std::ptrdiff_t>(i));
}

// Carries the game's changes since the last step into Bullet. Only real differences are written,
// so untouched bodies keep their exact simulated state and may stay asleep.
void SyncIn(World& w) {
    for (auto& ep : w.bodies) {
        BodyEntry& e = *ep;
        Rigidbody& rb = *e.rb;
        btRigidBody& b = *e.body;
        Transform& t = rb.transform();
        bool readd = false;
        const int layer = rb.gameObject()->layer;
        if (layer != e.layer) {
            e.layer = layer;
            readd = true;
        }
        if (rb.isKinematic != e.kinematic) {
            e.kinematic = rb.isKinematic;
            readd = true;
        }
        Vector3 scale = AbsScale(t.lossyScale());
        bool rescaled = !Near(scale, e.scale);
        if (rescaled) {
            e.scale = scale;
            e.shape.root->setLocalScaling(B(scale));
        }
        // Taken out before the mass and flags change and added again further down, after the new
        // pose is set, so Bullet files it with its new layer, kind and bounds.
        if (readd) w.world.removeRigidBody(&b);
        if (readd || rescaled) ApplyMass(e);
        // An rb.velocity equal to e.vel is left over from the simulation. If the game set another
        // value it is kept, and because it differs from e.vel it reaches Bullet once the body is
        // dynamic again.
        if (readd && e.kinematic && !Near(rb.velocity, {}, 0) && e.vel == rb.velocity) {
            // Made kinematic: what it had from the simulation stops (the game's own velocity stays).
            rb.velocity = rb.angularVelocity = e.vel = e.ang = {};
        }
        Vector3 pos = t.position();
        Quaternion rot = t.rotation();
        if (!Near(pos, e.pos) || !Near(rot, e.rot)) {
            // Moved by the game (a kinematic move or a teleport).
            btTransform x = PoseOf(t);
            // Both poses are set so that no distance remains between them for Bullet to read as a
            // velocity.
            b.setWorldTransform(x);
            b.setInterpolationWorldTransform(x);
            if (!e.kinematic) b.activate(true);
            e.pos = pos;
            e.rot = rot;
        }
        if (readd) AddBody(w, e);
        // Written at each step, so changes to useGravity, the world's gravity or drag need no
        // notification. For a held body SyncJoints replaces the angular damping afterwards.
        b.setGravity(rb.useGravity ? B(S().gravity) : btVector3(0, 0, 0));
        b.setDamping(std::clamp(rb.drag, 0.0f, 1.0f), std::clamp(rb.angularDrag, 0.0f, 1.0f));
        if (!e.kinematic) {
            if (!Near(rb.velocity, e.vel, 1e-6f)) {
                b.setLinearVelocity(B(rb.velocity));
                b.activate(true);
            }
            if (!Near(rb.angularVelocity, e.ang, 1e-6f)) {
                b.setAngularVelocity(B(rb.angularVelocity));
                b.activate(true);
            }
            // Bullet clears applied forces after the step, so a force acts for one step and must
            // be added again to continue. An impulse changes the velocity immediately.
            if (rb.pendingForce_.SqrMagnitude() > 0) {
                b.applyCentralForce(B(rb.pendingForce_));
                b.activate(true);
            }
            if (rb.pendingImpulse_.SqrMagnitude() > 0) {
                b.applyCentralImpulse(B(rb.pendingImpulse_));
                b.activate(true);
            }
            // Comes last because the edits above wake the body; a sleep request made in the same
            // step wins over them.
            if (rb.sleepRequested_) b.setActivationState(ISLAND_SLEEPING);
        }
        // Cleared for kinematic bodies too, so forces given to them do not pile up and fire when
        // they turn dynamic.
        rb.pendingForce_ = rb.pendingImpulse_ = {};
        rb.sleepRequested_ = false;
    }
    for (auto& sp : w.statics) {
        StaticEntry& e = *sp;
        Transform& t = e.collider->transform();
        const int layer = e.collider->gameObject()->layer;
        Vector3 scale = AbsScale(t.lossyScale());
        Vector3 pos = t.position();
        Quaternion rot = t.rotation();
        bool moved = !Near(pos, e.pos) || !Near(rot, e.rot) || !Near(scale, e.scale);
        // Static colliders are expected to stay put, so the usual case ends here. A moved one is
        // removed and added again to refresh its bounds and filter.
        if (!moved && layer == e.layer) continue;
        w.world.removeCollisionObject(e.object.get());
        e.shape.root->setLocalScaling(B(scale));
        e.object->setWorldTransform(PoseOf(t));
        e.pos = pos, e.rot = rot, e.scale = scale, e.layer = layer;
        w.world.addCollisionObject(e.object.get(), Group(layer), Mask(layer));
    }
}

// Finds a body's entry by a linear search. The world is written to in only when the entry is
// found.
BodyEntry* EntryOf(Rigidbody* rb, World** in = nullptr) {
    for (auto& w : S().worlds)
        for (auto& e : w->bodies)
            if (e->rb == rb) {
                if (in) *in = w.get();
                return e.get();
            }
    return nullptr;
}

// Matches each joint's constraint to its connectedBody. It must follow SyncIn, which resets
// damping to the body's own drag: the first pass saves that value, and later passes override it
// again.
void SyncJoints() {
    for (auto& jp : S().joints) {
        JointEntry& j = *jp;
        Rigidbody* want = j.joint->connectedBody.get();
        World* w = nullptr;
        BodyEntry* e = want ? EntryOf(want, &w) : nullptr;
        // A kinematic body cannot be pulled, so it counts as no body. The joint lets go and takes
        // hold again once the body is dynamic.
        if (e && e->kinematic) e = nullptr;
        if (!e) {
            if (j.constraint) DropJoint(j);
            continue;
        }
        if (!j.constraint || j.target != want) {
            if (j.constraint) DropJoint(j);
            // Held at its centre: the pull moves it without a twist.
            j.constraint = std::make_unique<btPoint2PointConstraint>(*e->body, btVector3(0, 0, 0));
            j.world = &w->world;
            j.target = want;
            j.savedAngularDamping = e->body->getAngularDamping();
            w->world.addConstraint(j.constraint.get(), true);
        }
        j.constraint->m_setting.m_impulseClamp = j.joint->maxImpulse;
        j.constraint->m_setting.m_tau = std::clamp(j.joint->stiffness, 0.01f, 1.0f);
        // With only one body given, the constraint's other end is the fixed world, so this pivot
        // is a world position and follows the joint as it moves.
        j.constraint->setPivotB(B(j.joint->transform().position()));
        e->body->setDamping(e->body->getLinearDamping(), std::clamp(j.joint->heldAngularDamping, 0.0f, 1.0f));
        // Wakes the body at each step; a sleeping one would not follow the joint.
        e->body->activate(true);
    }
}

// Copies the step's results to the components. Kinematic bodies are skipped because their
// Transform leads and Bullet follows.
void SyncOut(World& w) {
    for (auto& ep : w.bodies) {
        BodyEntry& e = *ep;
        if (e.kinematic) continue;
        btRigidBody& b = *e.body;
        Transform& t = e.rb->transform();
        e.rb->sleeping_ = !b.isActive();
        // A sleeping body that has not moved leaves its Transform untouched.
        if (b.isActive() || !Near(V(b.getWorldTransform().getOrigin()), e.pos)) {
            t.set_position(V(b.getWorldTransform().getOrigin()));
            t.set_rotation(Q(b.getWorldTransform().getRotation()));
        }
        // Read back from the Transform rather than from Bullet: converting through a parent can
        // round the values, and SyncIn would take that difference for a move by the game.
        e.pos = t.position();
        e.rot = t.rotation();
        e.rb->velocity = e.vel = V(b.getLinearVelocity());
        e.rb->angularVelocity = e.ang = V(b.getAngularVelocity());
    }
}

// May be called any number of times. The stage and reset hooks are registered once, while the
// unload listener is added again after a reset, which clears its flag.
void Hook() {
    auto& s = S();
    if (!s.hooked) {
        s.hooked = true;
        s.stageHook = Runtime::AddStageHook(FrameStage::FixedUpdate, [] { PhysicsWorld::StepAll(Time::fixedDeltaTime()); });
        Runtime::AddResetHook([] {
            auto& st = S();
            // Joints are dropped first, while the bodies and worlds they refer to still exist.
            for (auto& j : st.joints) DropJoint(*j);
            for (auto& w : st.worlds)
                for (auto& e : w->bodies) e->rb->simulated_ = false;
            st.joints.clear();
            st.worlds.clear();
            st.loose.clear();
            st.unloadHooked = false;
        });
    }
    if (s.unloadHooked) return;
    s.unloadHooked = true;
    SceneManager::sceneUnloaded().Add([](Scene* scene) {
        auto& st = S();
        for (size_t i = 0; i < st.worlds.size(); ++i) {
            if (st.worlds[i]->scene != scene) continue;
            World& w = *st.worlds[i];
            for (auto& j : st.joints)
                if (j->world == &w.world) DropJoint(*j);
            while (!w.bodies.empty()) RemoveBody(w, w.bodies.size() - 1);
            st.worlds.erase(st.worlds.begin() + static_cast<std::ptrdiff_t>(i));
            // There is one world per scene, so the search ends here.
            return;
        }
    });
}

}  // namespace

Vector3 PhysicsWorld::gravity() { return S().gravity; }
// Bodies carry their own gravity and pick up the new value in SyncIn at the next step.
void PhysicsWorld::set_gravity(Vector3 g) {
    S().gravity = g;
    for (auto& w : S().worlds) w->world.setGravity(B(g));
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    // The table is kept symmetric. Ignoring layers 8 and 9 sets bit 9 in row 8 and bit 8 in row 9;
    // with a equal to b, a layer stops colliding with itself.
    auto& m = S().ignored;
    if (ignore) {
        m[static_cast<size_t>(a)] |= 1u << b;
        m[static_cast<size_t>(b)] |= 1u << a;
    } else {
        m[static_cast<size_t>(a)] &= ~(1u << b);
        m[static_cast<size_t>(b)] &= ~(1u << a);
    }
    // Bodies and colliders take the new filter at the next step.
    for (auto& w : S().worlds) {
        // The value -1 differs from the object's layer, so SyncIn removes and adds the entry again
        // with a fresh mask.
        for (auto& e : w->bodies) e->layer = -1;
        for (auto& e : w->statics) e->layer = -1;
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (S().ignored[static_cast<size_t>(a)] >> b) & 1u;
}

bool PhysicsWorld::HasWorld(const Scene* scene) {
    for (auto& w : S().worlds)
        if (w->scene == scene) return true;
    return false;
}

int PhysicsWorld::BodyCount() {
    int n = 0;
    for (auto& w : S().worlds) n += static_cast<int>(w->bodies.size());
    return n;
}

void PhysicsWorld::StepAll(float dt) {
    // With no time passing nothing is consumed: pending forces wait for the next real step.
    if (dt <= 0) return;
    // Shapes whose colliders changed since they were made, and bodies that got their first shape.
    std::vector<Rigidbody*> remake;
    std::vector<Collider*> restatic;
    for (auto& w : S().worlds) {
        for (auto& e : w->bodies)
            if (Signature(ShapedColliders(e->rb->gameObject())) != e->signature) remake.push_back(e->rb);
        for (auto& e : w->statics)
            if (Signature({e->collider}) != e->signature) restatic.push_back(e->collider);
    }
    for (Rigidbody* rb : S().loose)
        if (!ShapedColliders(rb->gameObject()).empty()) remake.push_back(rb);
    for (Rigidbody* rb : remake) BodyChanged(rb, true);
    for (Collider* c : restatic) ColliderChanged(c, true);
    for (auto& w : S().worlds) SyncIn(*w);
    SyncJoints();
    for (auto& w : S().worlds) {
        // Zero substeps makes Bullet take one step of exactly dt with no interpolation; the caller
        // already supplies a fixed step.
        w->world.stepSimulation(dt, 0);
        SyncOut(*w);
    }
}

// Removes any entry for the body and, if enabled, builds a new one, so it serves for adding,
// refreshing and removing. A rebuild keeps the motion because SyncOut has stored the velocities in
// the component.
void PhysicsWorld::BodyChanged(Rigidbody* rb, bool enabled) {
    World* w = nullptr;
    if (EntryOf(rb, &w)) {
        for (size_t i = 0; i < w->bodies.size(); ++i)
            if (w->bodies[i]->rb == rb) {
                RemoveBody(*w, i);
                break;
            }
    }
    auto& loose = S().loose;
    loose.erase(std::remove(loose.begin(), loose.end(), rb), loose.end());
    if (!enabled || !rb->gameObject() || !rb->isActiveAndEnabled()) return;
    auto colliders = ShapedColliders(rb->gameObject());
    if (colliders.empty()) {
        loose.push_back(rb);  // moved by its own Step until it has a shape
        Hook();
        return;
    }
    // The first body with a shape is what creates a scene's world.
    w = WorldOf(rb->gameObject(), true);
    if (!w) return;
    auto e = std::make_unique<BodyEntry>();
    e->rb = rb;
    e->signature = Signature(colliders);
    e->shape = MakeShape(colliders);
    if (!e->shape.root) return;
    Transform& t = rb->transform();
    e->scale = AbsScale(t.lossyScale());
    e->shape.root->setLocalScaling(B(e->scale));
    e->kinematic = rb->isKinematic;
    e->layer = rb->gameObject()->layer;
    // The mass of 1 is a placeholder that ApplyMass replaces. There is no motion state; poses are
    // copied by hand in SyncIn and SyncOut.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, e->shape.root.get());
    // Bullet multiplies the friction of the two objects in contact: 0.6 here against 0.8 on a
    // static collider gives 0.48.
    info.m_friction = 0.6f;
    // Rolling friction multiplies with the ground's: round toys come to rest instead of rolling on.
    info.m_rollingFriction = 0.3f;
    info.m_spinningFriction = 0.1f;
    info.m_restitution = 0.1f;
    e->body = std::make_unique<btRigidBody>(info);
    // Stops the world from applying its own gravity to the body, which would undo the useGravity
    // choice.
    e->body->setFlags(e->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    btTransform x = PoseOf(t);
    e->body->setWorldTransform(x);
    e->body->setInterpolationWorldTransform(x);
    e->pos = t.position();
    e->rot = t.rotation();
    ApplyMass(*e);
    if (!e->kinematic) {
        e->body->setLinearVelocity(B(rb->velocity));
        e->body->setAngularVelocity(B(rb->angularVelocity));
    }
    e->vel = rb->velocity;
    e->ang = rb->angularVelocity;
    if (rb->continuousDetection) {
        btVector3 c;
        btScalar r;
        // The sphere is taken from the scaled shape. With r = 0.5, a body moving more than 0.25 in
        // a step is swept with a sphere of radius 0.2, so that it does not jump through thin
        // things.
        e->shape.root->getBoundingSphere(c, r);
        e->body->setCcdMotionThreshold(r * 0.5f);
        e->body->setCcdSweptSphereRadius(r * 0.4f);
    }
    AddBody(*w, *e);
    rb->simulated_ = true;
    rb->sleeping_ = false;
    w->bodies.push_back(std::move(e));
}

void PhysicsWorld::ColliderChanged(Collider* c, bool enabled) {
    GameObject* go = c->gameObject();
    if (!go) return;
    if (auto* rb = go->GetComponent<Rigidbody>()) {
        // A body's shape changed: it is made again from its colliders.
        if (rb->isActiveAndEnabled() && (rb->IsSimulated() || IsShaped(c))) BodyChanged(rb, true);
        return;
    }
    if (go->GetComponentInParent<Rigidbody>()) return;  // a part of a moving body, not a wall
    // Static colliders alone do not create a world; WorldOf picks them up when the first body
    // arrives.
    World* w = WorldOf(go, false);
    if (!w) return;
    // The old entry goes before the enabled check, so disabling and refreshing share this path and
    // a collider never has two entries.
    for (size_t i = 0; i < w->statics.size(); ++i)
        if (w->statics[i]->collider == c) {
            w->world.removeCollisionObject(w->statics[i]->object.get());
            w->statics.erase(w->statics.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    if (!enabled || !IsShaped(c)) return;
    auto e = std::make_unique<StaticEntry>();
    e->collider = c;
    e->signature = Signature({c});
    e->shape = MakeShape({c});
    if (!e->shape.root) return;
    Transform& t = c->transform();
    e->scale = AbsScale(t.lossyScale());
    e->shape.root->setLocalScaling(B(e->scale));
    e->object = std::make_unique<btCollisionObject>();
    e->object->setCollisionShape(e->shape.root.get());
    e->object->setWorldTransform(PoseOf(t));
    e->object->setFriction(0.8f);
    e->object->setRollingFriction(0.3f);
    e->object->setSpinningFriction(0.1f);
    e->object->setRestitution(0.1f);
    e->pos = t.position();
    e->rot = t.rotation();
    e->layer = go->layer;
    w->world.addCollisionObject(e->object.get(), Group(e->layer), Mask(e->layer));
    w->statics.push_back(std::move(e));
}

// Only records the joint; the constraint is made by SyncJoints at the next step, when the
// connected body may first have an entry. Dropping an old entry first prevents duplicates.
void PhysicsWorld::JointChanged(ConfigurableJoint* joint, bool enabled) {
    auto& js = S().joints;
    for (size_t i = 0; i < js.size(); ++i)
        if (js[i]->joint == joint) {
            DropJoint(*js[i]);
            js.erase(js.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    if (!enabled) return;
    Hook();
    auto e = std::make_unique<JointEntry>();
    e->joint = joint;
    js.push_back(std::move(e));
}

// --- the components' hooks ---

void Rigidbody::OnEnable() { PhysicsWorld::BodyChanged(this, true); }
void Rigidbody::OnDisable() { PhysicsWorld::BodyChanged(this, false); }

// Adds to totals that SyncIn hands over at the next step. Bullet divides by mass, so the two modes
// that ignore mass multiply by it here: a VelocityChange of 3 on mass 2 is stored as an impulse of
// 6 and changes the speed by 3.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: pendingForce_ += force; break;
        case ForceMode::Acceleration: pendingForce_ += force * mass; break;
        case ForceMode::Impulse: pendingImpulse_ += force; break;
        case ForceMode::VelocityChange: pendingImpulse_ += force * mass; break;
    }
}

void Rigidbody::Sleep() { sleepRequested_ = true; }
// The sleeping flag is meaningful only while Bullet simulates the body; otherwise the answer is
// false.
bool Rigidbody::IsSleeping() const { return simulated_ && sleeping_; }

void ConfigurableJoint::OnEnable() { PhysicsWorld::JointChanged(this, true); }
void ConfigurableJoint::OnDisable() { PhysicsWorld::JointChanged(this, false); }

}  // namespace Engine
