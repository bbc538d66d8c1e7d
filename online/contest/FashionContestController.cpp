/*
 * Runs the contest scene from the server's first answer to the prizes. Start asks whether a
 * contest is on; the answer opens the contest screen or the posting screen, or leads to NoContest,
 * which fetches the reward of the last contest. Posting an entry goes through OnBtnStart and
 * OnStartSuccess, which switches screens and makes the next prizes claimable. The controller also
 * owns the stage: it keeps one model per prefab name, dresses the one shown and remembers where it
 * stands. Server callbacks hold a Ref and do nothing once the controller is gone.
 */
#include "online/contest/FashionContestController.h"

#include "backend/LumoraWebRequest.h"
#include "character/CharacterController.h"
#include "character/CharacterModel.h"
#include "character/ManagerMT.h"
#include "character/ModelPreset.h"
#include "core/AppData.h"
#include "core/Localization.h"
#include "core/NotificationManager.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "core/SceneLoader.h"
#include "core/popups/PopupDisconnectView.h"
#include "core/popups/PopupManager.h"
#include "core/popups/PopupPendingView.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "online/contest/ContestCommon.h"
#include "online/contest/ContestPopups.h"
#include "online/contest/ContestPrizes.h"
#include "online/contest/FashionContestStartUIController.h"
#include "online/contest/FashionContestUIController.h"

namespace Project::App {

using Engine::Ref;

namespace {

using Contest::LeaveToRoom;
using Contest::Registered;

FashionContestPrefs* ContestPrefs() { return Contest::Prefs(); }

Utils::LumoraWebRequest* Web() { return Utils::LumoraWebRequest::Instance(); }

}  // namespace

void FashionContestController::Start() {
    // A run that ended with a tutorial overlay open saved the flag on; no overlay is open now.
    if (auto* contest = ContestPrefs()) contest->ContestTutorActive = false;
    // A popup that is already assigned is kept; only empty references are looked up.
    if (!popupPending) popupPending = Registered<PopupPendingView>();
    if (auto* p = popupPending.get()) p->Show();
    if (!popupContestCompletedView) popupContestCompletedView = Registered<PopupContestCompletedView>();
    if (!popupContestInactiveView) popupContestInactiveView = Registered<PopupContestInactiveView>();
    auto* presets = PresetsData::IsAlive() ? PresetsData::Instance() : nullptr;
    preset = presets ? presets->CurrentPreset() : nullptr;
    // With no current preset the first fairy in the list is used. If there is none either, no
    // model is made, and OnBtnStart then returns at its first check.
    if (!preset && presets && !presets->Models.empty()) preset = presets->Models.front();
    if (preset) CreateOrGetModel(preset, nullptr);
    Engine::Log::Info("GetFashionContestIsContest");
    Ref<FashionContestController> self(this);
    Web()->GetFashionContestIsContest(
        [self](const FashionContestTopItem& item) {
            if (auto* c = self.get()) c->OnIsContestSuccess(item);
        },
        [self](const std::string& error) {
            if (auto* c = self.get()) c->OnError(error);
        });
}

void FashionContestController::HidePending() {
    if (auto* p = popupPending.get()) p->Hide();
}

void FashionContestController::OnIsContestSuccess(const FashionContestTopItem& item) {
    // The id is stored before the early exit, because OnRewardSuccess needs it for a contest that
    // is already over.
    curContestId = item.ContestAppName;
    if (!item.anyContest || item.isExpired) return NoContest();
    HidePending();
    auto* prefs = ContestPrefs();
    if (prefs) {
        prefs->DateEnd = item.dateEnd;
        prefs->DateStart = item.dateStart;
        // An empty or different app name means another contest, so both names are replaced. With
        // "3" and "Spring" saved, an answer of "4" and "Night" is taken over, while "3" and
        // "Night" counts as already taking part and opens neither screen.
        if (prefs->ContestAppName.empty() || prefs->ContestAppName != item.ContestAppName) {
            prefs->ContestName = item.ContestName;
            prefs->ContestAppName = item.ContestAppName;
        } else if (prefs->ContestName != item.ContestName) {
            return AlreadyParticipating();
        }
        prefs->Save();
    }
    if (auto* start = startUIController.get()) {
        start->SetData(item);
        // The two screens get opposite values: a player with an entry sees the contest screen, one
        // without sees the posting screen.
        start->Show(!item.isContest);
    }
    if (auto* screen = UIController.get()) {
        screen->Show(item.isContest);
        if (item.isContest) {
            screen->SetPlace(item.place);
            screen->curContestId = item.ContestAppName;
        }
    }
}

void FashionContestController::NoContest() {
    HidePending();
    // The answer is ignored, so closing the popup in any way leads back to the room.
    if (auto* popup = popupContestInactiveView.get()) popup->Show("", "", [](bool) { LeaveToRoom(); });
    auto* prefs = ContestPrefs();
    if (!prefs) return;
    prefs->ClearItems();
    // Grant turns this flag on and OnStartSuccess turns it off, so a reward is requested only
    // until the prizes of the last posted entry have been claimed.
    if (prefs->IsGetLastPrises()) return;
    Ref<FashionContestController> self(this);
    Web()->GetFashionContestReward(
        [self](const FashionContestRewardItem& item) {
            if (auto* c = self.get()) c->OnRewardSuccess(item);
        },
        [self](const std::string& error) {
            if (auto* c = self.get()) c->OnRewardError(error);
        });
}

void FashionContestController::AlreadyParticipating() {
    if (auto* popup = popupContestInactiveView.get())
        popup->Show(Localization::GetValue("title_already_in_fashion_contest", "title_already_in_fashion_contest"),
                    Localization::GetValue("descr_already_in_fashion_contest", "descr_already_in_fashion_contest"),
                    [](bool) { LeaveToRoom(); });
}

void FashionContestController::OnRewardSuccess(const FashionContestRewardItem& item) {
    HidePending();
    // With no prizes or no contest id nothing is shown, and the claimed flag stays off, so the
    // next NoContest asks again.
    if (item.rewardData.empty() || curContestId.empty()) return;
    auto type = ContestTypeOfNumber(curContestId);
    // Without a known contest the prizes are still granted; only its pictures are missing.
    if (!type) Engine::Log::Warning("No contest \"Contest" + curContestId + "\"; its prizes show without their table");
    // The popup is answered long after this callback has returned, so the reward is copied for
    // GetReward instead of keeping the reference.
    rewardItem = std::make_unique<FashionContestRewardItem>(item);
    Ref<FashionContestController> self(this);
    if (auto* popup = popupContestCompletedView.get())
        popup->Show(item.place, type.value_or(ContestType::None), [self](bool yes) {
            if (auto* c = self.get()) c->GetReward(yes);
        });
}

void FashionContestController::OnRewardError(const std::string&) { HidePending(); }

// Both answers grant the prizes. Moving rewardItem out leaves it null, so a second call stops at
// the check and pays nothing.
void FashionContestController::GetReward(bool) {
    if (!rewardItem) return;
    auto item = std::move(rewardItem);
    ContestPrizes::Grant(*item, true);
}

void FashionContestController::OnBtnStart(int imageId, std::shared_ptr<Engine::Sprite> picture) {
    CharacterModel* shown = model.get();
    if (!shown) return;
    // The picture is kept so that OnStartSuccess can show the player's own entry at once.
    preview = std::move(picture);
    CharacterPrefsData* saved = nullptr;
    if (!shown->TryGetCharacterPrefs(saved) || !saved) return;
    // A copy freezes the look as it was posted: later changes to the saved look reach neither the
    // request nor the tile filled by UpdateDataMy.
    prefs = std::make_shared<CharacterPrefsData>(*saved);
    Engine::Log::Info("StartFashionContest");
    FashionContestItem item;
    item.fayId = preset ? preset->Id : 0;
    item.startHearts = AppData::Instance()->LikesForLook();
    item.imageId = imageId;
    Ref<FashionContestController> self(this);
    Web()->StartFashionContest(
        item, Utils::JSON::ToValue(*prefs),
        [self] {
            if (auto* c = self.get()) c->OnStartSuccess();
        },
        [self](const std::string& error) {
            if (auto* c = self.get()) c->OnStartError(error);
        });
}

void FashionContestController::OnStartSuccess() {
    auto* contest = ContestPrefs();
    // The reminder is set for 12 * 3600 = 43200 seconds after the contest's end, so a contest that
    // ends at 10:00 gives a notice at 22:00.
    if (contest && NotificationManager::IsAlive())
        NotificationManager::Instance()->UpdateNotifications("push_local_contest_stop",
                                                             contest->DateEnd.AddSeconds(12 * 3600),
                                                             "notification_contest_end");
    Ref<FashionContestController> self(this);
    Web()->GetFashionContestMyId(
        [self](int id) {
            if (auto* c = self.get()) c->OnGetMyIdSuccess(id);
        },
        [self](const std::string& error) {
            if (auto* c = self.get()) c->OnError(error);
        });
    // The screen does not wait for the id request above. The player's own look is handed over
    // before Show, so that it is there when the screen opens.
    if (auto* screen = UIController.get()) {
        screen->UpdateDataMy(prefs, preview);
        screen->Show(true);
    }
    if (auto* start = startUIController.get()) start->Show(false);
    // A new entry can win prizes of its own, so the claimed mark left by an earlier contest has to
    // go.
    if (contest) contest->SetIsGetLastPrises(false);
    AppData* app = AppData::Instance();
    // The player starts with a full stock of likes to give and a count of zero delivered.
    app->CurrencyLikes(app->MaxLikesCount());
    app->DeliveredLikes(0);
}

void FashionContestController::OnGetMyIdSuccess(int id) {
    // The likes are read when the id arrives, so they can differ from the startHearts sent with
    // the entry if they changed in between.
    if (auto* contest = ContestPrefs()) contest->UpdateItems(id, AppData::Instance()->LikesForLook());
}

void FashionContestController::OnError(const std::string& error) {
    Engine::Log::Info("error = " + error);
    HidePending();
    ShowError(error);
}

void FashionContestController::OnStartError(const std::string& error) {
    Engine::Log::Info("error = " + error);
    AppData* app = AppData::Instance();
    // A failed posting puts five hearts on the balance, for example 12 becomes 17, which OnError
    // does not do. It happens before the popup, since closing that leaves the scene.
    app->CurrencyHearts(app->CurrencyHearts() + 5);
    HidePending();
    ShowError(error);
}

// The error text only goes to the log in the callers; the popup gets an empty title and message,
// and closing it returns to the room.
void FashionContestController::ShowError(const std::string&) {
    auto* popup = Registered<PopupDisconnectView>();
    if (!popup) return;
    popup->Show("", "", [] {
        Engine::Log::Info("OnClosePopupError");
        LeaveToRoom();
    });
}

CharacterModel* FashionContestController::CreateOrGetModel(std::shared_ptr<ModelPreset> fairy,
                                                           const CharacterPrefsData* look) {
    if (!fairy) return nullptr;
    // The fairy on stage is hidden first, so two never stand there together. If the wanted one is
    // the same, it is switched on again below; if loading fails, the stage stays empty.
    if (auto* shown = model.get()) shown->gameObject()->SetActive(false);
    const std::string name = fairy->Prefab.GetName();
    CharacterModel* made = nullptr;
    if (auto it = models.find(name); it != models.end()) made = it->second.get();
    if (!made) {
        Engine::GameObject* copy = Engine::Resources::Instantiate("Prefabs/" + name, characterRoot.get());
        made = copy ? copy->GetComponent<CharacterModel>() : nullptr;
        // The model component may sit on a child of the prefab, and the search covers inactive
        // children too.
        if (!made && copy) made = copy->GetComponentInChildren<CharacterModel>(true);
        if (!made) {
            Engine::Log::Error("FashionContest: no fairy model Prefabs/" + name);
            return nullptr;
        }
        // Init runs once, when the model is created, while ResetModel below runs each time it is
        // shown.
        if (auto* mt = made->GetComponent<ManagerMT>()) mt->Init();
        models[name] = Ref<CharacterModel>(made);
    }
    model = Ref<CharacterModel>(made);
    // Models stay where they were last shown, so a reused one has to be moved to the current
    // place.
    made->transform().set_position(curCharacterPos);
    made->gameObject()->SetActive(true);
    if (Engine::Animator* animator = made->Animator.get()) {
        // The pose comes from the model's own preset if it has one, otherwise from the requested
        // fairy.
        animator->SetInteger("PaintPose_ID", static_cast<int>(made->Preset ? made->Preset->Pose : fairy->Pose));
        animator->SetBool("IsFly", false);
        animator->SetBool("IsSalon", false);
        // Stepping the animator here applies the pose within this call instead of leaving it to
        // the next frame.
        animator->Update(Engine::Time::deltaTime());
    }
    const CharacterAppearanceData* appearance = look ? &look->CurrentAppearance : nullptr;
    // A reused model still wears the last entry's look, so colours and jewels are cleared before
    // the new clothes go on. Without a look this whole step is left out.
    if (appearance) {
        made->ResetRenderColors();
        made->RemoveAllJewelries();
        made->SetClothesSet(appearance);
    }
    if (auto* mt = made->GetComponent<ManagerMT>()) mt->ResetModel(true, appearance);
    // Cached models come through here many times, so the component is added only if it is not
    // there yet.
    if (!made->GetComponent<WardrobeCharacterController>()) made->gameObject()->AddComponent<WardrobeCharacterController>();
    return made;
}

CharacterModel* FashionContestController::CreateModel(int fayId, const CharacterPrefsData* data) {
    auto* presets = PresetsData::IsAlive() ? PresetsData::Instance() : nullptr;
    auto fairy = presets ? presets->GetPresetById(fayId) : nullptr;
    if (!fairy) {
        // An entry of a fairy this game does not have shows the player's own.
        Engine::Log::Warning("FashionContest: no fairy with id " + std::to_string(fayId));
        // Returning here leaves the model on stage untouched, because hiding it happens only
        // inside CreateOrGetModel.
        return nullptr;
    }
    return CreateOrGetModel(fairy, data);
}

// True means the posting place and false the contest place. The position is stored as well as
// applied, so fairies created later also land there; an unset point keeps the earlier position.
void FashionContestController::SetModelPosition(bool state) {
    Engine::GameObject* point = (state ? characterPoint1 : characterPoint).get();
    if (point) curCharacterPos = point->transform().position();
    Engine::GameObject* podiumAt = (state ? podiumPoint1 : podiumPoint).get();
    if (podium && podiumAt) podium->transform().set_position(podiumAt->transform().position());
    if (auto* shown = model.get()) shown->transform().set_position(curCharacterPos);
}

void FashionContestController::ResetModelRotation() {
    // This is 26.46 degrees away from the half turn of the character root, so the fairy stands
    // slightly sideways to the camera.
    if (auto* shown = model.get()) shown->transform().set_rotation(Engine::Quaternion::Euler(0, -153.54f, 0));
}

void FashionContestController::OnBtnContinue() {
    if (auto* screen = UIController.get()) screen->Show(true);
    if (auto* start = startUIController.get()) start->Show(false);
}

void Contest::LeaveToRoom() {
    Engine::Log::Info("OnBtnMenu");
    if (SceneLoader::IsAlive()) SceneLoader::Instance()->LoadOldRoomScene();
}

void Contest::ShowRewards(const std::string& contestNumber) {
    auto type = ContestTypeOfNumber(contestNumber);
    Engine::Log::Info("curr contestType: " + (type ? Utils::EnumToString(*type) : "None"));
    auto* presets = PresetsData::IsAlive() ? PresetsData::Instance() : nullptr;
    // Every link is checked, so an unknown number, absent presets or an absent reward table all
    // give null, and the popup still opens with an empty list.
    const ContestPresetItem* contest =
        type && presets && presets->ContestRewards ? presets->ContestRewards->GetContestById(*type) : nullptr;
    if (auto* popup = Registered<PopupFashionContestRewardsView>())
        popup->Show(contest ? contest->Rewards : std::vector<ContestRewardPresetItem>{}, nullptr);
}

void NoFashionContestUIController::OnBtnBack() {
    if (SceneLoader::IsAlive()) {
        // This returns to whichever scene the loader holds as the old one, unlike LeaveToRoom,
        // which asks for the old room scene.
        SceneLoader* loader = SceneLoader::Instance();
        loader->LoadScene(loader->OldSceneType, 0, ActionAfterLoadSceneType::None);
    }
}

}  // namespace Project::App
