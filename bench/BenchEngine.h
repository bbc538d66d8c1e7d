#pragma once
// The engine as the drawing benchmarks run it: one empty scene, fixed 60 Hz
// steps on a virtual clock, quiet logs.
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace Bench {

inline void StartEngine() {
    Engine::Log::SetConsoleEnabled(false);
    Engine::SceneManager::ClearRegistry();
    Engine::SceneManager::RegisterScene("Bench", nullptr);
    Engine::Runtime::Options o;
    o.fixedDeltaTime = 1.0f / 60.0f;
    o.virtualRealtime = true;
    Engine::Runtime::Start(o);
}

}  // namespace Bench
