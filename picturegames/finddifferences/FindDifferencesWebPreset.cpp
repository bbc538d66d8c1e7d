/*
 * Fetches the three pictures of a set as one download and reports the outcome to the callers
 * waiting for it. Load and LoadBase only queue their callback and go through Start; the list's
 * reply then reaches Complete, which stores the status and empties both queues. GetImage1 and
 * GetImage2 go past that job through LoadPicture, which loads one picture by itself.
 */
#include "picturegames/finddifferences/FindDifferencesWebPreset.h"

namespace Project::App {

void FindDifferencesWebPreset::Init(int previewID, int picture1ID, int picture2ID) {
    Preview = std::make_shared<Utils::SpriteWebItem>(previewID, false);
    Image1 = std::make_shared<Utils::SpriteWebItem>(picture1ID, false);
    Image2 = std::make_shared<Utils::SpriteWebItem>(picture2ID, false);
    // Ready by the time the menu builds its tiles.
    if (Preview->IsCached()) Preview->LoadBase(nullptr);
    FillDownloadableList();
}

void FindDifferencesWebPreset::FillDownloadableList() {
    downloadableList = std::make_unique<DownloadableList<Picture>>();
    for (const Picture& p : {Preview, Image1, Image2})
        if (p) downloadableList->Add(p, true);
}

bool FindDifferencesWebPreset::IsCached() const {
    return Preview && Image1 && Image2 && Preview->IsCached() && Image1->IsCached() && Image2->IsCached();
}

void FindDifferencesWebPreset::Load(Callback cb) {
    if (cb) onComplete.push_back(std::move(cb));
    Start();
}

void FindDifferencesWebPreset::LoadBase(BaseCallback cb) {
    if (cb) onCompleteBase.push_back(std::move(cb));
    Start();
}

void FindDifferencesWebPreset::Start() {
    if (status == DownloadStatus::InProgress) return;  // the running download answers everyone
    status = DownloadStatus::InProgress;
    // A finished list stays finished: a new one fetches again (after ReleaseImages).
    if (downloadableList->Status() != DownloadStatus::None) FillDownloadableList();
    // The reply can come after the set is gone. alive_ dies with the set, so an expired pointer
    // means that this must not be touched.
    std::weak_ptr<bool> alive = alive_;
    downloadableList->Load([this, alive](DownloadStatus s, const std::vector<std::any>&) {
        if (!alive.expired()) Complete(s);
    });
}

void FindDifferencesWebPreset::Complete(DownloadStatus s) {
    status = s;
    std::weak_ptr<bool> alive = alive_;
    // The queue is moved out before it is walked, so a callback may call Load again; its new entry
    // then waits for the new download. A callback may also destroy the set, hence the check after
    // each call.
    auto typed = std::move(onComplete);
    onComplete.clear();
    for (auto& cb : typed) {
        cb(s, Result());
        if (alive.expired()) return;
    }
    auto untyped = std::move(onCompleteBase);
    onCompleteBase.clear();
    for (auto& cb : untyped) {
        cb(s, ResultBase());
        if (alive.expired()) return;
    }
}

FindDifferencesBasePreset::SpritePtr FindDifferencesWebPreset::GetPreview1() {
    return Preview ? Preview->SpriteResult() : nullptr;
}

void FindDifferencesWebPreset::LoadPicture(const Picture& picture, SpriteCallback callback) {
    if (!picture) {
        if (callback) callback(nullptr);
        return;
    }
    picture->Load([callback](DownloadStatus, Utils::SpriteWebItem::SpritePtr sprite) {
        if (callback) callback(std::move(sprite));
    });
}

void FindDifferencesWebPreset::ReleaseImages() {
    // Unlike Dispose this keeps the thumbnail, which GetPreview1 still hands out.
    status = DownloadStatus::None;
    if (Image1) Image1->Dispose();
    if (Image2) Image2->Dispose();
}

void FindDifferencesWebPreset::Dispose() {
    for (const Picture& p : {Preview, Image1, Image2})
        if (p) p->Dispose();
}

}  // namespace Project::App
