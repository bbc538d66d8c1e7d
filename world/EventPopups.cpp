/*
 * Builds the event popups in code and runs their buttons. Each BuildTemplate assembles a hidden
 * object tree that is registered under a path, and AddEventPopups later instantiates those paths
 * under a room's canvas. The two start popups share one layout and one grant flow and differ in
 * where their pack comes from: the colour-restoration preset or the house's task config. Start
 * popups destroy themselves once closed, while the others only hide and can be shown again.
 * Rewards go straight into the prefs and the app's coin balance.
 */
#include "world/EventPopups.h"

#include <algorithm>
#include <string>

#include "core/AppData.h"
#include "core/AssetRef.h"
#include "core/PrefsData.h"
#include "core/SceneLoader.h"
#include "core/SoundButton.h"
#include "core/menus/MenuUi.h"
#include "core/popups/PopupManager.h"
#include "core/popups/PopupTemplateParts.h"
#include "core/presets/PresetAsset.h"
#include "engine/Resources.h"
#include "world/HuePreset.h"
#include "world/TaskPrefs.h"
#include "world/WorldUi.h"

namespace Project::App {

using Engine::GameObject;
using Engine::Vector2;

// ---- start packs --------------------------------------------------------------------------------

void StartPackTexts::Show(const std::vector<RewardData>& bonuses, int soft) {
    // Tolerates an unbound text, so a popup may leave out the text of any kind.
    auto set = [](const Engine::Ref<Engine::Text>& text, int n) {
        if (auto* t = text.get()) t->text = "x" + std::to_string(n);
    };
    // A kind the pack does not give shows none.
    set(hintCount, 0);
    set(extraTimeCount, 0);
    set(extraMoveCount, 0);
    // Kinds other than these three have no text on the popup and are skipped here, though
    // GrantStartPack still adds them.
    for (auto& b : bonuses) switch (b.Type) {
            case ImprovementType::HINT: set(hintCount, b.Count); break;
            case ImprovementType::EXTRA_TIME: set(extraTimeCount, b.Count); break;
            case ImprovementType::EXTRA_MOVE: set(extraMoveCount, b.Count); break;
            default: break;
        }
    // Coins are written as a plain number, without the "x" used for the bonuses.
    if (auto* t = currencySoft.get()) t->text = std::to_string(soft);
}

void GrantStartPack(const std::vector<RewardData>& bonuses, int soft) {
    // Without prefs nothing is granted at all, not even the coins, so a pack is never split at
    // this point.
    if (!PrefsData::IsAlive()) return;
    auto& prefs = PrefsData::Instance()->Bonuses();
    for (auto& b : bonuses) prefs.AddCount(b.Type, b.Count);
    // Saved once after the loop, so that the whole pack is written together.
    prefs.Save();
    auto* app = AppData::Instance();
    app->CurrencySoft(app->CurrencySoft() + soft);
}

namespace {

// May give null, which both callers below turn into an empty pack.
std::shared_ptr<ColorRestorationEventConfig> ColourConfig() {
    return PresetAssets::Load<ColorRestorationEventConfig>(ColorRestorationEventConfig::Path);
}

// Gives a plain pointer to the config held by the house's tasks. Callers use it at once and don't
// keep it, and they must handle null.
TaskConfig* YselleConfig() {
    return PrefsData::IsAlive() ? PrefsData::Instance()->Tasks(GameEventType::YselleHouse).Config() : nullptr;
}

// Unregisters and goes: a start popup is needed once per event.
void CloseForGood(PopupView& popup) {
    // Hidden first, so the popup is off the screen whatever happens next. It leaves the registry
    // before it is destroyed, so that no lookup can return a popup that is going away. Unused
    // assets are unloaded last, when the popup has been given up.
    GameObject* go = popup.gameObject();
    go->SetActive(false);
    if (PopupManager* registry = PopupManager::Existing()) registry->UnRegisterPopup(&popup);
    GameObject::Destroy(go);
    if (AssetRefLoader::IsAlive()) AssetRefLoader::Instance()->UnloadUnusedAssets();
}

// One gift of a pack: its picture in a soft tile, its count below.
Engine::Text* PackTile(GameObject* row, float x, const std::string& picture, bool icon) {
    using namespace MenuUi;
    Engine::Image* tile = Box("Tile", row, {x, 0}, {150, 160}, Engine::Color(1, 1, 1, 0.85f));
    ApplySkin(tile, "Panel");
    tile->raycastTarget = false;
    Engine::Image* image = Box("Picture", tile->gameObject(), {0, 22}, {92, 92}, Engine::Color::White());
    image->raycastTarget = false;
    // The meaning of picture depends on icon: either the name of an icon, such as "Coin", or the
    // resource path of a sprite.
    if (icon) ShowIcon(image, picture);
    else ShowPicture(image, Engine::Resources::Load<Engine::Sprite>(picture));
    // "x0" is a placeholder until StartPackTexts::Show writes the real count; the returned text is
    // what the popup keeps for that.
    return Label("Count", tile->gameObject(), {0, -52}, {140, 44}, "x0", 32);
}

// Popup has to derive from PopupEventStartView, since the texts and the button handler used below
// belong to that base. The template parameter only selects which concrete view is added, and with
// it which pack is shown and granted.
template <class Popup>
void BuildStartPopup(GameObject& root, const char* titleKey, const char* descKey, Engine::Color accent) {
    using namespace MenuUi;
    PopupParts::MakeDimmedRoot(root);
    GameObject* panel = PopupParts::MakePanel(&root, {860, 560}, kPanel);
    auto* view = root.AddComponent<Popup>();
    Engine::Image* ribbon = Box("Ribbon", panel, {0, 232}, {560, 74}, accent);
    ApplySkin(ribbon, "Button " + ButtonSkinFor(accent));
    ribbon->raycastTarget = false;
    LocalizedLabel("Title", ribbon->gameObject(), {0, 0}, {540, 66}, titleKey, 36, ButtonInk(ButtonSkinFor(accent)));
    LocalizedLabel("Description", panel, {0, 140}, {760, 100}, descKey, 26);
    GameObject* row = Node("Pack", panel, {0, -10}, {760, 170});
    // The four tiles are centred on the row and 180 apart: -270, -90, 90 and 270. As each is 150
    // wide, a gap of 30 remains between neighbours.
    view->texts.currencySoft = PackTile(row, -270, "Coin", true);
    view->texts.hintCount = PackTile(row, -90, "Sprites/Bonuses/Hints", false);
    view->texts.extraTimeCount = PackTile(row, 90, "Sprites/Bonuses/ExtraTime", false);
    view->texts.extraMoveCount = PackTile(row, 270, "Sprites/Bonuses/ExtraMove", false);
    Engine::Button* start = MakeButton("BtnStart", panel, {0, -200}, {320, 92}, kGreen, "popup_event_start_btn");
    start->gameObject()->AddComponent<SoundButton>();
    WorldUi::OnTap<PopupEventStartView>(start, view, &PopupEventStartView::OnBtnStart);
    // The template stays inactive, so that its instances appear only when Show turns them on.
    root.SetActive(false);
}

}  // namespace

void PopupEventStartView::Show(std::function<void()> close) {
    onClose = std::move(close);
    gameObject()->SetActive(true);
    // Both getters are virtual, so the shared code shows the pack of the concrete event.
    // OnBtnStart asks them again instead of reading the texts.
    texts.Show(BonusStartRewards(), CurrencySoftStartReward());
}

void PopupEventStartView::OnBtnStart() {
    // Granted before closing, because Close gives up this object. Close on its own grants nothing.
    GrantStartPack(BonusStartRewards(), CurrencySoftStartReward());
    Close();
}

void PopupEventStartView::Close() {
    // The callback is moved to a local and the member cleared before the call, so a Close made
    // from inside the callback can't run it a second time. It runs while the popup still exists;
    // only afterwards is the popup removed.
    auto callback = std::move(onClose);
    onClose = nullptr;
    if (callback) callback();
    CloseForGood(*this);
}

std::vector<RewardData> PopupColorRestorationEventStart::BonusStartRewards() const {
    auto config = ColourConfig();
    // Without a config the pack is empty and the coins are 0, so the popup shows "x0" for each
    // bonus and Start adds nothing.
    return config ? config->BonusStartRewards : std::vector<RewardData>{};
}

int PopupColorRestorationEventStart::CurrencySoftStartReward() const {
    auto config = ColourConfig();
    return config ? config->CurrencySoftStartReward : 0;
}

void PopupColorRestorationEventStart::BuildTemplate(GameObject& root) {
    BuildStartPopup<PopupColorRestorationEventStart>(root, "popup_event_color_start_title", "popup_event_color_start_desc",
                                                     Engine::Color(1, 0.55f, 0.75f, 1));
}

std::vector<RewardData> PopupYselleHouseEventStart::BonusStartRewards() const {
    TaskConfig* config = YselleConfig();
    return config ? config->BonusStartRewards : std::vector<RewardData>{};
}

int PopupYselleHouseEventStart::CurrencySoftStartReward() const {
    TaskConfig* config = YselleConfig();
    return config ? config->CurrencySoftStartReward : 0;
}

void PopupYselleHouseEventStart::BuildTemplate(GameObject& root) {
    BuildStartPopup<PopupYselleHouseEventStart>(root, "popup_event_yselle_start_title", "popup_event_yselle_start_desc",
                                                Engine::Color(1, 0.72f, 0.3f, 1));
}

// ---- the end ------------------------------------------------------------------------------------

void PopupEventEndView::Show(TaskPrefs* taskPrefs, int amount) {
    // A borrowed pointer, kept from here until Continue, so the prefs must live at least that
    // long. Null is allowed: Continue then pays nothing and just closes.
    prefs = taskPrefs;
    reward = amount;
    if (auto* t = rewardText.get()) t->text = std::to_string(reward);
    gameObject()->SetActive(true);
}

void PopupEventEndView::Continue() {
    // Paid once, however often the button is pressed before the popup goes.
    if (TaskPrefs* p = prefs; p && !p->IsGetReward) {
        auto* app = AppData::Instance();
        app->CurrencySoft(app->CurrencySoft() + reward);
        // The flag is saved with the prefs and not with the popup, so showing the popup again for
        // the same event pays nothing more.
        p->IsGetReward = true;
        p->Save();
    }
    // Dropped so that the popup holds no pointer to the prefs after it closes, and another press
    // has nothing to pay.
    prefs = nullptr;
    Close();
}

// Only hides. Unlike the start popups, this one stays and can serve the other event as well.
void PopupEventEndView::Close() { gameObject()->SetActive(false); }

void PopupEventEndView::BuildTemplate(GameObject& root) {
    using namespace MenuUi;
    PopupParts::MakeDimmedRoot(root);
    GameObject* panel = PopupParts::MakePanel(&root, {720, 480}, kPanel);
    auto* view = root.AddComponent<PopupEventEndView>();
    ShowIcon(Box("Star", panel, {0, 170}, {110, 110}, Engine::Color::White()), "Star")->raycastTarget = false;
    LocalizedLabel("Title", panel, {0, 82}, {640, 60}, "popup_event_end_title", 40);
    LocalizedLabel("Description", panel, {0, 12}, {660, 76}, "popup_event_end_desc", 24);
    GameObject* row = Node("Reward", panel, {0, -62}, {300, 80});
    ShowIcon(Box("CoinIcon", row, {-60, 0}, {64, 64}, kAccent), "Coin")->raycastTarget = false;
    view->rewardText = Label("RewardText", row, {40, 0}, {160, 70}, "0", 44);
    Engine::Button* go = MakeButton("BtnContinue", panel, {0, -170}, {300, 88}, kGreen, "popup_event_end_btn");
    go->gameObject()->AddComponent<SoundButton>();
    WorldUi::OnTap(go, view, &PopupEventEndView::Continue);
    root.SetActive(false);
}

// ---- the house's keys and its door --------------------------------------------------------------

int PopupYselleKeysView::KeysFound(int k, int level) { return std::max(0, k - level + MaxKeysCount); }

// True only while the colour event is past task 0 and still below the level that opens the house.
// An event not yet started has a CurrentTaskId of -1 and fails the first test.
bool PopupYselleKeysView::CanShow() {
    if (!PrefsData::IsAlive()) return false;
    int k = PrefsData::Instance()->Tasks(GameEventType::ColorRestoration).CurrentTaskId;
    int level = PrefsData::Instance()->Tutorial().UnlockYselleHouseAfterColorRestorationLevel;
    return k > 0 && level - k > 0;
}

void PopupYselleKeysView::Show() {
    bool can = CanShow();
    // Also turns the popup off when it may not be shown, so calling Show is enough to bring it to
    // the right state.
    gameObject()->SetActive(can);
    if (!can) return;
    int k = PrefsData::Instance()->Tasks(GameEventType::ColorRestoration).CurrentTaskId;
    // With a level of 10, task 2 gives 0 keys (2 - 10 + 7 is below zero), task 5 gives 2 and task
    // 9 gives 6. As CanShow requires k below level, the popup itself never reaches 7.
    int found = KeysFound(k, PrefsData::Instance()->Tutorial().UnlockYselleHouseAfterColorRestorationLevel);
    if (auto* t = count.get()) t->text = Localization::Format("{0}/{1}", {std::to_string(found), std::to_string(MaxKeysCount)});
    // The first found keys are drawn in full and the rest are dimmed: with 2 found, keys 0 and 1
    // are bright and keys 2 to 6 are faint.
    for (size_t i = 0; i < keys.size(); ++i)
        if (auto* key = keys[i].get()) key->color = static_cast<int>(i) < found ? Engine::Color::White() : Engine::Color(0.55f, 0.5f, 0.6f, 0.35f);
}

void PopupYselleKeysView::BuildTemplate(GameObject& root) {
    using namespace MenuUi;
    PopupParts::MakeDimmedRoot(root);
    GameObject* panel = PopupParts::MakePanel(&root, {780, 460}, kPanel);
    auto* view = root.AddComponent<PopupYselleKeysView>();
    LocalizedLabel("Title", panel, {0, 165}, {700, 60}, "popup_yselle_keys_title", 38);
    GameObject* row = Node("Keys", panel, {0, 60}, {700, 90});
    for (int i = 0; i < MaxKeysCount; ++i) {
        // Centres the keys on the row at steps of 90. With 7 keys the middle index is 3, so key 0
        // lands at -270, key 3 at 0 and key 6 at 270.
        Engine::Image* key = Box("Key", row, {(i - (MaxKeysCount - 1) * 0.5f) * 90.0f, 0}, {76, 76}, Engine::Color::White());
        ShowIcon(key, "Star");
        key->raycastTarget = false;
        // Stored from left to right, the order in which Show lights them.
        view->keys.emplace_back(key);
    }
    view->count = Label("Count", panel, {0, -30}, {300, 64}, "0/7", 44);
    LocalizedLabel("Description", panel, {0, -120}, {700, 80}, "popup_yselle_keys_desc", 26);
    WorldUi::MakeCloseButton(panel, {355, 195}, view, &PopupYselleKeysView::Close);
    root.SetActive(false);
}

void PopupUnlockYselleHouseView::Continue() {
    // The popup is hidden first, so it closes even when there is no scene loader to go on to the
    // house.
    Close();
    if (SceneLoader::IsAlive()) SceneLoader::Instance()->LoadScene(SceneType::RoomYselle, 0, ActionAfterLoadSceneType::None);
}

void PopupUnlockYselleHouseView::BuildTemplate(GameObject& root) {
    using namespace MenuUi;
    PopupParts::MakeDimmedRoot(root);
    GameObject* panel = PopupParts::MakePanel(&root, {720, 440}, kPanel);
    auto* view = root.AddComponent<PopupUnlockYselleHouseView>();
    ShowIcon(Box("Star", panel, {0, 150}, {100, 100}, Engine::Color::White()), "Star Pink")->raycastTarget = false;
    LocalizedLabel("Title", panel, {0, 70}, {640, 60}, "popup_yselle_unlock_title", 38);
    LocalizedLabel("Description", panel, {0, 0}, {640, 70}, "popup_yselle_unlock_desc", 26);
    Engine::Button* go = MakeButton("BtnContinue", panel, {0, -140}, {320, 88}, kGreen, "popup_yselle_unlock_btn");
    go->gameObject()->AddComponent<SoundButton>();
    WorldUi::OnTap(go, view, &PopupUnlockYselleHouseView::Continue);
    WorldUi::MakeCloseButton(panel, {325, 185}, view, &PopupUnlockYselleHouseView::Close);
    root.SetActive(false);
}

// ---- registration -------------------------------------------------------------------------------

void RegisterEventPopupTemplates() {
    using Engine::Resources;
    // Each path is paired with the builder of the same class. The paths must be registered before
    // AddEventPopups asks for them.
    Resources::RegisterPrefab(PopupColorRestorationEventStart::TemplatePath, PopupColorRestorationEventStart::BuildTemplate);
    Resources::RegisterPrefab(PopupYselleHouseEventStart::TemplatePath, PopupYselleHouseEventStart::BuildTemplate);
    Resources::RegisterPrefab(PopupEventEndView::TemplatePath, PopupEventEndView::BuildTemplate);
    Resources::RegisterPrefab(PopupYselleKeysView::TemplatePath, PopupYselleKeysView::BuildTemplate);
    Resources::RegisterPrefab(PopupUnlockYselleHouseView::TemplatePath, PopupUnlockYselleHouseView::BuildTemplate);
}

void AddEventPopups(GameObject* popups) {
    // A CurrentTaskId of -1 marks an event that has not begun. Without prefs this gives false, so
    // both start popups are made.
    auto started = [](GameEventType e) {
        return PrefsData::IsAlive() && PrefsData::Instance()->Tasks(e).CurrentTaskId != -1;
    };
    if (!started(GameEventType::ColorRestoration)) Engine::Resources::Instantiate(PopupColorRestorationEventStart::TemplatePath, popups);
    if (!started(GameEventType::YselleHouse)) Engine::Resources::Instantiate(PopupYselleHouseEventStart::TemplatePath, popups);
    // These three are made whatever the events' progress. Their templates are inactive, so they
    // stay hidden until shown.
    for (const char* path : {PopupEventEndView::TemplatePath, PopupYselleKeysView::TemplatePath,
                             PopupUnlockYselleHouseView::TemplatePath})
        Engine::Resources::Instantiate(path, popups);
}

}  // namespace Project::App
