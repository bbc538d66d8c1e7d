/*
 * Owns the OpenGL context and everything created in it: textures, render targets, meshes, fences
 * and shader programs. Ensure makes a hidden context on first need, unless AdoptWindowContext has
 * supplied one, and must succeed before other GL work. Every handle carries the generation of the
 * context that made it; a change of context raises the number, and older handles are then emptied
 * and filled again when next used. CPU data is uploaded lazily by comparing versions at bind time.
 * Release may run on other threads, so it queues names that Ensure later deletes on the drawing
 * thread.
 */
#include "engine/render/GpuInternal.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <unistd.h>

#include "engine/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#ifdef LUMORA_HAVE_SDL2
#include <SDL.h>
#endif

namespace Engine {

// The renderer's window into the private state of textures and meshes.
struct GpuAccess {
    // A writable handle from a const object: uploading changes what the GPU holds, not what the
    // texture or mesh means to its users.
    static GpuHandle& Handle(const Texture& t) { return t.gpu_; }
    static GpuHandle& Handle(const Mesh& m) { return m.gpu_; }
    static bool& CpuStale(const Texture& t) { return t.cpuStale_; }
    // Hands out the counter itself, because MarkRendered has to raise it after a draw.
    static uint64_t& Version(const Texture& t) { return const_cast<Texture&>(t).version_; }
    static const std::vector<Color32>& CpuPixels(const Texture& t) { return t.pixels_; }
};

namespace Gpu {

namespace {

// GL names waiting to be deleted, with the generation that made them, since a name means nothing
// in another context.
struct Deleted {
    unsigned texture, framebuffer, depth, vao, vbo, ibo;
    uint64_t generation;
};

// State shared by the functions of this namespace. deadLock guards the dead list alone; the other
// fields are used without a lock.
struct State {
    // Set by the first attempt to get a context, so a failure is not repeated and logged again on
    // every Ensure.
    bool tried = false;
    bool ok = false;
    bool es = false;  // an OpenGL ES 3 context (the fallback)
    std::string error;
    // Raised whenever the context changes, which makes all existing handles out of date at once
    // without having to find them.
    uint64_t generation = 1;
    bool ownsContext = false;
    bool ownsVideo = false;
    void* window = nullptr;
    void* context = nullptr;
    // The thread on which the context is current; Ensure refuses any other.
    std::thread::id thread;
    int draws = 0;
    bool software = false;  // a rasteriser on the CPU (llvmpipe, softpipe)
    int unflushedTriangles = 0;
    GLuint emptyVao = 0;
    std::map<std::string, Program> programs;
    // Variants that did not compile, so that each is tried and reported once per context.
    std::set<std::string> failedPrograms;
    int programsCompiled = 0, programsLoaded = 0;
    int binaryFormats = -1;  // program binary formats the driver offers; -1 before asked
    std::string driver;      // what a cached program binary must have been made by
    std::mutex deadLock;
    std::vector<Deleted> dead;
};
// Never destroyed: textures released during static destruction still find it.
State& S() {
    static State* s = new State;
    return *s;
}

void FlushDeleted() {
    std::vector<Deleted> dead;
    {
        std::lock_guard<std::mutex> lock(S().deadLock);
        // Takes the whole list under the lock and deletes after releasing it, so a thread calling
        // Release does not wait for GL.
        dead.swap(S().dead);
    }
    for (const Deleted& d : dead) {
        // In a newer context the same number may belong to a live object, so names of an older
        // generation are dropped without a GL call.
        if (d.generation != S().generation) continue;
        if (d.texture) glDeleteTextures(1, &d.texture);
        if (d.framebuffer) glDeleteFramebuffers(1, &d.framebuffer);
        if (d.depth) glDeleteRenderbuffers(1, &d.depth);
        if (d.vao) glDeleteVertexArrays(1, &d.vao);
        if (d.vbo) glDeleteBuffers(1, &d.vbo);
        if (d.ibo) glDeleteBuffers(1, &d.ibo);
    }
}

// Makes no GL calls, because the old context may already be gone and its objects with it. Raising
// the generation sends Current, ReadBack and the fences down their path for lost objects, and
// clearing the programs invalidates every pointer GetProgram has returned.
void ForgetObjects() {
    State& s = S();
    ++s.generation;
    s.programs.clear();
    s.failedPrograms.clear();
    s.binaryFormats = -1;
    s.driver.clear();
    s.emptyVao = 0;
    std::lock_guard<std::mutex> lock(s.deadLock);
    s.dead.clear();
}

// Triangles sent between flushes on a software GPU: enough to keep the
// rasteriser threads busy, few enough that they start early.
constexpr int kFlushTriangles = 16384;

// Needs a current context. Besides judging the version it records whether this is ES and whether a
// CPU rasteriser draws, which Header and CountDraw read later.
bool CheckVersion() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        S().error = "the OpenGL context answers no version";
        return false;
    }
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string r = renderer ? renderer : "";
    S().software = r.find("llvmpipe") != std::string::npos || r.find("softpipe") != std::string::npos;
    S().unflushedTriangles = 0;
    // Major times ten plus minor: 33 is OpenGL 3.3 and 30 is OpenGL ES 3.0.
    int v = epoxy_gl_version();
    S().es = !epoxy_is_desktop_gl();
    if ((S().es && v < 30) || (!S().es && v < 33)) {
        S().error = std::string("OpenGL 3.3 (or OpenGL ES 3.0) is needed, this driver offers ") + version;
        return false;
    }
    return true;
}

#ifdef LUMORA_HAVE_SDL2
// Leaves the new context current and stored in the state on success; on failure nothing remains,
// so the caller can try the other kind with the same window.
bool TryContext(SDL_Window* w, bool es) {
    // Settings made for an earlier attempt would otherwise carry over into this one.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) return false;
    if (SDL_GL_MakeCurrent(w, ctx) != 0) {
        SDL_GL_DeleteContext(ctx);
        return false;
    }
    S().context = ctx;
    return true;
}

bool CreateOffscreen() {
    State& s = S();
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // No display is needed: SDL's off-screen driver gives an EGL context
        // (Mesa's llvmpipe where there is no graphics card). A driver named
        // in the environment wins.
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            s.error = std::string("no video driver for an off-screen context (") + SDL_GetError() + ")";
            return false;
        }
        // Remembered so that Shutdown stops SDL video only when it was started here, not when the
        // program already had it running.
        s.ownsVideo = true;
    }
    // The window stays hidden and tiny: it exists to give the context a surface, while pictures
    // are drawn into render textures of their own size.
    SDL_Window* w = SDL_CreateWindow("Lumora", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w) {
        s.error = std::string("no off-screen surface (") + SDL_GetError() + ")";
        return false;
    }
    // Desktop OpenGL 3.3 is tried first and OpenGL ES 3.0 only when that fails.
    if (!TryContext(w, false) && !TryContext(w, true)) {
        s.error = std::string("no OpenGL context (") + SDL_GetError() + ")";
        SDL_DestroyWindow(w);
        return false;
    }
    s.window = w;
    s.ownsContext = true;
    return true;
}
#endif

}  // namespace

uint64_t generation() { return S().generation; }

// Unlike Ensure, this neither creates a context nor looks at the calling thread.
bool HasContext() { return S().ok; }

// Call before GL work. The first call may create the off-screen context; later ones on the same
// thread delete what Release has queued and return true.
bool Ensure() {
    State& s = S();
    if (s.ok) {
        // The context is current on one thread only, so GL calls from another would not reach it.
        if (std::this_thread::get_id() != s.thread) return false;
        FlushDeleted();
        return true;
    }
    if (s.tried) return false;
    s.tried = true;
#ifdef LUMORA_HAVE_SDL2
    bool made = CreateOffscreen();
#else
    bool made = false;
    s.error = "built without SDL2";
#endif
    if (made && !CheckVersion()) {
        Shutdown();
        // Shutdown clears this flag, so it is set again to keep the unsuitable driver from being
        // tried on every call. The error text survives Shutdown and is logged below.
        s.tried = true;
        made = false;
    }
    if (!made) {
        Log::Error("Cannot draw: " + s.error);
        return false;
    }
    s.ok = true;
    s.thread = std::this_thread::get_id();
    Log::Info("Drawing with " + Describe() + " (off-screen)");
    return true;
}

std::string lastError() { return S().error; }

// Asks the driver directly, so the context must be current. It also works before ok is set, as
// soon as a context is stored.
std::string Describe() {
    if (!S().ok && !S().context) return "no OpenGL context";
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string version = v ? v : "?";
    if (version.rfind("OpenGL", 0) != 0) version = "OpenGL " + version;  // ES drivers name it themselves
    return version + " on " + (r ? r : "?");
}

// Takes over a context that the caller has made current and continues to own; Shutdown will not
// destroy it. An off-screen context made earlier is closed first, and all objects are then created
// afresh in the new one when next used.
void AdoptWindowContext(void* window, void* context) {
    if (S().ok && S().ownsContext) Shutdown();
    State& s = S();
    ForgetObjects();
    s.window = window;
    s.context = context;
    s.ownsContext = false;
    // Set even if the version check fails, so that Ensure does not go on to make an off-screen
    // context behind the window.
    s.tried = true;
    s.ok = CheckVersion();
    s.thread = std::this_thread::get_id();
    if (s.ok) Log::Info("Drawing with " + Describe());
    else Log::Error("Cannot draw: " + s.error);
}

// For the moment the window's context goes away. It does nothing to an off-screen context;
// otherwise it clears tried as well, so the next Ensure may create an off-screen one.
void ForgetWindowContext() {
    State& s = S();
    if (s.ownsContext) return;
    ForgetObjects();
    s.ok = false;
    s.tried = false;
    s.window = s.context = nullptr;
}

void Shutdown() {
    State& s = S();
    ForgetObjects();
#ifdef LUMORA_HAVE_SDL2
    if (s.ownsContext) {
        // The context goes before the window it was made for, and both before the video subsystem.
        // A context adopted from a window is left to its owner.
        if (s.context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(s.context));
        if (s.window) SDL_DestroyWindow(static_cast<SDL_Window*>(s.window));
    }
    if (s.ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
#endif
    s.ownsContext = s.ownsVideo = false;
    s.window = s.context = nullptr;
    s.ok = false;
    // Cleared so that a later Ensure can start again from nothing.
    s.tried = false;
}

// Needs neither a context nor the drawing thread, since it only queues the names. The handle is
// zeroed afterwards, so a second call finds nothing and returns.
void Release(GpuHandle& h) {
    if (!h.texture && !h.framebuffer && !h.depth && !h.vao && !h.vbo && !h.ibo) return;
    {
        std::lock_guard<std::mutex> lock(S().deadLock);
        S().dead.push_back({h.texture, h.framebuffer, h.depth, h.vao, h.vbo, h.ibo, h.generation});
    }
    h.texture = h.framebuffer = h.depth = h.vao = h.vbo = h.ibo = 0;
}

// Waits until the GPU has completed everything sent so far; without a context there is nothing to
// wait for.
void Finish() {
    if (S().ok) glFinish();
}

int drawCalls() { return S().draws; }
void ResetDrawCalls() { S().draws = 0; }
void CountDraw() { ++S().draws; }

// Also paces a software rasteriser. Two draws of 10000 triangles bring the sum to 20000, past
// 16384, so the second one flushes and the sum starts again at 0. On other GPUs only the draw is
// counted.
void CountDraw(int triangles) {
    State& s = S();
    ++s.draws;
    if (!s.software) return;
    s.unflushedTriangles += triangles;
    if (s.unflushedTriangles >= kFlushTriangles) {
        glFlush();
        s.unflushedTriangles = 0;
    }
}

// --- Textures and targets -------------------------------------------------

namespace {

// The handle's objects, dropped (not deleted) when they belong to an older context.
GpuHandle& Current(GpuHandle& h) {
    // After a context change the names are zeroed rather than deleted. The other fields take
    // values that later comparisons treat as not uploaded, of another size and without a filter,
    // so everything is sent again.
    if (h.generation != S().generation) {
        h.texture = h.framebuffer = h.depth = h.vao = h.vbo = h.ibo = 0;
        h.uploaded = ~uint64_t{0};
        h.width = h.height = h.indexCount = 0;
        h.filter = -1;
        h.influences = kBonesPerVertex;
        h.generation = S().generation;
    }
    return h;
}

// Acts on the texture bound to the active unit, which must be the one h describes. The last
// setting is remembered to save GL calls; every mode except Point becomes linear.
void SetFilter(GpuHandle& h, FilterMode mode) {
    int f = mode == FilterMode::Point ? 0 : 1;
    if (h.filter == f) return;
    GLint gl = f == 0 ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, gl);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, gl);
    h.filter = f;
}

// Sends the CPU pixels (rows top down) as GL rows bottom up.
void Upload(const Texture& t, GpuHandle& h) {
    const int w = t.width(), ht = t.height();
    const auto& px = GpuAccess::CpuPixels(t);
    std::vector<Color32> flipped(px.size());
    // With ht = 4, row 0 of the copy comes from CPU row 3 and row 3 from CPU row 0.
    for (int y = 0; y < ht; ++y)
        std::memcpy(&flipped[static_cast<size_t>(y) * w], &px[static_cast<size_t>(ht - 1 - y) * w], sizeof(Color32) * w);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Storage is allocated again only when the size changed; otherwise the pixels are replaced in
    // place.
    if (h.width != w || h.height != ht) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, ht, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
        h.width = w;
        h.height = ht;
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, ht, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    }
    // From here on Prepare finds the versions equal and sends nothing until the texture changes
    // again.
    h.uploaded = t.version();
}

// Makes the texture object current and its contents those of the CPU copy
// when that is newer.
GLuint Prepare(const Texture& t) {
    // Goes through Current first, so a name left from an earlier context is dropped before it
    // could be bound.
    GpuHandle& h = Current(GpuAccess::Handle(t));
    if (!h.texture) {
        glGenTextures(1, &h.texture);
        glBindTexture(GL_TEXTURE_2D, h.texture);
        // Sampling at a border repeats the edge pixel instead of blending in the opposite side.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // A new GL texture starts with a minifying filter that expects mipmaps, which are not made
        // here, so SetFilter must not skip its first call.
        h.filter = -1;
    } else {
        glBindTexture(GL_TEXTURE_2D, h.texture);
    }
    SetFilter(h, t.filterMode);
    // Stale means the newest picture is on the GPU, put there by drawing. Uploading the CPU pixels
    // would then overwrite it, so such a texture gets new storage at most, and only when its size
    // does not match.
    bool stale = GpuAccess::CpuStale(t);
    if (!stale && (h.uploaded != t.version() || h.width != t.width() || h.height != t.height())) {
        if (t.width() > 0 && t.height() > 0) Upload(t, h);
    } else if (h.width != t.width() || h.height != t.height()) {
        // A target whose GPU copy was lost with an earlier context: blank.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        h.width = t.width();
        h.height = t.height();
    }
    return h.texture;
}

}  // namespace

// The unit is made active first because Prepare binds to whichever unit is active. It stays active
// afterwards.
void BindTexture(const Texture* t, int unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    // A missing or empty texture reads as white, so a shader that multiplies by it keeps its
    // colour.
    if (!t || t->width() == 0 || t->height() == 0) t = Texture2D::whiteTexture().get();
    Prepare(*t);
}

bool BindTarget(RenderTexture& rt) {
    if (!Ensure()) return false;
    // Prepare binds the target's texture, and on unit 0 that does not disturb the other units.
    glActiveTexture(GL_TEXTURE0);
    GLuint tex = Prepare(rt);
    GpuHandle& h = GpuAccess::Handle(rt);
    // The frame buffer is built once per context and then only bound. Its colour goes straight
    // into the texture that Prepare returned.
    if (!h.framebuffer) {
        glGenFramebuffers(1, &h.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, h.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
        if (rt.depth() > 0) {
            glGenRenderbuffers(1, &h.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, h.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, rt.width(), rt.height());
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, h.depth);
            // New depth storage has undefined contents, so it is set to the far value once. A
            // clear obeys the depth mask and the scissor box, hence both are opened first.
            glClearDepthf(1.0f);
            glDepthMask(GL_TRUE);
            glDisable(GL_SCISSOR_TEST);
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) Log::Error("Render target not usable (status " + std::to_string(status) + ")");
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, h.framebuffer);
    }
    glViewport(0, 0, rt.width(), rt.height());
    return true;
}

// Call after drawing into the target. The raised version tells users that the picture changed;
// recording it as uploaded and marking the CPU copy stale keep Prepare from sending old pixels
// over the new ones.
void MarkRendered(RenderTexture& rt) {
    uint64_t& v = GpuAccess::Version(rt);
    ++v;
    GpuAccess::Handle(rt).uploaded = v;
    GpuAccess::CpuStale(rt) = true;
}

// Waits for the GPU and returns rows top down. The output is sized to the whole target even when
// there is nothing to read, while ReadBackRegion returns false and leaves its output alone.
void ReadBack(const RenderTexture& rt, std::vector<Color32>& out) {
    GpuHandle& h = GpuAccess::Handle(rt);
    const int w = rt.width(), ht = rt.height();
    out.resize(static_cast<size_t>(w) * ht);
    if (!Ensure() || h.generation != S().generation || !h.framebuffer) return;
    std::vector<Color32> rows(out.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, h.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, ht, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    for (int y = 0; y < ht; ++y)
        std::memcpy(&out[static_cast<size_t>(y) * w], &rows[static_cast<size_t>(ht - 1 - y) * w], sizeof(Color32) * w);
}

// x and y count from the target's lower left, as GL does, but the rows come out top down: with y =
// 0 and ht = 10, out starts with GL row 9.
bool ReadBackRegion(const RenderTexture& rt, int x, int y, int w, int ht, std::vector<Color32>& out) {
    GpuHandle& h = GpuAccess::Handle(rt);
    if (!Ensure() || h.generation != S().generation || !h.framebuffer || w <= 0 || ht <= 0) return false;
    out.resize(static_cast<size_t>(w) * ht);
    std::vector<Color32> rows(out.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, h.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, ht, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    for (int r = 0; r < ht; ++r)
        std::memcpy(&out[static_cast<size_t>(r) * w], &rows[static_cast<size_t>(ht - 1 - r) * w], sizeof(Color32) * w);
    return true;
}

namespace {
std::map<uint64_t, std::pair<GLsync, uint64_t>>& Fences() {
    static std::map<uint64_t, std::pair<GLsync, uint64_t>> fences;  // id -> (sync, context generation)
    return fences;
}
}  // namespace

// Marks the current end of the command stream and returns a number for it. Numbers start at 1, so
// 0 means that no fence could be made.
uint64_t InsertFence() {
    static uint64_t next = 0;
    // HasContext comes first so that asking for a fence does not create a context.
    if (!HasContext() || !Ensure()) return 0;
    GLsync sync = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (!sync) return 0;
    // Without a flush the fence could stay in the driver's queue, and polling with no timeout
    // might never see it pass.
    glFlush();
    Fences()[++next] = {sync, S().generation};
    return next;
}

// Fences that are unknown, deleted or from an earlier context count as passed, and so does a
// failed wait; a caller polling for completion is then not held up forever.
bool FenceSignaled(uint64_t fence) {
    auto it = Fences().find(fence);
    if (it == Fences().end() || it->second.second != S().generation || !Ensure()) return true;
    // A timeout of 0 makes this a question, not a wait.
    const GLenum state = glClientWaitSync(it->second.first, 0, 0);
    return state == GL_ALREADY_SIGNALED || state == GL_CONDITION_SATISFIED || state == GL_WAIT_FAILED;
}

// The entry goes in any case, but the GL object is deleted only if its own context is still there
// to do it.
void DeleteFence(uint64_t fence) {
    auto it = Fences().find(fence);
    if (it == Fences().end()) return;
    if (it->second.second == S().generation && HasContext() && Ensure()) glDeleteSync(it->second.first);
    Fences().erase(it);
}

// Depth of one pixel, with y counted from the bottom. OpenGL ES cannot read depth this way, so
// there, and for a pixel outside or a target without depth, the answer is 1, the far value.
// Reading leaves rt bound as the target.
float ReadDepth(RenderTexture& rt, int x, int y) {
    if (S().es || !rt.hasDepth() || x < 0 || y < 0 || x >= rt.width() || y >= rt.height() || !BindTarget(rt)) return 1.0f;
    float d = 1.0f;
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
    return d;
}

// The scissor box is what limits the clear to a part of the target; x and y are its lower left
// corner. The write masks are opened first because a clear obeys them, and they stay open
// afterwards.
void ClearBox(int x, int y, int w, int h, bool color, bool depth, Color bg) {
    if (!color && !depth) return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    GLbitfield bits = 0;
    if (color) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        glDepthMask(GL_TRUE);
        glClearDepthf(1.0f);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    glClear(bits);
    glDisable(GL_SCISSOR_TEST);
}

// --- Meshes ---------------------------------------------------------------

namespace {

// One vertex's bones as the vertex stage reads them: the heaviest first,
// weights summing to 1 (what the homogeneous divide did with any other sum),
// bones past the shader's matrices dropped, a vertex without weight on bone 0.
// Returns how many slots carry weight, so a mesh whose vertices all follow
// one or two bones draws with a vertex stage that blends only those.
int SkinVertex(const BoneWeight* bw, GpuVertex& v) {
    std::array<std::pair<float, uint16_t>, kBonesPerVertex> slots{};
    float sum = 0;
    for (int k = 0; k < kBonesPerVertex; ++k) {
        float w = bw ? bw->weight[k] : 0.0f;
        uint16_t bone = bw ? bw->boneIndex[k] : 0;
        // Written as a negated comparison so that a weight that is not a number is dropped along
        // with zero and negative ones.
        if (!(w > 0) || bone >= kMaxSkinBones) w = 0, bone = 0;
        slots[static_cast<size_t>(k)] = {w, bone};
        sum += w;
    }
    if (!(sum > 0)) slots = {{{1.0f, 0}, {0.0f, 0}, {0.0f, 0}, {0.0f, 0}}}, sum = 1;
    // Stable, so equal weights keep their order and the same mesh data gives the same vertices.
    std::stable_sort(slots.begin(), slots.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    int used = 0;
    for (int k = 0; k < kBonesPerVertex; ++k) {
        v.boneIndices[k] = slots[static_cast<size_t>(k)].second;
        // Weights 0.2, 0.6, 0, 0 sum to 0.8 and become 0.75, 0.25, 0, 0. After the sort the empty
        // slots come last, so used ends at 2.
        v.boneWeights[k] = slots[static_cast<size_t>(k)].first / sum;
        if (slots[static_cast<size_t>(k)].first > 0) used = k + 1;
    }
    return std::max(used, 1);
}

}  // namespace

// Returns how many indices to draw and leaves the vertex array bound; 0 means there is nothing to
// draw. Uploading happens here, when the mesh's version or vertex count differs from what the GPU
// holds.
int BindMesh(const Mesh& m) {
    GpuHandle& h = Current(GpuAccess::Handle(m));
    const size_t nv = m.vertices.size();
    if (nv == 0 || m.triangles.size() < 3) return 0;
    // The vertex array remembers the attribute layout and the index buffer, so this setup runs
    // once per context and later calls only bind it.
    if (!h.vao) {
        glGenVertexArrays(1, &h.vao);
        glGenBuffers(1, &h.vbo);
        glGenBuffers(1, &h.ibo);
        glBindVertexArray(h.vao);
        glBindBuffer(GL_ARRAY_BUFFER, h.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, h.ibo);
        for (const VertexAttributeFormat& f : kGpuVertexFormat) {
            GLuint loc = static_cast<GLuint>(f.attribute);
            glEnableVertexAttribArray(loc);
            const void* off = reinterpret_cast<const void*>(f.offset);
            if (f.integer) glVertexAttribIPointer(loc, f.components, GL_UNSIGNED_SHORT, sizeof(GpuVertex), off);
            else glVertexAttribPointer(loc, f.components, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), off);
        }
    } else {
        glBindVertexArray(h.vao);
    }
    // For a mesh the handle's width field holds the vertex count.
    if (h.uploaded != m.version() || h.width != static_cast<int>(nv)) {
        std::vector<GpuVertex> verts(nv);
        // An array whose length differs from the vertices is ignored as a whole, giving zero
        // normals, default texture coordinates or white instead.
        const bool hasN = m.normals.size() == nv, hasUv = m.uv.size() == nv, hasC = m.colors.size() == nv;
        const bool skinned = m.isSkinned();
        int influences = 1;
        for (size_t i = 0; i < nv; ++i) {
            GpuVertex& v = verts[i];
            v.position[0] = m.vertices[i].x;
            v.position[1] = m.vertices[i].y;
            v.position[2] = m.vertices[i].z;
            Vector3 n = hasN ? m.normals[i] : Vector3{0, 0, 0};
            v.normal[0] = n.x;
            v.normal[1] = n.y;
            v.normal[2] = n.z;
            Vector2 t = hasUv ? m.uv[i] : Vector2{};
            v.uv[0] = t.x;
            v.uv[1] = t.y;
            Color c = hasC ? m.colors[i] : Color::White();
            v.color[0] = c.r;
            v.color[1] = c.g;
            v.color[2] = c.b;
            v.color[3] = c.a;
            influences = std::max(influences, SkinVertex(skinned ? &m.boneWeights[i] : nullptr, v));
        }
        // Indices that point past the vertices are dropped with their triangle.
        std::vector<GLuint> idx;
        idx.reserve(m.triangles.size());
        // Left-over indices at the end are skipped: of 7, only the triangles starting at 0 and 3
        // are used.
        for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
            int a = m.triangles[t], b = m.triangles[t + 1], c = m.triangles[t + 2];
            // Negative values are ruled out before the cast, which would turn them into huge
            // numbers.
            if (a < 0 || b < 0 || c < 0 || static_cast<size_t>(std::max({a, b, c})) >= nv) continue;
            idx.insert(idx.end(), {static_cast<GLuint>(a), static_cast<GLuint>(b), static_cast<GLuint>(c)});
        }
        // The vertex buffer must be bound again because a vertex array does not restore this
        // binding; the index buffer came back with it.
        glBindBuffer(GL_ARRAY_BUFFER, h.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(GpuVertex)), verts.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(GLuint)), idx.data(), GL_STATIC_DRAW);
        h.indexCount = static_cast<int>(idx.size());
        h.width = static_cast<int>(nv);
        h.influences = influences;
        h.uploaded = m.version();
    }
    return h.indexCount;
}

// The count is known once BindMesh has uploaded the mesh in this context. Before that the full
// number is returned, which suits any mesh, only with more blending work.
int SkinInfluences(const Mesh& m) {
    const GpuHandle& h = GpuAccess::Handle(m);
    return h.generation == S().generation && h.vao ? std::clamp(h.influences, 1, kBonesPerVertex) : kBonesPerVertex;
}

// --- Programs -------------------------------------------------------------

namespace {

// Returns 0 on failure, with the driver's message in log and the shader object already deleted.
GLuint Compile(GLenum stage, const std::string& src, std::string& log) {
    GLuint sh = glCreateShader(stage);
    const char* p = src.c_str();
    glShaderSource(sh, 1, &p, nullptr);
    glCompileShader(sh);
    GLint ok = 0;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048] = {0};
        glGetShaderInfoLog(sh, sizeof buf - 1, nullptr, buf);
        log = buf;
        glDeleteShader(sh);
        return 0;
    }
    return sh;
}

// --- Program binaries kept between runs --------------------------------------
//
// Compiling and linking a program costs llvmpipe milliseconds; a start that
// finds the program linked by the same driver from the same source last time
// loads its binary instead. A file that does not load (another driver, a
// damaged file) is compiled again and replaced.

Program Introspect(GLuint prog);

// FNV-1a: each byte is mixed in before the multiplication. Another start value gives a different
// hash of the same text, which BinaryPath uses for its second check.
uint64_t Fnv1a(const std::string& text, uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Fills from the right and keeps leading zeros, so 0x2f ends in 002f and every name has 16 digits.
std::string Hex(uint64_t v) {
    static const char* digits = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4) out[static_cast<size_t>(i)] = digits[v & 15];
    return out;
}

constexpr uint32_t kBinaryMagic = 0x4c50424eu;  // file layout version 1

// Written to disk as it lies in memory, so a change to the fields needs a new magic number, or
// older files would be misread.
struct BinaryHeader {
    uint32_t magic = kBinaryMagic;
    uint32_t format = 0;
    uint64_t check = 0;  // a second hash of driver and source, against a clash of names
    uint64_t length = 0;
};

// Asks the driver once per context and fills in the driver text at the same time. BinaryPath
// builds on that text, so this has to be called before it.
bool BinariesUsable() {
    State& s = S();
    if (s.binaryFormats < 0) {
        GLint n = 0;
        const int v = epoxy_gl_version();
        // Program binaries belong to OpenGL ES 3.0 and OpenGL 4.1; older desktop drivers may have
        // the extension. Elsewhere the query is left out and the count stays 0, which turns the
        // cache off.
        if (s.es ? v >= 30 : v >= 41 || epoxy_has_gl_extension("GL_ARB_get_program_binary"))
            glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &n);
        s.binaryFormats = n;
        auto str = [](GLenum e) {
            const char* v = reinterpret_cast<const char*>(glGetString(e));
            return std::string(v ? v : "");
        };
        s.driver = str(GL_VENDOR) + "|" + str(GL_RENDERER) + "|" + str(GL_VERSION) + "|" +
                   str(GL_SHADING_LANGUAGE_VERSION);
    }
    return s.binaryFormats > 0 && !ProgramCacheFolder().empty();
}

std::filesystem::path BinaryPath(const std::string& vs, const std::string& fs, uint64_t& check) {
    // The driver is part of the hashed text, so after a driver update the names differ and
    // programs are compiled anew. The separators keep text moved from one stage to the other from
    // giving the same whole.
    const std::string all = S().driver + "\n--\n" + vs + "\n--\n" + fs;
    check = Fnv1a(all, 0x84222325cbf29ce4ull);
    return std::filesystem::path(ProgramCacheFolder()) / (Hex(Fnv1a(all)) + ".bin");
}

// A program linked from the cached binary, or 0.
GLuint LoadBinary(const std::filesystem::path& file, uint64_t check) {
    std::ifstream in(file, std::ios::binary);
    BinaryHeader h;
    if (!in || !in.read(reinterpret_cast<char*>(&h), sizeof h)) return 0;
    // The header is checked before anything is allocated; a damaged length could otherwise ask for
    // any amount. The limit is 64 << 20, or 64 MiB.
    if (h.magic != kBinaryMagic || h.check != check || h.length == 0 || h.length > (64u << 20)) return 0;
    std::vector<char> data(static_cast<size_t>(h.length));
    if (!in.read(data.data(), static_cast<std::streamsize>(data.size()))) return 0;
    GLuint prog = glCreateProgram();
    glProgramBinary(prog, h.format, data.data(), static_cast<GLsizei>(data.size()));
    // The driver may refuse a binary whose file is intact, and only the link status tells.
    // Returning 0 makes GetProgram compile instead.
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        glDeleteProgram(prog);
        return 0;
    }
    return prog;
}

// Failures are silent, as the cache only saves time: the program in memory works regardless, and
// the next run compiles again.
void SaveBinary(GLuint prog, const std::filesystem::path& file, uint64_t check) {
    GLint length = 0;
    glGetProgramiv(prog, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::vector<char> data(static_cast<size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(prog, length, &written, &format, data.data());
    if (written <= 0) return;
    BinaryHeader h;
    h.format = format;
    h.check = check;
    h.length = static_cast<uint64_t>(written);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // Written beside and renamed: a start that stops half-way leaves no torn file.
    std::filesystem::path temp = file;
    // The process number keeps two games started together from writing into the same temporary
    // file.
    temp += ".part" + std::to_string(static_cast<unsigned long>(::getpid()));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(data.data(), written);
        if (!out) {
            out.close();
            std::filesystem::remove(temp, ec);
            return;
        }
    }
    // Renaming puts the finished file in place in one step, replacing an older one of that name.
    std::filesystem::rename(temp, file, ec);
    if (ec) std::filesystem::remove(temp, ec);
}

// The text put before a shader's source: the version, which GLSL wants first, then one macro per
// keyword.
std::string Header(const std::vector<std::string>& keywords, bool fragment) {
    std::string h = S().es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    (void)fragment;
    for (const std::string& k : keywords) {
        // The renderer's own settings: NAME=VALUE.
        if (auto eq = k.find('='); eq != std::string::npos && k.rfind("ENG_", 0) == 0) {
            // The value is taken as written and need not be a whole number.
            h += "#define " + k.substr(0, eq) + " " + k.substr(eq + 1) + "\n";
            continue;
        }
        // A keyword with a whole number, NAME=123, defines NAME as that number:
        // a variant per value, such as a loop length the compiler can unroll.
        if (auto eq = k.find('='); eq != std::string::npos) {
            std::string name = k.substr(0, eq), value = k.substr(eq + 1);
            // TAPS=12 becomes "#define TAPS 12", while TAPS=x or 2D=1 is left out. At most nine
            // digits are taken, so the number fits a 32-bit integer.
            bool ok = !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0])) && !value.empty() && value.size() < 10;
            for (char c : name) ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
            for (char c : value) ok = ok && std::isdigit(static_cast<unsigned char>(c));
            if (ok) h += "#define " + name + " " + value + "\n";
            continue;
        }
        // Keywords become macro names: only identifier characters pass.
        bool ok = !k.empty() && !std::isdigit(static_cast<unsigned char>(k[0]));
        for (char c : k) ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
        if (ok) h += "#define " + k + " 1\n";
    }
    // Restarts the numbering, so the driver's messages count lines in the shader's own source.
    return h + "#line 1\n";
}

}  // namespace

// The set sorts the names and removes duplicates. GetProgram joins them in this order, so the same
// keywords, switched on in any order, find the same program.
std::vector<std::string> KeywordsFor(const Material* m) {
    std::set<std::string> all;
    for (const std::string& k : Shader::globalKeywords()) all.insert(k);
    if (m)
        for (const std::string& k : m->shaderKeywords()) all.insert(k);
    return {all.begin(), all.end()};
}

// Looks in memory, then in the binary cache, then compiles. The result stays valid until the
// context changes, as map entries do not move. Null means the variant failed; the error was logged
// at the first attempt.
const Program* GetProgram(const std::string& key, const std::string& vertex, const std::string& fragment,
                          const std::vector<std::string>& keywords) {
    State& s = S();
    // Key "Lit" with keywords A and B becomes "Lit|A|B". The source is not part of it, so
    // different sources need different keys.
    std::string full = key;
    for (const std::string& k : keywords) full += "|" + k;
    auto it = s.programs.find(full);
    if (it != s.programs.end()) return &it->second;
    if (s.failedPrograms.count(full)) return nullptr;
    std::string log;
    const std::string vsText = Header(keywords, false) + vertex, fsText = Header(keywords, true) + fragment;
    const bool binaries = BinariesUsable();
    uint64_t check = 0;
    const std::filesystem::path binary = binaries ? BinaryPath(vsText, fsText, check) : std::filesystem::path();
    GLuint prog = binaries ? LoadBinary(binary, check) : 0;
    if (prog) {
        ++s.programsLoaded;
        return &(s.programs[full] = Introspect(prog));
    }
    GLuint vs = Compile(GL_VERTEX_SHADER, vsText, log);
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fsText, log) : 0;
    if (vs && fs) {
        prog = glCreateProgram();
        glAttachShader(prog, vs);
        glAttachShader(prog, fs);
        // The hint counts only when given before linking; it asks the driver to keep the binary
        // ready for SaveBinary.
        if (binaries) glProgramParameteri(prog, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
        glLinkProgram(prog);
        GLint ok = 0;
        glGetProgramiv(prog, GL_LINK_STATUS, &ok);
        if (!ok) {
            char buf[2048] = {0};
            glGetProgramInfoLog(prog, sizeof buf - 1, nullptr, buf);
            log = buf;
            glDeleteProgram(prog);
            prog = 0;
        }
    }
    // A linked program no longer needs its shaders; while still attached they are only marked, and
    // go when the program does.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!prog) {
        Log::Error("Shader \"" + key + "\" does not compile: " + log);
        s.failedPrograms.insert(full);
        return nullptr;
    }
    ++s.programsCompiled;
    if (binaries) SaveBinary(prog, binary, check);
    return &(s.programs[full] = Introspect(prog));
}

namespace {

// The uniforms of a linked program: the material's and the renderer's own.
Program Introspect(GLuint prog) {
    Program p;
    p.id = prog;
    // The sampler units below are set on the program in use. It remains in use when this returns.
    glUseProgram(prog);
    GLint count = 0;
    glGetProgramiv(prog, GL_ACTIVE_UNIFORMS, &count);
    std::vector<std::pair<std::string, std::pair<GLenum, GLint>>> samplers;
    int nextUnit = 0;
    for (GLint i = 0; i < count; ++i) {
        char name[256] = {0};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(prog, static_cast<GLuint>(i), sizeof name - 1, nullptr, &size, &type, name);
        std::string n = name;
        // GL reports an array as name[0]; without the brackets the name matches the material's
        // property.
        if (auto b = n.find('['); b != std::string::npos) n = n.substr(0, b);
        GLint loc = glGetUniformLocation(prog, name);
        // Built-in variables and uniforms without a location cannot be set from here.
        if (n.rfind("gl_", 0) == 0 || loc < 0) continue;
        if (n.rfind("eng_", 0) == 0) {
            p.engine[n] = loc;
            // Engine samplers eng_Tex0..7 sit on the unit of their number.
            if (type == GL_SAMPLER_2D && n.size() == 8 && std::isdigit(static_cast<unsigned char>(n[7]))) {
                int unit = n[7] - '0';
                glUniform1i(loc, unit);
                nextUnit = std::max(nextUnit, unit + 1);
            }
            continue;
        }
        if (type == GL_SAMPLER_2D) samplers.push_back({n, {type, loc}});
        else p.uniforms.push_back({n, type, loc, -1, std::max(1, static_cast<int>(size))});
    }
    // Uniforms come in no fixed order, so material samplers wait until every engine unit is known.
    // With eng_Tex0 and eng_Tex2 in use, they begin at unit 3.
    for (auto& [n, tl] : samplers) {
        // The unit is stored in the program, so ApplyMaterial later needs only to bind textures to
        // it.
        glUniform1i(tl.second, nextUnit);
        p.uniforms.push_back({n, tl.first, tl.second, nextUnit++});
    }
    return p;
}

}  // namespace

int programsCompiled() { return S().programsCompiled; }

namespace {
// Has a lock of its own, so the folder can be read and set independently of the drawing state.
struct CacheFolder {
    std::mutex lock;
    bool set = false;
    std::string path;
};
CacheFolder& Folder() {
    static CacheFolder f;
    return f;
}
}  // namespace

std::string ProgramCacheFolder() {
    CacheFolder& f = Folder();
    std::lock_guard<std::mutex> lock(f.lock);
    if (f.set) return f.path;
    // The environment is read once; even an empty answer is kept, and an empty folder means no
    // cache.
    f.set = true;
    if (const char* env = std::getenv("LUMORA_SHADER_CACHE")) f.path = env;  // empty: no cache
    else if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) f.path = std::string(xdg) + "/lumora/shaders";
    else if (const char* home = std::getenv("HOME"); home && *home) f.path = std::string(home) + "/.cache/lumora/shaders";
    return f.path;
}

// Replaces whatever the environment said, before or after it was read. It applies from the next
// program GetProgram has to build, and an empty folder turns the cache off.
void SetProgramCacheFolder(const std::string& folder) {
    CacheFolder& f = Folder();
    std::lock_guard<std::mutex> lock(f.lock);
    f.set = true;
    f.path = folder;
}
int programsLoadedFromCache() { return S().programsLoaded; }

// GL_TRUE has the matrix transposed on the way, from rows to the columns GLSL uses. A negative
// location means the shader does not use the uniform.
void SetMatrix(GLint loc, const Matrix4x4& m) {
    if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_TRUE, &m.m[0][0]);
}

// The program must already be in use, since uniforms go to the current one. Values come from the
// material, or from the global properties when m is null; mainTex and prevTex, when given, take
// the place of _MainTex and _PrevTex.
void ApplyMaterial(const Program& p, const Material* m, const Texture* mainTex, const Texture* prevTex) {
    auto texture = [&](const std::string& name) -> std::shared_ptr<Texture> {
        return m ? m->GetTexture(name) : Shader::GetGlobalTexture(name);
    };
    for (const UniformSlot& u : p.uniforms) {
        if (u.size > 1 && (u.type == GL_FLOAT || u.type == GL_FLOAT_VEC4)) {
            // Arrays: the material's or the global one, zero past its end.
            if (u.type == GL_FLOAT) {
                std::vector<float> v = m ? m->GetFloatArray(u.name) : Shader::GetGlobalFloatArray(u.name);
                // GL reads exactly u.size elements, so the list is cut or padded to that length
                // first.
                v.resize(static_cast<size_t>(u.size), 0.0f);
                glUniform1fv(u.location, u.size, v.data());
            } else {
                std::vector<Vector4> v = m ? m->GetVectorArray(u.name) : Shader::GetGlobalVectorArray(u.name);
                v.resize(static_cast<size_t>(u.size), Vector4{});
                // Passes the vectors as one run of floats, which needs Vector4 to be four floats
                // without padding.
                glUniform4fv(u.location, u.size, &v[0].x);
            }
            continue;
        }
        switch (u.type) {
            case GL_FLOAT:
                glUniform1f(u.location, m ? m->GetFloat(u.name) : Shader::GetGlobalFloat(u.name));
                break;
            case GL_INT:
                // Whole numbers are kept as float properties and cut to an integer here.
                glUniform1i(u.location, static_cast<int>(m ? m->GetFloat(u.name) : Shader::GetGlobalFloat(u.name)));
                break;
            case GL_FLOAT_VEC2:
            case GL_FLOAT_VEC3:
            case GL_FLOAT_VEC4: {
                Vector4 v;
                // A name ending in _TexelSize is computed from the texture it names: 200 by 100
                // pixels give (0.005, 0.01, 200, 100). It follows mainTex too, so it describes the
                // texture really bound.
                const std::string suffix = "_TexelSize";
                if (u.name.size() > suffix.size() && u.name.compare(u.name.size() - suffix.size(), suffix.size(), suffix) == 0) {
                    std::string tex = u.name.substr(0, u.name.size() - suffix.size());
                    // Keeps a looked-up texture alive while the plain pointer t is in use.
                    std::shared_ptr<Texture> owned;
                    const Texture* t = tex == "_MainTex" && mainTex ? mainTex : (owned = texture(tex)).get();
                    if (t && t->width() > 0 && t->height() > 0)
                        v = {1.0f / t->width(), 1.0f / t->height(), static_cast<float>(t->width()), static_cast<float>(t->height())};
                } else {
                    v = Material::PropertyVector(m, u.name);
                }
                if (u.type == GL_FLOAT_VEC2) glUniform2f(u.location, v.x, v.y);
                else if (u.type == GL_FLOAT_VEC3) glUniform3f(u.location, v.x, v.y, v.z);
                else glUniform4f(u.location, v.x, v.y, v.z, v.w);
                break;
            }
            case GL_SAMPLER_2D: {
                if (u.name == "_MainTex" && mainTex) {
                    BindTexture(mainTex, u.unit);
                } else if (u.name == "_PrevTex" && prevTex) {
                    BindTexture(prevTex, u.unit);
                } else {
                    auto t = texture(u.name);
                    BindTexture(t.get(), u.unit);
                }
                break;
            }
            default: break;
        }
    }
    // BindTexture left the last sampler's unit active; later code expects to start from unit 0.
    glActiveTexture(GL_TEXTURE0);
}

// The caller sets the program and target. The vertex stage makes its corners from gl_VertexID, so
// no buffers are needed, but a core context still wants a vertex array bound.
void DrawFullScreenTriangle() {
    State& s = S();
    if (!s.emptyVao) glGenVertexArrays(1, &s.emptyVao);
    glBindVertexArray(s.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    CountDraw();
}

// Vertices 0, 1 and 2 land on (-1, -1), (3, -1) and (-1, 3), which covers the target without a
// diagonal seam; v_uv runs from 0 to 1 across the visible part. The version line is missing
// because Header adds it.
const char* const kBlitVertex = R"(
out vec2 v_uv;
void main() {
    // One triangle over the whole target.
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    v_uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

}  // namespace Gpu
}  // namespace Engine
