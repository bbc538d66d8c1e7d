#pragma once
// A backend picture by image id, as a downloadable: from the image cache when
// it is there, otherwise the backend gives its URL and it is downloaded (and
// cached). SpriteWebItem also makes a sprite of it for UI images.
//
// Only the id and whether it is a posted picture are saved with the records
// that hold one ("ID", "POST"); everything else lives at run time.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Downloadable.h"
#include "core/IDisposable.h"

namespace Engine {
class Texture2D;
class Sprite;
}  // namespace Engine

namespace Project::Utils {

using App::DownloadStatus;

class TextureWebItem : public App::IDownloadableOf<std::shared_ptr<Engine::Texture2D>>, public App::IDisposable {
public:
    using Texture = std::shared_ptr<Engine::Texture2D>;
    using TextureCallback = std::function<void(DownloadStatus, Texture)>;

    static constexpr bool JsonOptIn = true;

    TextureWebItem() = default;
    TextureWebItem(int id, bool usePost) : ID(id), UsePost(usePost) {}
    // Copies carry the saved fields and the known URL; a load in flight stays with its item.
    TextureWebItem(const TextureWebItem& o) : ID(o.ID), UsePost(o.UsePost), url(o.url) {}
    TextureWebItem& operator=(const TextureWebItem& o) {
        ID = o.ID;
        UsePost = o.UsePost;
        url = o.url;
        return *this;
    }
    ~TextureWebItem() override = default;

    int ID = 0;
    bool UsePost = false;
    std::string url;

    // Each callback runs once, at the next completion (at once after a success).
    void Load(TextureCallback onComplete) override;
    Texture Result() const override { return result; }
    DownloadStatus Status() const override { return status; }
    std::any ResultBase() const override { return result; }
    void LoadBase(BaseCallback onComplete) override;
    void Dispose() override { Unload(); }
    float Progress() const override { return progress; }
    virtual void LoadComplete(Texture texture, DownloadStatus status);
    virtual void Unload();

    // Whether the image cache holds this picture.
    bool IsCached() const;
    // The image cache's key of this picture.
    std::string CacheKey() const;

    template <class V>
    static void JsonMembers(V& v) {
        v.Marked("ID", &TextureWebItem::ID);
        v.Marked("POST", &TextureWebItem::UsePost);
    }

protected:
    void CommonLoad();
    void Download();

    float progress = 0.0f;
    Texture result;
    DownloadStatus status = DownloadStatus::None;
    std::vector<BaseCallback> onComplete;
    std::vector<TextureCallback> onTextureWebItemComplete;
    // Callbacks handed to the cache and the web hold this weakly, so an item
    // dropped while it loads is never touched again.
    std::shared_ptr<TextureWebItem*> self_ = std::make_shared<TextureWebItem*>(this);
};

class SpriteWebItem : public TextureWebItem {
public:
    using SpritePtr = std::shared_ptr<Engine::Sprite>;
    using SpriteCallback = std::function<void(DownloadStatus, SpritePtr)>;

    SpriteWebItem() = default;
    SpriteWebItem(int id, bool usePost) : TextureWebItem(id, usePost) {}

    // At most 0.9 of the download until the load ends, then 1.
    float Progress() const override;
    void LoadComplete(Texture texture, DownloadStatus status) override;
    void Unload() override;

    using TextureWebItem::Load;
    void Load(SpriteCallback onComplete);
    SpritePtr SpriteResult() const { return sprite; }

protected:
    SpritePtr sprite;
    // Waiting sprite callbacks (the untyped ones are TextureWebItem::onComplete).
    std::vector<SpriteCallback> onComplete;
};

}  // namespace Project::Utils
