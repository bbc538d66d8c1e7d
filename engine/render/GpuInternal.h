#pragma once
// GL-level helpers shared by the renderer's own files (cameras, blits, UI
// batches). Game code never includes this.
#include <epoxy/gl.h>

#include <map>
#include <string>
#include <vector>

#include "engine/render/Gpu.h"

namespace Engine {

class Shader;

namespace Gpu {

uint64_t generation();

// Binds the texture (uploaded first when its pixels changed) to a unit; a
// null texture binds white.
void BindTexture(const Texture* t, int unit);
// Binds the target's framebuffer (made on first use, CPU edits sent first)
// and sets the viewport to all of it. False without a context.
bool BindTarget(RenderTexture& rt);
// The target was drawn into: its CPU copy is stale until read back.
void MarkRendered(RenderTexture& rt);
// Reads the target's pixels, rows top to bottom.
void ReadBack(const RenderTexture& rt, std::vector<Color32>& out);
// A region (x, y from the bottom left), rows top to bottom; false when the target was never drawn.
bool ReadBackRegion(const RenderTexture& rt, int x, int y, int w, int h, std::vector<Color32>& out);
// The depth (0..1) drawn at pixel (x, y from the bottom) of the target; 1
// where it has no depth or the driver cannot read it.
float ReadDepth(RenderTexture& rt, int x, int y);
// Clears colour and/or depth of the bound target inside the pixel box
// (x, y from the bottom).
void ClearBox(int x, int y, int w, int h, bool color, bool depth, Color background);

// Binds the mesh's vertex array, uploading it when it changed; the index count, 0 when nothing to draw.
int BindMesh(const Mesh& m);
// How many bone slots carry weight in the mesh as uploaded (1..4; 4 before
// its first upload): the vertex stage blends only those.
int SkinInfluences(const Mesh& m);

struct UniformSlot {
    std::string name;
    GLenum type;
    GLint location;
    int unit;  // samplers only
    int size = 1;  // elements of an array uniform
};

struct Program {
    GLuint id = 0;
    std::vector<UniformSlot> uniforms;  // those a material may set
    std::map<std::string, GLint> engine;  // eng_* uniforms set by the renderer
    GLint Loc(const std::string& name) const {
        auto it = engine.find(name);
        return it == engine.end() ? -1 : it->second;
    }
};

// A program from vertex and fragment bodies with the keywords as #defines;
// compiled once per (key, keywords) and cached. Null (logged once) when it
// does not compile.
const Program* GetProgram(const std::string& key, const std::string& vertex, const std::string& fragment,
                          const std::vector<std::string>& keywords);
// Keywords in effect for a material: its own and the global ones, sorted.
std::vector<std::string> KeywordsFor(const Material* m);
// Sets every uniform the program reads from the material (falling back to
// the globals); textures from the first free unit on. `mainTex` overrides
// "_MainTex" (blit sources).
// "_PrevTex" is the target's previous contents for blits.
void ApplyMaterial(const Program& p, const Material* m, const Texture* mainTex = nullptr, const Texture* prevTex = nullptr);

void SetMatrix(GLint loc, const Matrix4x4& m);

// The full-screen triangle's vertex array (no attributes).
void DrawFullScreenTriangle();

// The vertex stage of blits: v_uv over the target, 0..1 from the bottom left.
extern const char* const kBlitVertex;

}  // namespace Gpu
}  // namespace Engine
