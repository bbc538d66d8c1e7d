#pragma once
// What a screen opens once it has loaded.
namespace Project::App {

enum class ActionAfterLoadSceneType {
    None = 0,
    OpenCinema = 1,
    OpenNews = 2,
    OpenCinemaEpisodes = 3,
    OpenCinemaTrailers = 4,
    OpenCinemaBest = 5,
};

}  // namespace Project::App
