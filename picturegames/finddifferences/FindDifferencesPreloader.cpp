/*
 * Fetches the downloadable picture sets, stores them in the preferences and falls back on the
 * stored ones when the request fails or takes too long. Load starts the request and a guard timer;
 * the reply goes to OnList, which builds the sets and downloads a few pictures before LoadComplete
 * publishes the result. The callbacks and the guard carry the run number they started with, and
 * LoadComplete raises it, so whichever finishes first wins and the others do nothing.
 */
#include "picturegames/finddifferences/FindDifferencesPreloader.h"

#include "backend/Json.h"
#include "backend/LumoraWebRequest.h"
#include "core/PrefsData.h"
#include "core/SceneLoader.h"
#include "engine/Log.h"
#include "world/TaskGoalPreset.h"
#include "world/TaskGoalState.h"

namespace Project::App {

float FindDifferencesPreloader::Progress() const {
    // A failure counts as full progress too, because LoadComplete then puts the saved sets in
    // place.
    if (status == DownloadStatus::Error) return 1;
    if (status == DownloadStatus::Success) return 1;
    return status == DownloadStatus::InProgress ? downloadableList->Progress() : 0;
}

void FindDifferencesPreloader::ReadImageIds(const Utils::GamesItem& item, int& preview, int& picture1,
                                            int& picture2) {
    preview = picture1 = picture2 = 0;
    if (!item.images.is_object()) return;
    // Keys are matched by substring, and if several match the same kind the last one visited wins.
    // An id that is absent or not an integer ends up 0, which MakeSet treats as missing.
    for (auto& [key, value] : item.images.items()) {
        const int id = value.is_number_integer() ? value.get<int>() : 0;
        if (key.find("thumbnail") != std::string::npos) preview = id;
        else if (key.find("picture1") != std::string::npos) picture1 = id;
        else if (key.find("picture2") != std::string::npos) picture2 = id;
    }
}

std::shared_ptr<FindDifferencesWebPreset> FindDifferencesPreloader::MakeSet(const Utils::GamesItem& item) {
    int preview = 0, picture1 = 0, picture2 = 0;
    ReadImageIds(item, preview, picture1, picture2);
    auto data = item.data.find("data");
    if (data == item.data.end() || preview == 0 || picture1 == 0 || picture2 == 0) {
        Engine::Log::Warning("FindDifferences: set \"" + item.title + "\" has no data or pictures, skipped");
        return nullptr;
    }
    // Data that throws while being read costs only this set; OnList leaves out the null and
    // carries on with the rest.
    try {
        auto set = std::make_shared<FindDifferencesWebPreset>();
        Utils::JSON::PopulateObject(data->second, *set);
        set->Init(preview, picture1, picture2);
        return set;
    } catch (const std::exception& e) {
        Engine::Log::Warning("FindDifferences: set \"" + item.title + "\" does not read, skipped: " + e.what());
        return nullptr;
    }
}

void FindDifferencesPreloader::Load() {
    // The guard takes the run number before any outcome is known. If the sets are already loaded,
    // LoadComplete below raises run_ and the guard wakes up to nothing.
    StartCoroutine(Guard(this, run_));
    if (status == DownloadStatus::Success) {
        LoadComplete(DownloadStatus::Success);
        return;
    }
    // A second call during a download joins the one under way. After an error neither test holds,
    // so Load sends a new request.
    if (status == DownloadStatus::InProgress) return;
    status = DownloadStatus::InProgress;
    Engine::Ref<FindDifferencesPreloader> self(this);
    const int run = run_;
    Utils::LumoraWebRequest::Instance()->GetGameById(
        "MinigameDifferences",
        [self, run](std::vector<Utils::GamesItem> list) {
            // A late reply (after the guard gave up) changes nothing.
            if (auto* p = self.get(); p && p->run_ == run && p->status == DownloadStatus::InProgress)
                p->OnList(std::move(list));
        },
        [self, run](const std::string&) {
            if (auto* p = self.get(); p && p->run_ == run && p->status == DownloadStatus::InProgress)
                p->LoadComplete(DownloadStatus::Error);
        },
        false);
}

Engine::Routine FindDifferencesPreloader::Guard(Engine::Ref<FindDifferencesPreloader> self, int run) {
    co_await Engine::WaitForSeconds(GuardSeconds);
    if (!self || self->run_ != run || self->status != DownloadStatus::InProgress) co_return;
    Engine::Log::Warning("FindDifferences: no sets within 8 s, the saved ones stand in");
    self->LoadComplete(DownloadStatus::Error);
}

void FindDifferencesPreloader::OnList(std::vector<Utils::GamesItem> list) {
    items.clear();
    for (const Utils::GamesItem& item : list)
        if (auto set = MakeSet(item)) items.push_back(std::move(set));
    FindDifferencesPrefs& saved = PrefsData::Instance()->FindDifferences();
    // Saved before the thumbnails load, so that if the guard fires during that download,
    // LoadComplete falls back on this new list and not on an older one.
    saved.Presets = items;
    saved.Save();

    downloadableList = std::make_unique<DownloadableList<std::shared_ptr<IDownloadable>>>();
    if (SceneLoader::IsAlive())
        if (auto goal = SceneLoader::Instance()->QuickTaskGoal) {
            auto preset = std::dynamic_pointer_cast<TaskGoalMiniGameBasePreset>(goal->GetPreset());
            if (preset && preset->Type == TaskGoalType::FindDifferences && preset->LevelId != -1) {
                // LevelId counts from indexStart: if that were 100, level 102 would be items[2]. A
                // number outside the list adds nothing to the download.
                const int n = preset->LevelId - indexStart;
                if (n >= 0 && n < static_cast<int>(items.size())) downloadableList->Add(items[static_cast<size_t>(n)], true);
            }
        }
    // Only the first three thumbnails are fetched up front, to keep the wait short.
    for (size_t k = 0; k < items.size() && k < 3; ++k)
        if (items[k]->Preview) downloadableList->Add(items[k]->Preview, false);
    Engine::Ref<FindDifferencesPreloader> self(this);
    const int run = run_;
    downloadableList->Load([self, run](DownloadStatus s, const std::vector<std::any>&) {
        auto* p = self.get();
        if (!p || p->run_ != run || p->status != DownloadStatus::InProgress) return;
        // A set whose thumbnail is missing or does not decode would be a broken tile: left out.
        FindDifferencesPrefs& copy = PrefsData::Instance()->FindDifferences();
        const size_t before = p->items.size();
        std::erase_if(p->items, [](const std::shared_ptr<FindDifferencesWebPreset>& set) {
            const bool broken = set->Preview && set->Preview->Status() == DownloadStatus::Error;
            if (broken) Engine::Log::Warning("FindDifferences: the thumbnail of a set did not load, set skipped");
            return broken;
        });
        // The trimmed list has to be saved before LoadComplete, which reads the saved sets back
        // when s is Error and would otherwise bring the broken ones in again.
        if (p->items.size() != before) {
            copy.Presets = p->items;
            copy.Save();
        }
        p->LoadComplete(s);
    });
}

void FindDifferencesPreloader::LoadComplete(DownloadStatus s) {
    ++run_;  // whatever is still on its way belongs to a finished run
    if (s == DownloadStatus::Error) items = PrefsData::Instance()->FindDifferences().Presets;
    // Set before the base class is told, so that the result is in place when it completes the
    // load.
    result = items;
    PreloaderOf::LoadComplete(s);
}

void FindDifferencesPreloader::OnDestroy() {
    for (auto& set : items)
        if (set) set->Dispose();
}

}  // namespace Project::App
