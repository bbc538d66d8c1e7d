#pragma once
// The room's idle advice: once armed, a player who stands idle (or neither
// walks nor opens the phone card) for a while gets a suggestion.
#include <memory>

#include "engine/Component.h"
#include "world/GameEventType.h"

namespace Project::App {

class TaskState;

class AdviceBannerManager : public Engine::Component {
public:
    static constexpr float adviceBannerStartInterval = 30;
    static constexpr float adviceBannerIntervalStep = 30;
    // The fixed limit of the second clock (walking and the phone card).
    static constexpr float tapToInteractInterval = 90;

    float adviceBannerInterval = adviceBannerStartInterval;
    bool canShow = false;  // armed; never cleared once set

    void OnTaskChange(GameEventType eventType, int taskId, std::shared_ptr<TaskState> state);
    void OnSceneLoaderClose();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    int taskChangeId_ = 0, loaderCloseId_ = 0;
};

}  // namespace Project::App
