#pragma once
// Offline copy of the media content lists ("VideoImages"), shown when the
// backend cannot be reached.
#include <vector>

#include "backend/BackendRecords.h"
#include "core/prefs/BasePrefs.h"

namespace Project::App {

class MovesImagesPrefs : public Prefs<MovesImagesPrefs> {
public:
    PREFS_DESTRUCTOR(MovesImagesPrefs);
    std::vector<Utils::URLItem> ImageItems;
    std::vector<Utils::URLItem> VideoItems;
    std::vector<Utils::ProgressItem> ProgressItems;
    std::vector<Utils::MoviesContentItem> LastSeriesItems;
    std::vector<Utils::MoviesContentItem> LastBestItems;
    std::vector<Utils::MoviesContentItem> LastTrailersItems;
    std::vector<Utils::MoviesContentItem> LastSongsItems;

    static constexpr const char* Key = "VideoImages";
    std::string PREFS_KEY() const override { return Key; }

    // The first video entry with that id, else null.
    const Utils::URLItem* GetVideoById(int id) const {
        for (const auto& item : VideoItems)
            if (item.id == id) return &item;
        return nullptr;
    }
    // Playback progress of the first entry for the video, else 0.
    float GetVideoProgressById(int id) const {
        for (const auto& p : ProgressItems)
            if (p.id == id) return p.progress;
        return 0;
    }

    template <class V>
    static void JsonMembers(V& v) {
        using T = MovesImagesPrefs;
        BasePrefs::JsonMembers(v);
        v.Member("ImageItems", &T::ImageItems);
        v.Member("VideoItems", &T::VideoItems);
        v.Member("ProgressItems", &T::ProgressItems);
        v.Member("LastSeriesItems", &T::LastSeriesItems);
        v.Member("LastBestItems", &T::LastBestItems);
        v.Member("LastTrailersItems", &T::LastTrailersItems);
        v.Member("LastSongsItems", &T::LastSongsItems);
    }
};

}  // namespace Project::App
