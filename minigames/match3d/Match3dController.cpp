/*
 * Runs a pair-matching game in which 3D items are dragged from a heap onto a podium with two
 * places. OnUpdate turns mouse input into Match3dItem's static down and up events, which the
 * controller receives in OnItemDown and OnItemUp. A dropped item either flies to a place, after
 * which CheckPair scores the pair and MatchPair removes it, or is thrown back to the heap.
 * LoadLevelData starts a level by copying its preset, clearing the last round and spawning pairs;
 * IncScore decides the result and EndGame saves progress. Movements are coroutines that hold Refs
 * and check them again after a wait, because their objects may be gone by then.
 */
#include "minigames/match3d/Match3dController.h"

#include <algorithm>
#include <cmath>

#include "core/Localization.h"
#include "core/SceneLoader.h"
#include "core/SoundButton.h"
#include "core/menus/BackKey.h"
#include "core/menus/MenuUi.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "minigames/MiniGameUi.h"
#include "world/WorldUi.h"

namespace Project::App {

using Engine::Quaternion;
using Engine::Vector3;

namespace {
constexpr const char* kToys = "Prefabs/MiniGames/Match3d/Toys";
constexpr const char* kStage = "Prefabs/MiniGames/Match3d/Stage";
constexpr float kHeapForce = 500;
constexpr float kPi = 3.14159265358979f;

// Heights are dropped so that podium tests work as a circle seen from above, however high an item
// or the pointer is.
Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
float FlatDistance(Vector3 a, Vector3 b) { return Flat(a - b).Magnitude(); }

// Null entries are skipped, so panels a scene lacks can be passed in freely.
void SetShown(std::initializer_list<Engine::GameObject*> objects, bool shown) {
    for (Engine::GameObject* go : objects)
        if (go) go->SetActive(shown);
}

// One slot shared by the whole game: the item that took the last press, kept until the matching
// release.
Engine::Ref<Match3dItem>& Pressed() {
    static Engine::Ref<Match3dItem> pressed;
    return pressed;
}
}  // namespace

// --- layers and progress ---

int Match3dLayerNames::Layer(const char* name) {
    // A known name returns its existing layer. Otherwise the first unnamed layer from 10 to 31
    // takes the name, so with 10 and 11 in use the new one is 12. When none is free the result is
    // layer 0.
    if (const int layer = Engine::LayerMask::NameToLayer(name); layer >= 0) return layer;
    for (int layer = 10; layer < 32; ++layer)
        if (Engine::LayerMask::LayerToName(layer).empty()) {
            Engine::LayerMask::SetLayerName(layer, name);
            return layer;
        }
    return 0;
}

// The default comes back when no level has been saved, and callers rely on that by passing their
// own level number.
int Match3dPrefs::Level(int defaultValue) { return Engine::SettingsStore::GetInt(LevelKey, defaultValue); }
void Match3dPrefs::SetLevel(int level) {
    Engine::SettingsStore::SetInt(LevelKey, level);
    Engine::SettingsStore::Save();
}
double Match3dPrefs::Score() { return Engine::SettingsStore::GetFloat(ScoreKey, 0); }
// The sum is narrowed to a float for storage, so whole totals are exact up to 16,777,216.
void Match3dPrefs::AddScore(double score) {
    Engine::SettingsStore::SetFloat(ScoreKey, static_cast<float>(Score() + score));
    Engine::SettingsStore::Save();
}
std::string Match3dPrefs::Reset() {
    Engine::SettingsStore::DeleteKey(LevelKey);
    Engine::SettingsStore::DeleteKey(ScoreKey);
    Engine::SettingsStore::Save();
    return "OK!";
}

// --- the item ---

Engine::Event<Match3dItem*>& Match3dItem::OnItemDownEvent() {
    // A single event serves all items, so a listener subscribes once instead of once per item and
    // learns from the argument which item was touched.
    static Engine::Event<Match3dItem*> e;
    return e;
}
Engine::Event<Match3dItem*>& Match3dItem::OnItemUpEvent() {
    static Engine::Event<Match3dItem*> e;
    return e;
}

// A press is resolved with a ray from the camera; a release uses no ray and goes to the item that
// took the press, wherever the pointer is by then. That is why the camera matters for down but not
// for up.
void Match3dItem::HandlePointer(Engine::Camera* camera, bool down, bool up, Engine::Vector2 screen) {
    if (down && camera) {
        // Both layers are needed: items lie in the heap on one and sit on the podium on the other.
        // With layers 10 and 11 the mask is 1024 + 2048 = 3072.
        const int mask = (1 << Match3dLayerNames::Layer(Match3dLayerNames::Collider)) |
                         (1 << Match3dLayerNames::Layer(Match3dLayerNames::DragItem));
        Engine::RaycastHit hit;
        if (Engine::Physics::Raycast(camera->ScreenPointToRay(screen), hit, 1000, mask)) {
            auto* item = hit.gameObject() ? hit.gameObject()->GetComponentInParent<Match3dItem>() : nullptr;
            if (item) {
                Pressed() = item;
                OnItemDownEvent().Invoke(item);
            }
        }
    }
    if (up) {
        // The slot is copied and emptied before the event fires, so a handler already sees no item
        // as pressed and a second release reports nothing.
        Engine::Ref<Match3dItem> pressed = Pressed();
        Pressed() = nullptr;
        if (pressed) OnItemUpEvent().Invoke(pressed.get());
    }
}

// The shared mesh's name identifies a pair, and CreatePairs compares it with the names in a level
// preset. An item without a mesh gives an empty name.
std::string Match3dItem::PairName() const {
    if (MeshFilter && MeshFilter->sharedMesh) return MeshFilter->sharedMesh->name;
    return {};
}

// An item has one movement handle, used for the flight to a place and for the throw to the heap.
// Stopping it first keeps two movements from driving the same transform.
void Match3dItem::StopMove() {
    StopCoroutine(move);
    move = {};
}

void Match3dSoundFX::Play() {
    if (clips.empty() || !fxSource) return;
    auto clip = clips[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(clips.size())))];
    if (!clip) return;
    // Without a substring to check, sounds may overlap as one-shots. With one, the clip is put on
    // the source itself, and a playing clip whose name contains the substring is left to finish.
    if (checkPlayingSubstr.empty()) {
        fxSource->PlayOneShot(clip);
        return;
    }
    auto& playing = fxSource->clip();
    if (fxSource->isPlaying() && playing && playing->name.find(checkPlayingSubstr) != std::string::npos) return;
    fxSource->Stop();
    fxSource->set_clip(clip);
    fxSource->Play();
}

void Match3dMenuItem::Apply(LevelState state) {
    CurState = state;
    if (LockImage) LockImage->SetActive(state == LevelState::Locked);
    // Locked and complete levels share a background colour; the lock image and the disabled button
    // tell them apart. Complete levels stay clickable and can be replayed.
    if (BgImage) BgImage->color = state == LevelState::Current ? CurrentColor : CompleteColor;
    if (Button) Button->interactable = state != LevelState::Locked;
}

// --- the view ---

void Match3dView::UpdateScore(double score) {
    // Rounds to the nearest whole number with halves away from zero, so 7.5 is shown as 8.
    if (scoreText) scoreText->text = std::to_string(static_cast<long long>(std::llround(score)));
}
void Match3dView::ShowMultiplierTime() {
    if (multiplierRoot) multiplierRoot->SetActive(true);
}
void Match3dView::HideMultiplierTime() {
    if (multiplierRoot) multiplierRoot->SetActive(false);
}
void Match3dView::UpdateMultiplierTime(float fill) {
    if (multiplierValue) multiplierValue->fillAmount = fill;
}
void Match3dView::Multiplier(int value) {
    if (multiplierText) multiplierText->text = "x" + std::to_string(value);
}
void Match3dView::OnDoubleScoreButtonClick() {
    // Scaled time stands still while the bonus popup is open. ActivateDoubleScoreBonus and
    // OnClosePopup both set the scale back to 1, and a new way of closing the popup must do so
    // too.
    Engine::Time::set_timeScale(0);
    if (doubleScoreBonusView) doubleScoreBonusView->SetActive(true);
}
void Match3dView::ActivateDoubleScoreBonus() {
    Engine::Time::set_timeScale(1);
    if (doubleScoreBonusButton) doubleScoreBonusButton->interactable = false;
    // IncScore reads this flag for later pairs; points already scored are not changed.
    IsDoubleScoreBonusActivated = true;
    if (doubleScoreBonusView) doubleScoreBonusView->SetActive(false);
}
void Match3dView::OnClosePopup() {
    Engine::Time::set_timeScale(1);
    if (doubleScoreBonusView) doubleScoreBonusView->SetActive(false);
}
void Match3dView::OnRestartButtonClick() {
    struct Restart {
        static Engine::Routine Run() {
            co_await Engine::WaitForSeconds(0.3f);
            if (auto* scene = Engine::SceneManager::GetActiveScene())
                Engine::SceneManager::LoadScene(scene->buildIndex());
        }
    };
    StartCoroutine(Restart::Run());
}

// --- the curves ---

float Match3dController::ShrinkCurve(float t) { return t * t * t - t * std::sin(kPi * t); }
// Rises from 1 to 1.8 at t = 0.5 and returns to 1 at t = 1, so a pulse starts and ends at normal
// size.
float Match3dController::HintScale(float t) { return t > 1 ? 1.0f : 1 + 0.8f * std::sin(kPi * t); }
// The bar fills as time runs out: 2 seconds left of 8 give 1 - 0.25 = 0.75. Expired time or a zero
// duration gives 1, which UpdateMultiplier takes as the sign to hide the bar. Tiny non-zero fills
// are raised to 0.015, while exactly 0 stays 0.
float Match3dController::MultiplierFill(float timeLeft, float duration) {
    const float ratio = duration > 0 ? timeLeft / duration : 0;
    float fill = ratio < 0 ? 1.0f : 1 - std::clamp(ratio, 0.0f, 1.0f);
    if (fill > 0 && fill < 0.015f) fill = 0.015f;
    return fill;
}

std::vector<std::shared_ptr<Match3dLevelPreset>>& Match3dController::Levels() {
    return PresetsData::Instance()->Match3dLevels;
}

// The upper bound is exclusive: Rand(0, 3) gives 0, 1 or 2. An empty range returns lo. When rng is
// set it replaces the built-in engine and has to keep the same bounds, because callers use the
// result as an index.
int Match3dController::Rand(int lo, int hi) {
    if (hi <= lo) return lo;
    if (rng) return rng(lo, hi);
    return std::uniform_int_distribution<int>(lo, hi - 1)(engine_);
}

// A preset with Score 0 is won by points equal to its number of pairs. Multipliers and extra score
// count towards that, so such a level can end before its pairs run out.
int Match3dController::TargetScore() const {
    if (!currentLevelData) return 0;
    return currentLevelData->Score != 0 ? currentLevelData->Score : currentLevelData->Pairs;
}

// --- scene start ---

void Match3dController::OnCreate() {
    UIGameController<Match3dView>::OnCreate();
    // Items on the podium or in the hand pass through the heap.
    const int drag = Match3dLayerNames::Layer(Match3dLayerNames::DragItem);
    const int heap = Match3dLayerNames::Layer(Match3dLayerNames::Collider);
    Engine::PhysicsWorld::IgnoreLayerCollision(drag, heap, false);
    Engine::PhysicsWorld::IgnoreLayerCollision(drag, drag, false);
}

void Match3dController::OnStart() {
    UIGameController<Match3dView>::OnStart();
    // Fits the ground and measures the podium before the map exists, since spawning in a level
    // depends on both.
    FitScene();
    BuildMap();
}

void Match3dController::FitScene() {
    if (_camera && ground) {
        // The ground's width follows the screen's aspect: 0.9 at or below minAspect, 1.2 at or
        // above maxAspect and 1.05 halfway between.
        const float t = (_camera->aspect() - minAspect) / (maxAspect - minAspect);
        Vector3 s = ground->transform().localScale();
        s.x = t < 0 ? 0.9f : 0.9f + 0.3f * std::min(t, 1.0f);
        ground->transform().set_localScale(s);
    }
    if (pointerJoint) {
        pointerTransform = &pointerJoint->transform();
        // The height from the joint up to the camera serves as the depth in ScreenToWorldPoint,
        // which keeps a dragged item at the joint's level.
        if (_camera) mousePos.z = _camera->transform().position().y - pointerTransform->position().y;
    }
    // Half of the x extent is the radius for both the drop test and the spawn test, so the podium
    // is treated as a circle.
    if (podiumRenderer) podiumRadius = podiumRenderer->bounds().size().x * 0.5f;
}

// --- level set-up ---

void Match3dController::ResetLevel() {
    currentScore = extraScore = 0;
    pairsCollected = 0;
    currentMultiplier = 1;
    multiplierTime = 0;
    if (auto* view = View()) {
        view->HideMultiplierTime();
        view->UpdateScore(0);
    }
    for (auto& ref : items) {
        Match3dItem* item = ref.get();
        if (!item) continue;
        // The list holds one item of a pair and reaches the other through ConnectedItem, so both
        // must be handled here.
        for (Match3dItem* it : {item, item->ConnectedItem.get()}) {
            if (!it) continue;
            // A flight left over from the last round would otherwise go on moving the item after
            // it has been spawned again.
            it->StopMove();
            // MatchPair leaves a matched item kinematic and shrunk to nothing. These lines undo
            // that so the item can be used in the next level.
            if (it->IsMatched) {
                it->IsMatched = false;
                if (it->Rigidbody) it->Rigidbody->isKinematic = false;
                it->transform().set_localScale({1, 1, 1});
                it->transform().set_localPosition({});
            }
            it->gameObject()->SetActive(false);
        }
    }
    activeItem = nullptr;
    if (pointerJoint) pointerJoint->connectedBody = nullptr;
}

// New Place objects are made for each level. A MatchPair still running from the round before holds
// the old ones, so when it empties its places late it cannot clear those of the new round.
void Match3dController::CreatePlaces() {
    firstPlace = std::make_shared<Place>();
    secondPlace = std::make_shared<Place>();
    if (!podiumRenderer) return;
    Engine::Bounds b = podiumRenderer->bounds();
    Vector3 top = b.center + Vector3{0, b.size().y * 0.5f, 0};
    podiumCenter = top;
    // The places lie on the podium's top, a quarter of its width to either side of the centre: 1
    // unit left and right on a podium 4 wide.
    firstPlace->Position = top + Vector3{-0.25f * b.size().x, 0, 0};
    secondPlace->Position = top + Vector3{0.25f * b.size().x, 0, 0};
}

void Match3dController::CreatePairs() {
    if (!currentLevelData || !ground) return;
    auto* box = ground->GetComponent<Engine::BoxCollider>();
    Vector3 size = box ? box->size : Vector3{1, 1, 1};
    Vector3 scale = ground->transform().localScale();
    // Half extents of the spawn area, covering 80 percent of the ground so items start away from
    // the edge. A collider 10 wide at scale 0.9 gives 10 * 0.9 * 0.4 = 3.6 either way.
    const float hx = size.x * scale.x * 0.4f, hz = size.z * scale.z * 0.4f;
    if (currentLevelData->Pairs > static_cast<int>(items.size())) {
        Engine::Log::Warning("currentLevelData.Pairs > items.Count");
        // The lowered number matters beyond spawning: IncScore uses it to tell when the pairs are
        // used up, and TargetScore when the preset has no score.
        currentLevelData->Pairs = static_cast<int>(items.size());
    }
    int k = currentLevelData->Pairs;
    std::vector<int> candidates;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) candidates.push_back(i);
    // Pairs named by the preset are placed first. A name that matches nothing leaves k unchanged,
    // so a random pair fills that slot.
    for (const std::string& name : currentLevelData->PairNames) {
        if (k <= 0) break;
        for (size_t c = 0; c < candidates.size(); ++c) {
            Match3dItem* item = items[static_cast<size_t>(candidates[c])].get();
            if (!item || item->PairName() != name) continue;
            SpawnItem(item, hx, hz);
            SpawnItem(item->ConnectedItem.get(), hx, hz);
            // Removing the candidate keeps the same pair from being spawned again by a repeated
            // name or by the random draw below.
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(c));
            --k;
            break;
        }
    }
    // A Fisher-Yates shuffle of what is left: position i swaps with a random position from 0 to i,
    // which is why the exclusive bound is i + 1. The first k entries are then a draw without
    // repeats.
    for (int i = static_cast<int>(candidates.size()) - 1; i > 0; --i) std::swap(candidates[static_cast<size_t>(i)], candidates[static_cast<size_t>(Rand(0, i + 1))]);
    for (int i = 0; i < k && i < static_cast<int>(candidates.size()); ++i) {
        Match3dItem* item = items[static_cast<size_t>(candidates[static_cast<size_t>(i)])].get();
        if (!item) continue;
        SpawnItem(item, hx, hz);
        SpawnItem(item->ConnectedItem.get(), hx, hz);
    }
}

void Match3dController::SpawnItem(Match3dItem* item, float hx, float hz) {
    if (!item) return;
    Quaternion rot = Quaternion::Euler(static_cast<float>(Rand(0, 359)), static_cast<float>(Rand(0, 359)),
                                       static_cast<float>(Rand(0, 359)));
    // Maps 0..10000 onto -h..h: 5000 gives 0 and 7500 gives half of h.
    auto randomIn = [this](float h) { return (static_cast<float>(Rand(0, 10001)) / 10000.0f * 2 - 1) * h; };
    Vector3 p;
    // Draws again while the point lies over the podium. The limit of 1000 tries ends the loop when
    // the podium covers the whole area, and the last point is then used.
    for (int guard = 0; guard < 1000; ++guard) {
        p = {randomIn(hx), 0, randomIn(hz)};
        if (FlatDistance(p, podiumCenter) >= podiumRadius) break;
    }
    // spawnHeight holds a range, x the lowest and y the highest value: with 2 and 4, a draw of 500
    // gives 3.
    p.y = spawnHeight.x + static_cast<float>(Rand(0, 1001)) / 1000.0f * (spawnHeight.y - spawnHeight.x);
    // An item that last lay on the podium is still on the drag layer, so the heap layer is set
    // again here.
    item->gameObject()->layer = Match3dLayerNames::Layer(Match3dLayerNames::Collider);
    item->transform().set_position(p);
    item->transform().set_rotation(rot);
    if (item->Rigidbody) {
        // Speed left from an earlier round is cleared before the item becomes active, so it starts
        // from rest.
        item->Rigidbody->isKinematic = false;
        item->Rigidbody->velocity = {};
        item->Rigidbody->angularVelocity = {};
    }
    item->gameObject()->SetActive(true);
}

// --- drag and drop ---

void Match3dController::OnItemDown(Match3dItem* item) {
    // Runs ahead of the checks, so a touch on an item that cannot be taken still counts as
    // activity.
    ResetAfkTimer();
    if (!item || item->IsMatched || isGameOver) return;
    if (tapItemSFX) tapItemSFX->Play();
    activeItem = item;
    item->gameObject()->layer = Match3dLayerNames::Layer(Match3dLayerNames::DragItem);
    if (item->Rigidbody) item->Rigidbody->isKinematic = false;
    // The joint follows the pointer in OnUpdate and pulls the connected body along, so the item is
    // dragged by physics and not by setting its position.
    if (pointerJoint) pointerJoint->connectedBody = item->Rigidbody;
    // Also cancels a pending MoveToHeap, which would otherwise put the item back on the heap layer
    // while it is in the hand.
    item->StopMove();
    // Lifting an item off the podium frees its place; otherwise the place would count as taken and
    // turn its partner away.
    for (auto* place : {firstPlace.get(), secondPlace.get()})
        if (place && place->ConnectedItem.get() == item) place->ConnectedItem = nullptr;
}

// EndGame clears activeItem, so the release of an item still held when the game ended is ignored
// here.
void Match3dController::OnItemUp(Match3dItem* item) {
    ResetAfkTimer();
    if (!item || item->IsMatched || (!activeItem && isGameOver)) return;
    if (pointerJoint) pointerJoint->connectedBody = nullptr;
    activeItem = nullptr;
    // The pointer's position decides the drop, because a body pulled by the joint can lag behind
    // it.
    const Vector3 pointer = pointerTransform ? pointerTransform->position() : item->transform().position();
    if (FlatDistance(pointer, podiumCenter) >= podiumRadius || !firstPlace || !secondPlace) {
        item->gameObject()->layer = Match3dLayerNames::Layer(Match3dLayerNames::Collider);
        return;
    }
    Match3dItem* partner = item->ConnectedItem.get();
    std::shared_ptr<Place> target;
    // The first place is taken when the second is empty or holds the partner, and the second when
    // the first holds the partner. In other cases no place is chosen and the item goes to the
    // heap. With this rule an item can only be placed beside its own partner, so CheckPair need
    // not compare them.
    if (!isGameOver) {
        if (!firstPlace->ConnectedItem) {
            if (!secondPlace->ConnectedItem || secondPlace->ConnectedItem.get() == partner) target = firstPlace;
        } else if (!secondPlace->ConnectedItem && firstPlace->ConnectedItem.get() == partner) {
            target = secondPlace;
        }
    }
    if (target) {
        PlaceItem(item, target);
        return;
    }
    SendToHeap(item);
}

void Match3dController::PlaceItem(Match3dItem* item, std::shared_ptr<Place> place) {
    // The place is claimed before the flight starts, so another item dropped meanwhile already
    // finds it taken.
    place->ConnectedItem = item;
    if (item->Rigidbody) item->Rigidbody->isKinematic = true;
    if (rightItemSFX) rightItemSFX->Play();
    ResetMistake();
    // Raised by half the item's height so that it stands on the surface: a place at height 1 and
    // an item 0.6 tall give 1.3.
    Vector3 target = place->Position + Vector3{0, item->Size.y * 0.5f, 0};
    item->StopMove();
    item->move = item->StartCoroutine(MoveToPlace(Engine::Ref<Match3dController>(this), item, target));
}

void Match3dController::SendToHeap(Match3dItem* item) {
    if (wrongItemSFX) wrongItemSFX->Play();
    Mistake();
    const float y = pointerTransform ? pointerTransform->position().y : item->transform().position().y;
    // A random point up to 2 units from the origin on x and z, at the pointer's height. It sets
    // the direction alone: the vector is normalised, so the push has the strength of kHeapForce at
    // any distance.
    Vector3 point{static_cast<float>(Rand(-2000, 2001)) / 1000.0f, y, static_cast<float>(Rand(-2000, 2001)) / 1000.0f};
    Vector3 dir = (point - item->transform().position()).Normalized();
    item->StopMove();
    item->move = item->StartCoroutine(MoveToHeap(item, dir * kHeapForce));
}

// Takes about a third of a second, since t grows by three times the frame time. It runs on the
// item and is stored in move, which lets StopMove cancel it before it reaches CheckPair.
Engine::Routine Match3dController::MoveToPlace(Engine::Ref<Match3dController> self, Engine::Ref<Match3dItem> item,
                                               Vector3 target) {
    const Vector3 start = item->transform().position();
    const Quaternion startRot = item->transform().rotation();
    float t = 0;
    while (true) {
        t += 3 * Engine::Time::deltaTime();
        if (t > 1) break;
        const float e = PlaceEase(t);
        item->transform().set_position(Vector3::Lerp(start, target, e));
        item->transform().set_rotation(Quaternion::Slerp(startRot, item->FinalRotation, e));
        co_await Engine::WaitForNextFrame();
        if (!item) co_return;
    }
    // The loop ends without drawing the last step, so the exact pose is set here.
    item->transform().set_position(target);
    item->transform().set_rotation(item->FinalRotation);
    item->move = {};
    if (self) self->CheckPair();
}

Engine::Routine Match3dController::MoveToHeap(Engine::Ref<Match3dItem> item, Vector3 force) {
    if (item->Rigidbody) {
        // A kinematic body does not respond to forces, so this has to come before AddForce.
        // Clearing the velocity makes the throw independent of how the item was moving.
        item->Rigidbody->isKinematic = false;
        item->Rigidbody->velocity = {};
        item->Rigidbody->AddForce(force);
    }
    // The item keeps the drag layer for half a second of its throw and then joins the heap layer.
    // A new grab in that time stops this coroutine.
    co_await Engine::WaitForSeconds(0.5f);
    if (!item) co_return;
    item->gameObject()->layer = Match3dLayerNames::Layer(Match3dLayerNames::Collider);
    item->move = {};
}

void Match3dController::CheckPair() {
    if (isGameOver || !firstPlace || !secondPlace) return;
    Match3dItem* a = firstPlace->ConnectedItem.get();
    Match3dItem* b = secondPlace->ConnectedItem.get();
    // The first item of a pair ends here, as the other place is still empty.
    if (!a || !b) return;
    IncScore();
    if (successSFX) successSFX->Play();
    // OnItemDown and OnItemUp ignore matched items, so a pair cannot be picked up while it is
    // being removed.
    a->IsMatched = b->IsMatched = true;
    StartCoroutine(MatchPair(Engine::Ref<Match3dController>(this), a, b, firstPlace, secondPlace));
}

Engine::Routine Match3dController::MatchPair(Engine::Ref<Match3dController> self, Engine::Ref<Match3dItem> a,
                                             Engine::Ref<Match3dItem> b, std::shared_ptr<Place> p1,
                                             std::shared_ptr<Place> p2) {
    // Both items meet above the podium's centre at the height of the first item. The flight takes
    // about 0.2 seconds and the shrinking another 0.25.
    const Vector3 target = self->podiumCenter + Vector3{0, a->Size.y, 0};
    const Vector3 startA = a->transform().position(), startB = b->transform().position();
    float t = 0;
    while (t <= 1) {
        t += 5 * Engine::Time::deltaTime();
        const float e = FlyEase(t);
        if (a) a->transform().set_position(Vector3::Lerp(startA, target, e));
        if (b) b->transform().set_position(Vector3::Lerp(startB, target, e));
        co_await Engine::WaitForNextFrame();
        if (!self) co_return;
    }
    if (a) a->transform().set_position(target);
    if (b) b->transform().set_position(target);
    if (self->successParticleSystem) {
        self->successParticleSystem->transform().set_position(target);
        // A burst still running from the previous pair is stopped so that the effect starts
        // afresh.
        self->successParticleSystem->Stop(true);
        self->successParticleSystem->Play(true);
    }
    const Vector3 scaleA = a ? a->transform().localScale() : Vector3{1, 1, 1};
    const Vector3 scaleB = b ? b->transform().localScale() : Vector3{1, 1, 1};
    t = 0;
    while (t < 1) {
        t += 4 * Engine::Time::deltaTime();
        // The curve dips below zero before reaching 1: at t = 0.5 it is 0.125 - 0.5 = -0.375,
        // which scales the item to 1.375. The pair therefore swells before it vanishes, and the
        // cap at 1 makes it end at size zero.
        const float s = ShrinkCurve(std::min(t, 1.0f));
        if (a) a->transform().set_localScale(scaleA + (Vector3{} - scaleA) * s);
        if (b) b->transform().set_localScale(scaleB + (Vector3{} - scaleB) * s);
        co_await Engine::WaitForNextFrame();
        if (!self) co_return;
    }
    if (a) a->gameObject()->SetActive(false);
    if (b) b->gameObject()->SetActive(false);
    // The places are freed last, so an item dropped during the animation finds them full and is
    // sent to the heap.
    p1->ConnectedItem = nullptr;
    p2->ConnectedItem = nullptr;
}

// --- score ---

void Match3dController::IncScore() {
    if (!currentLevelData || decided_) return;
    Match3dView* view = View();
    pairsCollected += 1;
    const bool doubled = view && view->IsDoubleScoreBonusActivated;
    // The multiplier in force before this pair applies; a raise further down counts from the next
    // one. At multiplier 3 with the bonus active, a pair is worth 6.
    currentScore += currentMultiplier * (doubled ? 2 : 1);
    // Once the points reach the number of pairs, the timer value copied by OnUpdate adds extra
    // score: 40 seconds with TimeToScore 10 give 4. It is assigned, not added up, so a later pair
    // replaces it. Requiring at least 1 also rules out division by zero.
    if (currentScore >= currentLevelData->Pairs && currentLevelData->TimeToScore >= 1 && view)
        extraScore = static_cast<double>(view->Seconds / currentLevelData->TimeToScore);
    if (view) view->UpdateScore(currentScore + extraScore);
    if (currentScore + extraScore >= TargetScore()) {
        Finish(true);
        return;
    }
    if (pairsCollected < currentLevelData->Pairs) {
        const float now = Engine::Time::time();
        // A pair soon enough after the last success raises the multiplier by one, up to
        // MaxMultiplier, and a slower one sets it back to 1. With a maximum of 3, four quick pairs
        // without the bonus score 1, 2, 3 and 3.
        if (now - lastSuccessTimestamp < currentLevelData->ActivateMultiplierTime) {
            if (view) {
                view->ShowMultiplierTime();
                view->UpdateMultiplierTime(0);
            }
            multiplierTime = currentLevelData->MultiplierDuration;
            currentMultiplier = std::min(currentMultiplier + 1, currentLevelData->MaxMultiplier);
            if (view) view->Multiplier(currentMultiplier);
        } else {
            currentMultiplier = 1;
        }
        lastSuccessTimestamp = now;
        return;
    }
    // No pairs are left and the target was not reached, so the level is lost.
    Finish(false);
}

void Match3dController::Finish(bool isWin) {
    // The level is decided: the countdown stops and no later pair decides it again.
    decided_ = true;
    StopTimer();
    // A win waits two seconds, longer than the pair's closing animation; a loss goes ahead without
    // a delay.
    StartCoroutine(EndAfter(Engine::Ref<Match3dController>(this), isWin, isWin ? 2.0f : 0.0f));
}

Engine::Routine Match3dController::EndAfter(Engine::Ref<Match3dController> self, bool isWin, float seconds) {
    if (seconds > 0) co_await Engine::WaitForSeconds(seconds);
    if (!self) co_return;
    if (auto* sfx = (isWin ? self->winSFX : self->loseSFX).get()) sfx->Play();
    self->TryEndGame(isWin, false);
}

// Drives the bar alone. The multiplier itself is changed in IncScore, so hiding the bar does not
// lower it.
void Match3dController::UpdateMultiplier(float dt) {
    if (multiplierTime <= 0 || isGameOver || !currentLevelData) return;
    multiplierTime -= dt;
    const float fill = MultiplierFill(multiplierTime, currentLevelData->MultiplierDuration);
    if (auto* view = View()) {
        view->UpdateMultiplierTime(fill);
        if (fill >= 1) view->HideMultiplierTime();
    }
}

// --- hint ---

void Match3dController::ShowHint() {
    UIGameController<Match3dView>::ShowHint();
    ResetAfkTimer();
    // A hint asked for while an item is still pulsing starts no second pulse, as both would write
    // the same scale.
    if (firstPlace && secondPlace && hintPulse.IsDone()) {
        Match3dItem* target = nullptr;
        Match3dItem* one = firstPlace->ConnectedItem.get();
        Match3dItem* two = secondPlace->ConnectedItem.get();
        // With one place filled, the hint shows the partner of the item lying there. With both
        // empty it shows the first unmatched item in play, and with both full it shows nothing.
        if ((one != nullptr) != (two != nullptr)) {
            target = (one ? one : two)->ConnectedItem.get();
        } else if (!one && !two) {
            for (auto& ref : items)
                if (ref && !ref->IsMatched && ref->gameObject()->activeInHierarchy()) {
                    target = ref.get();
                    break;
                }
        }
        if (target) hintPulse = StartCoroutine(Pulse(target));
    }
    ApplyHint();
}

Engine::Routine Match3dController::Pulse(Engine::Ref<Match3dItem> item) {
    float t = 0;
    while (item && t <= 1) {
        t += 3 * Engine::Time::deltaTime();
        const float s = HintScale(t);
        item->transform().set_localScale({s, s, s});
        co_await Engine::WaitForNextFrame();
    }
    if (item) item->transform().set_localScale({1, 1, 1});
}

// --- per frame ---

void Match3dController::OnUpdate() {
    // The back key first closes an open popup and reaches OnBtnBack only when there was none to
    // close.
    if (BackKey::Pressed() && !BackKey::CloseUpperPopup()) OnBtnBack();
    UpdateMultiplier(Engine::Time::deltaTime());
    if (Match3dView* view = View()) view->Seconds = static_cast<int>(time);
    const bool down = Engine::Input::GetMouseButtonDown(0);
    const bool up = Engine::Input::GetMouseButtonUp(0);
    const Engine::Vector2 screen = Engine::Input::mousePosition();
    // Tested on the press alone, so a drag that ends over a button still releases its item.
    const bool overUi = down && Engine::EventSystem::current() && Engine::EventSystem::current()->IsPointerOverGameObject();
    const bool playing = View() && View()->GamePanel && View()->GamePanel->activeInHierarchy();
    if (playing && !overUi) Match3dItem::HandlePointer(_camera.get(), down, false, screen);
    // The joint moves after the press and before the release is handled, so OnItemUp judges the
    // drop by the pointer's position in this frame.
    if (activeItem && pointerTransform && _camera)
        pointerTransform->set_position(_camera->ScreenToWorldPoint({screen.x, screen.y, mousePos.z}));
    // Sent without checking the panel or the UI; otherwise an item could stay tied to the joint
    // after the button is up.
    if (up) Match3dItem::HandlePointer(_camera.get(), false, true, screen);
}

void Match3dController::_OnEnable() {
    Engine::Ref<Match3dController> self(this);
    // The handler holds a Ref and looks the controller up when called, so it does nothing once the
    // controller is gone. The returned id is what _OnDisable needs to remove it.
    downId_ = Match3dItem::OnItemDownEvent().Add([self](Match3dItem* item) {
        if (auto* c = self.get()) c->OnItemDown(item);
    });
    upId_ = Match3dItem::OnItemUpEvent().Add([self](Match3dItem* item) {
        if (auto* c = self.get()) c->OnItemUp(item);
    });
    if (SceneLoader::IsAlive())
        loaderCloseId_ = SceneLoader::Instance()->OnClose.Add([self] {
            if (auto* c = self.get()) c->OnSceneLoaderClose();
        });
}

void Match3dController::_OnDisable() {
    Match3dItem::OnItemDownEvent().Remove(downId_);
    Match3dItem::OnItemUpEvent().Remove(upId_);
    if (SceneLoader::IsAlive()) SceneLoader::Instance()->OnClose.Remove(loaderCloseId_);
    loaderCloseId_ = 0;
    // The scene may be left while the bonus popup holds time at 0, and the scale would carry over
    // into the next scene.
    Engine::Time::set_timeScale(1);
    UIGameController<Match3dView>::_OnDisable();
}

// --- the map and the flow ---

void Match3dController::BuildMap() {
    Match3dView* view = View();
    if (!view || !view->MainItemsContent) return;
    using namespace MenuUi;
    Engine::Ref<Match3dController> self(this);
    int index = 0;
    for (auto& preset : Levels()) {
        // Skipped presets do not advance index, so the row of buttons has no gaps.
        if (!preset) continue;
        Engine::Button* b = MakeButton(("Level " + std::to_string(preset->LevelNumber)).c_str(),
                                       view->MainItemsContent.get(), {110.0f + index * 230.0f, 0}, {180, 180}, kButton, "");
        SkinButton(b, "Yellow");
        // Counted from the row's left end: the row grows to the right.
        if (auto* rt = b->GetComponent<Engine::RectTransform>()) {
            rt->anchorMin = rt->anchorMax = {0, 0.5f};
            // Replaces the position passed to MakeButton, now measured from the left edge: the
            // third button, index 2, has its centre at 130 + 460 = 590.
            rt->anchoredPosition = {130.0f + index * 230.0f, 0};
        }
        auto* item = b->gameObject()->AddComponent<Match3dMenuItem>();
        item->Button = b;
        item->BgImage = b->GetComponent<Engine::Image>();
        item->CompleteColor = Engine::Color::White();
        item->CurrentColor = Engine::Color(0.55f, 1.0f, 0.55f, 1);
        item->TextLevelNumber = Label("Number", b->gameObject(), {0, 10}, {170, 110}, std::to_string(preset->LevelNumber), 72,
                                      ButtonInk("Yellow"));
        // The number and the lock parts lie over the button and must not catch clicks meant for
        // it.
        item->TextLevelNumber->raycastTarget = false;
        // A little padlock in the corner of a locked level.
        Engine::GameObject* lock = Node("Lock", b->gameObject(), {48, -44}, {70, 80});
        const Engine::Color lockInk(0.42f, 0.26f, 0.62f, 1);
        Label("Shackle", lock, {0, 18}, {70, 70}, "\u2229", 64, lockInk)->raycastTarget = false;
        Box("Body", lock, {0, -14}, {58, 42}, lockInk)->raycastTarget = false;
        Box("Keyhole", lock, {0, -14}, {12, 16}, Engine::Color(1.0f, 0.9f, 0.55f, 1))->raycastTarget = false;
        item->LockImage = lock;
        item->LevelId = preset->LevelNumber;
        Engine::Ref<Match3dMenuItem> ref(item);
        b->onClick.Add([self, ref] {
            if (self && ref) self->LoadLevelData(ref.get());
        });
        b->gameObject()->AddComponent<SoundButton>();
        MenuItems.push_back(ref);
        ++index;
    }
    // The content widens with the number of levels: ten need 10 * 230 + 40 = 2340, while a short
    // row keeps at least 1100.
    if (auto* rt = view->MainItemsContent->GetComponent<Engine::RectTransform>())
        rt->sizeDelta = {std::max(1100.0f, index * 230.0f + 40), rt->sizeDelta.y};
    UpdateMainItems();
}

void Match3dController::UpdateMainItems() {
    const int saved = Match3dPrefs::Level();
    for (auto& item : MenuItems) {
        if (!item) continue;
        item->Apply(item->LevelId < saved ? LevelState::Complete
                                          : (item->LevelId == saved ? LevelState::Current : LevelState::Locked));
    }
    Match3dView* view = View();
    if (!view || !view->MainItemsContent || MenuItems.empty() || saved == 1) return;
    auto* rt = view->MainItemsContent->GetComponent<Engine::RectTransform>();
    auto* first = MenuItems.front() ? MenuItems.front()->GetComponent<Engine::RectTransform>() : nullptr;
    if (!rt || !first) return;
    const float w = first->rect().width;
    // Shifts the row so the current level stays in view. Buttons 180 wide give a step of 230, the
    // same as in BuildMap, so saved level 5 moves the row by -460, two buttons to the left.
    rt->anchoredPosition = {(3.0f - saved) * (w + 50), 0};
}

void Match3dController::LoadLevelData(Match3dMenuItem* item) {
    if (!item) return;
    auto constraints = NewConstraints(TaskGoalType::Match3D, MiniGameDifficulty::None);
    // Menu levels count from 1 and constraints from 0, so level 3 is passed on as 2.
    constraints->LevelId = item->LevelId - 1;
    isGameOver = false;
    decided_ = false;
    currentMenuItem = item;
    currentLevelData = nullptr;
    for (auto& preset : Levels())
        if (preset && preset->LevelNumber == item->LevelId) {
            // A copy: lowering the pairs for this scene never reaches the loaded list.
            currentLevelData = std::make_shared<Match3dLevelPreset>(*preset);
            break;
        }
    // Without a preset of this number the panels stay as they are and no round starts.
    if (!currentLevelData) return;
    ResetLevel();
    Match3dView* view = View();
    if (view) {
        SetShown({view->MainPanel.get(), view->WinPanel.get(), view->LoosePanel.get()}, false);
        SetShown({view->GamePanel.get(), view->GamePanelBg.get(), view->StatusBarRoot.get()}, true);
        if (view->GoalText) {
            if (currentLevelData->Score != 0) {
                view->GoalText->SetLocalizationKey("lbl_reach_count");
                view->GoalText->SetParameters({std::to_string(currentLevelData->Score)});
            } else {
                view->GoalText->SetLocalizationKey("lbl_reach_pairs");
                view->GoalText->SetParameters({std::to_string(currentLevelData->Pairs)});
            }
        }
    }
    // Has to come before CreatePairs, which keeps items off the podium using the centre set here.
    CreatePlaces();
    CreatePairs();
    if (startSFX) startSFX->Play();
    StartAfkTimer(10);
    StartTimer(currentLevelData->Time);
    // The start of the level counts as the last success, so a quick first pair can already raise
    // the multiplier.
    lastSuccessTimestamp = Engine::Time::time();
    // The popup is left out for the first game and for a replay through OnBtnRevert. The flag is
    // cleared right after, so it covers a single load.
    if (!isRevert && startGameCount > 0) ShowRandomPopupYouNeed(nullptr);
    isRevert = false;
    startGameCount += 1;
}

void Match3dController::OnSceneLoaderClose() {
    StartAfkTimer(10);
    auto goal = SceneLoader::Instance()->QuickTaskGoal;
    auto preset = goal ? std::dynamic_pointer_cast<TaskGoalMiniGameBasePreset>(goal->GetPreset()) : nullptr;
    if (!preset || MenuItems.empty()) return;
    // The preset's number counts from 0 and indexes the menu directly. A negative one picks a
    // random level, and one past the end starts nothing.
    int index = preset->LevelId;
    if (index < 0) index = Rand(0, static_cast<int>(MenuItems.size()));
    if (index >= static_cast<int>(MenuItems.size())) return;
    LoadLevelData(MenuItems[static_cast<size_t>(index)].get());
}

int Match3dController::GetCurrencySoftReward(bool isWin) {
    if (!isWin || !currentLevelData) return UIGameController<Match3dView>::GetCurrencySoftReward(isWin);
    // Winning the level that progress currently stands at pays 3, and replaying an earlier one
    // pays 1. The answer depends on when it is asked: EndGame may move the saved level on, and the
    // same win would then give 1.
    return currentLevelData->LevelNumber == Match3dPrefs::Level(currentLevelData->LevelNumber) ? 3 : 1;
}

void Match3dController::EndGame(bool isWin) {
    isGameOver = true;
    Match3dView* view = View();
    if (view) {
        SetShown({view->GamePanel.get(), view->GamePanelBg.get(), view->StatusBarRoot.get()}, false);
        view->HideMultiplierTime();
    }
    multiplierTime = 0;
    if (pointerJoint) pointerJoint->connectedBody = nullptr;
    activeItem = nullptr;
    if (isWin && currentLevelData) {
        const int n = currentLevelData->LevelNumber;
        // The last level has no successor, so winning level 10 of 10 keeps progress at 10.
        const int next = std::min(static_cast<int>(Levels().size()), n + 1);
        // Progress is raised but not lowered: with level 7 saved, a win in level 3 gives 4 and
        // changes nothing.
        if (next > Match3dPrefs::Level(n)) Match3dPrefs::SetLevel(next);
        Match3dPrefs::AddScore(currentScore + extraScore);
    }
    if (view && view->WinPanel && isWin) view->WinPanel->SetActive(true);
    if (view && view->LoosePanel && !isWin) view->LoosePanel->SetActive(true);
}

void Match3dController::OnClosePopupGetReward() {
    UIGameController<Match3dView>::OnClosePopupGetReward();
    OnBtnContinue();
}

void Match3dController::OnBtnContinue() {
    UpdateMainItems();
    Match3dView* view = View();
    if (!view) return;
    if (view->WinPanel) view->WinPanel->SetActive(false);
    if (view->MainPanel) view->MainPanel->SetActive(true);
}

void Match3dController::OnBtnRevert() {
    // Set before the reload, because LoadLevelData reads the flag and clears it.
    isRevert = true;
    Match3dView* view = View();
    if (view) {
        SetShown({view->WinPanel.get(), view->LoosePanel.get()}, false);
        SetShown({view->MainPanel.get()}, true);
    }
    // Loading hides the main panel shown just above; if there is no level to load, the player is
    // left on the map.
    if (currentMenuItem) LoadLevelData(currentMenuItem.get());
}

void Match3dController::OnBtnBack() {
    Match3dView* view = View();
    if (!view) return;
    // Outside play, back closes a result panel and returns to the map, or leaves the scene if the
    // map is already showing.
    if (!view->GamePanel || !view->GamePanel->activeSelf()) {
        if (view->WinPanel && view->WinPanel->activeSelf()) {
            view->WinPanel->SetActive(false);
        } else if (view->LoosePanel && view->LoosePanel->activeSelf()) {
            view->LoosePanel->SetActive(false);
        } else {
            if (SceneLoader::IsAlive()) SceneLoader::Instance()->LoadOldScene();
            return;
        }
        UpdateMainItems();
        if (view->MainPanel) view->MainPanel->SetActive(true);
        return;
    }
    // The countdown stands still while the player is asked. It resumes when there is no popup to
    // show or the player stays; on leaving it stays stopped.
    StopTimer();
    auto* exit = PopupManager::IsAlive() ? PopupManager::Instance()->GetRegisteredPopup<PopupMiniGameExitView>() : nullptr;
    if (!exit) {
        ContinueTimer();
        return;
    }
    Engine::Ref<Match3dController> self(this);
    exit->Show([self](bool leave) {
        auto* c = self.get();
        if (!c) return;
        Match3dView* v = c->View();
        if (!leave) {
            c->ContinueTimer();
            return;
        }
        if (!v) return;
        SetShown({v->GamePanel.get(), v->GamePanelBg.get(), v->StatusBarRoot.get()}, false);
        c->UpdateMainItems();
        if (v->MainPanel) v->MainPanel->SetActive(true);
    });
}

}  // namespace Project::App
