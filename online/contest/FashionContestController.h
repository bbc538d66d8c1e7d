#pragma once
// The contest scene: the player's fairy on a podium, the question whether a
// contest runs, then the posting screen (no entry yet) or the contest screen
// (an entry), the prizes of an ended contest and the start call that posts.
#include <map>
#include <memory>
#include <string>

#include "core/screens/UIController.h"
#include "core/screens/UIView.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "online/FashionContestRecords.h"

namespace Engine {
class Sprite;
}

namespace Project::App {

class CharacterModel;
class CharacterPrefsData;
class FashionContestStartUIController;
class FashionContestUIController;
class ModelPreset;
class PopupContestCompletedView;
class PopupContestInactiveView;
class PopupPendingView;

class FashionContestController : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> characterRoot, characterPoint, characterPoint1, podium, podiumPoint, podiumPoint1;
    Engine::Ref<FashionContestUIController> UIController;
    Engine::Ref<FashionContestStartUIController> startUIController;
    Engine::Ref<PopupPendingView> popupPending;
    Engine::Ref<PopupContestCompletedView> popupContestCompletedView;
    Engine::Ref<PopupContestInactiveView> popupContestInactiveView;

    // The fairy of the preset, dressed in the prefs' look (her own saved look without).
    CharacterModel* CreateOrGetModel(std::shared_ptr<ModelPreset> preset, const CharacterPrefsData* prefs);
    // Another entry's look on the fairy of that id.
    CharacterModel* CreateModel(int fayId, const CharacterPrefsData* data);
    CharacterModel* Model() const { return model.get(); }
    // Posts the look, once its picture has been uploaded.
    void OnBtnStart(int imageId, std::shared_ptr<Engine::Sprite> preview);
    void OnBtnContinue();
    void SetModelPosition(bool state);
    void ResetModelRotation();
    // The connection-error popup whose closing leaves for the room.
    void ShowError(const std::string& error);

    void OnIsContestSuccess(const FashionContestTopItem& item);
    void OnError(const std::string& error);
    void OnRewardSuccess(const FashionContestRewardItem& item);
    void OnRewardError(const std::string& error);
    void OnStartSuccess();
    void OnStartError(const std::string& error);
    void OnGetMyIdSuccess(int id);
    void GetReward(bool isBtnYes);

protected:
    void Start() override;

private:
    void NoContest();
    void AlreadyParticipating();
    void HidePending();

    std::map<std::string, Engine::Ref<CharacterModel>> models;
    Engine::Ref<CharacterModel> model;
    std::shared_ptr<ModelPreset> preset;
    // The posted look, kept for the contest screen.
    std::shared_ptr<CharacterPrefsData> prefs;
    std::shared_ptr<Engine::Sprite> preview;
    Engine::Vector3 curCharacterPos{};
    std::string curContestId;
    std::unique_ptr<FashionContestRewardItem> rewardItem;
};

// A no-contest panel that no flow shows.
class NoFashionContestUIView : public UIView {};
class NoFashionContestUIController : public UIController<NoFashionContestUIView> {
public:
    void OnBtnBack();
    void OnBtnStart() {}
    void Show(bool state) { gameObject()->SetActive(state); }
};

}  // namespace Project::App
