#include "core/menus/BackKey.h"

#include "core/popups/PopupManager.h"
#include "engine/Time.h"
#include "engine/input/Input.h"

namespace Project::App::BackKey {

bool Pressed() {
    // One press is answered once, by the first screen that asks in its frame.
    static int answeredFrame = -1;
    if (!Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) return false;
    const int frame = Engine::Time::frameCount();
    if (frame == answeredFrame) return false;
    answeredFrame = frame;
    return true;
}

bool CloseUpperPopup() {
    auto* manager = PopupManager::Existing();
    if (!manager || !manager->IsShowing()) return false;
    manager->CloseCurrentPopup();
    return true;
}

}  // namespace Project::App::BackKey
