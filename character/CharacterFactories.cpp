// Template readers of the fairy model's components. Bones and head points are
// given by name (the first object of that name under the model, hidden ones
// included); presets by resource path; asset references as {"Guid": id}.
#include "character/CharacterModel.h"
#include "character/CharacterPreviewTaker.h"
#include "character/ManagerMT.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/anim/Animator.h"
#include "engine/model/Template.h"
#include "engine/render/TextMesh.h"

namespace Project::App {

namespace {

using Engine::GameObject;
using Engine::TemplateContext;
using Engine::TemplateJson;

// An empty name, a context without a root and a name with no match all give null, so callers can
// treat a bad reference like an absent one.
GameObject* ByName(const TemplateContext& ctx, const std::string& name) {
    if (name.empty() || !ctx.root) return nullptr;
    auto found = Engine::SkinnedMeshRenderer::FindBonesByName(ctx.root->transform(), {name}, true);
    return found.empty() || !found[0] ? nullptr : found[0]->gameObject();
}

// Optional points such as headBack stay unset when the member is absent or not a string;
// SetJewelries and HeadY have a fallback for that.
GameObject* Point(const TemplateJson& f, const char* member, const TemplateContext& ctx) {
    auto it = f.find(member);
    return it != f.end() && it->is_string() ? ByName(ctx, it->get<std::string>()) : nullptr;
}

// An absent member, one that is not an object, and an object without "Guid" all yield an empty id.
std::string Guid(const TemplateJson& f, const char* member) {
    auto it = f.find(member);
    if (it == f.end() || !it->is_object()) return {};
    return it->value("Guid", std::string());
}

// Absent and non-string members give null without asking PresetAssets, so code using a preset has
// to check it first, as NailData::Likes does.
template <class T>
std::shared_ptr<T> PresetAt(const TemplateJson& f, const char* member) {
    auto it = f.find(member);
    if (it == f.end() || !it->is_string()) return nullptr;
    return PresetAssets::Require<T>(it->get<std::string>());
}

// Unlike Point, this goes through ResolveField. Null means either that the object did not resolve
// or that it has no component of type R.
template <class R>
R* RendererAt(const TemplateJson& f, const char* member, const TemplateContext& ctx) {
    GameObject* go = ctx.ResolveField(f, member);
    return go ? go->GetComponent<R>() : nullptr;
}

void ReadPart(SkinnedCharacterPart& part, const TemplateJson& f, const TemplateContext& ctx) {
    if (f.contains("boneNames")) part.boneNames = f["boneNames"].get<std::vector<std::string>>();
    part.rootBoneName = f.value("rootBoneName", std::string());
    // skin is written only when a renderer resolves. Otherwise it keeps its value, and Awake or
    // Apply looks for a renderer on the part's own object.
    if (auto* r = RendererAt<Engine::SkinnedMeshRenderer>(f, "renderer", ctx)) part.skin = r;
    for (auto* sub : ctx.ResolveComponents<SkinnedCharacterPart>(f, "SubPart")) part.SubPart.emplace_back(sub);
}

void ReadModel(CharacterModel& m, const TemplateJson& f, const TemplateContext& ctx) {
    // Without a "Model" member the template root serves as the model. A member that is present but
    // does not resolve leaves Model null, and the Animator is then taken from the root.
    m.Model = f.contains("Model") ? ctx.ResolveField(f, "Model") : ctx.root;
    m.Animator = (m.Model ? m.Model.get() : ctx.root)->GetComponent<Engine::Animator>();
    m.Render = RendererAt<Engine::Renderer>(f, "Render", ctx);
    if (auto it = f.find("Hairs"); it != f.end() && it->is_array())
        for (auto& h : *it) {
            // The order of this list matters: SetHair selects a style by its index here. Only
            // references are stored at this point; the style itself is built when it is first
            // chosen.
            HairsData hair;
            hair.Ref = PrefabRef(Guid(h, "Ref"));
            hair.Preview = SpriteRef(Guid(h, "Preview"));
            // A style that does not state IsDemo counts as a demo one.
            hair.IsDemo = h.value("IsDemo", true);
            hair.JewelriesPreset = PresetAt<JewelriesPreset>(h, "JewelriesPreset");
            m.Hairs.push_back(std::move(hair));
        }
    if (auto it = f.find("Nails"); it != f.end()) {
        m.Nails.Renderer = RendererAt<Engine::SkinnedMeshRenderer>(*it, "Renderer", ctx);
        m.Nails.ManicuresPreset = PresetAt<ManicurePreset>(*it, "ManicuresPreset");
        m.Nails.Preview = SpriteRef(Guid(*it, "Preview"));
        // The starting nail colour comes from the material the renderer already carries, so it
        // needs both the renderer and a material; without them CurrentMeshColor keeps its initial
        // value.
        if (m.Nails.Renderer && m.Nails.Renderer->sharedMaterial())
            m.Nails.CurrentMeshColor = m.Nails.Renderer->sharedMaterial()->color();
    }
    if (auto it = f.find("NailStickers"); it != f.end()) {
        m.NailStickers.Renderer = RendererAt<Engine::SkinnedMeshRenderer>(*it, "Renderer", ctx);
        m.NailStickers.MakeupPresets = PresetAt<MakeupPreset>(*it, "MakeupPresets");
        m.NailStickers.Preview = SpriteRef(Guid(*it, "Preview"));
    }
    // The four jewellery members share one layout. A missing member leaves its target untouched.
    auto jewels = [&](const char* member, JewelriesData& out) {
        if (auto it = f.find(member); it != f.end()) {
            out.JewelriesPreset = PresetAt<JewelriesPreset>(*it, "JewelriesPreset");
            out.Preview = SpriteRef(Guid(*it, "Preview"));
        }
    };
    jewels("JewelriesRing", m.JewelriesRing);
    jewels("JewelriesNecklace", m.JewelriesNecklace);
    jewels("JewelriesBracelet", m.JewelriesBracelet);
    jewels("NailDecor", m.NailDecor);
    if (auto it = f.find("JewelriesBones"); it != f.end() && it->is_array())
        for (auto& b : *it) {
            CharacterModel::JewelriesBone bone;
            // Type is mandatory, since at() throws when it is absent, while Bones may be left out.
            // The value is dumped back to text because the enum reader takes JSON text.
            bone.Type = Utils::JSON::Read<JewelryType>(b.at("Type").dump());
            // Names without a match are dropped, so a bone list can end up shorter than in the
            // template or empty. The entry is kept even then, and SetJewelries places nothing for
            // an empty list.
            for (auto& name : b.value("Bones", std::vector<std::string>()))
                if (GameObject* g = ByName(ctx, name)) bone.Bones.emplace_back(g);
            m.JewelriesBones.push_back(std::move(bone));
        }
    m.headTop = Point(f, "headTop", ctx);
    m.headBottom = Point(f, "headBottom", ctx);
    m.headCenter = Point(f, "headCenter", ctx);
    m.headBack = Point(f, "headBack", ctx);
    m.RightHandCameraTarget = Point(f, "RightHandCameraTarget", ctx);
    m.LeftHandCameraTarget = Point(f, "LeftHandCameraTarget", ctx);
    // Without a label object NickName stays unset, and SetNickName then only logs.
    if (GameObject* label = Point(f, "NickName", ctx)) m.NickName = label->GetComponent<Engine::TextMesh>();
    m.Preset = PresetAt<ModelPreset>(f, "Preset");
}

void ReadMakeup(ManagerMT& mt, const TemplateJson& f, const TemplateContext&) {
    if (auto it = f.find("Makeups"); it != f.end() && it->is_array())
        for (auto& entry : *it) {
            MakeupState state;
            state.Preset = PresetAt<MakeupPreset>(entry, "Preset");
            // The state's type follows its preset. An entry whose preset is null is still added,
            // which keeps the positions in Makeups equal to those in the template.
            if (state.Preset) state.Type = state.Preset->Type;
            mt.Makeups.push_back(std::move(state));
        }
    mt.Test = f.value("Test", false);
    // The texture is created only when the template describes one; a missing width or height
    // counts as 512.
    if (auto it = f.find("RenderTexture"); it != f.end() && it->is_object())
        mt.m_customRenderTexture =
            std::make_shared<Engine::CustomRenderTexture>(it->value("width", 512), it->value("height", 512));
}

void ReadPreviewTaker(CharacterPreviewTaker& taker, const TemplateJson& f, const TemplateContext& ctx) {
    if (GameObject* cam = Point(f, "renderCamera", ctx)) taker.renderCamera = cam->GetComponent<Engine::Camera>();
}

}  // namespace

void CharacterModel::RegisterFactories() {
    // One name stands for all four: they are registered together, so finding the first means the
    // rest are there too and a repeated call changes nothing.
    if (Engine::ComponentFactories::Has("CharacterModel")) return;
    Engine::ComponentFactories::Register<CharacterModel>("CharacterModel", &ReadModel);
    Engine::ComponentFactories::Register<SkinnedCharacterPart>("SkinnedCharacterPart", &ReadPart);
    Engine::ComponentFactories::Register<ManagerMT>("ManagerMT", &ReadMakeup);
    Engine::ComponentFactories::Register<CharacterPreviewTaker>("CharacterPreviewTaker", &ReadPreviewTaker);
}

}  // namespace Project::App
