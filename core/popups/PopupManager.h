#pragma once
// The popup registry: popups by their exact class, and the open ones in the
// order they were shown.
#include <map>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "core/Singletons.h"
#include "core/popups/PopupView.h"
#include "engine/Log.h"
#include "engine/Object.h"

namespace Project::App {

class PopupManager : public Core::DontDestroyMonoSingleton<PopupManager> {
public:
    // The registry in use: the current one while its scene lives, else the
    // one a newly loaded scene placed, else a new empty one kept across loads.
    static PopupManager* Instance();
    // The registry in use when one exists; never creates one.
    static PopupManager* Existing();
    static bool IsAlive() { return Existing() != nullptr; }

    virtual void RegisterPopup(PopupView* popup);
    void UnRegisterPopup(PopupView* popup);

    PopupView* GetRegisteredPopup(std::type_index type) const;
    // Logs "[scene] Class is null" when nothing is registered for exactly T.
    template <class T>
    T* GetRegisteredPopup() const {
        if (PopupView* p = GetRegisteredPopup(std::type_index(typeid(T)))) return static_cast<T*>(p);
        LogMissing(Engine::TypeName<T>());
        return nullptr;
    }

    void OnShowPopup(PopupView* popup);
    void OnClosePopup(PopupView* popup);
    bool IsShowing() const;
    PopupView* GetUpper() const;
    // The back key: closes the newest open popup the way that popup closes.
    void CloseCurrentPopup();
    void Clear() { _popups.clear(); }

    const std::vector<Engine::Ref<PopupView>>& OpenPopups() const { return _popups; }

protected:
    // Makes popups that start hidden available before they were ever shown.
    void Awake() override;

private:
    static void LogMissing(const std::string& className);
    // Its scene is being unloaded (or it is being destroyed).
    static bool Leaving(const PopupManager* registry);
    static inline Engine::Ref<PopupManager> current_;
    void Prune() const;

    std::map<std::type_index, Engine::Ref<PopupView>> _availablePopups;
    mutable std::vector<Engine::Ref<PopupView>> _popups;
};

// The registry placed in the game's scenes: keeps only popups of its own variant.
class LumoraPopupManager : public PopupManager {
public:
    void RegisterPopup(PopupView* popup) override;
};

}  // namespace Project::App
