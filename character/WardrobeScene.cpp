// The wardrobe scene: the generated wardrobe room with the fairy's stand, the
// camera, the screen's back button and the wallet, and the wardrobe popup
// with its two tabs; plus the templates of the look-saving popups.
#include <functional>

#include "character/PopupLookSaveView.h"
#include "character/PopupWardrobeTutorialView.h"
#include "character/PopupWardrobeView.h"
#include "character/WardrobeController.h"
#include "character/WardrobeSkinsController.h"
#include "character/WardrobeStorageController.h"
#include "core/LocalizationText.h"
#include "core/SoundButton.h"
#include "core/menus/MenuUi.h"
#include "core/popups/PopupDefaultView.h"
#include "core/popups/PopupManager.h"
#include "core/popups/PopupTemplateParts.h"
#include "core/popups/PopupYesNoView.h"
#include "core/presets/CharacterAppearanceSlotPreset.h"
#include "core/widgets/PulseAnimation.h"
#include "core/widgets/ToggleButton.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "world/PopupAddCurrencyView.h"
#include "world/PopupUnlockMethodView.h"
#include "world/Wallet.h"
#include "world/WorldUi.h"

namespace Project::App {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
using namespace MenuUi;

namespace {

// BuildWardrobeScene looks inside this prefab for two nodes by name, SpawnPoint and CameraStart,
// so renaming either in the room changes where the fairy or the camera ends up.
constexpr const char* kRoom = "Prefabs/Rooms/Wardrobe";
const Color kTileOn{1.0f, 0.55f, 0.78f, 1};
const Color kTileOff{1, 1, 1, 1};
const Color kRed{0.88f, 0.36f, 0.42f, 1};
// The list's centre sits in the clothes tab's visible window (x 311.77..376.72 on a 1280 wide screen).
constexpr float kPanelX = -296;

// Depth-first search that tests the node itself before its children and returns the first match,
// so of two nodes with one name the earlier in tree order wins. It does not ask whether a node is
// active, which lets the scene builder find the popup root after it has been switched off. A null
// start gives null, so a result can be searched without a check of its own.
GameObject* FindDeep(GameObject* from, const std::string& name) {
    if (!from) return nullptr;
    if (from->name() == name) return from;
    for (auto& child : from->children())
        if (GameObject* found = FindDeep(child.get(), name)) return found;
    return nullptr;
}

// A tile's two faces and its tap area; the toggle keeps one face shown.
ToggleButton* MakeTileFaces(GameObject& go, Vector2 size) {
    // The root gets the size as well as the faces, since a row lays out the tile's root and not
    // what is inside it.
    Engine::EnsureRectTransform(&go)->sizeDelta = size;
    Engine::Image* off = Box("Off", &go, {0, 0}, size, kTileOff);
    ApplySkin(off, "Card");
    // Neither face takes raycasts. A tap therefore falls to the transparent image on the root,
    // which is the button's graphic, whichever face is showing.
    off->raycastTarget = false;
    Engine::Image* on = Box("On", &go, {0, 0}, size, kTileOn);
    ApplySkin(on, "Card");
    on->color = kTileOn;  // the skin's card, tinted pink while on
    on->raycastTarget = false;
    // Off is left active and On inactive, so a fresh tile reads as unselected before its toggle
    // has done anything.
    on->gameObject()->SetActive(false);
    auto* toggle = go.AddComponent<ToggleButton>();
    toggle->isOnState = on->gameObject();
    toggle->isOffState = off->gameObject();
    toggle->alwaysRefresh = true;
    auto* hit = go.AddComponent<Engine::Image>();
    hit->color = Color(1, 1, 1, 0);
    auto* button = go.AddComponent<Engine::Button>();
    button->targetGraphic = hit;
    go.AddComponent<SoundButton>();
    return toggle;
}

// Builds the clothes tile that WardrobeSkinsController::Init clones for the sets it shows.
// Picture, badges and count are placeholders here; Init fills them through the PopupWardrobeItem
// fields wired below, so a part left unwired stays as it was built.
void BuildSetTile(GameObject& go) {
    const Vector2 size{180, 230};
    ToggleButton* toggle = MakeTileFaces(go, size);
    auto* item = go.AddComponent<PopupWardrobeItem>();
    item->toggle = toggle;
    Engine::Image* picture = Box("Preview", &go, {0, 4}, {160, 200}, Color::White());
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    item->priviews.emplace_back(picture);
    // The two badges share the tile's top edge. Centres at x -48 and 48 with a width of 84 give
    // the spans -90..-6 and 6..90, which use the full 180 of the tile with a gap of 12. A wider
    // badge would run into its neighbour or past the tile.
    Engine::Image* prize = Box("Exclusive", &go, {-48, 94}, {84, 36}, kAccent);
    ApplySkin(prize, "Card");
    prize->raycastTarget = false;
    LocalizedLabel("Label", prize->gameObject(), {0, 0}, {80, 34}, "wardrobe_exclusive", 20, kSkinInk)->Text()->raycastTarget = false;
    item->exclusiveRoot = prize->gameObject();
    prize->gameObject()->SetActive(false);
    Engine::Image* likes = Box("Likes", &go, {48, 94}, {84, 36}, kAccent);
    ApplySkin(likes, "Card");
    likes->raycastTarget = false;
    ShowIcon(Box("Icon", likes->gameObject(), {-22, 0}, {28, 28}, Color::White()), "Like")->raycastTarget = false;
    item->likesText = Label("Count", likes->gameObject(), {14, 0}, {44, 34}, "0", 20, kSkinInk);
    item->likesRoot = likes->gameObject();
    likes->gameObject()->SetActive(false);
    Engine::Ref<PopupWardrobeItem> self(item);
    // Goes through the item and not straight to the toggle, because Click leaves an exclusive tile
    // unselected and then runs the tile's own OnClick.
    go.GetComponent<Engine::Button>()->onClick.Add([self] {
        if (self) self->Click();
    });
}

// Builds a saved-look tile. The storage tab and the look-saving popup both use it as their
// template, so a change here shows in both. It starts as an empty slot: label visible, picture
// hidden, tick on, price off.
void BuildSlotTile(GameObject& go) {
    const Vector2 size{170, 220};
    ToggleButton* toggle = MakeTileFaces(go, size);
    auto* item = go.AddComponent<WardrobeStorageItem>();
    item->toggleButton = toggle;
    LocalizedLabel("Empty", &go, {0, 16}, {150, 60}, "wardrobe_slot_empty", 24, Color(0.55f, 0.45f, 0.62f, 1))
        ->Text()
        ->raycastTarget = false;
    Engine::Image* picture = Box("Preview", &go, {0, 16}, {150, 150}, Color::White());
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    // The picture is centred on the same point as the empty-slot label, so it stays off until
    // there is a look to show.
    picture->gameObject()->SetActive(false);
    item->Preview = picture;
    Engine::Image* ready = Box("Ready", &go, {0, -84}, {34, 34}, Color::White());
    ShowIcon(ready, "Check")->raycastTarget = false;
    item->statusReady = ready->gameObject();
    // Tick and price sit at one spot under the picture, y -84, and would cover each other if both
    // were active.
    GameObject* locked = Node("LockedBuy", &go, {0, -84}, {120, 38});
    ShowIcon(Box("Coin", locked, {-30, 0}, {32, 32}, Color::White()), "Coin")->raycastTarget = false;
    item->priceText = Label("Price", locked, {18, 0}, {70, 36}, "", 24, kSkinInk);
    item->priceText->raycastTarget = false;
    item->statusLockedBuy = locked;
    locked->SetActive(false);
    // A tap turns the tile on (and the row's others off) before the list hears of it.
    Engine::Ref<ToggleButton> self(toggle);
    go.GetComponent<Engine::Button>()->onClick.Add([self] {
        if (self) self->Toggle();
    });
}

// A horizontal list: a masked viewport with its content laid out in a row.
Engine::ScrollRect* MakeRow(GameObject* parent, Vector2 pos, Vector2 size, GameObject*& content) {
    // The mask is on the view and the tiles are on a child of it, so moving the content slides the
    // row under a fixed window. The content is handed back by reference because callers put their
    // tile template straight into it.
    GameObject* view = Node("List", parent, pos, size);
    view->AddComponent<Engine::RectMask2D>();
    auto* back = view->AddComponent<Engine::Image>();
    back->color = Color(1, 1, 1, 0.01f);
    content = Node("Content", view, {0, 0}, {size.x, size.y});
    auto* rt = content->GetComponent<Engine::RectTransform>();
    // Anchored and pivoted at the left middle, the content starts at the view's left edge and
    // grows to the right as tiles are added. A centred pivot would make it grow both ways and push
    // the first tiles out on the left.
    rt->anchorMin = {0, 0.5f};
    rt->anchorMax = {0, 0.5f};
    rt->pivot = {0, 0.5f};
    rt->anchoredPosition = {0, 0};
    auto* layout = content->AddComponent<Engine::HorizontalLayoutGroup>();
    layout->spacing = 14;
    layout->padding.left = 12;
    layout->padding.right = 12;
    layout->childAlignment = Engine::TextAnchor::MiddleLeft;
    auto* fit = content->AddComponent<Engine::ContentSizeFitter>();
    // The width follows the tiles. Two set tiles of 180 need 12 + 2 * 180 + 14 + 12 = 398 and fit
    // a 560 wide view; three need 592, so scrolling starts with the third.
    fit->horizontalFit = Engine::ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = view->AddComponent<Engine::ScrollRect>();
    scroll->content = rt;
    scroll->vertical = false;
    scroll->movementType = Engine::ScrollRect::MovementType::Clamped;
    return scroll;
}

// "Buy" with the coin and the price on it.
Engine::Button* MakeBuyButton(GameObject* parent, Vector2 pos, GameObject*& coin, LocalizationText*& price, Engine::Text** plain) {
    // The button is made with an empty caption and no handler. Caption, coin and price are
    // separate children so that the coin can be hidden and the price changed alone, and each
    // caller adds its own click.
    Engine::Button* buy = MakeButton("BtnBuy", parent, pos, {250, 80}, kGreen, "");
    LocalizedLabel("Label", buy->gameObject(), {-40, 0}, {130, 70}, "wardrobe_buy", 30, Color::White());
    Engine::Image* icon = Box("Coin", buy->gameObject(), {48, 0}, {40, 40}, Color::White());
    ShowIcon(icon, "Coin")->raycastTarget = false;
    coin = icon->gameObject();
    // Whether plain is null chooses the kind of price text. Given, it receives a bare Text for its
    // owner to fill, and price is left untouched. Null, price receives a localized label, into
    // which the amount goes as a parameter.
    if (plain) {
        *plain = Label("Price", buy->gameObject(), {96, 0}, {70, 70}, "", 28, Color::White());
    } else {
        price = LocalizedLabel("Price", buy->gameObject(), {96, 0}, {70, 70}, "wardrobe_price", 28, Color::White());
    }
    return buy;
}

// Has the same 250 by 80 as the buy and apply buttons, so a tab can put it at their spot and show
// it in their place.
GameObject* MakeDone(GameObject* parent, Vector2 pos) {
    Engine::Image* done = Box("Done", parent, pos, {250, 80}, Color(0.85f, 0.95f, 0.86f, 1));
    ApplySkin(done, "Card");
    ShowIcon(Box("Check", done->gameObject(), {-80, 0}, {40, 40}, Color::White()), "Check");
    LocalizedLabel("Label", done->gameObject(), {24, 0}, {170, 70}, "wardrobe_done", 30, kSkinInk);
    done->gameObject()->SetActive(false);
    return done->gameObject();
}

// Turns a component and one of its methods into a click handler. The Ref is looked up at each
// click, and a click that finds it empty does nothing. C is deduced from both arguments, so the
// method must be declared in the component's own class: a pointer to an inherited method has the
// base's type and will not compile here. Const methods do not fit either.
template <class C>
std::function<void()> Call(C* target, void (C::*handler)()) {
    Engine::Ref<C> self(target);
    return [self, handler] {
        if (C* c = self.get()) (c->*handler)();
    };
}

// Joins the clothes tab at both ends: the controller gets its view, and the popup gets the
// controller. The buttons call the popup's handlers and not the controller's; the storage tab's
// buttons lead to the same OnBuy and OnApply.
void BuildSkinsTab(GameObject* panel, PopupWardrobeView* popup) {
    GameObject* tab = FullNode("Skins", panel);
    auto* view = tab->AddComponent<WardrobeSkinsView>();
    auto* controller = tab->AddComponent<WardrobeSkinsController>();
    controller->_view = view;
    GameObject* content = nullptr;
    // The scroll is kept on the view because the controller's ScrollRoutine moves its content to
    // bring a tile into sight.
    view->Scroll = MakeRow(tab, {0, 30}, {560, 250}, content);
    view->ContentPanel = content;
    view->ItemTemplate = GameObject::Build("SetItem", BuildSetTile, content);
    // The template stays in the row, switched off, as the source of clones; Init adds them to this
    // same parent.
    view->ItemTemplate->SetActive(false);
    GameObject* coin = nullptr;
    LocalizationText* price = nullptr;
    Engine::Button* buy = MakeBuyButton(tab, {0, -185}, coin, price, nullptr);
    buy->onClick.Add(Call(popup, &PopupWardrobeView::OnBuy));
    view->BuyBtn = buy->gameObject();
    view->CoinImg = coin;
    view->Price = price;
    // Buy, apply and done are stacked at one spot, so the tab relies on UpdateButtons to switch
    // them. Outside a contest exactly one is on: buy for a set not owned, apply for an owned one,
    // done for the one already applied.
    Engine::Button* apply = MakeButton("BtnApply", tab, {0, -185}, {250, 80}, Color(1, 0.55f, 0.75f, 1), "wardrobe_apply",
                                       Call(popup, &PopupWardrobeView::OnApply));
    view->ApplyBtn = apply->gameObject();
    view->DoneRoot = MakeDone(tab, {0, -185});
    // UpdateButtons returns early while no set is chosen, so buttons left on here would show with
    // nothing to act on.
    for (GameObject* b : {view->BuyBtn.get(), view->ApplyBtn.get()}) b->SetActive(false);
    popup->skinsController = controller;
}

// Follows BuildSkinsTab, but also needs the tab's button and its pulse, so both must exist before
// this runs. It ends with the tab switched off, in line with the looks toggle, which starts off;
// the clothes tab is the one left open.
void BuildStorageTab(GameObject* panel, PopupWardrobeView* popup, GameObject* tabButton, PulseAnimation* pulse) {
    GameObject* tab = FullNode("Storage", panel);
    auto* view = tab->AddComponent<WardrobeStorageView>();
    auto* controller = tab->AddComponent<WardrobeStorageController>();
    controller->_view = view;
    GameObject* content = nullptr;
    MakeRow(tab, {0, 30}, {560, 250}, content);
    view->ItemTemplate = GameObject::Build("SlotItem", BuildSlotTile, content);
    view->ItemTemplate->SetActive(false);
    GameObject* coin = nullptr;
    LocalizationText* price = nullptr;
    // Set left of centre to make room for delete. A 250 wide button at -120 covers -245..5, and
    // delete, 210 wide at 150, covers 45..255, so both fit the 600 wide panel with 40 between
    // them.
    Engine::Button* buy = MakeBuyButton(tab, {-120, -185}, coin, price, nullptr);
    buy->onClick.Add(Call(popup, &PopupWardrobeView::OnBuy));
    view->BuyBtn = buy->gameObject();
    view->CoinImg = coin;
    view->Price = price;
    view->ApplyBtn = MakeButton("BtnApply", tab, {-120, -185}, {250, 80}, Color(1, 0.55f, 0.75f, 1), "wardrobe_apply",
                                Call(popup, &PopupWardrobeView::OnApply))
                         ->gameObject();
    view->DoneRoot = MakeDone(tab, {-120, -185});
    view->DeleteRoot = MakeButton("BtnDelete", tab, {150, -185}, {210, 80}, kRed, "wardrobe_delete",
                                  Call(popup, &PopupWardrobeView::OnDelete))
                           ->gameObject();
    for (GameObject* b : {view->BuyBtn.get(), view->ApplyBtn.get(), view->DeleteRoot.get()}) b->SetActive(false);
    view->StorageTabButton = tabButton;
    view->StorageTabAnimation = pulse;
    popup->storageController = controller;
    tab->SetActive(false);
}

// One tab toggle: its two faces, the tap, and what it shows.
ToggleButton* MakeTab(GameObject* tabs, const char* name, Vector2 pos, const std::string& key, bool on) {
    GameObject* tab = Node(name, tabs, pos, {260, 64});
    TabFaces faces = MakeTabFaces(tab, {260, 64}, key, 28);
    auto* toggle = tab->AddComponent<ToggleButton>();
    toggle->isOnState = faces.on;
    toggle->isOffState = faces.off;
    toggle->searchInChildren = false;
    // The toggle's starting value and the faces are set from the same flag, so the tab looks right
    // even before the toggle applies its state. The flag has to agree with which tab's content is
    // left active.
    toggle->initialValue = on;
    faces.on->SetActive(on);
    faces.off->SetActive(!on);
    auto* hit = tab->AddComponent<Engine::Image>();
    hit->color = Color(1, 1, 1, 0);
    auto* button = tab->AddComponent<Engine::Button>();
    button->targetGraphic = hit;
    Engine::Ref<ToggleButton> self(toggle);
    // The tap only works the toggle. Switching the content hangs on OnToggleButtonChanged, which
    // BuildWardrobePopup connects.
    button->onClick.Add([self] {
        if (self) self->Toggle();
    });
    tab->AddComponent<SoundButton>();
    return toggle;
}

// Assembles the popup in the order its parts need: tab buttons, the pulse on the looks tab, the
// two contents, then the toggle handlers. tutorialOut is written only if the tutorial prefab could
// be instantiated, so the caller has to initialise it.
void BuildWardrobePopup(GameObject* popupCanvas, PopupWardrobeTutorialView*& tutorialOut) {
    GameObject* root = FullNode("PopupWardrobeView", popupCanvas);
    auto* popup = root->AddComponent<PopupWardrobeView>();
    popup->Type = PopupType::Lumora;
    // On a 1280 wide screen the panel's centre falls at 640 - 296 = 344, and the list is centred
    // in the panel. The middle of the visible window is (311.77 + 376.72) / 2 = 344.2, so moving
    // the panel means moving that window too.
    Engine::Image* panelImage = Box("Panel", root, {kPanelX, -70}, {600, 520}, kPanel);
    ApplySkin(panelImage, "Panel");
    GameObject* panel = panelImage->gameObject();
    GameObject* tabs = Node("Tabs", panel, {0, 215}, {560, 64});
    popup->tabsRoot = tabs;
    ToggleButton* clothes = MakeTab(tabs, "TabClothes", {-138, 0}, "wardrobe_tab_clothes", true);
    ToggleButton* looks = MakeTab(tabs, "TabLooks", {138, 0}, "wardrobe_tab_looks", false);
    popup->skinsTab = clothes;
    popup->storageTab = looks;
    auto* pulse = looks->gameObject()->AddComponent<PulseAnimation>();
    // The pulse works on the off face, which is the one seen while the saved-looks tab is not
    // open.
    pulse->image = looks->isOffState->GetComponent<Engine::Image>();
    BuildSkinsTab(panel, popup);
    BuildStorageTab(panel, popup, looks->gameObject(), pulse);
    Engine::Ref<PopupWardrobeView> self(popup);
    // Connected after both contents are built, so a toggle change cannot reach the popup before
    // its two controllers are set.
    clothes->OnToggleButtonChanged.Add([self](bool on) {
        if (self) self->OnSkinsSelectedChanged(on);
    });
    looks->OnToggleButtonChanged.Add([self](bool on) {
        if (self) self->OnStorageSelectedChanged(on);
    });
    root->SetActive(false);
    // The tutorial's second half points at the saved-looks tab.
    if (GameObject* t = Engine::Resources::Instantiate(PopupWardrobeTutorialView::TemplatePath, popupCanvas)) {
        tutorialOut = t->GetComponent<PopupWardrobeTutorialView>();
        if (tutorialOut) tutorialOut->SetButton(looks->GetComponent<Engine::Button>());
    }
}

// The order matters in two places: the camera is placed before the stand, which takes its rotation
// from it, and the popup is built before the controller's reference to it is looked up.
void BuildWardrobeScene(Engine::Scene&) {
    GameObject* world = GameObject::Create("Wardrobe");
    GameObject* room = Engine::Resources::Instantiate(kRoom, world);
    // Either lookup may give null, also when the room itself could not be instantiated. The camera
    // then takes fixed values, and the stand keeps the position it was created with.
    GameObject* spawn = FindDeep(room, "SpawnPoint");
    GameObject* start = FindDeep(room, "CameraStart");
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    auto* cam = camGo->AddComponent<Engine::Camera>();
    cam->fieldOfView = 34;
    cam->clearFlags = Engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.96f, 0.93f, 1.0f, 1);
    // The fairy stands right of the screen's middle, beside the wardrobe panel.
    if (start) {
        // The shift runs along the world's x axis, not the camera's. With a camera turned by 180
        // degrees, as in the fallback below, the camera's right is the world's -x, so moving it by
        // +0.62 leaves a fairy at x 0 that much to the right of the view's middle.
        camGo->transform().set_position(start->transform().position() + Engine::Vector3{0.62f, 0, 0});
        camGo->transform().set_rotation(start->transform().rotation());
    } else {
        // Stands 3 units out along z and turns by 180 degrees, so that it looks back towards the
        // origin.
        camGo->transform().set_position({0.62f, 1.1f, 3.0f});
        camGo->transform().set_rotation(Engine::Quaternion::Euler(5, 180, 0));
    }
    // A static setting, so it belongs to rendering as a whole and not to the room or the camera
    // made here.
    Engine::RenderSettings::ambientLight = {0.55f, 0.5f, 0.58f, 1};

    GameObject* stand = GameObject::Create("CharacterRoot", world);
    // Only the position comes from SpawnPoint. The rotation is the camera's with a half turn
    // added, so it follows the camera's pitch as well as its heading, and a turned SpawnPoint has
    // no effect.
    if (spawn) stand->transform().set_position(spawn->transform().position());
    // Facing the camera.
    stand->transform().set_rotation(camGo->transform().rotation() * Engine::Quaternion::Euler(0, 180, 0));

    GameObject* game = GameObject::Create("WardrobeController");
    auto* controller = game->AddComponent<WardrobeController>();
    // The stand and the camera are handed over at once, the popup further down when it exists. The
    // model is not set by this builder.
    controller->characterRoot = stand;
    controller->camera = cam;

    GameObject* canvas = MakeCanvas("WardrobeCanvas", 10);
    auto* view = canvas->AddComponent<WardrobeUIView>();
    auto* screen = canvas->AddComponent<WardrobeUIController>();
    screen->_view = view;
    Engine::Button* back = MakeButton("BtnMenu", canvas, {-545, 250}, {170, 64}, kGreen, "wardrobe_back",
                                      Call(screen, &WardrobeUIController::OnBtnMenu));
    back->gameObject()->AddComponent<SoundButton>();
    view->MenuButton = back->gameObject();
    Engine::Resources::Instantiate(Wallet::TemplatePath, canvas);

    GameObject* popups = MakeCanvas("PopupCanvas", 50);
    popups->AddComponent<LumoraPopupManager>();
    PopupWardrobeTutorialView* tutorial = nullptr;
    BuildWardrobePopup(popups, tutorial);
    // Found by node name, so the name must stay the same as the one given in BuildWardrobePopup;
    // otherwise the controller's popup is left unset.
    if (GameObject* p = FindDeep(popups, "PopupWardrobeView")) controller->popup = p->GetComponent<PopupWardrobeView>();
    // These popups are opened through lookups that quietly do nothing when the popup is absent, as
    // OnBuy and ShowMessage in the clothes tab do, so dropping one from the list disables its
    // feature without an error. The look-save, storage-save and overwrite templates are registered
    // below but not placed here.
    for (const char* path : {PopupUnlockMethodView::TemplatePath, PopupAddCurrencyView::TemplatePath,
                             PopupYesNoView::TemplatePath, PopupDefaultView::TemplatePath,
                             PopupCharacterAppearanceSlotDeleteView::TemplatePath})
        Engine::Resources::Instantiate(path, popups);
}

// --- popup templates ---

void BuildLookSavePopup(GameObject& root) {
    // The look-saving popup shows the new look on the left and the row of slots on the right, with
    // one action button beneath the row.
    PopupParts::MakeDimmedRoot(root);
    GameObject* panel = PopupParts::MakePanel(&root, {1000, 600}, kPanel);
    auto* view = root.AddComponent<PopupLookSaveView>();
    view->Type = PopupType::Lumora;
    LocalizedLabel("Title", panel, {0, 240}, {760, 70}, "look_save_title", 40);
    Engine::Image* frame = Box("Frame", panel, {-300, 10}, {320, 320}, kTileOff);
    ApplySkin(frame, "Card");
    view->preview = Box("Preview", frame->gameObject(), {0, 0}, {290, 290}, Color::White());
    view->preview->preserveAspect = true;
    view->preview->gameObject()->SetActive(false);
    LocalizedLabel("Desc", panel, {160, 165}, {560, 50}, "look_save_desc", 28);
    GameObject* content = nullptr;
    view->scrollRect = MakeRow(panel, {160, 20}, {580, 240}, content);
    view->itemTemplate = GameObject::Build("SlotItem", BuildSlotTile, content);
    view->itemTemplate->SetActive(false);
    // Save and replace differ only in colour and caption. Both call OnSave, so whether a look is
    // overwritten has to follow from the chosen slot and not from the button.
    view->saveButton = MakeButton("BtnSave", panel, {160, -200}, {260, 84}, kGreen, "look_save_save", Call(view, &PopupLookSaveView::OnSave));
    view->replaceButton = MakeButton("BtnReplace", panel, {160, -200}, {260, 84}, Color(1, 0.55f, 0.75f, 1), "look_save_replace",
                                     Call(view, &PopupLookSaveView::OnSave));
    GameObject* coin = nullptr;
    LocalizationText* unused = nullptr;
    Engine::Text* price = nullptr;
    // Asks for the plain price text by passing its last argument; the localized one stays null and
    // is not used.
    view->buyButton = MakeBuyButton(panel, {160, -200}, coin, unused, &price);
    view->buyButton->onClick.Add(Call(view, &PopupLookSaveView::OnBuy));
    view->price = price;
    // The three buttons share one spot, so they all start off and the view turns on the one that
    // suits the slot.
    for (Engine::Button* b : {view->saveButton.get(), view->replaceButton.get(), view->buyButton.get()})
        b->gameObject()->SetActive(false);
    WorldUi::MakeCloseButton(panel, {455, 255}, view, &PopupLookSaveView::Close);
    root.SetActive(false);
}

void BuildDeletePopup(GameObject& root) {
    PopupParts::MakeDimmedRoot(root);
    GameObject* panel = PopupParts::MakePanel(&root, {640, 500}, kPanel);
    auto* view = root.AddComponent<PopupCharacterAppearanceSlotDeleteView>();
    view->Type = PopupType::Lumora;
    LocalizedLabel("Title", panel, {0, 190}, {580, 70}, "look_delete_title", 38);
    Engine::Image* frame = Box("Frame", panel, {0, 40}, {340, 190}, kTileOff);
    ApplySkin(frame, "Card");
    auto* fitter = frame->gameObject()->AddComponent<Engine::AspectRatioFitter>();
    // The frame keeps its height of 190 and takes its width from the ratio the view sets: a ratio
    // of 1.5 gives 285. The 340 given above is only the width before that.
    fitter->aspectMode = Engine::AspectRatioFitter::AspectMode::HeightControlsWidth;
    view->aspectRatioFitter = fitter;
    GameObject* picture = Node("Preview", frame->gameObject(), {0, 0}, {170, 170});
    view->preview = picture->AddComponent<Engine::RawImage>();
    PopupParts::MakeYesNoButtons(panel, view);
    root.SetActive(false);
}

// Offers a single choice, to save, with the close button as the way out, unlike the delete and
// overwrite popups, which ask yes or no.
void BuildStorageSavePopup(GameObject& root) {
    PopupParts::MakeDimmedRoot(root);
    GameObject* panel = PopupParts::MakePanel(&root, {600, 540}, kPanel);
    auto* view = root.AddComponent<PopupDressingRoomStorageSave>();
    view->Type = PopupType::Lumora;
    LocalizedLabel("Title", panel, {0, 210}, {520, 70}, "look_storage_save_title", 38);
    view->preview = Box("Preview", panel, {0, 30}, {260, 260}, Color::White());
    view->preview->preserveAspect = true;
    view->saveButton = MakeButton("BtnSave", panel, {0, -190}, {260, 84}, kGreen, "look_save_save",
                                  Call(view, &PopupDressingRoomStorageSave::Save));
    WorldUi::MakeCloseButton(panel, {260, 230}, view, &PopupDressingRoomStorageSave::Close);
    root.SetActive(false);
}

// Asks before a stored look is replaced. The answer buttons come from the shared yes/no parts, so
// no handler is bound here.
void BuildOverwritePopup(GameObject& root) {
    PopupParts::MakeDimmedRoot(root);
    GameObject* panel = PopupParts::MakePanel(&root, {640, 500}, kPanel);
    auto* view = root.AddComponent<PopupDressingRoomStorageOverwrite>();
    view->Type = PopupType::Lumora;
    LocalizedLabel("Title", panel, {0, 195}, {580, 60}, "look_storage_overwrite_title", 36);
    LocalizedLabel("Desc", panel, {0, 140}, {580, 50}, "look_storage_overwrite_desc", 28);
    view->preview = Box("Preview", panel, {0, 20}, {170, 170}, Color::White());
    view->preview->preserveAspect = true;
    PopupParts::MakeYesNoButtons(panel, view);
    root.SetActive(false);
}

void BuildTutorialPopup(GameObject& root) {
    // Does not use the shared dimmed root, because the dimming needs a CanvasGroup of its own:
    // background, title and description each have one and can be faded separately.
    Engine::EnsureRectTransform(&root)->StretchToParent();
    auto* view = root.AddComponent<PopupWardrobeTutorialView>();
    view->Type = PopupType::Lumora;
    GameObject* dim = FullNode("Background", &root);
    auto* dimImage = dim->AddComponent<Engine::Image>();
    dimImage->color = Color(0.18f, 0.08f, 0.26f, 0.62f);
    view->background = dim->AddComponent<Engine::CanvasGroup>();
    Engine::Image* title = Box("Title", &root, {0, 40}, {620, 150}, kPanel);
    ApplySkin(title, "Panel");
    // Title, description and hand let taps through, so a tap on them reaches whatever lies
    // beneath, just as a tap beside them does.
    title->raycastTarget = false;
    LocalizedLabel("Text", title->gameObject(), {0, 0}, {560, 110}, "wardrobe_tutorial_title", 46)->Text()->raycastTarget = false;
    view->titleGroup = title->gameObject()->AddComponent<Engine::CanvasGroup>();
    Engine::Image* desc = Box("Desc", &root, {0, 0}, {470, 96}, kPanel);
    ApplySkin(desc, "Panel");
    desc->raycastTarget = false;
    LocalizedLabel("Text", desc->gameObject(), {0, 0}, {430, 80}, "wardrobe_tutorial_desc", 28)->Text()->raycastTarget = false;
    view->descGroup = desc->gameObject()->AddComponent<Engine::CanvasGroup>();
    Engine::Image* hand = Box("TutorialHand", &root, {0, 0}, {76, 76}, Color::White());
    ShowIcon(hand, "Star Pink");
    hand->raycastTarget = false;
    view->tutorialHand = hand->gameObject();
    // Hidden at first and handed to the view, which also gets the looks tab's button through
    // SetButton when the wardrobe popup is built.
    hand->gameObject()->SetActive(false);
    root.SetActive(false);
}

}  // namespace

// The builders above are local to this file, so these members are the way in: registration takes
// their addresses, and a template is built through them.
void PopupLookSaveView::BuildTemplate(GameObject& root) { BuildLookSavePopup(root); }
void PopupCharacterAppearanceSlotDeleteView::BuildTemplate(GameObject& root) { BuildDeletePopup(root); }
void PopupDressingRoomStorageSave::BuildTemplate(GameObject& root) { BuildStorageSavePopup(root); }
void PopupDressingRoomStorageOverwrite::BuildTemplate(GameObject& root) { BuildOverwritePopup(root); }
void PopupWardrobeTutorialView::BuildTemplate(GameObject& root) { BuildTutorialPopup(root); }

// Only stores functions; no object is built until a prefab is instantiated or the scene is loaded.
// It has to run before the scene is opened, because BuildWardrobeScene instantiates the delete and
// tutorial templates by these paths.
void RegisterWardrobeScene() {
    Engine::Resources::RegisterPrefab(PopupLookSaveView::TemplatePath, PopupLookSaveView::BuildTemplate);
    Engine::Resources::RegisterPrefab(PopupCharacterAppearanceSlotDeleteView::TemplatePath,
                                      PopupCharacterAppearanceSlotDeleteView::BuildTemplate);
    Engine::Resources::RegisterPrefab(PopupDressingRoomStorageSave::TemplatePath, PopupDressingRoomStorageSave::BuildTemplate);
    Engine::Resources::RegisterPrefab(PopupDressingRoomStorageOverwrite::TemplatePath,
                                      PopupDressingRoomStorageOverwrite::BuildTemplate);
    Engine::Resources::RegisterPrefab(PopupWardrobeTutorialView::TemplatePath, PopupWardrobeTutorialView::BuildTemplate);
    Engine::SceneManager::RegisterScene("Wardrobe", BuildWardrobeScene);
}

}  // namespace Project::App
