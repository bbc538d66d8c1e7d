#pragma once
// The in-game phone of the room screens. Small, it sits at the right of the
// room's view with a smile or an info badge and the title of the zone the
// fairy stands in. Tapped objects and zones open it into the big card: title,
// scrollable description and Play, which starts the object's game, walks the
// fairy to a far zone, or (for an empty spot while a colour-restoration task
// is open) opens the task list for quick play. Its menu leads to the phone's
// settings, the nickname and the fairy gallery.
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace Engine {
class Button;
class ScrollRect;
class Text;
}  // namespace Engine

namespace Project::App {

class HighlightSubZone;
class MiniGameTrigger;
class RoomController;
class SelectPointTrigger;
class TaskState;
class TriggerStates;
class WispcallSettingsController;

class WispcallController : public Engine::Component {
public:
    // The phone shown last.
    static inline WispcallController* Instance = nullptr;
    // The nickname popup with the current name and its No button (set by the sign-in code).
    static inline std::function<void(const std::string& nick)> ShowNickNamePopup;
    // The closing screen of the walking tutorial (set by the online code); false when none.
    static inline std::function<bool(bool hasContest)> ShowTutorScreenBlackout;

    Engine::Ref<App::RoomController> RoomController;
    Engine::Ref<Engine::GameObject> GaleryRoot, Info, InfoTargetHint, InfoTargetInfo, Smile, InfoMenu;
    Engine::Ref<WispcallSettingsController> WispcallSettings;
    Engine::Ref<Engine::GameObject> BackGroundCloseBtn;
    Engine::Ref<Engine::ScrollRect> Scroll;
    bool isOpenSlide = false;
    Engine::Ref<Engine::Text> TitleText, BigWispcallTitleText, BigWispcallDescText;
    Engine::Ref<Engine::Button> Play, Close;
    Engine::Ref<TriggerStates> WispcallContainerAnimator, WispcallAnimator;
    Engine::Ref<Engine::GameObject> TutorialHand;
    Engine::Ref<App::MiniGameTrigger> MiniGameTrigger;
    Engine::Ref<SelectPointTrigger> ZoneTrigger;
    float slideSpeed = 10;
    bool isQuickPlay = false;

    bool IsShowBigWispcall() const { return isShowBigWispcall_; }
    const std::string& Desk() const { return desk; }
    // Takes a localization key: the description and its title ("desc" -> "title", "_play" gone).
    void SetDesk(const std::string& key);
    // The colour-restoration event's current task, if any.
    static std::shared_ptr<TaskState> CurrentTask();
    // "zone_x_desc" -> "zone_x_title"; "zone_x_play_desc" -> "zone_x_title".
    static std::string TitleKey(const std::string& descKey);

    void ShowBigWispcall(HighlightSubZone* subZone);
    void ShowBigWispcall(SelectPointTrigger* trigger);
    void ShowBigWispcall(App::MiniGameTrigger* game);
    void OnShowBigWispcallClick();
    void OnCloseBigWispcallClick();
    void CloseBigWispcall();
    void OnPlay();
    void QuickPlay();
    void OnInfo();
    void OnOk();
    void StopMoveSlide();
    void StopInfoAnim();
    void PlayInfoAnim();
    void OnSelectCharactersClick();
    void OnOpenMenuClick();
    void OpenSettings();
    void ChangeNick();

    // The phone's look, on the room canvas.
    static WispcallController* Build(Engine::GameObject* canvas, App::RoomController* room);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetContainerTrigger(const char* name);
    void SetBodyTrigger(const char* name);
    void StartTutorialHand();
    static Engine::Routine ShowRoutine(Engine::Ref<WispcallController> self);
    static Engine::Routine SlideOpen(Engine::Ref<WispcallController> self);
    static Engine::Routine SlideClose(Engine::Ref<WispcallController> self, float delay, std::function<void()> callback);
    static Engine::Routine TutorialHandRoutine(Engine::Ref<WispcallController> self);
    static Engine::Routine InfoAnim(Engine::Ref<WispcallController> self);
    static Engine::Routine MenuRoutine(Engine::Ref<WispcallController> self);
    static Engine::Routine PlayRoutine(Engine::Ref<WispcallController> self);

    void ShowTexts(const std::string& key);
    std::string desk, deskKey_;
    int languageListener_ = 0;
    bool isShowBigWispcall_ = false;
    Engine::Coroutine tutorialHand_, slideOpen_, slideClose_, slideMove_, infoAnim_, showRoutine_, closeRoutine_;
};

}  // namespace Project::App
