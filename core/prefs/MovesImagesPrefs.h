#pragma once
// Offline copy of the media content lists ("VideoImages"), shown when the
// backend cannot be reached. The backend records are kept as the backend sent
// them until their record classes take over.
#include <vector>

#include "core/prefs/BasePrefs.h"

namespace Project::App {

struct ProgressItem {
    int id = 0;
    float progress = 0;
    template <class V>
    static void JsonMembers(V& v) {
        v.Member("id", &ProgressItem::id);
        v.Member("progress", &ProgressItem::progress);
    }
};

class MovesImagesPrefs : public Prefs<MovesImagesPrefs> {
public:
    std::vector<Utils::JsonValue> ImageItems;  // URL records
    std::vector<Utils::JsonValue> VideoItems;  // URL records
    std::vector<ProgressItem> ProgressItems;
    std::vector<Utils::JsonValue> LastSeriesItems;  // movie records
    std::vector<Utils::JsonValue> LastBestItems;
    std::vector<Utils::JsonValue> LastTrailersItems;
    std::vector<Utils::JsonValue> LastSongsItems;

    std::string PREFS_KEY() const override { return "VideoImages"; }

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
