/*
 * Teaches the template loader how to fill the world events' components from JSON. Each
 * registration pairs a component name used in the data with a reader that copies plain values and
 * resolves references to other components through the template context. Small helpers handle
 * optional values and lists, and effects share a longer reader that also adds the parts they need.
 * RegisterEventFactories finishes by registering the popup templates and setting the room's hook,
 * so it has to run before templates with these components are loaded.
 */
#include "world/EventFactories.h"

#include <stdexcept>
#include <string>

#include "core/SoundController.h"
#include "core/popups/PopupManager.h"
#include "core/presets/PresetAsset.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/audio/AudioSource.h"
#include "engine/model/LODGroup.h"
#include "engine/model/Template.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "world/ColorRestorationEventController.h"
#include "world/Event2Controller.h"
#include "world/EventPopups.h"
#include "world/GrumvokController.h"
#include "world/HuePreset.h"
#include "world/MiniGameTrigger.h"
#include "world/RestoreObjectsByEvent.h"
#include "world/RoomController.h"
#include "world/WorldEffects.h"
#include "world/YselleHouseEventController.h"

namespace Project::App {

namespace {

using Engine::ComponentFactories;
using Engine::TemplateContext;
using Engine::TemplateJson;

// A field that is absent or null leaves out untouched, so the default set in the component's class
// stays in force.
template <class T>
void Read(const TemplateJson& f, const char* name, T& out) {
    if (f.contains(name) && !f[name].is_null()) out = f[name].get<T>();
}

// Keeps the order in which the context returns the components. Event2Controller depends on it,
// because its markers pick groups from DisableQueue by position.
template <class T>
std::vector<Engine::Ref<T>> Refs(const TemplateContext& ctx, const TemplateJson& f, const char* name) {
    std::vector<Engine::Ref<T>> out;
    for (T* c : ctx.ResolveComponents<T>(f, name)) out.emplace_back(c);
    return out;
}

std::vector<Engine::Ref<Engine::GameObject>> Objects(const TemplateContext& ctx, const TemplateJson& f, const char* name) {
    std::vector<Engine::Ref<Engine::GameObject>> out;
    for (Engine::GameObject* g : ctx.ResolveList(f, name)) out.emplace_back(g);
    return out;
}

// The steps build on each other: the clip is loaded first because it decides whether a source must
// be made, and Collect comes after all parts are in place.
void ReadEffect(EffectController& fx, const TemplateJson& f, const TemplateContext& ctx) {
    fx.effect = ctx.ResolveComponent<Engine::ParticleSystem>(f, "effect");
    fx.source = ctx.ResolveComponent<Engine::AudioSource>(f, "source");
    if (f.contains("clip") && f["clip"].is_string()) {
        std::string path = f["clip"].get<std::string>();
        // A clip that can't be loaded only gives a warning. The effect then stays silent, and no
        // source is added for it.
        fx.clip = Engine::Resources::Load<Engine::AudioClip>(path);
        if (!fx.clip) Engine::Log::Warning("EffectController: no sound at " + path);
    }
    // A sound needs a source to play on: one on the effect's object, at the sound volume.
    if (fx.clip && !fx.source) fx.source = SoundController::AddRoutedSource(*fx.gameObject(), "Sound");
    // Particles are drawn by a renderer beside their system.
    if (auto* ps = fx.effect.get(); ps && !ps->GetComponent<Engine::ParticleSystemRenderer>())
        ps->gameObject()->AddComponent<Engine::ParticleSystemRenderer>();
    // Runs last so that it works on the final state, including a source or a particle renderer
    // added just above.
    fx.Collect();
}

}  // namespace

// The strings given to Register are the names that the template data uses, so renaming one here
// means renaming it in the data as well.
void RegisterEventFactories() {
    ComponentFactories::Register<EffectController>("EffectController", ReadEffect);
    ComponentFactories::Register<ColorRestorationEventController>(
        "ColorRestorationEventController",
        [](ColorRestorationEventController& c, const TemplateJson& f, const TemplateContext& ctx) {
            if (f.contains("HuePresetAsset") && f["HuePresetAsset"].is_string())
                c.HuePresetAsset = PresetAssets::Load<HuePreset>(f["HuePresetAsset"].get<std::string>());
            Read(f, "DelayTimeComplete", c.DelayTimeComplete);
            c.RestoreColorFx = ctx.ResolveComponent<EffectController>(f, "RestoreColorFx");
            c.GrumvokPreloader = ctx.ResolveComponent<GrumvokPreloader>(f, "GrumvokPreloader");
            // Cleared first so that reading the data replaces the groups rather than adding to
            // them.
            c.objects.clear();
            if (f.contains("objects") && f["objects"].is_array())
                for (auto& item : f["objects"]) {
                    // One named group of mesh renderers. An item without an editorName keeps the
                    // default name, and its renderers are still read.
                    ColorRestorationEventController::itemObjects o;
                    Read(item, "editorName", o.editorName);
                    o.objects = Refs<Engine::MeshRenderer>(ctx, item, "objects");
                    c.objects.push_back(std::move(o));
                }
        });
    ComponentFactories::Register<GrumvokPreloader>("GrumvokPreloader",
                                                   [](GrumvokPreloader& p, const TemplateJson& f, const TemplateContext&) {
                                                       // The reference is a nested object in the data, of
                                                       // which only the Guid is taken; any other shape
                                                       // leaves grumvokRef as it was.
                                                       if (f.contains("grumvokRef") && f["grumvokRef"].is_object())
                                                           Read(f["grumvokRef"], "Guid", p.grumvokRef.Guid);
                                                   });
    ComponentFactories::Register<GrumvokController>(
        "GrumvokController", [](GrumvokController& g, const TemplateJson& f, const TemplateContext& ctx) {
            g.SetColorFx = Refs<EffectController>(ctx, f, "SetColorFx");
            g.playableDirector = ctx.ResolveComponent<Engine::PlayableDirector>(f, "playableDirector");
        });
    ComponentFactories::Register<YselleHouseEventController>(
        "YselleHouseEventController", [](YselleHouseEventController& c, const TemplateJson& f, const TemplateContext& ctx) {
            Read(f, "DelayTimeComplete", c.DelayTimeComplete);
            c.RestoreColorFx = ctx.ResolveComponent<EffectController>(f, "RestoreColorFx");
            // The house and its cut scene refer to each other: this is the one direction, and
            // _yselleHouseEventController in the Event2Controller reader is the other.
            c.cutSceneController = ctx.ResolveComponent<Event2Controller>(f, "cutSceneController");
            c.objects = Objects(ctx, f, "objects");
            c.yselleHouseTrigger = ctx.ResolveComponent<MoveToLocationTrigger>(f, "yselleHouseTrigger");
        });
    ComponentFactories::Register<Event2Controller>(
        "Event2Controller", [](Event2Controller& e, const TemplateJson& f, const TemplateContext& ctx) {
            e.SetColorFx = Refs<EffectController>(ctx, f, "SetColorFx");
            e._yselleHouseEventController = ctx.ResolveComponent<YselleHouseEventController>(f, "_yselleHouseEventController");
            e.playableDirector = ctx.ResolveComponent<Engine::PlayableDirector>(f, "playableDirector");
            // The order in the data is the order of the fades: the marker with index 0 sends away
            // the first group listed here, index 1 the second.
            e.DisableQueue = Refs<Engine::LODGroup>(ctx, f, "DisableQueue");
            // A starting list only; Event2Controller::AddRenders clears it and fills it from the
            // house's objects.
            e.LODGroups = Refs<Engine::LODGroup>(ctx, f, "LODGroups");
        });
    // Registered without a reader, so no fields are taken from the data here.
    ComponentFactories::Register<RestoreObjectsByEvent>("RestoreObjectsByEvent");
    ComponentFactories::Register<RestoreObjectsViewPositions>(
        "RestoreObjectsViewPositions", [](RestoreObjectsViewPositions& v, const TemplateJson& f, const TemplateContext& ctx) {
            if (f.contains("EventType") && f["EventType"].is_string()) {
                // A missing EventType keeps the default, but a name that doesn't parse stops the
                // load with an exception instead of leaving the positions tied to the wrong event.
                auto type = Utils::EnumNamesOf<GameEventType>().Parse(f["EventType"].get<std::string>());
                if (!type) throw std::runtime_error("EventType names no world event");
                v.EventType = *type;
            }
            v.Points = Objects(ctx, f, "Points");
        });

    // Makes the popup paths known to Resources, which AddEventPopups needs when it instantiates
    // them.
    RegisterEventPopupTemplates();
    // The room waits for the colour-restoration start popup to close before its tasks show.
    RoomController::ColorRestorationStartPopup = [](std::function<void()> onClose) {
        // The popup is looked up at each call and not captured, because it exists only while its
        // event has not started. Without a manager or a registered popup, the hook does nothing
        // and onClose is not called. The listener goes on the popup's OnClose event, which is
        // separate from the onClose function that PopupEventStartView::Show stores.
        auto* popup = PopupManager::IsAlive() ? PopupManager::Instance()->GetRegisteredPopup<PopupColorRestorationEventStart>() : nullptr;
        if (popup && onClose) popup->OnClose.AddListener(onClose, true);
    };
}

}  // namespace Project::App
