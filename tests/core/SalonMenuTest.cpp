/*
 * Checks the salon menu inside a running menu scene: its loading bar, the switch between its two
 * panels, the parental gate before the settings, and the back key. SetUp boots the scene and
 * disables the ordinary main menu, then each test builds a salon menu with MakeSalonMenu. State
 * the menu reads at its start, such as the scene loader's OldSceneType, has to be set before that
 * call, because the call already runs the first frame.
 */
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "core/AppData.h"
#include "core/menus/SalonMainMenuController.h"
#include "core/popups/PopupManager.h"
#include "core/settings/PopupSettingsView.h"
#include "core/widgets/LoadingView.h"
#include "engine/Resources.h"
#include "engine/input/Input.h"
#include "online/PopupParentalControlView.h"

using namespace Engine;
using namespace Project::App;

namespace {

// The salon variant's menu, put into the running menu scene.
class SalonMenuTest : public MenuTest::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        MainMenuController* main = Boot();
        ASSERT_NE(main, nullptr);
        // The salon variant has the scene to itself: the main menu answers no keys.
        main->set_enabled(false);
    }
    // Builds the menu by hand with its loading view and both panels inactive, so whatever is
    // active afterwards was opened by the controller. The view and the time limit are assigned
    // before the step, since the first frame depends on them.
    SalonMainMenuController* MakeSalonMenu(float maxFakeLoadTimeSec) {
        GameObject* root = GameObject::Create("SalonMenu");
        auto* view = root->AddComponent<SalonMainMenuView>();
        GameObject* loading = GameObject::Create("UILoading", root);
        view->UILoadingView = loading->AddComponent<LoadingView>();
        loading->SetActive(false);
        library = GameObject::Create("UILibrary", root);
        library->SetActive(false);
        salon = GameObject::Create("UISaloon", root);
        salon->SetActive(false);
        view->UILibraryController = library;
        view->UISaloonController = salon;
        auto* menu = root->AddComponent<SalonMainMenuController>();
        menu->_view = view;
        menu->MaxFakeLoadTimeSec = maxFakeLoadTimeSec;
        Runtime::Step();  // its first frame
        return menu;
    }
    // The popup goes under PopupCanvas, which the booted scene provides, and is registered by hand
    // so that PopupManager knows it.
    template <class T>
    T* AddPopup(const char* path) {
        GameObject* go = Resources::Instantiate(path, GameObject::Find("PopupCanvas"));
        auto* popup = go->GetComponent<T>();
        PopupManager::Instance()->RegisterPopup(popup);
        return popup;
    }
    // Press and release get a frame each. A key left down would keep a second call from being a
    // new press.
    static void BackKey() {
        Input::QueueKey(KeyCode::Escape, true);
        Runtime::Step();
        Input::QueueKey(KeyCode::Escape, false);
        Runtime::Step();
    }
    GameObject* library = nullptr;
    GameObject* salon = nullptr;
};

TEST_F(SalonMenuTest, FirstStartRunsTheBarThenOpensTheFairies) {
    SceneLoader::IsShowStartBanner = false;
    SalonMainMenuController* menu = MakeSalonMenu(1.0f);
    EXPECT_TRUE(menu->View()->UILoadingView->gameObject()->activeSelf());
    EXPECT_TRUE(SceneLoader::IsShowStartBanner);
    EXPECT_FALSE(library->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return !menu->loading; }, 2));
    EXPECT_FALSE(menu->View()->UILoadingView->gameObject()->activeSelf());
    EXPECT_TRUE(library->activeSelf());
}

TEST_F(SalonMenuTest, ComingBackFromAnotherSceneOpensTheFairiesAtOnce) {
    SceneLoader::Instance()->OldSceneType = SceneType::Salon;
    // With a limit of 120 a bar would still be running after one frame, so finding the library
    // open proves it was skipped.
    SalonMainMenuController* menu = MakeSalonMenu(120.0f);
    EXPECT_FALSE(menu->loading);
    EXPECT_TRUE(library->activeSelf());
    EXPECT_FALSE(menu->View()->UILoadingView->gameObject()->activeSelf());
}

TEST_F(SalonMenuTest, SettingsSitBehindTheParentalGateAndTheBackKeyClosesInOrder) {
    SceneLoader::Instance()->OldSceneType = SceneType::Salon;
    SalonMainMenuController* menu = MakeSalonMenu(120.0f);
    auto* gate = AddPopup<PopupParentalControlView>(PopupParentalControlView::TemplatePath);
    auto* settings = AddPopup<PopupSettingsView>(PopupSettingsView::TemplatePath);

    AppData::Instance()->IsParentalControl = true;
    menu->ShowSettings();
    EXPECT_TRUE(gate->gameObject()->activeSelf());
    EXPECT_FALSE(settings->gameObject()->activeSelf());
    gate->Password = "123";
    gate->OnBtnNumber(9);  // a wrong digit: still closed
    EXPECT_FALSE(settings->gameObject()->activeSelf());
    // The wrong 9 does not spoil what follows: 1, 2, 3 typed straight after it opens the settings.
    for (int d : {1, 2, 3}) gate->OnBtnNumber(d);
    EXPECT_FALSE(gate->gameObject()->activeSelf());
    EXPECT_TRUE(settings->gameObject()->activeSelf());

    // The back key: the open popup first, then the salon panel.
    menu->ShowPainting();
    BackKey();
    EXPECT_FALSE(settings->gameObject()->activeSelf());
    EXPECT_TRUE(salon->activeSelf());
    // Hidden by hand so that the next back key has to bring it back.
    library->SetActive(false);
    BackKey();
    EXPECT_FALSE(salon->activeSelf());
    EXPECT_TRUE(library->activeSelf());

    // Without parental control the settings open at once.
    AppData::Instance()->IsParentalControl = false;
    menu->ShowSettings();
    EXPECT_TRUE(settings->gameObject()->activeSelf());
    EXPECT_FALSE(gate->gameObject()->activeSelf());
}

}  // namespace
