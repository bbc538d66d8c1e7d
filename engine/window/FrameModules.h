#pragma once
// Plugs input, UI events, tweens and rendering into the frame loop, and the
// picture, font and mesh loaders into Resources. Idempotent; the engine's
// parts call it when first used, so that any program linking them gets them.
namespace Engine {

void EnsureFrameModules();

}  // namespace Engine
