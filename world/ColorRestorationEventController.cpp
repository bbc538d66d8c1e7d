/*
 * Runs the colour event from start to end. When the loader closes, or shortly after the tutorial,
 * OnSceneLoaderClose either starts the event or brings up the end popup. The start goes from cut
 * scene to fading to start popup, whose callback moves on to the first task. A completed task then
 * restores the object with the same index. Fading works on copies of the materials, which are
 * swapped into the renderers. Coroutines and callbacks hold a Ref and test it, since the
 * controller can go away with its room.
 */
#include "world/ColorRestorationEventController.h"

#include <algorithm>

#include "core/AppData.h"
#include "core/AssetRef.h"
#include "core/PrefsData.h"
#include "core/SceneLoader.h"
#include "core/popups/PopupManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFind.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "world/EventPopups.h"
#include "world/GrumvokController.h"
#include "world/HuePreset.h"
#include "world/TaskPrefs.h"
#include "world/WorldEffects.h"

namespace Project::App {

using Engine::Ref;

namespace {

constexpr int kLoaderClose = 0;
constexpr int kEventEnd = 1;

Engine::MeshRenderer* FirstRenderer(const ColorRestorationEventController::itemObjects& item) {
    for (auto& r : item.objects)
        if (auto* renderer = r.get()) return renderer;
    return nullptr;
}

// Aims an effect at the renderer, puts it at the renderer's centre and plays it with its sound.
void PlayAt(EffectController* fx, Engine::MeshRenderer* renderer) {
    if (!fx || !renderer) return;
    fx->SetMeshRendererShape(renderer);
    fx->transform().set_position(renderer->bounds().center);
    fx->Play(false);
}

}  // namespace

// Null without a preloader or while its result is empty, so callers test it.
GrumvokController* ColorRestorationEventController::Grumvok() const {
    auto* preloader = GrumvokPreloader.get();
    return preloader ? preloader->Result().get() : nullptr;
}

std::vector<EffectController*> ColorRestorationEventController::SetColorFx() const {
    std::vector<EffectController*> out;
    if (auto* grumvok = Grumvok())
        for (auto& fx : grumvok->SetColorFx)
            if (fx) out.push_back(fx.get());
    return out;
}

bool ColorRestorationEventController::InBaseRoom() const {
    return SceneLoader::IsAlive() && SceneLoader::Instance()->CurrentSceneType == SceneType::RoomBase;
}

void ColorRestorationEventController::Start() {
    Ref<ColorRestorationEventController> self(this);
    taskCompleteId_ = TaskPrefs::OnTaskComplete.Add([self](GameEventType e, int id, std::shared_ptr<TaskState> task) {
        if (auto* c = self.get()) c->OnTaskComplete(e, id, std::move(task));
    });
    if (SceneLoader::IsAlive())
        loaderCloseId_ = SceneLoader::Instance()->OnClose.Add([self] {
            if (auto* c = self.get()) c->OnSceneLoaderClose();
        });
    tutorCompleteId_ = AppData::Instance()->OnTutorComplete.Add([self] {
        if (auto* c = self.get()) c->StartCoroutine(Delayed(self, 3, kLoaderClose));
    });
    subscribed_ = true;
    // Reapplies the fade in a freshly loaded room when the event is already under way.
    UpdateColors(false);
}

void ColorRestorationEventController::OnDestroy() { Unsubscribe(); }

void ColorRestorationEventController::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    TaskPrefs::OnTaskComplete.Remove(taskCompleteId_);
    // The singletons may be gone before this object, for example at shutdown, hence the checks.
    if (SceneLoader::IsAlive()) SceneLoader::Instance()->OnClose.Remove(loaderCloseId_);
    if (AppData::IsAlive()) AppData::Instance()->OnTutorComplete.Remove(tutorCompleteId_);
}

// Static with a Ref parameter, so the routine can notice after the wait that the controller is
// gone.
Engine::Routine ColorRestorationEventController::Delayed(Ref<ColorRestorationEventController> self, float seconds, int what) {
    co_await Engine::WaitForSeconds(seconds);
    if (!self) co_return;
    if (what == kLoaderClose) self->OnSceneLoaderClose();
    else self->ShowPopupEventEnd();
}

// ---- colours ------------------------------------------------------------------------------------

void ColorRestorationEventController::UpdateColors(bool isStartEvent) {
    TaskPrefs* prefs = Prefs();
    int k = prefs ? prefs->CurrentTaskId : -1;
    if (k < 0 && !isStartEvent) return;
    // Objects below the current task keep their colours. With five objects and CurrentTaskId 2,
    // objects 2, 3 and 4 fade; at the start -1 is raised to 0, so all five do.
    for (int i = std::max(k, 0); i < static_cast<int>(objects.size()); ++i) SetBlackAndWhiteColor(objects[static_cast<size_t>(i)], i);
}

// Gathers the item's distinct materials, makes a faded copy for each and puts the copies into the
// renderers. curMaterials and cloneMaterials run in parallel: the copy at a position belongs to
// the material at the same position.
void ColorRestorationEventController::SetBlackAndWhiteColor(itemObjects& item, int index) {
    item.curMaterials.clear();
    for (auto& r : item.objects)
        if (auto* renderer = r.get())
            for (auto& m : renderer->sharedMaterials)
                if (m && std::find(item.curMaterials.begin(), item.curMaterials.end(), m) == item.curMaterials.end())
                    item.curMaterials.push_back(m);
    item.cloneMaterials.clear();
    for (auto& m : item.curMaterials) {
        // A copy made by an earlier fade is faded again in place.
        if (m->name.find("Clone") != std::string::npos) {
            item.cloneMaterials.push_back(m);
            continue;
        }
        // Changing the shared material itself would also recolour other objects that use it.
        auto copy = std::make_shared<Engine::Material>(*m);
        // The name is the mark that the check above looks for on the next fade.
        copy->name = m->name + " (Clone)";
        item.cloneMaterials.push_back(copy);
    }
    for (auto& r : item.objects)
        if (auto* renderer = r.get()) {
            auto slots = renderer->sharedMaterials;
            for (auto& slot : slots) {
                auto it = std::find(item.curMaterials.begin(), item.curMaterials.end(), slot);
                // Slots that used the same material get the same copy; an empty slot is not found
                // and stays empty.
                if (it != item.curMaterials.end()) slot = item.cloneMaterials[static_cast<size_t>(it - item.curMaterials.begin())];
            }
            renderer->sharedMaterials = slots;
        }
    SetRestoreAmount(item, index, 0);
}

void ColorRestorationEventController::SetRestoreAmount(itemObjects& item, int index, float amount) {
    Engine::Vector4 from = HuePresetAsset ? HuePresetAsset->GetHue(index) : HuePreset::NoHue;
    Engine::Vector4 to = HuePreset::NoHue;
    // The last frame of a fade can overshoot: 1.02 counts as 1. An amount of 0.25 moves each
    // component a quarter of the way.
    float t = std::clamp(amount, 0.0f, 1.0f);
    Engine::Vector4 hue{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t,
                        from.w + (to.w - from.w) * t};
    for (auto& m : item.cloneMaterials) {
        m->DisableKeyword("_USEHUE_NONE");
        m->EnableKeyword("_USEHUE_USE");
        m->SetVector("_Hue", hue);
    }
}

// Turns the hue off by keyword; the copies stay on the renderers, where a later fade finds them by
// name.
void ColorRestorationEventController::SetDefaultColor(itemObjects& item) {
    for (auto& m : item.cloneMaterials) {
        m->DisableKeyword("_USEHUE_USE");
        m->EnableKeyword("_USEHUE_NONE");
    }
}

void ColorRestorationEventController::CutSceneUpdateColors(int index) {
    // The cut scene counts objects from 1: index 1 fades objects[0], and 0 is ignored.
    int i = index - 1;
    if (i < 0 || i >= static_cast<int>(objects.size())) return;
    itemObjects& item = objects[static_cast<size_t>(i)];
    // The first idle effect is used, so quick successive calls can overlap; if all are busy, the
    // object fades without one.
    for (EffectController* fx : SetColorFx())
        if (!fx->isPlaing()) {
            PlayAt(fx, FirstRenderer(item));
            break;
        }
    SetBlackAndWhiteColor(item, i);
}

// ---- the event's start --------------------------------------------------------------------------

void ColorRestorationEventController::OnSceneLoaderClose() {
    TaskPrefs* prefs = Prefs();
    if (!prefs) return;
    auto& tutorial = PrefsData::Instance()->Tutorial();
    if (tutorial.IsTutorEnded && prefs->CurrentTaskId == -1 && AppData::Instance()->RoomMode == RoomModeType::Default) {
        if (auto* grumvok = Grumvok()) {
            Ref<ColorRestorationEventController> self(this);
            // Set before StartEvent, which may start the cut scene that calls back for the fades.
            grumvok->OnCutSceneUpdateColors = [self](int index) {
                if (auto* c = self.get()) c->CutSceneUpdateColors(index);
            };
        }
        StartEvent();
    } else if (prefs->IsComplete() && !prefs->IsGetReward) {
        StartCoroutine(Delayed(this, 2, kEventEnd));
    }
}

void ColorRestorationEventController::GiveUpStart(const std::string& why) {
    // Static, so it outlives this room's controller until ResetRunState clears it.
    startGaveUp_ = true;
    starting_ = false;
    Engine::Log::Warning("The colour-restoration event cannot start: " + why + "; the rooms stop sending the player to the base room");
}

void ColorRestorationEventController::StartEvent() {
    if (starting_) return;
    // Outside the base room the start is just a trip there; the controller in that room then goes
    // on when the loader closes.
    if (!InBaseRoom()) {
        if (startGaveUp_) return;
        if (auto* cam = Engine::FirstCameraNamed("Main Camera")) {
            cam->transform().set_position(AppData::Instance()->LastCameraPosition);
            cam->transform().set_rotation(AppData::Instance()->LastCameraRotation);
        }
        if (SceneLoader::IsAlive()) SceneLoader::Instance()->LoadScene(SceneType::RoomBase, 0, ActionAfterLoadSceneType::None);
        return;
    }
    // Checked before the cut scene, so the colours are not drained with no popup to follow.
    if (!Registered<PopupColorRestorationEventStart>()) {
        // Without its start popup the event cannot begin; the player stays where she is.
        GiveUpStart("no start popup in the room");
        return;
    }
    // Stays set through the cut scene and the pause after it, so another loader close cannot start
    // a second run.
    starting_ = true;
    GrumvokController* grumvok = Grumvok();
    Engine::Ref<GrumvokController> cut(grumvok);
    PlayCutScene(
        grumvok ? grumvok->gameObject() : nullptr,
        [cut](std::function<void()> onStop) {
            if (auto* g = cut.get()) g->Play(std::move(onStop));
        },
        CutSceneTimeOut(grumvok ? grumvok->playableDirector.get() : nullptr), "The colour-restoration event");
}

void ColorRestorationEventController::OnCutSceneStopped() {
    if (!EndCutScene()) return;
    if (GrumvokController* grumvok = Grumvok()) {
        grumvok->gameObject()->SetActive(false);
        Engine::GameObject::Destroy(grumvok->gameObject());
        if (AssetRefLoader::IsAlive()) AssetRefLoader::Instance()->UnloadUnusedAssets();
    }
    StartCoroutine(StartPopupRoutine(this));
}

Engine::Routine ColorRestorationEventController::StartPopupRoutine(Ref<ColorRestorationEventController> self) {
    // CurrentTaskId is still -1 here, so the flag is needed to fade all objects, including those
    // the cut scene did not reach.
    self->UpdateColors(true);
    co_await Engine::WaitForSeconds(1);
    if (!self) co_return;
    self->starting_ = false;
    auto* popup = Registered<PopupColorRestorationEventStart>();
    if (!popup) {
        self->GiveUpStart("the start popup went away");
        co_return;
    }
    popup->Show([] {
        // Leaves -1 behind, after which loader closes no longer start the event.
        if (TaskPrefs* prefs = Prefs()) prefs->NextTask();
    });
}

// ---- restoring ----------------------------------------------------------------------------------

void ColorRestorationEventController::OnTaskComplete(GameEventType eventType, int taskId, std::shared_ptr<TaskState> task) {
    if (eventType != EventType() || !task) return;
    // RestoreRoutine indexes objects without checking, so the range is tested here.
    if (taskId < 0 || taskId >= static_cast<int>(objects.size())) return;
    StartCoroutine(RestoreRoutine(this, taskId, DelayTimeComplete));
}

Engine::Routine ColorRestorationEventController::RestoreRoutine(Ref<ColorRestorationEventController> self, int index,
                                                                float delay) {
    co_await LoadingScreenGone();
    if (!self) co_return;
    // This reference is used only before the next wait; later steps index again through self.
    itemObjects& item = self->objects[static_cast<size_t>(index)];
    // An object restored while its room was never faded (a task left before
    // the room's first frame) has no copies yet: fade it first, then restore.
    if (item.cloneMaterials.empty()) self->SetBlackAndWhiteColor(item, index);
    PlayAt(self->RestoreColorFx.get(), FirstRenderer(item));
    // A delay of 2.5 waits 1.5 seconds and fades for 1; a delay of 0.4 waits 0 and fades for 0.4.
    float fadeStart = std::max(0.0f, delay - FadeTime);
    co_await Engine::WaitForSeconds(fadeStart);
    if (!self) co_return;
    float fade = delay - fadeStart;
    for (float t = 0; t < fade;) {
        co_await Engine::WaitForNextFrame{};
        if (!self) co_return;
        t += Engine::Time::deltaTime();
        self->SetRestoreAmount(self->objects[static_cast<size_t>(index)], index, fade > 0 ? t / fade : 1);
    }
    self->SetDefaultColor(self->objects[static_cast<size_t>(index)]);
    OnObjectRestored.Invoke(EventType());
    // A listener of the event may have destroyed the controller.
    if (!self) co_return;
    if (TaskPrefs* prefs = Prefs(); prefs && prefs->IsComplete() && !prefs->IsGetReward)
        self->StartCoroutine(Delayed(self, 2, kEventEnd));
}

}  // namespace Project::App
