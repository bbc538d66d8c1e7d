#pragma once
// Scene components that prepare what their scene needs before it is shown;
// the scene loader waits on every active one.
#include <any>

#include "core/Downloadable.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Routine.h"

namespace Project::App {

class Preloader : public Engine::Component, public virtual IDownloadable {
public:
    // Remembers the callback (replacing an earlier one), then starts the work.
    void LoadBase(BaseCallback onComplete) override {
        onCompleteBase = std::move(onComplete);
        Load();
    }
    DownloadStatus Status() const override { return status; }

protected:
    virtual void Load() = 0;
    virtual void LoadComplete(DownloadStatus s) {
        status = s;
        if (onCompleteBase) {
            auto cb = onCompleteBase;
            cb(status, ResultBase());
        }
    }

    DownloadStatus status = DownloadStatus::None;
    BaseCallback onCompleteBase;
};

template <class T>
class PreloaderOf : public Preloader, public IDownloadableOf<T> {
public:
    using typename IDownloadableOf<T>::Callback;
    void Load(Callback cb) override {
        onComplete = std::move(cb);
        Load();
    }
    T Result() const override { return result; }
    std::any ResultBase() const override { return result; }

protected:
    using Preloader::Load;
    void LoadComplete(DownloadStatus s) override {
        Preloader::LoadComplete(s);
        if (onComplete) {
            auto cb = onComplete;
            cb(status, result);
        }
    }

    T result{};
    Callback onComplete;
};

// A preloader whose work is one step-wise routine of the subclass.
class SimplePreloader : public Preloader {
public:
    float Progress() const override { return progress; }
    std::any ResultBase() const override { return {}; }

    Engine::Event<> OnLoadComplete;

protected:
    // Ignored while a run is in progress; a finished preloader may run again.
    void Load() override;
    // The subclass's work; it may move `progress` on the way.
    virtual Engine::Routine LoadIternal() = 0;

    float progress = 0;

private:
    static Engine::Routine Run(Engine::Ref<SimplePreloader> self);
    Engine::Coroutine routine;
};

}  // namespace Project::App
