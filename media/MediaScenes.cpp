/*
 * Builds the Computer and Music scenes in code and registers them, together with the photo popup
 * templates and one component factory. Each scene builder creates a canvas, adds a view and its
 * controller to one node, links them through _view, then fills the view's references with the
 * nodes it makes. Buttons capture a Ref to their controller and resolve it at press time, so a
 * press does nothing once the Ref yields null. Both scenes share the tile, row, scroll, player and
 * popup builders; the player and the popups go on canvases of their own.
 */
#include "media/MediaScenes.h"

#include <string>
#include <tuple>

#include "core/menus/MenuUi.h"
#include "core/popups/PopupDisconnectView.h"
#include "core/popups/PopupManager.h"
#include "core/popups/PopupYesNoView.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/model/Template.h"
#include "engine/video/VideoPlayer.h"
#include "media/PhotoPopups.h"
#include "media/computer/BallController.h"
#include "media/computer/CinemaController.h"
#include "core/widgets/ToggleButton.h"
#include "media/computer/ComputerController.h"
#include "media/computer/FandomController.h"
#include "media/computer/NewsController.h"
#include "media/computer/WikiController.h"
#include "media/computer/MusicVideosController.h"
#include "media/video/PauseIcon.h"
#include "media/video/PlayerControlsLayout.h"
#include "media/video/SimplePlayer.h"
#include "media/video/VideoProgressBar.h"

namespace Project::App {

using namespace MenuUi;
using Engine::GameObject;
using Engine::Ref;
using Engine::Vector2;

namespace {

const Engine::Color kScreenDark{0.13f, 0.08f, 0.2f, 1.0f};
const Engine::Color kOverlay{0.2f, 0.12f, 0.3f, 0.85f};
const Engine::Color kWhite{1, 1, 1, 1};
// The size of one video tile and the gap between two. A row advances 348 units per tile, 300 of
// width plus 48 of spacing, so after the row's left padding of 24 the third tile starts at 720.
constexpr float kTileWidth = 300, kTileHeight = 330, kTileSpacing = 48;

// Shortcut to a node's RectTransform. The callers dereference the result or store it without a
// check, so pass only nodes that have one.
Engine::RectTransform* RT(GameObject* go) { return go->GetComponent<Engine::RectTransform>(); }

// A small round button with a text glyph (the player's controls).
Engine::Button* Glyph(const char* name, GameObject* parent, Vector2 pos, Vector2 size, const std::string& glyph,
                      std::function<void()> onClick) {
    // The button's own caption stays empty and the glyph is a separate label as large as the
    // button. Its font is 45 percent of the height, cut to a whole number: a height of 80 gives
    // 36, and 84 gives 37.
    auto* b = MakeButton(name, parent, pos, size, kButton, "", std::move(onClick));
    Label("Glyph", b->gameObject(), {0, 0}, size, glyph, static_cast<int>(size.y * 0.45f), kWhite);
    return b;
}

// The full-screen player: the picture fitted into the window, the overlay
// with Back, play/pause, the skips, the seek bar, the times, aspect and volume.
SimplePlayer* BuildPlayer(GameObject* root) {
    // The zero size does not matter here, since stretching to the parent replaces it. The black
    // box is made before the player node, so it lies behind the picture and the controls.
    Box("Black", root, {0, 0}, {0, 0}, Engine::Color{0, 0, 0, 1})->GetComponent<Engine::RectTransform>()->StretchToParent();
    GameObject* playerGo = FullNode("SimplePlayer", root);
    auto* video = playerGo->AddComponent<Engine::VideoPlayer>();
    GameObject* area = FullNode("Screen", playerGo);
    GameObject* pictureGo = Node("Picture", area, {0, 0}, {1280, 720});
    auto* picture = pictureGo->AddComponent<Engine::RawImage>();
    // The video player draws into this RawImage, and SimplePlayer in turn drives the video player,
    // so both links must be set before playback can show anything.
    video->targetImage = Ref<Engine::RawImage>(picture);
    auto* player = playerGo->AddComponent<SimplePlayer>();
    player->videoPlayer = Ref<Engine::VideoPlayer>(video);
    player->autoHideControlsTime = 4;
    // Each control's handler copies this Ref instead of the raw pointer and tests it on every
    // press, so a handler that outlives the player does nothing.
    Ref<SimplePlayer> self(player);

    // The loading dots are a child of the player node and not of the controls overlay, so hiding
    // the overlay leaves them as they are.
    GameObject* loading = Node("Loading", playerGo, {0, 0}, {400, 100});
    Label("Text", loading, {0, 0}, {400, 100}, "...", 64, kWhite);
    player->loadingContent = Ref<GameObject>(loading);

    // Everything the user can press is placed under this node, which is also mainControllerUi, so
    // switching this one object off hides all the controls together.
    GameObject* overlay = FullNode("Controls", playerGo);
    player->mainControllerUi = Ref<GameObject>(overlay);
    auto* back = MakeButton("BtnBack", overlay, {-540, 300}, {180, 70}, kGreen, "menu_back", [self] {
        if (auto* p = self.get()) p->Back();
    });
    player->BackButton = Ref<GameObject>(back->gameObject());

    GameObject* bar = Box("Bottom", overlay, {0, -300}, {1240, 110}, kOverlay)->gameObject();
    GameObject* playPause = Node("PlayPause", bar, {-560, 0}, {80, 80});
    player->playPauseContent = Ref<GameObject>(playPause);
    // The glyph is empty because the Play and Pause labels added below take its place. Both lie on
    // the same button, and PauseIcon receives references to the two.
    auto* pp = Glyph("BtnPlayPause", playPause, {0, 0}, {80, 80}, "", [self] {
        if (auto* p = self.get()) p->PlayPause();
    });
    auto* icon = playPause->AddComponent<PauseIcon>();
    icon->p1 = self;
    icon->playImage = Ref<GameObject>(Label("Play", pp->gameObject(), {4, 0}, {80, 80}, ">", 40, kWhite)->gameObject());
    icon->pauseImage = Ref<GameObject>(Label("Pause", pp->gameObject(), {0, 0}, {80, 80}, "II", 34, kWhite)->gameObject());
    Glyph("BtnBack15", bar, {-460, 0}, {90, 70}, "-15", [self] {
        if (auto* p = self.get()) p->Scroll15Backward();
    });
    Glyph("BtnForward15", bar, {-360, 0}, {90, 70}, "+15", [self] {
        if (auto* p = self.get()) p->Scroll15Forward();
    });
    auto* current = Label("Current", bar, {-250, 0}, {110, 50}, "00:00", 26, kWhite);
    player->currentTimeString = Ref<Engine::Text>(current);
    Box("Track", bar, {60, 0}, {480, 18}, Engine::Color{1, 1, 1, 0.3f});
    // The fill has the same place and size as the track and is made after it, so it covers the
    // track from the left as fillAmount goes from 0 to 1. It starts at 0, matching the 00:00
    // labels.
    auto* fill = Box("Progress", bar, {60, 0}, {480, 18}, kAccent);
    fill->type = Engine::Image::Type::Filled;
    fill->fillMethod = Engine::Image::FillMethod::Horizontal;
    fill->fillAmount = 0;
    player->progress = Ref<Engine::Image>(fill);
    // The seek component sits on the fill image itself, so that image has to keep receiving
    // pointer events. Do not clear its raycastTarget as is done for the purely decorative images.
    auto* seek = fill->gameObject()->AddComponent<VideoProgressBar>();
    seek->smplePlayer = self;
    auto* total = Label("Total", bar, {370, 0}, {110, 50}, "00:00", 26, kWhite);
    player->totalTimeString = Ref<Engine::Text>(total);
    auto* aspect = Glyph("BtnAspect", bar, {470, 0}, {80, 70}, "", [self] {
        if (auto* p = self.get()) p->OnBtnAspect();
    });
    player->FitHOn = Ref<GameObject>(Label("FitHOn", aspect->gameObject(), {0, 0}, {80, 70}, "[ ]", 28, kWhite)->gameObject());
    player->FitHOff = Ref<GameObject>(Label("FitHOff", aspect->gameObject(), {0, 0}, {80, 70}, "[+]", 28, kWhite)->gameObject());
    // Only one of the two aspect labels may show at a time, as they overlap on the button. The
    // start state is FitHOff, drawn as [+].
    player->FitHOn->SetActive(false);
    Glyph("BtnVolume", bar, {560, 0}, {80, 70}, "", [self] {
        if (auto* p = self.get()) p->VolumeSlider();
    });
    // The speaker icon is a sibling of the volume button and not its child. It lies over the
    // button, so it must let presses through, and the tall layout has to move it as an item of its
    // own.
    ShowIcon(Box("Icon", bar, {560, 0}, {50, 50}, kWhite), "Sound")->raycastTarget = false;
    auto* slider = MakeSlider("Volume", overlay, {560, -200}, {260, 40});
    slider->minValue = 0;
    slider->maxValue = 1;
    slider->wholeNumbers = false;
    // The slider starts at full volume without raising onValueChanged. The range is set first, so
    // that 1 is already the upper end when the value arrives.
    slider->SetValueWithoutNotify(1);
    slider->onValueChanged += [self](float) {
        if (auto* p = self.get()) p->Volume();
    };
    RT(slider->gameObject())->sizeDelta = {260, 40};
    player->volumeSlider = Ref<Engine::Slider>(slider);
    // Hidden until asked for: the volume button calls VolumeSlider on the player, while dragging
    // the slider calls Volume.
    slider->gameObject()->SetActive(false);

    // In a tall window: the bar at the bottom in two rows (the times and the
    // seek bar, then the buttons with play/pause in the middle), all larger,
    // Back in the top-left corner.
    auto* layout = playerGo->AddComponent<PlayerControlsLayout>();
    using Place = PlayerControlsLayout::Placement;
    const Vector2 bottom{0.5f, 0}, centre{0.5f, 0.5f};
    layout->Add(back->gameObject(), Place{{0, 1}, {0, 1}, {40, -40}, {}, 1.5f});
    layout->Add(bar, Place{bottom, {0.5f, 0}, {0, 60}, {1200, 340}, 1});
    // Heights of the two rows, measured from the bar's centre. The tall bar is 340 high and so
    // reaches from -170 to 170, which leaves room for the buttons at -70 and the times and seek
    // bar at 90.
    const float buttons = -70, times = 90;
    // Looks a control up by the name it was given when the bar was filled. Renaming a control
    // above without changing the lists below makes this return null, and that null goes on to the
    // layout.
    auto child = [bar](const char* name) {
        Engine::Transform* t = bar->transform().Find(name);
        return t ? t->gameObject() : nullptr;
    };
    // The first entry spells out std::tuple so that the compiler can deduce the element type for
    // the entries written with bare braces. Icon repeats the position and scale of BtnVolume,
    // which keeps the speaker on top of its button.
    for (auto [name, x, scale] : {std::tuple{"PlayPause", 0.0f, 1.7f}, {"BtnBack15", -230.0f, 1.5f},
                                  {"BtnForward15", 230.0f, 1.5f}, {"BtnAspect", -470.0f, 1.5f},
                                  {"BtnVolume", 470.0f, 1.5f}, {"Icon", 470.0f, 1.5f}})
        layout->Add(child(name), Place{centre, centre, {x, buttons}, {}, scale});
    layout->Add(current->gameObject(), Place{centre, centre, {-500, times}, {}, 1.4f});
    layout->Add(total->gameObject(), Place{centre, centre, {500, times}, {}, 1.4f});
    for (const char* name : {"Track", "Progress"})
        layout->Add(child(name), Place{centre, centre, {0, times}, {700, 24}, 1});
    // The slider is a child of the overlay, so it is placed against the window's bottom edge and
    // not against the bar. The bar ends at 60 + 340 = 400, so a centre at 470 puts the slider just
    // above it, at the same x as the volume button.
    layout->Add(slider->gameObject(), Place{bottom, centre, {470, 470}, {}, 1.4f});
    return player;
}

// One video tile: the thumbnail, its title, the badge and the download buttons.
template <class Controller>
CinemaUIItem* MakeTile(GameObject* parent, Ref<Controller> owner) {
    // Works for every controller type that offers OnBtnOpenURL, OnBtnStopDownload,
    // OnBtnDownloadURL and OnBtnDelete taking a CinemaUIItem pointer; another type fails to
    // compile. The tile holds only a Ref to its owner.
    GameObject* go = Node("Item", parent, {0, 0}, {kTileWidth, kTileHeight});
    auto* back = go->AddComponent<Engine::Image>();
    ApplySkin(back, "Panel");
    auto* tile = go->AddComponent<CinemaUIItem>();
    Ref<CinemaUIItem> self(tile);
    // The whole tile is the open button. The loading box, preview and title turn their raycasts
    // off so that a press on them reaches the tile, while the smaller buttons below take their own
    // presses.
    auto* open = go->AddComponent<Engine::Button>();
    open->onClick += [owner, self] {
        if (auto* c = owner.get()) c->OnBtnOpenURL(self.get());
    };
    auto* loading = Box("Loading", go, {0, 50}, {270, 152}, Engine::Color{0.85f, 0.78f, 0.95f, 1});
    Label("Dots", loading->gameObject(), {0, 0}, {270, 152}, "...", 48, kInk)->raycastTarget = false;
    loading->raycastTarget = false;
    tile->Loading = Ref<GameObject>(loading->gameObject());
    // The preview has the same place and size as the loading box and is made later, so while it is
    // active it covers the dots.
    auto* preview = Box("Preview", go, {0, 50}, {270, 152}, kWhite);
    preview->raycastTarget = false;
    tile->Preview = Ref<Engine::Image>(preview);
    auto* title = Label("Title", go, {0, -65}, {280, 70}, "", 22, kSkinInk);
    title->raycastTarget = false;
    tile->Title = Ref<Engine::Text>(title);
    auto* badge = Box("BadgeNew", go, {105, 140}, {96, 40}, kAccent);
    LocalizedLabel("Text", badge->gameObject(), {0, 0}, {96, 40}, "badge_new", 22, kWhite);
    tile->BadgeNew = Ref<GameObject>(badge->gameObject());
    // The stop button sits under the download button: it shows once that one goes.
    auto* stop = Glyph("LoadingButton", go, {0, -130}, {120, 50}, "", [owner, self] {
        if (auto* c = owner.get()) c->OnBtnStopDownload(self.get());
    });
    // The download progress is drawn as a green fill inside the stop button, starting empty. The X
    // label is added after it and therefore stays readable on top of the fill.
    auto* progress = Box("DownloadProgress", stop->gameObject(), {0, 0}, {120, 50}, kGreen);
    progress->type = Engine::Image::Type::Filled;
    progress->fillMethod = Engine::Image::FillMethod::Horizontal;
    progress->fillAmount = 0;
    progress->raycastTarget = false;
    Label("Stop", stop->gameObject(), {0, 0}, {120, 50}, "X", 26, kWhite)->raycastTarget = false;
    tile->DownloadProgress = Ref<Engine::Image>(progress);
    tile->LoadingButton = Ref<GameObject>(stop->gameObject());
    auto* download = Glyph("DownloadButton", go, {0, -130}, {120, 50}, "v", [owner, self] {
        if (auto* c = owner.get()) c->OnBtnDownloadURL(self.get());
    });
    tile->DownloadButton = Ref<GameObject>(download->gameObject());
    // Stop, download and delete share one spot at the tile's bottom, and delete is made last, so
    // it lies on top. What the user sees and can press depends on which of the three objects are
    // active.
    auto* remove = MakeButton("DeleteButton", go, {0, -130}, {120, 50}, Engine::Color{0.9f, 0.4f, 0.5f, 1}, "", [owner, self] {
        if (auto* c = owner.get()) c->OnBtnDelete(self.get());
    });
    ShowIcon(Box("Bin", remove->gameObject(), {0, 0}, {36, 36}, kWhite), "Check")->raycastTarget = false;
    tile->DeleteButton = Ref<GameObject>(remove->gameObject());
    return tile;
}

// A horizontal row of tiles inside the scroll view, anchored at its left edge.
GameObject* MakeRow(const char* name, GameObject* viewport) {
    GameObject* row = Node(name, viewport, {0, 0}, {kTileWidth, kTileHeight});
    auto* rt = RT(row);
    // With both the anchor and the pivot on the left edge at mid height, the row's left end stays
    // put when its width changes, so added tiles extend it to the right.
    rt->anchorMin = rt->anchorMax = {0, 0.5f};
    rt->pivot = {0, 0.5f};
    rt->anchoredPosition = {0, 0};
    auto* layout = row->AddComponent<Engine::HorizontalLayoutGroup>();
    layout->spacing = kTileSpacing;
    layout->padding = {24, 24, 0, 0};
    return row;
}

// Makes a scroll view that moves sideways only and clips its children to its own rectangle. The
// content is left unset: the caller has to assign the row it wants scrolled, as both scenes do
// right after making their rows.
Engine::ScrollRect* MakeScroll(GameObject* parent, Vector2 pos, Vector2 size) {
    GameObject* view = Node("ScrollView", parent, pos, size);
    view->AddComponent<Engine::RectMask2D>();
    auto* scroll = view->AddComponent<Engine::ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;
    return scroll;
}

// Creates the popup canvas with order 50, against 20 for the player and 0 for the screens, so that
// popups can show over a running video. Each scene builder calls this once, at its end.
void BuildPopups() {
    GameObject* canvas = MakeCanvas("PopupCanvas", 50);
    canvas->AddComponent<LumoraPopupManager>();
    // Instantiation goes by template path, so each path must be registered before a scene is
    // built. RegisterMediaScenes does this for the wall photo popup.
    for (const char* path : {PopupYesNoView::TemplatePath, PopupDisconnectView::TemplatePath, PopupWallPhotoView::TemplatePath})
        Engine::Resources::Instantiate(path, canvas);
}

// An app's card: the skinned panel with its title.
GameObject* AppCard(GameObject* parent, const char* name, const std::string& title) {
    // The title argument is a localisation key such as computer_news, not display text. The card
    // comes back active, and each caller switches it off itself.
    GameObject* card = Box(name, parent, {0, -30}, {1060, 560}, kPanel)->gameObject();
    ApplySkin(card->GetComponent<Engine::Image>(), "Panel");
    LocalizedLabel("Title", card, {0, 236}, {700, 60}, title, 40, kSkinInk);
    return card;
}

// The loading dots and the error panel every app shares: a friendly line and
// the error as the server gave it.
void LoadingAndError(GameObject* card, Ref<GameObject>& loading, Ref<GameObject>& error, Ref<Engine::Text>& errorDesc) {
    // The results go out through the three references, which the callers bind to fields of their
    // view, so that the news, fandom and wiki cards are wired alike. The dots are left active and
    // the error panel is hidden.
    GameObject* dots = Node("Loading", card, {0, 0}, {600, 120});
    LocalizedLabel("Text", dots, {0, 0}, {600, 120}, "computer_loading", 40, kSkinInk)->Text()->alignment =
        Engine::TextAnchor::MiddleCenter;
    loading = Ref<GameObject>(dots);
    GameObject* panel = Box("ErrorLoading", card, {0, -10}, {760, 300}, Engine::Color{1, 0.95f, 0.97f, 1})->gameObject();
    ApplySkin(panel->GetComponent<Engine::Image>(), "Panel");
    ShowIcon(Box("Icon", panel, {0, 90}, {80, 80}, kWhite), "Notifications")->raycastTarget = false;
    auto* line = LocalizedLabel("Title", panel, {0, 10}, {700, 60}, "computer_error", 32, kSkinInk)->Text();
    line->alignment = Engine::TextAnchor::MiddleCenter;
    // Starts empty because this line holds the server's own text, while the localised line above
    // it stays fixed.
    auto* desc = Label("ErrorDesc", panel, {0, -80}, {700, 90}, "", 22, Engine::Color{0.55f, 0.3f, 0.45f, 1});
    desc->alignment = Engine::TextAnchor::MiddleCenter;
    errorDesc = Ref<Engine::Text>(desc);
    error = Ref<GameObject>(panel);
    panel->SetActive(false);
}

// A big round arrow for paging.
Engine::Button* PageButton(const char* name, GameObject* parent, Vector2 pos, const char* glyph, std::function<void()> onClick) {
    // The square size makes the glyph's font 37, that is 84 times 0.45 cut to a whole number.
    return Glyph(name, parent, pos, {84, 84}, glyph, std::move(onClick));
}

// Makes a framed picture with two states: the dots, handed back through loading, start active, and
// the returned image starts hidden. Whoever loads the picture has to switch both. The image keeps
// its aspect ratio, so a picture of another shape leaves some of the backing visible.
Engine::Image* PictureFrame(const char* name, GameObject* parent, Vector2 pos, Vector2 size, GameObject*& loading) {
    // The frame is 12 units larger than the picture in each direction, which shows as a border of
    // 6 on every side. A picture of 400 by 300 gets a frame of 412 by 312.
    GameObject* frame = Box(name, parent, pos, {size.x + 12, size.y + 12}, Engine::Color{0.86f, 0.8f, 0.96f, 1})->gameObject();
    Box("Back", frame, {0, 0}, size, Engine::Color{0.9f, 0.85f, 0.97f, 1})->raycastTarget = false;
    loading = Label("LoadindImage", frame, {0, 0}, size, "...", 48, kInk)->gameObject();
    loading->GetComponent<Engine::Text>()->alignment = Engine::TextAnchor::MiddleCenter;
    auto* image = Box("Image", frame, {0, 0}, size, kWhite);
    image->preserveAspect = true;
    image->raycastTarget = false;
    image->gameObject()->SetActive(false);
    return image;
}

// Builds the news card, which shows one news item at a time with two arrows to page. The item
// component sits on Main and receives its picture, loading dots and four text fields here; the
// computer reference is stored in the view.
GameObject* BuildNewsPanel(GameObject* parent, Ref<ComputerController> computer) {
    GameObject* card = AppCard(parent, "News", "computer_news");
    card->SetActive(false);  // it asks for the news each time it shows, not when it is made
    auto* view = card->AddComponent<NewsView>();
    view->ComputerController = computer;
    LoadingAndError(card, view->Loading, view->ErrorLoading, view->ErrorDesc);
    GameObject* main = Node("Main", card, {0, -20}, {1000, 480});
    view->Main = Ref<GameObject>(main);
    auto* item = main->AddComponent<NewsUIItem>();
    view->Item = Ref<NewsUIItem>(item);
    GameObject* loading = nullptr;
    item->Image = Ref<Engine::Image>(PictureFrame("Picture", main, {-250, 20}, {400, 300}, loading));
    item->LoadindImage = Ref<GameObject>(loading);
    auto text = [&](const char* name, Vector2 pos, Vector2 size, int font, Engine::Color color) {
        auto* t = Label(name, main, pos, size, "", font, color);
        t->raycastTarget = false;
        return Ref<Engine::Text>(t);
    };
    item->Date = text("Date", {230, 165}, {480, 30}, 20, Engine::Color{0.55f, 0.4f, 0.7f, 1});
    item->Title = text("Title", {230, 125}, {480, 50}, 32, kSkinInk);
    // Long headlines shrink to fit their box of 480 by 50 instead of running into the description
    // below.
    item->Title->bestFit = true;
    item->Descr = text("Descr", {230, 40}, {480, 110}, 24, kButton);
    item->Text = text("Text", {230, -90}, {480, 150}, 22, kSkinInk);
    Ref<NewsController> self;
    auto* news = card->AddComponent<NewsController>();
    news->_view = Ref<NewsView>(view);
    // This must come before the two page buttons are made. Their handlers copy self at that
    // moment, so a later assignment would leave them holding an empty Ref and the arrows would do
    // nothing.
    self = Ref<NewsController>(news);
    view->PrevItemButton = Ref<GameObject>(PageButton("BtnPrev", card, {-470, -220}, "<", [self] {
        if (auto* c = self.get()) c->OnBtnPrev();
    })->gameObject());
    view->NextItemButton = Ref<GameObject>(PageButton("BtnNext", card, {470, -220}, ">", [self] {
        if (auto* c = self.get()) c->OnBtnNext();
    })->gameObject());
    return card;
}

// Builds the fandom card with two alternative grids in the same place, one for landscape and one
// for portrait pictures. The tiles are made once, four per grid, and are stored by index in the
// view for reuse on each page.
GameObject* BuildFandomPanel(GameObject* parent) {
    GameObject* card = AppCard(parent, "Fandom", "computer_fandom");
    // Switched off before the components are added, so the controller's enabling waits until the
    // card is shown.
    card->SetActive(false);
    auto* view = card->AddComponent<FandomView>();
    auto* fandom = card->AddComponent<FandomController>();
    fandom->_view = Ref<FandomView>(view);
    Ref<FandomController> self(fandom);
    LoadingAndError(card, view->Loading, view->ErrorLoading, view->ErrorDesc);
    // Landscape pictures at 4:3, portrait ones at 3:4, four in a row.
    const struct {
        const char* name;
        Vector2 picture;
        float pictureY, captionY;
        bool horizontal;
    } grids[] = {{"HItemsGrid", {220, 165}, 50, -80, true}, {"VItemsGrid", {150, 200}, 60, -98, false}};
    for (const auto& g : grids) {
        GameObject* grid = Node(g.name, card, {0, -10}, {1000, 400});
        (g.horizontal ? view->HItemsGrid : view->VItemsGrid) = Ref<GameObject>(grid);
        for (int i = 0; i < 4; ++i) {
            // The four tiles are centred at -360, -120, 120 and 360. Each is 230 wide, which
            // leaves a gap of 10 between neighbours.
            GameObject* tileGo = Node("Item", grid, {-360.0f + 240.0f * i, 0}, {230, 330});
            auto* tile = tileGo->AddComponent<FandomUIItem>();
            auto* button = tileGo->AddComponent<Engine::Button>();
            auto* hit = tileGo->AddComponent<Engine::Image>();
            // Fully transparent, yet still a target for raycasts, so the whole tile takes the
            // press, including the space between the picture and its caption.
            hit->color = Engine::Color{1, 1, 1, 0};
            // The index is the slot within a grid, 0 to 3, and both grids send the same numbers.
            // The controller has to combine it with the current page to find the item.
            button->onClick += [self, i] {
                if (auto* c = self.get()) c->OnBtnItem(i);
            };
            GameObject* loading = nullptr;
            tile->Preview = Ref<Engine::Image>(PictureFrame("Picture", tileGo, {0, g.pictureY}, g.picture, loading));
            tile->Loading = Ref<GameObject>(loading);
            auto* caption = Label("TextTitle", tileGo, {0, g.captionY}, {226, 60}, "", 20, kSkinInk);
            caption->alignment = Engine::TextAnchor::UpperCenter;
            caption->raycastTarget = false;
            tile->TextTitle = Ref<Engine::Text>(caption);
            (g.horizontal ? view->UIHItems : view->UIVItems)[static_cast<size_t>(i)] = Ref<FandomUIItem>(tile);
            // Tiles and grids all start hidden, so an empty slot never shows before the controller
            // has filled it.
            tileGo->SetActive(false);
        }
        grid->SetActive(false);
    }
    view->PrevItemButton = Ref<Engine::Button>(PageButton("BtnPrev", card, {-490, 0}, "<", [self] {
        if (auto* c = self.get()) c->OnBtnPrev();
    }));
    view->NextItemButton = Ref<Engine::Button>(PageButton("BtnNext", card, {490, 0}, ">", [self] {
        if (auto* c = self.get()) c->OnBtnNext();
    }));
    return card;
}

// One row of an encyclopedia list: a letter heading or a link.
WikiUIListElement* WikiRow(GameObject* parent, bool link, Ref<WikiController> owner) {
    // Both kinds return the same component with its Title set, but only a link gets a backing, a
    // hit area and a button. Links are 46 high and headings 42, and the list layout keeps these
    // heights as they are.
    GameObject* go = Node(link ? "ListLink" : "ListTitle", parent, {0, 0}, {640, link ? 46.0f : 42.0f});
    auto* row = go->AddComponent<WikiUIListElement>();
    Engine::Text* text = nullptr;
    if (link) {
        Engine::Image* back = Box("Back", go, {0, 0}, {620, 42}, Engine::Color{0.93f, 0.88f, 1, 1});
        back->raycastTarget = false;
        text = Label("Title", go, {20, 0}, {580, 42}, "", 24, kButton);
        // The visible backing ignores raycasts and this transparent image on the row itself takes
        // them, so the full 640 by 46 of the row can be pressed.
        auto* hit = go->AddComponent<Engine::Image>();
        hit->color = Engine::Color{1, 1, 1, 0};
        auto* button = go->AddComponent<Engine::Button>();
        Ref<WikiUIListElement> self(row);
        button->onClick += [owner, self] {
            if (auto* c = owner.get()) c->OnBtnShowArticle(self.get());
        };
    } else {
        text = Label("Title", go, {0, 0}, {620, 42}, "", 30, kAccent);
    }
    text->alignment = Engine::TextAnchor::MiddleLeft;
    text->raycastTarget = false;
    row->Title = Ref<Engine::Text>(text);
    return row;
}

// Builds the encyclopedia card: five section buttons on the left and one scrolling page on the
// right. The page's list rows are not made here; the item receives two factories and makes rows
// with them when it needs some.
GameObject* BuildWikiPanel(GameObject* parent, Ref<ComputerController> computer) {
    GameObject* card = AppCard(parent, "Wiki", "computer_wiki");
    card->SetActive(false);
    auto* view = card->AddComponent<WikiView>();
    auto* wiki = card->AddComponent<WikiController>();
    wiki->_view = Ref<WikiView>(view);
    view->ComputerController = computer;
    Ref<WikiController> self(wiki);
    LoadingAndError(card, view->Loading, view->ErrorLoading, view->ErrorDesc);
    GameObject* main = Node("Main", card, {0, -25}, {1020, 480});
    view->Main = Ref<GameObject>(main);

    // The section buttons down the left side, one toggle group.
    GameObject* sections = Node("SectionButtons", main, {-385, 0}, {230, 470});
    for (int i = 0; i < 5; ++i) {
        // The five buttons stand at 190, 95, 0, -95 and -190. Each is 80 high, so there are 15
        // units between them and the column just fits its height of 470.
        GameObject* go = Node("Section", sections, {0, 190.0f - 95.0f * i}, {220, 80});
        auto* faces = go->AddComponent<Engine::CanvasGroup>();
        (void)faces;
        TabFaces tab = MakeTabFaces(go, {220, 80}, "", 24, false);
        auto* toggle = go->AddComponent<ToggleButton>();
        toggle->isOnState = Ref<GameObject>(tab.on);
        toggle->isOffState = Ref<GameObject>(tab.off);
        auto* hit = go->AddComponent<Engine::Image>();
        hit->color = Engine::Color{1, 1, 1, 0};
        auto* button = go->AddComponent<Engine::Button>();
        auto* section = go->AddComponent<WikiSectionButton>();
        section->Toggle = Ref<ToggleButton>(toggle);
        section->Button = Ref<Engine::Button>(button);
        // The argument makes the search include inactive objects, so the label is found even while
        // the off face is hidden.
        section->Title = Ref<Engine::Text>(tab.off->GetComponentInChildren<Engine::Text>(true));
        Ref<WikiSectionButton> sref(section);
        button->onClick += [self, sref] {
            if (auto* c = self.get()) c->OnBtnShowSection(sref.get());
        };
        view->SectionButtons.emplace_back(section);
    }

    // The page: a vertical scroll of title, short text, picture, text and list.
    GameObject* page = Box("Page", main, {125, 0}, {760, 470}, kWhite)->gameObject();
    page->GetComponent<Engine::Image>()->raycastTarget = true;
    auto* item = page->AddComponent<WikiUIItem>();
    view->MainPage = Ref<WikiUIItem>(item);
    GameObject* viewport = Node("Viewport", page, {0, 0}, {740, 450});
    viewport->AddComponent<Engine::RectMask2D>();
    auto* scroll = viewport->AddComponent<Engine::ScrollRect>();
    scroll->horizontal = false;
    scroll->vertical = true;
    GameObject* content = Node("Content", viewport, {0, 0}, {700, 450});
    auto* crt = RT(content);
    // The content hangs from the top centre of the viewport, so when its height changes it grows
    // downwards and the title stays at the top.
    crt->anchorMin = crt->anchorMax = {0.5f, 1};
    crt->pivot = {0.5f, 1};
    crt->anchoredPosition = {0, 0};
    auto* layout = content->AddComponent<Engine::VerticalLayoutGroup>();
    layout->spacing = 16;
    layout->padding = {10, 10, 10, 16};
    // The layout sets the height of each child from its preferred height, and the fitter below
    // then sizes the content to the sum plus spacing and padding. Long text therefore makes the
    // page longer and scrollable instead of being cut off.
    layout->childControlHeight = true;
    auto* fitter = content->AddComponent<Engine::ContentSizeFitter>();
    fitter->verticalFit = Engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = Ref<Engine::RectTransform>(crt);
    view->ContentRect = Ref<Engine::RectTransform>(crt);
    auto text = [&](const char* name, int font, Engine::Color color) {
        auto* t = Label(name, content, {0, 0}, {680, 40}, "", font, color);
        t->raycastTarget = false;
        t->alignment = Engine::TextAnchor::UpperCenter;  // the layout gives it its height; it reads from the top
        return t;
    };
    item->Title = Ref<Engine::Text>(text("Title", 34, kSkinInk));
    item->ShortDescr = Ref<Engine::Text>(text("ShortDescr", 24, kButton));
    GameObject* pictureRow = Node("PictureRow", content, {0, 0}, {680, 216});
    // A plain node has no preferred height of its own, so without this the row would collapse in
    // the layout. The value is the picture's 204 plus the 12 that PictureFrame adds for the
    // border.
    pictureRow->AddComponent<Engine::LayoutElement>()->preferredHeight = 216;
    GameObject* loading = nullptr;
    item->Image = Ref<Engine::Image>(PictureFrame("Picture", pictureRow, {0, 0}, {272, 204}, loading));
    item->LoadindImage = Ref<GameObject>(loading);
    item->ImageItems.emplace_back(pictureRow);
    item->Descr = Ref<Engine::Text>(text("Descr", 22, kSkinInk));
    GameObject* list = Node("ListElement", content, {0, 0}, {680, 40});
    auto* listLayout = list->AddComponent<Engine::VerticalLayoutGroup>();
    listLayout->spacing = 4;
    // Rows keep the height they were made with. One heading and two links take 42 + 46 + 46 plus
    // two gaps of 4, which is 142.
    listLayout->childControlHeight = false;
    item->ListElement = Ref<GameObject>(list);
    // An inactive parent for list rows that are not in use. It hangs under the page and not under
    // the content, so the layout does not count it and its rows stay hidden.
    GameObject* cache = Node("ListCacheRoot", page, {0, 0}, {10, 10});
    cache->SetActive(false);
    item->ListCacheRoot = Ref<GameObject>(cache);
    // Both factories hold a copy of self, so rows made long after this function has returned still
    // reach the controller.
    item->ListTitle = [self](GameObject* p) { return WikiRow(p, false, self); };
    item->ListLink = [self](GameObject* p) { return WikiRow(p, true, self); };
    list->SetActive(false);
    return card;
}

// Builds the start screen with five app buttons and, under the same controller node, the news,
// fandom, wiki and cinema panels, all hidden at first. The quiz has a button but no panel here,
// only a call to OnShowTest.
void BuildComputerScene(Engine::Scene&) {
    GameObject::Create("Computer");
    GameObject* canvas = MakeCanvas("ComputerCanvas", 0);
    MakeBackdrop(canvas);
    auto* group = canvas->AddComponent<Engine::CanvasGroup>();
    GameObject* controllerGo = FullNode("Computer", canvas);
    auto* view = controllerGo->AddComponent<ComputerView>();
    auto* computer = controllerGo->AddComponent<ComputerController>();
    computer->_view = Ref<ComputerView>(view);
    Ref<ComputerController> self(computer);

    GameObject* start = FullNode("Start", controllerGo);
    view->Start = Ref<GameObject>(start);
    LocalizedLabel("Title", start, {0, 250}, {900, 80}, "computer_title", 52, kSkinInk);
    struct App {
        const char* name;
        const char* key;
        const char* icon;
        Engine::Color color;
        void (ComputerController::*open)();
    };
    const App apps[] = {
        {"BtnCinema", "computer_cinema", "Star", kAccent, &ComputerController::OnShowCinema},
        {"BtnNews", "computer_news", "Notifications", kButton, &ComputerController::OnShowNews},
        {"BtnFandom", "computer_fandom", "Heart", Engine::Color{0.95f, 0.45f, 0.65f, 1}, &ComputerController::OnShowFandom},
        {"BtnWiki", "computer_wiki", "Language", kGreen, &ComputerController::OnShowWiki},
        {"BtnTest", "computer_quiz", "Like", Engine::Color{0.35f, 0.6f, 0.95f, 1}, &ComputerController::OnShowTest},
    };
    for (int i = 0; i < 5; ++i) {
        const App& a = apps[i];
        // Copied out of the table because the handler runs long after the local apps array is
        // gone. Capturing the reference a instead would leave it dangling.
        auto open = a.open;
        // The buttons stand at -460, -230, 0, 230 and 460. With a width of 200 they are 30 apart.
        auto* b = MakeButton(a.name, start, {-460.0f + 230.0f * i, 0}, {200, 220}, a.color, "", [self, open] {
            if (auto* c = self.get()) (c->*open)();
        });
        ShowIcon(Box("Icon", b->gameObject(), {0, 30}, {110, 110}, kWhite), a.icon)->raycastTarget = false;
        LocalizedLabel("Label", b->gameObject(), {0, -70}, {190, 50}, a.key, 28, ButtonInk(ButtonSkinFor(a.color)));
    }

    view->News = Ref<GameObject>(BuildNewsPanel(controllerGo, self));
    view->Fandom = Ref<GameObject>(BuildFandomPanel(controllerGo));
    view->Wiki = Ref<GameObject>(BuildWikiPanel(controllerGo, self));

    // The cinema: three section buttons over one scroll view with a row each.
    GameObject* cinemaGo = FullNode("Cinema", controllerGo);
    auto* cinemaView = cinemaGo->AddComponent<CinemaView>();
    auto* cinema = cinemaGo->AddComponent<CinemaController>();
    cinema->_view = Ref<CinemaView>(cinemaView);
    view->CinemaController = Ref<CinemaController>(cinema);
    Ref<CinemaController> cinemaRef(cinema);
    LocalizedLabel("Title", cinemaGo, {0, 290}, {600, 70}, "computer_cinema", 48, kSkinInk);
    Engine::ScrollRect* scroll = MakeScroll(cinemaGo, {0, -50}, {1240, 420});
    GameObject* rows[3] = {MakeRow("ContentSeries", scroll->gameObject()), MakeRow("ContentBest", scroll->gameObject()),
                           MakeRow("ContentTrailers", scroll->gameObject())};
    cinemaView->ContentSeries = Ref<GameObject>(rows[0]);
    cinemaView->ContentBest = Ref<GameObject>(rows[1]);
    cinemaView->ContentTrailers = Ref<GameObject>(rows[2]);
    // The scroll view can follow only one row at a time. It starts on the series row, the only one
    // left active, which matches the first tab being the gold one.
    scroll->content = Ref<Engine::RectTransform>(RT(rows[0]));
    rows[1]->SetActive(false);
    rows[2]->SetActive(false);
    cinemaView->ScrollView = Ref<Engine::ScrollRect>(scroll);
    cinemaView->MainCanvas = Ref<Engine::CanvasGroup>(group);
    // The view gets a factory instead of a finished tile, so the controller can make as many as
    // its list needs under any row it chooses.
    cinemaView->Item = [cinemaRef](GameObject* parent) { return MakeTile<CinemaController>(parent, cinemaRef); };
    const char* tabs[] = {"cinema_episodes", "cinema_best", "cinema_trailers"};
    std::vector<Ref<Engine::Button>> tabButtons;
    for (int i = 0; i < 3; ++i)
        tabButtons.emplace_back(
            MakeButton(tabs[i], cinemaGo, {-260.0f + 260.0f * i, 200}, {240, 70}, i == 0 ? kAccent : kButton, tabs[i]));
    // A second loop is needed because each handler copies the whole vector of buttons. Were the
    // handlers added while the vector was still being filled, the first one would hold a single
    // button and index past its end when recolouring.
    for (int i = 0; i < 3; ++i) {
        // The pressed section's button turns gold, the others purple.
        tabButtons[static_cast<size_t>(i)]->onClick += [cinemaRef, i, tabButtons] {
            auto* c = cinemaRef.get();
            if (!c) return;
            if (i == 0) c->OnBtnSeries(nullptr);
            if (i == 1) c->OnBtnBest(nullptr);
            if (i == 2) c->OnBtnTrailers(nullptr);
            // Reskins all three buttons on every press, so exactly one is gold whichever was
            // pressed before. Pressing the current tab again gives the same colours.
            for (int k = 0; k < 3; ++k)
                if (auto* b = tabButtons[static_cast<size_t>(k)].get()) SkinButton(b, ButtonSkinFor(k == i ? kAccent : kButton));
        };
    }
    cinemaGo->SetActive(false);

    // One Back button serves the start screen and all the apps. It is made after the panels, so it
    // lies above whichever one is open, and the controller decides what going back means.
    auto* back = MakeButton("BtnBack", controllerGo, {-540, 300}, {180, 70}, kGreen, "menu_back", [self] {
        if (auto* c = self.get()) c->OnBtnBack();
    });
    view->Back = Ref<GameObject>(back->gameObject());

    // The player has its own canvas with a higher order than the screen's, so it covers the whole
    // scene including the Back button. Its root stays hidden until a video is opened.
    GameObject* playerCanvas = MakeCanvas("PlayerCanvas", 20);
    GameObject* playerRoot = FullNode("PlayerRoot", playerCanvas);
    cinemaView->SimplePlayer = Ref<SimplePlayer>(BuildPlayer(playerRoot));
    cinemaView->PlayerRoot = Ref<GameObject>(playerRoot);
    playerRoot->SetActive(false);
    BuildPopups();
}

// The same construction as the cinema with a single row and no tabs, so the scroll content is set
// once. The view and controller share the root node, and Back is made directly under it.
void BuildMusicScene(Engine::Scene&) {
    GameObject::Create("Music");
    GameObject* canvas = MakeCanvas("MusicCanvas", 0);
    MakeBackdrop(canvas);
    auto* group = canvas->AddComponent<Engine::CanvasGroup>();
    GameObject* root = FullNode("MusicVideos", canvas);
    auto* view = root->AddComponent<MusicVideosView>();
    auto* music = root->AddComponent<MusicVideosController>();
    music->_view = Ref<MusicVideosView>(view);
    Ref<MusicVideosController> self(music);
    LocalizedLabel("Title", root, {0, 250}, {800, 80}, "music_title", 52, kSkinInk);
    Engine::ScrollRect* scroll = MakeScroll(root, {0, -40}, {1240, 420});
    GameObject* row = MakeRow("ContentRoot", scroll->gameObject());
    scroll->content = Ref<Engine::RectTransform>(RT(row));
    view->ScrollView = Ref<Engine::ScrollRect>(scroll);
    view->ContentRoot = Ref<GameObject>(row);
    view->MainCanvas = Ref<Engine::CanvasGroup>(group);
    // Uses the same tile builder as the cinema; only the controller type differs, so presses on
    // these tiles go to the music controller.
    view->Item = [self](GameObject* parent) { return MakeTile<MusicVideosController>(parent, self); };
    MakeButton("BtnBack", root, {-540, 300}, {180, 70}, kGreen, "menu_back", [self] {
        if (auto* c = self.get()) c->OnBtnBack();
    });
    GameObject* playerCanvas = MakeCanvas("PlayerCanvas", 20);
    GameObject* playerRoot = FullNode("PlayerRoot", playerCanvas);
    view->SimplePlayer = Ref<SimplePlayer>(BuildPlayer(playerRoot));
    view->PlayerRoot = Ref<GameObject>(playerRoot);
    playerRoot->SetActive(false);
    BuildPopups();
}

}  // namespace

// Hands over the builder functions without building anything. It has to run before either scene is
// loaded and before any of the four photo popups is instantiated by its path.
void RegisterMediaScenes() {
    Engine::SceneManager::RegisterScene("Computer", BuildComputerScene);
    Engine::SceneManager::RegisterScene("Music", BuildMusicScene);
    // Every room carries the new-episode ball's list keeper.
    Engine::ComponentFactories::Register<BallController>(
        "BallController", [](BallController& b, const Engine::TemplateJson& f, const Engine::TemplateContext& ctx) {
            // The template names its ball object in the field Ball, and the context turns that
            // entry into the reference the component keeps.
            b.Ball = ctx.ResolveField(f, "Ball");
        });
    // The photo popups are templates that the menus and the salon place.
    Engine::Resources::RegisterPrefab(PopupPhotoJustTakenView::TemplatePath, PopupPhotoJustTakenView::BuildTemplate);
    Engine::Resources::RegisterPrefab(PopupPhotoDeleteView::TemplatePath, PopupPhotoDeleteView::BuildTemplate);
    Engine::Resources::RegisterPrefab(PopupScreenLimitView::TemplatePath, PopupScreenLimitView::BuildTemplate);
    // BuildPopups instantiates this one by the same TemplatePath, so both scenes depend on this
    // registration.
    Engine::Resources::RegisterPrefab(PopupWallPhotoView::TemplatePath, PopupWallPhotoView::BuildTemplate);
}

}  // namespace Project::App
