/*
 * Keeps one program-wide table of named shaders, global values and keywords, and gives each
 * material its own values laid over it. A material getter looks in the material's map of that kind
 * first, then asks the matching Shader global getter, which ends in a default. Setting a value or
 * keyword raises a counter, the table's or the material's, so a reader can compare numbers to see
 * that something changed. Registration goes through Shader::Find, so it may come before or after
 * the first material that uses the name.
 */
#include "engine/render/Material.h"

namespace Engine {

namespace {
// Each kind of value has its own map, so one name can hold a float and a colour at the same time.
struct Globals {
    std::map<std::string, std::shared_ptr<Shader>> shaders;
    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;
    std::map<std::string, Vector4> vectors;
    std::map<std::string, std::shared_ptr<Texture>> textures;
    std::map<std::string, std::vector<float>> floatArrays;
    std::map<std::string, std::vector<Vector4>> vectorArrays;
    std::set<std::string> keywords;
    uint64_t version = 0;
};
// Built on the first call, so static initialisers elsewhere can register shaders whatever order
// they run in. Nothing here locks.
Globals& G() {
    static Globals g;
    return g;
}
bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
}  // namespace

// Equal names share one object, so a pass registered later also reaches materials that already
// hold the shader.
std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    auto& m = G().shaders;
    auto it = m.find(name);
    if (it != m.end()) return it->second;
    auto s = std::make_shared<Shader>(name);
    m[name] = s;
    return s;
}

// Also true for a name that only Find has seen, even if it has no passes.
bool Shader::IsRegistered(const std::string& name) { return G().shaders.count(name) > 0; }

void Shader::RegisterPass(const std::string& shaderName, int pass, ShaderPass fn) {
    if (pass < 0) return;
    auto s = Find(shaderName);
    // Passes may arrive in any order: registering pass 2 first makes three slots, with 0 and 1
    // left empty.
    if (static_cast<int>(s->passes_.size()) <= pass) s->passes_.resize(pass + 1);
    s->passes_[pass] = {std::move(fn), {}};
}

void Shader::RegisterPass(const std::string& shaderName, int pass, std::string glsl) {
    if (pass < 0) return;
    auto s = Find(shaderName);
    if (static_cast<int>(s->passes_.size()) <= pass) s->passes_.resize(pass + 1);
    // The null function makes GetPass return null, which marks the pass as GLSL.
    s->passes_[pass] = {nullptr, std::move(glsl)};
}

void Shader::RegisterProgram(const std::string& shaderName, std::string vertex, std::string fragment) {
    auto s = Find(shaderName);
    s->vertex_ = std::move(vertex);
    s->fragment_ = std::move(fragment);
}

// The pointer leads into passes_, so a later RegisterPass that grows the list leaves it dangling.
const ShaderPass* Shader::GetPass(int pass) const {
    if (pass < 0 || pass >= passCount() || !passes_[pass].cpu) return nullptr;
    return &passes_[pass].cpu;
}

const std::string& Shader::GetPassGlsl(int pass) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    if (pass < 0 || pass >= passCount()) return none;
    return passes_[pass].glsl;
}

std::vector<std::string> Shader::globalKeywords() { return {G().keywords.begin(), G().keywords.end()}; }

// The text may stand anywhere in the name, and case counts. "Sprites/Default" is both unlit and
// transparent.
bool Shader::isUnlit() const { return Contains(name, "Unlit") || Contains(name, "UI/") || Contains(name, "Sprites/"); }
bool Shader::isTransparent() const { return Contains(name, "Transparent") || Contains(name, "Sprites/"); }

void Shader::SetGlobalFloat(const std::string& n, float v) { G().floats[n] = v, ++G().version; }
void Shader::SetGlobalColor(const std::string& n, Color c) { G().colors[n] = c, ++G().version; }
void Shader::SetGlobalVector(const std::string& n, Vector4 v) { G().vectors[n] = v, ++G().version; }
void Shader::SetGlobalTexture(const std::string& n, std::shared_ptr<Texture> t) { G().textures[n] = std::move(t), ++G().version; }
uint64_t Shader::globalsVersion() { return G().version; }
// globalsVersion stays put when a picture is redrawn in place, so the pictures' own versions are
// folded in here. The map's name order keeps the result repeatable, and a null texture counts as
// 0.
uint64_t Shader::HashGlobalTextures(uint64_t h) {
    for (auto& [n, t] : G().textures) h = (h ^ (t ? t->version() : 0)) * 1099511628211ull;
    return h;
}
float Shader::GetGlobalFloat(const std::string& n) {
    auto it = G().floats.find(n);
    return it != G().floats.end() ? it->second : 0.0f;
}
Color Shader::GetGlobalColor(const std::string& n) {
    auto it = G().colors.find(n);
    return it != G().colors.end() ? it->second : Color::White();
}
Vector4 Shader::GetGlobalVector(const std::string& n) {
    auto it = G().vectors.find(n);
    return it != G().vectors.end() ? it->second : Vector4{};
}
std::shared_ptr<Texture> Shader::GetGlobalTexture(const std::string& n) {
    auto it = G().textures.find(n);
    return it != G().textures.end() ? it->second : nullptr;
}
void Shader::SetGlobalFloatArray(const std::string& n, std::vector<float> v) { G().floatArrays[n] = std::move(v), ++G().version; }
void Shader::SetGlobalVectorArray(const std::string& n, std::vector<Vector4> v) { G().vectorArrays[n] = std::move(v), ++G().version; }
std::vector<float> Shader::GetGlobalFloatArray(const std::string& n) {
    auto it = G().floatArrays.find(n);
    return it != G().floatArrays.end() ? it->second : std::vector<float>{};
}
std::vector<Vector4> Shader::GetGlobalVectorArray(const std::string& n) {
    auto it = G().vectorArrays.find(n);
    return it != G().vectorArrays.end() ? it->second : std::vector<Vector4>{};
}
// Raises the version even if the keyword was already on.
void Shader::EnableKeyword(const std::string& k) { G().keywords.insert(k), ++G().version; }
void Shader::DisableKeyword(const std::string& k) { G().keywords.erase(k), ++G().version; }
bool Shader::IsKeywordEnabled(const std::string& k) { return G().keywords.count(k) > 0; }
void Shader::ResetAll() {
    uint64_t v = G().version;
    G() = Globals{};
    // The count goes on from its old value: 7 becomes 8, not 0, so a remembered version cannot
    // match the emptied table.
    G().version = v + 1;
}

Material::Material(std::shared_ptr<Shader> s) : shader(s ? std::move(s) : Shader::Find("Standard")) {
    name = "New Material";
}

// Copies the value maps but shares the shader and the textures. A new field has to be added here
// by hand, and in CopyPropertiesFromMaterial if it is a property.
Material::Material(const Material& o)
    : Asset(o),
      shader(o.shader),
      renderQueue(o.renderQueue),
      floats_(o.floats_),
      colors_(o.colors_),
      vectors_(o.vectors_),
      textures_(o.textures_),
      floatArrays_(o.floatArrays_),
      vectorArrays_(o.vectorArrays_),
      keywords_(o.keywords_),
      version_(o.version_ + 1) {}

// Looks at the material's own values only, so a getter may still find a global when this is false.
bool Material::HasProperty(const std::string& n) const {
    return floats_.count(n) || colors_.count(n) || vectors_.count(n) || textures_.count(n) || floatArrays_.count(n) ||
           vectorArrays_.count(n);
}

std::vector<float> Material::GetFloatArray(const std::string& n) const {
    auto it = floatArrays_.find(n);
    return it != floatArrays_.end() ? it->second : Shader::GetGlobalFloatArray(n);
}
std::vector<Vector4> Material::GetVectorArray(const std::string& n) const {
    auto it = vectorArrays_.find(n);
    return it != vectorArrays_.end() ? it->second : Shader::GetGlobalVectorArray(n);
}

// An own value hides the global one even when it is 0.
float Material::GetFloat(const std::string& n) const {
    auto it = floats_.find(n);
    return it != floats_.end() ? it->second : Shader::GetGlobalFloat(n);
}
Color Material::GetColor(const std::string& n) const {
    auto it = colors_.find(n);
    return it != colors_.end() ? it->second : Shader::GetGlobalColor(n);
}
Vector4 Material::GetVector(const std::string& n) const {
    auto it = vectors_.find(n);
    return it != vectors_.end() ? it->second : Shader::GetGlobalVector(n);
}
std::shared_ptr<Texture> Material::GetTexture(const std::string& n) const {
    auto it = textures_.find(n);
    // A texture set to null on the material also hides the global one.
    return it != textures_.end() ? it->second : Shader::GetGlobalTexture(n);
}
std::vector<std::string> Material::GetTexturePropertyNames() const {
    std::vector<std::string> out;
    for (auto& [k, v] : textures_) out.push_back(k);
    return out;
}

// Tries colours before vectors and the material before the globals, so unlike GetVector it also
// finds a name set as a colour.
Vector4 Material::PropertyVector(const Material* m, const std::string& n) {
    auto fromColor = [](Color c) { return Vector4{c.r, c.g, c.b, c.a}; };
    if (m) {
        if (auto it = m->colors_.find(n); it != m->colors_.end()) return fromColor(it->second);
        if (auto it = m->vectors_.find(n); it != m->vectors_.end()) return it->second;
    }
    if (auto it = G().colors.find(n); it != G().colors.end()) return fromColor(it->second);
    if (auto it = G().vectors.find(n); it != G().vectors.end()) return it->second;
    if (Contains(n, "Color")) return {1, 1, 1, 1};
    return {};
}

// The shader, render queue and name stay as they are.
void Material::CopyPropertiesFromMaterial(const Material& o) {
    floats_ = o.floats_;
    colors_ = o.colors_;
    vectors_ = o.vectors_;
    textures_ = o.textures_;
    floatArrays_ = o.floatArrays_;
    vectorArrays_ = o.vectorArrays_;
    keywords_ = o.keywords_;
    ++version_;
}

void Material::SetNumberKeyword(const std::string& name, int value) {
    // The "=" belongs to the prefix, so setting MODE to 2 drops "MODE=1" but keeps "MODE_FAST".
    const std::string prefix = name + "=", keyword = prefix + std::to_string(value);
    bool changed = false;
    for (auto it = keywords_.begin(); it != keywords_.end();)
        if (it->rfind(prefix, 0) == 0 && *it != keyword) it = keywords_.erase(it), changed = true;
        else ++it;
    // The insert stands first because || would skip it once a removal had set changed.
    changed = keywords_.insert(keyword).second || changed;
    // Setting the same value again leaves the version alone, so it does not look like a change.
    if (changed) ++version_;
}

}  // namespace Engine
