#pragma once
namespace Project::App {

// The match-3 scene "MinigameMatch3" with its templates and popup.
void RegisterMatch3Scene();

}  // namespace Project::App
