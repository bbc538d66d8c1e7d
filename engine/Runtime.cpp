/*
 * Drives the engine one frame at a time and runs step-wise routines inside those frames. All data
 * sits in one RuntimeState reached through S(). Start runs the startup hooks around the first
 * scene load, Step runs one frame in a fixed order, and Shutdown ends the session. Awaiters write
 * into a routine's promise what it waits for; TickRoutines reads that later and lets RunEntry
 * resume it. Destruction has two phases: RequestDestroy marks and queues an object, and
 * FlushDestroyed runs its last hooks and frees it.
 */
#include "engine/Runtime.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <unordered_set>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"

namespace Engine {
namespace {

// One started routine, which owns the coroutine frame behind handle until FinishEntry destroys it.
// The entry is held by unique_ptr, so raw pointers to it stay valid while the routines vector
// grows.
struct RoutineEntry {
    long id = 0;
    Component* owner = nullptr;
    // Checked for liveness before a resume, whereas owner is also compared by address in
    // StopRoutinesOf.
    Ref<Component> ownerRef;
    Routine::Handle handle;
    std::shared_ptr<RoutineState> state;
    // Frame in which the routine last suspended; it keeps a next-frame wait from ending in that
    // same frame.
    int suspendFrame = 0;
    // True while the coroutine body is on the call stack. Its frame must not be destroyed then, so
    // a stop request sets killed instead.
    bool running = false;
    bool killed = false;
    bool finished = false;
};

// Hooks and both id counters survive Shutdown, so startup hooks run again at the next Start, and
// the id of an old routine never matches one from a later session.
struct RuntimeState {
    bool started = false;
    bool inFrame = false;
    Runtime::Options options;
    std::chrono::steady_clock::time_point lastFrame;
    double fixedAccumulator = 0;  // game time not yet stepped by the fixed steps
    double virtualRealtime = 0;

    // Raw pointers in registration order, which is also the order of Update and LateUpdate.
    // Entries can be null while FlushDestroyed works, so loops test for it.
    std::vector<Component*> components;
    std::vector<Ref<Component>> startQueue;
    std::vector<Object*> destroyQueue;

    std::vector<std::function<void()>> beforeFirst, afterFirst;
    std::map<int, std::pair<FrameStage, std::function<void()>>> stageHooks;
    std::map<int, std::function<void()>> resetHooks;
    int nextHookId = 1;

    std::vector<std::unique_ptr<RoutineEntry>> routines;
    // The routine now executing; StartChildRoutine takes it as the parent.
    RoutineEntry* current = nullptr;
    int routineDepth = 0;
    long nextRoutineId = 1;
};

// Built on first use, so hooks can be registered from static initializers of other source files.
RuntimeState& S() {
    static RuntimeState s;
    return s;
}

// Keeps an exception from one component's hook from ending the frame or skipping the components
// after it.
template <class F>
void Guarded(Component* c, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Exception(e, c);
    } catch (...) {
        Log::Error("Unknown exception in " + c->ToString());
    }
}

void RunStage(FrameStage stage) {
    // The hooks are copied first because a hook may add or remove hooks while they run. The map is
    // ordered by id, so they run in the order they were added; one removed by an earlier hook
    // still runs this time.
    std::vector<std::function<void()>> hooks;
    for (auto& [id, h] : S().stageHooks)
        if (h.first == stage) hooks.push_back(h.second);
    for (auto& h : hooks) {
        try {
            h();
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
}

void FinishEntry(RoutineEntry* e, bool stopped) {
    if (e->finished) return;
    // Set before the frame is destroyed: destructors of the routine's locals may stop routines
    // again, and the check above then makes that call a no-op.
    e->finished = true;
    if (e->handle) {
        e->handle.destroy();
        e->handle = nullptr;
    }
    if (e->state) {
        // Marked done even when stopped, so whoever awaits the routine is released either way.
        e->state->done = true;
        e->state->stopped = stopped;
    }
}

bool OwnerAlive(RoutineEntry* e);

// Resumes a routine until its next suspension or its end, then settles the result. Calls nest when
// a routine starts another, so the previous current is saved and restored.
void RunEntry(RoutineEntry* e) {
    auto& s = S();
    RoutineEntry* prev = s.current;
    s.current = e;
    e->running = true;
    s.routineDepth++;
    // Clears the previous wait; the awaiter reached next writes a new one. If none does,
    // ShouldResume treats it as a wait for the next frame.
    e->handle.promise().wait = Routine::WaitKind::None;
    e->handle.resume();
    s.routineDepth--;
    e->running = false;
    s.current = prev;
    // A stop that arrived while the body ran takes effect here, now that the frame is suspended
    // and can be destroyed. Routines waiting for this one are then resumed by a later tick, which
    // sees its state as done.
    if (e->killed) {
        FinishEntry(e, true);
    } else if (e->handle.done()) {
        FinishEntry(e, false);
        // Whoever waits for this routine goes on in the same frame, as if the
        // awaited routine had been part of it.
        std::vector<RoutineEntry*> waiting;
        // Collected before any of them runs, since a resumed routine may start others and grow the
        // vector under the loop. A parent still inside StartChildRoutine is marked running and is
        // skipped; it goes on when its await_suspend returns false.
        for (auto& other : s.routines) {
            RoutineEntry* w = other.get();
            if (w == e || w->finished || w->running || w->killed || !w->handle) continue;
            auto& p = w->handle.promise();
            if (p.wait == Routine::WaitKind::Routine && p.awaited == e->state) waiting.push_back(w);
        }
        // Checked again because an earlier waiter in this list may have stopped a later one or
        // deactivated its owner.
        for (RoutineEntry* w : waiting)
            if (!w->finished && !w->running && OwnerAlive(w)) RunEntry(w);
    } else {
        e->suspendFrame = Time::frameCount();
    }
}

bool OwnerAlive(RoutineEntry* e) {
    Component* c = e->ownerRef.get();
    return c && !c->IsDestroyRequested() && c->gameObject() && c->gameObject()->activeInHierarchy();
}

// Tells whether the wait is over. The end-of-frame pass accepts nothing but EndOfFrame waits, so
// conditions are evaluated at most once per frame.
bool ShouldResume(RoutineEntry* e, bool endOfFrame) {
    auto& p = e->handle.promise();
    using K = Routine::WaitKind;
    if (endOfFrame) return p.wait == K::EndOfFrame;
    switch (p.wait) {
        case K::None:
        // A routine that suspends in Update of frame 10 is still skipped by that frame's tick, as
        // 10 > 10 is false, and resumes in frame 11.
        case K::NextFrame: return Time::frameCount() > e->suspendFrame;
        case K::EndOfFrame: return false;
        case K::GameSeconds: return Time::timeAsDouble() >= p.until;
        case K::RealSeconds: return Time::realtimeSinceStartup() >= p.until;
        case K::Condition: {
            bool ok = false;
            try {
                ok = !p.condition || p.condition();
            } catch (const std::exception& ex) {
                Log::Exception(ex, e->owner);
                // A condition that throws would throw again every frame, so the routine is marked
                // and TickRoutines stops it.
                e->killed = true;
            }
            return ok;
        }
        case K::Routine: return !p.awaited || p.awaited->done;
    }
    return false;
}

void CompactRoutines() {
    auto& s = S();
    // RunEntry calls on the stack hold raw entry pointers, so nothing is erased until the
    // outermost one has returned.
    if (s.routineDepth > 0) return;
    s.routines.erase(std::remove_if(s.routines.begin(), s.routines.end(),
                                    [](const std::unique_ptr<RoutineEntry>& e) { return e->finished; }),
                     s.routines.end());
}

// Works on a snapshot, so routines started during the pass are not visited by it. Entries finished
// on the way stay allocated until CompactRoutines, which keeps the snapshot's pointers valid.
void TickRoutines(bool endOfFrame) {
    auto& s = S();
    std::vector<RoutineEntry*> snapshot;
    snapshot.reserve(s.routines.size());
    for (auto& e : s.routines) snapshot.push_back(e.get());
    for (RoutineEntry* e : snapshot) {
        if (e->finished || e->running) continue;
        // A routine whose owner is destroyed or inactive is stopped for good, not paused;
        // activating the object again does not bring it back.
        if (e->killed || !OwnerAlive(e)) {
            FinishEntry(e, true);
            continue;
        }
        if (!ShouldResume(e, endOfFrame)) {
            if (e->killed) FinishEntry(e, true);
            continue;
        }
        RunEntry(e);
    }
    CompactRoutines();
}

// Lists parents before their children, which sets the order in which FlushDestroyed calls their
// hooks.
void CollectHierarchy(GameObject* g, std::vector<GameObject*>& out) {
    out.push_back(g);
    for (auto& ch : g->children()) CollectHierarchy(ch.get(), out);
}

}  // namespace

// ---------------- promise / awaiters ----------------

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown to learn its type. After this returns, the coroutine reaches its final
        // suspension, so RunEntry counts the routine as finished rather than stopped and its
        // waiters go on.
        throw;
    } catch (const std::exception& e) {
        Log::Exception(e, S().current ? S().current->owner : nullptr);
    } catch (...) {
        Log::Error("Unknown exception in a routine");
    }
}

// The child runs first, up to its own first suspension. Returning false resumes the parent without
// suspending it, so a child that ends at once costs no frame.
bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    if (!Runtime::StartChildRoutine(child)) return false;  // finished at once
    parent.promise().wait = WaitKind::Routine;
    parent.promise().awaited = state;
    return true;
}

void Coroutine::Awaiter::await_suspend(Routine::Handle h) const {
    h.promise().wait = Routine::WaitKind::Routine;
    h.promise().awaited = state;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    h.promise().wait = Routine::WaitKind::GameSeconds;
    // Awaiting 0.5 at game time 10.0 gives 10.5, and the first tick at or past that time resumes
    // the routine.
    h.promise().until = Time::timeAsDouble() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    h.promise().wait = Routine::WaitKind::RealSeconds;
    h.promise().until = Time::realtimeSinceStartup() + seconds;
}

bool AsyncAwaiter::await_ready() const noexcept { return !op || op->isDone; }

void AsyncAwaiter::await_suspend(Routine::Handle h) const {
    // The copy captured by the condition keeps the operation alive while the routine waits on it.
    auto o = op;
    h.promise().wait = Routine::WaitKind::Condition;
    h.promise().condition = [o]() { return o->isDone; };
}

AsyncAwaiter operator co_await(std::shared_ptr<AsyncOperation> op) { return AsyncAwaiter{std::move(op)}; }

// ---------------- routines ----------------

Coroutine Runtime::StartRoutine(Component* owner, Routine routine) {
    auto& s = S();
    // Takes over the coroutine frame: from here the entry, or the early return below, has to
    // destroy it.
    Routine::Handle h = routine.Release();
    if (!h) return Coroutine();
    auto state = h.promise().state;
    if (!owner || owner->IsDestroyRequested() || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
        Log::Warning("Coroutine couldn't be started because the game object '" +
                     (owner ? owner->name() : std::string("null")) + "' is inactive");
        h.destroy();
        // A routine that could not start reads as done and stopped, so awaiting it does not block.
        // Its id 0 matches no entry, as ids begin at 1.
        state->done = true;
        state->stopped = true;
        return Coroutine(state, 0);
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = s.nextRoutineId++;
    entry->owner = owner;
    entry->ownerRef = Ref<Component>(owner);
    entry->handle = h;
    entry->state = state;
    RoutineEntry* raw = entry.get();
    s.routines.push_back(std::move(entry));
    RunEntry(raw);
    // RunEntry marks entries finished without erasing them, so raw can be read even if the routine
    // has already ended.
    return Coroutine(state, raw->id);
}

// Gives the child the parent's owner, so both stop when that owner goes. Returns true when the
// child is still going and the parent must wait.
bool Runtime::StartChildRoutine(Routine::Handle child) {
    auto& s = S();
    RoutineEntry* parent = s.current;
    if (!parent) {
        child.destroy();
        return false;
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = s.nextRoutineId++;
    entry->owner = parent->owner;
    entry->ownerRef = parent->ownerRef;
    entry->handle = child;
    entry->state = child.promise().state;
    RoutineEntry* raw = entry.get();
    s.routines.push_back(std::move(entry));
    RunEntry(raw);
    return !raw->finished;
}

void Runtime::StopRoutine(const Coroutine& c) {
    for (auto& e : S().routines)
        if (e->id == c.id() && !e->finished) {
            // A routine that stops itself runs on to its next suspension, where RunEntry ends it.
            if (e->running) e->killed = true;
            else FinishEntry(e.get(), true);
        }
}

void Runtime::StopRoutinesOf(Component* owner) {
    for (auto& e : S().routines)
        if (e->owner == owner && !e->finished) {
            if (e->running) e->killed = true;
            else FinishEntry(e.get(), true);
        }
}

int Runtime::RunningRoutineCount() {
    int n = 0;
    for (auto& e : S().routines)
        if (!e->finished) ++n;
    return n;
}

// ---------------- components ----------------

void Runtime::RegisterComponent(Component* c) { S().components.push_back(c); }

void Runtime::QueueStart(Component* c) {
    // Keeps a component from being queued twice, or again after its Start has run.
    if (c->started_ || c->startQueued_) return;
    c->startQueued_ = true;
    S().startQueue.push_back(Ref<Component>(c));
}

void Runtime::CallAwake(Component* c) { Guarded(c, [&] { c->Awake(); }); }
void Runtime::CallOnEnable(Component* c) { Guarded(c, [&] { c->OnEnable(); }); }
void Runtime::CallOnDisable(Component* c) { Guarded(c, [&] { c->OnDisable(); }); }
void Runtime::CallOnDestroy(Component* c) { Guarded(c, [&] { c->OnDestroy(); }); }

bool Runtime::InFrame() { return S().inFrame; }

void Runtime::RequestDestroy(Object* obj) {
    // A repeated request is ignored, so an object enters the queue once.
    if (!obj || obj->IsDestroyRequested()) return;
    if (auto* g = dynamic_cast<GameObject*>(obj)) {
        // Everything below goes with it; searches skip it from now on.
        std::vector<GameObject*> all;
        CollectHierarchy(g, all);
        for (auto* o : all) {
            for (auto& c : o->components()) Runtime::StopRoutinesOf(c.get());
        }
        g->MarkDestroyRequested();
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        StopRoutinesOf(c);
        c->MarkDestroyRequested();
    } else {
        obj->MarkDestroyRequested();
    }
    // The object stays allocated until FlushDestroyed, so pointers to it remain usable for the
    // rest of the frame.
    S().destroyQueue.push_back(obj);
}

// Objects leave in the order they were requested. Disable and destroy hooks run while the objects
// still exist, then the component registry lets go of them, and the memory is freed last.
void Runtime::FlushDestroyed() {
    auto DestroyGameObjectNow = [](GameObject* g) {
        std::vector<GameObject*> all;
        CollectHierarchy(g, all);
        // Disable hooks first, then destroy hooks, for the whole hierarchy. The
        // routines were stopped when the destruction was asked for, and an object
        // waiting to be destroyed cannot start new ones.
        for (auto* o : all)
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component* c = o->components_[i].get();
                if (c->enabledCalled_) {
                    // Cleared before the call, so OnDisable cannot be called a second time for the
                    // same enable.
                    c->enabledCalled_ = false;
                    Runtime::CallOnDisable(c);
                }
            }
        for (auto* o : all)
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component* c = o->components_[i].get();
                if (c->awoken_) Runtime::CallOnDestroy(c);
            }
        std::unordered_set<Component*> dead;
        for (auto* o : all)
            for (auto& c : o->components_) dead.insert(c.get());
        for (auto& p : S().components)
            if (dead.count(p)) p = nullptr;
        auto owned = g->Detach();  // freed here; handles read null from now on
    };
    auto& s = S();
    int guard = 0;
    // Hooks may ask for more destruction; those requests form the next round. The limit of 64
    // rounds ends a chain in which each round queues another.
    while (!s.destroyQueue.empty() && guard++ < 64) {
        auto queue = std::move(s.destroyQueue);
        s.destroyQueue.clear();
        // Drop entries whose object went away with an earlier one in this batch.
        std::vector<std::weak_ptr<bool>> tokens;
        tokens.reserve(queue.size());
        // Tokens are taken while every queued pointer is still valid. If a parent and a component
        // of its child are both queued, freeing the parent expires the component's token and its
        // entry is skipped unread.
        for (auto* o : queue) tokens.push_back(o->AliveToken());
        for (size_t i = 0; i < queue.size(); ++i) {
            auto alive = tokens[i].lock();
            if (!alive || !*alive) continue;
            Object* o = queue[i];
            if (auto* g = dynamic_cast<GameObject*>(o)) {
                DestroyGameObjectNow(g);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                GameObject* owner = c->gameObject();
                if (c->enabledCalled_) {
                    c->enabledCalled_ = false;
                    CallOnDisable(c);
                }
                if (c->awoken_) CallOnDestroy(c);
                for (auto& p : s.components)
                    if (p == c) p = nullptr;
                // Nulled rather than erased, so the registry keeps its size during the batch; the
                // holes are closed in one pass at the end.
                if (owner) {
                    auto& list = owner->components_;
                    for (auto it = list.begin(); it != list.end(); ++it)
                        if (it->get() == c) {
                            list.erase(it);
                            break;
                        }
                }
            }
        }
    }
    s.components.erase(std::remove(s.components.begin(), s.components.end(), nullptr), s.components.end());
    CompactRoutines();
}

// ---------------- frame loop ----------------

void Runtime::Start(const Options& options) {
    if (S().started) Shutdown();
    auto& s = S();
    s.options = options;
    s.started = true;
    MainThread::MarkCurrentAsMain();
    Time::Reset();
    s.virtualRealtime = 0;
    s.fixedAccumulator = 0;
    if (options.virtualRealtime) Time::SetRealtimeSource([] { return S().virtualRealtime; });
    Application::SetQuitting(false);
    Application::ResetQuitRequest();
    Application::SetPlaying(true);
    s.lastFrame = std::chrono::steady_clock::now();
    // Copied, so a hook may register another one; that one first runs at the next Start.
    auto before = s.beforeFirst;
    for (auto& fn : before) {
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
    if (SceneManager::sceneCountInBuildSettings() > 0) SceneManager::LoadScene(0, LoadSceneMode::Single);
    auto after = s.afterFirst;
    for (auto& fn : after) {
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
}

bool Runtime::IsStarted() { return S().started; }

void Runtime::Step() {
    auto& s = S();
    if (!s.started) return;
    s.inFrame = true;
    float dt = s.options.fixedDeltaTime;
    auto now = std::chrono::steady_clock::now();
    // With a fixed delta of zero or less, the step is measured from the clock; otherwise each
    // frame lasts exactly the given time.
    if (dt <= 0) {
        dt = std::chrono::duration<float>(now - s.lastFrame).count();
        dt = std::min(dt, 1.0f / 3.0f);  // a long stall does not become a huge step
    }
    s.lastFrame = now;
    // Real-time waits then follow the steps instead of the clock: ten steps of 0.1 pass one second
    // however fast they run.
    if (s.options.virtualRealtime) s.virtualRealtime += dt;
    Time::BeginFrame(dt);

    // Input events and work handed back by other threads.
    MainThread::RunPending();
    SceneManager::Tick();
    Resources::Tick();
    RunStage(FrameStage::Input);

    // First-frame hooks of new components.
    auto starts = std::move(s.startQueue);
    s.startQueue.clear();
    for (auto& r : starts) {
        Component* c = r.get();
        if (!c) continue;
        c->startQueued_ = false;
        // A component that is inactive now leaves the queue unstarted; with startQueued_ cleared,
        // QueueStart can accept it again.
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        // Set before the call, so a Start that throws is not repeated.
        c->started_ = true;
        Guarded(c, [&] { c->Start(); });
    }

    // Fixed steps for the game time that passed; a long stall runs a few and drops the rest.
    s.fixedAccumulator += Time::deltaTime();
    const double fixedStep = Time::fixedDeltaTime();
    // With a step of 0.02, 0.05 of game time runs two steps and carries 0.01 over to the next
    // frame. The small tolerance lets a step run when rounding leaves the sum just under it.
    for (int n = 0; s.fixedAccumulator >= fixedStep - 1e-7; ++n) {
        // Reached when a ninth step is due: 0.3 at a step of 0.02 would owe 15, so 8 run and the
        // remainder is discarded.
        if (n == 8) {
            s.fixedAccumulator = 0;
            break;
        }
        s.fixedAccumulator -= fixedStep;
        RunStage(FrameStage::FixedUpdate);
    }

    // Per-frame hooks.
    for (size_t i = 0; i < s.components.size(); ++i) {
        Component* c = s.components[i];
        if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
        Guarded(c, [&] { c->Update(); });
    }
    TickRoutines(false);
    for (size_t i = 0; i < s.components.size(); ++i) {
        Component* c = s.components[i];
        if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
        Guarded(c, [&] { c->LateUpdate(); });
    }
    RunStage(FrameStage::AfterUpdate);
    RunStage(FrameStage::Tweens);
    RunStage(FrameStage::Render);
    TickRoutines(true);
    RunStage(FrameStage::EndOfFrame);
    FlushDestroyed();
    // Whatever was saved during the frame goes to disk once, off this thread.
    SettingsStore::Commit();
    s.inFrame = false;
}

void Runtime::StepFrames(int n) {
    for (int i = 0; i < n && !Application::quitRequested(); ++i) Step();
}

void Runtime::StepSeconds(float seconds) {
    // The end is in game time. A sum that stops at 0.4999999 counts as 0.5, so rounding does not
    // add an extra step.
    double end = Time::timeAsDouble() + seconds;
    // Bounds the loop when game time does not advance, for example when the runtime is not
    // started.
    int guard = 0;
    while (Time::timeAsDouble() < end - 1e-6 && guard++ < 10000000 && !Application::quitRequested()) Step();
}

void Runtime::Pause(bool paused) {
    // Iterates a copy, since a hook may register components.
    auto comps = S().components;
    for (Component* c : comps) {
        if (!c || !c->isActiveAndEnabled()) continue;
        Guarded(c, [&] { c->OnApplicationPause(paused); });
    }
    // The app may not come back: what was saved is on disk before it goes.
    if (paused) SettingsStore::Flush();
}

void Runtime::Quit() {
    auto& s = S();
    if (!s.started) return;
    Application::SetQuitting(true);
    auto comps = s.components;
    for (Component* c : comps) {
        if (!c || !c->isActiveAndEnabled()) continue;
        Guarded(c, [&] { c->OnApplicationQuit(); });
    }
    SettingsStore::Flush();
}

void Runtime::Shutdown() {
    auto& s = S();
    // Skipped if Quit has already run, so components get OnApplicationQuit once.
    if (s.started && !Application::isQuitting()) Quit();
    // Saved-state objects die with their scenes: their last changes are written first.
    SettingsStore::Flush();
    SceneManager::Reset();
    FlushDestroyed();
    // Scenes are gone by now; this destroys the coroutine frames that are left and marks their
    // states done for anyone still holding them.
    for (auto& e : s.routines) FinishEntry(e.get(), true);
    s.routines.clear();
    s.components.clear();
    s.startQueue.clear();
    s.destroyQueue.clear();
    Resources::Reset();
    auto resets = s.resetHooks;
    for (auto& [id, fn] : resets) {
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
    MainThread::RunPending();
    // The virtual source reads this state, so it is removed before the session is marked as ended.
    if (s.options.virtualRealtime) Time::SetRealtimeSource(nullptr);
    s.started = false;
    Application::SetPlaying(false);
}

void Runtime::AddBeforeFirstSceneLoad(std::function<void()> fn) { S().beforeFirst.push_back(std::move(fn)); }
void Runtime::AddAfterFirstSceneLoad(std::function<void()> fn) { S().afterFirst.push_back(std::move(fn)); }
void Runtime::ClearStartupHooks() {
    S().beforeFirst.clear();
    S().afterFirst.clear();
}

// The returned id is what RemoveStageHook needs. Stage and reset hooks draw from the same counter,
// so their ids never coincide.
int Runtime::AddStageHook(FrameStage stage, std::function<void()> fn) {
    int id = S().nextHookId++;
    S().stageHooks[id] = {stage, std::move(fn)};
    return id;
}

void Runtime::RemoveStageHook(int id) { S().stageHooks.erase(id); }

int Runtime::AddResetHook(std::function<void()> fn) {
    int id = S().nextHookId++;
    S().resetHooks[id] = std::move(fn);
    return id;
}

}  // namespace Engine
