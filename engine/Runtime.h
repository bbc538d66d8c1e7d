#pragma once
// The frame loop. One frame, in order: input events and main-thread work,
// first-frame hooks of new components, per-frame hooks, routines waiting on
// time or frames, late per-frame hooks (fixed steps come before the per-frame hooks), tweens, rendering, end-of-frame
// routines, deferred destruction.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Routine.h"

namespace Engine {

class Component;
class GameObject;
class Object;

// FixedUpdate runs zero or more times per frame, once per fixed step of game
// time, before the per-frame hooks (physics steps there).
enum class FrameStage { Input, FixedUpdate, AfterUpdate, Tweens, Render, EndOfFrame };

class Runtime {
public:
    struct Options {
        // 0: frames take the real time between them; else each frame is this long.
        float fixedDeltaTime = 0.0f;
        // Real time follows the fixed frame time instead of the wall (tests).
        bool virtualRealtime = false;
    };

    // Starts the engine: clears all state, then loads the scene at build
    // index 0 with the start-up hooks around it.
    static void Start(const Options& options);
    static void Start() { Start(Options{}); }
    static bool IsStarted();
    // Runs one frame.
    static void Step();
    static void StepFrames(int n);
    // Steps until this much game time has passed.
    static void StepSeconds(float seconds);
    // Sends quit hooks and stops; the data stays readable until Shutdown.
    static void Quit();
    // Destroys everything (scenes, objects, routines, hooks). Tests call it between cases.
    static void Shutdown();
    static void Pause(bool paused);

    // Called once per start: before the first scene is built, and after its
    // objects ran their creation hooks but before any first-frame hook.
    static void AddBeforeFirstSceneLoad(std::function<void()> fn);
    static void AddAfterFirstSceneLoad(std::function<void()> fn);
    static void ClearStartupHooks();

    // Engine parts (input, tweens, rendering) plug into the frame here.
    static int AddStageHook(FrameStage stage, std::function<void()> fn);
    static void RemoveStageHook(int id);
    // Called by Shutdown so that static state can forget destroyed objects.
    static int AddResetHook(std::function<void()> fn);

    // --- internal: component bookkeeping ---
    static void RegisterComponent(Component* c);
    static void QueueStart(Component* c);
    static void RequestDestroy(Object* obj);
    static void FlushDestroyed();
    static void CallAwake(Component* c);
    static void CallOnEnable(Component* c);
    static void CallOnDisable(Component* c);
    static void CallOnDestroy(Component* c);
    static bool InFrame();

    // --- routines ---
    static Coroutine StartRoutine(Component* owner, Routine routine);
    static void StopRoutine(const Coroutine& c);
    static void StopRoutinesOf(Component* owner);
    static int RunningRoutineCount();
    // Used by awaiting a routine inside a routine.
    static bool StartChildRoutine(Routine::Handle child);
};

}  // namespace Engine
