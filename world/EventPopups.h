#pragma once
// The popups of the two world events: the start packs of both events, the
// end popup both share, the Yselle house's keys and its unlock.
#include <functional>
#include <memory>
#include <vector>

#include "core/popups/LumoraPopupView.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "world/RewardData.h"

namespace Project::App {

class TaskPrefs;

// The counts of a start pack on the popup's texts (kinds without a text are left out).
struct StartPackTexts {
    Engine::Ref<Engine::Text> currencySoft, hintCount, extraTimeCount, extraMoveCount;
    void Show(const std::vector<RewardData>& bonuses, int currencySoft);
};
// Adds the pack to the bonuses and the coins.
void GrantStartPack(const std::vector<RewardData>& bonuses, int currencySoft);

// The start of an event: its start pack, granted on Start. It exists only
// until its event has started, and goes once closed.
class PopupEventStartView : public LumoraPopupView {
public:
    StartPackTexts texts;
    std::function<void()> onClose;

    void Show(std::function<void()> onClose);
    void OnBtnStart();
    void Close() override;

protected:
    virtual std::vector<RewardData> BonusStartRewards() const = 0;
    virtual int CurrencySoftStartReward() const = 0;
};

class PopupColorRestorationEventStart : public PopupEventStartView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupColorRestorationEventStart";
    static void BuildTemplate(Engine::GameObject& root);

protected:
    std::vector<RewardData> BonusStartRewards() const override;
    int CurrencySoftStartReward() const override;
};

class PopupYselleHouseEventStart : public PopupEventStartView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupYselleHouseEventStart";
    static void BuildTemplate(Engine::GameObject& root);

protected:
    std::vector<RewardData> BonusStartRewards() const override;
    int CurrencySoftStartReward() const override;
};

// The end of either event: its reward, paid on Continue.
class PopupEventEndView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupEventEndView";

    Engine::Ref<Engine::Text> rewardText;
    TaskPrefs* prefs = nullptr;
    int reward = 0;

    void Show(TaskPrefs* taskPrefs, int reward);
    void Continue();
    void Close() override;

    static void BuildTemplate(Engine::GameObject& root);
};

// How many of the house's keys the colour-restoration event has found.
class PopupYselleKeysView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupYselleKeysView";
    static constexpr int MaxKeysCount = 7;

    Engine::Ref<Engine::Text> count;
    std::vector<Engine::Ref<Engine::Image>> keys;

    // The keys found with the colour-restoration event at task k and the house
    // opening at task level: k - level + 7, never below 0.
    static int KeysFound(int k, int level);
    static bool CanShow();
    void Show();
    void Close() override { gameObject()->SetActive(false); }

    static void BuildTemplate(Engine::GameObject& root);
};

class PopupUnlockYselleHouseView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupUnlockYselleHouseView";

    void Show() { gameObject()->SetActive(true); }
    // Into the house.
    void Continue();
    void Close() override { gameObject()->SetActive(false); }

    static void BuildTemplate(Engine::GameObject& root);
};

void RegisterEventPopupTemplates();
// The event popups of a room, made under its popup canvas: the start popups
// only while their event has not started.
void AddEventPopups(Engine::GameObject* popups);

}  // namespace Project::App
