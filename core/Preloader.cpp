/*
 * Runs the subclass's routine, then reports success through LoadComplete before raising
 * OnLoadComplete.
 */
#include "core/Preloader.h"

namespace Project::App {

void SimplePreloader::Load() {
    if (status == DownloadStatus::InProgress) return;
    status = DownloadStatus::InProgress;
    progress = 0;
    routine = StartCoroutine(Run(Engine::Ref<SimplePreloader>(this)));
}

Engine::Routine SimplePreloader::Run(Engine::Ref<SimplePreloader> self) {
    co_await self->LoadIternal();
    // The component may be destroyed while the work is suspended, or by LoadComplete's callback,
    // hence both checks.
    if (!self) co_return;
    self->progress = 1;
    self->routine = Engine::Coroutine();
    self->LoadComplete(DownloadStatus::Success);
    if (self) self->OnLoadComplete.Invoke();
}

}  // namespace Project::App
