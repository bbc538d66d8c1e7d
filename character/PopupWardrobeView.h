/*
 * Declares the popup that holds a controller for each of its two tabs and receives the character's
 * preset and model together through Show.
 */
#pragma once
// The wardrobe popup: the clothes tab and the saved-looks tab side by side
// behind two tab toggles.
#include "core/popups/LumoraPopupView.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace Project::App {

class CharacterModel;
class ModelPreset;
class ToggleButton;
class WardrobeSkinsController;
class WardrobeStorageController;

enum class TabType { Skins = 0, Storage = 1 };

class PopupWardrobeView : public LumoraPopupView {
public:
    // Static, so the value belongs to no single popup: it outlives each instance and is shared by
    // them, starting at Skins when the program starts.
    static inline TabType CurrentTab = TabType::Skins;

    Engine::Ref<Engine::GameObject> tabsRoot;
    Engine::Ref<ToggleButton> skinsTab, storageTab;
    Engine::Ref<WardrobeSkinsController> skinsController;
    Engine::Ref<WardrobeStorageController> storageController;

    void OnSkinsSelectedChanged(bool isOn);
    void OnStorageSelectedChanged(bool isOn);
    void Show(const ModelPreset& preset, CharacterModel* model);
    void OnApply();
    void OnBuy();
    void OnDelete();
    void Close() override;
    bool IsShown() const { return shown_; }

protected:
    void OnStart() override;

private:
    bool shown_ = false;
};

}  // namespace Project::App
