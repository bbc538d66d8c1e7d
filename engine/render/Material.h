#pragma once
// Shaders by name and materials holding shader properties and keywords.
// A shader's passes (for blits and custom render textures) are GLSL
// fragment stages run on the GPU; a pass may instead be a function over the
// CPU copies of the pictures, for tests and tools (slow: it reads back).
// Materials on meshes draw with the shader's own GLSL when it has some, else
// with the built-in lit or unlit program that its name asks for.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/render/Texture.h"

namespace Engine {

class Material;

// What a CPU pass sees: the picture it reads (may be null), the target it
// writes and the material with its properties. `previous` holds the target's
// contents from before the pass, for passes that blend over themselves.
struct ShaderPassContext {
    const Texture* source = nullptr;
    RenderTexture* dest = nullptr;
    const Material* material = nullptr;
    const Texture* previous = nullptr;
};
using ShaderPass = std::function<void(const ShaderPassContext&)>;

class Shader : public Asset {
public:
    explicit Shader(std::string shaderName) { name = std::move(shaderName); }

    // The shader of that name; unknown names are made on first use, so that
    // mesh shading can follow the name ("Unlit/..." draws without light).
    static std::shared_ptr<Shader> Find(const std::string& name);
    static bool IsRegistered(const std::string& name);
    // Named passes; pass indices count from 0. A GLSL pass is the body of a
    // fragment stage: it reads `in vec2 v_uv` (0..1 over the target, from
    // the bottom left), the blit's source as `uniform sampler2D _MainTex`,
    // the target's previous contents as `_PrevTex` when it declares it, any
    // material property or global by its name (`<texture>_TexelSize` is
    // (1/w, 1/h, w, h)), the keywords as #defines, and writes `out vec4 fragColor`.
    static void RegisterPass(const std::string& shaderName, int pass, ShaderPass fn);
    static void RegisterPass(const std::string& shaderName, int pass, std::string glslFragment);
    // Own GLSL for meshes drawn with this shader: vertex and fragment bodies
    // (see BuiltinShaders.h for the inputs and engine uniforms they get).
    static void RegisterProgram(const std::string& shaderName, std::string vertex, std::string fragment);

    int passCount() const { return static_cast<int>(passes_.size()); }
    // The CPU function of a pass, null for a GLSL pass.
    const ShaderPass* GetPass(int pass) const;
    // The GLSL of a pass, empty for a CPU pass.
    const std::string& GetPassGlsl(int pass) const;
    const std::string& vertexGlsl() const { return vertex_; }
    const std::string& fragmentGlsl() const { return fragment_; }
    bool isUnlit() const;
    bool isTransparent() const;

    // Globals every material falls back to.
    static void SetGlobalFloat(const std::string& name, float v);
    static void SetGlobalColor(const std::string& name, Color c);
    static void SetGlobalVector(const std::string& name, Vector4 v);
    static void SetGlobalTexture(const std::string& name, std::shared_ptr<Texture> t);
    static float GetGlobalFloat(const std::string& name);
    static Color GetGlobalColor(const std::string& name);
    static Vector4 GetGlobalVector(const std::string& name);
    static std::shared_ptr<Texture> GetGlobalTexture(const std::string& name);
    static void SetGlobalInt(const std::string& name, int v) { SetGlobalFloat(name, static_cast<float>(v)); }
    static int GetGlobalInt(const std::string& name) { return static_cast<int>(GetGlobalFloat(name)); }
    // Arrays for `uniform float name[N]` / `uniform vec4 name[N]`: shorter
    // arrays leave the rest zero, longer ones are cut to N.
    static void SetGlobalFloatArray(const std::string& name, std::vector<float> values);
    static void SetGlobalVectorArray(const std::string& name, std::vector<Vector4> values);
    static std::vector<float> GetGlobalFloatArray(const std::string& name);
    static std::vector<Vector4> GetGlobalVectorArray(const std::string& name);
    static void EnableKeyword(const std::string& keyword);
    static void DisableKeyword(const std::string& keyword);
    static bool IsKeywordEnabled(const std::string& keyword);
    static std::vector<std::string> globalKeywords();
    // Raised by every change of a global property or keyword.
    static uint64_t globalsVersion();
    // Folds the versions of the global textures' pictures into a hash.
    static uint64_t HashGlobalTextures(uint64_t hash);

    static void ResetAll();  // forgets passes registered by tests and globals

private:
    struct Pass {
        ShaderPass cpu;
        std::string glsl;
    };
    std::vector<Pass> passes_;
    std::string vertex_, fragment_;
};

class Material : public Asset {
public:
    explicit Material(std::shared_ptr<Shader> shader);
    explicit Material(const std::string& shaderName) : Material(Shader::Find(shaderName)) {}
    // A copy with the same shader, properties and keywords.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    std::shared_ptr<Shader> shader;
    int renderQueue = -1;

    bool HasProperty(const std::string& name) const;
    void SetFloat(const std::string& name, float v) { floats_[name] = v, ++version_; }
    void SetInt(const std::string& name, int v) { floats_[name] = static_cast<float>(v), ++version_; }
    void SetColor(const std::string& name, Color c) { colors_[name] = c, ++version_; }
    void SetVector(const std::string& name, Vector4 v) { vectors_[name] = v, ++version_; }
    void SetTexture(const std::string& name, std::shared_ptr<Texture> t) { textures_[name] = std::move(t), ++version_; }
    void SetFloatArray(const std::string& name, std::vector<float> v) { floatArrays_[name] = std::move(v), ++version_; }
    void SetVectorArray(const std::string& name, std::vector<Vector4> v) { vectorArrays_[name] = std::move(v), ++version_; }
    // Missing arrays read the shader globals, then empty.
    std::vector<float> GetFloatArray(const std::string& name) const;
    std::vector<Vector4> GetVectorArray(const std::string& name) const;
    // Missing properties read the shader globals, then zero (white for colours).
    float GetFloat(const std::string& name) const;
    int GetInt(const std::string& name) const { return static_cast<int>(GetFloat(name)); }
    Color GetColor(const std::string& name) const;
    Vector4 GetVector(const std::string& name) const;
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    std::vector<std::string> GetTexturePropertyNames() const;

    // "_Color" and "_MainTex", the properties most shaders share.
    Color color() const { return GetColor("_Color"); }
    void set_color(Color c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void set_mainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

    void EnableKeyword(const std::string& k) { keywords_.insert(k), ++version_; }
    void DisableKeyword(const std::string& k) { keywords_.erase(k), ++version_; }
    bool IsKeywordEnabled(const std::string& k) const { return keywords_.count(k) > 0 || Shader::IsKeywordEnabled(k); }
    std::vector<std::string> shaderKeywords() const { return {keywords_.begin(), keywords_.end()}; }
    // Enables "NAME=value" (the shader sees NAME defined as the number) in
    // place of any other value of NAME: a variant per value.
    void SetNumberKeyword(const std::string& name, int value);
    void CopyPropertiesFromMaterial(const Material& other);

    // A vector property for the GPU: the material's colour or vector of that
    // name, else the global one, else white for names with "Color" in them
    // and zero for others. Without a material, globals only.
    static Vector4 PropertyVector(const Material* m, const std::string& name);
    // Raised by every change of a property or keyword; with the pictures'
    // own versions it tells whether a frame would draw the same again.
    uint64_t version() const { return version_; }
    // The textures the material sets itself.
    const std::map<std::string, std::shared_ptr<Texture>>& textures() const { return textures_; }

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, Vector4> vectors_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::map<std::string, std::vector<float>> floatArrays_;
    std::map<std::string, std::vector<Vector4>> vectorArrays_;
    std::set<std::string> keywords_;
    uint64_t version_ = 0;
};

}  // namespace Engine
