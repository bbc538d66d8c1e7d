/*
 * Builds the contest's popups in code and runs what they do. RegisterContestPopupTemplates ties
 * each template path to a BuildTemplate, and PlacedPopup makes a popup from its path and registers
 * it with the scene's manager. A popup's life is then the same throughout: Show fills in the
 * texts, keeps the caller's callback and activates the object, and a button or Close hides it
 * again. The paid popups send their price through PopupAddCurrencyView::Spend before they deliver.
 * The two tutorial overlays and the invitation are linked by the saved tutorial flags and by the
 * invitation's close event. The invitation also works out the highest number of likes a look can
 * reach.
 */
#include "online/contest/ContestPopups.h"

#include <algorithm>

#include "character/CharacterModel.h"
#include "character/ColorsPreset.h"
#include "character/ManagerMT.h"
#include "core/AppData.h"
#include "core/Localization.h"
#include "core/NotificationManager.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "core/SceneLoader.h"
#include "core/menus/MenuUi.h"
#include "core/popups/PopupManager.h"
#include "core/popups/PopupTemplateParts.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/model/SkinnedMeshRenderer.h"
#include "engine/render/Material.h"
#include "engine/services/Analytics.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "online/ContestStateManager.h"
#include "online/contest/ContestCommon.h"
#include "world/PopupAddCurrencyView.h"
#include "world/WorldUi.h"

namespace Project::App {

using namespace MenuUi;
using namespace Contest;
using Engine::Color;
using Engine::GameObject;
using Engine::Ref;
using Engine::Vector2;

namespace {

const Color kWhite = Color::White();

// Null while PrefsData is not alive, so the callers test it before they touch the tutorial flags.
FashionContestPrefs* ContestPrefs() { return Contest::Prefs(); }

// Returns the panel, to which the widgets are attached, while the view component goes on the root.
// Hiding the view's own object therefore takes the dim away together with the panel.
GameObject* Frame(GameObject& root, Vector2 size) {
    PopupParts::MakeDimmedRoot(root);
    return PopupParts::MakePanel(&root, size, kPanel);
}

// Besides centring, this takes the text out of the raycasts, so a label does not catch taps meant
// for what lies under it.
Engine::Text* Centered(Engine::Text* t) {
    t->alignment = Engine::TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    return t;
}

Engine::Text* Title(GameObject* panel, float y, const std::string& key, float width = 560) {
    return Centered(LocalizedLabel("Title", panel, {0, y}, {width, 64}, key, 38)->Text());
}

// With best fit a long translation may shrink from 26, down to 18 at the least.
Engine::Text* Description(GameObject* panel, Vector2 pos, Vector2 size, const std::string& key) {
    auto* t = Centered(LocalizedLabel("Description", panel, pos, size, key, 26)->Text());
    t->bestFit = true;
    t->bestFitMinSize = 18;
    return t;
}

Engine::Image* Icon(GameObject* parent, const char* name, Vector2 pos, float size, const char* icon) {
    auto* image = ShowIcon(Box(name, parent, pos, {size, size}, kWhite), icon);
    image->raycastTarget = false;
    return image;
}

// Works for views that inherit OnBtnOk as well as for those with their own. For an inherited
// handler &T::OnBtnOk has the base class's pointer type, so T is named in OnTap<T> rather than
// left to be deduced from it.
template <class T>
Engine::Button* Ok(GameObject* panel, Vector2 pos, T* view, const char* key = "contest_ok") {
    Engine::Button* b = MakeButton("BtnOk", panel, pos, {260, 84}, kGreen, key);
    WorldUi::OnTap<T>(b, view, &T::OnBtnOk);
    return b;
}

// The buy button: its label, the coin and the price.
template <class T>
Engine::Text* BuyButton(GameObject* panel, Vector2 pos, T* view, const char* key, int price) {
    // The button gets an empty label of its own, because the words, the coin and the price are
    // laid out by hand: words around -50, coin at 100, price at 145. The price text is returned
    // for the view to keep as priceText, through which Keep replaces the number given here with
    // the one passed to Show.
    Engine::Button* buy = MakeButton("BtnBuy", panel, pos, {360, 90}, kGreen, "");
    LocalizedLabel("Label", buy->gameObject(), {-50, 0}, {230, 80}, key, 28, kWhite);
    Icon(buy->gameObject(), "CoinIcon", {100, 0}, 44, "Coin");
    auto* text = Label("Price", buy->gameObject(), {145, 0}, {60, 80}, std::to_string(price), 30, kWhite);
    WorldUi::OnTap<T>(buy, view, &T::OnBtnBuy);
    return text;
}

template <class T>
Engine::Button* CloseX(GameObject* panel, Vector2 pos, T* view) {
    // The cross is bound through LumoraPopupView's member, whatever the type of the view. A
    // pointer to a virtual member still calls the override of the object's real class.
    return WorldUi::MakeCloseButton<LumoraPopupView>(panel, pos, view, &LumoraPopupView::Close);
}

// Takes the group that is already there, so calling it twice for an object does not add a second
// one.
Engine::CanvasGroup* Group(GameObject* go) {
    auto* g = go->GetComponent<Engine::CanvasGroup>();
    return g ? g : go->AddComponent<Engine::CanvasGroup>();
}

// GetAsset is called on a copy, so the preset row behind the const reference is left as it is.
// Callers have a null result covered by the "Star" icon.
std::shared_ptr<Engine::Sprite> Picture(const SpriteRef& ref) {
    SpriteRef copy = ref;
    return copy.GetAsset();
}

}  // namespace

// --- answers ---

void ContestOkPopup::OnBtnOk() {
    // The callback is moved out and the field cleared before the call, so an answer is given once
    // even if the callback leads back here. A moved-from std::function has no specified content,
    // hence the explicit nullptr. The popup is still showing while the callback runs; Close hides
    // it afterwards.
    auto cb = std::move(callback);
    callback = nullptr;
    if (cb) cb(true);
    Close();
}

// Dismissing an OK popup drops the callback without calling it, so the caller hears nothing. A
// paid popup differs: its Close answers false.
void ContestOkPopup::Close() {
    callback = nullptr;
    gameObject()->SetActive(false);
}

// The number is kept apart from its text, because OnBtnBuy spends priceInt and does not read the
// label. A callback still waiting from an earlier Show is replaced without an answer.
void ContestPaidPopup::Keep(int price, std::function<void(bool)> cb) {
    priceInt = price;
    if (priceText) priceText->text = std::to_string(price);
    callback = std::move(cb);
}

// Both handlers hold a Ref instead of this, as the popup may be gone by the time Spend calls back.
// The first one delivers through Paid. The second starts the purchase again, on condition that the
// popup is still shown, so closing it also ends the retries.
void ContestPaidPopup::OnBtnBuy() {
    Ref<ContestPaidPopup> self(this);
    PopupAddCurrencyView::Spend(
        priceInt,
        [self] {
            if (auto* p = self.get()) p->Paid();
        },
        [self] {
            if (auto* p = self.get(); p && p->IsShow) p->OnBtnBuy();
        });
}

// Hides first and answers after, so a callback that opens another popup, or this one again, is not
// undone by the hiding. If Paid has already taken the callback out, there is nothing left to
// answer.
void ContestPaidPopup::Close() {
    auto cb = std::move(callback);
    callback = nullptr;
    gameObject()->SetActive(false);
    if (cb) cb(false);
}

// --- the result ---

const ContestRewardPresetItem* PopupContestCompletedView::RowFor(const ContestPresetItem* contest, int place) {
    // Places 2 and 3 have rows of their own, and any other number below 4 gets the first place's.
    // From 4 on the ranges decide, both ends included, and the first match wins. With ranges 4 to
    // 10 and 11 to 50, place 10 gets the first, place 11 the second, and place 60 the
    // participation row. The pointer leads into the contest preset and is valid as long as that
    // preset's rows are.
    if (!contest) return nullptr;
    if (place < 4) {
        ContestRewardType type = place == 2   ? ContestRewardType::Place2
                                 : place == 3 ? ContestRewardType::Place3
                                              : ContestRewardType::Place1;
        return contest->GetRewardByType(type);
    }
    for (auto& row : contest->Rewards)
        if (row.StartRange <= place && place <= row.EndRange) return &row;
    return contest->GetRewardByType(ContestRewardType::Participation);
}

void PopupContestCompletedView::Show(int place, ContestType contestType, std::function<void(bool)> cb) {
    auto* presets = PresetsData::IsAlive() ? PresetsData::Instance() : nullptr;
    const ContestPresetItem* contest =
        presets && presets->ContestRewards ? presets->ContestRewards->GetContestById(contestType) : nullptr;
    // Null when the presets or the contest are not there. The popup still opens then, with the
    // thanks text and the star in place of a prize.
    const ContestRewardPresetItem* row = RowFor(contest, place);
    if (!row) Engine::Log::Info("reward == null ");
    if (placeText) placeText->text = std::to_string(place);
    // Index into Places and bgColors: 1 to 3 for the winners, 0 for everyone else. Place 2 gives
    // 2, place 7 gives 0. Each use below checks the size of its own list, so with no sprites in
    // Places the badge keeps the picture it has and still gets its colour.
    const size_t badge = place >= 0 && place < 4 ? static_cast<size_t>(place) : 0;
    if (placeBG && badge < Places.size() && Places[badge]) placeBG->sprite = Places[badge];
    if (placeBG && badge < bgColors.size()) placeBG->color = bgColors[badge];
    if (bgImage && badge < bgColors.size()) bgImage->color = bgColors[badge];
    if (descriptionText)
        descriptionText->text = row ? Localization::GetValue(row->Key, row->Key)
                                    : Localization::GetValue("contest_completed_thanks", "contest_completed_thanks");
    if (mainImage) {
        auto picture = row ? Picture(row->Preview1) : nullptr;
        if (picture) mainImage->sprite = picture;
        else ShowIcon(mainImage.get(), "Star");
    }
    Keep(std::move(cb));
    gameObject()->SetActive(true);
}

// Like the other BuildTemplate functions here, this adds the view to the root, stores the widgets
// that Show will change in the view's fields, and ends by hiding the root. The popup thus stays
// out of sight until Show activates it.
void PopupContestCompletedView::BuildTemplate(GameObject& root) {
    GameObject* panel = Frame(root, {720, 560});
    auto* view = root.AddComponent<PopupContestCompletedView>();
    view->Type = PopupType::Lumora;
    Title(panel, 220, "contest_completed_title");
    view->bgImage = Box("Glow", panel, {-170, 20}, {250, 250}, kLilac);
    ApplySkin(view->bgImage.get(), "Card");
    view->bgImage->raycastTarget = false;
    view->mainImage = Box("Prize", view->bgImage->gameObject(), {0, 0}, {200, 200}, kWhite);
    view->mainImage->preserveAspect = true;
    view->mainImage->raycastTarget = false;
    Centered(LocalizedLabel("PlaceTitle", panel, {150, 120}, {300, 50}, "contest_your_place", 28)->Text());
    view->placeBG = Box("PlaceBG", panel, {150, 30}, {120, 120}, kLilac);
    view->placeBG->sprite = SkinSprite("Button White");
    view->placeBG->raycastTarget = false;
    view->placeText = Centered(Label("Place", view->placeBG->gameObject(), {0, 0}, {120, 120}, "1", 56));
    view->descriptionText = Centered(Label("Description", panel, {150, -80}, {340, 120}, "", 28));
    view->descriptionText->bestFit = true;
    view->descriptionText->bestFitMinSize = 16;
    // The order follows the badge index in Show: other places, then first, second and third.
    // Moving a colour gives it to the wrong place.
    view->bgColors = {kLilac, kGold, kSilver, kBronze};
    Ok(panel, {0, -200}, view, "contest_get_prize");
    CloseX(panel, {320, 240}, view);
    root.SetActive(false);
}

// The texts are fixed in the template, so the callback is all there is to take in.
void PopupContestGetRewardView::Show(std::function<void(bool)> cb) {
    Keep(std::move(cb));
    gameObject()->SetActive(true);
}

void PopupContestGetRewardView::BuildTemplate(GameObject& root) {
    GameObject* panel = Frame(root, {620, 440});
    auto* view = root.AddComponent<PopupContestGetRewardView>();
    view->Type = PopupType::Lumora;
    Title(panel, 160, "contest_get_reward_title");
    Icon(panel, "Star", {0, 50}, 110, "Star");
    Description(panel, {0, -40}, {540, 80}, "contest_get_reward_desc");
    Ok(panel, {0, -150}, view, "contest_see_result");
    CloseX(panel, {270, 180}, view);
    root.SetActive(false);
}

void PopupContestInactiveView::Show(const std::string& title, const std::string& description,
                                    std::function<void(bool)> cb) {
    // An empty text brings back the one kept at building, so words from an earlier Show do not
    // linger when the next caller passes none.
    if (titleText) titleText->text = title.empty() ? authoredTitle : title;
    if (descriptionText) descriptionText->text = description.empty() ? authoredDescription : description;
    Keep(std::move(cb));
    gameObject()->SetActive(true);
}

void PopupContestInactiveView::BuildTemplate(GameObject& root) {
    GameObject* panel = Frame(root, {620, 420});
    auto* view = root.AddComponent<PopupContestInactiveView>();
    view->Type = PopupType::Lumora;
    // Looked up while the popup is built and stored as finished text, not as a key. Show falls
    // back on these two values.
    view->authoredTitle = Localization::GetValue("contest_inactive_title", "contest_inactive_title");
    view->authoredDescription = Localization::GetValue("contest_inactive_desc", "contest_inactive_desc");
    view->titleText = Centered(Label("Title", panel, {0, 150}, {560, 64}, view->authoredTitle, 36));
    Icon(panel, "Smile", {0, 60}, 90, "Smile");
    view->descriptionText = Centered(Label("Description", panel, {0, -35}, {540, 90}, view->authoredDescription, 26));
    view->descriptionText->bestFit = true;
    view->descriptionText->bestFitMinSize = 18;
    Ok(panel, {0, -140}, view);
    CloseX(panel, {270, 170}, view);
    root.SetActive(false);
}

// The two texts lie in the same spot, so exactly one of them may be active: the waiting text for
// true, the normal one for false.
void PopupContestItemLockView::Show(bool isWait) {
    if (defaultRoot) defaultRoot->SetActive(!isWait);
    if (waitRoot) waitRoot->SetActive(isWait);
    gameObject()->SetActive(true);
}

void PopupContestItemLockView::OnBtnStart() {
    // The popup is closed before the scene is asked for. Without a living loader the button just
    // closes it.
    Close();
    if (SceneLoader::IsAlive())
        SceneLoader::Instance()->LoadScene(SceneType::FashionContest, 0, ActionAfterLoadSceneType::None);
}

void PopupContestItemLockView::Close() { gameObject()->SetActive(false); }

void PopupContestItemLockView::BuildTemplate(GameObject& root) {
    GameObject* panel = Frame(root, {620, 440});
    auto* view = root.AddComponent<PopupContestItemLockView>();
    view->Type = PopupType::Lumora;
    Title(panel, 160, "contest_item_lock_title");
    Icon(panel, "Heart", {0, 70}, 90, "Heart");
    GameObject* normal = Node("Default", panel, {0, -30}, {540, 100});
    Description(normal, {0, 0}, {540, 100}, "wardrobe_contest_item");
    GameObject* wait = Node("Wait", panel, {0, -30}, {540, 100});
    Description(wait, {0, 0}, {540, 100}, "wardrobe_contest_item_wait");
    view->defaultRoot = normal;
    view->waitRoot = wait;
    Engine::Button* start = MakeButton("BtnStart", panel, {0, -150}, {300, 84}, kGreen, "contest_item_lock_start");
    WorldUi::OnTap(start, view, &PopupContestItemLockView::OnBtnStart);
    CloseX(panel, {270, 180}, view);
    root.SetActive(false);
}

// --- likes and hearts for coins ---

void PopupContestRecoveryView::Show(const std::string& timer, int price, std::function<void(bool)> cb) {
    if (TimerText) TimerText->text = timer;
    Keep(price, std::move(cb));
    gameObject()->SetActive(true);
}

// Called once the price is paid. Likes go to their maximum and the delivered likes to zero before
// the callback runs, so the callback already finds the new counts.
void PopupContestRecoveryView::Paid() {
    AppData* app = AppData::Instance();
    app->CurrencyLikes(app->MaxLikesCount());
    app->DeliveredLikes(0);
    if (callback) {
        auto cb = callback;
        cb(true);
    }
    Close();
}

void PopupContestRecoveryView::BuildTemplate(GameObject& root) {
    GameObject* panel = Frame(root, {620, 480});
    auto* view = root.AddComponent<PopupContestRecoveryView>();
    view->Type = PopupType::Lumora;
    Title(panel, 180, "contest_recovery_title");
    Description(panel, {0, 105}, {540, 60}, "contest_recovery_desc");
    Icon(panel, "Like", {-120, 20}, 70, "Like");
    view->TimerText = Label("Timer", panel, {40, 20}, {260, 80}, "0:0:0", 50);
    view->priceText = BuyButton(panel, {0, -110}, view, "contest_recovery_buy", 10);
    CloseX(panel, {270, 200}, view);
    root.SetActive(false);
}

void PopupContestRecoverySelfView::Show(int price, bool showTutor, std::function<void(bool)> cb) {
    // Marks the contest tutorial as active while this popup is up. Buying and closing both clear
    // the flag again, so a new way out of the popup has to clear it too.
    if (auto* prefs = ContestPrefs()) prefs->ContestTutorActive = true;
    // The hand and the cross exclude each other. During the tutorial the hand points to the buy
    // button and the cross is hidden; otherwise it is the other way round.
    if (tutorialHand) tutorialHand->SetActive(showTutor);
    if (buttonClose) buttonClose->SetActive(!showTutor);
    Keep(price, std::move(cb));
    gameObject()->SetActive(true);
}

// The tutorial counts as complete from the tap on, before Spend has an outcome, so it stays
// complete even if the purchase does not go through. The spending itself is left to the base
// class.
void PopupContestRecoverySelfView::OnBtnBuy() {
    if (auto* prefs = ContestPrefs()) {
        prefs->ContestTutorActive = false;
        prefs->SetIsContestTutorComplete(true);
    }
    ContestPaidPopup::OnBtnBuy();
}

// Takes the callback out before hiding and does not go through Close. The caller therefore gets
// true as its one answer, and no false follows it.
void PopupContestRecoverySelfView::Paid() {
    auto cb = std::move(callback);
    callback = nullptr;
    gameObject()->SetActive(false);
    if (cb) cb(true);
}

// Clears the tutorial flag before the base class answers false, so the callback already sees the
// tutorial as inactive.
void PopupContestRecoverySelfView::Close() {
    if (auto* prefs = ContestPrefs()) prefs->ContestTutorActive = false;
    ContestPaidPopup::Close();
}

void PopupContestRecoverySelfView::BuildTemplate(GameObject& root) {
    GameObject* panel = Frame(root, {620, 440});
    auto* view = root.AddComponent<PopupContestRecoverySelfView>();
    view->Type = PopupType::Lumora;
    Title(panel, 160, "contest_self_like_title");
    Icon(panel, "Heart", {0, 70}, 90, "Heart");
    Description(panel, {0, -20}, {540, 70}, "contest_self_like_desc");
    view->priceText = BuyButton(panel, {0, -130}, view, "contest_like", 10);
    // Kept as an object and hidden at once; Show decides whether it appears.
    view->tutorialHand = Icon(panel, "TutorialHand", {150, -190}, 80, "Hand")->gameObject();
    view->tutorialHand->SetActive(false);
    // The cross is kept so that Show can take it away during the tutorial.
    view->buttonClose = CloseX(panel, {270, 180}, view)->gameObject();
    root.SetActive(false);
}

void PopupContestRecoverySelfPleaseView::Show(int price, std::function<void(bool)> cb) {
    Keep(price, std::move(cb));
    gameObject()->SetActive(true);
}

// The same ending as PopupContestRecoverySelfView::Paid, a single true after the popup is hidden,
// but this popup leaves the tutorial flags alone.
void PopupContestRecoverySelfPleaseView::Paid() {
    auto cb = std::move(callback);
    callback = nullptr;
    gameObject()->SetActive(false);
    if (cb) cb(true);
}

void PopupContestRecoverySelfPleaseView::BuildTemplate(GameObject& root) {
    GameObject* panel = Frame(root, {620, 440});
    auto* view = root.AddComponent<PopupContestRecoverySelfPleaseView>();
    view->Type = PopupType::Lumora;
    Title(panel, 160, "contest_self_like_please_title");
    Icon(panel, "Star Pink", {0, 70}, 90, "Star Pink");
    Description(panel, {0, -20}, {540, 80}, "contest_self_like_please_desc");
    view->priceText = BuyButton(panel, {0, -135}, view, "contest_like", 10);
    CloseX(panel, {270, 180}, view);
    root.SetActive(false);
}

void PopupContestHeartsView::Show(int price, std::function<void(bool)> cb) {
    Keep(price, std::move(cb));
    gameObject()->SetActive(true);
}

// Hearts are brought to their maximum before the callback runs, so it can already work with the
// new count.
void PopupContestHeartsView::Paid() {
    AppData* app = AppData::Instance();
    app->CurrencyHearts(app->MaxHeartsCount());
    if (callback) {
        auto cb = callback;
        cb(true);
    }
    Close();
}

void PopupContestHeartsView::BuildTemplate(GameObject& root) {
    GameObject* panel = Frame(root, {620, 440});
    auto* view = root.AddComponent<PopupContestHeartsView>();
    view->Type = PopupType::Lumora;
    Title(panel, 160, "contest_hearts_title");
    Icon(panel, "Heart", {0, 70}, 90, "Heart");
    Description(panel, {0, -20}, {540, 70}, "contest_hearts_desc");
    view->priceText = BuyButton(panel, {0, -130}, view, "contest_hearts_buy", 50);
    CloseX(panel, {270, 180}, view);
    root.SetActive(false);
}

void PopupContestHeartsRecivedView::Show(const std::string& descr) {
    gameObject()->SetActive(true);
    if (descrText) descrText->text = descr;
}

void PopupContestHeartsRecivedView::BuildTemplate(GameObject& root) {
    GameObject* panel = Frame(root, {600, 400});
    auto* view = root.AddComponent<PopupContestHeartsRecivedView>();
    view->Type = PopupType::Lumora;
    Title(panel, 140, "contest_new_likes_title");
    Icon(panel, "Heart", {0, 50}, 100, "Heart");
    view->descrText = Centered(Label("Description", panel, {0, -50}, {520, 70}, "", 28));
    Engine::Button* ok = MakeButton("BtnOk", panel, {0, -135}, {240, 80}, kGreen, "contest_ok");
    // This popup just tells something: Show takes no callback, so the button needs nothing but the
    // plain Close.
    WorldUi::OnTap<PopupView>(ok, view, &PopupView::Close);
    CloseX(panel, {260, 160}, view);
    root.SetActive(false);
}

void PopupContestDontLikeView::Show(const std::string& description, std::function<void(bool)> cb) {
    // An empty description leaves the label as it stands: the template's text, or whatever an
    // earlier Show put there.
    if (descriptionText && !description.empty()) descriptionText->text = description;
    callback = std::move(cb);
    gameObject()->SetActive(true);
}

void PopupContestDontLikeView::OnBtnYes() {
    // Taken out before Close, which clears the field. Close comes before the answer, so a popup
    // opened by the callback does not find this one still up.
    auto cb = std::move(callback);
    Close();
    if (cb) cb(true);
}

void PopupContestDontLikeView::OnBtnNo() {
    auto cb = std::move(callback);
    Close();
    if (cb) cb(false);
}

// Closing without a choice drops the callback, so the caller hears neither yes nor no. The two
// buttons give their answer themselves, from the copy they took out beforehand.
void PopupContestDontLikeView::Close() {
    callback = nullptr;
    gameObject()->SetActive(false);
}

void PopupContestDontLikeView::BuildTemplate(GameObject& root) {
    GameObject* panel = Frame(root, {620, 400});
    auto* view = root.AddComponent<PopupContestDontLikeView>();
    view->Type = PopupType::Lumora;
    Title(panel, 140, "contest_dont_like_title");
    view->descriptionText = Description(panel, {0, 20}, {540, 120}, "contest_dont_like_desc");
    PopupParts::MakeYesNoButtons(panel, view);
    root.SetActive(false);
}

// The free like costs nothing, so this is an OK popup: the button answers true, and the cross
// closes it without an answer.
void PopupLikeSelfView::Show(std::function<void(bool)> cb) {
    Keep(std::move(cb));
    gameObject()->SetActive(true);
}

void PopupLikeSelfView::BuildTemplate(GameObject& root) {
    GameObject* panel = Frame(root, {620, 440});
    auto* view = root.AddComponent<PopupLikeSelfView>();
    view->Type = PopupType::Lumora;
    Title(panel, 160, "contest_like_self_free_title");
    Icon(panel, "Heart", {0, 70}, 90, "Heart");
    Description(panel, {0, -20}, {540, 80}, "contest_like_self_free_desc");
    Ok(panel, {0, -140}, view, "contest_like");
    CloseX(panel, {270, 180}, view);
    root.SetActive(false);
}

// --- the rewards table ---

void FashionContestPopupRewardItem::SetDescription(const std::string& key) {
    if (Description) Description->text = Localization::GetValue(key, key);
}

void FashionContestPopupRewardItem::SetBadge(const std::string& key) {
    if (Badge) Badge->text = Localization::GetValue(key, key);
}

// A missing picture becomes the star, so a reused line does not keep the picture of the reward it
// showed before.
void FashionContestPopupRewardItem::SetImage(std::shared_ptr<Engine::Sprite> picture) {
    if (!Image) return;
    if (picture) Image->sprite = std::move(picture);
    else ShowIcon(Image.get(), "Star");
}

// Hides the line and marks it as available, so the rewards table can use it again instead of
// making another.
void FashionContestPopupRewardItem::SetFree() {
    gameObject()->SetActive(false);
    IsFree = true;
}

// Fills the table from the contest's rows. Each of the places and the participation has one fixed
// line, while a contest may have several ranges, so those are copies of the hidden range line. The
// copies are kept in rangeItems between openings, and their number grows to the most ranges needed
// at once: three ranges make three copies, two then reuse two of them, and four add one more.
void PopupFashionContestRewardsView::Show(const std::vector<ContestRewardPresetItem>& rewards,
                                          std::function<void()> close) {
    // The copies go back to the pool before the rows are read. After a contest with five ranges,
    // one with two leaves three copies hidden.
    for (auto& item : rangeItems)
        if (item) item->SetFree();
    // The first Show moves the template's pairs into the lookup list and hides all their lines, so
    // that a line appears when a row asks for it. The range line itself stays hidden for good; it
    // serves as the pattern for the copies.
    if (!built) {
        built = true;
        for (auto& pair : RewardItems) {
            rewardDictItems.emplace_back(pair.RewardType, pair.Item);
            if (pair.Item) pair.Item->gameObject()->SetActive(false);
        }
    }
    auto templateOf = [&](ContestRewardType type) -> FashionContestPopupRewardItem* {
        for (auto& [t, item] : rewardDictItems)
            if (t == type) return item.get();
        return nullptr;
    };
    for (auto& row : rewards) {
        FashionContestPopupRewardItem* line = templateOf(row.RewardType);
        // A row whose type has no line in the template is left out.
        if (!line) continue;
        if (row.RewardType == ContestRewardType::Range) {
            FashionContestPopupRewardItem* copy = nullptr;
            for (auto& item : rangeItems)
                if (item && item->IsFree) {
                    copy = item.get();
                    break;
                }
            if (!copy) {
                // Without ItemsRoot the copy goes beside its pattern, so it lands in the same
                // list.
                GameObject* parent = ItemsRoot ? ItemsRoot.get() : line->gameObject()->parent();
                GameObject* made = GameObject::Instantiate(line->gameObject(), parent);
                copy = made ? made->GetComponent<FashionContestPopupRewardItem>() : nullptr;
                if (!copy) continue;
                rangeItems.emplace_back(copy);
            }
            // Has to be cleared right away: the next range row looks for a free copy and would
            // otherwise overwrite this one.
            copy->IsFree = false;
            copy->SetDescription(row.Key);
            copy->SetBadge(row.BadgeKey);
            copy->SetImage(Picture(row.Preview1));
            // The pattern is hidden, and so is a copy that comes from the pool, so the line has to
            // be activated explicitly.
            copy->gameObject()->SetActive(true);
            // The range lines come before the participation line.
            if (auto* last = templateOf(ContestRewardType::Participation)) last->transform().SetAsLastSibling();
        } else {
            line->SetDescription(row.Key);
            line->SetImage(Picture(row.Preview1));
            line->gameObject()->SetActive(true);
        }
    }
    onClose = std::move(close);
    gameObject()->SetActive(true);
}

// Hides the table and clears the field before the call, so a callback that opens the table again
// keeps both the new window and its new callback.
void PopupFashionContestRewardsView::Close() {
    gameObject()->SetActive(false);
    auto cb = std::move(onClose);
    onClose = nullptr;
    if (cb) cb();
}

void PopupFashionContestRewardsView::BuildTemplate(GameObject& root) {
    GameObject* panel = Frame(root, {820, 620});
    auto* view = root.AddComponent<PopupFashionContestRewardsView>();
    view->Type = PopupType::Lumora;
    Title(panel, 255, "contest_rewards_title");
    GameObject* list = Node("Items", panel, {0, -30}, {740, 480});
    // The layout places the lines but leaves their size alone, so the 740 by 84 set by the builder
    // holds. Five lines with gaps of 8 need 5 * 84 + 4 * 8 = 452 of the 480 units in height;
    // further range lines go beyond that.
    auto* layout = list->AddComponent<Engine::VerticalLayoutGroup>();
    layout->spacing = 8;
    layout->childControlHeight = false;
    layout->childControlWidth = false;
    view->ItemsRoot = list;
    // This order is the order of the lines in the list, and badges below runs parallel to it. The
    // range has no fixed badge, as each copy gets its own from the row's BadgeKey.
    const std::pair<ContestRewardType, Color> kinds[] = {
        {ContestRewardType::Place1, kGold},   {ContestRewardType::Place2, kSilver},
        {ContestRewardType::Place3, kBronze}, {ContestRewardType::Range, kLilac},
        {ContestRewardType::Participation, Color(0.95f, 0.88f, 0.97f, 1)}};
    const char* badges[] = {"1", "2", "3", "", ""};
    int k = 0;
    for (auto& [type, color] : kinds) {
        // Colour and badge are copied into locals and captured by value, because the builder can
        // run again, long after this loop, when a range line is copied.
        const Color tint = color;
        const std::string badge = badges[k];
        // A builder, so that the range lines can be copied.
        auto line = [tint, badge](GameObject& go) {
            Engine::EnsureRectTransform(&go)->sizeDelta = {740, 84};
            auto* row = go.AddComponent<Engine::Image>();
            ApplySkin(row, "Card");
            row->color = tint;
            row->raycastTarget = false;
            auto* item = go.AddComponent<FashionContestPopupRewardItem>();
            item->Image = Box("Image", &go, {-320, 0}, {70, 70}, kWhite);
            item->Image->preserveAspect = true;
            item->Image->raycastTarget = false;
            item->Badge = Centered(Label("Badge", &go, {-230, 0}, {110, 70}, badge, 30));
            item->Badge->bestFit = true;
            item->Badge->bestFitMinSize = 14;
            item->Description = Label("Description", &go, {90, 0}, {500, 76}, "", 24);
            item->Description->alignment = Engine::TextAnchor::MiddleLeft;
            item->Description->bestFit = true;
            item->Description->bestFitMinSize = 16;
            item->Description->raycastTarget = false;
        };
        GameObject* made = GameObject::Build(Utils::EnumToString(type), line, list);
        view->RewardItems.push_back({type, Ref<FashionContestPopupRewardItem>(made->GetComponent<FashionContestPopupRewardItem>())});
        ++k;
    }
    CloseX(panel, {370, 270}, view);
    root.SetActive(false);
}

// --- the top list ---

void FashionContestTop5Item::SetData(const FashionContestTopItem& item) {
    // Switched on with each new entry, so a button disabled for the previous player can be tapped
    // again.
    if (CurButton) CurButton->interactable = true;
    if (Name) Name->text = item.nickname;
    if (LikesCount) LikesCount->text = std::to_string(item.heartsCount);
    playerId = item.playerId;
}

void FashionContestTop5Item::Show() {
    gameObject()->SetActive(true);
    IsActive = true;
}

void FashionContestTop5Item::Hide() {
    gameObject()->SetActive(false);
    IsActive = false;
}

// The number of lines is fixed: with three entries the first three lines are shown and the other
// two hidden, and entries beyond the last line are left out. Lines used before are filled again.
void PopupFashionContestTopView::Show(const std::vector<FashionContestTopItem>& items, std::function<void()> close) {
    for (size_t i = 0; i < Items.size(); ++i) {
        if (!Items[i]) continue;
        if (i < items.size()) {
            Items[i]->SetData(items[i]);
            Items[i]->Show();
        } else {
            Items[i]->Hide();
        }
    }
    onClose = std::move(close);
    gameObject()->SetActive(true);
}

void PopupFashionContestTopView::Close() {
    gameObject()->SetActive(false);
    auto cb = std::move(onClose);
    onClose = nullptr;
    if (cb) cb();
}

void PopupFashionContestTopView::BuildTemplate(GameObject& root) {
    GameObject* panel = Frame(root, {620, 560});
    auto* view = root.AddComponent<PopupFashionContestTopView>();
    view->Type = PopupType::Lumora;
    Title(panel, 225, "contest_top_title");
    for (int i = 0; i < 5; ++i) {
        // The lines are 70 high and 80 apart, at 130, 50, -30, -110 and -190, which leaves a gap
        // of 10 between them.
        Engine::Button* line = MakeButton("Line", panel, {0, 130.0f - 80.0f * i}, {520, 70}, kButton, "");
        auto* item = line->gameObject()->AddComponent<FashionContestTop5Item>();
        item->CurButton = line;
        item->Name = Label("Name", line->gameObject(), {-60, 0}, {340, 60}, "", 26, kWhite);
        item->LikesCount = Label("Likes", line->gameObject(), {200, 0}, {100, 60}, "0", 26, kWhite);
        view->Items.emplace_back(item);
    }
    CloseX(panel, {270, 240}, view);
    root.SetActive(false);
}

// --- the tutorial overlays ---

namespace {

// Pause, the dim, the button, the words: the overlays' fade-in.
Engine::Routine FadeIn(Ref<Engine::CanvasGroup> background, Ref<Engine::CanvasGroup> button,
                       Ref<Engine::CanvasGroup> desc, std::function<void()> done) {
    // The three groups start invisible, ahead of the first wait. The parameters are Refs passed by
    // value: a coroutine keeps its own copies across the waits, and each group is looked up again
    // before use because it may be gone by then.
    for (auto* g : {background.get(), button.get(), desc.get()})
        if (g) g->alpha = 0;
    // Each wait covers the fade started before it. The dim runs from 0.5 to 1.0 seconds, the
    // button to 1.2 and the words to 1.4, and then done is called. A changed fade time needs the
    // same change in the wait that follows it.
    co_await Engine::WaitForSeconds(0.5f);
    if (auto* g = background.get()) Engine::Tweens::Fade(*g, 1, 0.5f);
    co_await Engine::WaitForSeconds(0.5f);
    if (auto* g = button.get()) Engine::Tweens::Fade(*g, 1, 0.2f);
    co_await Engine::WaitForSeconds(0.2f);
    if (auto* g = desc.get()) Engine::Tweens::Fade(*g, 1, 0.2f);
    co_await Engine::WaitForSeconds(0.2f);
    if (done) done();
}

// The highlighted button fades out, then is put back as it was and hidden.
void FadeOutButton(Engine::Button* button, Engine::CanvasGroup* group, std::vector<GameObject*> hide) {
    // With nothing to fade the objects are hidden at once, so the caller gets the same end state
    // either way.
    if (!button || !group) {
        for (auto* go : hide)
            if (go) go->SetActive(false);
        return;
    }
    // Blocks a second tap during the half second of the fade; the completion handler switches the
    // button on again for the next Show.
    button->interactable = false;
    Ref<Engine::Button> b(button);
    Ref<Engine::CanvasGroup> g(group);
    // The plain pointers become Refs, because the fade ends later and the objects may have been
    // destroyed in the meantime.
    std::vector<Ref<GameObject>> refs(hide.begin(), hide.end());
    Engine::Tweens::Fade(*group, 0, 0.5f)->OnComplete([b, g, refs] {
        if (auto* bb = b.get()) bb->interactable = true;
        for (auto& r : refs)
            if (auto* go = r.get()) go->SetActive(false);
        // The alpha comes back after the objects are hidden. The other way round, the button would
        // be at full strength for a moment before it disappears.
        if (auto* gg = g.get()) gg->alpha = 1;
    });
}

// A copy of a screen button over the dim, with its words beside it.
Engine::Button* Highlight(GameObject* parent, const char* name, Vector2 pos, Vector2 size, Color color,
                          const char* label, const char* descKey, Vector2 descPos, Engine::CanvasGroup*& buttonGroup,
                          Engine::CanvasGroup*& descGroup, GameObject*& group) {
    // The group is as large as the 1280 by 720 layout and centred, so the positions given to its
    // children are the same as on the root.
    group = Node(name, parent, {0, 0}, {1280, 720});
    Engine::Button* button = MakeButton("Button", group, pos, size, color, label);
    buttonGroup = Group(button->gameObject());
    GameObject* desc = Box("Description", group, descPos, {520, 130}, kPanel)->gameObject();
    ApplySkin(desc->GetComponent<Engine::Image>(), "Panel");
    desc->GetComponent<Engine::Image>()->raycastTarget = false;
    Description(desc, {0, 0}, {480, 110}, descKey);
    // The hand lies towards the lower right of the button. For the like button at (400, -15),
    // sized 300 by 84, that is (400 + 105, -15 - 50.4) = (505, -65.4).
    Icon(group, "Hand", {pos.x + size.x * 0.35f, pos.y - size.y * 0.6f}, 70, "Hand");
    descGroup = Group(desc);
    group->SetActive(false);
    return button;
}

}  // namespace

// Shows one of two highlights: the like button for LikeSelf, the own-look button for YourLook. The
// state is kept in curState, because OnDisable needs it to know which button to fade out. The
// cross is hidden, which leaves the highlighted button as the way on.
void PopupTutorContestBlackoutView::Show(ContestTutorStateType state, std::function<void(bool)> cb) {
    callback = std::move(cb);
    if (auto* prefs = ContestPrefs()) prefs->ContestTutorActive = true;
    curState = state;
    const bool likeSelf = state == ContestTutorStateType::LikeSelf;
    const bool yourLook = state == ContestTutorStateType::YourLook;
    if (likeSelfGroup) likeSelfGroup->SetActive(likeSelf);
    if (yourLookGroup) yourLookGroup->SetActive(yourLook);
    gameObject()->SetActive(true);
    if (closeButton) closeButton->gameObject()->SetActive(false);
    StartCoroutine(FadeIn(background, likeSelf ? likeSelfButtonGroup : yourLookButtonGroup,
                          likeSelf ? descLikeSelfGroup : descYourLookGroup, nullptr));
}

// Answers false however it is reached, also when a highlighted button calls it. That a button was
// used shows in onYourLook or onLikeSelf, not in this callback.
void PopupTutorContestBlackoutView::Close() {
    gameObject()->SetActive(false);
    auto cb = std::move(callback);
    callback = nullptr;
    if (cb) cb(false);
}

// The clean-up sits here and not in Close, so it also covers an overlay that is hidden in some
// other way. Setting curState to None keeps a second disable from starting the fade again.
void PopupTutorContestBlackoutView::OnDisable() {
    LumoraPopupView::OnDisable();
    if (curState == ContestTutorStateType::LikeSelf)
        FadeOutButton(likeSelfButton.get(), likeSelfButtonGroup.get(), {likeSelfGroup.get()});
    else if (curState == ContestTutorStateType::YourLook)
        FadeOutButton(yourLookButton.get(), yourLookButtonGroup.get(), {yourLookGroup.get()});
    curState = ContestTutorStateType::None;
    if (auto* prefs = ContestPrefs()) prefs->ContestTutorActive = false;
}

void PopupTutorContestBlackoutView::BuildTemplate(GameObject& root) {
    Engine::EnsureRectTransform(&root)->StretchToParent();
    auto* view = root.AddComponent<PopupTutorContestBlackoutView>();
    view->Type = PopupType::Lumora;
    GameObject* dim = FullNode("Background", &root);
    dim->AddComponent<Engine::Image>()->color = Color(0.1f, 0.05f, 0.2f, 0.7f);
    view->background = Group(dim);
    // Highlight writes its results into these three, and the second call reuses them. The values
    // of the first call must be in the view's fields before that.
    Engine::CanvasGroup *buttonGroup = nullptr, *descGroup = nullptr;
    GameObject* group = nullptr;
    Ref<PopupTutorContestBlackoutView> self(view);
    // Where the contest screen has its own-look and like buttons.
    view->yourLookButton = Highlight(&root, "YourLook", {290, -160}, {200, 64}, kAccent, "contest_my_look",
                                     "tutor_contest_your_look", {-60, -60}, buttonGroup, descGroup, group);
    view->yourLookButtonGroup = buttonGroup;
    view->descYourLookGroup = descGroup;
    view->yourLookGroup = group;
    view->yourLookButton->onClick.Add([self] {
        if (auto* p = self.get()) {
            // The action is copied before Close, as the callback that Close runs might change or
            // destroy the overlay. The order is fixed: the overlay is hidden, the callback gets
            // false, then the action runs.
            auto act = p->onYourLook;
            p->Close();
            if (act) act();
        }
    });
    view->likeSelfButton = Highlight(&root, "LikeSelf", {400, -15}, {300, 84}, kPink, "contest_like",
                                     "tutor_contest_like_self", {-40, 60}, buttonGroup, descGroup, group);
    view->likeSelfButtonGroup = buttonGroup;
    view->descLikeSelfGroup = descGroup;
    view->likeSelfGroup = group;
    view->likeSelfButton->onClick.Add([self] {
        if (auto* p = self.get()) {
            auto act = p->onLikeSelf;
            p->Close();
            if (act) act();
        }
    });
    view->closeButton = WorldUi::MakeCloseButton<LumoraPopupView>(&root, {590, 310}, view, &LumoraPopupView::Close);
    root.SetActive(false);
}

void PopupTutorScreenBlackoutView::Show(bool hasContest) {
    // Decides whether OnDisable announces the end of the tutorial. Without a contest it does so
    // straight away; with one it waits until the player closes the invitation.
    needRaiseTutorComplete = !hasContest;
    if (descContestGroup) descContestGroup->gameObject()->SetActive(hasContest);
    if (descNoContestGroup) descNoContestGroup->gameObject()->SetActive(!hasContest);
    if (fashionContestButton) fashionContestButton->gameObject()->SetActive(true);
    gameObject()->SetActive(true);
    if (closeButton) closeButton->gameObject()->SetActive(false);
    Ref<PopupTutorScreenBlackoutView> self(this);
    std::function<void()> done;
    if (hasContest) {
        // PopupContestStartView::Close raises this event. Declining the invitation thus ends the
        // tutorial too: the flag is set first, because closing leads to OnDisable, which reads it.
        // If the overlay is gone or hidden by then, the handler does nothing.
        PopupContestStartView::OnBtnCloseClicked.AddListener([self] {
            if (auto* p = self.get(); p && p->IsShow) {
                p->needRaiseTutorComplete = true;
                p->Close();
            }
        }, true);
    } else {
        // Without a contest the cross appears when the fade-in is over, about 1.4 seconds after
        // opening. With a contest done stays empty, and the cross remains hidden.
        done = [self] {
            if (auto* p = self.get(); p && p->closeButton) p->closeButton->gameObject()->SetActive(true);
        };
    }
    StartCoroutine(FadeIn(background, fashionContestRootGroup, hasContest ? descContestGroup : descNoContestGroup,
                          done));
}

void PopupTutorScreenBlackoutView::OnDisable() {
    LumoraPopupView::OnDisable();
    // The tutorial is stored as ended by whatever route the overlay is left. Saving comes before
    // OnTutorComplete, so its listeners already find IsTutorEnded set, which
    // PopupContestStartView::CanShow asks for.
    if (PrefsData::IsAlive()) {
        auto& tutorial = PrefsData::Instance()->Tutorial();
        tutorial.IsTutorEnded = true;
        tutorial.IsTutorEndedNow = true;
        tutorial.Save();
    }
    if (needRaiseTutorComplete && AppData::IsAlive()) AppData::Instance()->OnTutorComplete.Invoke();
    GameObject* button = fashionContestButton ? fashionContestButton->gameObject() : nullptr;
    // The button is both what fades and what gets hidden in the end, so Show has to activate it
    // again for the next time.
    FadeOutButton(fashionContestButton.get(), fashionContestRootGroup.get(), {button});
}

void PopupTutorScreenBlackoutView::BuildTemplate(GameObject& root) {
    Engine::EnsureRectTransform(&root)->StretchToParent();
    auto* view = root.AddComponent<PopupTutorScreenBlackoutView>();
    view->Type = PopupType::Lumora;
    GameObject* dim = FullNode("Background", &root);
    dim->AddComponent<Engine::Image>()->color = Color(0.1f, 0.05f, 0.2f, 0.7f);
    view->background = Group(dim);
    // Where the room has its contest button.
    Engine::Button* button = MakeButton("FashionContestButton", &root, {545, -55}, {170, 70}, kPink, "room_contest");
    view->fashionContestButton = button;
    view->fashionContestRootGroup = Group(button->gameObject());
    Ref<PopupTutorScreenBlackoutView> self(view);
    button->onClick.Add([self] {
        if (auto* p = self.get()) {
            // Unlike the buttons of the contest overlay, this one does not close its overlay; that
            // is left to onContestButton. The function is copied first, so it outlives a change to
            // the field while it runs.
            auto act = p->onContestButton;
            if (act) act();
        }
    });
    Icon(&root, "Hand", {600, -100}, 70, "Hand");
    // Both texts are built in the same spot, the first for a running contest and the second for
    // none. Show activates the one that fits, and FadeIn gets the same group.
    for (int i = 0; i < 2; ++i) {
        GameObject* desc = Box(i == 0 ? "DescContest" : "DescNoContest", &root, {80, 0}, {640, 170}, kPanel)->gameObject();
        ApplySkin(desc->GetComponent<Engine::Image>(), "Panel");
        desc->GetComponent<Engine::Image>()->raycastTarget = false;
        Description(desc, {0, 0}, {600, 150}, i == 0 ? "tutor_screen_contest" : "tutor_screen_no_contest");
        (i == 0 ? view->descContestGroup : view->descNoContestGroup) = Group(desc);
    }
    view->closeButton = WorldUi::MakeCloseButton<LumoraPopupView>(&root, {590, 310}, view, &LumoraPopupView::Close);
    root.SetActive(false);
}

// --- the invitation ---

bool PopupContestStartView::CanShow() {
    // The invitation appears after the tutorial, during a running contest that the player has not
    // joined, and not again once Show has cleared isFirstShow. With PrefsData not alive the
    // tutorial counts as not ended.
    const bool tutorEnded = PrefsData::IsAlive() && PrefsData::Instance()->Tutorial().IsTutorEnded;
    return tutorEnded && isFirstShow && ContestStateManager::CurrentState == ContestStateType::InProgress &&
           !ContestStateManager::IsPlayerInContest;
}

void PopupContestStartView::Show(std::function<void(bool)> cb) {
    callback = std::move(cb);
    gameObject()->SetActive(true);
    isFirstShow = false;
}

// The caller hears of the acceptance first; then the reminders about joining are removed and the
// likes limit for the look is worked out. The popup is hidden directly and not through Close,
// which would raise OnBtnCloseClicked and make the tutorial overlay take the acceptance for a
// refusal.
void PopupContestStartView::OnBtnOk() {
    Engine::Analytics::CustomEvent("contestStartButton");
    auto cb = std::move(callback);
    callback = nullptr;
    if (cb) cb(true);
    if (NotificationManager::IsAlive()) {
        NotificationManager::Instance()->RemoveNotifications("notification_not_in_contest");
        NotificationManager::Instance()->RemoveNotifications("notification_contest_start");
    }
    if (AppData::IsAlive()) AppData::Instance()->MaxLikesForLook = GetMaxLikesCount();
    gameObject()->SetActive(false);
}

// The caller gets its false before the event goes out, so listeners of OnBtnCloseClicked run after
// the caller has reacted.
void PopupContestStartView::Close() {
    gameObject()->SetActive(false);
    auto cb = std::move(callback);
    callback = nullptr;
    if (cb) cb(false);
    OnBtnCloseClicked.Invoke();
}

namespace {

// Colour layers of every skinned part under the object: "_LayerColor" + 1 each.
int LikesForColors(GameObject* object) {
    // Parts whose material lacks the property add nothing. Values of 0 and 2 and one part without
    // it give (0 + 1) + (2 + 1) = 4. The search includes inactive objects, which it must, as the
    // copies being counted hang under an inactive parent.
    if (!object) return 0;
    int sum = 0;
    for (auto* r : object->GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true)) {
        auto material = r->sharedMaterial();
        if (material && material->HasProperty("_LayerColor"))
            sum += static_cast<int>(material->GetFloat("_LayerColor")) + 1;
    }
    return sum;
}

template <class Items, class F>
int Largest(const Items& items, F likes) {
    // Starting from 0 makes an empty list count as 0 and keeps a negative value from lowering the
    // sum.
    int best = 0;
    for (auto& item : items) best = std::max(best, likes(item));
    return best;
}

// The best colour of the first palette of that type; 0 when there is none.
int PaletteLikes(PartType type) {
    if (!PresetsData::IsAlive()) return 0;
    for (auto& palette : PresetsData::Instance()->Palettes)
        if (palette && palette->Type == type)
            return Largest(palette->Colors, [](const ColorsPreset::ColorData& c) { return c.Likes(); });
    return 0;
}

// One piece can be worn from each group, so the best of each group are added up. Groups with likes
// of 3 and 5 and of 2 and 1 give 5 + 2 = 7.
int JewelriesLikes(const JewelriesPreset* preset) {
    if (!preset) return 0;
    int sum = 0;
    for (auto& group : preset->Groups)
        sum += Largest(group.Items, [](const std::shared_ptr<JewelriesPreset::JewelryItem>& i) { return i ? i->Likes() : 0; });
    return sum;
}

// Texture and colour are chosen independently, so their maxima are taken separately and added.
int MakeupLikes(const MakeupPreset* preset) {
    if (!preset) return 0;
    return Largest(preset->Textures, [](const MakeupTextureData& t) { return t.Likes(); }) + PaletteLikes(preset->Type);
}

// A hidden copy of a packed template, for counting; gone at the end of the frame.
GameObject* Counted(const std::string* path, GameObject* parent) {
    // A Guid that resolves to no path gives null, which LikesForColors counts as 0.
    return path ? Engine::Resources::Instantiate(*path, parent) : nullptr;
}

}  // namespace

// Adds up the best choice in every slot of the current character: clothes, hair, nails, nail
// stickers, jewellery and makeup. Models and parts are really instantiated for this, since the
// number of colour layers is read from their materials. Without a current preset the result is 0.
int PopupContestStartView::GetMaxLikesCount() {
    auto* presets = PresetsData::IsAlive() ? PresetsData::Instance() : nullptr;
    std::shared_ptr<ModelPreset> preset = presets ? presets->CurrentPreset() : nullptr;
    if (!preset) return 0;
    // An inactive parent for everything made here, so no copy becomes active or visible.
    // Destroying it at the end removes them all together, which is why each copy has to be created
    // under it.
    GameObject* scratch = GameObject::Create("LikesCounter");
    scratch->SetActive(false);
    int sum = 0;
    const std::string modelPath = "Prefabs/" + preset->Prefab.GetName();
    GameObject* made = Engine::Resources::Instantiate(modelPath, scratch);
    CharacterModel* model = made ? made->GetComponentInChildren<CharacterModel>(true) : nullptr;
    // Clothes: the set with the most likes, its parts' colour layers and the body's.
    const ClothesSetPreset* best = nullptr;
    // The comparison is strict, so of several sets with equal likes the first one is used, and the
    // colour layers of its parts are the ones counted.
    for (auto& set : preset->Clothes)
        if (set && (!best || set->Likes() > best->Likes())) best = set.get();
    if (best) {
        // The parts are placed beside the model and not under it, so counting the model here does
        // not count them a second time.
        sum += best->Likes() + LikesForColors(made);
        for (auto& part : best->Prefabs()) sum += LikesForColors(Counted(AssetRefBase::ResolvePath(part.Guid), scratch));
    }
    if (model) {
        int hair = 0;
        // Likes, colour layers and jewellery belong to one hairstyle, so the largest total counts,
        // not the maxima of each. A hairstyle with 5 + 2 + 0 loses to one with 3 + 1 + 6, and 10
        // is added.
        for (auto& h : model->Hairs)
            hair = std::max(hair, h.Likes() + LikesForColors(Counted(AssetRefBase::ResolvePath(h.Ref.Guid), scratch)) +
                                      JewelriesLikes(h.JewelriesPreset.get()));
        sum += hair;
        if (auto& nails = model->Nails.ManicuresPreset)
            sum += Largest(nails->Meshes, [](const ManicureMeshData& m) { return m.Likes(); }) + PaletteLikes(nails->Type);
        sum += MakeupLikes(model->NailStickers.MakeupPresets.get());
        // These four can be worn at the same time, so each one adds its own best.
        for (auto* j : {&model->NailDecor, &model->JewelriesRing, &model->JewelriesNecklace, &model->JewelriesBracelet})
            sum += JewelriesLikes(j->JewelriesPreset.get());
        if (auto* mt = model->GetComponent<ManagerMT>())
            for (auto& state : mt->Makeups) sum += MakeupLikes(state.Preset.get());
    }
    GameObject::Destroy(scratch);
    Engine::Log::Info("Summ " + std::to_string(sum));
    return sum;
}

void PopupContestStartView::BuildTemplate(GameObject& root) {
    GameObject* panel = Frame(root, {720, 520});
    auto* view = root.AddComponent<PopupContestStartView>();
    view->Type = PopupType::Lumora;
    Title(panel, 200, "contest_start_title", 640);
    Icon(panel, "Star", {-230, 60}, 110, "Star Pink");
    Icon(panel, "Heart", {230, 60}, 90, "Heart");
    view->descriptionText = Description(panel, {0, 20}, {400, 200}, "contest_start_desc");
    view->descriptionText->fontSize = 30;
    Ok(panel, {0, -150}, view, "contest_start_ok");
    CloseX(panel, {320, 220}, view);
    root.SetActive(false);
}

// --- registration ---

PopupView* PlacedPopup(const char* templatePath, std::type_index type) {
    // Gives the scene's popup of exactly that type and makes it from its template on first use.
    // Once registered it is found by the lookup, so repeated calls do not pile up copies. The
    // result is null without a manager, when the template makes nothing, or when the made object
    // has no view of that type.
    PopupManager* manager = PopupManager::Existing();
    if (!manager) return nullptr;
    if (PopupView* p = manager->GetRegisteredPopup(type)) return p;
    GameObject* made = Engine::Resources::Instantiate(templatePath, manager->gameObject());
    if (!made) return nullptr;
    for (auto* view : made->GetComponents<PopupView>())
        if (std::type_index(typeid(*view)) == type) {
            manager->RegisterPopup(view);
            return view;
        }
    return nullptr;
}

// Paths of the contest scene's popups. The result and the inactive notice are in this list and in
// the room's. PopupContestItemLockView, PopupContestDontLikeView and PopupFashionContestTopView
// are in neither, though their templates are registered below and PlacedPopup can make them.
const std::vector<const char*> kContestScenePopups = {
    PopupContestCompletedView::TemplatePath,     PopupContestInactiveView::TemplatePath,
    PopupContestRecoveryView::TemplatePath,      PopupContestRecoverySelfView::TemplatePath,
    PopupContestRecoverySelfPleaseView::TemplatePath, PopupContestHeartsView::TemplatePath,
    PopupContestHeartsRecivedView::TemplatePath, PopupLikeSelfView::TemplatePath,
    PopupFashionContestRewardsView::TemplatePath, PopupTutorContestBlackoutView::TemplatePath,
};

const std::vector<const char*> kRoomContestPopups = {
    PopupContestStartView::TemplatePath,     PopupContestInactiveView::TemplatePath,
    PopupContestGetRewardView::TemplatePath, PopupContestCompletedView::TemplatePath,
    PopupTutorScreenBlackoutView::TemplatePath,
};

// Registers the builders under their paths; no popup is shown by this. It has to run before the
// paths are instantiated, and a new popup needs its entry here as well as in the list of its
// scene.
void RegisterContestPopupTemplates() {
    using Engine::Resources;
    Resources::RegisterPrefab(PopupContestCompletedView::TemplatePath, PopupContestCompletedView::BuildTemplate);
    Resources::RegisterPrefab(PopupContestGetRewardView::TemplatePath, PopupContestGetRewardView::BuildTemplate);
    Resources::RegisterPrefab(PopupContestInactiveView::TemplatePath, PopupContestInactiveView::BuildTemplate);
    Resources::RegisterPrefab(PopupContestItemLockView::TemplatePath, PopupContestItemLockView::BuildTemplate);
    Resources::RegisterPrefab(PopupContestRecoveryView::TemplatePath, PopupContestRecoveryView::BuildTemplate);
    Resources::RegisterPrefab(PopupContestRecoverySelfView::TemplatePath, PopupContestRecoverySelfView::BuildTemplate);
    Resources::RegisterPrefab(PopupContestRecoverySelfPleaseView::TemplatePath,
                              PopupContestRecoverySelfPleaseView::BuildTemplate);
    Resources::RegisterPrefab(PopupContestHeartsView::TemplatePath, PopupContestHeartsView::BuildTemplate);
    Resources::RegisterPrefab(PopupContestHeartsRecivedView::TemplatePath, PopupContestHeartsRecivedView::BuildTemplate);
    Resources::RegisterPrefab(PopupContestDontLikeView::TemplatePath, PopupContestDontLikeView::BuildTemplate);
    Resources::RegisterPrefab(PopupLikeSelfView::TemplatePath, PopupLikeSelfView::BuildTemplate);
    Resources::RegisterPrefab(PopupFashionContestRewardsView::TemplatePath, PopupFashionContestRewardsView::BuildTemplate);
    Resources::RegisterPrefab(PopupFashionContestTopView::TemplatePath, PopupFashionContestTopView::BuildTemplate);
    Resources::RegisterPrefab(PopupTutorContestBlackoutView::TemplatePath, PopupTutorContestBlackoutView::BuildTemplate);
    Resources::RegisterPrefab(PopupTutorScreenBlackoutView::TemplatePath, PopupTutorScreenBlackoutView::BuildTemplate);
    Resources::RegisterPrefab(PopupContestStartView::TemplatePath, PopupContestStartView::BuildTemplate);
}

}  // namespace Project::App
