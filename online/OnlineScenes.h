#pragma once
namespace Project::App {

// The contest, multiplayer and sign-in scenes and templates, and the contest
// state's start-up hooks.
void RegisterOnlineScenes();

}  // namespace Project::App
