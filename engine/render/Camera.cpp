/*
 * Draws what a camera sees into its texture or the screen, and converts points between world,
 * viewport and screen. Enabled cameras register themselves, and allCameras() gives them in drawing
 * order. Render() gathers and sorts the renderers, then takes one of two ways: while the shared
 * UIBatch is hashing it folds in what would shape the picture, otherwise it draws with GL.
 * FoldRenderer and DrawRenderer are therefore a pair: an input that changes what one draws must
 * also be folded by the other. Meshes come first, then 3D texts, then the camera's canvases.
 */
#include "engine/render/Camera.h"
#include "engine/window/FrameModules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>

#include "engine/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/GpuInternal.h"
#include "engine/render/UIBatch.h"
#include "engine/render/Registry.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/UIRenderer.h"

namespace Engine {

namespace {
// Holds plain pointers; OnEnable adds a camera and OnDisable takes it out.
ComponentRegistry<Camera>& Cameras() {
    static ComponentRegistry<Camera> r;
    return r;
}
// Only ever rises, so a camera enabled again goes behind the others of its depth.
int gEnableCounter = 0;

// The camera looks along its +z; the projections look along -z.
const Matrix4x4 kFlipZ = Matrix4x4::Scale({1, 1, -1});


// Laid out as four vec4s in a row, so each array uploads in one call; the 4 must match
// eng_LightDir and eng_LightColor in the shaders. Unused entries stay zero, which keeps equal
// light sets equal when they are folded into the hash.
struct LightSet {
    int count = 0;
    float dir[4][4] = {};
    float color[4][4] = {};
};

// The directional lights that reach a layer (at most four); a scene
// without any light for it still reads: a soft sun from the upper left.
LightSet LightsFor(const std::vector<Light*>& lights, int layer) {
    LightSet set;
    // Set by a light of whatever type, even one skipped below. A layer reached only by a point
    // light thus gets no substitute sun and shows ambient light alone.
    bool any = false;
    for (Light* l : lights) {
        // One mask bit per layer: layer 5 tests bit 5 (value 32). The & 31 keeps the shift within
        // an int, so layer 33 would test bit 1.
        if (!(l->cullingMask & (1 << (layer & 31)))) continue;
        any = true;
        if (l->type != LightType::Directional || set.count == 4) continue;  // point lights: not needed by the game's scenes
        Vector3 d = l->transform().forward();
        Color c = l->color * l->intensity;
        float* dir = set.dir[set.count];
        float* col = set.color[set.count];
        dir[0] = d.x, dir[1] = d.y, dir[2] = d.z, dir[3] = 0;
        col[0] = c.r, col[1] = c.g, col[2] = c.b, col[3] = 1;
        ++set.count;
    }
    if (!any) {
        static const Vector3 sun = Quaternion::Euler(50, -30, 0) * Vector3::Forward();
        set.count = 1;
        float* dir = set.dir[0];
        float* col = set.color[0];
        dir[0] = sun.x, dir[1] = sun.y, dir[2] = sun.z, dir[3] = 0;
        col[0] = 1, col[1] = 0.96f, col[2] = 0.84f, col[3] = 1;
    }
    return set;
}

// Either the shader or the material's colour can make it transparent: alpha 0.5 does, 0.9995 still
// counts as opaque. No material means opaque.
bool IsTransparent(const Material* m) {
    return m && ((m->shader && m->shader->isTransparent()) || m->color().a < 0.999f);
}

// What DrawRenderer would draw, folded into the batch's hash.
void FoldRenderer(UIBatch& h, Renderer& r, const std::vector<Light*>& lights) {
    const Mesh* mesh = r.meshForDrawing();
    // The pointer tells one mesh from another, the version tells edits made to the same mesh.
    h.Fold(mesh);
    if (mesh) h.Fold(mesh->version());
    // Every slot: each sub-mesh draws with its own.
    for (const auto& mat : r.sharedMaterials) {
        // Folded before the null check, so an empty slot counts too and emptying one changes the
        // hash.
        h.Fold(mat.get());
        if (!mat) continue;
        h.Fold(mat->version());
        h.Fold(mat->shader.get());
        // Texture versions are folded on their own, since the pixels can change while the material
        // stays as it was.
        for (auto& [name, t] : mat->textures()) h.Fold(t ? t->version() : 0);
    }
    h.Fold(LocalToWorldMatrix(r.transform()));
    h.Fold(LightsFor(lights, r.gameObject()->layer));
    if (const std::vector<Matrix4x4>* bones = r.boneMatrices(); bones && !bones->empty())
        h.Fold(bones->data(), bones->size() * sizeof(Matrix4x4));
}

// The samplers besides "_MainTex" that the shader's fragment stage declares
// and the material leaves unset (they read white). Declarations are looked
// up once per shader source.
std::vector<std::string> UnsetSamplers(const Shader& shader, const Material* mat) {
    // Text address and length serve as a cheap test that the cached names still belong to the
    // shader's present source.
    struct Declared {
        const char* source = nullptr;  // the text they were read from
        size_t size = 0;
        std::vector<std::string> names;
    };
    static std::map<const Shader*, Declared> declared;
    const std::string& src = shader.fragmentGlsl();
    // Without a fragment source the built-in program draws, and its only sampler is "_MainTex".
    if (src.empty()) return {};
    auto it = declared.find(&shader);
    if (it == declared.end() || it->second.source != src.data() || it->second.size != src.size()) {
        std::vector<std::string> names;
        const std::string marker = "uniform sampler2D ";
        // A plain text search: "uniform sampler2D _LayerMask;" yields "_LayerMask", which
        // DrawRenderer turns into ENG_NO_LayerMask. The spacing must be exactly that of the
        // marker, and one name is read per declaration.
        for (size_t at = src.find(marker); at != std::string::npos; at = src.find(marker, at + 1)) {
            size_t start = at + marker.size(), end = start;
            while (end < src.size() && (std::isalnum(static_cast<unsigned char>(src[end])) || src[end] == '_')) ++end;
            std::string name = src.substr(start, end - start);
            // "_MainTex" has its own keyword, ENG_NO_TEXTURE, and the eng_ names belong to the
            // engine, not to the material.
            if (!name.empty() && name != "_MainTex" && name.rfind("eng_", 0) != 0) names.push_back(name);
        }
        it = declared.insert_or_assign(&shader, Declared{src.data(), src.size(), std::move(names)}).first;
    }
    std::vector<std::string> unset;
    // Checked on each call, because materials sharing a shader can have different textures set.
    for (const std::string& name : it->second.names)
        if (!mat || !mat->GetTexture(name)) unset.push_back(name);
    return unset;
}

// Draws each sub-mesh by choosing a program variant through keywords, setting its uniforms and
// blending, and issuing one call. Viewport, scissor, depth test and culling must already be set by
// Render(). The transparent flag holds for the whole renderer, whatever its further slots contain.
void DrawRenderer(Renderer& r, const Matrix4x4& viewProj, const std::vector<Light*>& lights, bool transparent) {
    const Mesh* mesh = r.meshForDrawing();
    if (!mesh || mesh->triangles.empty()) return;
    const std::vector<Matrix4x4>* bones = r.boneMatrices();
    // With no bone matrices a skinned mesh takes the plain variant and appears in its bind pose.
    const bool skinned = mesh->isSkinned() && bones && !bones->empty();
    const int indices = Gpu::BindMesh(*mesh);  // uploads first: the skinned variant depends on the mesh
    if (indices == 0) return;
    // One draw per sub-mesh, each with its material slot; sub-meshes past the slots are not drawn.
    const int subCount = mesh->subMeshCount();
    for (int sub = 0; sub < subCount; ++sub) {
        std::shared_ptr<Material> mat;
        // An empty list draws all sub-meshes with the built-in program and no material. With two
        // slots and three sub-meshes, the third is left out.
        if (!r.sharedMaterials.empty()) {
            if (sub >= static_cast<int>(r.sharedMaterials.size())) break;
            mat = r.sharedMaterials[static_cast<size_t>(sub)];
        }
        const Shader* shader = mat ? mat->shader.get() : nullptr;
        // The keywords pick the variant, so they must all be collected before GetProgram is
        // called.
        std::vector<std::string> keywords = Gpu::KeywordsFor(mat.get());
        if (skinned) {
            keywords.push_back("SKINNED");
            keywords.push_back("ENG_SKIN_WEIGHTS=" + std::to_string(Gpu::SkinInfluences(*mesh)));
        }
        if (shader && shader->isUnlit()) keywords.push_back("UNLIT");
        if (!mat || !mat->mainTexture()) keywords.push_back("ENG_NO_TEXTURE");  // one sample less per pixel
        if (shader)
            for (const std::string& name : UnsetSamplers(*shader, mat.get())) keywords.push_back("ENG_NO" + name);
        // Colours count only when there is exactly one per vertex.
        if (mesh->colors.size() != mesh->vertices.size()) keywords.push_back("ENG_NO_VERTEX_COLOR");
        LightSet ls = LightsFor(lights, r.gameObject()->layer);
        keywords.push_back("ENG_LIGHTS=" + std::to_string(ls.count));
        const Gpu::Program* prog = nullptr;
        // A shader may bring just a fragment stage; the built-in vertex stage then feeds it, so
        // its inputs must use that stage's v_ names.
        if (shader && !shader->fragmentGlsl().empty())
            prog = Gpu::GetProgram("mesh|" + shader->name, shader->vertexGlsl().empty() ? BuiltinShaders::kMeshVertex : shader->vertexGlsl(),
                                   shader->fragmentGlsl(), keywords);
        else
            prog = Gpu::GetProgram("mesh|builtin", BuiltinShaders::kMeshVertex, BuiltinShaders::kMeshFragment, keywords);
        if (!prog) continue;
        // glUniform calls act on the program in use, so this has to come before every value set
        // below.
        glUseProgram(prog->id);
        SubMesh range = mesh->GetSubMesh(sub);
        int start = range.indexStart, count = range.indexCount;
        // Say the mesh lists 300 indices and 297 were uploaded: sub-mesh 0 then draws all 297 with
        // its own material, and setting sub to subCount ends the loop after this pass.
        if (indices != static_cast<int>(mesh->triangles.size()) || start < 0 || start + count > indices) {
            // Broken triangles were dropped on upload, so the ranges no longer fit: all of it, once.
            if (sub > 0) return;
            start = 0;
            count = indices;
            sub = subCount;
        }
        if (count <= 0) continue;
        Gpu::ApplyMaterial(*prog, mat.get());
        Matrix4x4 world = LocalToWorldMatrix(r.transform());
        Matrix4x4 inv = world.Inverse();
        // The plain matrix would tilt normals under uneven scale. With scale (2, 1, 1) positions
        // double in x while normals halve in x, which keeps them perpendicular to the surface; the
        // fragment stage restores their length.
        Matrix4x4 normal;  // inverse transpose, for normals
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) normal.m[i][j] = inv.m[j][i];
        Gpu::SetMatrix(prog->Loc("eng_Model"), world);
        Gpu::SetMatrix(prog->Loc("eng_ViewProj"), viewProj);
        Gpu::SetMatrix(prog->Loc("eng_Normal"), normal);
        Color amb = RenderSettings::ambientLight;
        // A uniform the variant does not use has a negative location and is skipped, here and
        // below.
        if (GLint l = prog->Loc("eng_Ambient"); l >= 0) glUniform4f(l, amb.r, amb.g, amb.b, 1);
        if (GLint l = prog->Loc("eng_LightCount"); l >= 0) glUniform1i(l, ls.count);
        if (GLint l = prog->Loc("eng_LightDir"); l >= 0) glUniform4fv(l, 4, &ls.dir[0][0]);
        if (GLint l = prog->Loc("eng_LightColor"); l >= 0) glUniform4fv(l, 4, &ls.color[0][0]);
        // In the opaque pass the built-in shader then writes alpha 1, so a texture's alpha cannot
        // leave holes in the target's alpha.
        if (GLint l = prog->Loc("eng_Opaque"); l >= 0) glUniform1f(l, transparent ? 0.0f : 1.0f);
        if (skinned)
            if (GLint l = prog->Loc("eng_Bones"); l >= 0) {
                // The three upper rows of each matrix, each a column of the mat3x4.
                const int n = std::min<int>(static_cast<int>(bones->size()), kMaxSkinBones);
                // Twelve floats per bone. The copy relies on the matrix being stored row by row:
                // the first 12 floats are rows 0 to 2, and the fourth row of an affine matrix is
                // constant. Bones past kMaxSkinBones are not uploaded.
                float rows[kMaxSkinBones * 12];
                for (int b = 0; b < n; ++b) std::memcpy(&rows[b * 12], &(*bones)[static_cast<size_t>(b)].m[0][0], 12 * sizeof(float));
                glUniformMatrix3x4fv(l, n, GL_FALSE, rows);
            }
        if (transparent) {
            glEnable(GL_BLEND);
            // Alpha is blended with factor one so that coverage adds up properly: alpha 0.5 over
            // an empty target gives 0.5, where the colour factors would give 0.25.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // Transparent surfaces are still tested against the opaque ones but leave no depth, so
            // they cannot hide what is drawn after them.
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        // The offset is in bytes: a range starting at index 6 begins at byte 24.
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<uintptr_t>(start) * sizeof(GLuint)));
        Gpu::CountDraw(count / 3);
    }
}


}  // namespace

void Camera::OnEnable() {
    EnsureFrameModules();
    enableOrder_ = ++gEnableCounter;
    Cameras().Add(this);
}
void Camera::OnDisable() { Cameras().Remove(this); }

std::vector<Camera*> Camera::allCameras() {
    // A copy, so filtering and sorting leave the registry as it is. This happens on every call.
    auto all = Cameras().Items();
    std::erase_if(all, [](Camera* c) { return !c->isActiveAndEnabled(); });
    std::stable_sort(all.begin(), all.end(), [](Camera* a, Camera* b) {
        // A higher depth is drawn later and so lands on top.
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

// Cuts the fraction off, while Render() rounds the edges: half of 1281 pixels is 640 here.
int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }
Rect Camera::pixelRect() const {
    // The fractions scale by the target's size: rect {0.5, 0, 0.5, 1} on 1280 by 720 gives {640,
    // 0, 640, 720}.
    float w = static_cast<float>(targetTexture ? targetTexture->width() : Screen::width());
    float h = static_cast<float>(targetTexture ? targetTexture->height() : Screen::height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}
float Camera::aspect() const {
    Rect r = pixelRect();
    // A viewport without height counts as square, which avoids a division by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Position and rotation only: scale on the camera's object must not stretch the view. After
    // the flip, a point 5 units ahead has z = -5.
    return kFlipZ * Matrix4x4::TRS(t.position(), t.rotation(), {1, 1, 1}).Inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        // orthographicSize is half the visible height: 5 at aspect 2 shows 20 by 10 units.
        float h = orthographicSize, w = h * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 v = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 c = projectionMatrix() * Vector4{v.x, v.y, v.z, 1};
    // A point level with the eye has no projection and is reported at the centre. Otherwise -1..1
    // becomes 0..1. The z returned is the distance ahead, negative for points behind the camera,
    // so callers should look at it before using x and y.
    if (std::fabs(c.w) < 1e-12f) return {0.5f, 0.5f, -v.z};
    return {c.x / c.w * 0.5f + 0.5f, c.y / c.w * 0.5f + 0.5f, -v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 vp = WorldToViewportPoint(world);
    Rect r = pixelRect();
    return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

// Undoes WorldToViewportPoint by walking along the ray through that point.
Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
    Ray ray = ViewportPointToRay({vp.x, vp.y});
    // z is the distance along the camera's forward axis.
    float along = Vector3::Dot(ray.direction, transform().forward());
    if (std::fabs(along) < 1e-9f) return ray.origin;
    // Orthographic rays start on the near plane, so that distance is already covered.
    if (orthographic) return ray.origin + ray.direction * (vp.z - nearClipPlane);
    // The ray has length one but leans off the axis, so the depth is divided by its forward share:
    // depth 10 with a share of 0.5 means going 20 units.
    return transform().position() + ray.direction * (vp.z / along);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    Rect r = pixelRect();
    // A viewport without size gives 0 here, its left or bottom edge, instead of a division by
    // zero.
    return ViewportToWorldPoint({r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z});
}

Ray Camera::ViewportPointToRay(Vector2 vp) const {
    const Transform& t = transform();
    Quaternion rot = t.rotation();
    // From 0..1 to -1..1, with the view's centre at 0.
    float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1;
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        Vector3 origin = t.position() + rot * Vector3{nx * w, ny * h, nearClipPlane};
        return Ray(origin, rot * Vector3::Forward());
    }
    // Half the view's height at distance 1: about 0.577 for 60 degrees. Scaling nx and ny by it
    // aims the ray through the right spot.
    float th = std::tan(fieldOfView * Deg2Rad * 0.5f);
    Vector3 dirLocal{nx * th * aspect(), ny * th, 1};
    Vector3 dir = (rot * dirLocal).Normalized();
    // Rays start on the near plane, as picking through a camera expects.
    return Ray(t.position() + dir * (nearClipPlane / Vector3::Dot(dir, rot * Vector3::Forward())), dir);
}

Ray Camera::ScreenPointToRay(Vector2 s) const {
    Rect r = pixelRect();
    // Unlike ScreenToWorldPoint, an empty viewport falls back to its centre.
    return ViewportPointToRay({r.width > 0 ? (s.x - r.x) / r.width : 0.5f, r.height > 0 ? (s.y - r.y) / r.height : 0.5f});
}

void Camera::Render() {
    if (!gameObject()) return;
    RenderTexture& target = targetTexture ? *targetTexture : Graphics::screen();
    Rect pr = pixelRect();
    // GL boxes count rows from the bottom, as the viewport rect does.
    int x0 = std::max(0, static_cast<int>(std::lround(pr.x))), y0 = std::max(0, static_cast<int>(std::lround(pr.y)));
    int x1 = std::min(target.width(), static_cast<int>(std::lround(pr.x + pr.width)));
    int y1 = std::min(target.height(), static_cast<int>(std::lround(pr.y + pr.height)));
    // Nothing of the viewport lies on the target, so neither the meshes nor the canvases are
    // handled.
    if (x1 <= x0 || y1 <= y0) return;
    UIBatch& batch = UIBatch::Shared();
    const bool hashing = batch.hashing();
    // Hashing touches no GL state, so the target is bound only for real drawing.
    if (!hashing && !Gpu::BindTarget(target)) return;
    const int th = target.height();
    // On a target 720 high, the lower half (y0 = 0, y1 = 360) becomes rows 360 to 720 counted from
    // the top.
    const PixelRect view{x0, th - y1, x1, th - y0};  // y down, for flat drawing

    bool clearColor = clearFlags == CameraClearFlags::Skybox || clearFlags == CameraClearFlags::SolidColor;
    bool clearDepth = clearFlags != CameraClearFlags::Nothing;
    Color bg = backgroundColor;
    // No sky is drawn: this mode fills with the background colour made opaque, whereas SolidColor
    // keeps the alpha it was given.
    if (clearFlags == CameraClearFlags::Skybox) bg.a = 1;
    if (hashing) {
        const float box[4] = {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1), static_cast<float>(y1)};
        batch.Fold(box);
        batch.Fold(&target);
        batch.Fold(target.hasDepth());
        batch.Fold(clearFlags);
        batch.Fold(bg);
        batch.Fold(projectionMatrix());
        batch.Fold(worldToCameraMatrix());
        batch.Fold(RenderSettings::ambientLight);
    } else {
        Gpu::ClearBox(x0, y0, x1 - x0, y1 - y0, clearColor, clearDepth && target.hasDepth(), bg);
    }

    Matrix4x4 viewProj = projectionMatrix() * worldToCameraMatrix();
    Vector3 camPos = transform().position();
    auto lights = Light::AllEnabled();
    std::erase_if(lights, [](Light* l) { return !l->isActiveAndEnabled(); });
    std::vector<Renderer*> opaque, transparent;
    std::vector<TextMesh*> texts;
    for (Renderer* r : Renderer::AllEnabled()) {
        if (!r->isActiveAndEnabled()) continue;
        if (!(cullingMask & (1 << (r->gameObject()->layer & 31)))) continue;
        // Texts are renderers too, but they go through the UI batch after the meshes.
        if (auto* tm = dynamic_cast<TextMesh*>(r)) {
            texts.push_back(tm);
            continue;
        }
        (IsTransparent(r->sharedMaterial().get()) ? transparent : opaque).push_back(r);
    }
    // Squared is enough for comparing. It measures to the object's position, not to its nearest
    // surface. The sorts are stable, so renderers equally far away keep their order from frame to
    // frame.
    auto distance = [&](Renderer* r) { return (r->transform().position() - camPos).SqrMagnitude(); };
    // Opaque near to far (hidden pixels fail the depth test early), transparent far to near.
    std::stable_sort(opaque.begin(), opaque.end(), [&](Renderer* a, Renderer* b) { return distance(a) < distance(b); });
    std::stable_sort(transparent.begin(), transparent.end(), [&](Renderer* a, Renderer* b) { return distance(a) > distance(b); });

    if (hashing) {
        for (Renderer* r : opaque) FoldRenderer(batch, *r, lights);
        // Marks where one list ends, so a renderer moving from opaque to transparent changes the
        // hash even if the sequence stays the same.
        batch.Fold(opaque.size());
        for (Renderer* r : transparent) FoldRenderer(batch, *r, lights);
    } else {
    glViewport(x0, y0, x1 - x0, y1 - y0);
    glEnable(GL_SCISSOR_TEST);
    // The viewport alone only scales the output; the scissor box confines writes to this camera's
    // part of the target.
    glScissor(x0, y0, x1 - x0, y1 - y0);
    if (target.hasDepth()) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // Front faces wind clockwise on screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    for (Renderer* r : opaque) DrawRenderer(*r, viewProj, lights, false);
    for (Renderer* r : transparent) DrawRenderer(*r, viewProj, lights, true);
    // GL state outlives this call, so what was switched on is switched off for the drawing that
    // follows.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    // The transparent pass turns depth writes off. Left that way, the next depth clear would have
    // no effect, since glClear obeys this mask.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    Gpu::MarkRendered(target);
    }

    // 3D texts over the meshes, hidden where something is nearer than their anchor.
    if (!texts.empty()) {
        if (batch.Begin(target)) {
            for (TextMesh* t : texts) t->Draw(*this, batch, view);
            // The batch is shared, so the depth test is switched off again before it ends.
            batch.SetDepthTest(false);
            batch.End();
        }
    }
    // Runs in both modes and last, so the canvases lie over the meshes and texts.
    UIRenderer::DrawCanvasesForCamera(this, target, view);
}

}  // namespace Engine
