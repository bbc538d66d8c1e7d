#pragma once
// The salon's choosers: curved scrolling lists (tiles bent along keyframes,
// like a row of doors seen at an angle), the three lists of a chooser
// (categories, items, colours) and the salon's popups.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "character/CharacterModel.h"
#include "character/ColorsPreset.h"
#include "character/JewelriesPreset.h"
#include "core/BlockableData.h"
#include "core/popups/LumoraPopupView.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine {
class Image;
class RectTransform;
class ScrollRect;
class Sprite;
class Text;
}  // namespace Engine

namespace Project::App {

class ToggleButton;


using WornJewelries = std::map<JewelryType, std::vector<Engine::Ref<Engine::GameObject>>>;

struct SalonDoorScrollVisibleItemData {
    float RootPositionY = -50;
    float PositionX = 0;
    float Scale = 1;
};

class SalonDoorItem : public Engine::Component {
public:
    std::string ID;
    Engine::Ref<ToggleButton> toggle;
    Engine::Ref<Engine::RectTransform> root;
    std::vector<Engine::Ref<Engine::Image>> previews;
    Engine::Ref<Engine::GameObject> lockImg;
    Engine::Ref<Engine::GameObject> likesRoot;
    Engine::Ref<Engine::Text> likesText;
    std::function<void()> OnClick;
    static inline Engine::Event<SalonDoorItem*> OnClicked;
    static inline Engine::Event<SalonDoorItem*> OnToggled;

    bool IsOn() const;
    void SetIsOn(bool value);
    float RootScale() const;
    void SetRootScale(float s);
    Engine::Vector3 RootLocalPosition() const;
    void SetRootLocalPosition(Engine::Vector3 p);
    void SetPreview(std::shared_ptr<Engine::Sprite> sprite);
    void SetPreviewColor(Engine::Color color);
    std::shared_ptr<Engine::Sprite> GetPreview() const;
    Engine::Color GetPreviewColor() const;
    bool IsLock() const;
    void SetIsLock(bool value);
    int Likes() const { return likes_; }
    void SetLikes(int value);
    bool IsDisabled() const { return disabled_; }
    void SetIsDisabled(bool value);
    Engine::RectTransform* RectTransform() const;
    float Height() const;

    void Click();
    void Toggle();

private:
    int likes_ = 0;
    bool disabled_ = false;
};

class SalonDoorScrollController : public Engine::Component {
public:
    Engine::Ref<Engine::ScrollRect> scroll;
    Engine::Ref<Engine::GameObject> itemTemplate;
    std::vector<Engine::Ref<SalonDoorItem>> items;
    std::vector<SalonDoorScrollVisibleItemData> itemsData;
    float maxY = 0, minY = 0;

    const std::vector<Engine::Ref<SalonDoorItem>>& Items() const { return items; }
    Engine::ScrollRect* Scroll() const { return scroll.get(); }
    void HideAllItems();
    void UpdateParameters();
    // Scrolls until the tile is inside the band (0.5 s at most); false when cancelled.
    Engine::Routine ScrollToTarget(Engine::Ref<SalonDoorItem> item, std::shared_ptr<bool> cancelled);
    Engine::Vector2 GetTargetScrollPosition(SalonDoorItem* item) const;
    void ShowPopupUnlock(SalonDoorItem* item, IBlockableData* content, std::shared_ptr<Engine::Sprite> preview,
                         const Engine::Color* previewColor = nullptr);
    // The curve of one tile at world height y.
    void Bend(SalonDoorItem& item) const;

protected:
    void Update() override;
    // Pool tile i (made from the template when the pool is short), shown.
    SalonDoorItem* TileAt(size_t i);
    void Fill(SalonDoorItem* tile, IBlockableData* option, std::shared_ptr<Engine::Sprite> preview, bool isOn,
              std::function<void()> action, const Engine::Color* tint = nullptr);
    static bool Listed(IBlockableData* option);
    // What an open tile does, for the unlock flow to run once the tile opens.
    std::map<SalonDoorItem*, std::function<void()>> unlockActions_;
};

class JewelriesScrollController;
class SalonPaletteScrollController;

class JewelriesTypesScrollController : public SalonDoorScrollController {
public:
    Engine::Ref<JewelriesScrollController> JewelriesScroll;
    Engine::Ref<SalonPaletteScrollController> Palette;

    void Show(const std::vector<std::shared_ptr<JewelriesPreset>>& presets, const WornJewelries& worn, bool isReset);
    void Show(NailData& nails);
    void Show(NailStickersData& stickers, MakeupState& state);
    void Show(MakeupState& state);
    void Show(std::vector<HairsData>& hairs, int currentIndex);
};

class JewelriesScrollController : public SalonDoorScrollController {
public:
    void Show(JewelryType type, const std::vector<std::shared_ptr<JewelriesPreset::JewelryItem>>& jewels,
              const std::vector<Engine::Ref<Engine::GameObject>>& worn);
    void Show(MakeupState& state);
};

class SalonPaletteScrollController : public SalonDoorScrollController {
public:
    Engine::Ref<Engine::GameObject> PresetsRoot;
    std::vector<Engine::Ref<ToggleButton>> presetsToggle;
    int Layer = 0;
    int LayerCount = 0;
    std::vector<Engine::Color> defaultColors;
    std::shared_ptr<ColorsPreset> Preset;
    std::function<void(Engine::Color)> callback;
    std::function<void()> closeCallback;
    Engine::Event<int> OnLayerSelected;

    void SetColors(std::shared_ptr<ColorsPreset> preset);
    void Show(int layerCount, std::function<void(Engine::Color)> cb, std::function<void()> onClose);
    void Show(int layerCount, Engine::Color defaultColor, std::function<void(Engine::Color)> cb,
              std::function<void()> onClose);
    void Show(int layerCount, const std::vector<Engine::Color>& colors, std::function<void(Engine::Color)> cb,
              std::function<void()> onClose);
    void SetLayer(int layer);
    void SetColor(Engine::Color color);
    void Close();
    void ResetScroll() { UpdateParameters(); }
    bool IsActive() const;

private:
    void MarkFor(int layer);
};

class PopupJewelriesView : public LumoraPopupView {
public:
    Engine::Ref<JewelriesTypesScrollController> jewelriesTypesScrollController;
    Engine::Ref<JewelriesScrollController> jewelriesScrollController;
    Engine::Ref<SalonPaletteScrollController> PaletteScrollController;
    // Under the colour list: opens the big palette for the part whose colours show.
    Engine::Ref<Engine::GameObject> PaletteButton;
    std::function<void()> closeCallback;

    // The palette button: every colour of the big palette for the part (and
    // the hair layer) the colour list is serving; the chooser closes.
    void OnBtnPalette();

    void Show(const std::vector<std::shared_ptr<JewelriesPreset>>& presets, const WornJewelries& worn,
              std::function<void()> onClose);
    void Show(NailData& nails, std::function<void()> onClose);
    void Show(NailStickersData& stickers, MakeupState& state, std::shared_ptr<JewelriesPreset> jewelries,
              const WornJewelries& worn, std::function<void()> onClose);
    void Show(MakeupState& state, std::function<void()> onClose);
    void Show(std::vector<HairsData>& hairs, int currentIndex, std::function<void()> onClose);
    void Close() override;

    static void BuildTemplate(Engine::GameObject& root);
    static constexpr const char* TemplatePath = "Popups/PopupJewelriesView";

protected:
    void Open(std::function<void()> onClose, bool items, bool colours);
};

class PopupManicureJewelriesView : public PopupJewelriesView {
public:
    static void BuildTemplate(Engine::GameObject& root);
    static constexpr const char* TemplatePath = "Popups/PopupManicureJewelriesView";
};

// The big palette of fixed colours (its own unless a preset is given), with
// a toggle per colour layer; a tap on a colour paints it at once.
class PopupPaletteView : public LumoraPopupView {
public:
    Engine::Ref<Engine::GameObject> PresetsRoot;
    std::vector<Engine::Ref<ToggleButton>> PresetsToggle;
    std::vector<Engine::Ref<Engine::Image>> ImageColors;
    // The looks of its button: close until a colour is picked, then confirm.
    Engine::Ref<Engine::GameObject> PalletCloseState, PalleteConfirmState;
    int Layer = 0;
    std::function<void(Engine::Color)> callback;
    std::function<void()> closeCallback;

    void Show(int layerCount, std::function<void(Engine::Color)> cb, std::function<void()> onClose = nullptr);
    void SetColors(const std::shared_ptr<ColorsPreset>& preset);
    void SetColor(Engine::Image* image);
    void SetLayer(int layer);
    bool IsActive() const;
    void Close() override;

    static void BuildTemplate(Engine::GameObject& root);
    static constexpr const char* TemplatePath = "Popups/PopupPaletteView";
};

class PopupSalonExitView : public LumoraPopupView {
public:
    Engine::Ref<Engine::Component> SalonControllerRef;
    void Show();
    void Close() override;
    void OnBtnYes();
    void OnBtnNo();
    static void BuildTemplate(Engine::GameObject& root);
    static constexpr const char* TemplatePath = "Popups/PopupSalonExitView";
};

}  // namespace Project::App
