/*
 * Fetches the media lists by category, keeps them in PrefsData and shows the ball when the episode
 * list holds a new record. Start either fetches, on the first room start, or judges the stored
 * list at once; a language change while the component is enabled fetches again. Answers can arrive
 * after the room is gone, so the callbacks reach the component through an Engine::Ref, while the
 * lists are stored either way.
 */
#include "media/computer/BallController.h"

#include <algorithm>

#include "backend/LumoraWebRequest.h"
#include "core/AppData.h"
#include "core/Localization.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace Project::App {

namespace {

// A category without a list here gives null, and FetchMovies then stores nothing for it.
std::vector<Utils::MoviesContentItem>* CachedList(const std::string& category) {
    auto& cache = PrefsData::Instance()->MovesImages();
    if (category == "s01") return &cache.LastSeriesItems;
    if (category == "best") return &cache.LastBestItems;
    if (category == "trailers") return &cache.LastTrailersItems;
    if (category == "songs") return &cache.LastSongsItems;
    return nullptr;
}

}  // namespace

bool BallController::HasNew(const std::vector<Utils::MoviesContentItem>& items) {
    return std::any_of(items.begin(), items.end(), [](const Utils::MoviesContentItem& i) { return i.isNew; });
}

std::vector<Utils::MoviesContentItem> BallController::Reversed(std::vector<Utils::MoviesContentItem> items) {
    std::reverse(items.begin(), items.end());
    return items;
}

void BallController::Start() {
    if (auto* ball = Ball.get()) ball->SetActive(false);
    auto* presets = PresetsData::Instance();
    if (presets->FirstRoomStart) {
        presets->FirstRoomStart = false;
        // The ball stays hidden until the "s01" answer decides it, so the stored list is not
        // consulted on this path.
        Fetch();
        return;
    }
    if (auto* ball = Ball.get()) ball->SetActive(HasNew(PrefsData::Instance()->MovesImages().LastSeriesItems));
}

void BallController::OnEnable() {
    Engine::Ref<BallController> self(this);
    languageListener_ = Localization::Instance()->OnChangeLanguage.Add([self](std::string) {
        if (auto* s = self.get()) s->Fetch();
    });
}

void BallController::OnDisable() {
    // An id of 0 means no listener is registered. The IsAlive check comes before Instance()
    // because the singleton may already be gone at shutdown.
    if (languageListener_ && Localization::IsAlive()) Localization::Instance()->OnChangeLanguage.Remove(languageListener_);
    languageListener_ = 0;
}

void BallController::FetchMovies(const std::string& category) {
    Engine::Ref<BallController> self(this);
    Utils::LumoraWebRequest::Instance()->GetMoviesContentById(
        category,
        [self, category](std::vector<Utils::MoviesContentItem> items) {
            // Reversed gets a copy because HasNew still needs the items below. Records received as
            // 1, 2, 3 are stored as 3, 2, 1.
            if (auto* list = CachedList(category)) {
                *list = Reversed(items);
                PrefsData::Instance()->MovesImages().Save();
            }
            if (category != "s01") return;
            // The episode list decides the ball, in the room's own mode only.
            auto* s = self.get();
            if (s && s->Ball.get() && AppData::Instance()->RoomMode == RoomModeType::Default)
                s->Ball->SetActive(HasNew(items));
            Engine::Log::Info("GetMoviesContent");
        },
        [](const std::string& error) { Engine::Log::Warning("error = " + error); });
}

void BallController::Fetch() {
    FetchMovies("s01");
    FetchMovies("best");
    FetchMovies("trailers");
    StartCoroutine(LaterLists(Engine::Ref<BallController>(this)));
}

Engine::Routine BallController::LaterLists(Engine::Ref<BallController> self) {
    co_await Engine::WaitForSeconds(5.0f);
    // The room may have been left during the wait; neither of the later lists is requested then.
    auto* s = self.get();
    if (!s) co_return;
    s->FetchMovies("songs");
    FetchLorebook(true);
}

// Both callbacks hold onDone, so a caller waiting on it also continues after an error, which
// leaves the stored list as it was.
void BallController::FetchLorebook(bool force, std::function<void()> onDone) {
    Utils::LumoraWebRequest::Instance()->GetGameById(
        "lorebook",
        [onDone](std::vector<Utils::GamesItem> items) {
            auto& games = PrefsData::Instance()->GamesItems();
            games.LorebookItems = std::move(items);
            games.Save();
            if (onDone) onDone();
        },
        [onDone](const std::string& error) {
            Engine::Log::Warning("error = " + error);
            if (onDone) onDone();
        },
        force);
}

}  // namespace Project::App
