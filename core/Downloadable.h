#pragma once
// The progress contract of everything that takes time to become ready (an
// asset loaded in the background, a web image, a list of such things, the
// set-up of a scene), and a base class for plain objects that fulfil it.
//
// Untyped members are LoadBase/ResultBase; the typed interface adds Load/Result.
// A result is carried untyped in a std::any (empty or a null pointer = null).
#include <any>
#include <functional>
#include <utility>

namespace Project::App {

enum class DownloadStatus { None = 0, InProgress = 1, Success = 2, Error = 3 };

class IDownloadable {
public:
    using BaseCallback = std::function<void(DownloadStatus, const std::any&)>;
    virtual ~IDownloadable() = default;
    // 0..1; 1 means finished, whether successfully or not.
    virtual float Progress() const = 0;
    virtual DownloadStatus Status() const = 0;
    virtual std::any ResultBase() const = 0;
    // Starts; onComplete may be empty.
    virtual void LoadBase(BaseCallback onComplete) = 0;
};

template <class T>
class IDownloadableOf : public virtual IDownloadable {
public:
    using Callback = std::function<void(DownloadStatus, T)>;
    virtual void Load(Callback onComplete) = 0;
    virtual T Result() const = 0;
};

// A plain object whose work is Load(); it calls LoadComplete when done.
class Downloadable : public virtual IDownloadable {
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
            auto cb = onCompleteBase;  // the callback may start another load
            cb(status, ResultBase());
        }
    }

    DownloadStatus status = DownloadStatus::None;
    BaseCallback onCompleteBase;
};

// A subclass that overrides the work hook Load() hides the typed Load(callback);
// `using DownloadableOf<T>::Load;` in its public part brings it back.
template <class T>
class DownloadableOf : public Downloadable, public IDownloadableOf<T> {
public:
    using typename IDownloadableOf<T>::Callback;
    void Load(Callback cb) override {
        onComplete = std::move(cb);
        Load();
    }
    T Result() const override { return result; }
    std::any ResultBase() const override { return result; }

protected:
    using Downloadable::Load;
    void LoadComplete(DownloadStatus s) override {
        Downloadable::LoadComplete(s);
        if (onComplete) {
            auto cb = onComplete;
            cb(status, result);
        }
    }

    T result{};
    Callback onComplete;
};

}  // namespace Project::App
