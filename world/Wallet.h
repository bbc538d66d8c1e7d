#pragma once
// The currency bar of the room and screen views: event currencies, coins,
// likes and hearts, the energy bar while an event task is open, and the
// likes-for-look progress of the first contest.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "world/UiEffect.h"

namespace Project::App {

class Wallet : public Engine::Component {
public:
    static constexpr const char* TemplatePath = "Prefabs/UI/Wallet";

    Engine::Ref<Engine::Text> CurrencyHard, CurrencyHard2, CurrencySoft, CurrencyLikes, CurrencyHearts;
    int IntCurrencySoft = 0;  // coins at the last refresh
    Engine::Ref<UiEffect> CurrencyAddFx;
    Engine::Ref<Engine::GameObject> energyRoot;
    Engine::Ref<Engine::Image> energy;
    Engine::Ref<Engine::GameObject> likesForLookRoot;
    Engine::Ref<Engine::Text> likesForLook;
    Engine::Ref<Engine::Image> likesForLookProgress;
    Engine::Ref<UiEffect> likesForLookFX;
    bool canChangeSetActiveEnergy = false;

    void UpdateCurrency();
    void UpdateEnergy();
    void UpdateLikesForLook();
    void OnLikesForLookChange();
    // Some event's task is open.
    static bool IsEventTaskOpen();

    // The bar, anchored to the top of its canvas.
    static void BuildTemplate(Engine::GameObject& root);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    int softId_ = 0, hardId_ = 0, likesId_ = 0, likesForLookCurrencyId_ = 0, heartsId_ = 0, energyId_ = 0,
        likesForLookId_ = 0;
    int taskChangeId_ = 0, taskCompleteId_ = 0, eventCompleteId_ = 0;
};

}  // namespace Project::App
