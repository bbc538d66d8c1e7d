#pragma once
// Saving the worn look into a slot: the save popup of the salon and the 3D
// colouring with its slot row, the delete confirmation of the storage tab,
// and the simpler save-or-overwrite pair.
#include <functional>
#include <memory>
#include <vector>

#include "character/CharacterAppearanceData.h"
#include "core/popups/LumoraPopupView.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Selectable.h"

namespace Engine {
class AspectRatioFitter;
class Image;
class RawImage;
class ScrollRect;
class Sprite;
class Text;
class Texture;
class Texture2D;
}  // namespace Engine

namespace Project::App {

class CharacterAppearanceSlotPreset;
class CharacterModel;
class CharacterPreviewTaker;
class WardrobeStorageItem;

namespace LookSlots {

// Renders the new look's picture with the model moved out of the scene to
// (0, 1000, 0) and puts her back when the picture has arrived.
void TakePicture(CharacterModel* model, std::function<void(std::shared_ptr<Engine::Texture2D>)> done);
// Writes the picture and stores a copy of the worn look with it in the slot,
// then saves "Characters". False, with the screen-limit popup shown and the
// slot as it was, when the picture file could not be written.
bool StoreWornLook(CharacterPrefsData& prefs, const Engine::Texture2D& picture, int index);
// The first Unlocked slot with no look; -1 when there is none.
int FirstFreeSlot(const CharacterPrefsData& prefs);

}  // namespace LookSlots

class PopupLookSaveView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupLookSaveView";

    Engine::Ref<Engine::GameObject> itemTemplate;
    std::vector<Engine::Ref<WardrobeStorageItem>> items;
    Engine::Ref<Engine::Button> saveButton, replaceButton, buyButton;
    Engine::Ref<Engine::Text> price;
    Engine::Ref<Engine::ScrollRect> scrollRect;
    Engine::Ref<Engine::Image> preview;
    CharacterPrefsData* characterPrefs = nullptr;
    CharacterAppearanceData* selectedAppearance = nullptr;
    std::shared_ptr<CharacterAppearanceSlotPreset> currentPreset;
    Engine::Ref<CharacterPreviewTaker> screenshotTaker;
    std::shared_ptr<Engine::Texture2D> texture;

    void Show(CharacterModel* model);
    void OnItemClick(int index);
    void UpdateButtons();
    void OnSave();
    void OnBuy();
    void Close() override;
    // The slot selected, -1 before any.
    int SelectedIndex() const { return selected_; }
    bool HasPicture() const { return texture != nullptr; }

    static void BuildTemplate(Engine::GameObject& root);

private:
    static Engine::Routine ScrollTo(Engine::Ref<PopupLookSaveView> self, Engine::Ref<WardrobeStorageItem> tile);
    void OnSlotBought(std::shared_ptr<CharacterAppearanceSlotPreset> slot);
    int selected_ = -1;
    int showRun_ = 0;  // a picture of an earlier opening is not this one's
};

class PopupCharacterAppearanceSlotDeleteView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupCharacterAppearanceSlotDeleteView";

    Engine::Ref<Engine::RawImage> preview;
    Engine::Ref<Engine::AspectRatioFitter> aspectRatioFitter;
    std::function<void()> onDelete;

    void Show(std::shared_ptr<Engine::Texture> picture, std::function<void()> onDelete);
    void OnBtnYes();
    void OnBtnNo() { Close(); }
    void Close() override;

    static void BuildTemplate(Engine::GameObject& root);

protected:
    void OnStart() override;
};

// The simpler save: the worn look goes into the first free slot, or, with none
// free, the overwrite popup asks to replace the slot she wears.
class PopupDressingRoomStorageSave : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupDressingRoomStorageSave";

    Engine::Ref<Engine::Image> preview;
    Engine::Ref<Engine::Button> saveButton;
    std::shared_ptr<Engine::Texture2D> texture;
    CharacterPrefsData* characterPrefs = nullptr;

    void Show(CharacterModel* model, std::function<void()> onClose);
    void Save();
    void Close() override;

    static void BuildTemplate(Engine::GameObject& root);

private:
    std::function<void()> onClose_;
    int showRun_ = 0;
};

class PopupDressingRoomStorageOverwrite : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupDressingRoomStorageOverwrite";

    Engine::Ref<Engine::Image> preview;
    std::shared_ptr<Engine::Texture2D> texture;
    CharacterPrefsData* characterPrefs = nullptr;

    void Show(CharacterPrefsData* prefs, std::shared_ptr<Engine::Texture2D> picture, std::function<void()> onClose);
    void OnBtnYes();
    void OnBtnNo() { Close(); }
    void Close() override;

    static void BuildTemplate(Engine::GameObject& root);

private:
    std::function<void()> onClose_;
};

}  // namespace Project::App
