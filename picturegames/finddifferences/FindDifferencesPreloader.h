#pragma once
// Fetches the downloaded find-the-differences sets while their scene loads:
// the backend's "MinigameDifferences" list becomes FindDifferencesWebPreset
// sets, kept as the saved copy, and the thumbnails of the first sets (and the
// pictures of a set a quick-play goal is about to open) are preloaded. Without
// the backend, or when nothing came within 8 s, the saved copy stands in.
#include <memory>
#include <vector>

#include "backend/BackendRecords.h"
#include "core/DownloadableList.h"
#include "core/Preloader.h"
#include "picturegames/finddifferences/FindDifferencesWebPreset.h"

namespace Project::App {

class FindDifferencesPreloader
    : public PreloaderOf<std::vector<std::shared_ptr<FindDifferencesWebPreset>>> {
public:
    using Sets = std::vector<std::shared_ptr<FindDifferencesWebPreset>>;
    // Local sets before the downloaded ones in the menu; a goal's level minus this is a downloaded set.
    static constexpr int indexStart = 5;
    static constexpr float GuardSeconds = 8;

    using PreloaderOf::Load;
    float Progress() const override;
    Sets Result() const override { return items; }
    std::any ResultBase() const override { return items; }

    // One list item as a set, or null when it is not usable (logged).
    static std::shared_ptr<FindDifferencesWebPreset> MakeSet(const Utils::GamesItem& item);
    // The three picture ids of an item's images, in the map's order: thumbnail, picture 1, picture 2.
    static void ReadImageIds(const Utils::GamesItem& item, int& preview, int& picture1, int& picture2);

    Sets items;

protected:
    void Load() override;
    void LoadComplete(DownloadStatus s) override;
    void OnDestroy() override;

private:
    void OnList(std::vector<Utils::GamesItem> list);
    static Engine::Routine Guard(Engine::Ref<FindDifferencesPreloader> self, int run);

    std::unique_ptr<DownloadableList<std::shared_ptr<IDownloadable>>> downloadableList =
        std::make_unique<DownloadableList<std::shared_ptr<IDownloadable>>>();
    int run_ = 0;  // a reply of an earlier run (after the guard fired) is dropped
};

}  // namespace Project::App
