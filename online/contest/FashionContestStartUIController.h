#pragma once
// The posting screen: the contest's title, description and time left, and
// the button that photographs the fairy, uploads the picture and posts her look.
#include <memory>
#include <string>
#include <vector>

#include "core/screens/UIController.h"
#include "core/screens/UIView.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "online/FashionContestRecords.h"

namespace Engine {
class Camera;
class Texture2D;
}  // namespace Engine

namespace Project::App {

class FashionContestController;
class PopupDefaultView;

class FashionContestStartUIView : public UIView {
public:
    Engine::Ref<FashionContestController> Controller;
    Engine::Ref<Engine::Text> Title, Description, Timer;
    Engine::Ref<Engine::GameObject> Wallet;
    std::vector<Engine::Ref<Engine::Camera>> ScrenshotCameras;
    Engine::Ref<Engine::GameObject> MenuNotMember, MenuMember, Place, Likes, PlaceCount;
};

class FashionContestStartUIController : public UIController<FashionContestStartUIView> {
public:
    std::string curContestId = "1";

    void SetData(const FashionContestTopItem& item);
    void Show(bool state);
    void OnBtnStart();
    void OnBtnBack();
    void OnBtnContinue();
    void OnBtnRewards();
    // PNG of the preview, uploaded; on success the scene controller posts.
    void PostImage(std::shared_ptr<Engine::Texture2D> preview);

protected:
    void OnStart() override;

private:
    Engine::Ref<PopupDefaultView> popupDefaultView;
};

// Shows the likes the look has earned so far.
class LikesForLookCounter : public Engine::Component {
public:
    Engine::Ref<Engine::Text> countText;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();
    int subscription = 0;
    bool subscribed = false;
};

}  // namespace Project::App
