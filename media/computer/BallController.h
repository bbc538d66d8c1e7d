#pragma once
// The room's new-episode ball: keeps the device's copies of the media lists
// (episodes, best, trailers, songs, the encyclopedia) fresh and shows the
// ball while an episode is marked new. The lists are fetched on the first
// room start after the app starts and again after every language change.
//
// Each room template carries one BallController, with `Ball` the
// ball object (it may be absent). A tap on the ball belongs to the room: it
// sets AppData's CinemaShow and CinemaNewItem and opens the computer.
#include <functional>
#include <string>
#include <vector>

#include "backend/BackendRecords.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace Engine {
class GameObject;
}

namespace Project::App {

class BallController : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> Ball;

    // Requests the five lists (the songs and the encyclopedia 5 s after the others).
    void Fetch();
    // Whether any record of the list is marked new.
    static bool HasNew(const std::vector<Utils::MoviesContentItem>& items);
    // The received list as it is stored: last record first.
    static std::vector<Utils::MoviesContentItem> Reversed(std::vector<Utils::MoviesContentItem> items);
    // Asks for the encyclopedia's list (past the client's memory when forced)
    // and stores it; onDone runs after either answer.
    static void FetchLorebook(bool force, std::function<void()> onDone = nullptr);

protected:
    // On the first frame: a room template sets Ball after making the component.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static Engine::Routine LaterLists(Engine::Ref<BallController> self);
    void FetchMovies(const std::string& category);
    int languageListener_ = 0;
};

}  // namespace Project::App
