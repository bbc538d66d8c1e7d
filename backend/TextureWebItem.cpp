/*
 * Loads a picture by its ID, from the cache if it is there and otherwise over the network, and
 * tells the waiting callbacks how it ended. Load and LoadBase queue a callback and enter
 * CommonLoad; cache, download and address request all end in LoadComplete, which stores the result
 * before it calls anyone. The sprite variant builds a sprite from the texture on the way. Requests
 * hold only a weak reference to the item, so an answer that comes after its end is dropped.
 */
#include "backend/TextureWebItem.h"

#include "core/AssetRef.h"

#include "backend/LumoraWebRequest.h"
#include "backend/WWWUtils.h"
#include "core/CacheController.h"
#include "engine/Resources.h"
#include "engine/render/Texture.h"

namespace Project::Utils {

// ID and UsePost together identify a picture. The cache lookups and the download pass the same
// pair, so a change must be made in all of them.
std::string TextureWebItem::CacheKey() const { return App::CacheController::CacheKey(std::to_string(ID), UsePost); }

bool TextureWebItem::IsCached() const {
    return App::CacheController::Instance()->IsTextureCached(std::to_string(ID), UsePost);
}

void TextureWebItem::Load(TextureCallback cb) {
    if (cb) onTextureWebItemComplete.push_back(std::move(cb));
    CommonLoad();
}

void TextureWebItem::LoadBase(BaseCallback cb) {
    if (cb) TextureWebItem::onComplete.push_back(std::move(cb));
    CommonLoad();
}

// A call during a load only leaves its callback in the queue. After a success the kept result is
// delivered at once, before Load returns; after an error or an Unload the load starts anew.
void TextureWebItem::CommonLoad() {
    if (status == DownloadStatus::InProgress) return;
    if (status == DownloadStatus::Success) {
        LoadComplete(result, DownloadStatus::Success);
        return;
    }
    status = DownloadStatus::InProgress;
    progress = 0.0f;
    std::weak_ptr<TextureWebItem*> weak = self_;

    if (IsCached()) {
        auto done = [weak](Texture texture) {
            if (auto s = weak.lock()) (*s)->LoadComplete(texture, DownloadStatus::Success);
        };
        // A cached file that no longer reads is fetched again.
        auto broken = [weak] {
            if (auto s = weak.lock()) (*s)->Download();
        };
        auto moved = [weak](float p) {
            if (auto s = weak.lock()) (*s)->progress = p;
        };
        App::CacheController::Instance()->GetTexture(std::to_string(ID), UsePost, done, broken, moved);
        return;
    }
    Download();
}

// Runs in up to two passes: without an address it asks the backend for one, stores it and calls
// itself again. The address is kept, so a later download skips the request.
void TextureWebItem::Download() {
    std::weak_ptr<TextureWebItem*> weak = self_;
    if (!url.empty()) {
        auto done = [weak](Texture texture) {
            if (auto s = weak.lock()) (*s)->LoadComplete(texture, DownloadStatus::Success);
        };
        auto failed = [weak] {
            if (auto s = weak.lock()) (*s)->LoadComplete(nullptr, DownloadStatus::Error);
        };
        auto moved = [weak](float p) {
            if (auto s = weak.lock()) (*s)->progress = p;
        };
        WWWUtils::Instance()->InitializeTextureMultiDowload(url, std::to_string(ID), UsePost, done, failed, moved);
        return;
    }
    auto gotUrl = [weak](std::string address) {
        auto s = weak.lock();
        if (!s) return;
        (*s)->url = address;
        // An empty address has to end as an error here, since another Download would just ask for
        // it again.
        if (address.empty()) (*s)->LoadComplete(nullptr, DownloadStatus::Error);
        else (*s)->Download();
    };
    auto noUrl = [weak](const std::string&) {
        if (auto s = weak.lock()) (*s)->LoadComplete(nullptr, DownloadStatus::Error);
    };
    auto* backend = LumoraWebRequest::Instance();
    if (UsePost) backend->GetPostImageUrl(ID, gotUrl, noUrl);
    else backend->GetImageUrl(ID, gotUrl, noUrl);
}

void TextureWebItem::LoadComplete(Texture texture, DownloadStatus s) {
    result = std::move(texture);
    progress = 1.0f;
    status = s;
    // Taken first: a callback may start the next load.
    auto untyped = std::move(onComplete);
    onComplete.clear();
    for (auto& cb : untyped) cb(status, result);
    auto typed = std::move(onTextureWebItemComplete);
    onTextureWebItemComplete.clear();
    // If an earlier callback calls Load after a success, the nested LoadComplete has already
    // served this list and left it empty, so no callback runs twice.
    for (auto& cb : typed) cb(status, result);
}

void TextureWebItem::Unload() {
    status = DownloadStatus::None;
    result = nullptr;
    if (App::CacheController::IsAlive()) App::CacheController::Instance()->UnloadTexture(CacheKey());
    // Many unloads in one frame become one engine-wide unload.
    if (App::AssetRefLoader::IsAlive()) App::AssetRefLoader::Instance()->UnloadUnusedAssets();
}

// A running load shows at most 0.9, for example 0.45 at half way; 1 appears only once it has
// ended, with or without success.
float SpriteWebItem::Progress() const {
    if (status == DownloadStatus::Success || status == DownloadStatus::Error) return 1.0f;
    return 0.9f * progress;
}

void SpriteWebItem::Load(SpriteCallback cb) {
    if (cb) onComplete.push_back(std::move(cb));
    CommonLoad();
}

void SpriteWebItem::LoadComplete(Texture texture, DownloadStatus s) {
    // An existing sprite is kept on repeated loads and replaced only when it has lost its texture.
    // It is made before the base call, so callbacks run there already find it.
    if (texture && (!sprite || !sprite->texture)) {
        sprite = Engine::Sprite::Create(texture,
                                        Engine::Rect(0, 0, static_cast<float>(texture->width()),
                                                     static_cast<float>(texture->height())),
                                        {0.5f, 0.5f}, 100.0f);
    }
    TextureWebItem::LoadComplete(std::move(texture), s);
    auto sprites = std::move(onComplete);
    onComplete.clear();
    for (auto& cb : sprites) cb(status, sprite);
}

void SpriteWebItem::Unload() {
    sprite = nullptr;
    TextureWebItem::Unload();
}

}  // namespace Project::Utils
