#pragma once
// The OpenGL side of the renderer: one context (the window's, or an
// off-screen one made on first use), GL objects behind textures, render
// targets and meshes, programs with keyword variants, and read-back.
// Everything here runs on the main thread; only Release may be called from
// any thread (a texture dropped by a worker), and it defers the deletion.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Matrix4x4.h"

namespace Engine {

class Texture;
class RenderTexture;
class Material;
class Mesh;

// GL names a texture, target or mesh owns. A copy of the owner makes its own
// objects, so copying one never shares (or double-deletes) them.
struct GpuHandle {
    unsigned texture = 0, framebuffer = 0, depth = 0;  // textures and targets
    unsigned vao = 0, vbo = 0, ibo = 0;                // meshes
    uint64_t generation = 0;                           // the context they belong to
    uint64_t uploaded = ~uint64_t{0};                  // owner's version last sent
    int width = 0, height = 0, filter = -1, indexCount = 0;
    int influences = 4;                                // meshes: bone slots with weight
    GpuHandle() = default;
    GpuHandle(const GpuHandle&) {}
    GpuHandle& operator=(const GpuHandle&) { return *this; }
};

namespace Gpu {

// Makes the context current, creating an off-screen one when no window has
// one. False (said once in the log) when no context can be made at all.
bool Ensure();
// Why Ensure failed, empty when it did not.
std::string lastError();
// "OpenGL <version> on <renderer>", for the log and bug reports.
std::string Describe();
// Whether a context of any kind is live now (without making one).
bool HasContext();
// Adopts the window's context (made by the window code, current on this
// thread). Every GL object of an earlier context is forgotten; owners make
// new ones on next use.
void AdoptWindowContext(void* sdlWindow, void* glContext);
// Drops the context (off-screen or adopted) and forgets every GL object.
void Shutdown();
// Called with the context current before the window's context goes away.
void ForgetWindowContext();

// Where linked programs are kept between runs, keyed by the driver and the
// source, so that a second start compiles nothing: $LUMORA_SHADER_CACHE when
// set (empty turns the cache off), else the user's cache folder.
std::string ProgramCacheFolder();
void SetProgramCacheFolder(const std::string& folder);
// Programs this process compiled from source, and loaded from that folder.
int programsCompiled();
int programsLoadedFromCache();

// Frees a handle's objects (deferred to the next GL call on the main thread).
void Release(GpuHandle& h);

// Waits until the GPU has carried out everything asked of it (benchmarks).
void Finish();

// A mark after everything asked of the GPU so far, sent on its way: whether
// the GPU has got there can be asked each frame without waiting. 0 without a context.
uint64_t InsertFence();
// True once the GPU has passed the mark (also for 0, or a mark of a lost context).
bool FenceSignaled(uint64_t fence);
void DeleteFence(uint64_t fence);

// Draw calls since the last reset (the frame counts them for benchmarks).
int drawCalls();
void ResetDrawCalls();
void CountDraw();
// Counts a draw of that many triangles. A software GPU (llvmpipe) starts
// rasterising only when its commands are flushed: a frame of many triangles
// is flushed every few thousand, so its rasteriser threads draw the first
// objects while this thread still sends the rest.
void CountDraw(int triangles);

}  // namespace Gpu
}  // namespace Engine
