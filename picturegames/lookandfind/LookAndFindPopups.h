#pragma once
// The start popup of a look-and-find round (one look per room) and the
// preloader of the look-and-find scene that makes it from its template.
#include <functional>

#include "core/AssetRef.h"
#include "core/Preloader.h"
#include "core/popups/LumoraPopupView.h"
#include "engine/GameObject.h"

namespace Project::App {

class LocalizationText;

class PopupLookAndFindStartView : public LumoraPopupView {
public:
    Engine::Ref<LocalizationText> localizationText;  // one parameter: how many things to find
    std::function<void()> OnClose;                   // run when it closes

    void Show(int findCount, std::function<void()> onClose);
    void Close() override;

    // The templates: the shared room's, Hazelle's and Yselle's.
    static constexpr const char* BaseTemplatePath = "Prefabs/MiniGames/LookAndFind/StartPopupBase";
    static constexpr const char* HazelleTemplatePath = "Prefabs/MiniGames/LookAndFind/StartPopupHazelle";
    static constexpr const char* YselleTemplatePath = "Prefabs/MiniGames/LookAndFind/StartPopupYselle";
    static void RegisterTemplates();
};

class LookAndFindPopupPreloader : public PreloaderOf<std::shared_ptr<Engine::Prefab>> {
public:
    PrefabRef baseStartPopup, hazelleStartPopup, yselleStartPopup;
    Engine::Ref<Engine::GameObject> startPopupRoot;
    PrefabRef* currentStartPopup = nullptr;

    float Progress() const override;

    // The reference of a packed template path, by the path table.
    static PrefabRef RefOfPath(const std::string& path);

protected:
    void Load() override;
    void LoadComplete(DownloadStatus s) override;
};

}  // namespace Project::App
