#pragma once
// An advice banner of the idle advice popup: a tip that opens a scene, or a
// reminder of open event goals.
#include <string>
#include <vector>

#include "backend/Json.h"
#include "core/ActionAfterLoadSceneType.h"
#include "core/SceneType.h"
#include "engine/Component.h"
#include "engine/ui/Graphic.h"

namespace Project::App {

struct ActionData {
    SceneType Scene = SceneType::None;
    ActionAfterLoadSceneType ActionAfterLoadScene = ActionAfterLoadSceneType::None;
    std::string LocalizationKey;  // the banner's text

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("Scene", &ActionData::Scene);
        v.Member("ActionAfterLoadScene", &ActionData::ActionAfterLoadScene);
        v.Member("LocalizationKey", &ActionData::LocalizationKey);
    }
};

class AdviceBannerItem : public Engine::Component {
public:
    Engine::Ref<Engine::Text> desc;
    std::vector<ActionData> actions;  // at least one
    ActionData currentAction;

    virtual bool CanShow() { return true; }
    // The banner's button.
    virtual void Play();
    // One of its actions, chosen at random.
    void ShowRandom();
    void Show();
    bool CanShow(SceneType scene) const;
    void Show(SceneType scene);
    // Hides the banner and its parent.
    void Close();
};

// Reminds of open goals of the world events; opens the task list.
class EventReminderItem : public AdviceBannerItem {
public:
    using AdviceBannerItem::CanShow;
    bool CanShow() override;
    void Play() override;
};

}  // namespace Project::App
