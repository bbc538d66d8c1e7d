/*
 * Builds three looks of the popup that opens a round, and loads the one that fits the current
 * room. The templates share one builder and are registered by path as prefabs. The preloader picks
 * a reference by scene type, loads it, makes a hidden popup under startPopupRoot and hands it to
 * PopupManager. Show then fills in the number of things and displays it, and the start button
 * leads to Close, which runs the callback given to Show.
 */
#include "picturegames/lookandfind/LookAndFindPopups.h"

#include "core/LocalizationText.h"
#include "core/PresetsData.h"
#include "core/SceneLoader.h"
#include "core/menus/MenuUi.h"
#include "core/popups/PopupManager.h"
#include "core/popups/PopupTemplateParts.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "world/WorldUi.h"

namespace Project::App {

// ---- the start popup ----------------------------------------------------------------------------

void PopupLookAndFindStartView::Show(int findCount, std::function<void()> onClose) {
    OnClose = std::move(onClose);
    if (localizationText) localizationText->SetParameters({std::to_string(findCount)});
    gameObject()->SetActive(true);
}

void PopupLookAndFindStartView::Close() {
    // The callback is taken out and the member cleared before the call, so closing again, even
    // from inside the callback, cannot run it twice. It runs while the popup is still active.
    auto onClose = std::move(OnClose);
    OnClose = nullptr;
    if (onClose) onClose();
    gameObject()->SetActive(false);
}

namespace {

// One look per room: its colour, its title and the picture on it.
void BuildStartPopup(Engine::GameObject& root, Engine::Color panelColor, const char* titleKey, const char* icon) {
    using namespace MenuUi;
    PopupParts::MakeDimmedRoot(root);
    Engine::GameObject* panel = PopupParts::MakePanel(&root, {700, 460}, panelColor);
    auto* view = root.AddComponent<PopupLookAndFindStartView>();
    LocalizedLabel("Title", panel, {0, 160}, {640, 70}, titleKey, 40);
    // The picture takes no raycasts, so it cannot catch a tap.
    ShowIcon(Box("Icon", panel, {0, 60}, {110, 110}, Engine::Color::White()), icon)->raycastTarget = false;
    view->localizationText = LocalizedLabel("Description", panel, {0, -50}, {620, 100}, "lbl_look_and_find_start", 30);
    WorldUi::OnTap(MakeButton("BtnStart", panel, {0, -160}, {300, 88}, kGreen, "lbl_look_and_find_go"), view,
                   &PopupLookAndFindStartView::Close);
    root.SetActive(false);
}

}  // namespace

void PopupLookAndFindStartView::RegisterTemplates() {
    Engine::Resources::RegisterPrefab(BaseTemplatePath, [](Engine::GameObject& root) {
        BuildStartPopup(root, {0.93f, 0.9f, 1.0f, 1}, "lbl_look_and_find_title", "Star");
    });
    Engine::Resources::RegisterPrefab(HazelleTemplatePath, [](Engine::GameObject& root) {
        BuildStartPopup(root, {0.9f, 0.98f, 0.86f, 1}, "lbl_look_and_find_title_hazelle", "Star Blue");
    });
    Engine::Resources::RegisterPrefab(YselleTemplatePath, [](Engine::GameObject& root) {
        BuildStartPopup(root, {1.0f, 0.96f, 0.84f, 1}, "lbl_look_and_find_title_yselle", "Star Pink");
    });
}

// ---- the preloader ------------------------------------------------------------------------------

PrefabRef LookAndFindPopupPreloader::RefOfPath(const std::string& path) {
    // Searches the path table row by row and returns the first match. With no table or no such row
    // it logs a warning and returns an empty reference.
    if (PresetsData::IsAlive())
        if (auto& table = PresetsData::Instance()->ResourcesPath)
            for (auto& row : table->All)
                if (row.Path == path) return PrefabRef(row.Guid);
    Engine::Log::Warning("LookAndFindPopupPreloader: no reference for " + path);
    return PrefabRef();
}

// Reads 0 until Load has picked a reference.
float LookAndFindPopupPreloader::Progress() const { return currentStartPopup ? currentStartPopup->Progress() : 0; }

void LookAndFindPopupPreloader::Load() {
    const SceneType room = SceneLoader::IsAlive() ? SceneLoader::Instance()->CurrentSceneType : SceneType::None;
    // Any scene other than the two named rooms, or a missing SceneLoader, falls back to the base
    // look. The pointer refers to a member of this object.
    currentStartPopup = room == SceneType::RoomYselle    ? &yselleStartPopup
                        : room == SceneType::RoomHazelle ? &hazelleStartPopup
                                                         : &baseStartPopup;
    status = DownloadStatus::InProgress;
    Engine::Ref<LookAndFindPopupPreloader> self(this);
    // The load may finish after this component is gone, so the callback checks its reference
    // first. The result must be stored before LoadComplete, which instantiates from it.
    currentStartPopup->Load([self](DownloadStatus s, std::shared_ptr<Engine::Prefab> prefab) {
        auto* p = self.get();
        if (!p) return;
        p->result = std::move(prefab);
        p->LoadComplete(s);
    });
}

void LookAndFindPopupPreloader::LoadComplete(DownloadStatus s) {
    if (s == DownloadStatus::Success) {
        Engine::GameObject* popup = InstantiateTemplate(result, startPopupRoot.get());
        if (auto* view = popup ? popup->GetComponent<PopupView>() : nullptr) {
            PopupManager::Instance()->RegisterPopup(view);
            popup->SetActive(false);
        }
    }
    // Runs for a failed load too, so the base class gets the final status either way.
    PreloaderOf::LoadComplete(s);
}

}  // namespace Project::App
