#pragma once
// A downloaded find-the-differences set: its difficulty data and differences
// from the backend's "data" text, and three backend pictures (the thumbnail,
// shown on both pictures while they load, and the two full pictures). As a
// downloadable it fetches all three; it is also what the saved copy keeps.
#include <memory>
#include <tuple>

#include "backend/TextureWebItem.h"
#include "core/DownloadableList.h"
#include "core/IDisposable.h"
#include "picturegames/finddifferences/FindDifferencesBasePreset.h"

namespace Project::App {

class FindDifferencesWebPreset
    : public FindDifferencesBasePreset,
      public IDownloadableOf<std::tuple<std::shared_ptr<Utils::SpriteWebItem>, std::shared_ptr<Utils::SpriteWebItem>,
                                        std::shared_ptr<Utils::SpriteWebItem>>>,
      public IDisposable {
public:
    using Picture = std::shared_ptr<Utils::SpriteWebItem>;
    using Triple = std::tuple<Picture, Picture, Picture>;

    Picture Preview, Image1, Image2;

    FindDifferencesWebPreset() = default;
    FindDifferencesWebPreset(const FindDifferencesWebPreset&) = delete;
    FindDifferencesWebPreset& operator=(const FindDifferencesWebPreset&) = delete;

    // The three pictures by backend id; a cached thumbnail starts loading at once.
    void Init(int previewID, int picture1ID, int picture2ID);
    // The three pictures as one download (after Init, or after the saved copy was read).
    void FillDownloadableList();
    bool IsCached() const;

    void Load(Callback onComplete) override;
    void LoadBase(BaseCallback onComplete) override;
    Triple Result() const override { return {Preview, Image1, Image2}; }
    std::any ResultBase() const override { return Result(); }
    float Progress() const override { return downloadableList ? downloadableList->Progress() : 0; }
    DownloadStatus Status() const override { return status; }

    SpritePtr GetPreview1() override;
    SpritePtr GetPreview2() override { return GetPreview1(); }
    void GetImage1(SpriteCallback callback) override { LoadPicture(Image1, std::move(callback)); }
    void GetImage2(SpriteCallback callback) override { LoadPicture(Image2, std::move(callback)); }
    void ReleaseImages() override;
    void Dispose() override;

    template <class V>
    static void JsonMembers(V& v) {
        FindDifferencesBasePreset::JsonMembers(v);
        v.Member("Preview", &FindDifferencesWebPreset::Preview);
        v.Member("Image1", &FindDifferencesWebPreset::Image1);
        v.Member("Image2", &FindDifferencesWebPreset::Image2);
    }

private:
    void Start();
    void Complete(DownloadStatus s);
    static void LoadPicture(const Picture& picture, SpriteCallback callback);

    DownloadStatus status = DownloadStatus::None;
    std::vector<BaseCallback> onCompleteBase;
    std::vector<Callback> onComplete;
    std::unique_ptr<DownloadableList<Picture>> downloadableList = std::make_unique<DownloadableList<Picture>>();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Project::App
