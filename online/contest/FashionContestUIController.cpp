/*
 * Drives the contest screen: it loads the entries, fills a scrolling row of previews, puts the
 * chosen entry's fairy on the podium and handles likes, the top five and the jump to the player's
 * own entry. curItems is the shuffled list, with curNum and myNum as positions in it, while
 * curItemsArray keeps the order in which previews are made. ShowPlayer is the hub: it wears a
 * cached look at once, or requests it and finishes in OnGetAppearanceSuccess. The timers for
 * scrolling, the self-like offer, the hand and the self-like lock stand at -1 while stopped and
 * are advanced in OnUpdate.
 */
#include "online/contest/FashionContestUIController.h"

#include <algorithm>

#include "backend/LumoraWebRequest.h"
#include "character/CharacterAppearanceData.h"
#include "character/LookCatalogue.h"
#include "core/AppData.h"
#include "core/Localization.h"
#include "core/NotificationManager.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "core/RendererExtensions.h"
#include "core/SceneLoader.h"
#include "core/popups/PopupDefaultView.h"
#include "core/popups/PopupDisconnectView.h"
#include "core/popups/PopupManager.h"
#include "core/popups/PopupPendingView.h"
#include "core/widgets/ToggleButton.h"
#include "minigames/board/ObjectPool.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "online/contest/ContestCommon.h"
#include "online/contest/ContestPopups.h"
#include "online/contest/FashionContestController.h"
#include "online/ContestStateManager.h"
#include "world/UiEffect.h"

namespace Project::App {

using Engine::Ref;

namespace {

using Contest::Registered;

FashionContestPrefs* ContestPrefs() { return Contest::Prefs(); }

Utils::LumoraWebRequest* Web() { return Utils::LumoraWebRequest::Instance(); }

int LikesRecoveryTime() {
    auto* presets = PresetsData::IsAlive() ? PresetsData::Instance() : nullptr;
    return presets && presets->DefaultSettings ? presets->DefaultSettings->LikesRecoveryTime : 0;
}

bool PendingOpen() {
    auto* p = Registered<PopupPendingView>();
    return p && p->IsShow;
}

// Without a registered popup nothing is shown and onClose does not run.
void ShowConnectionError(const std::string& error, std::function<void()> onClose) {
    if (auto* popup = Registered<PopupDisconnectView>()) popup->Show("", error, std::move(onClose));
}

}  // namespace

// --- one preview ---

void FashionContestPreviewItem::Init(const FashionContestTopItem& item) {
    // The entry is stored first, because CheckLiked and a later Load read the player id from it.
    // The loading picture then stays up until a web picture arrives or Show puts in a local one.
    contestTopItem = item;
    if (auto* l = Loading.get()) l->SetActive(true);
    if (auto* m = Main.get()) m->SetActive(false);
    UpdateHeartsCount(item.heartsCount);
    CheckLiked();
}

// Makes a slot ready for another entry. The cached stats must go, since Load would otherwise reuse
// them and show the former entry's picture. Waiting listeners are dropped without a call.
void FashionContestPreviewItem::Clear() {
    isLoading = isLoaded = localSprite = false;
    contestStatsItem.reset();
    contestTopItem = {};
    onComplete.clear();
    WebPreview.reset();
}

// A positive time span means that a like for this player still counts; OnButtonLike refuses a
// second one by the same test.
void FashionContestPreviewItem::CheckLiked() {
    auto* prefs = ContestPrefs();
    Liked(prefs && prefs->GetTimeSpan(contestTopItem.playerId) > 0);
}

void FashionContestPreviewItem::Liked(bool state) {
    if (auto* on = IconLiked.get()) on->SetActive(state);
    if (auto* off = IconDontLiked.get()) off->SetActive(!state);
}

bool FashionContestPreviewItem::IsLiked() const { return IconLiked && IconLiked->activeSelf(); }

void FashionContestPreviewItem::UpdateHeartsCount(int count) {
    if (auto* t = LikesCount.get()) t->text = std::to_string(count);
}

// Works in two steps, first the stats with the picture's id, then the picture. isLoading and
// isLoaded follow the stats alone, so isLoaded can be true while the picture is on its way or has
// failed. A new call after a picture error finds the stats cached and asks for the picture again.
void FashionContestPreviewItem::Load(Listener listener) {
    ++tryLoadCount;
    if (listener) onComplete.push_back(std::move(listener));
    isLoading = true;
    Ref<FashionContestPreviewItem> self(this);
    auto statsArrived = [self](const FashionContestStatsItem& stats) {
        auto* p = self.get();
        if (!p) return;
        p->isLoading = false;
        p->isLoaded = true;
        p->contestStatsItem = stats;
        // Both ids stand for an entry without a picture. Its preview is hidden and the listeners
        // are cleared without a call, so a caller cannot count on hearing back.
        if (stats.imageId == 0 || stats.imageId == -1) {
            p->ShowHide(false);
            p->onComplete.clear();
            return;
        }
        p->WebPreview = std::make_shared<Utils::SpriteWebItem>(stats.imageId, true);
        p->WebPreview->Load([self](DownloadStatus status, Utils::SpriteWebItem::SpritePtr sprite) {
            auto* q = self.get();
            if (!q) return;
            if (status == DownloadStatus::Error) {
                ShowConnectionError("", nullptr);
            } else {
                if (auto* l = q->Loading.get()) l->SetActive(false);
                if (auto* m = q->Main.get()) m->SetActive(true);
                if (auto* img = q->Preview.get()) img->sprite = sprite;
            }
            q->Done(status);
        });
    };
    if (contestStatsItem) return statsArrived(*contestStatsItem);
    Web()->GetFashionContestStats(contestTopItem.playerId, statsArrived, [self](const std::string&) {
        auto* p = self.get();
        if (!p) return;
        p->isLoading = false;
        ShowConnectionError("", nullptr);
        p->Done(DownloadStatus::Error);
    });
}

// The listeners are moved out before the calls because one of them may call Load again, as
// OnImageLoadComplete does, and that adds to onComplete. Looping over the member itself would then
// walk a vector that changes. A listener hears one result and is gone.
void FashionContestPreviewItem::Done(DownloadStatus status) {
    auto listeners = std::move(onComplete);
    onComplete.clear();
    for (auto& l : listeners)
        if (l) l(status, this);
}

void FashionContestPreviewItem::Show(bool state) {
    if (auto* l = Loading.get()) l->SetActive(!state);
    if (auto* m = Main.get()) m->SetActive(state);
}

// Puts in a picture held locally, without a download. localSprite also keeps the preview visible
// in ShowHide when the stats name no picture.
void FashionContestPreviewItem::Show(bool state, std::shared_ptr<Engine::Sprite> picture) {
    if (auto* img = Preview.get()) img->sprite = std::move(picture);
    Show(state);
    localSprite = true;
}

// Asking to show is not enough: an entry known to have no picture stays hidden unless it has a
// local one. Before the stats arrive nothing is known, and the request is followed as given.
void FashionContestPreviewItem::ShowHide(bool state) {
    const bool noPicture = contestStatsItem && (contestStatsItem->imageId == 0 || contestStatsItem->imageId == -1);
    if (!localSprite && noPicture) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(state);
}

void FashionContestPreviewItem::Select() {
    if (auto* t = Toggle.get(); t && !t->IsOn()) t->SetIsOn(true);
}

void FashionContestPreviewItem::OnShowClick() {
    if (auto* c = Controller.get()) c->OnButtonShowPlayer(contestTopItem, this);
}

// --- the screen ---

void FashionContestUIController::Show(bool state) { gameObject()->SetActive(state); }

void FashionContestUIController::OnStart() {
    started = true;
    FashionContestUIView* view = View();
    Ref<FashionContestUIController> self(this);
    if (view && view->Scroll)
        scrollSubscription = view->Scroll->onValueChanged.Add([self](Engine::Vector2) {
            if (auto* c = self.get()) c->OnScrollChange();
        });
    ShowPending();
    Engine::Log::Info("GetFashionContestTop");
    // Stays false until OnUpdate has counted a delay after the list's arrival, so scroll events
    // raised before that load nothing.
    canCheckScroll = false;
    Web()->GetFashionContestTop(
        -1,
        [self](std::vector<FashionContestTopItem> items) {
            if (auto* c = self.get()) c->OnDataLoadSuccess(std::move(items));
        },
        [self](const std::string& e) {
            if (auto* c = self.get()) c->OnError(e);
        });
    ContestStateManager::IsEnteredContestInCurrentSession = true;
}

void FashionContestUIController::_OnEnable() {
    if (deliveredSubscribed || !AppData::IsAlive()) return;
    Ref<FashionContestUIController> self(this);
    deliveredSubscription = AppData::Instance()->OnDeliveredLikesReload.Add([self] {
        if (auto* c = self.get()) c->UpdateDeliveredLikes();
    });
    deliveredSubscribed = true;
}

void FashionContestUIController::_OnDisable() {
    if (deliveredSubscribed && AppData::IsAlive()) AppData::Instance()->OnDeliveredLikesReload.Remove(deliveredSubscription);
    deliveredSubscribed = false;
}

void FashionContestUIController::ShowPending() {
    if (auto* p = Registered<PopupPendingView>()) p->Show();
}

void FashionContestUIController::HidePending() {
    if (auto* p = Registered<PopupPendingView>()) p->Hide();
}

// The shuffle comes before the previews are made, because the row takes its order from the list.
// ShowPlayer(0) then ends the wait opened in OnStart, directly or once the look has been fetched.
// The id is requested only while it is still unknown.
void FashionContestUIController::OnDataLoadSuccess(std::vector<FashionContestTopItem> items) {
    Engine::Log::Info("OnDataLoadSuccess Count = " + std::to_string(items.size()));
    curItems = std::move(items);
    ListShuffle::Shuffle(curItems);
    FirstPreviews();
    sinceListArrived = 0;
    if (curItems.empty()) return;
    SelectPreviewItem(curItems[0].playerId);
    ShowPlayer(0);
    if (myId == -1) {
        Ref<FashionContestUIController> self(this);
        Web()->GetFashionContestMyId(
            [self](int id) {
                if (auto* c = self.get()) c->OnGetMyIdSuccess(id);
            },
            [self](const std::string& e) {
                if (auto* c = self.get()) c->OnError(e);
            });
    }
}

// Builds the row from the first list and ignores later ones: a list loaded again after posting is
// shuffled anew into curItems, but the row keeps its order. A short list is made and loaded in
// full; a longer one starts with kFirstPreviews, and OnScrollChange adds the rest.
void FashionContestUIController::FirstPreviews() {
    if (curItemsArray) return;
    curItemsArray = curItems;
    Engine::Log::Info("curItemsArray Length = " + std::to_string(curItemsArray->size()));
    visiblePreviewsCount = 0;
    const int count = static_cast<int>(curItemsArray->size());
    if (count < kFirstPreviews) {
        MakePreviews(0, count, true);
        previewsCount = count;
    } else {
        MakePreviews(0, kFirstPreviews, true);
        visiblePreviewsCount = kFirstPreviews;
    }
}

// Walks the row's own order from start up to, but not including, end; an end past the list is cut
// off in the loop. madeUpTo remembers how far the walk has come, which can differ from the number
// of previews once one is made out of turn.
void FashionContestUIController::MakePreviews(int start, int end, bool load) {
    Engine::Log::Info("start = " + std::to_string(start));
    Engine::Log::Info("end = " + std::to_string(end));
    if (!curItemsArray) return;
    madeUpTo = std::max(madeUpTo, end);
    for (int i = start; i < end && i < static_cast<int>(curItemsArray->size()); ++i)
        MakePreview((*curItemsArray)[static_cast<size_t>(i)], load);
}

// Returns null for a player who already has a preview, or when the template or root is missing, so
// the caller can tell whether the row grew. Init has to run before Load, which asks for the stats
// by the stored player id.
FashionContestPreviewItem* FashionContestUIController::MakePreview(const FashionContestTopItem& entry, bool load) {
    if (previewDictItems.count(entry.playerId)) {
        Engine::Log::Info("previewDictItems have id = " + std::to_string(entry.playerId));
        return nullptr;
    }
    FashionContestUIView* view = View();
    if (!view || !view->PreviewBaseItem || !view->PreviewRoot) return nullptr;
    Engine::GameObject* copy = Engine::GameObject::Instantiate(view->PreviewBaseItem->gameObject(), view->PreviewRoot.get());
    auto* preview = copy ? copy->GetComponent<FashionContestPreviewItem>() : nullptr;
    if (!preview) return nullptr;
    copy->SetActive(true);
    preview->Controller = Ref<FashionContestUIController>(this);
    previewItems.emplace_back(preview);
    previewDictItems[entry.playerId] = Ref<FashionContestPreviewItem>(preview);
    previewsCount = static_cast<int>(previewItems.size());
    preview->Init(entry);
    if (load) {
        Ref<FashionContestUIController> self(this);
        preview->Load([self](DownloadStatus status, FashionContestPreviewItem* p) {
            if (auto* c = self.get()) c->OnImageLoadComplete(status, p);
        });
    }
    return preview;
}

// tryLoadCount is 1 after the first load, and errors at 1, 2, 3 and 4 lead to a new try. The fifth
// failure finds 5 > 4 and stops the chain.
void FashionContestUIController::OnImageLoadComplete(DownloadStatus status, FashionContestPreviewItem* preview) {
    if (status != DownloadStatus::Error || !preview || preview->tryLoadCount > 4) return;
    Ref<FashionContestUIController> self(this);
    preview->Load([self](DownloadStatus s, FashionContestPreviewItem* p) {
        if (auto* c = self.get()) c->OnImageLoadComplete(s, p);
    });
}

// Loads previews as they come into view, and makes the next page when visiblePreviewsCount, the
// number of loads started for the row, has caught up with previewsCount, the number made. It does
// nothing in the top five, during the starting delay or once that number equals the whole list.
void FashionContestUIController::OnScrollChange() {
    const int total = curItemsArray ? static_cast<int>(curItemsArray->size()) : 0;
    if (top5Enable || !canCheckScroll || !curItemsArray || visiblePreviewsCount == total || previewsCount == 0) return;
    FashionContestUIView* view = View();
    for (int index = 0;; ++index) {
        if (visiblePreviewsCount == previewsCount) {
            // The next page starts after the entries walked so far: her own
            // preview, made out of turn, must not make the page skip one.
            previewsCount = std::min(visiblePreviewsCount + addPreviewsCount, total);
            // With 20 entries, 10 walked, her own as the eleventh preview and addPreviewsCount
            // taken as 5, both counts stand at 11 and the bound becomes 16. Entries 10 to 15 are
            // walked, giving 17 previews, or 16 if hers is among them.
            MakePreviews(madeUpTo, previewsCount, false);
            previewsCount = std::max(previewsCount, static_cast<int>(previewItems.size()));
        }
        if (index >= static_cast<int>(previewItems.size())) break;
        FashionContestPreviewItem* preview = previewItems[static_cast<size_t>(index)].get();
        // Inactive previews are passed over, which leaves out those hidden for having no picture.
        if (preview && !preview->isLoading && !preview->isLoaded && preview->gameObject()->activeInHierarchy()) {
            auto* rt = preview->gameObject()->GetComponent<Engine::RectTransform>();
            if (RendererExtensions::IsVisibleFrom(rt, view ? view->Camera.get() : nullptr)) {
                Ref<FashionContestUIController> self(this);
                preview->Load([self](DownloadStatus s, FashionContestPreviewItem* p) {
                    if (auto* c = self.get()) c->OnImageLoadComplete(s, p);
                });
                ++visiblePreviewsCount;
            }
        }
        if (index + 1 >= previewsCount) break;
    }
}

// The position holds until curItems is replaced or shuffled, which is why myNum is looked up again
// after a reload. A player who is not in the list gives -1.
int FashionContestUIController::IndexOf(int playerId) const {
    for (size_t i = 0; i < curItems.size(); ++i)
        if (curItems[i].playerId == playerId) return static_cast<int>(i);
    return -1;
}

void FashionContestUIController::SelectPreviewItem(int playerId) {
    if (auto it = previewDictItems.find(playerId); it != previewDictItems.end())
        if (auto* p = it->second.get()) p->Select();
}

// Makes entry num the current one, draws its texts and dresses the fairy. With a cached look the
// waiting popup closes at once; otherwise it stays up until OnGetAppearanceSuccess or OnError
// closes it. A num of -1 leaves the present entry on screen.
void FashionContestUIController::ShowPlayer(int num) {
    Engine::Log::Info("ShowPlayer = " + std::to_string(num));
    if (num == -1) return;
    FashionContestUIView* view = View();
    if (num < static_cast<int>(curItems.size())) {
        curNum = num;
        const FashionContestTopItem& entry = curItems[static_cast<size_t>(num)];
        if (view && view->MyLookButton) view->MyLookButton->interactable = myNum != curNum;
        if (view && view->NameText) view->NameText->text = entry.nickname;
        SetPlace(entry.place);
        if (view && view->LikesCount) view->LikesCount->text = std::to_string(entry.heartsCount);
        if (auto it = curPlayers.find(entry.playerId); it != curPlayers.end()) {
            if (view && view->Controller) view->Controller->CreateModel(entry.fayId, it->second.get());
        } else {
            Ref<FashionContestUIController> self(this);
            Web()->GetFashionContestAppearance(
                entry.playerId,
                [self](const FashionContestItem& item) {
                    if (auto* c = self.get()) c->OnGetAppearanceSuccess(item);
                },
                [self](const std::string& e) {
                    if (auto* c = self.get()) c->OnError(e);
                });
            return;
        }
    }
    HidePending();
}

// Places 1 to 3 have a badge of their own and index 0 serves the others: place 2 takes Places[2],
// place 7 takes Places[0], while the text still says 7. The size tests allow for shorter badge
// lists in the view.
void FashionContestUIController::SetPlace(int place) {
    FashionContestUIView* view = View();
    if (!view) return;
    const size_t badge = place > 3 || place < 0 ? 0 : static_cast<size_t>(place);
    if (auto* bg = view->PlaceBG.get()) {
        if (badge < view->Places.size() && view->Places[badge]) bg->sprite = view->Places[badge];
        if (badge < view->PlaceColors.size()) bg->color = view->PlaceColors[badge];
    }
    if (view->PlaceCount) view->PlaceCount->text = std::to_string(place);
}

// Dresses the fairy in the look that has arrived and caches it, so that showing the same player
// again needs no request. Empty fashion data is read as an empty JSON object.
void FashionContestUIController::OnGetAppearanceSuccess(const FashionContestItem& item) {
    if (curNum < 0 || curNum >= static_cast<int>(curItems.size())) return HidePending();
    const FashionContestTopItem& entry = curItems[static_cast<size_t>(curNum)];
    auto look = std::make_shared<CharacterPrefsData>();
    // Another player's look is worn only once every part of it is one the game has.
    look->CurrentAppearance =
        ReadOutsideLook(item.fashionData.empty() ? "{}" : item.fashionData, LookCatalogue::FromPresets(), "contest entry");
    Engine::Log::Info("===============================");
    Engine::Log::Info("curItem.fayId = " + std::to_string(entry.fayId));
    Engine::Log::Info("item.fayId = " + std::to_string(item.fayId));
    Engine::Log::Info("===============================");
    // emplace leaves an already cached look in place, and it->second is then that one, so her own
    // look filed after posting is not replaced by a downloaded copy.
    auto [it, added] = curPlayers.emplace(entry.playerId, look);
    if (FashionContestUIView* view = View(); view && view->Controller)
        view->Controller->CreateModel(item.fayId, it->second.get());
    HidePending();
}

void FashionContestUIController::OnGetMyIdSuccess(int id) {
    Engine::Log::Info("myId = " + std::to_string(id));
    myId = id;
    myNum = IndexOf(id);
    Engine::Log::Info("myNum = " + std::to_string(myNum));
    // The offer to like herself is timed only if she is in the list and not in first place.
    if (myNum != -1 && curItems[static_cast<size_t>(myNum)].place != 1)
        showLikeSelfPleasePopupNextTime = kLikeSelfOfferDelay;
    if (myNum != -1) {
        Engine::Log::Info("AddMyPreviewItem");
        if (!previewDictItems.count(id)) {
            Engine::Log::Info("Dont Have");
            // Her preview is loaded at once, so it counts as visible too. MakePreview has raised
            // previewsCount by one, and without the same step here the two counts would not meet
            // in OnScrollChange when the next page is due.
            if (MakePreview(curItems[static_cast<size_t>(myNum)], true)) ++visiblePreviewsCount;
        }
        CheckMyLikes();
    }
}

// Tells her about hearts gained since the last stored count: 12 now against 9 stored announces 3
// and stores 12, so the next check is silent. An equal or lower count changes nothing. The new
// count is stored even if the popup is not registered.
void FashionContestUIController::CheckMyLikes() {
    auto* prefs = ContestPrefs();
    if (!prefs || myNum < 0 || myNum >= static_cast<int>(curItems.size())) return;
    const int hearts = curItems[static_cast<size_t>(myNum)].heartsCount;
    const int stored = prefs->GetLikesCount(myId);
    if (stored >= hearts) return;
    if (auto* popup = Registered<PopupContestHeartsRecivedView>())
        popup->Show(Localization::Format(Localization::GetValue("new_likes_desk", "new_likes_desk"),
                                         {std::to_string(hearts - stored)}));
    prefs->UpdateItems(myId, hearts);
}

// Keeps her look and picture until OnGetMyIdByStartSuccess knows under which id to file them. The
// list is fetched again so that her new entry can be in it.
void FashionContestUIController::UpdateDataMy(std::shared_ptr<CharacterPrefsData> data, std::shared_ptr<Engine::Sprite> preview) {
    myPrefsData = std::move(data);
    myPreview = std::move(preview);
    ShowPending();
    Engine::Log::Info("UpdateDataMy");
    Ref<FashionContestUIController> self(this);
    Web()->GetFashionContestTop(
        -1,
        [self](std::vector<FashionContestTopItem> items) {
            if (auto* c = self.get()) c->OnDataLoadMySuccess(std::move(items));
        },
        [self](const std::string& e) {
            if (auto* c = self.get()) c->OnError(e);
        });
}

// Works whether or not a list came before, because FirstPreviews leaves an existing row alone. The
// id is requested even if it was known, since the shuffle has moved her entry and myNum must be
// found again.
void FashionContestUIController::OnDataLoadMySuccess(std::vector<FashionContestTopItem> items) {
    Engine::Log::Info("OnDataLoadMySuccess Count = " + std::to_string(items.size()));
    curItems = std::move(items);
    ListShuffle::Shuffle(curItems);
    FirstPreviews();
    HidePending();
    Ref<FashionContestUIController> self(this);
    if (!curItems.empty())
        Web()->GetFashionContestMyId(
            [self](int id) {
                if (auto* c = self.get()) c->OnGetMyIdByStartSuccess(id);
            },
            [self](const std::string& e) {
                if (auto* c = self.get()) c->OnError(e);
            });
    auto* prefs = ContestPrefs();
    if (prefs && !prefs->IsContestTutorComplete()) {
        AppData::Instance()->CurrencySoft(AppData::Instance()->CurrencySoft() + kTutorialCoins);
        if (auto* tutor = Registered<PopupTutorContestBlackoutView>())
            tutor->Show(ContestTutorStateType::YourLook, [self](bool state) {
                if (auto* c = self.get()) c->OnContestBlackoutClose(state);
            });
    }
}

// Her preview gets the local picture and her look goes into the cache, so that ShowPlayer needs no
// request for it. The assignment replaces an older cached look, unlike the emplace in
// OnGetAppearanceSuccess.
void FashionContestUIController::OnGetMyIdByStartSuccess(int id) {
    if (auto it = previewDictItems.find(id); it != previewDictItems.end())
        if (auto* p = it->second.get()) p->Show(true, myPreview);
    if (myPrefsData) curPlayers[id] = myPrefsData;
    myId = id;
    myNum = IndexOf(id);
}

// The next tutorial step waits until the waiting popup has closed, so that the two do not overlap;
// with no such popup open it comes at once.
void FashionContestUIController::OnContestBlackoutClose(bool) {
    auto open = [] {
        if (auto* tutor = Registered<PopupTutorContestBlackoutView>()) tutor->Show(ContestTutorStateType::LikeSelf, nullptr);
    };
    if (!PendingOpen()) return open();
    auto* pending = Registered<PopupPendingView>();
    // Once, when the waiting popup goes.
    auto previous = pending->OnClose;
    pending->OnClose = [pending, previous, open] {
        pending->OnClose = previous;
        if (previous) previous();
        open();
    };
}

void FashionContestUIController::HideHand() {
    if (FashionContestUIView* view = View(); view && view->TutorialHand) view->TutorialHand->SetActive(false);
}

void FashionContestUIController::SetLikeButton(bool usable) {
    if (FashionContestUIView* view = View(); view && view->LikeButton) view->LikeButton->interactable = usable;
}

// With no likes left a press offers a refill. Otherwise it opens the paid self-like on her own
// entry, shows a notice if this player's last like still counts, or sends a like. The button is
// locked after the self-like offer and after a sent like, but not after the notice.
void FashionContestUIController::OnButtonLike(bool showTutor) {
    HideHand();
    if (NotificationManager::IsAlive())
        NotificationManager::Instance()->UpdateNotifications(
            "push_local_contest_likes_recover", Utils::DateTime::UtcNow().AddSeconds(LikesRecoveryTime()),
            "notification_likes_recover");
    AppData* app = AppData::Instance();
    if (app->CurrencyLikes() == 0) return OnBtnBuyLikes();
    Engine::Log::Info("OnButtonLike");
    if (curNum < 0 || curNum >= static_cast<int>(curItems.size())) return;
    const FashionContestTopItem& entry = curItems[static_cast<size_t>(curNum)];
    if (curNum == myNum) {
        OnBtnBuySelfLikes(showTutor);
    } else {
        auto* prefs = ContestPrefs();
        if (prefs && prefs->GetTimeSpan(entry.playerId) > 0) {
            if (auto* popup = Registered<PopupDefaultView>())
                popup->Show(Localization::GetValue("title_already_liked", "title_already_liked"),
                            Localization::GetValue("desc_already_liked_today", "desc_already_liked_today"), false,
                            nullptr);
            return;
        }
        // The like is taken before the server answers, and pendingLikeId records that one is owed.
        // From 5 likes she drops to 4; acceptance leaves 4, while a refusal or an error brings
        // back 5.
        app->CurrencyLikes(app->CurrencyLikes() - 1);
        pendingLikeId = entry.playerId;
        Ref<FashionContestUIController> self(this);
        Web()->SetFashionContestLike(
            entry.playerId,
            [self](const FashionContestLikeItem& item, int id) {
                if (auto* c = self.get()) c->OnLikeSuccess(item, id);
            },
            [self](const std::string& e) {
                if (auto* c = self.get()) c->OnLikeError(e);
            });
    }
    SetLikeButton(false);
}

void FashionContestUIController::OnLikeSuccess(const FashionContestLikeItem& item, int playerId) {
    // Read before it is cleared, because the refusal branch must know whether a like is still to
    // be given back.
    const bool owed = pendingLikeId != 0;
    pendingLikeId = 0;
    AppData* app = AppData::Instance();
    if (item.likeAccepted) {
        FashionContestUIView* view = View();
        if (view && view->LikesFX) {
            view->LikesFX->gameObject()->SetActive(true);
            view->LikesFX->Play();
        }
        if (view && view->LikesCount) view->LikesCount->text = std::to_string(item.heartsCount);
        // ShowPlayer below redraws the count from curItems, so without this the label would fall
        // back to the old number.
        if (curNum >= 0 && curNum < static_cast<int>(curItems.size()))
            curItems[static_cast<size_t>(curNum)].heartsCount = item.heartsCount;
        app->DeliveredLikes(app->DeliveredLikes() + 1);
        if (auto* prefs = ContestPrefs()) prefs->UpdateItems(playerId, item.heartsCount);
        if (auto* p = curPreviewItem.get()) {
            p->UpdateHeartsCount(item.heartsCount);
            p->Liked(true);
        }
    } else if (owed) {
        // Refused: the like is given back, once.
        app->CurrencyLikes(app->CurrencyLikes() + 1);
    }
    if (curNum >= 0 && curNum < static_cast<int>(curItems.size())) SelectPreviewItem(curItems[static_cast<size_t>(curNum)].playerId);
    ShowPlayer(curNum);
}

// Clearing pendingLikeId before the refund keeps a second failure report from giving the like back
// twice. Unlike with OnError, closing this popup leaves the player on the screen.
void FashionContestUIController::OnLikeError(const std::string& error) {
    Engine::Log::Info("error = " + error);
    if (pendingLikeId != 0) {
        pendingLikeId = 0;
        AppData::Instance()->CurrencyLikes(AppData::Instance()->CurrencyLikes() + 1);
    }
    HidePending();
    ShowConnectionError(error, nullptr);
}

// Splits the whole seconds left into hours, minutes and seconds without padding: 3725 seconds give
// 1:2:5. A refill time in the past shows 0:0:0, whereas secondsLeft keeps its fraction and its
// negative sign for the test in OnUpdate.
std::string FashionContestUIController::RecoveryTimer(double* secondsLeft) const {
    Utils::DateTime refill = PrefsData::IsAlive() ? PrefsData::Instance()->Currency().LikesRecoveryTime : Utils::DateTime();
    const Utils::DateTime now = Utils::DateTime::UtcNow();
    long long left = (refill.Ticks() - now.Ticks()) / Utils::DateTime::TicksPerSecond;
    if (secondsLeft) *secondsLeft = static_cast<double>(refill.Ticks() - now.Ticks()) / Utils::DateTime::TicksPerSecond;
    if (left < 0) left = 0;
    return Localization::Format("{0}:{1}:{2}", {std::to_string(left / 3600), std::to_string(left / 60 % 60),
                                                std::to_string(left % 60)});
}

void FashionContestUIController::OnBtnBuyLikes() {
    if (AppData::Instance()->CurrencyLikes() != 0) return;
    if (auto* popup = Registered<PopupContestRecoveryView>()) popup->Show(RecoveryTimer(), kRecoveryPrice, nullptr);
}

void FashionContestUIController::OnBtnBuySelfLikes(bool showTutor) {
    Ref<FashionContestUIController> self(this);
    if (auto* popup = Registered<PopupContestRecoverySelfView>())
        popup->Show(kSelfLikePrice, showTutor, [self](bool state) {
            if (auto* c = self.get()) c->OnLikeSelf(state);
        });
}

void FashionContestUIController::SendLikeSelf() {
    Ref<FashionContestUIController> self(this);
    Web()->SetFashionContestLikeSelf(
        [self](const FashionContestLikeItem& item) {
            if (auto* c = self.get()) c->OnLikeSelfSuccess(item);
        },
        [self](const std::string& e) {
            if (auto* c = self.get()) c->OnLikeSelfError(e);
        });
    // Starts the lock that OnUpdate counts; while it runs, selecting her own entry leaves the like
    // button off.
    cantLikeSelfTime = 0;
}

// Accepting sends the like and leaves the button as it is. Refusing frees the button and starts
// the wait for the pointing hand again.
void FashionContestUIController::OnLikeSelf(bool state) {
    if (state) return SendLikeSelf();
    SetLikeButton(true);
    tutorialHandNextTime = 0;
}

void FashionContestUIController::UpdateDeliveredLikes() {
    if (!AppData::IsAlive()) return;
    Ref<FashionContestUIController> self(this);
    if (auto* popup = Registered<PopupLikeSelfView>())
        popup->Show([self](bool state) {
            if (auto* c = self.get()) c->OnLikeSelf(state);
        });
}

void FashionContestUIController::OnLikeSelfPlease(bool state) {
    if (!state) return SetLikeButton(true);
    // The lock has to run before OnButtonShowMy, which reads it to decide the button: at -1 it
    // would switch the button on just as the self-like goes out.
    cantLikeSelfTime = 0;
    OnButtonShowMy();
    SendLikeSelf();
}

void FashionContestUIController::OnLikeSelfSuccess(const FashionContestLikeItem& item) {
    Engine::Log::Info(std::string("likeAccepted ") + (item.likeAccepted ? "True" : "False"));
    FashionContestUIView* view = View();
    if (item.likeAccepted) {
        if (view && view->LikesCount) view->LikesCount->text = std::to_string(item.heartsCount);
        if (myNum >= 0 && myNum < static_cast<int>(curItems.size()))
            curItems[static_cast<size_t>(myNum)].heartsCount = item.heartsCount;
        if (view && view->LikesFX) {
            view->LikesFX->gameObject()->SetActive(true);
            view->LikesFX->Play();
        }
    }
    // Stored so that CheckMyLikes does not later announce this like as news: if it takes her from
    // 12 to 13, the stored count becomes 13 as well.
    if (auto* prefs = ContestPrefs()) prefs->UpdateItems(myId, item.heartsCount);
    if (auto it = previewDictItems.find(myId); it != previewDictItems.end())
        if (auto* p = it->second.get()) {
            p->Select();
            p->UpdateHeartsCount(item.heartsCount);
        }
    ShowPlayer(curNum);
}

void FashionContestUIController::OnLikeSelfError(const std::string& error) {
    Engine::Log::Info("error = " + error);
    HidePending();
    ShowConnectionError(error, nullptr);
}

// If her id is not known yet, the row and the podium follow in OnGetMyIdByBtnSuccess, while the
// button and the hand are set right now. The top five is left without choosing a competitor, so
// that no other fairy is shown in between.
void FashionContestUIController::OnButtonShowMy() {
    if (tutorialHandNextTime == -1) HideHand();
    Ref<FashionContestUIController> self(this);
    if (myId == -1) {
        ShowPending();
        Web()->GetFashionContestMyId(
            [self](int id) {
                if (auto* c = self.get()) c->OnGetMyIdByBtnSuccess(id);
            },
            [self](const std::string& e) {
                if (auto* c = self.get()) c->OnError(e);
            });
    } else {
        if (top5Enable) OnButtonShowCompetitors(false);
        SelectPreviewItem(myId);
        ShowPlayer(myNum);
    }
    SetLikeButton(cantLikeSelfTime == -1);
    // Set after OnButtonShowCompetitors, which restarts the hand's wait: during the self-like lock
    // the hand must not point at a button that is off.
    tutorialHandNextTime = cantLikeSelfTime == -1 ? 0 : -1;
}

void FashionContestUIController::OnGetMyIdByBtnSuccess(int id) {
    HidePending();
    Engine::Log::Info("myId = " + std::to_string(id));
    myId = id;
    myNum = IndexOf(id);
    if (top5Enable) OnButtonShowCompetitors(false);
    SelectPreviewItem(myId);
    ShowPlayer(myNum);
}

// A preview whose stats are still on the way ignores the click. The chosen one is remembered so
// that OnLikeSuccess can update its heart and count.
void FashionContestUIController::OnButtonShowPlayer(const FashionContestTopItem& entry, FashionContestPreviewItem* preview) {
    if (preview && preview->isLoading) return;
    if (tutorialHandNextTime == -1) HideHand();
    curPreviewItem = Ref<FashionContestPreviewItem>(preview);
    ShowPending();
    const int index = IndexOf(entry.playerId);
    ShowPlayer(index);
    const bool liked = preview && preview->IsLiked();
    tutorialHandNextTime = liked ? -1 : 0;
    // Her own entry depends on the self-like lock, another player's on whether it is already
    // liked.
    SetLikeButton(index == myNum ? cantLikeSelfTime == -1 : !liked);
    if (top5Enable) tutorialHandNextTime = -1;
}

// The slots are hidden until the answer comes, so entries of an earlier request are not seen in
// between. OnDataLoadTop5Success switches on as many as it can fill: three entries light three
// slots.
void FashionContestUIController::OnButtonTop5() {
    HideHand();
    ShowPending();
    Ref<FashionContestUIController> self(this);
    Web()->GetFashionContestTop(
        5,
        [self](std::vector<FashionContestTopItem> items) {
            if (auto* c = self.get()) c->OnDataLoadTop5Success(std::move(items));
        },
        [self](const std::string& e) {
            if (auto* c = self.get()) c->OnError(e);
        });
    SetCompetitorsTopStates(true);
    ShowHideTopItems(false);
}

void FashionContestUIController::ShowHideTopItems(bool state) {
    if (FashionContestUIView* view = View())
        for (auto& slot : view->TopPlaces)
            if (auto* s = slot.get()) s->gameObject()->SetActive(state);
}

// The slots are reused, so Clear comes before Init and Load. Load gets no listener, which means
// that a failed picture is not tried again here.
void FashionContestUIController::OnDataLoadTop5Success(std::vector<FashionContestTopItem> items) {
    Engine::Log::Info("UpdateTopItems");
    FashionContestUIView* view = View();
    Ref<FashionContestUIController> self(this);
    for (size_t i = 0; view && i < items.size() && i < view->TopPlaces.size(); ++i) {
        FashionContestPreviewItem* slot = view->TopPlaces[i].get();
        if (!slot) continue;
        slot->Clear();
        slot->Controller = self;
        slot->gameObject()->SetActive(true);
        slot->Init(items[i]);
        slot->Load(nullptr);
    }
    Engine::Log::Info("UpdateCurItems");
    // The fresh places go into curItems before ShowPlayer runs, because SetPlace is fed from
    // there. Entries outside the top keep the place they had.
    for (auto& entry : curItems)
        for (auto& top : items)
            if (top.playerId == entry.playerId) entry.place = top.place;
    if (items.empty() || !view || view->TopPlaces.empty()) return HidePending();
    if (auto* first = view->TopPlaces[0].get()) first->Select();
    ShowPlayer(IndexOf(items[0].playerId));
}

// Switches between the scrolling row and the top five. The previews come back through ShowHide
// rather than a plain SetActive, so that entries without a picture stay hidden. top5Enable also
// stops OnScrollChange while the row is out of sight.
void FashionContestUIController::SetCompetitorsTopStates(bool state) {
    FashionContestUIView* view = View();
    if (!view) return;
    if (view->LikeButton) view->LikeButton->gameObject()->SetActive(!state);
    if (view->Top5Button) view->Top5Button->gameObject()->SetActive(!state);
    if (view->CompetitorsButton) view->CompetitorsButton->gameObject()->SetActive(state);
    for (auto& p : previewItems)
        if (auto* preview = p.get()) preview->ShowHide(!state);
    if (view->TopPlacesRoot) view->TopPlacesRoot->SetActive(state);
    if (view->Scroll) view->Scroll->gameObject()->SetActive(!state);
    top5Enable = state;
}

// Returns to the scrolling row. With showPlayer the first entry that has a picture is chosen;
// OnButtonShowMy passes false because it goes on to show her own entry.
void FashionContestUIController::OnButtonShowCompetitors(bool showPlayer) {
    ShowPending();
    FashionContestPreviewItem* first = nullptr;
    for (auto& p : previewItems) {
        FashionContestPreviewItem* preview = p.get();
        const bool hasPicture = preview && preview->contestStatsItem && preview->contestStatsItem->imageId != 0 &&
                                preview->contestStatsItem->imageId != -1;
        // isLoaded says only that the stats have come, so a picture id or a local picture is
        // required as well.
        if (preview && preview->isLoaded && (hasPicture || preview->localSprite)) {
            first = preview;
            break;
        }
    }
    if (!first) {
        HidePending();
    } else {
        Engine::Log::Info("myId = " + std::to_string(myId));
        if (showPlayer) {
            first->Select();
            ShowPlayer(IndexOf(first->contestTopItem.playerId));
        }
    }
    SetCompetitorsTopStates(false);
    tutorialHandNextTime = 0;
    // Nothing more to wait for when no entry is fetched.
    if (first && !showPlayer) HidePending();
}

void FashionContestUIController::OnButtonHideTop5() { ShowPlayer(curNum); }

void FashionContestUIController::OnButtonShowTop(FashionContestTop5Item* item) {
    if (!item) return;
    if (tutorialHandNextTime == -1) HideHand();
    ShowPending();
    ShowPlayer(IndexOf(item->playerId));
}

void FashionContestUIController::OnBtnRewards() { Contest::ShowRewards(curContestId); }

void FashionContestUIController::OnBtnBuyHearts() {
    if (auto* popup = Registered<PopupContestHeartsView>()) popup->Show(kHeartsPrice, nullptr);
}

// Closing this popup leaves for the room. It serves failed requests for the list, the id or a
// look; failed likes go through OnLikeError and OnLikeSelfError instead.
void FashionContestUIController::OnError(const std::string& error) {
    Engine::Log::Info("error = " + error);
    HidePending();
    ShowConnectionError(error, [] {
        Engine::Log::Info("OnClosePopupError");
        Contest::LeaveToRoom();
    });
}

void FashionContestUIController::OnBtnMenu() { Contest::LeaveToRoom(); }

void FashionContestUIController::OnUpdate() {
    const float dt = Engine::Time::deltaTime();
    if (sinceListArrived >= 0) {
        sinceListArrived += dt;
        if (sinceListArrived >= kScrollCheckDelay) {
            sinceListArrived = -1;
            Engine::Log::Info("StartCheckScroll");
            canCheckScroll = true;
        }
    }
    FashionContestUIView* view = View();
    auto* prefs = ContestPrefs();
    // During the tutorial the self-like offer and the hand stand still, and afterwards they go on
    // from the value they had.
    if (!prefs || !prefs->ContestTutorActive) {
        if (showLikeSelfPleasePopupNextTime != -1) {
            showLikeSelfPleasePopupNextTime -= dt;
            if (showLikeSelfPleasePopupNextTime <= 0) {
                showLikeSelfPleasePopupNextTime = -1;
                Ref<FashionContestUIController> self(this);
                if (auto* popup = Registered<PopupContestRecoverySelfPleaseView>())
                    popup->Show(kSelfLikePrice, [self](bool state) {
                        if (auto* c = self.get()) c->OnLikeSelfPlease(state);
                    });
            }
        }
        if (tutorialHandNextTime != -1) {
            tutorialHandNextTime += dt;
            if (tutorialHandNextTime >= kHandDelay) {
                tutorialHandNextTime = -1;
                // In the top five the wait ends without a hand, because the like button is hidden
                // there.
                if (!top5Enable && view && view->TutorialHand) view->TutorialHand->SetActive(true);
            }
        }
    }
    if (cantLikeSelfTime != -1) {
        cantLikeSelfTime += dt;
        if (cantLikeSelfTime >= kSelfLikeLock) {
            cantLikeSelfTime = -1;
            // Starting at 1 instead of 0 brings the hand one second sooner than after an ordinary
            // selection.
            tutorialHandNextTime = 1;
            // On another player's entry the button depends on whether that one is liked, so the
            // end of the lock leaves it alone.
            if (curNum == myNum) SetLikeButton(true);
        }
    }
    // This time also runs while the popup is closed, so after a second or more without it the text
    // is filled on the first frame it is open, and from then on about once a second.
    lastUpdateTime += dt;
    auto* recovery = Registered<PopupContestRecoveryView>();
    if (recovery && recovery->IsShow && lastUpdateTime >= 1) {
        lastUpdateTime = 0;
        double left = 0;
        if (recovery->TimerText) recovery->TimerText->text = RecoveryTimer(&left);
        Engine::Log::Info("TotalSeconds = " + std::to_string(static_cast<long long>(left)));
        // Closes in the last second, or at once if the refill time has passed and left is
        // negative.
        if (left <= 1) recovery->Close();
    }
}

}  // namespace Project::App
