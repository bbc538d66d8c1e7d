/*
 * Shows the player's currencies, energy and contest likes, and builds the UI that holds them.
 * While enabled it listens to the app data and to the shared task events; the handlers carry no
 * amounts but read the current values again, so a refresh can be repeated at will. Enabling
 * subscribes and then refreshes once to catch changes made while it was hidden, and disabling
 * removes the same ids. BuildTemplate wires the widgets that the refresh methods fill, most of
 * which may be absent.
 */
#include "world/Wallet.h"

#include "core/AppData.h"
#include "core/Localization.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "core/menus/MenuUi.h"
#include "engine/ui/RectTransform.h"
#include "world/TaskPrefs.h"

namespace Project::App {

// Decided once, before UpdateEnergy hides the bar itself. A bar that starts out hidden, by itself
// or through a parent, stays under its owner's control and only gets its fill updated.
void Wallet::Awake() { canChangeSetActiveEnergy = energyRoot && energyRoot->activeInHierarchy(); }

void Wallet::OnEnable() {
    AppData* app = AppData::Instance();
    Engine::Ref<Wallet> self(this);
    auto currency = [self] {
        if (auto* w = self.get()) w->UpdateCurrency();
    };
    auto energyChanged = [self] {
        if (auto* w = self.get()) w->UpdateEnergy();
    };
    softId_ = app->OnCurrencySoftChange.Add(currency);
    hardId_ = app->OnCurrencyHardChange.Add(currency);
    likesId_ = app->OnLikesChange.Add(currency);
    // This event has two listeners, the currency refresh here and the contest counter below; each
    // needs its own id, or one of them could not be removed.
    likesForLookCurrencyId_ = app->OnLikesForLookChange.Add(currency);
    heartsId_ = app->OnCurrencyHeartsChange.Add(currency);
    energyId_ = app->OnEnergyChange.Add(energyChanged);
    likesForLookId_ = app->OnLikesForLookChange.Add([self] {
        if (auto* w = self.get()) w->OnLikesForLookChange();
    });
    // Task events change no energy, but they decide whether the bar is shown at all, so they lead
    // to UpdateEnergy as well.
    auto tasks = [self](GameEventType, int, std::shared_ptr<TaskState>) {
        if (auto* w = self.get()) w->UpdateEnergy();
    };
    taskChangeId_ = TaskPrefs::OnTaskChange.Add(tasks);
    taskCompleteId_ = TaskPrefs::OnTaskComplete.Add(tasks);
    // Needed besides the two above: when the last of 3 tasks is left, OnTaskComplete comes while
    // CurrentTaskId is still 2 and the bar stays. Only this event comes after the index reached 3,
    // and it hides the bar if no other event is open.
    eventCompleteId_ = TaskPrefs::OnEventComplete.Add([self](GameEventType) {
        if (auto* w = self.get()) w->UpdateEnergy();
    });
    UpdateCurrency();
    UpdateEnergy();
    // Calls the update directly, not OnLikesForLookChange, so that merely showing the wallet plays
    // no burst.
    UpdateLikesForLook();
}

void Wallet::Start() {
    // Repeating the refresh plays no coin burst by itself: unless the amount has risen since
    // OnEnable, the previous and the new value are equal.
    UpdateCurrency();
    UpdateEnergy();
}

void Wallet::OnDisable() {
    if (AppData::IsAlive()) {
        AppData* app = AppData::Instance();
        app->OnCurrencySoftChange.Remove(softId_);
        app->OnCurrencyHardChange.Remove(hardId_);
        app->OnLikesChange.Remove(likesId_);
        app->OnLikesForLookChange.Remove(likesForLookCurrencyId_);
        app->OnCurrencyHeartsChange.Remove(heartsId_);
        app->OnEnergyChange.Remove(energyId_);
        app->OnLikesForLookChange.Remove(likesForLookId_);
    }
    // These events are static and don't depend on AppData, so they are removed even when it is
    // gone; otherwise dead listeners would pile up with every wallet.
    TaskPrefs::OnTaskChange.Remove(taskChangeId_);
    TaskPrefs::OnTaskComplete.Remove(taskCompleteId_);
    TaskPrefs::OnEventComplete.Remove(eventCompleteId_);
}

void Wallet::UpdateCurrency() {
    if (!AppData::IsAlive() || !PresetsData::IsAlive()) return;
    AppData* app = AppData::Instance();
    // Has to be read before the next line overwrites it, as the comparison at the end tells a gain
    // from a loss: 100 to 120 plays the effect, 120 to 100 doesn't.
    const int previous = IntCurrencySoft;
    IntCurrencySoft = app->CurrencySoft();
    if (CurrencyHard) CurrencyHard->text = std::to_string(app->CurrencyHard());
    if (CurrencyHard2) CurrencyHard2->text = std::to_string(app->CurrencyHard2());
    if (CurrencySoft) CurrencySoft->text = std::to_string(IntCurrencySoft);
    auto* defaults = PresetsData::Instance()->DefaultSettings.get();
    // Without default settings the limit reads 0, so 3 likes show as "3/0".
    const int maxLikes = defaults ? defaults->MaxLikesCount : 0;
    const int maxHearts = defaults ? defaults->MaxHeartsCount : 0;
    if (CurrencyLikes)
        CurrencyLikes->text =
            Localization::Format("{0}/{1}", {std::to_string(app->CurrencyLikes()), std::to_string(maxLikes)});
    if (CurrencyHearts)
        CurrencyHearts->text =
            Localization::Format("{0}/{1}", {std::to_string(app->CurrencyHearts()), std::to_string(maxHearts)});
    if (CurrencyAddFx) {
        // The first refresh only wakes the effect up; later ones play it for a gain.
        if (!CurrencyAddFx->gameObject()->activeSelf()) CurrencyAddFx->gameObject()->SetActive(true);
        else if (IntCurrencySoft > previous) CurrencyAddFx->Play();
    }
}

bool Wallet::IsEventTaskOpen() {
    if (!PrefsData::IsAlive()) return false;
    // Open means started and not past the end: with 5 tasks, indexes 0 to 4 count, while -1 and 5
    // don't. One open event is enough.
    for (auto& [type, prefs] : PrefsData::Instance()->Tasks())
        if (prefs && prefs->CurrentTaskId != -1 && !prefs->IsComplete()) return true;
    return false;
}

void Wallet::UpdateEnergy() {
    if (!AppData::IsAlive() || !PresetsData::IsAlive()) return;
    if (canChangeSetActiveEnergy && energyRoot) energyRoot->SetActive(IsEventTaskOpen());
    auto* defaults = PresetsData::Instance()->DefaultSettings.get();
    const int maxEnergy = defaults ? defaults->MaxEnergy : 0;
    // The cast keeps the division from being done in integers, where 3 of 5 would give 0 and not
    // 0.6. A maximum of 0 gives an empty bar and avoids dividing by zero.
    if (energy)
        energy->fillAmount = maxEnergy > 0 ? static_cast<float>(AppData::Instance()->Energy()) / maxEnergy : 0.0f;
}

void Wallet::UpdateLikesForLook() {
    AppData* app = AppData::Instance();
    if (!likesForLookRoot) return;
    // Outside a contest sequence the counter is hidden and its texts are left stale; they are
    // rewritten when it is shown again.
    if (!app->IsContestSequence) {
        likesForLookRoot->SetActive(false);
        return;
    }
    likesForLookRoot->SetActive(true);
    if (likesForLook) likesForLook->text = std::to_string(app->LikesForLook());
    if (likesForLookProgress)
        likesForLookProgress->fillAmount =
            app->MaxLikesForLook > 0 ? static_cast<float>(app->LikesForLook()) / app->MaxLikesForLook : 0.0f;
}

void Wallet::OnLikesForLookChange() {
    UpdateLikesForLook();
    if (likesForLookFX) {
        // The object is switched on before Play, because disabling a UiEffect kills its tween.
        // Unlike the coin effect, this one plays on every change, not just on a gain.
        likesForLookFX->gameObject()->SetActive(true);
        likesForLookFX->Play();
    }
}

namespace {

// A rounded-looking counter: a pale pill, a coloured icon and its number.
Engine::Text* Counter(const char* name, Engine::GameObject* bar, float x, float width, Engine::Color icon,
                      const char* picture = nullptr) {
    using namespace MenuUi;
    Engine::Image* pill = Box(name, bar, {x, 0}, {width, 56}, Engine::Color(1.0f, 1.0f, 1.0f, 0.85f));
    if (ApplySkin(pill, "Button White")) pill->color = {1, 1, 1, 0.92f};
    // Places follow from the width: at 170 the icon sits at -85 + 30 = -55 and the label is 170 -
    // 64 = 106 wide, shifted right by 24 to leave room for the icon.
    Engine::Image* mark = Box("Icon", pill->gameObject(), {-width / 2 + 30, 0}, {44, 44}, icon);
    mark->raycastTarget = false;
    if (picture) ShowIcon(mark, picture);
    Engine::Text* text = Label("Text", pill->gameObject(), {24, 0}, {width - 64, 52}, "0", 26);
    return text;
}

}  // namespace

void Wallet::BuildTemplate(Engine::GameObject& root) {
    using namespace MenuUi;
    // Anchored to both top corners with the pivot at the top: the bar is as wide as its parent, 80
    // high and 8 below the upper edge.
    auto* rt = Engine::EnsureRectTransform(&root);
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {0, 80};
    rt->anchoredPosition = {0, -8};
    auto* wallet = root.AddComponent<Wallet>();
    Engine::GameObject* bar = Node("Bar", &root, {0, 0}, {1240, 64});
    wallet->CurrencyLikes = Counter("CurrencyLikes", bar, -520, 170, Engine::Color(0.95f, 0.45f, 0.6f, 1.0f), "Like");
    wallet->CurrencyHearts = Counter("CurrencyHearts", bar, -335, 170, Engine::Color(0.9f, 0.2f, 0.35f, 1.0f), "Heart");
    wallet->CurrencyHard = Counter("CurrencyHard", bar, -165, 140, Engine::Color(0.45f, 0.8f, 1.0f, 1.0f), "Star Blue");
    wallet->CurrencyHard2 = Counter("CurrencyHard2", bar, -15, 140, Engine::Color(0.95f, 0.5f, 0.75f, 1.0f), "Star Pink");
    wallet->CurrencySoft = Counter("CurrencySoft", bar, 160, 180, kAccent, "Coin");
    // Counter returns the label, so its parent is the pill; the effect is hung there to move with
    // the coin counter.
    Engine::GameObject* coins = wallet->CurrencySoft->gameObject()->parent();
    Engine::Image* fx = Box("CurrencyAddFx", coins, {-60, 0}, {56, 56}, Engine::Color(1.0f, 0.95f, 0.6f, 0.0f));
    fx->raycastTarget = false;
    wallet->CurrencyAddFx = fx->gameObject()->AddComponent<UiEffect>();
    // Starts inactive on purpose: UpdateCurrency takes that as the sign of the first refresh and
    // only activates it, so the opening balance isn't celebrated as a gain.
    fx->gameObject()->SetActive(false);

    Engine::Image* energyBack = Box("Energy", bar, {420, 0}, {260, 44}, Engine::Color(0.3f, 0.2f, 0.45f, 0.8f));
    ApplySkin(energyBack, "Progress Back");
    wallet->energyRoot = energyBack->gameObject();
    Engine::Image* fill = Box("Fill", energyBack->gameObject(), {0, 0}, {260, 44}, Engine::Color(0.45f, 0.9f, 0.4f, 1.0f));
    ApplySkin(fill, "Progress Fill");
    // fillAmount, which UpdateEnergy sets, takes effect on a Filled image only.
    fill->type = Engine::Image::Type::Filled;
    fill->fillMethod = Engine::Image::FillMethod::Horizontal;
    fill->raycastTarget = false;
    wallet->energy = fill;
    ShowIcon(Box("Bolt", energyBack->gameObject(), {-140, 0}, {52, 52}, Engine::Color(1.0f, 0.85f, 0.2f, 1.0f)), "Energy")
        ->raycastTarget = false;

    Engine::GameObject* likes = Node("LikesForLook", &root, {0, -80}, {420, 44});
    likes->AddComponent<Engine::Image>()->color = Engine::Color(1.0f, 1.0f, 1.0f, 0.8f);
    Engine::Image* progress = Box("Progress", likes, {0, 0}, {410, 34}, Engine::Color(0.95f, 0.45f, 0.6f, 1.0f));
    progress->type = Engine::Image::Type::Filled;
    progress->fillMethod = Engine::Image::FillMethod::Horizontal;
    wallet->likesForLookProgress = progress;
    wallet->likesForLook = Label("Count", likes, {0, 0}, {400, 40}, "0", 26);
    wallet->likesForLookRoot = likes;
    // Alpha 0 keeps the burst invisible until Play raises it to 1.
    Engine::Image* likesFx = Box("LikesForLookFX", likes, {-230, 0}, {44, 44}, Engine::Color(1.0f, 0.8f, 0.9f, 0.0f));
    likesFx->raycastTarget = false;
    wallet->likesForLookFX = likesFx->gameObject()->AddComponent<UiEffect>();
    // Hidden until UpdateLikesForLook finds a contest sequence running.
    likes->SetActive(false);
}

}  // namespace Project::App
