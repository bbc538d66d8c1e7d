// The phone's look: the small phone at the right of the room, its hint
// bubble, the big card, the menu, the settings card and the fairy gallery,
// on a canvas of their own above the joysticks.
#include "character/ModelPreset.h"
#include "core/PresetsData.h"
#include "core/SoundButton.h"
#include "core/menus/MenuUi.h"
#include "core/settings/SettingsLayout.h"
#include "core/widgets/ToggleButton.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "world/RoomController.h"
#include "world/TriggerStates.h"
#include "world/WispcallController.h"
#include "world/WispcallSettingsController.h"

namespace Project::App {

using Engine::GameObject;
using Engine::Ref;
using Engine::Vector2;
using namespace MenuUi;

namespace {

const Engine::Color kPhone{1.0f, 0.78f, 0.9f, 1};
// Partly transparent, so the room stays visible behind an open card.
const Engine::Color kDim{0.1f, 0.05f, 0.15f, 0.45f};

Engine::Image* Icon(const char* name, GameObject* parent, Vector2 pos, float size, const char* icon) {
    Engine::Image* image = Box(name, parent, pos, {size, size}, Engine::Color::White());
    ShowIcon(image, icon);
    // The picture lets taps through to whatever lies beneath it, so an icon on a button does not
    // swallow the press.
    image->raycastTarget = false;
    return image;
}

// The letter X is drawn only when SkinCloseButton reports that it applied no skin, so the button
// is recognisable either way. What closing means is left to the handler passed in.
Engine::Button* CloseCross(GameObject* parent, Vector2 pos, std::function<void()> onClick) {
    Engine::Button* close = MakeButton("Close", parent, pos, {72, 72}, kButton, "");
    if (!SkinCloseButton(close)) Label("X", close->gameObject(), {0, 0}, {72, 72}, "X", 36, Engine::Color::White());
    close->onClick.Add(std::move(onClick));
    return close;
}

Engine::Image* Card(const char* name, GameObject* parent, Vector2 pos, Vector2 size) {
    Engine::Image* card = Box(name, parent, pos, size, kPanel);
    ApplySkin(card, "Popup Frame");
    return card;
}

// An empty key gives a plain label for text that is set at run time, such as the big card's title,
// which ShowTexts fills. Any other key gives a label tied to that localization key. Best fit lets
// long titles shrink to size 24.
Engine::Text* Title(GameObject* parent, float y, float width, const std::string& key) {
    Engine::Text* t = key.empty() ? Label("Title", parent, {0, y}, {width, 64}, "", 40, kSkinInk)
                                  : LocalizedLabel("Title", parent, {0, y}, {width, 64}, key, 40, kSkinInk)->Text();
    t->bestFit = true;
    t->bestFitMinSize = 24;
    return t;
}

}  // namespace

// Builds the whole tree under one root and stores in the controller the parts it will switch on
// and off. Creation order matters, because later siblings are drawn over earlier ones: a card made
// after the dimmed area lies above it. The cards are built shown and hidden once complete, so the
// result starts as the small phone alone. The passed canvas is not used; the returned controller
// lives on the new one.
WispcallController* WispcallController::Build(GameObject* parentCanvas, App::RoomController* room) {
    (void)parentCanvas;
    GameObject* canvas = MakeCanvas("WispcallCanvas", 12);
    GameObject* root = FullNode("Wispcall", canvas);
    auto* phone = root->AddComponent<WispcallController>();
    phone->RoomController = room;
    phone->WispcallContainerAnimator = root->AddComponent<TriggerStates>();
    Ref<WispcallController> self(phone);
    // Turns a controller method into a click handler. The handler looks the phone up through the
    // Ref at each click and does nothing if it is gone, instead of keeping a bare pointer.
    auto call = [self](void (WispcallController::*handler)()) {
        return [self, handler] {
            if (auto* p = self.get()) (p->*handler)();
        };
    };

    // Behind every open card: a tap beside it closes it.
    Engine::Image* dim = Box("BackGroundCloseBtn", root, {0, 0}, {0, 0}, kDim);
    // The zero size given above does not matter, since the box is stretched over the root here.
    dim->GetComponent<Engine::RectTransform>()->StretchToParent();
    dim->gameObject()->AddComponent<Engine::Button>()->onClick.Add(call(&WispcallController::OnCloseBigWispcallClick));
    // This button is put together by hand on a plain box, so the click sound is added by hand as
    // well.
    dim->gameObject()->AddComponent<SoundButton>();
    dim->gameObject()->SetActive(false);
    phone->BackGroundCloseBtn = dim->gameObject();

    // The small phone.
    Engine::Button* body = MakeButton("Phone", root, {440, 38}, {380, 88}, kPhone, "");
    phone->WispcallAnimator = body->gameObject()->AddComponent<TriggerStates>();
    // Ignored while a card or the menu is open, since both raise the flag tested here.
    body->onClick.Add([self] {
        auto* p = self.get();
        if (!p || p->IsShowBigWispcall()) return;
        // With nothing to tell yet, the phone explains how it works.
        if (p->Desk().empty()) p->OnInfo();
        else p->OnShowBigWispcallClick();
    });
    // Smile and Info sit on the same point of the phone, and the controller swaps them. Info
    // starts hidden because there is no description yet.
    phone->Smile = Icon("Smile", body->gameObject(), {-148, 2}, 64, "Smile")->gameObject();
    phone->Info = Icon("Info", body->gameObject(), {-148, 2}, 64, "Info")->gameObject();
    phone->Info->SetActive(false);
    Engine::Text* small = Label("TitleText", body->gameObject(), {4, 0}, {220, 60}, "", 26, kSkinInk);
    // Zone titles vary in length with the language, so the text may shrink to 18 to stay within
    // its 220 by 60 box.
    small->bestFit = true;
    small->bestFitMinSize = 18;
    phone->TitleText = small;
    // A button of its own on top of the phone's body, so pressing it opens the menu rather than
    // the card.
    Engine::Button* menu = MakeButton("BtnMenu", body->gameObject(), {150, 2}, {64, 64}, kButton, "");
    Icon("Icon", menu->gameObject(), {0, 0}, 52, "Menu");
    menu->onClick.Add(call(&WispcallController::OnOpenMenuClick));
    // The dimmed area lies over the small phone and under the cards.
    dim->transform().SetAsLastSibling();

    // The hint bubble above it.
    Engine::Image* hint = Card("InfoTargetHint", root, {200, -90}, {640, 170});
    // Text and button share the bubble side by side: the text covers -300 to 160 and the button
    // 170 to 300, which leaves 10 between them and 20 to the edges at -320 and 320.
    LocalizedLabel("Text", hint->gameObject(), {-70, 0}, {460, 130}, "wispcall_hint", 28, kSkinInk)->Text()->bestFit = true;
    MakeButton("BtnOk", hint->gameObject(), {235, 0}, {130, 70}, kGreen, "wispcall_ok", call(&WispcallController::OnOk));
    hint->gameObject()->SetActive(false);
    phone->InfoTargetHint = hint->gameObject();

    // The big card.
    Engine::Image* card = Card("InfoTargetInfo", root, {0, 20}, {820, 500});
    // No key here: the title depends on the tapped object and arrives through ShowTexts.
    phone->BigWispcallTitleText = Title(card->gameObject(), 190, 680, "");
    GameObject* viewport = Node("Viewport", card->gameObject(), {0, 20}, {720, 250});
    // Fully transparent, yet it gives the viewport a surface that receives drags, including where
    // there are no letters.
    viewport->AddComponent<Engine::Image>()->color = Engine::Color(1, 1, 1, 0);
    // Clips the content to the viewport, so scrolled text does not run over the title or the Play
    // button.
    viewport->AddComponent<Engine::RectMask2D>();
    GameObject* content = FullNode("Content", viewport);
    Engine::Text* desc = Label("BigWispcallDescText", content, {0, 0}, {720, 250}, "", 30, kSkinInk);
    // The text follows the size of Content, which itself fills the viewport.
    desc->GetComponent<Engine::RectTransform>()->StretchToParent();
    desc->bestFit = true;
    desc->bestFitMinSize = 20;
    phone->BigWispcallDescText = desc;
    auto* scroll = viewport->AddComponent<Engine::ScrollRect>();
    scroll->content = content->GetComponent<Engine::RectTransform>();
    // Only vertical movement is allowed; ShowRoutine puts the position back to the top at each
    // opening.
    scroll->horizontal = false;
    phone->Scroll = scroll;
    // Stays a child of the card but is switched separately, because some descriptions have nothing
    // to play.
    phone->Play = MakeButton("Play", card->gameObject(), {0, -180}, {280, 84}, kGreen, "wispcall_play",
                             call(&WispcallController::OnPlay));
    phone->Close = CloseCross(card->gameObject(), {375, 215}, call(&WispcallController::OnCloseBigWispcallClick));
    // Belongs to the card, so hiding the card hides the hand too. It starts off and is shown by
    // the tutorial's delayed routine.
    Engine::Image* hand = Icon("TutorialHand", card->gameObject(), {120, -235}, 90, "Hand");
    hand->gameObject()->SetActive(false);
    phone->TutorialHand = hand->gameObject();
    card->gameObject()->SetActive(false);
    phone->InfoTargetInfo = card->gameObject();

    // The menu.
    Engine::Image* menuCard = Card("InfoMenu", root, {0, 20}, {560, 460});
    Title(menuCard->gameObject(), 170, 440, "wispcall_menu");
    // The three menu buttons are 80 high and stand 100 apart, at 70, -30 and -130, so gaps of 20
    // remain.
    MakeButton("BtnSettings", menuCard->gameObject(), {0, 70}, {360, 80}, kButton, "wispcall_settings",
               call(&WispcallController::OpenSettings));
    MakeButton("BtnNickname", menuCard->gameObject(), {0, -30}, {360, 80}, kButton, "wispcall_nickname",
               call(&WispcallController::ChangeNick));
    // The gallery opens over the menu, which stays shown beneath it.
    MakeButton("BtnGallery", menuCard->gameObject(), {0, -130}, {360, 80}, kButton, "wispcall_gallery",
               call(&WispcallController::OnSelectCharactersClick));
    CloseCross(menuCard->gameObject(), {255, 205}, call(&WispcallController::OnCloseBigWispcallClick));
    menuCard->gameObject()->SetActive(false);
    phone->InfoMenu = menuCard->gameObject();

    // The settings card.
    Engine::Image* settingsCard = Card("InfoSettingsOpened", root, {0, 20}, {820, 600});
    // The settings controller sits on the same root and shares the dimmed area and the container
    // animator with the phone. A change to either object therefore affects both controllers.
    auto* settings = root->AddComponent<WispcallSettingsController>();
    settings->InfoSettingsOpened = settingsCard->gameObject();
    settings->BackGroundCloseBtn = dim->gameObject();
    settings->WispcallContainerAnimator = phone->WispcallContainerAnimator;
    Ref<WispcallSettingsController> cfg(settings);
    Title(settingsCard->gameObject(), 245, 600, "wispcall_settings");
    // The rows are 75 apart, at 160, 85 and 10. Each returns its slider and caption, which are
    // handed to the settings controller below.
    auto sound = SettingsLayout::MakeRow("Sound", settingsCard->gameObject(), 160, "menu_sound", "Sound");
    auto music = SettingsLayout::MakeRow("Music", settingsCard->gameObject(), 85, "menu_music", "Music");
    auto sens = SettingsLayout::MakeRow("Sensivity", settingsCard->gameObject(), 10, "menu_sensitivity", "Sensitivity");
    settings->Sound = sound.slider;
    settings->SoundTitle = sound.caption;
    settings->Music = music.slider;
    settings->MusicTitle = music.caption;
    settings->Sensivity = sens.slider;
    settings->SensivityTitle = sens.caption;
    // Sliders report a float, while the settings handlers take no argument. This adapter drops the
    // value and tests the controller before the call, as the phone's click handlers do.
    auto onSlide = [cfg](void (WispcallSettingsController::*handler)()) {
        return [cfg, handler](float) {
            if (auto* c = cfg.get()) (c->*handler)();
        };
    };
    // The listeners are added after the slider and caption fields are filled, so no change can
    // reach a handler while those fields are still empty.
    sound.slider->onValueChanged.Add(onSlide(&WispcallSettingsController::OnVolumeValueChange));
    music.slider->onValueChanged.Add(onSlide(&WispcallSettingsController::OnMusicVolumeValueChange));
    sens.slider->onValueChanged.Add(onSlide(&WispcallSettingsController::OnSensivityValueChange));
    GameObject* languages = Node("Languages", settingsCard->gameObject(), {30, -80}, {660, 70});
    // The row itself is shifted 30 to the right, so the icon's centre lands at -300 on the card.
    Icon("Icon", languages, {-330, 0}, 48, "Language");
    settings->En = SettingsLayout::MakeLanguageButton("En", languages, -200, "English");
    settings->Ru = SettingsLayout::MakeLanguageButton("Ru", languages, 0, "\u0420\u0443\u0441\u0441\u043a\u0438\u0439");
    settings->Ger = SettingsLayout::MakeLanguageButton("Ger", languages, 200, "Deutsch");
    MakeButton("BtnClearCache", settingsCard->gameObject(), {-160, -200}, {280, 80}, kButton, "wispcall_clear_cache", [cfg] {
        if (auto* c = cfg.get()) c->OnClearCache();
    });
    Engine::Button* back = MakeButton("Back", settingsCard->gameObject(), {160, -200}, {280, 80}, kGreen, "menu_back", [cfg, self] {
        // The settings are closed first, then the menu is opened. MenuRoutine turns the dimmed
        // area on again itself and shows the menu 0.2 seconds later, so the way back does not
        // depend on how the settings left that area.
        if (auto* c = cfg.get()) c->CloseBigWispcall();
        // Back to the phone's menu.
        if (auto* p = self.get()) p->OnOpenMenuClick();
    });
    settings->Back = back;
    settingsCard->gameObject()->SetActive(false);
    phone->WispcallSettings = settings;

    // The fairies' gallery.
    Engine::Image* gallery = Card("GaleryRoot", root, {0, 20}, {900, 420});
    Title(gallery->gameObject(), 150, 700, "wispcall_gallery");
    // Without the presets the gallery still gets its title and close button, just no pictures. The
    // row is filled once, while the phone is built.
    if (PresetsData::IsAlive()) {
        auto& models = PresetsData::Instance()->Models;
        // Centres the row for any number of models. With five, x0 is -160 * 4 / 2 = -320 and the
        // faces stand at -320, -160, 0, 160 and 320. The count becomes a float before 1 is
        // subtracted, because an unsigned zero would wrap to a huge number.
        const float step = 160, x0 = -step * (static_cast<float>(models.size()) - 1) / 2;
        for (size_t i = 0; i < models.size(); ++i) {
            Engine::Image* face = Box("Fairy", gallery->gameObject(), {x0 + step * static_cast<float>(i), -10}, {140, 140},
                                      Engine::Color::White());
            SpriteRef picture = models[i]->RoomSprite;
            ShowPicture(face, picture.GetAsset());
            face->raycastTarget = false;
        }
    }
    Ref<GameObject> galleryRef(gallery->gameObject());
    // Hides just the gallery and leaves the phone's flags alone, so the menu under it is still
    // open and usable.
    CloseCross(gallery->gameObject(), {415, 175}, [galleryRef] {
        if (auto* g = galleryRef.get()) g->SetActive(false);
    });
    gallery->gameObject()->SetActive(false);
    phone->GaleryRoot = gallery->gameObject();
    return phone;
}

}  // namespace Project::App
