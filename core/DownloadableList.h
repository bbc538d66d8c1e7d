#pragma once
// Many downloadables waited on as one.
#include <algorithm>
#include <any>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include "core/Downloadable.h"

#include "engine/Math.h"

namespace Project::App {

// One entry of a list: an Error of an item marked IsAbortForError ends the
// whole list with Error.
template <class T>
struct ItemDownloadableList {
    T Item{};
    bool IsAbortForError = false;
};

namespace detail {
template <class T>
IDownloadable& AsDownloadable(T& item) {
    if constexpr (std::is_pointer_v<T> || requires { item.get(); typename T::element_type; })
        return *item;
    else
        return item;
}
// How close to 1 the summed progress must come to count as finished: the sum
// of n shares of 1/n is not always exactly 1 in floats.
inline bool ReachedOne(float progress) { return Engine::Mathf::Approximately(progress, 1.0f); }
}  // namespace detail

// T: the item type, R: the result type, I: the entry type.
template <class T, class R, class I>
class DownloadableBaseList {
public:
    using ListCallback = std::function<void(DownloadStatus, const std::vector<R>&)>;
    using BaseCallback = std::function<void(DownloadStatus, const std::any&)>;

    DownloadableBaseList() = default;
    // Items call back into the list, so it stays where it was made.
    DownloadableBaseList(const DownloadableBaseList&) = delete;
    DownloadableBaseList& operator=(const DownloadableBaseList&) = delete;
    virtual ~DownloadableBaseList() = default;

    virtual float Progress() const {
        if (status == DownloadStatus::Success || status == DownloadStatus::Error) return 1;
        if (list.empty()) return 0;
        float sum = 0;
        const float count = static_cast<float>(list.size());
        for (auto& entry : list) sum += ItemOf(entry).Progress() / count;
        return sum;
    }
    virtual DownloadStatus Status() const { return status; }
    virtual const std::vector<R>& Result() const { return result; }

    virtual void Add(T item, bool isAbortForError = false) {
        I entry{};
        entry.Item = std::move(item);
        entry.IsAbortForError = isAbortForError;
        list.push_back(std::move(entry));
    }
    void AddRange(const DownloadableBaseList& other) {
        for (auto& entry : other.list) list.push_back(entry);
    }
    const std::vector<I>& Items() const { return list; }

    // Several callers may wait on one list; after Success a new callback is never called.
    virtual void Load(ListCallback cb) {
        if (cb) onComplete.push_back(std::move(cb));
        Start();
    }
    void LoadBase(BaseCallback cb) {
        if (cb) onCompleteBase.push_back(std::move(cb));
        Start();
    }

protected:
    virtual void UpdateResultList() = 0;
    static IDownloadable& ItemOf(const I& entry) { return detail::AsDownloadable(const_cast<T&>(entry.Item)); }

    std::vector<I> list;
    DownloadStatus status = DownloadStatus::None;
    std::vector<R> result;
    std::vector<ListCallback> onComplete;
    std::vector<BaseCallback> onCompleteBase;

private:
    void Start() {
        if (status == DownloadStatus::InProgress || status == DownloadStatus::Success) return;
        if (list.empty()) {
            status = DownloadStatus::Success;
            Finish();
            return;
        }
        status = DownloadStatus::InProgress;
        std::weak_ptr<bool> alive = alive_;
        const size_t count = list.size();
        for (size_t i = 0; i < count && !alive.expired(); ++i) {
            // Finished items may call back at once, inside this loop.
            ItemOf(list[i]).LoadBase([this, alive, i](DownloadStatus, const std::any&) {
                if (!alive.expired()) CheckComplete(i);
            });
        }
    }

    void CheckComplete(size_t index) {
        if (status == DownloadStatus::Success || status == DownloadStatus::Error) return;
        const I& entry = list[index];
        if (entry.IsAbortForError && ItemOf(entry).Status() == DownloadStatus::Error) status = DownloadStatus::Error;
        if (!detail::ReachedOne(Progress())) return;  // others are still loading
        if (status != DownloadStatus::Error) status = DownloadStatus::Success;
        result.clear();
        UpdateResultList();
        Finish();
    }

    void Finish() {
        std::weak_ptr<bool> alive = alive_;
        auto listCallbacks = std::move(onComplete);
        onComplete.clear();
        auto baseCallbacks = std::move(onCompleteBase);
        onCompleteBase.clear();
        const DownloadStatus s = status;
        const std::vector<R> r = result;  // a callback may start the list again
        for (auto& cb : listCallbacks) {
            cb(s, r);
            if (alive.expired()) return;
        }
        for (auto& cb : baseCallbacks) {
            cb(s, std::any(r));
            if (alive.expired()) return;
        }
    }

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A list of downloadables (values that share their state, like asset
// references, or pointers to them) whose results are the items' untyped results.
template <class T>
class DownloadableList : public DownloadableBaseList<T, std::any, ItemDownloadableList<T>>, public virtual IDownloadable {
    using Base = DownloadableBaseList<T, std::any, ItemDownloadableList<T>>;

public:
    float Progress() const override { return Base::Progress(); }
    DownloadStatus Status() const override { return Base::Status(); }
    std::any ResultBase() const override { return this->result; }
    void LoadBase(IDownloadable::BaseCallback cb) override { Base::LoadBase(std::move(cb)); }

protected:
    void UpdateResultList() override {
        for (auto& entry : this->list) this->result.push_back(Base::ItemOf(entry).ResultBase());
    }
};

}  // namespace Project::App
