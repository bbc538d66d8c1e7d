/*
 * Turns a room's wall node into a view and a controller, then fills its frames from the backend. A
 * request, delayed after enabling or forced by a language change, yields entries that are split by
 * shape and matched to frames by position. Each frame is filled with its entry before its
 * thumbnail is fetched, so a late download can be checked against what the frame holds by then.
 * Callbacks hold Refs and check them, because the wall may be gone when an answer comes.
 */
#include "world/WallController.h"

#include <algorithm>

#include "backend/LumoraWebRequest.h"
#include "backend/WWWUtils.h"
#include "core/Localization.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "media/PhotoPopups.h"

namespace Project::App {

void WallView::CollectFrames() {
    // Emptied first so that collecting again doesn't list a frame twice.
    WallHSceneItems.clear();
    WallVSceneItems.clear();
    for (auto& child : gameObject()->children()) {
        auto* frame = child->GetComponent<WallSceneItem>();
        if (!frame) continue;
        // A renderer set beforehand wins, as WireRoom does with the picture child; only a frame
        // without one falls back to the renderer on its own object.
        if (!frame->Renderer) frame->Renderer = Engine::Ref<Engine::Renderer>(frame->GetComponent<Engine::Renderer>());
        // RemoveThumbnail puts this texture back, so it has to be read before any thumbnail is
        // shown; collecting later would take a thumbnail for the frame's own picture.
        if (Engine::Renderer* r = frame->Renderer.get())
            if (auto material = r->sharedMaterial()) frame->defaultTexture = material->mainTexture();
        (frame->Horizontal ? WallHSceneItems : WallVSceneItems).emplace_back(frame);
    }
}

WallController* WallController::WireRoom(Engine::GameObject* room) {
    Engine::Transform* wall = room ? room->transform().Find("Props/PhotoWall") : nullptr;
    if (!wall) return nullptr;
    Engine::GameObject* go = wall->gameObject();
    for (auto& child : go->children()) {
        const std::string& name = child->name();
        // rfind with position 0 is a prefix test: "Frame H1" becomes a landscape frame, "Frame V1"
        // a portrait one, and a child without the "Frame " prefix is passed over.
        if (name.rfind("Frame ", 0) != 0) continue;
        auto* frame = child->AddComponent<WallSceneItem>();
        frame->Horizontal = name.rfind("Frame H", 0) == 0;
        // The picture is the frame's child with a renderer (the frame itself is its border).
        for (auto& part : child->children())
            if (auto* r = part->GetComponent<Engine::Renderer>()) {
                frame->Renderer = Engine::Ref<Engine::Renderer>(r);
                break;
            }
    }
    auto* view = go->AddComponent<WallView>();
    // Must follow the loop above: it sorts the frames by Horizontal and reads the default texture
    // through Renderer, both of which are set there.
    view->CollectFrames();
    auto* controller = go->AddComponent<WallController>();
    controller->_view = Engine::Ref<WallView>(view);
    return controller;
}

void WallController::_OnEnable() {
    StartCoroutine(LoadLater(Engine::Ref<WallController>(this)));
    Engine::Ref<WallController> self(this);
    languageListener_ = Localization::Instance()->OnChangeLanguage.Add([self](std::string locale) {
        if (auto* s = self.get()) s->OnChangeLanguage(locale);
    });
}

void WallController::_OnDisable() {
    // The id belongs to the Localization instance, so removal is skipped when that is already
    // gone, as can happen at shutdown. Zeroing the id afterwards keeps a second disable from
    // removing it again.
    if (languageListener_ && Localization::IsAlive()) Localization::Instance()->OnChangeLanguage.Remove(languageListener_);
    languageListener_ = 0;
}

Engine::Routine WallController::LoadLater(Engine::Ref<WallController> self) {
    // The coroutine is static and carries a Ref instead of this, so the controller is looked up
    // again once the wait is over.
    co_await Engine::WaitForSeconds(LoadDelay);
    if (auto* s = self.get()) s->Request(false);
}

void WallController::Request(bool force) {
    Engine::Ref<WallController> self(this);
    Utils::LumoraWebRequest::Instance()->GetGameById(
        ContentId,
        [self](std::vector<Utils::GamesItem> items) {
            if (auto* s = self.get()) s->onSuccess(std::move(items));
        },
        [self](const std::string& error) {
            if (auto* s = self.get()) s->onError(error);
        },
        force);
}

void WallController::OnChangeLanguage(const std::string&) {
    // Old thumbnails go before the new request, so the frames show their own pictures while the
    // answer is awaited, and keep them if it fails.
    ClearAllImages();
    Request(true);
}

void WallController::onSuccess(std::vector<Utils::GamesItem> items) {
    // Each answer replaces the lists whole; appending would shift the positions by which entries
    // find their frames.
    HItems.clear();
    VItems.clear();
    for (auto& item : items) {
        if (!item.showroom) continue;  // the computer's fan-art wall shows the others
        (item.horizontal ? HItems : VItems).push_back(std::move(item));
    }
    DownloadThumbnails(WallSectionType::Horizontal, HItems);
    DownloadThumbnails(WallSectionType::Vertical, VItems);
}

void WallController::onError(const std::string& error) {
    Engine::Log::Warning("error = " + error);
    Engine::Log::Warning("Loading error: " + error);
}

std::vector<WallSceneItem*> WallController::GetWallItemsByType(WallSectionType type) const {
    std::vector<WallSceneItem*> frames;
    WallView* v = View();
    if (!v || type == WallSectionType::None) return frames;
    // Refs whose frame no longer exists are skipped, so a position in the result can differ from
    // the one in the view's list.
    for (auto& ref : type == WallSectionType::Horizontal ? v->WallHSceneItems : v->WallVSceneItems)
        if (auto* f = ref.get()) frames.push_back(f);
    return frames;
}

void WallController::DownloadThumbnails(WallSectionType type, const std::vector<Utils::GamesItem>& items) {
    std::vector<WallSceneItem*> frames = GetWallItemsByType(type);
    // The shorter list decides: 5 entries for 3 frames fill three and drop two, while 2 entries
    // leave the third frame as it is.
    const size_t count = std::min(items.size(), frames.size());
    for (size_t i = 0; i < count; ++i) {
        WallSceneItem* frame = frames[i];
        frame->Fill(this, items[i], static_cast<int>(i));
        // Fill makes a new ImageItem each time, so this pointer identifies this particular
        // filling. If the frame is filled again before the download ends, the pointers differ and
        // the late texture is dropped, even when both entries have the same URL.
        std::shared_ptr<Utils::GamesImageItem> entry = frame->ImageItem;
        Engine::Ref<WallSceneItem> target(frame);
        auto download = [entry, target] {
            Utils::WWWUtils::Instance()->InitializeTextureMultiDowload(
                entry->thumbnailUrl, std::to_string(entry->thumbnailID), false,
                [target, entry](std::shared_ptr<Engine::Texture2D> texture) {
                    // Only into a frame that still holds this entry.
                    auto* f = target.get();
                    if (f && texture && f->ImageItem == entry) f->ShowThumbnail(std::move(texture));
                },
                [] { Engine::Log::Warning("Error Image Download"); }, nullptr);
        };
        WithImageUrl(entry, true, download);
    }
}

void WallController::ClearAllImages() {
    for (WallSectionType type : {WallSectionType::Horizontal, WallSectionType::Vertical})
        for (WallSceneItem* frame : GetWallItemsByType(type))
            if (frame->Filled) {
                frame->RemoveThumbnail();
                // The large picture belongs to the old entry too; left in place, StartMiniGame
                // would hand it to the popup along with the next entry's texts.
                frame->imageSprite = nullptr;
            }
}

}  // namespace Project::App
