#pragma once
// Registers the world events' components for the data-made rooms and cut
// scenes, the events' popup templates and their hook into the room screen.

namespace Project::App {

void RegisterEventFactories();

}  // namespace Project::App
