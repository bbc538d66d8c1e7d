#pragma once
// The fashion contest's popups: the result with its prize, the prize-ready
// and no-contest notices, the contest item lock, the like-budget recovery,
// the paid, free and offered self-likes, the hearts refill, the new-likes
// notice, the rewards table, the top list, the invitation and the two
// tutorial overlays. Each is a template "Popups/<Class>" that the scenes place.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "core/popups/CustomEventWithAutoUnsibscribe.h"
#include "core/popups/LumoraPopupView.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "online/ContestRewardsPreset.h"
#include "online/FashionContestRecords.h"

namespace Engine {
class CanvasGroup;
class Sprite;
}  // namespace Engine

namespace Project::App {

enum class ContestTutorStateType { None = 0, YourLook = 1, LikeSelf = 2 };

// Popups answering through a callback that takes a bool: OK answers true and
// closes; Close hides and drops the callback unanswered.
class ContestOkPopup : public LumoraPopupView {
public:
    void OnBtnOk();
    void Close() override;

protected:
    void Keep(std::function<void(bool)> cb) { callback = std::move(cb); }
    std::function<void(bool)> callback;
};

class PopupContestCompletedView : public ContestOkPopup {
public:
    static constexpr const char* TemplatePath = "Popups/PopupContestCompletedView";
    Engine::Ref<Engine::Text> descriptionText, placeText;
    Engine::Ref<Engine::Image> mainImage, bgImage, placeBG;
    std::vector<Engine::Color> bgColors;                 // by place: 0 for 0 and 4 on, 1..3 the podium
    std::vector<std::shared_ptr<Engine::Sprite>> Places;  // the badges, indexed alike

    // The row of prizes a place wins: Place1..3 below 4 (every other place
    // below 4 counts as first), else the first row whose range covers it,
    // else the participation row; none when the contest has no such row.
    static const ContestRewardPresetItem* RowFor(const ContestPresetItem* contest, int place);
    void Show(int place, ContestType contestType, std::function<void(bool)> callback);
    static void BuildTemplate(Engine::GameObject& root);
};

class PopupContestGetRewardView : public ContestOkPopup {
public:
    static constexpr const char* TemplatePath = "Popups/PopupContestGetRewardView";
    void Show(std::function<void(bool)> callback);
    static void BuildTemplate(Engine::GameObject& root);
};

class PopupContestInactiveView : public ContestOkPopup {
public:
    static constexpr const char* TemplatePath = "Popups/PopupContestInactiveView";
    Engine::Ref<Engine::Text> titleText, descriptionText;
    // Each text is replaced only when not empty; the authored ones come back on the next show.
    void Show(const std::string& title, const std::string& description, std::function<void(bool)> callback);
    static void BuildTemplate(Engine::GameObject& root);

private:
    std::string authoredTitle, authoredDescription;
};

class PopupContestItemLockView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupContestItemLockView";
    Engine::Ref<Engine::GameObject> defaultRoot, waitRoot;
    void Show(bool isWait);
    void OnBtnStart();
    void Close() override;
    static void BuildTemplate(Engine::GameObject& root);
};

// The paid popups: Buy takes the price when the coins cover it, else opens
// the coin top-up with the price as target and Buy as its retry.
class ContestPaidPopup : public LumoraPopupView {
public:
    Engine::Ref<Engine::Text> priceText;
    int priceInt = 0;
    virtual void OnBtnBuy();
    void Close() override;

protected:
    void Keep(int price, std::function<void(bool)> cb);
    // What the payment buys; the popup's own answer follows.
    virtual void Paid() = 0;
    std::function<void(bool)> callback;
};

class PopupContestRecoveryView : public ContestPaidPopup {
public:
    static constexpr const char* TemplatePath = "Popups/PopupContestRecoveryView";
    Engine::Ref<Engine::Text> TimerText;
    void Show(const std::string& timer, int price, std::function<void(bool)> callback);
    static void BuildTemplate(Engine::GameObject& root);

protected:
    void Paid() override;
};

class PopupContestRecoverySelfView : public ContestPaidPopup {
public:
    static constexpr const char* TemplatePath = "Popups/PopupContestRecoverySelfView";
    Engine::Ref<Engine::GameObject> tutorialHand, buttonClose;
    void Show(int price, bool showTutor, std::function<void(bool)> callback);
    void OnBtnBuy() override;
    void Close() override;
    static void BuildTemplate(Engine::GameObject& root);

protected:
    void Paid() override;
};

class PopupContestRecoverySelfPleaseView : public ContestPaidPopup {
public:
    static constexpr const char* TemplatePath = "Popups/PopupContestRecoverySelfPleaseView";
    void Show(int price, std::function<void(bool)> callback);
    static void BuildTemplate(Engine::GameObject& root);

protected:
    void Paid() override;
};

class PopupContestHeartsView : public ContestPaidPopup {
public:
    static constexpr const char* TemplatePath = "Popups/PopupContestHeartsView";
    void Show(int price, std::function<void(bool)> callback);
    static void BuildTemplate(Engine::GameObject& root);

protected:
    void Paid() override;
};

class PopupContestHeartsRecivedView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupContestHeartsRecivedView";
    Engine::Ref<Engine::Text> descrText;
    void Show(const std::string& descr);
    void Close() override { gameObject()->SetActive(false); }
    static void BuildTemplate(Engine::GameObject& root);
};

class PopupContestDontLikeView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupContestDontLikeView";
    Engine::Ref<Engine::Text> descriptionText;
    void Show(const std::string& description, std::function<void(bool)> callback);
    void OnBtnYes();
    void OnBtnNo();
    void Close() override;
    static void BuildTemplate(Engine::GameObject& root);

private:
    std::function<void(bool)> callback;
};

// The free self-like, earned by giving enough likes.
class PopupLikeSelfView : public ContestOkPopup {
public:
    static constexpr const char* TemplatePath = "Popups/PopupLikeSelfView";
    void Show(std::function<void(bool)> callback);
    static void BuildTemplate(Engine::GameObject& root);
};

// One prize line of the rewards table.
class FashionContestPopupRewardItem : public Engine::Component {
public:
    Engine::Ref<Engine::Text> Description, Badge;
    Engine::Ref<Engine::Image> Image;
    bool IsFree = true;
    void SetDescription(const std::string& key);
    void SetBadge(const std::string& key);
    void SetImage(std::shared_ptr<Engine::Sprite> picture);
    // Hides the line and marks it free for reuse.
    void SetFree();
};

class PopupFashionContestRewardsView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupFashionContestRewardsView";
    struct FashionContestPopupRewardByType {
        ContestRewardType RewardType = ContestRewardType::Place1;
        Engine::Ref<FashionContestPopupRewardItem> Item;
    };
    std::vector<FashionContestPopupRewardByType> RewardItems;
    Engine::Ref<Engine::GameObject> ItemsRoot;
    std::vector<Engine::Ref<FashionContestPopupRewardItem>> rangeItems;

    void Show(const std::vector<ContestRewardPresetItem>& rewards, std::function<void()> onClose);
    void Close() override;
    static void BuildTemplate(Engine::GameObject& root);

private:
    std::vector<std::pair<ContestRewardType, Engine::Ref<FashionContestPopupRewardItem>>> rewardDictItems;
    bool built = false;
    std::function<void()> onClose;
};

class FashionContestTop5Item : public Engine::Component {
public:
    Engine::Ref<Engine::Button> CurButton;
    Engine::Ref<Engine::Text> Name, LikesCount;
    int playerId = 0;
    bool IsActive = false;
    void SetData(const FashionContestTopItem& item);
    void Show();
    void Hide();
};

class PopupFashionContestTopView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupFashionContestTopView";
    std::vector<Engine::Ref<FashionContestTop5Item>> Items;
    void Show(const std::vector<FashionContestTopItem>& items, std::function<void()> onClose);
    void Close() override;
    static void BuildTemplate(Engine::GameObject& root);

private:
    std::function<void()> onClose;
};

// Dims the contest screen around one highlighted button of a tutorial step.
class PopupTutorContestBlackoutView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupTutorContestBlackoutView";
    Engine::Ref<Engine::Button> yourLookButton, likeSelfButton, closeButton;
    Engine::Ref<Engine::GameObject> yourLookGroup, likeSelfGroup;
    Engine::Ref<Engine::CanvasGroup> yourLookButtonGroup, likeSelfButtonGroup, descYourLookGroup, descLikeSelfGroup,
        background;
    ContestTutorStateType curState = ContestTutorStateType::LikeSelf;
    // What the highlighted buttons stand for (the contest screen's own-look and self-like buttons).
    std::function<void()> onYourLook, onLikeSelf;

    void Show(ContestTutorStateType state, std::function<void(bool)> callback);
    void Close() override;
    static void BuildTemplate(Engine::GameObject& root);

protected:
    void OnDisable() override;

private:
    std::function<void(bool)> callback;
};

// The walking tutorial's closing screen in the room: it points at the contest button.
class PopupTutorScreenBlackoutView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupTutorScreenBlackoutView";
    Engine::Ref<Engine::Button> fashionContestButton, closeButton;
    Engine::Ref<Engine::CanvasGroup> fashionContestRootGroup, background, descContestGroup, descNoContestGroup;
    bool needRaiseTutorComplete = false;
    // What the highlighted contest button does (the room's contest button).
    std::function<void()> onContestButton;

    void Show(bool hasContest);
    void Close() override { gameObject()->SetActive(false); }
    static void BuildTemplate(Engine::GameObject& root);

protected:
    void OnDisable() override;
};

// The invitation to the running contest.
class PopupContestStartView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupContestStartView";
    // True when the app starts; false once the popup has been shown.
    static inline bool isFirstShow = true;
    // Raised when the popup closes without a confirmation.
    static inline CustomEventWithAutoUnsibscribe OnBtnCloseClicked;
    Engine::Ref<Engine::Text> descriptionText;

    // The tutorial has ended, the popup has not shown in this run, a contest
    // runs and the player is not in it.
    static bool CanShow();
    void Show(std::function<void(bool)> callback);
    void OnBtnOk();
    void Close() override;
    // The most likes a look of the current fairy can earn.
    static int GetMaxLikesCount();
    static void BuildTemplate(Engine::GameObject& root);

private:
    std::function<void(bool)> callback;
};

// The registered popup of that class; when the scene placed none, a copy of
// its template is put under the scene's popup registry and registered.
PopupView* PlacedPopup(const char* templatePath, std::type_index type);
template <class T>
T* PlacedPopup() {
    return static_cast<T*>(PlacedPopup(T::TemplatePath, std::type_index(typeid(T))));
}

// Registers every template above.
void RegisterContestPopupTemplates();
// The paths of the popups each scene places.
extern const std::vector<const char*> kContestScenePopups;
extern const std::vector<const char*> kRoomContestPopups;

}  // namespace Project::App
