#pragma once
// Boots the whole game headless up to the menu scene's first frame, with a
// scripted backend: the version reply is set per test, every other request fails.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/GameSetup.h"
#include "core/SceneLoader.h"
#include "character/SelectController.h"
#include "core/menus/MainMenuController.h"
#include "engine/Find.h"
#include "engine/Scene.h"
#include "engine/platform/Platform.h"
#include "support/ScriptedTransport.h"

namespace MenuTest {

class MenuFixture : public TestSupport::EngineTest {
protected:
    struct VersionReply {
        bool ok = false;  // false: the request fails
        std::string body;
    };

    void SetUp() override {
        EngineTest::SetUp();
        Engine::Application::SetResourcesPath(LUMORA_RESOURCES_DIR);
        Project::App::RegisterGame();
        Project::App::SceneLoader::IsShowStartBanner = false;
        transport = TestSupport::ScriptedTransport::Install([this](const Engine::WebRequestData& r) {
            TestSupport::ScriptedTransport::Answer a;
            auto reply = script ? script(r.url) : std::optional<std::string>();
            if (reply) {
                a.body = *reply;
            } else {
                a.result = Engine::WebResult::ConnectionError;
                a.code = 0;
            }
            return a;
        });
        Engine::Platform::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        Engine::Platform::SetUrlOpener(nullptr);
        EngineTest::TearDown();
        TestSupport::ScriptedTransport::Uninstall();
        transport.reset();
        Project::App::SceneLoader::IsShowStartBanner = false;
    }

    // Starts the game and steps until the menu controller has had its first frame.
    Project::App::MainMenuController* Boot() {
        Start();
        return WaitForMenu();
    }
    // Boots and steps until the fairy choice screen shows; null when it never does.
    Project::App::MainMenuController* BootToFairyChoice(float seconds = 6) {
        auto* menu = Boot();
        if (!menu || !StepUntil([&] { return Shown(menu->View()->UISelectController.get()); }, seconds)) return nullptr;
        return menu;
    }
    Project::App::MainMenuController* WaitForMenu() {
        for (int i = 0; i < 600; ++i) {
            Engine::Runtime::Step();
            auto* scene = Engine::SceneManager::GetActiveScene();
            if (scene && scene->name() == "Start")
                if (auto* menu = Engine::FindObjectOfType<Project::App::MainMenuController>()) {
                    Engine::Runtime::Step();  // its first frame has run now
                    return menu;
                }
        }
        return nullptr;
    }
    // Steps until the condition holds or the game time has passed.
    bool StepUntil(const std::function<bool()>& condition, float seconds = 5) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame) + 1; ++i) {
            if (condition()) return true;
            Engine::Runtime::Step();
        }
        return condition();
    }
    static std::string ActiveScene() {
        auto* scene = Engine::SceneManager::GetActiveScene();
        return scene ? scene->name() : "";
    }
    static bool Shown(Engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

    // URL -> reply body; no reply: the request fails.
    std::function<std::optional<std::string>(const std::string&)> script;
    std::shared_ptr<TestSupport::ScriptedTransport> transport;
    std::vector<std::string> opened;
};

}  // namespace MenuTest
