#include "core/settings/SettingsLayout.h"

#include "core/menus/MainMenuController.h"
#include "core/menus/MenuUi.h"
#include "core/popups/PopupTemplateParts.h"
#include "core/settings/PopupSettingsView.h"
#include "core/settings/SettingsController.h"
#include "core/widgets/ToggleButton.h"
#include "core/SoundButton.h"
#include "engine/ui/RectTransform.h"

namespace Project::App {

using Engine::GameObject;
using namespace MenuUi;

namespace {

struct SliderRow {
    Engine::Slider* slider;
    Engine::Text* caption;
};

// A titled slider with its percentage caption at the right.
SliderRow MakeRow(const char* name, GameObject* parent, float y, const char* key) {
    GameObject* row = Node(name, parent, {0, y}, {640, 60});
    LocalizedLabel("Title", row, {-230, 0}, {180, 50}, key, 28)->Text()->alignment = Engine::TextAnchor::MiddleLeft;
    Engine::Slider* slider = MakeSlider("Slider", row, {30, 0}, {300, 24});
    Engine::Text* caption = Label("Value", row, {260, 0}, {140, 50}, "", 28);
    caption->alignment = Engine::TextAnchor::MiddleLeft;
    return {slider, caption};
}

}  // namespace

SettingsController* SettingsLayout::BuildPanel(GameObject* parent, MainMenuController* menu) {
    GameObject* root = FullNode("UISettings", parent);
    root->AddComponent<Engine::Image>()->color = Engine::Color(0, 0, 0, 0.35f);
    GameObject* panel = Box("Panel", root, {0, 0}, {760, 620}, kPanel)->gameObject();
    LocalizedLabel("Header", panel, {0, 260}, {600, 60}, "menu_settings", 40);

    auto* view = root->AddComponent<SettingsView>();
    auto* controller = root->AddComponent<SettingsController>();
    controller->_view = view;
    view->UIMainMenuController = menu;
    Engine::Ref<SettingsController> self(controller);

    SliderRow sound = MakeRow("Sound", panel, 170, "menu_sound");
    SliderRow music = MakeRow("Music", panel, 95, "menu_music");
    SliderRow sensivity = MakeRow("Sensivity", panel, 20, "menu_sensitivity");
    view->Sound = sound.slider;
    view->SoundTitle = sound.caption;
    view->Music = music.slider;
    view->MusicTitle = music.caption;
    view->Sensivity = sensivity.slider;
    view->SensivityTitle = sensivity.caption;
    sound.slider->onValueChanged.Add([self](float) {
        if (auto* c = self.get()) c->OnVolumeValueChange();
    });
    music.slider->onValueChanged.Add([self](float) {
        if (auto* c = self.get()) c->OnMusicVolumeValueChange();
    });
    sensivity.slider->onValueChanged.Add([self](float) {
        if (auto* c = self.get()) c->OnSensivityValueChange();
    });

    GameObject* notifications = Node("Notifications", panel, {0, -55}, {640, 60});
    LocalizedLabel("Title", notifications, {-130, 0}, {380, 50}, "menu_notifications", 28)->Text()->alignment =
        Engine::TextAnchor::MiddleLeft;
    Engine::Toggle* toggle = MakeToggle("Toggle", notifications, {200, 0}, {56, 56});
    view->NotificationToggle = toggle;
    toggle->onValueChanged.Add([self](bool) {
        if (auto* c = self.get()) c->OnToggleNotification();
    });

    MakeButton("BtnLanguage", panel, {-160, -145}, {280, 70}, kButton, "menu_language_name", [self] {
        if (auto* c = self.get()) c->OnBtnChangeLang();
    });
    MakeButton("BtnMail", panel, {160, -145}, {280, 70}, kButton, "menu_support", [self] {
        if (auto* c = self.get()) c->OnSendMail();
    });
    MakeButton("BtnBack", panel, {0, -245}, {240, 70}, kGreen, "menu_back", [self] {
        if (auto* c = self.get()) c->OnBtnBack();
    });
    root->SetActive(false);
    return controller;
}

namespace {

// One language button: a lit and an unlit face, tapped through its button.
ToggleButton* MakeLanguageButton(const char* name, GameObject* group, float x, const char* label) {
    GameObject* go = Node(name, group, {x, 0}, {200, 70});
    Engine::Image* off = Box("Off", go, {0, 0}, {200, 70}, Engine::Color(0.75f, 0.68f, 0.82f, 1.0f));
    Engine::Image* on = Box("On", go, {0, 0}, {200, 70}, kButton);
    Label("Label", go, {0, 0}, {200, 70}, label, 28, Engine::Color::White());
    off->raycastTarget = on->raycastTarget = false;
    auto* hit = go->AddComponent<Engine::Image>();
    hit->color = Engine::Color(0, 0, 0, 0);
    auto* button = go->AddComponent<Engine::Button>();
    go->AddComponent<SoundButton>();
    auto* toggle = go->AddComponent<ToggleButton>();
    toggle->isOnState = on->gameObject();
    toggle->isOffState = off->gameObject();
    on->gameObject()->SetActive(false);
    Engine::Ref<ToggleButton> self(toggle);
    button->onClick.Add([self] {
        if (auto* t = self.get()) t->Toggle();
    });
    return toggle;
}

}  // namespace

void SettingsLayout::BuildPopup(GameObject& root) {
    PopupParts::MakeDimmedRoot(root);
    GameObject* panel = Box("Panel", &root, {0, 0}, {760, 560}, kPanel)->gameObject();
    auto* view = root.AddComponent<PopupSettingsView>();
    LocalizedLabel("Header", panel, {0, 230}, {600, 60}, "menu_settings", 40);
    Engine::Ref<PopupSettingsView> self(view);

    SliderRow sound = MakeRow("Sound", panel, 140, "menu_sound");
    SliderRow music = MakeRow("Music", panel, 65, "menu_music");
    SliderRow sensivity = MakeRow("Sensivity", panel, -10, "menu_sensitivity");
    view->Sound = sound.slider;
    view->SoundTitle = sound.caption;
    view->Music = music.slider;
    view->MusicTitle = music.caption;
    view->Sensivity = sensivity.slider;
    view->SensivityTitle = sensivity.caption;
    sound.slider->onValueChanged.Add([self](float) {
        if (auto* v = self.get()) v->OnVolumeValueChange();
    });
    music.slider->onValueChanged.Add([self](float) {
        if (auto* v = self.get()) v->OnMusicVolumeValueChange();
    });
    sensivity.slider->onValueChanged.Add([self](float) {
        if (auto* v = self.get()) v->OnSensivityValueChange();
    });

    GameObject* languages = Node("Languages", panel, {0, -95}, {440, 70});
    view->En = MakeLanguageButton("En", languages, -110, "English");
    view->Ru = MakeLanguageButton("Ru", languages, 110, "\u0420\u0443\u0441\u0441\u043a\u0438\u0439");

    MakeButton("BtnMail", panel, {-140, -200}, {240, 70}, kButton, "menu_support", [self] {
        if (auto* v = self.get()) v->OnSendMail();
    });
    MakeButton("BtnClose", panel, {140, -200}, {240, 70}, kGreen, "menu_back", [self] {
        if (auto* v = self.get()) v->Close();
    });
    root.SetActive(false);
}

}  // namespace Project::App
