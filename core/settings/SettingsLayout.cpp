/*
 * Builds the widget trees of the settings panel and the settings popup in code. Each builder adds
 * its component to the root, fills the component's references with the widgets it has just made
 * and connects their events to the component's handlers. The slider rows come from one shared
 * helper, so both screens look alike. Both trees are left inactive when the builder ends.
 */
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

using SliderRow = SettingsLayout::SliderRow;

// The row's picture at its left end.
void RowIcon(GameObject* row, float x, const char* icon) {
    // Not a raycast target, so touches on the picture pass through to what lies beneath it.
    ShowIcon(Box("Icon", row, {x, 0}, {48, 48}, kButton), icon)->raycastTarget = false;
}

// A row's title beside its icon: left-aligned, shrinking to stay on one line.
void RowTitle(GameObject* row, float x, float width, const char* key) {
    Engine::Text* title = LocalizedLabel("Title", row, {x, 0}, {width, 50}, key, 28)->Text();
    title->alignment = Engine::TextAnchor::MiddleLeft;
    title->bestFit = true;
    // The font may shrink from 28 to no less than 18, because translated titles differ in length.
    title->bestFitMinSize = 18;
}

}  // namespace

// Read as centres and widths, the parts run from left to right without overlap: title -270 to -80,
// slider -70 to 180, caption 190 to 330. Widening one part means moving its neighbours.
SliderRow SettingsLayout::MakeRow(const char* name, GameObject* parent, float y, const char* key, const char* icon) {
    GameObject* row = Node(name, parent, {0, y}, {640, 60});
    RowIcon(row, -300, icon);
    RowTitle(row, -175, 190, key);
    Engine::Slider* slider = MakeSlider("Slider", row, {55, 0}, {250, 24});
    // Starts empty; SettingsController::InitSlider writes the percentage when the saved value is
    // loaded.
    Engine::Text* caption = Label("Value", row, {260, 0}, {140, 50}, "", 28);
    caption->alignment = Engine::TextAnchor::MiddleLeft;
    return {slider, caption};
}

SettingsController* SettingsLayout::BuildPanel(GameObject* parent, MainMenuController* menu) {
    GameObject* root = FullNode("UISettings", parent);
    root->AddComponent<Engine::Image>()->color = Engine::Color(0, 0, 0, 0.35f);
    GameObject* panel = Box("Panel", root, {0, 0}, {760, 620}, kPanel)->gameObject();
    LocalizedLabel("Header", panel, {0, 260}, {600, 60}, "menu_settings", 40);

    // View and controller sit on the root itself, so OnBtnBack hides the whole panel through the
    // controller's own gameObject.
    auto* view = root->AddComponent<SettingsView>();
    auto* controller = root->AddComponent<SettingsController>();
    controller->_view = view;
    view->UIMainMenuController = menu;
    // The callbacks capture this Ref instead of the raw pointer and test it on each call, so an
    // event does nothing once the Ref has no controller to give.
    Engine::Ref<SettingsController> self(controller);

    SliderRow sound = MakeRow("Sound", panel, 170, "menu_sound", "Sound");
    SliderRow music = MakeRow("Music", panel, 95, "menu_music", "Music");
    SliderRow sensivity = MakeRow("Sensivity", panel, 20, "menu_sensitivity", "Sensitivity");
    view->Sound = sound.slider;
    view->SoundTitle = sound.caption;
    view->Music = music.slider;
    view->MusicTitle = music.caption;
    view->Sensivity = sensivity.slider;
    view->SensivityTitle = sensivity.caption;
    // The value passed by the event is ignored. The handler reads the slider through the view, so
    // the references set above must point at the same widgets that raise these events.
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
    RowIcon(notifications, -300, "Notifications");
    // With no slider in this row the title can be wider: it spans -270 to 170, and the toggle
    // follows from 172 to 228.
    RowTitle(notifications, -50, 440, "menu_notifications");
    Engine::Toggle* toggle = MakeToggle("Toggle", notifications, {200, 0}, {56, 56});
    view->NotificationToggle = toggle;
    toggle->onValueChanged.Add([self](bool) {
        if (auto* c = self.get()) c->OnToggleNotification();
    });

    Engine::Button* language = MakeButton("BtnLanguage", panel, {-160, -145}, {280, 70}, kButton, "menu_language_name", [self] {
        if (auto* c = self.get()) c->OnBtnChangeLang();
    });
    // The globe before the language's name.
    ShowIcon(Box("Icon", language->gameObject(), {-104, 0}, {44, 44}, kAccent), "Language")->raycastTarget = false;
    // MakeButton creates the label itself, so it has to be looked up to make room for the icon.
    // The icon ends at -82; the label, moved to 22 and 196 wide, starts at -76.
    if (auto* label = language->gameObject()->GetComponentInChildren<Engine::Text>()) {
        auto* rect = label->GetComponent<Engine::RectTransform>();
        rect->anchoredPosition = {22, 0};
        rect->sizeDelta = {196, 70};
    }
    MakeButton("BtnMail", panel, {160, -145}, {280, 70}, kButton, "menu_support", [self] {
        if (auto* c = self.get()) c->OnSendMail();
    });
    MakeButton("BtnBack", panel, {0, -245}, {240, 70}, kGreen, "menu_back", [self] {
        if (auto* c = self.get()) c->OnBtnBack();
    });
    root->SetActive(false);
    return controller;
}

// Splits the work between two components: the Button receives the tap, the ToggleButton holds the
// on or off state and switches the faces. The click callback below joins them.
ToggleButton* SettingsLayout::MakeLanguageButton(const char* name, GameObject* group, float x, const char* label,
                                                 float width) {
    GameObject* go = Node(name, group, {x, 0}, {width, 70});
    const TabFaces faces = MakeTabFaces(go, {width, 70}, label, 28, false);
    // Fully transparent, so it draws nothing, but it gives the button a surface that takes taps
    // over its whole area whichever face is showing.
    auto* hit = go->AddComponent<Engine::Image>();
    hit->color = Engine::Color(0, 0, 0, 0);
    auto* button = go->AddComponent<Engine::Button>();
    go->AddComponent<SoundButton>();
    auto* toggle = go->AddComponent<ToggleButton>();
    toggle->isOnState = faces.on;
    toggle->isOffState = faces.off;
    // The lit face starts hidden; in the popup, PopupSettingsView::OnStart later lights the button
    // of the current language.
    faces.on->SetActive(false);
    Engine::Ref<ToggleButton> self(toggle);
    button->onClick.Add([self] {
        if (auto* t = self.get()) t->Toggle();
    });
    return toggle;
}

// Has the same three slider rows as the panel, but no notification row and no separate controller:
// the view handles its own events. Its language choice is a button per language instead of a
// single one.
void SettingsLayout::BuildPopup(GameObject& root) {
    PopupParts::MakeDimmedRoot(root);
    GameObject* panel = Box("Panel", &root, {0, 0}, {760, 560}, kPanel)->gameObject();
    auto* view = root.AddComponent<PopupSettingsView>();
    LocalizedLabel("Header", panel, {0, 230}, {600, 60}, "menu_settings", 40);
    Engine::Ref<PopupSettingsView> self(view);

    SliderRow sound = MakeRow("Sound", panel, 140, "menu_sound", "Sound");
    SliderRow music = MakeRow("Music", panel, 65, "menu_music", "Music");
    SliderRow sensivity = MakeRow("Sensivity", panel, -10, "menu_sensitivity", "Sensitivity");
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

    GameObject* languages = Node("Languages", panel, {0, -95}, {640, 70});
    ShowIcon(Box("Icon", languages, {-310, 0}, {48, 48}, kAccent), "Language")->raycastTarget = false;
    // At 180 wide and with centres 190 apart, the buttons leave gaps of 10. The default width of
    // 200 would make neighbours overlap by 10, which is why it is passed explicitly.
    view->En = MakeLanguageButton("En", languages, -170, "English", 180);
    view->Ru = MakeLanguageButton("Ru", languages, 20, "\u0420\u0443\u0441\u0441\u043a\u0438\u0439", 180);
    view->Ger = MakeLanguageButton("Ger", languages, 210, "Deutsch", 180);

    MakeButton("BtnMail", panel, {-140, -200}, {240, 70}, kButton, "menu_support", [self] {
        if (auto* v = self.get()) v->OnSendMail();
    });
    MakeButton("BtnClose", panel, {140, -200}, {240, 70}, kGreen, "menu_back", [self] {
        if (auto* v = self.get()) v->Close();
    });
    // Hidden only after the widgets are linked and the callbacks attached; PopupSettingsView::Show
    // makes it visible.
    root.SetActive(false);
}

}  // namespace Project::App
