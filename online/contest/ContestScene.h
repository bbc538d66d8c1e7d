#pragma once

namespace Project::App {

// The contest scene ("FashionContest") and the contest's popup templates.
void RegisterContestScenes();

}  // namespace Project::App
