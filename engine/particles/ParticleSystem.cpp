/*
 * Simulates particles on the CPU and turns them into camera-facing quads for drawing. Each Update
 * runs Simulate, which ages and moves the live particles, drops the expired ones, then spawns new
 * ones from bursts and the steady rate while the system is playing. Particles are kept in world
 * space, so moving the system does not drag along those already emitted. The renderer reads the
 * same particle list, asks the system for each particle's current size and colour, and rebuilds
 * its mesh whenever it is asked for one.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Matrix4x4.h"

namespace Engine {

namespace {
constexpr float kGravity = 9.81f;
}

float ParticleSystem::Rand01() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_); }

void ParticleSystem::Start() {
    // On the first frame, so that code and data set the fields first.
    // A system already played or stopped by other code keeps what it was told.
    if (main.playOnAwake && !controlled_) Play(false);
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

// Takes a plain function pointer, so the lambdas passed in cannot capture anything; whatever they
// need must sit in the system itself. Without a game object there is no tree to walk and only this
// system is handled.
void ParticleSystem::ForEachInTree(bool withChildren, void (*fn)(ParticleSystem&)) {
    if (!withChildren || !gameObject()) {
        fn(*this);
        return;
    }
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) fn(*p);
}

// A paused system resumes with its clock and burst position intact, and a playing one is left
// alone. Only a stopped system restarts from time zero, and particles still alive from the earlier
// run stay.
void ParticleSystem::Play(bool withChildren) {
    ForEachInTree(withChildren, [](ParticleSystem& p) {
        p.controlled_ = true;
        if (p.state_ == State::Paused) {
            p.state_ = State::Playing;
            return;
        }
        if (p.state_ == State::Playing) return;
        p.state_ = State::Playing;
        p.emitting_ = true;
        p.time_ = 0;
        p.emitAccumulator_ = 0;
        p.nextBurst_ = 0;
        p.burstCycle_ = 0;
    });
}

// Without the clear, live particles are kept: Simulate goes on ageing and moving them in the
// Stopped state until they expire.
void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
        ForEachInTree(withChildren, [](ParticleSystem& p) {
            p.controlled_ = true;
            p.state_ = State::Stopped;
            p.emitting_ = false;
            p.particles_.clear();
        });
    } else {
        ForEachInTree(withChildren, [](ParticleSystem& p) {
            p.controlled_ = true;
            p.state_ = State::Stopped;
            p.emitting_ = false;
        });
    }
}

// Only a playing system can be paused, so a stopped one is not brought back to life by a later
// resume.
void ParticleSystem::Pause(bool withChildren) {
    ForEachInTree(withChildren, [](ParticleSystem& p) {
        if (p.state_ == State::Playing) p.state_ = State::Paused;
    });
}

// Leaves the state and clock alone, so a playing system goes on emitting.
void ParticleSystem::Clear(bool withChildren) {
    ForEachInTree(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

// False while paused, and also for a non-looping system past its duration, even though that one
// stays in Playing until its last particle dies.
bool ParticleSystem::isEmitting() const { return state_ == State::Playing && emitting_; }

// Works in any state, since Spawn does not look at it.
void ParticleSystem::Emit(int count) { Spawn(count); }

// Particles beyond maxParticles are dropped, not queued for later.
void ParticleSystem::Spawn(int count) {
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < main.maxParticles; ++i) SpawnOne();
}

void ParticleSystem::SpawnOne() {
    Transform& t = transform();
    Vector3 localPos{}, localDir{0, 0, 1};
    bool worldDone = false;
    Particle p;
    if (shape.enabled) {
        switch (shape.shapeType) {
            case ParticleSystemShapeType::Point: break;
            case ParticleSystemShapeType::Sphere:
            case ParticleSystemShapeType::Hemisphere: {
                // A uniform z with a uniform angle spreads directions evenly over the sphere;
                // picking two uniform angles would crowd the poles.
                float z = Rand01() * 2 - 1, a = Rand01() * 6.2831853f, r = std::sqrt(std::max(0.0f, 1 - z * z));
                localDir = {r * std::cos(a), r * std::sin(a), z};
                if (shape.shapeType == ParticleSystemShapeType::Hemisphere) localDir.z = std::fabs(localDir.z);
                // The cube root fills the volume evenly: a draw of 0.125 lands at half the radius,
                // which encloses an eighth of the volume.
                localPos = localDir * (shape.radius * std::cbrt(Rand01()));
                break;
            }
            case ParticleSystemShapeType::Cone: {
                // The square root fills the disc evenly: a draw of 0.25 lands at half the radius,
                // which encloses a quarter of the area.
                float a = Rand01() * 6.2831853f, r = shape.radius * std::sqrt(Rand01());
                localPos = {r * std::cos(a), r * std::sin(a), 0};
                // The tilt grows from none at the centre to the full angle at the rim. At 45
                // degrees, a particle halfway out gets a spread of 0.5, about 27 degrees. A zero
                // radius has no rim to measure against, so the spread is random instead.
                float spread = std::tan(shape.angle * Deg2Rad) * (shape.radius > 0 ? r / shape.radius : Rand01());
                localDir = Vector3{std::cos(a) * spread, std::sin(a) * spread, 1}.Normalized();
                break;
            }
            case ParticleSystemShapeType::Box:
                localPos = {(Rand01() - 0.5f) * shape.boxSize.x, (Rand01() - 0.5f) * shape.boxSize.y,
                            (Rand01() - 0.5f) * shape.boxSize.z};
                break;
            case ParticleSystemShapeType::MeshRenderer: {
                MeshRenderer* mr = shape.meshRenderer.get();
                const Mesh* mesh = mr ? mr->meshForDrawing() : nullptr;
                // With no usable mesh, the particle falls through to the system's own origin and
                // forward direction.
                if (mesh && mesh->triangles.size() >= 3) {
                    // A random point on a random triangle, weighted by nothing more than the pick.
                    size_t tri = std::min(static_cast<size_t>(Rand01() * (mesh->triangles.size() / 3)),
                                          mesh->triangles.size() / 3 - 1);
                    const auto& v = mesh->vertices;
                    int ia = mesh->triangles[tri * 3], ib = mesh->triangles[tri * 3 + 1], ic = mesh->triangles[tri * 3 + 2];
                    float u = Rand01(), w = Rand01();
                    // Folds the far half of the parallelogram back into the triangle: u 0.8 and w
                    // 0.6 become 0.2 and 0.4.
                    if (u + w > 1) u = 1 - u, w = 1 - w;
                    Vector3 lp = v[static_cast<size_t>(ia)] + (v[static_cast<size_t>(ib)] - v[static_cast<size_t>(ia)]) * u +
                                 (v[static_cast<size_t>(ic)] - v[static_cast<size_t>(ia)]) * w;
                    Vector3 n = Vector3::Cross(v[static_cast<size_t>(ib)] - v[static_cast<size_t>(ia)],
                                               v[static_cast<size_t>(ic)] - v[static_cast<size_t>(ia)]);
                    Matrix4x4 m = LocalToWorldMatrix(mr->transform());
                    p.position = m.MultiplyPoint3x4(lp);
                    p.velocity = (m.MultiplyVector(n).Normalized() * -1.0f) * main.startSpeed;
                    // Position and velocity are already in world space through the mesh renderer's
                    // transform; applying this system's transform as well would move them twice.
                    worldDone = true;
                }
                break;
            }
        }
    }
    if (!worldDone) {
        p.position = t.TransformPoint(localPos);
        p.velocity = (t.rotation() * localDir).Normalized() * main.startSpeed;
    }
    // Kept above zero because ColorOf and SizeOf divide by it.
    p.lifetime = std::max(1e-4f, main.startLifetime);
    p.startSize = main.startSize;
    p.startColor = main.startColor;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (state_ == State::Paused || dt <= 0) return;
    dt *= main.simulationSpeed;
    // Age and move what is alive.
    const Vector3 g{0, -kGravity * main.gravityModifier, 0};
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity is updated before position, so the move already uses this step's gravity.
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before anything is spawned, which frees their places under maxParticles
    // in the same step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (state_ != State::Playing) return;
    float before = time_;
    time_ += dt;
    if (emitting_ && emission.enabled) {
        // The floor also lets the burst loop end: with a zero duration, a looping system's next
        // burst time would never advance past the current time.
        const float duration = std::max(1e-4f, main.duration);
        const float from = std::max(0.0f, before - main.startDelay);
        float to = time_ - main.startDelay;
        if (!main.loop) to = std::min(to, duration);
        if (to >= 0 && !emission.bursts.empty()) {
            // A sorted copy, leaving the configured list as it is. nextBurst_ indexes the sorted
            // order, and the stable sort keeps bursts of equal time in the same place on every
            // step.
            auto bursts = emission.bursts;
            std::stable_sort(bursts.begin(), bursts.end(),
                             [](const ParticleBurst& x, const ParticleBurst& y) { return x.time < y.time; });
            // Each burst once per cycle of the duration, at its time.
            for (;;) {
                if (!main.loop && burstCycle_ > 0) break;
                if (nextBurst_ >= bursts.size()) {
                    nextBurst_ = 0;
                    ++burstCycle_;
                    continue;
                }
                // With a duration of 5, a looping burst at 1 fires at 1, 6 and 11. A long step
                // fires every burst that came due in it.
                float at = burstCycle_ * duration + bursts[nextBurst_].time;
                if (at > to) break;
                Spawn(bursts[nextBurst_].count);
                ++nextBurst_;
            }
        }
        if (to > from) {
            // The fraction is carried over, so low rates still emit: at 10 a second and steps of
            // 0.016, each step adds 0.16, and the seventh reaches 1.12, spawning one and keeping
            // 0.12.
            emitAccumulator_ += (to - from) * emission.rateOverTime;
            int n = static_cast<int>(emitAccumulator_);
            emitAccumulator_ -= static_cast<float>(n);
            Spawn(n);
        }
    }
    if (!main.loop && time_ - main.startDelay >= main.duration) {
        emitting_ = false;
        // Checked again on each later step, so the system stops once the last particle has
        // expired.
        if (particles_.empty()) state_ = State::Stopped;
    }
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    if (!colorOverLifetime.enabled) return p.startColor;
    float k = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return p.startColor * Color::Lerp(colorOverLifetime.start, colorOverLifetime.end, k);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    if (!sizeOverLifetime.enabled) return p.startSize;
    float k = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // A start size of 2 shrinking from 1 to 0 gives 1.5 a quarter of the way through the lifetime.
    return p.startSize * (sizeOverLifetime.start + (sizeOverLifetime.end - sizeOverLifetime.start) * k);
}

void ParticleSystemRenderer::BuildBillboards(const Camera* camera, Mesh& out) const {
    out.Clear();
    auto* ps = GetComponent<ParticleSystem>();
    if (!ps) return;
    if (!camera) camera = Camera::main();
    Quaternion facing = camera ? camera->transform().rotation() : Quaternion::Identity();
    Vector3 right = facing * Vector3::Right(), up = facing * Vector3::Up(), fwd = facing * Vector3::Forward();
    // Mesh vertices are local to the renderer while particles are in world space, so the corners
    // are taken back through the inverse.
    Matrix4x4 toLocal = LocalToWorldMatrix(transform()).Inverse();
    const auto& parts = ps->particles();
    out.vertices.reserve(parts.size() * 4);
    for (const Particle& p : parts) {
        float h = ps->SizeOf(p) * 0.5f;
        Color c = ps->ColorOf(p);
        // Four vertices per particle: the third one starts at 8 and uses triangles 8, 9, 10 and 8,
        // 10, 11.
        int base = out.vertexCount();
        const Vector3 corners[4] = {p.position - right * h - up * h, p.position - right * h + up * h,
                                    p.position + right * h + up * h, p.position + right * h - up * h};
        const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int k = 0; k < 4; ++k) {
            out.vertices.push_back(toLocal.MultiplyPoint3x4(corners[k]));
            out.normals.push_back(toLocal.MultiplyVector(fwd * -1.0f).Normalized());
            out.uv.push_back(uvs[k]);
            out.colors.push_back(c);
        }
        // Clockwise seen from the camera.
        out.triangles.insert(out.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    out.RecalculateBounds();
    out.MarkChanged();
}

// Built on the first call and shared by every renderer that uses it, so a change to it shows on
// all of them.
std::shared_ptr<Material> ParticleSystemRenderer::DefaultMaterial() {
    static std::shared_ptr<Material> m = [] {
        auto mat = std::make_shared<Material>("Particles/Unlit Transparent");
        mat->name = "Default-Particle";
        const int n = 32;
        auto dot = std::make_shared<Texture2D>(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Pixel centres mapped to -1..1: across 32 pixels, the first lies at -0.96875 and
                // the last at 0.96875.
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                // Smooths the linear falloff so that the dot has no hard edge: 0.25 becomes about
                // 0.16, while 0, 0.5 and 1 stay as they are.
                dot->SetPixel(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
            }
        dot->Apply();
        mat->set_mainTexture(dot);
        return mat;
    }();
    return m;
}

void ParticleSystemRenderer::Awake() {
    if (sharedMaterials.empty()) set_sharedMaterial(DefaultMaterial());
}

// Rebuilt on every call, facing the main camera, into one reused mesh, so the next call overwrites
// what the returned pointer shows. Null when there is nothing to draw.
const Mesh* ParticleSystemRenderer::meshForDrawing() const {
    if (!mesh_) mesh_ = std::make_shared<Mesh>();
    BuildBillboards(nullptr, *mesh_);
    return mesh_->triangles.empty() ? nullptr : mesh_.get();
}

Bounds ParticleSystemRenderer::bounds() const {
    auto* ps = GetComponent<ParticleSystem>();
    if (!ps || ps->particles().empty()) return Bounds(transform().position(), {});
    // Seeded with the first particle, so the box does not stretch to the world origin.
    Bounds b(ps->particles()[0].position, {});
    for (auto& p : ps->particles()) {
        // Padding by the full size covers the quad at any facing, since its corners reach only
        // about 0.71 of the size from the centre.
        float s = ps->SizeOf(p);
        b.Encapsulate(p.position + Vector3{s, s, s});
        b.Encapsulate(p.position - Vector3{s, s, s});
    }
    return b;
}

}  // namespace Engine
