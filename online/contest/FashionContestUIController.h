/*
 * Ties three parts together: a strip picture component, a view that only holds references to the
 * screen's widgets, and a controller that owns the contest state. A picture keeps a reference back
 * to the controller and reports a finished load through a listener that receives the picture
 * itself. The controller keeps the entry list, the pictures made from it and the looks fetched so
 * far, and the private handlers take the replies of its requests. Positions in the list and entry
 * ids are both plain ints, so a change here has to keep the two apart.
 */
#pragma once
// The contest screen of a player who has posted: one entry's fairy on the
// podium with its name, place and likes, a strip of every entry's picture in
// random order (made page by page as it scrolls), the top five, the like
// button and the like economy around it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/TextureWebItem.h"
#include "core/screens/UIController.h"
#include "core/screens/UIView.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "online/FashionContestRecords.h"

namespace Engine {
// Named but not defined here, because the header uses them only through references and shared
// pointers. A source file that reaches into their members has to include their own headers.
class Camera;
class Sprite;
}  // namespace Engine

namespace Project::App {

class CharacterPrefsData;
class FashionContestController;
class FashionContestTop5Item;
// The preview item and the controller refer to each other, so the controller has to be named
// before the item's class.
class FashionContestUIController;
class ToggleButton;
class UiEffect;

// One picture of the strip.
class FashionContestPreviewItem : public Engine::Component {
public:
    using Listener = std::function<void(DownloadStatus, FashionContestPreviewItem*)>;
    Engine::Ref<FashionContestUIController> Controller;
    Engine::Ref<Engine::GameObject> Loading, Main, IconLiked, IconDontLiked;
    Engine::Ref<Engine::Image> Preview;
    Engine::Ref<Engine::Text> LikesCount;
    Engine::Ref<ToggleButton> Toggle;

    FashionContestTopItem contestTopItem;
    // Empty means that no stats are held, which differs from stats with zero likes. Test it before
    // reading.
    std::optional<FashionContestStatsItem> contestStatsItem;
    std::shared_ptr<Utils::SpriteWebItem> WebPreview;
    // Two separate flags for loading and loaded let a picture not yet asked for, one on its way
    // and one that has arrived be told apart.
    bool localSprite = false, isLoading = false, isLoaded = false;
    int tryLoadCount = 0;

    void Init(const FashionContestTopItem& item);
    void Load(Listener onComplete);
    void CheckLiked();
    void Liked(bool state);
    bool IsLiked() const;
    void UpdateHeartsCount(int count);
    void Show(bool state);
    void Show(bool state, std::shared_ptr<Engine::Sprite> picture);
    void ShowHide(bool state);
    void Select();
    void OnShowClick();
    // A cleared slot (the top-five strip reuses its slots).
    void Clear();

private:
    void Done(DownloadStatus status);
    // A list, so that several callers can wait for one picture. If the definition of Load keeps
    // the parameter name onComplete, that name hides this member and the list has to be reached
    // through this->.
    std::vector<Listener> onComplete;
};

class FashionContestUIView : public UIView {
public:
    Engine::Ref<FashionContestController> Controller;
    Engine::Ref<Engine::Text> PlaceCount, LikesCount, NameText;
    Engine::Ref<UiEffect> LikesFX;
    Engine::Ref<Engine::Button> MyLookButton, LikeButton, Top5Button, CompetitorsButton, PrevButton, NextButton;
    Engine::Ref<Engine::Image> PlaceBG;
    std::vector<std::shared_ptr<Engine::Sprite>> Places;
    // Both vectors are read with one index, so a badge added to or moved in Places needs the same
    // change here.
    std::vector<Engine::Color> PlaceColors;  // the badge's tint, indexed like Places
    Engine::Ref<Engine::ScrollRect> Scroll;
    std::vector<Engine::Ref<FashionContestPreviewItem>> TopPlaces;
    Engine::Ref<Engine::GameObject> PreviewRoot, TopPlacesRoot;
    Engine::Ref<FashionContestPreviewItem> PreviewBaseItem;
    Engine::Ref<Engine::Camera> Camera;
    Engine::Ref<Engine::GameObject> TutorialHand;
};

class FashionContestUIController : public UIController<FashionContestUIView> {
public:
    static constexpr int kFirstPreviews = 10;
    static constexpr float kScrollCheckDelay = 2, kLikeSelfOfferDelay = 30, kHandDelay = 1.5f, kSelfLikeLock = 3;
    static constexpr int kRecoveryPrice = 10, kSelfLikePrice = 10, kHeartsPrice = 50, kTutorialCoins = 10;

    std::string curContestId;
    // A plain member and not a constant like kFirstPreviews, so its value can differ from one
    // controller to another.
    int addPreviewsCount = 20;

    void Show(bool state);
    void SetPlace(int place);
    void UpdateDataMy(std::shared_ptr<CharacterPrefsData> data, std::shared_ptr<Engine::Sprite> preview);
    void OnBtnMenu();

    void OnButtonLike(bool showTutor);
    void OnButtonShowMy();
    void OnButtonTop5();
    void OnButtonShowCompetitors(bool showPlayer);
    void OnButtonHideTop5();
    void OnButtonShowTop(FashionContestTop5Item* item);
    // The entry comes by reference. If it lies in one of the lists held here, replacing that list
    // ends its life, so work that finishes later needs a copy.
    void OnButtonShowPlayer(const FashionContestTopItem& entry, FashionContestPreviewItem* preview);
    void OnBtnBuyLikes();
    void OnBtnBuySelfLikes(bool showTutor);
    void OnBtnBuyHearts();
    void OnBtnRewards();

    void OnLikeSelf(bool state);
    void OnLikeSelfPlease(bool state);
    void OnContestBlackoutClose(bool state);
    void UpdateDeliveredLikes();
    void OnScrollChange();
    void OnImageLoadComplete(DownloadStatus status, FashionContestPreviewItem* preview);

    // Read by tests and the window check.
    const std::vector<FashionContestTopItem>& Items() const { return curItems; }
    // This is the controller's own vector, not a copy: a caller who keeps the reference sees later
    // changes, and adding or removing pictures can invalidate its iterators.
    const std::vector<Engine::Ref<FashionContestPreviewItem>>& Previews() const { return previewItems; }
    int CurNum() const { return curNum; }
    int MyId() const { return myId; }
    int MyNum() const { return myNum; }
    int VisiblePreviewsCount() const { return visiblePreviewsCount; }
    bool Top5Enabled() const { return top5Enable; }
    // Hands out the raw timer, so the result is -1 until the controller first sets it.
    float LikeSelfOfferIn() const { return showLikeSelfPleasePopupNextTime; }

protected:
    void OnStart() override;
    void _OnEnable() override;
    void _OnDisable() override;
    void OnUpdate() override;

private:
    // The list is taken by value, so the handler owns it and can move it into a member without
    // touching the sender's data.
    void OnDataLoadSuccess(std::vector<FashionContestTopItem> items);
    void OnDataLoadMySuccess(std::vector<FashionContestTopItem> items);
    void OnDataLoadTop5Success(std::vector<FashionContestTopItem> items);
    // The three id handlers share one signature, so the same kind of request can go on in
    // different ways depending on which handler is passed.
    void OnGetMyIdSuccess(int id);
    void OnGetMyIdByStartSuccess(int id);
    void OnGetMyIdByBtnSuccess(int id);
    void OnGetAppearanceSuccess(const FashionContestItem& item);
    // The entry's id travels with the reply, so the handler need not rely on curNum, which may
    // have changed since the request.
    void OnLikeSuccess(const FashionContestLikeItem& item, int playerId);
    void OnLikeError(const std::string& error);
    void OnLikeSelfSuccess(const FashionContestLikeItem& item);
    void OnLikeSelfError(const std::string& error);
    void OnError(const std::string& error);

    void FirstPreviews();
    void MakePreviews(int start, int end, bool load);
    FashionContestPreviewItem* MakePreview(const FashionContestTopItem& entry, bool load);
    // Takes a position, while SelectPreviewItem takes an id. The compiler cannot catch a swap;
    // IndexOf is the way from an id to a position.
    void ShowPlayer(int num);
    void SelectPreviewItem(int playerId);
    void CheckMyLikes();
    void SendLikeSelf();
    void SetCompetitorsTopStates(bool state);
    void ShowHideTopItems(bool state);
    void HideHand();
    void SetLikeButton(bool usable);
    int IndexOf(int playerId) const;
    // A caller who wants just the text passes nothing, so the pointer can be null and has to be
    // tested before it is written.
    std::string RecoveryTimer(double* secondsLeft = nullptr) const;
    void ShowPending();
    void HidePending();

    // Both start at -1, which no list position can be, so "not known" stays apart from position 0.
    // In contrast curNum starts at 0, which is no valid index while curItems is empty.
    int myId = -1, myNum = -1;
    std::shared_ptr<CharacterPrefsData> myPrefsData;
    std::shared_ptr<Engine::Sprite> myPreview;
    std::vector<FashionContestTopItem> curItems;
    // The optional separates "no list yet" from "a list came and it is empty".
    std::optional<std::vector<FashionContestTopItem>> curItemsArray;
    std::vector<Engine::Ref<FashionContestPreviewItem>> previewItems;
    // A second way to the pictures, by key. Code that adds or clears pictures has to treat the
    // vector and the map together, or a lookup could find one that the strip no longer has.
    std::map<int, Engine::Ref<FashionContestPreviewItem>> previewDictItems;
    // Looks already fetched, by entry id.
    std::map<int, std::shared_ptr<CharacterPrefsData>> curPlayers;
    Engine::Ref<FashionContestPreviewItem> curPreviewItem;
    int curNum = 0;
    float lastUpdateTime = 1, tutorialHandNextTime = 0, cantLikeSelfTime = -1, showLikeSelfPleasePopupNextTime = -1;
    float sinceListArrived = -1;
    int previewsCount = 0, visiblePreviewsCount = 0;
    // Can run ahead of the number of pictures: after 10 entries with 2 passed over it is 10,
    // though 8 pictures exist. The next page has to start from this count, or entries would be
    // handled twice.
    int madeUpTo = 0;  // entries of curItemsArray given a preview (or passed over) so far
    bool canCheckScroll = false, top5Enable = false, started = false;
    int deliveredSubscription = 0, scrollSubscription = 0;
    // Tells whether deliveredSubscription is in use, so the number's starting 0 need not carry
    // that meaning. The two have to change together.
    bool deliveredSubscribed = false;
    // A like on its way: given back at most once, whatever the reply.
    int pendingLikeId = 0;
};

}  // namespace Project::App
