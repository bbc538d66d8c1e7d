/*
 * Runs the phone's states: the small phone, its hint bubble, the menu and the big card. Each
 * ShowBigWispcall overload records what was tapped, sets the texts through SetDesk, raises
 * isShowBigWispcall_ and starts ShowRoutine, which does the visible opening; OnPlay later acts on
 * the recorded target. While that flag is up, SetDesk and the overloads return at once, so texts
 * must be set before it is raised. The timed steps are coroutines that hold a Ref to the phone and
 * test it again after a wait before touching it. Their handles are members, so that closing can
 * stop a step still pending.
 */
#include "world/WispcallController.h"

#include "backend/LumoraWebRequest.h"
#include "core/AppData.h"
#include "core/Localization.h"
#include "core/PrefsData.h"
#include "core/SceneLoader.h"
#include "core/popups/PopupManager.h"
#include "engine/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "online/ContestStateManager.h"
#include "world/HighlightManager.h"
#include "world/MiniGameTrigger.h"
#include "world/PopupNeedMoreEnergyView.h"
#include "world/PopupTaskView.h"
#include "world/RoomController.h"
#include "world/TaskPrefs.h"
#include "world/TaskState.h"
#include "world/TriggerStates.h"
#include "world/WispcallSettingsController.h"

namespace Project::App {

using Engine::Ref;

namespace {

// A null reference is ignored, and SetActive is called only on a real change, so callers can state
// the wanted visibility without tracking the current one.
void SetShown(const Ref<Engine::GameObject>& go, bool on) {
    if (auto* g = go.get(); g && g->activeSelf() != on) g->SetActive(on);
}
void SetShown(Engine::Component* c, bool on) {
    if (c && c->gameObject()->activeSelf() != on) c->gameObject()->SetActive(on);
}

// The search resumes behind the inserted text. This matters when the new text contains the old
// one: "desc" to "play_desc" would otherwise find its own "desc" again and never end.
std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    if (from.empty()) return s;
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
    return s;
}

// Null once the preferences are gone, so callers test the pointer before reading tutorial state.
TutorialPrefs* Tutorial() { return PrefsData::IsAlive() ? &PrefsData::Instance()->Tutorial() : nullptr; }

template <class T>
T* Registered() {
    return PopupManager::IsAlive() ? PopupManager::Instance()->GetRegisteredPopup<T>() : nullptr;
}

}  // namespace

// The inner call runs first: "zone_x_play_desc" becomes "zone_x_play_title", then "zone_x_title".
// Every occurrence is replaced, so a key with "desc" elsewhere in its name changes there too.
std::string WispcallController::TitleKey(const std::string& descKey) {
    return ReplaceAll(ReplaceAll(descKey, "desc", "title"), "_play", "");
}

// Uses find, so asking for an absent event does not add an entry to the map. The result is null
// without preferences, without that event or without an open task.
std::shared_ptr<TaskState> WispcallController::CurrentTask() {
    if (!PrefsData::IsAlive()) return nullptr;
    auto& tasks = PrefsData::Instance()->Tasks();
    auto it = tasks.find(GameEventType::ColorRestoration);
    return it != tasks.end() && it->second ? it->second->CurrentTask() : nullptr;
}

void WispcallController::SetDesk(const std::string& key) {
    // The text of an open card is frozen, so walking into another zone cannot change it under the
    // player.
    if (isShowBigWispcall_) return;
    std::string description = Localization::GetValue(key, key);
    // The comparison is between translated texts, not keys. A repeated call with the same
    // description stops here and leaves title, targets and badge as they are.
    if (description == desk) return;
    ShowTexts(key);
    // No description means there is nothing to act on, so both targets are dropped. Callers that
    // need a target after an empty key must set it after this call.
    if (description.empty()) {
        MiniGameTrigger = Ref<App::MiniGameTrigger>();
        ZoneTrigger = Ref<SelectPointTrigger>();
    }
    // The small phone shows the info badge while it has something to tell.
    if (!isOpenSlide) {
        SetShown(Info, !desk.empty());
        SetShown(Smile, desk.empty());
    }
}

void WispcallController::ShowTexts(const std::string& key) {
    std::string titleKey = TitleKey(key);
    std::string title = key.empty() ? std::string() : Localization::GetValue(titleKey, titleKey);
    // The key is kept beside the text so that a language change can look up title and description
    // again.
    deskKey_ = key;
    desk = Localization::GetValue(key, key);
    if (auto* t = TitleText.get()) t->text = title;
    if (auto* t = BigWispcallTitleText.get()) t->text = title;
    if (auto* t = BigWispcallDescText.get()) t->text = desk;
}

void WispcallController::ShowBigWispcall(HighlightSubZone* subZone) {
    if (isShowBigWispcall_ || !subZone) return;
    std::string key = subZone->WispcallDescKey;
    // An empty or locked spot that allows quick play turns into a quick-play card only while a
    // task is open. The key "zone_x_desc" then becomes "zone_x_play_desc", and TitleKey still
    // leads back to "zone_x_title".
    if ((subZone->IsEmpty || subZone->IsLock()) && subZone->CanShowQuickPlay) {
        isQuickPlay = CurrentTask() != nullptr;
        if (isQuickPlay) key = ReplaceAll(key, "desc", "play_desc");
    } else {
        isQuickPlay = false;
    }
    // Old targets are cleared because Play would otherwise act on the object tapped before this
    // one.
    MiniGameTrigger = Ref<App::MiniGameTrigger>();
    ZoneTrigger = Ref<SelectPointTrigger>();
    SetDesk(key);
    // Raised after SetDesk, which returns early once the flag is set.
    isShowBigWispcall_ = true;
    OnShowBigWispcallClick();
}

void WispcallController::ShowBigWispcall(SelectPointTrigger* trigger) {
    if (isShowBigWispcall_ || !trigger) return;
    MiniGameTrigger = Ref<App::MiniGameTrigger>();
    ZoneTrigger = trigger;
    isQuickPlay = false;
    SetDesk(trigger->HighlightZone ? trigger->HighlightZone->WispcallDescKey : std::string());
    ZoneTrigger = trigger;  // an empty key would have cleared it
    isShowBigWispcall_ = true;
    OnShowBigWispcallClick();
    if (auto* t = Tutorial(); trigger->IsTutorialZone && t && !t->IsTutorEnded) StartTutorialHand();
}

// The description comes from a highlight spot on the game's own object or, failing that, the first
// one among its children. Without a spot nothing is changed and no card opens.
void WispcallController::ShowBigWispcall(App::MiniGameTrigger* game) {
    if (isShowBigWispcall_ || !game) return;
    HighlightSubZone* spot = game->gameObject()->GetComponent<HighlightSubZone>();
    if (!spot) {
        auto below = game->gameObject()->GetComponentsInChildren<HighlightSubZone>(true);
        if (!below.empty()) spot = below.front();
    }
    if (!spot) return;
    ZoneTrigger = Ref<SelectPointTrigger>();
    isQuickPlay = false;
    SetDesk(spot->WispcallDescKey);
    // Set after SetDesk, because an empty description clears this reference.
    MiniGameTrigger = game;
    isShowBigWispcall_ = true;
    OnShowBigWispcallClick();
    if (auto* t = Tutorial(); game->IsTutorialGame && t && !t->IsTutorEnded) StartTutorialHand();
}

// Also called straight from the small phone, where no overload has raised the flag; ShowRoutine
// raises it in that case. An opening already under way is stopped and begun anew.
void WispcallController::OnShowBigWispcallClick() {
    StopInfoAnim();
    if (!showRoutine_.IsDone()) StopCoroutine(showRoutine_);
    showRoutine_ = StartCoroutine(ShowRoutine(this));
}

void WispcallController::OnCloseBigWispcallClick() {
    // A pending opening must be stopped first, or it would wake after its wait and show the card
    // again.
    if (!showRoutine_.IsDone()) StopCoroutine(showRoutine_);
    showRoutine_ = Engine::Coroutine();
    CloseBigWispcall();
}

void WispcallController::CloseBigWispcall() {
    // While the settings report IsMenu the call changes nothing, not even the open flag.
    if (auto* settings = WispcallSettings.get(); settings && settings->IsMenu) return;
    SetShown(InfoTargetInfo, false);
    SetShown(InfoTargetHint, false);
    SetShown(InfoMenu, false);
    if (auto* settings = WispcallSettings.get()) settings->CloseBigWispcall();
    SetShown(Smile, true);
    SetShown(Info, false);
    SetShown(Close.get(), false);
    SetShown(Play.get(), false);
    SetShown(BackGroundCloseBtn, false);
    SetShown(TutorialHand, false);
    // Stops a hand still waiting for its delay, so it cannot appear after the card is closed.
    if (!tutorialHand_.IsDone()) StopCoroutine(tutorialHand_);
    tutorialHand_ = Engine::Coroutine();
    isQuickPlay = false;
    SetContainerTrigger("Normal");
    isOpenSlide = false;
    isShowBigWispcall_ = false;
}

void WispcallController::OnPlay() { StartCoroutine(PlayRoutine(this)); }

// Picks one action in a fixed order: quick play, then the mini-game, then the walk to a zone.
Engine::Routine WispcallController::PlayRoutine(Ref<WispcallController> self) {
    if (!self) co_return;
    if (self->isQuickPlay) {
        // Closing resets isQuickPlay, but the branch is already chosen. After the wait the phone
        // is not touched, so it needs no second test.
        self->OnCloseBigWispcallClick();
        co_await Engine::WaitForSeconds(0.25f);
        if (auto* tasks = Registered<PopupTaskView>()) tasks->Show(GameEventType::None);
        co_return;
    }
    if (auto* game = self->MiniGameTrigger.get()) {
        game->StartMiniGame();
        self->OnCloseBigWispcallClick();
        co_return;
    }
    if (auto* zone = self->ZoneTrigger.get()) {
        if (auto* room = self->RoomController.get()) room->OnBtnCameraMoveToPos(zone->PosId, false);
        // The flag is read before the card closes and decides below whether this walk counts for
        // the tutorial.
        bool tutorialZone = zone->IsTutorialZone;
        self->OnCloseBigWispcallClick();
        auto* t = Tutorial();
        if (tutorialZone && t) {
            t->IsMoveToZone = true;
            if (!t->IsTutorEnded) {
                bool contest = ContestStateManager::CurrentState == ContestStateType::InProgress;
                if (!ShowTutorScreenBlackout || !ShowTutorScreenBlackout(contest)) {
                    // Without the closing screen the walk ends here, as that screen would end it.
                    t->IsTutorEnded = true;
                    t->IsTutorEndedNow = true;
                    t->Save();
                    AppData::Instance()->OnTutorComplete.Invoke();
                }
            }
        }
    }
}

// Starts the first goal of the current task that is not complete: with goals done, open, open it
// launches the second. Null goals are skipped.
void WispcallController::QuickPlay() {
    auto task = CurrentTask();
    if (!task) return;
    // With zero energy the popup comes first. Its positive answer runs the whole method again, so
    // task and energy are read afresh, and zero energy asks once more.
    if (AppData::Instance()->Energy() == 0) {
        if (auto* popup = Registered<PopupNeedMoreEnergyView>()) {
            Ref<WispcallController> self(this);
            popup->Show([self](bool ok) {
                if (auto* s = self.get(); s && ok) s->QuickPlay();
            });
        }
        return;
    }
    for (auto& goal : task->Goals)
        if (goal && !goal->IsComplete()) {
            if (SceneLoader::IsAlive()) SceneLoader::Instance()->TaskGoalQuickPlay(goal);
            return;
        }
}

void WispcallController::OnInfo() {
    StopMoveSlide();
    StopInfoAnim();
    slideOpen_ = StartCoroutine(SlideOpen(this));
}

// The delay is 0, yet the bubble's state is settled only after the 0.2 second wait inside
// SlideClose.
void WispcallController::OnOk() {
    StopMoveSlide();
    slideClose_ = StartCoroutine(SlideClose(this, 0, nullptr));
}

void WispcallController::StopMoveSlide() {
    // Walks over pointers so that the member handles themselves are reset, not copies of them.
    for (auto* c : {&slideOpen_, &slideClose_, &slideMove_}) {
        if (!c->IsDone()) StopCoroutine(*c);
        *c = Engine::Coroutine();
    }
}

void WispcallController::StopInfoAnim() {
    // Returns before the trigger when nothing vibrates, so "Normal" is not sent over another body
    // state.
    if (infoAnim_.IsDone()) return;
    StopCoroutine(infoAnim_);
    infoAnim_ = Engine::Coroutine();
    SetBodyTrigger("Normal");
}

void WispcallController::PlayInfoAnim() {
    StopInfoAnim();
    infoAnim_ = StartCoroutine(InfoAnim(this));
}

void WispcallController::OnSelectCharactersClick() { SetShown(GaleryRoot, true); }

void WispcallController::OnOpenMenuClick() { StartCoroutine(MenuRoutine(this)); }

void WispcallController::OpenSettings() {
    if (auto* settings = WispcallSettings.get()) settings->OnShowBigWispcallClick();
    SetShown(InfoMenu, false);
}

// Two requests in a row: the session id first, then the nickname that belongs to it. The callbacks
// do not hold the phone, so the answer may arrive after it is gone; the web object is tested again
// for the same reason.
void WispcallController::ChangeNick() {
    if (!Utils::LumoraWebRequest::IsAlive()) return;
    auto* web = Utils::LumoraWebRequest::Instance();
    auto fail = [](const std::string& error) { Engine::Log::Warning("error = " + error); };
    web->GetSessionId(
        [fail](Utils::SessionIdItem session) {
            if (!Utils::LumoraWebRequest::IsAlive()) return;
            Utils::LumoraWebRequest::Instance()->GetUserNickName(
                session.sessionId,
                [](Utils::NickNameItem nick) {
                    if (ShowNickNamePopup) ShowNickNamePopup(nick.nickname);
                },
                fail);
        },
        fail);
}

void WispcallController::SetContainerTrigger(const char* name) {
    if (auto* a = WispcallContainerAnimator.get()) a->SetTrigger(name);
}
void WispcallController::SetBodyTrigger(const char* name) {
    if (auto* a = WispcallAnimator.get()) a->SetTrigger(name);
}

// Restarts the wait, so the delay counts from the latest opening.
void WispcallController::StartTutorialHand() {
    if (!tutorialHand_.IsDone()) StopCoroutine(tutorialHand_);
    tutorialHand_ = StartCoroutine(TutorialHandRoutine(this));
}

void WispcallController::OnEnable() {
    SetShown(Smile, true);
    Instance = this;
    // A new language shows the same description in it, the open card's too.
    Ref<WispcallController> self(this);
    languageListener_ = Localization::Instance()->OnChangeLanguage.Add([self](std::string) {
        if (auto* p = self.get(); p && !p->deskKey_.empty()) p->ShowTexts(p->deskKey_);
    });
}

void WispcallController::OnDisable() {
    // The id is 0 when no listener is registered. The IsAlive test keeps shutdown from reaching
    // for a Localization that is already gone.
    if (languageListener_ && Localization::IsAlive()) Localization::Instance()->OnChangeLanguage.Remove(languageListener_);
    languageListener_ = 0;
    SetShown(InfoTargetHint, false);
    SetShown(InfoTargetInfo, false);
    SetShown(Smile, desk.empty());
    SetShown(Info, !desk.empty());
    isOpenSlide = false;
    // Both flags are lowered so that a phone enabled again accepts new texts and taps.
    isShowBigWispcall_ = false;
}

void WispcallController::OnDestroy() {
    // Another phone may have become Instance in the meantime, and its pointer must stay.
    if (Instance == this) Instance = nullptr;
}

// ---- routines ---------------------------------------------------------------------------------

Engine::Routine WispcallController::ShowRoutine(Ref<WispcallController> self) {
    if (!self) co_return;
    if (self->isOpenSlide) {
        self->StopMoveSlide();
        self->slideClose_ = self->StartCoroutine(SlideClose(self, 0, nullptr));
        // Waits on a copy of the handle because SlideClose clears the member before it ends. The
        // wait has to come before the changes below: SlideClose sets Smile by the description when
        // it finishes and would undo them.
        Engine::Coroutine closing = self->slideClose_;
        co_await closing;
        if (!self) co_return;
    }
    // A vertical position of 1 is the top, so a new description does not open where the last one
    // was scrolled to.
    if (auto* scroll = self->Scroll.get()) scroll->set_normalizedPosition({0, 1});
    SetShown(self->InfoTargetHint, false);
    SetShown(self->Info, false);
    SetShown(self->Close.get(), true);
    SetShown(self->BackGroundCloseBtn, true);
    SetShown(self->Smile, false);
    auto* game = self->MiniGameTrigger.get();
    // Play needs something to do: a game that can be played, a zone to walk to, or quick play. A
    // spot with none of these gets a card without the button.
    bool play = (game && game->CanPlay) || self->ZoneTrigger.get() || self->isQuickPlay;
    SetShown(self->Play.get(), play);
    self->SetContainerTrigger("SmallToLarge_DisplayInfoShort");
    // The card appears 0.2 seconds after the trigger, leaving the container time to grow.
    co_await Engine::WaitForSeconds(0.2f);
    if (!self) co_return;
    SetShown(self->InfoTargetInfo, true);
    self->isOpenSlide = true;
    self->isShowBigWispcall_ = true;
    if (!self->slideOpen_.IsDone()) {
        Engine::Coroutine opening = self->slideOpen_;
        co_await opening;
    } else {
        co_await Engine::WaitForNextFrame();
    }
    if (!self) co_return;
    // Clears the handle, so a later close finds no opening to stop.
    self->showRoutine_ = Engine::Coroutine();
    AppData::Instance()->TakeAction();
    AppData::Instance()->RegTapToInteractObject();
}

Engine::Routine WispcallController::SlideOpen(Ref<WispcallController> self) {
    if (!self) co_return;
    self->isOpenSlide = true;
    self->SetContainerTrigger("Small_DisplayHint");
    self->slideOpen_ = Engine::Coroutine();
    // The hint bubble is skipped when the big card has taken over in the meantime.
    if (!self->isShowBigWispcall_) {
        SetShown(self->Info, false);
        SetShown(self->InfoTargetHint, true);
    }
    co_await Engine::WaitForNextFrame();
}

// Takes the delay plus 0.2 seconds; isOpenSlide stays true until the end, which keeps SetDesk from
// switching the badge midway. The callback runs last, on the settled state.
Engine::Routine WispcallController::SlideClose(Ref<WispcallController> self, float delay, std::function<void()> callback) {
    co_await Engine::WaitForSeconds(delay);
    if (!self) co_return;
    SetShown(self->InfoTargetInfo, false);
    self->SetContainerTrigger("Normal");
    SetShown(self->InfoTargetHint, false);
    co_await Engine::WaitForSeconds(0.2f);
    if (!self) co_return;
    self->slideClose_ = Engine::Coroutine();
    SetShown(self->Smile, self->desk.empty());
    if (!self->isShowBigWispcall_) SetShown(self->Info, !self->desk.empty());
    self->isOpenSlide = false;
    if (callback) callback();
}

// The hand appears after 3 seconds with the card open. A card closed after 2 seconds never shows
// it, as closing stops this routine.
Engine::Routine WispcallController::TutorialHandRoutine(Ref<WispcallController> self) {
    co_await Engine::WaitForSeconds(3.0f);
    if (!self) co_return;
    SetShown(self->TutorialHand, true);
    self->tutorialHand_ = Engine::Coroutine();
}

Engine::Routine WispcallController::InfoAnim(Ref<WispcallController> self) {
    if (!self) co_return;
    self->SetBodyTrigger("Vibration");
    co_await Engine::WaitForSeconds(5.0f);
    if (!self) co_return;
    self->SetBodyTrigger("Normal");
    // With the handle cleared, StopInfoAnim sees no running vibration and does not send "Normal"
    // twice.
    self->infoAnim_ = Engine::Coroutine();
}

Engine::Routine WispcallController::MenuRoutine(Ref<WispcallController> self) {
    if (!self) co_return;
    SetShown(self->InfoTargetHint, false);
    SetShown(self->Info, false);
    SetShown(self->Smile, false);
    SetShown(self->BackGroundCloseBtn, true);
    self->SetContainerTrigger("SmallToLarge");
    co_await Engine::WaitForSeconds(0.2f);
    if (!self) co_return;
    SetShown(self->InfoMenu, true);
    // The menu counts as an open card, so taps in the room and on the small phone are ignored
    // until it is closed.
    self->isShowBigWispcall_ = true;
}

}  // namespace Project::App
