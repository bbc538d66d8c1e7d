#include "engine/render/Camera.h"
#include "engine/window/FrameModules.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/Registry.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/UIRenderer.h"

namespace Engine {

namespace {
ComponentRegistry<Camera>& Cameras() {
    static ComponentRegistry<Camera> r;
    return r;
}
int gEnableCounter = 0;

// The camera looks along its +z; the projections look along -z.
const Matrix4x4 kFlipZ = Matrix4x4::Scale({1, 1, -1});

struct ClipVertex {
    Vector4 clip;
    Color color;
    Vector2 uv;
};

ClipVertex Lerp(const ClipVertex& a, const ClipVertex& b, float t) {
    return {{a.clip.x + (b.clip.x - a.clip.x) * t, a.clip.y + (b.clip.y - a.clip.y) * t,
             a.clip.z + (b.clip.z - a.clip.z) * t, a.clip.w + (b.clip.w - a.clip.w) * t},
            Color::Lerp(a.color, b.color, t),
            a.uv + (b.uv - a.uv) * t};
}

struct DrawState {
    RenderTexture* target;
    PixelRect view;
    const Texture* texture;
    bool blend;
    bool depthWrite;
};

struct ScreenVertex {
    float x, y, z, invW;
    Color colorW;  // attributes divided by w, for perspective-correct interpolation
    Vector2 uvW;
    Color color;
};

void RasterTriangle(const DrawState& st, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::fabs(area) < 1e-8f) return;
    int x0 = std::max(st.view.x0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    int x1 = std::min(st.view.x1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    int y0 = std::max(st.view.y0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    int y1 = std::min(st.view.y1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    if (x0 >= x1 || y0 >= y1) return;
    float inv = 1.0f / area;
    const int w = st.target->width();
    Color32* px = st.target->data();
    float* depth = st.target->depthBuffer();
    // Edge functions step linearly along a row. Each edge is its own function
    // of the pixel, so a shared edge gives exactly opposite values in its two
    // triangles and no pixel falls between them.
    auto edge = [](const ScreenVertex& p, const ScreenVertex& q, float x, float y) {
        return (p.x - x) * (q.y - y) - (p.y - y) * (q.x - x);
    };
    const float d0 = -(c.y - b.y) * inv, d1 = -(a.y - c.y) * inv, d2 = -(b.y - a.y) * inv;
    // Without a texture, colours are interpolated on screen (cheaper, and
    // indistinguishable for per-vertex lighting).
    const bool perspective = st.texture != nullptr;
    for (int y = y0; y < y1; ++y) {
        float py = y + 0.5f;
        float xc = x0 + 0.5f;
        float w0 = edge(b, c, xc, py) * inv, w1 = edge(c, a, xc, py) * inv, w2 = edge(a, b, xc, py) * inv;
        for (int x = x0; x < x1; ++x, w0 += d0, w1 += d1, w2 += d2) {
            if (w0 < 0 || w1 < 0 || w2 < 0) {
                // Recompute exactly at the boundary, where stepping error matters.
                if (w0 > -1e-3f && w1 > -1e-3f && w2 > -1e-3f) {
                    float pxc = x + 0.5f;
                    float e0 = edge(b, c, pxc, py) * inv, e1 = edge(c, a, pxc, py) * inv, e2 = edge(a, b, pxc, py) * inv;
                    if (e0 < 0 || e1 < 0 || e2 < 0) continue;
                } else {
                    continue;
                }
            }
            float z = a.z * w0 + b.z * w1 + c.z * w2;
            size_t idx = static_cast<size_t>(y) * w + x;
            if (depth && (z < 0 || z > depth[idx])) continue;
            Color col;
            if (perspective) {
                float iw = a.invW * w0 + b.invW * w1 + c.invW * w2;
                float k = iw != 0 ? 1.0f / iw : 0;
                col = (a.colorW * w0 + b.colorW * w1 + c.colorW * w2) * k;
                Vector2 uv = (a.uvW * w0 + b.uvW * w1 + c.uvW * w2) * k;
                col = col * st.texture->Sample(uv.x, uv.y);
            } else {
                col = a.color * w0 + b.color * w1 + c.color * w2;
            }
            Color32 out = Raster::ToColor32(col);
            if (st.blend) Raster::Blend(px[idx], out);
            else {
                out.a = 255;
                px[idx] = out;
            }
            if (depth && st.depthWrite) depth[idx] = z;
        }
    }
}

ScreenVertex ToScreen(const ClipVertex& v, const PixelRect& view) {
    float iw = 1.0f / v.clip.w;
    float nx = v.clip.x * iw, ny = v.clip.y * iw, nz = v.clip.z * iw;
    ScreenVertex s;
    s.x = view.x0 + (nx * 0.5f + 0.5f) * (view.x1 - view.x0);
    s.y = view.y0 + (0.5f - ny * 0.5f) * (view.y1 - view.y0);
    s.z = nz * 0.5f + 0.5f;
    s.invW = iw;
    s.colorW = v.color * iw;
    s.uvW = v.uv * iw;
    s.color = v.color;
    return s;
}

void DrawClipped(const DrawState& st, const ClipVertex (&tri)[3]) {
    // Clip against the near plane (z >= -w); the other planes are handled by
    // the viewport bounds and the depth range test.
    ClipVertex poly[4];
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        const ClipVertex& p = tri[i];
        const ClipVertex& q = tri[(i + 1) % 3];
        float dp = p.clip.z + p.clip.w, dq = q.clip.z + q.clip.w;
        if (dp >= 0) poly[n++] = p;
        if ((dp >= 0) != (dq >= 0)) poly[n++] = Lerp(p, q, dp / (dp - dq));
    }
    if (n < 3) return;
    ScreenVertex s[4];
    for (int i = 0; i < n; ++i) {
        if (poly[i].clip.w <= 1e-6f) return;
        s[i] = ToScreen(poly[i], st.view);
    }
    for (int i = 1; i + 1 < n; ++i) RasterTriangle(st, s[0], s[i], s[i + 1]);
}

Color LightAt(Vector3 normal, const std::vector<Light*>& lights, int layer) {
    Color sum = RenderSettings::ambientLight;
    bool any = false;
    for (Light* l : lights) {
        if (!(l->cullingMask & (1 << (layer & 31)))) continue;
        any = true;
        if (l->type != LightType::Directional) continue;  // point lights: not needed by the game's scenes
        Vector3 dir = l->transform().forward();
        float d = std::max(0.0f, -Vector3::Dot(normal, dir));
        sum = sum + l->color * (d * l->intensity);
    }
    if (!any) {
        // A scene without lights still reads: a soft sun from the upper left.
        static const Vector3 sun = Quaternion::Euler(50, -30, 0) * Vector3::Forward();
        float d = std::max(0.0f, -Vector3::Dot(normal, sun));
        sum = sum + Color(1, 0.96f, 0.84f) * d;
    }
    sum.a = 1;
    return sum;
}

void DrawRenderer(Camera& cam, Renderer& r, const Matrix4x4& viewProj, Vector3 camPos, Vector3 camForward,
                  RenderTexture& target, const PixelRect& view, const std::vector<Light*>& lights) {
    const Mesh* mesh = r.meshForDrawing();
    if (!mesh || mesh->triangles.empty()) return;
    auto mat = r.sharedMaterial();
    Color base = mat ? mat->color() : Color::White();
    auto tex = mat ? mat->mainTexture() : nullptr;
    bool unlit = mat && mat->shader && mat->shader->isUnlit();
    bool transparent = (mat && mat->shader && mat->shader->isTransparent()) || base.a < 0.999f;
    Matrix4x4 world = LocalToWorldMatrix(r.transform());
    Matrix4x4 normalM = world.Inverse();
    Matrix4x4 mvp = viewProj * world;
    int layer = r.gameObject()->layer;

    const size_t nv = mesh->vertices.size();
    std::vector<ClipVertex> verts(nv);
    std::vector<Vector3> worldPos(nv);
    bool hasNormals = mesh->normals.size() == nv, hasUv = mesh->uv.size() == nv, hasColors = mesh->colors.size() == nv;
    for (size_t i = 0; i < nv; ++i) {
        Vector3 p = mesh->vertices[i];
        worldPos[i] = world.MultiplyPoint3x4(p);
        verts[i].clip = mvp * Vector4{p.x, p.y, p.z, 1};
        Color c = base;
        if (hasColors) c = c * mesh->colors[i];
        if (!unlit && hasNormals) {
            Vector3 n = mesh->normals[i];
            Vector3 wn{normalM.m[0][0] * n.x + normalM.m[1][0] * n.y + normalM.m[2][0] * n.z,
                       normalM.m[0][1] * n.x + normalM.m[1][1] * n.y + normalM.m[2][1] * n.z,
                       normalM.m[0][2] * n.x + normalM.m[1][2] * n.y + normalM.m[2][2] * n.z};
            Color l = LightAt(wn.Normalized(), lights, layer);
            c = {c.r * l.r, c.g * l.g, c.b * l.b, c.a};
        }
        verts[i].color = c;
        verts[i].uv = hasUv ? mesh->uv[i] : Vector2{};
    }
    DrawState st{&target, view, tex.get(), transparent, !transparent};
    for (size_t t = 0; t + 2 < mesh->triangles.size(); t += 3) {
        int ia = mesh->triangles[t], ib = mesh->triangles[t + 1], ic = mesh->triangles[t + 2];
        if (ia < 0 || ib < 0 || ic < 0 || static_cast<size_t>(std::max({ia, ib, ic})) >= nv) continue;
        // Back faces: the face's outward normal points away from the eye.
        Vector3 n = Vector3::Cross(worldPos[ib] - worldPos[ia], worldPos[ic] - worldPos[ia]);
        Vector3 toEye = cam.orthographic ? -camForward : camPos - worldPos[ia];
        if (Vector3::Dot(n, toEye) <= 0) continue;
        // Quick reject: all three outside the same side of the frustum.
        const Vector4 &A = verts[ia].clip, &B = verts[ib].clip, &C = verts[ic].clip;
        if ((A.x > A.w && B.x > B.w && C.x > C.w) || (A.x < -A.w && B.x < -B.w && C.x < -C.w) ||
            (A.y > A.w && B.y > B.w && C.y > C.w) || (A.y < -A.w && B.y < -B.w && C.y < -C.w))
            continue;
        const ClipVertex tri[3] = {verts[ia], verts[ib], verts[ic]};
        DrawClipped(st, tri);
    }
    target.MarkChanged();
}

}  // namespace

void Camera::OnEnable() {
    EnsureFrameModules();
    enableOrder_ = ++gEnableCounter;
    Cameras().Add(this);
}
void Camera::OnDisable() { Cameras().Remove(this); }

std::vector<Camera*> Camera::allCameras() {
    auto all = Cameras().Items();
    std::erase_if(all, [](Camera* c) { return !c->isActiveAndEnabled(); });
    std::stable_sort(all.begin(), all.end(), [](Camera* a, Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->enableOrder_ < b->enableOrder_;
    });
    return all;
}

Camera* Camera::main() {
    for (Camera* c : allCameras())
        if (c->gameObject()->tag == "MainCamera") return c;
    return nullptr;
}

int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }
Rect Camera::pixelRect() const {
    float w = static_cast<float>(targetTexture ? targetTexture->width() : Screen::width());
    float h = static_cast<float>(targetTexture ? targetTexture->height() : Screen::height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}
float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    return kFlipZ * Matrix4x4::TRS(t.position(), t.rotation(), {1, 1, 1}).Inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 v = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 c = projectionMatrix() * Vector4{v.x, v.y, v.z, 1};
    if (std::fabs(c.w) < 1e-12f) return {0.5f, 0.5f, -v.z};
    return {c.x / c.w * 0.5f + 0.5f, c.y / c.w * 0.5f + 0.5f, -v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 vp = WorldToViewportPoint(world);
    Rect r = pixelRect();
    return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
    Ray ray = ViewportPointToRay({vp.x, vp.y});
    // z is the distance along the camera's forward axis.
    float along = Vector3::Dot(ray.direction, transform().forward());
    if (std::fabs(along) < 1e-9f) return ray.origin;
    if (orthographic) return ray.origin + ray.direction * (vp.z - nearClipPlane);
    return transform().position() + ray.direction * (vp.z / along);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    Rect r = pixelRect();
    return ViewportToWorldPoint({r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z});
}

Ray Camera::ViewportPointToRay(Vector2 vp) const {
    const Transform& t = transform();
    Quaternion rot = t.rotation();
    float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1;
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        Vector3 origin = t.position() + rot * Vector3{nx * w, ny * h, nearClipPlane};
        return Ray(origin, rot * Vector3::Forward());
    }
    float th = std::tan(fieldOfView * Deg2Rad * 0.5f);
    Vector3 dirLocal{nx * th * aspect(), ny * th, 1};
    Vector3 dir = (rot * dirLocal).Normalized();
    // Rays start on the near plane, as picking through a camera expects.
    return Ray(t.position() + dir * (nearClipPlane / Vector3::Dot(dir, rot * Vector3::Forward())), dir);
}

Ray Camera::ScreenPointToRay(Vector2 s) const {
    Rect r = pixelRect();
    return ViewportPointToRay({r.width > 0 ? (s.x - r.x) / r.width : 0.5f, r.height > 0 ? (s.y - r.y) / r.height : 0.5f});
}

void Camera::Render() {
    if (!gameObject()) return;
    RenderTexture& target = targetTexture ? *targetTexture : Graphics::screen();
    Rect pr = pixelRect();
    int th = target.height();
    // Pixel rows run top-down; the viewport's y counts from the bottom.
    PixelRect view{static_cast<int>(std::lround(pr.x)), th - static_cast<int>(std::lround(pr.y + pr.height)),
                   static_cast<int>(std::lround(pr.x + pr.width)), th - static_cast<int>(std::lround(pr.y))};
    view = view.Intersect(Raster::Bounds(target));
    if (view.Empty()) return;

    bool clearColor = clearFlags == CameraClearFlags::Skybox || clearFlags == CameraClearFlags::SolidColor;
    bool clearDepth = clearFlags != CameraClearFlags::Nothing;
    if (clearColor) {
        Color32 bg = Raster::ToColor32(backgroundColor);
        if (clearFlags == CameraClearFlags::Skybox) bg.a = 255;
        for (int y = view.y0; y < view.y1; ++y)
            std::fill(target.data() + static_cast<size_t>(y) * target.width() + view.x0,
                      target.data() + static_cast<size_t>(y) * target.width() + view.x1, bg);
    }
    if (clearDepth && target.hasDepth())
        for (int y = view.y0; y < view.y1; ++y)
            std::fill(target.depthBuffer() + static_cast<size_t>(y) * target.width() + view.x0,
                      target.depthBuffer() + static_cast<size_t>(y) * target.width() + view.x1, 1.0f);

    Matrix4x4 viewProj = projectionMatrix() * worldToCameraMatrix();
    Vector3 camPos = transform().position(), camForward = transform().forward();
    auto lights = Light::AllEnabled();
    std::erase_if(lights, [](Light* l) { return !l->isActiveAndEnabled(); });
    std::vector<Renderer*> opaque, transparent;
    std::vector<TextMesh*> texts;
    for (Renderer* r : Renderer::AllEnabled()) {
        if (!r->isActiveAndEnabled()) continue;
        if (!(cullingMask & (1 << (r->gameObject()->layer & 31)))) continue;
        if (auto* tm = dynamic_cast<TextMesh*>(r)) {
            texts.push_back(tm);
            continue;
        }
        auto m = r->sharedMaterial();
        bool t = m && ((m->shader && m->shader->isTransparent()) || m->color().a < 0.999f);
        (t ? transparent : opaque).push_back(r);
    }
    // Transparent things last, far to near.
    std::stable_sort(transparent.begin(), transparent.end(), [&](Renderer* a, Renderer* b) {
        return (a->transform().position() - camPos).SqrMagnitude() > (b->transform().position() - camPos).SqrMagnitude();
    });
    for (Renderer* r : opaque) DrawRenderer(*this, *r, viewProj, camPos, camForward, target, view, lights);
    for (Renderer* r : transparent) DrawRenderer(*this, *r, viewProj, camPos, camForward, target, view, lights);
    // 3D texts over the meshes, each hidden when its anchor is behind something.
    for (TextMesh* t : texts) t->Draw(*this, target, view);

    UIRenderer::DrawCanvasesForCamera(this, target, view);
    target.MarkChanged();
}

}  // namespace Engine
