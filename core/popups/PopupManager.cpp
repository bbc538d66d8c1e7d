/*
 * Keeps two records of popups: a map from exact class to the popup registered for it, and a list
 * of open popups whose last entry is the newest. PopupView feeds both, registering in Awake and
 * entering or leaving the list as it is enabled or disabled. One shared reference names the
 * registry in use, and it is looked up again once that registry is gone or going.
 */
#include "core/popups/PopupManager.h"

#include "core/popups/LumoraPopupView.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace Project::App {

bool PopupManager::Leaving(const PopupManager* registry) {
    if (registry->IsDestroyRequested()) return true;
    // A destroy request on a parent takes the registry down with it, so the whole parent chain
    // counts.
    for (const Engine::GameObject* g = registry->gameObject(); g; g = g->parent())
        if (g->IsDestroyRequested()) return true;
    return false;
}

PopupManager* PopupManager::Existing() {
    if (PopupManager* p = current_.get(); p && !Leaving(p)) return p;
    for (PopupManager* found : Engine::FindObjectsOfType<PopupManager>())
        if (!Leaving(found)) {
            // Remembering the find spares later calls the search over all objects.
            current_ = found;
            return found;
        }
    return nullptr;
}

PopupManager* PopupManager::Instance() {
    if (PopupManager* p = Existing()) return p;
    Engine::GameObject* go = Engine::GameObject::Create(Engine::TypeName<PopupManager>());
    Engine::GameObject::DontDestroyOnLoad(go);
    PopupManager* created = go->AddComponent<PopupManager>();
    current_ = created;
    return created;
}

void PopupManager::Awake() {
    DontDestroyMonoSingleton::Awake();
    // The popups go to the registry in use, which need not be this object when another one is
    // still current.
    PopupManager* registry = Instance();
    for (PopupView* popup : gameObject()->GetComponentsInChildren<PopupView>(true)) registry->RegisterPopup(popup);
}

void PopupManager::RegisterPopup(PopupView* popup) {
    if (!popup) return;
    // typeid of the dereferenced pointer gives the popup's real class, not PopupView. A second
    // popup of the same class replaces the first.
    _availablePopups[std::type_index(typeid(*popup))] = popup;
}

void PopupManager::UnRegisterPopup(PopupView* popup) {
    if (!popup) return;
    auto it = _availablePopups.find(std::type_index(typeid(*popup)));
    if (it != _availablePopups.end()) _availablePopups.erase(it);
}

PopupView* PopupManager::GetRegisteredPopup(std::type_index type) const {
    auto it = _availablePopups.find(type);
    return it == _availablePopups.end() ? nullptr : it->second.get();
}

void PopupManager::LogMissing(const std::string& className) {
    Engine::Scene* scene = Engine::SceneManager::GetActiveScene();
    Engine::Log::Exception("[" + (scene ? scene->name() : std::string()) + "] " + className + " is null");
}

void PopupManager::Prune() const {
    // A popup destroyed while listed leaves a null reference. It must go before the list is read,
    // or a dead entry would count as showing.
    std::erase_if(_popups, [](const Engine::Ref<PopupView>& r) { return !r; });
}

void PopupManager::OnShowPopup(PopupView* popup) {
    if (popup) _popups.emplace_back(popup);
}

void PopupManager::OnClosePopup(PopupView* popup) {
    if (_popups.empty() || !popup) return;
    for (auto it = _popups.begin(); it != _popups.end(); ++it)
        if (it->get() == popup) {
            _popups.erase(it);
            return;
        }
}

bool PopupManager::IsShowing() const {
    Prune();
    return !_popups.empty();
}

PopupView* PopupManager::GetUpper() const {
    Prune();
    return _popups.empty() ? nullptr : _popups.back().get();
}

void PopupManager::CloseCurrentPopup() {
    // The entry is not removed here: it goes when Close hides the popup, so one whose Close does
    // nothing stays on top.
    if (PopupView* upper = GetUpper()) upper->Close();
}

void LumoraPopupManager::RegisterPopup(PopupView* popup) {
    auto* lumora = dynamic_cast<LumoraPopupView*>(popup);
    // A popup that is no LumoraPopupView has no variant to check and is let through; Salon and
    // StandAlone ones are dropped.
    if (!lumora || lumora->Type == PopupType::Universal || lumora->Type == PopupType::Lumora)
        PopupManager::RegisterPopup(popup);
}

}  // namespace Project::App
