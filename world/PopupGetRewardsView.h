#pragma once
// The reward popup after a game or a goal: coins and, for a goal of a world
// event, that event's currency. Its content shows 2 s after it opens.
#include <functional>

#include "core/popups/LumoraPopupView.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "world/GameEventType.h"

namespace Project::App {

class PopupGetRewardsView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupGetRewardsView";
    static constexpr float ContentDelay = 2.0f;

    // One row: shown only with a positive amount.
    struct RewardData {
        Engine::Ref<Engine::GameObject> root;
        Engine::Ref<Engine::Text> text;
        int reward = 0;

        int Reward() const { return reward; }
        void Reward(int value);
    };

    Engine::Ref<Engine::GameObject> root;  // the content
    RewardData currencySoft, currencyHard, currencyHard2;
    // Set by the opener; called once when the popup closes, then cleared.
    std::function<void()> OnRewardsClosed;

    // Both amounts 0: closes at once (the callback still runs).
    void Show(int currencySoft, int currencyHard, GameEventType eventType);
    // The claim button.
    void Claim();
    // Every close (claim, back key) pays the shown reward once, then hides
    // the popup and runs the callback.
    void Close() override;

    static void BuildTemplate(Engine::GameObject& root);

private:
    void Grant();
    static Engine::Routine ContentRoutine(Engine::Ref<PopupGetRewardsView> self, float delay);
    bool pending_ = false;  // a shown reward not paid yet
};

}  // namespace Project::App
