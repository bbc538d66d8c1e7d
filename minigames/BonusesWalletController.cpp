/*
 * Turns a tap on a bonus button into one spent bonus plus an event for the game, and shows how
 * many are owned. A tap handler goes through Spend first, which takes one from the stock in
 * PrefsData or opens the shop; after a successful spend the handler raises the event of its kind.
 * Counts are not kept here but reread from PrefsData, so the texts are as fresh as the last
 * UpdateCount. Build creates and wires the buttons, and Init chooses which of the tray's buttons
 * show.
 */
#include "minigames/BonusesWalletController.h"

#include "core/AppData.h"
#include "core/PrefsData.h"
#include "core/SoundButton.h"
#include "core/menus/MenuUi.h"
#include "core/popups/PopupManager.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/anim/Animator.h"
#include "engine/ui/LayoutGroup.h"
#include "world/PopupAddBonusesView.h"
#include "world/WorldUi.h"

namespace Project::App {

namespace {
// Like the two helpers below, skips an empty ref, so a panel that lacks some of its buttons or
// texts still works.
void SetShown(const Engine::Ref<Engine::Button>& b, bool shown) {
    if (b) b->gameObject()->SetActive(shown);
}
void SetClickable(const Engine::Ref<Engine::Button>& b, bool clickable) {
    if (b) b->interactable = clickable;
}
void Write(const Engine::Ref<Engine::Text>& t, int value) {
    if (t) t->text = std::to_string(value);
}
}  // namespace

void BonusesWalletController::Init(bool isActiveHint, bool isActiveExtraTime, bool isActiveExtraMove,
                                   bool isActiveStargleeHelp, bool isActiveMatch3) {
    SetShown(hint, isActiveHint);
    SetShown(extraTime, isActiveExtraTime);
    SetShown(extraMove, isActiveExtraMove);
    SetShown(stargleeHelp, isActiveStargleeHelp);
    // Changes nothing on the panel itself; OnBtnMore hands it on to the shop.
    isActiveMatch3Bosts = isActiveMatch3;
}

void BonusesWalletController::UpdateCount() {
    // Without PrefsData the texts keep their last values.
    if (!PrefsData::IsAlive()) return;
    const BonusesPrefs& b = PrefsData::Instance()->Bonuses();
    Write(hintCount, b.HintCount);
    // Both hint buttons draw on one stock, so both texts get the same number.
    Write(hintCountMenu, b.HintCount);
    Write(extraTimeCount, b.ExtraTimeCount);
    Write(extraMoveCount, b.ExtraMoveCount);
    Write(stargleeHelpCount, b.StargleeHelpCount);
}

// Covers the two buttons outside the tray; the bonus buttons inside it keep their own clickable
// state.
void BonusesWalletController::DisableClick() {
    SetClickable(open, false);
    SetClickable(hintMenu, false);
}

void BonusesWalletController::EnableClick() {
    SetClickable(open, true);
    SetClickable(hintMenu, true);
}

// Locks or frees both hint buttons together. The flag is kept beside the buttons' state so that
// the getter of the same name can report it.
void BonusesWalletController::IsLockUseHint(bool value) {
    Engine::Log::Info(std::string("isLockUseHint ") + (value ? "True" : "False"));
    SetClickable(hint, !value);
    SetClickable(hintMenu, !value);
    isLockUseHint = value;
}

void BonusesWalletController::ShowAfk() {
    if (ButtonEffect) ButtonEffect->SetActive(true);
}

void BonusesWalletController::HideAfk() {
    if (ButtonEffect) ButtonEffect->SetActive(false);
}

// IsOpen and the tray are set before the event goes out, so a listener to OnOpen already finds the
// panel open. The counts are rewritten on opening because extra time, extra moves and Starglee
// help close the tray without refreshing them.
void BonusesWalletController::OnBtnOpen() {
    IsOpen = true;
    if (panel) panel->SetActive(true);
    OnOpen.Invoke();
    if (animator) animator->SetTrigger("SwitchToOpened");
    UpdateCount();
}

void BonusesWalletController::OnBtnClose() {
    IsOpen = false;
    if (panel) panel->SetActive(false);
    if (animator) animator->SetTrigger("SwitchToClosed");
}

// Gate shared by the four bonus handlers. With a count of 1 it lowers the stock to 0 and returns
// true; with 0 it opens the shop and returns false, and the caller stops before closing the tray
// or raising its event. The stock is already lowered when listeners hear of the bonus, so they
// must not take it off again.
bool BonusesWalletController::Spend(ImprovementType type) {
    BonusesPrefs& bonuses = PrefsData::Instance()->Bonuses();
    if (bonuses.GetCount(type) <= 0) {
        OnBtnMore();
        return false;
    }
    bonuses.AddCount(type, -1);
    return true;
}

// Unlike the other bonuses, a hint leaves the tray as it is, and the button beside the open button
// stays in view, so the new count has to be written at once.
void BonusesWalletController::OnBtnHint() {
    if (!Spend(ImprovementType::HINT)) return;
    UpdateCount();
    Engine::Log::Info("Bonuses.HintCount " + std::to_string(PrefsData::Instance()->Bonuses().HintCount));
    OnHint.Invoke();
}

void BonusesWalletController::OnBtnExtraTime() {
    if (!Spend(ImprovementType::EXTRA_TIME)) return;
    OnBtnClose();
    OnExtraTime.Invoke();
    // Locked after the event, so the lock holds whatever a listener did to the button.
    SetClickable(extraTime, false);
    // Drops a wait left from an earlier spend. If one began at 0 s and the button was freed and
    // used again at 6 s, the old wait would unlock it at 10 s instead of 16 s.
    StopCoroutine(extraTimeLock_);
    extraTimeLock_ = StartCoroutine(LockExtraTime(this, ExtraTimeLockSeconds));
}

// Static, with a ref in place of this: the panel may be destroyed during the wait, and the ref is
// checked again before the button is touched.
Engine::Routine BonusesWalletController::LockExtraTime(Engine::Ref<BonusesWalletController> self, float seconds) {
    co_await Engine::WaitForSeconds(seconds);
    if (auto* w = self.get()) SetClickable(w->extraTime, true);
}

void BonusesWalletController::OnBtnExtraMove() {
    if (!Spend(ImprovementType::EXTRA_MOVE)) return;
    OnBtnClose();
    OnExtraMove.Invoke();
}

void BonusesWalletController::OnBtnStargleeHelp() {
    if (!Spend(ImprovementType::STARGLEE_HELP)) return;
    OnBtnClose();
    OnStargleeHelp.Invoke();
}

// Passes the buttons' own active flags, not whether the tray is open, so a tap on the outside hint
// button with the tray closed still offers the right kinds. Does nothing when no such popup is
// registered.
void BonusesWalletController::OnBtnMore() {
    auto* shop = PopupManager::Instance()->GetRegisteredPopup<PopupAddBonusesView>();
    if (!shop) return;
    shop->Show(Shown(hint), Shown(extraTime), Shown(extraMove), isActiveMatch3Bosts);
}

void BonusesWalletController::OnEnable() {
    // A lock cut short by hiding the panel ends here too: every button is
    // clickable again when the panel shows.
    for (auto* b : {&hint, &hintMenu, &extraTime, &extraMove, &stargleeHelp}) SetClickable(*b, true);
    // Goes with the loop above: both hint buttons have just become clickable, so the flag must not
    // still say locked.
    isLockUseHint = false;
    UpdateCount();
    if (!AppData::IsAlive()) return;
    Engine::Ref<BonusesWalletController> self(this);
    // A change of the soft currency is the cue to reread the counts. The handler holds a ref, so a
    // call that comes after the panel is gone does nothing.
    currencySubscription_ = AppData::Instance()->OnCurrencySoftChange.Add([self] {
        if (auto* w = self.get()) w->UpdateCount();
    });
}

void BonusesWalletController::OnDisable() {
    // AppData may be gone before the panel, for instance at shutdown, and then there is nothing to
    // unsubscribe from.
    if (AppData::IsAlive()) AppData::Instance()->OnCurrencySoftChange.Remove(currencySubscription_);
    currencySubscription_ = 0;
}

BonusesWalletController* BonusesWalletController::Build(Engine::GameObject* canvas) {
    using namespace MenuUi;
    Engine::GameObject* root = Node("BonusesWallet", canvas, {500, 290}, {260, 120});
    auto* wallet = root->AddComponent<BonusesWalletController>();
    // Builds one bonus button with its picture and count badge. The count text goes out through
    // the reference, straight into the wallet's field, so UpdateCount can find it. Picture and
    // badge ignore raycasts so that they don't take the tap from the button.
    auto bonusButton = [](const char* name, Engine::GameObject* parent, Engine::Vector2 pos, const char* picture,
                          Engine::Ref<Engine::Text>& count) {
        Engine::Button* b = MakeButton(name, parent, pos, {96, 96}, Engine::Color(1.0f, 0.97f, 1.0f, 1.0f), "");
        ApplySkin(b->GetComponent<Engine::Image>(), "Panel");
        ShowPicture(Box("Icon", b->gameObject(), {0, 6}, {70, 70}, Engine::Color::White()),
                    Engine::Resources::Load<Engine::Sprite>(std::string("Sprites/Bonuses/") + picture))
            ->raycastTarget = false;
        Engine::Image* badge = Box("Badge", b->gameObject(), {32, -32}, {42, 42}, kButton);
        ApplySkin(badge, "Button Purple");
        badge->raycastTarget = false;
        count = Label("Count", badge->gameObject(), {0, 0}, {42, 42}, "0", 24, Engine::Color::White());
        count->alignment = Engine::TextAnchor::MiddleCenter;
        b->gameObject()->AddComponent<SoundButton>();
        return b;
    };
    wallet->hintMenu = bonusButton("HintMenu", root, {-60, 0}, "Hints", wallet->hintCountMenu);
    wallet->open = MakeButton("BtnOpen", root, {60, 0}, {96, 96}, kAccent, "");
    ShowIcon(Box("Icon", wallet->open->gameObject(), {0, 0}, {64, 64}, Engine::Color::White()), "Star")
        ->raycastTarget = false;
    wallet->open->gameObject()->AddComponent<SoundButton>();
    Engine::Image* glow = Box("ButtonEffect", root, {60, 0}, {128, 128}, Engine::Color(1.0f, 0.9f, 0.4f, 0.55f));
    ApplySkin(glow, "Button Yellow");
    glow->color = Engine::Color(1.0f, 0.95f, 0.5f, 0.6f);
    glow->raycastTarget = false;
    // First among the siblings means drawn behind them: the 128-wide glow shares its centre with
    // the 96-wide open button and shows as a rim of 16 on each side.
    glow->transform().SetSiblingIndex(0);
    wallet->ButtonEffect = glow->gameObject();
    wallet->ButtonEffect->SetActive(false);

    // The tray opens below the buttons.
    // The tray drops below the open button; a game's unused kinds leave no gap.
    Engine::Image* tray = Box("Panel", root, {60, -190}, {130, 250}, kPanel);
    ApplySkin(tray, "Panel");
    // The layout group places the tray's buttons, which is why they are built at {0, 0}. At their
    // built size two buttons and the gap take 96 + 12 + 96 = 204 of the tray's height of 250.
    auto* stack = tray->gameObject()->AddComponent<Engine::VerticalLayoutGroup>();
    stack->spacing = 12;
    stack->childAlignment = Engine::TextAnchor::MiddleCenter;
    wallet->panel = tray->gameObject();
    wallet->hint = bonusButton("Hint", tray->gameObject(), {0, 0}, "Hints", wallet->hintCount);
    wallet->extraTime = bonusButton("ExtraTime", tray->gameObject(), {0, 0}, "ExtraTime", wallet->extraTimeCount);
    wallet->extraMove = bonusButton("ExtraMove", tray->gameObject(), {0, 0}, "ExtraMove", wallet->extraMoveCount);
    wallet->stargleeHelp =
        bonusButton("StargleeHelp", tray->gameObject(), {0, 0}, "StargleeHelp", wallet->stargleeHelpCount);
    // Matches the initial IsOpen of false; the toggle below relies on the two agreeing.
    wallet->panel->SetActive(false);

    WorldUi::OnTap(wallet->hintMenu.get(), wallet, &BonusesWalletController::OnBtnHint);
    WorldUi::OnTap(wallet->hint.get(), wallet, &BonusesWalletController::OnBtnHint);
    WorldUi::OnTap(wallet->extraTime.get(), wallet, &BonusesWalletController::OnBtnExtraTime);
    WorldUi::OnTap(wallet->extraMove.get(), wallet, &BonusesWalletController::OnBtnExtraMove);
    WorldUi::OnTap(wallet->stargleeHelp.get(), wallet, &BonusesWalletController::OnBtnStargleeHelp);
    Engine::Ref<BonusesWalletController> self(wallet);
    // One button both opens and closes, by IsOpen.
    wallet->open->onClick.Add([self] {
        if (auto* w = self.get()) w->IsOpen ? w->OnBtnClose() : w->OnBtnOpen();
    });
    return wallet;
}

}  // namespace Project::App
