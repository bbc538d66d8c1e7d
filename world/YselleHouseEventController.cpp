/*
 * Runs the house event as a chain of callbacks and timed coroutines. The scene loader's closing
 * picks the step: schedule the look-and-find, start the event or announce its end. StartEvent
 * plays the cut scene, OnCutSceneStopped follows it with the start popup, and that popup's
 * callback moves on to the next task; completed tasks then reveal objects by index. Progress is
 * kept in TutorialPrefs and TaskPrefs, where a CurrentTaskId of -1 means the event has not begun.
 * Coroutines and callbacks hold a Ref and test it after each wait, since the controller may be
 * destroyed meanwhile.
 */
#include "world/YselleHouseEventController.h"

#include <algorithm>

#include "core/AppData.h"
#include "core/PrefsData.h"
#include "core/SceneLoader.h"
#include "core/SoundController.h"
#include "core/popups/PopupManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "world/ColorRestorationEventController.h"
#include "world/Event2Controller.h"
#include "world/EventPopups.h"
#include "world/GrumvokController.h"
#include "world/MiniGameTrigger.h"
#include "world/PopupTaskView.h"
#include "world/TaskPrefs.h"
#include "world/WorldEffects.h"
#include "world/YselleHouseHooks.h"

namespace Project::App {

using Engine::Ref;

namespace {

// Selectors for Delayed, which runs one of three follow-ups after its wait.
constexpr int kLookAndFind = 0;
constexpr int kEventEnd = 1;
constexpr int kKeys = 2;

TutorialPrefs* Tutorial() { return PrefsData::IsAlive() ? &PrefsData::Instance()->Tutorial() : nullptr; }

// A copy of an effect made by hand: its particles, drawing, sound and controller.
EffectController* CopyEffect(EffectController& original) {
    Engine::GameObject* from = original.gameObject();
    Engine::GameObject* go = Engine::GameObject::Create(from->name() + "(Clone)", from->parent());
    go->transform().set_localPosition(from->transform().localPosition());
    auto* ps = go->AddComponent<Engine::ParticleSystem>();
    if (auto* source = original.effect.get()) {
        ps->main = source->main;
        ps->emission = source->emission;
        ps->shape = source->shape;
        ps->colorOverLifetime = source->colorOverLifetime;
        ps->sizeOverLifetime = source->sizeOverLifetime;
    }
    // The settings copied above may include playOnAwake; a copy must stay silent until
    // PlayEffectInTransform has placed it and calls Play.
    ps->main.playOnAwake = false;
    go->AddComponent<Engine::ParticleSystemRenderer>();
    auto* fx = go->AddComponent<EffectController>();
    fx->effect = ps;
    fx->clip = original.clip;
    if (original.source) fx->source = SoundController::AddRoutedSource(*go, "Sound");
    fx->Collect();
    return fx;
}

}  // namespace

bool YselleHouseEventController::InHouse() const {
    return SceneLoader::IsAlive() && SceneLoader::Instance()->CurrentSceneType == SceneType::RoomYselle;
}

void YselleHouseEventController::Start() {
    Ref<YselleHouseEventController> self(this);
    taskChangeId_ = TaskPrefs::OnTaskChange.Add([](GameEventType, int, std::shared_ptr<TaskState>) {});
    taskCompleteId_ = TaskPrefs::OnTaskComplete.Add([self](GameEventType e, int id, std::shared_ptr<TaskState> task) {
        if (auto* c = self.get()) c->OnTaskComplete(e, id, std::move(task));
    });
    if (SceneLoader::IsAlive())
        loaderCloseId_ = SceneLoader::Instance()->OnClose.Add([self] {
            if (auto* c = self.get()) c->OnSceneLoaderClose();
        });
    colorRestoredId_ = ColorRestorationEventController::OnObjectRestored.Add([self](GameEventType e) {
        if (auto* c = self.get()) c->OnColorRestored(e);
    });
    subscribed_ = true;
    // Hides what is not restored yet as soon as the room starts; before the event has begun this
    // changes nothing.
    UpdateObjects(false);
}

void YselleHouseEventController::OnDestroy() { Unsubscribe(); }

void YselleHouseEventController::Unsubscribe() {
    // The ids mean something only after Start has subscribed, and clearing the flag makes a second
    // call do nothing.
    if (!subscribed_) return;
    subscribed_ = false;
    TaskPrefs::OnTaskChange.Remove(taskChangeId_);
    TaskPrefs::OnTaskComplete.Remove(taskCompleteId_);
    if (SceneLoader::IsAlive()) SceneLoader::Instance()->OnClose.Remove(loaderCloseId_);
    ColorRestorationEventController::OnObjectRestored.Remove(colorRestoredId_);
}

// Static with a Ref parameter, so the coroutine carries a handle it can test after waiting instead
// of a bare this.
Engine::Routine YselleHouseEventController::Delayed(Ref<YselleHouseEventController> self, float seconds, int what) {
    co_await Engine::WaitForSeconds(seconds);
    if (!self) co_return;
    switch (what) {
        case kLookAndFind: self->PlayLookAndFind(); break;
        case kEventEnd: self->ShowPopupEventEnd(); break;
        case kKeys:
            // The room opens its tasks 2 s after a restore as well: the keys come a frame later, on top.
            co_await Engine::WaitForNextFrame{};
            if (!self) co_return;
            // The keys popup counts the way to the unlock, so it is tried only while the house is
            // still locked; once the unlock succeeds, TryUnlockYselleHouse shows its own popup if
            // that is still due.
            if (!self->TryUnlockYselleHouse(true) && PopupYselleKeysView::CanShow())
                if (auto* keys = Registered<PopupYselleKeysView>()) keys->Show();
            break;
        default: break;
    }
}

// ---- objects ------------------------------------------------------------------------------------

void YselleHouseEventController::UpdateObjects(bool isStartEvent) {
    TaskPrefs* prefs = Prefs();
    int k = prefs ? prefs->CurrentTaskId : -1;
    // At -1 the things stay visible, because the cut scene has yet to take them away; only the
    // start of the event overrides this and hides them from index 0.
    if (k < 0 && !isStartEvent) return;
    // Tasks below the current one have already given their object back. With five objects and
    // CurrentTaskId 2, objects 2, 3 and 4 are hidden while 0 and 1 are left as they are.
    for (int i = std::max(k, 0); i < static_cast<int>(objects.size()); ++i)
        HidaObject(objects[static_cast<size_t>(i)].get(), i);
}

void YselleHouseEventController::HidaObject(Engine::GameObject* object, int) {
    if (object) object->SetActive(false);
}

void YselleHouseEventController::CutSceneUpdateColors(int index) {
    // The cut scene counts from 1: index 1 hides objects[0], and 0 or a number past the list is
    // ignored.
    int i = index - 1;
    if (i >= 0 && i < static_cast<int>(objects.size())) HidaObject(objects[static_cast<size_t>(i)].get(), i);
}

EffectController* YselleHouseEventController::GetEffect(int index) {
    EffectController* original = RestoreColorFx.get();
    if (!original || index < 0) return nullptr;
    // An empty list takes the original as its first entry, then grows by copies up to the index
    // and keeps them for later reveals. Asked for index 2 on an empty list, it ends up with the
    // original and two copies.
    if (effects.empty()) effects.emplace_back(original);
    while (static_cast<int>(effects.size()) <= index) effects.emplace_back(CopyEffect(*original));
    return effects[static_cast<size_t>(index)].get();
}

void YselleHouseEventController::PlayEffectInTransform(Engine::GameObject* object) {
    if (!object) return;
    auto play = [](EffectController* fx, Engine::Vector3 at) {
        if (!fx) return;
        fx->transform().set_position(at);
        fx->Play(false);
    };
    // An object made of parts sparkles at each direct child, one effect per child, as a single
    // effect can be in only one place; an object without children uses effect 0 at its own
    // position.
    int parts = object->transform().childCount();
    if (parts == 0) {
        play(GetEffect(0), object->transform().position());
        return;
    }
    for (int i = 0; i < parts; ++i) play(GetEffect(i), object->transform().GetChild(i)->position());
}

// ---- loader close, the look-and-find and the start ----------------------------------------------

void YselleHouseEventController::OnSceneLoaderClose() {
    TaskPrefs* prefs = Prefs();
    TutorialPrefs* tutorial = Tutorial();
    if (!prefs || !tutorial) return;
    RoomModeType mode = AppData::Instance()->RoomMode;
    bool inHouse = InHouse();
    // The look-and-find counts as played once the house opens in that mode, not when it is
    // finished.
    if (mode == RoomModeType::LookAndFind && inHouse) {
        tutorial->IsPlayedLookAndFindInYselleHouse = true;
        tutorial->Save();
    }
    if (tutorial->IsPlayedLookAndFindInYselleHouse && prefs->CurrentTaskId == -1 && mode == RoomModeType::Default) {
        if (!inHouse) {
            if (!redirectGaveUp_) {
                // The player is being sent to the house, so the unlock check below is skipped
                // here. After a give-up this branch does nothing and the check still runs.
                StartEvent();
                return;
            }
        } else {
            if (auto* cut = cutSceneController.get()) {
                Ref<YselleHouseEventController> self(this);
                cut->OnCutSceneUpdateColors = [self](int index) {
                    if (auto* c = self.get()) c->CutSceneUpdateColors(index);
                };
            }
            StartEvent();
        }
    } else if (!tutorial->IsPlayedLookAndFindInYselleHouse && inHouse && mode == RoomModeType::Default) {
        StartCoroutine(Delayed(this, LookAndFindDelay, kLookAndFind));
    } else if (prefs->IsComplete() && !prefs->IsGetReward) {
        StartCoroutine(Delayed(this, 2, kEventEnd));
    }
    // The door is unlocked on any arrival that qualifies, but the popup about it is allowed here
    // only when coming from the menu.
    bool fromMenu = SceneLoader::IsAlive() && SceneLoader::Instance()->OldSceneType == SceneType::Menu;
    TryUnlockYselleHouse(fromMenu);
}

void YselleHouseEventController::PlayLookAndFind() {
    // An unset hook and one that returns false are treated alike: both fall through to marking the
    // game as played.
    if (YselleHouseHooks::startLookAndFind && YselleHouseHooks::startLookAndFind()) return;
    // Without the house's look-and-find the event does not wait for it.
    Engine::Log::Warning("The Yselle house's look-and-find could not start; the house's event goes on without it");
    if (TutorialPrefs* tutorial = Tutorial()) {
        tutorial->IsPlayedLookAndFindInYselleHouse = true;
        tutorial->Save();
    }
    TaskPrefs* prefs = Prefs();
    if (prefs && prefs->CurrentTaskId == -1 && AppData::Instance()->RoomMode == RoomModeType::Default) StartEvent();
}

void YselleHouseEventController::GiveUpRedirect(const std::string& why) {
    // Static, so controllers in the other rooms see it too and stop redirecting until
    // ResetRunState clears it.
    redirectGaveUp_ = true;
    starting_ = false;
    Engine::Log::Warning("The Yselle house event cannot start: " + why + "; the rooms stop sending the player to the house");
}

void YselleHouseEventController::StartEvent() {
    // Stays set from the cut scene until the start popup is due, so repeated calls in between
    // cannot play the scene twice.
    if (starting_) return;
    if (!InHouse()) {
        if (!redirectGaveUp_ && SceneLoader::IsAlive())
            SceneLoader::Instance()->LoadScene(SceneType::RoomYselle, 0, ActionAfterLoadSceneType::None);
        return;
    }
    // Checked before the cut scene, because without this popup nothing would call NextTask and the
    // event would remain at -1.
    if (!Registered<PopupYselleHouseEventStart>()) {
        GiveUpRedirect("no start popup in the house");
        return;
    }
    starting_ = true;
    Event2Controller* cut = cutSceneController.get();
    Engine::Ref<Event2Controller> ref(cut);
    PlayCutScene(
        cut ? cut->gameObject() : nullptr,
        [ref](std::function<void()> onStop) {
            if (auto* c = ref.get()) c->Play(std::move(onStop));
        },
        CutSceneTimeOut(cut ? cut->playableDirector.get() : nullptr), "The Yselle house event");
}

void YselleHouseEventController::OnCutSceneStopped() {
    // Only a true result leads on to the popup; otherwise this stop is ignored.
    if (!EndCutScene()) return;
    if (auto* cut = cutSceneController.get()) cut->gameObject()->SetActive(false);
    StartCoroutine(StartPopupRoutine(this));
}

Engine::Routine YselleHouseEventController::StartPopupRoutine(Ref<YselleHouseEventController> self) {
    self->UpdateObjects(true);
    // The cut scene sent the things far away to fade them; hidden now, they
    // come back to their places so that each shows again when revealed.
    if (auto* cut = self->cutSceneController.get()) cut->TestLODTrue();
    co_await Engine::WaitForSeconds(1);
    if (!self) co_return;
    self->starting_ = false;
    auto* popup = Registered<PopupYselleHouseEventStart>();
    if (!popup) {
        self->GiveUpRedirect("the start popup went away");
        co_return;
    }
    popup->Show([] {
        // The task advances before the list opens, so the list is shown with the event already
        // under way.
        if (TaskPrefs* prefs = Prefs()) prefs->NextTask();
        if (auto* tasks = Registered<PopupTaskView>()) tasks->Show(EventType());
    });
}

// ---- reveals and the end ------------------------------------------------------------------------

void YselleHouseEventController::OnTaskComplete(GameEventType eventType, int taskId, std::shared_ptr<TaskState> task) {
    if (eventType != EventType() || !task) return;
    // The task id doubles as the index into objects; a task without an object reveals nothing.
    // This check is also what lets RevealRoutine index the list directly.
    if (taskId < 0 || taskId >= static_cast<int>(objects.size())) return;
    StartCoroutine(RevealRoutine(this, taskId, DelayTimeComplete));
}

Engine::Routine YselleHouseEventController::RevealRoutine(Ref<YselleHouseEventController> self, int index, float delay) {
    co_await LoadingScreenGone();
    if (!self) co_return;
    // The sparkles start while the object is still hidden, and it appears after the delay, 2.5 s
    // by default, beneath them.
    self->PlayEffectInTransform(self->objects[static_cast<size_t>(index)].get());
    co_await Engine::WaitForSeconds(delay);
    if (!self) co_return;
    if (auto* object = self->objects[static_cast<size_t>(index)].get()) object->SetActive(true);
    OnObjectRestored.Invoke(EventType());
    // Listeners run inside Invoke and may destroy this controller, so the handle is tested again
    // although nothing was awaited.
    if (!self) co_return;
    if (TaskPrefs* prefs = Prefs(); prefs && prefs->IsComplete() && !prefs->IsGetReward)
        self->StartCoroutine(Delayed(self, 2, kEventEnd));
}

// ---- the house's lock ---------------------------------------------------------------------------

void YselleHouseEventController::OnColorRestored(GameEventType eventType) {
    // OnObjectRestored carries the event type; restores of other events have no bearing on the
    // lock.
    if (eventType != GameEventType::ColorRestoration) return;
    StartCoroutine(Delayed(this, 2, kKeys));
}

bool YselleHouseEventController::CanUnlockYselleHouse() {
    TutorialPrefs* tutorial = Tutorial();
    TaskPrefs* colour = ColorRestorationEventController::Prefs();
    if (!tutorial || !colour) return false;
    int level = tutorial->UnlockYselleHouseAfterColorRestorationLevel;
    // A nonzero level is the threshold: with 5, CurrentTaskId 4 keeps the house locked and 5 opens
    // it. Zero means no threshold is set, and then the whole colour event must be complete.
    if (level != 0) return colour->CurrentTaskId >= level;
    if (!colour->IsComplete()) return false;
    // Stores the reached task as the threshold, so later checks compare against it and no longer
    // depend on IsComplete.
    tutorial->UnlockYselleHouseAfterColorRestorationLevel = colour->CurrentTaskId;
    tutorial->Save();
    return true;
}

bool YselleHouseEventController::TryUnlockYselleHouse(bool canShowPopup) {
    if (!CanUnlockYselleHouse()) return false;
    // The door is opened on every successful call, since each room load brings a new trigger; a
    // controller without a door skips this.
    if (auto* door = yselleHouseTrigger.get()) door->IsLock = false;
    TutorialPrefs* tutorial = Tutorial();
    if (canShowPopup && tutorial && !tutorial->IsUnlockYselleHouse) {
        // Saved before the popup is shown, so it is announced once even if the popup is not
        // registered in this room.
        tutorial->IsUnlockYselleHouse = true;
        tutorial->Save();
        if (auto* popup = Registered<PopupUnlockYselleHouseView>()) popup->Show();
    }
    return true;
}

}  // namespace Project::App
