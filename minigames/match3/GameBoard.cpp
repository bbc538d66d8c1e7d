/*
 * Shows the match-3 model on screen and turns touches into moves on it. The model changes at once;
 * Sync then brings the pictures into line by tile id and plays the effects and sounds the step
 * left behind. A valid swap runs from HandleInput through SwapRoutine to SettleRoutine, which
 * repeats falls and matches until the board is quiet and then has the controller check for the
 * end. currentlySwapping, inputLocked and currentlyAwarding hold touches off meanwhile. LoadLevel
 * has to succeed before StartGame, and the routines test their Ref to the board again after
 * waiting.
 */
#include "minigames/match3/GameBoard.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/Localization.h"
#include "core/menus/MenuUi.h"
#include "engine/SettingsStore.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "minigames/board/SoundManager.h"
#include "minigames/match3/Match3Controller.h"

namespace Project::App {

using namespace Mosslight::Game::Common;
using Engine::Vector2;

std::shared_ptr<Engine::Sprite> GameBoard::Picture(const std::string& name) {
    return Engine::Resources::Load<Engine::Sprite>("Game/" + name);
}

namespace {

std::shared_ptr<Engine::Sprite> GameSprite(const std::string& name) { return GameBoard::Picture(name); }

std::string ColorName(const Tile& t) { return std::string(NameOf(t.color())); }

Engine::RectTransform* RectOf(Engine::GameObject* go) { return go ? go->GetComponent<Engine::RectTransform>() : nullptr; }

}  // namespace

// Queues the touch in the board's own coordinates, the ones CellAt expects; a position that cannot
// be converted is dropped. The queue is emptied by TakeTouches.
void BoardTouch::Push(Event::Kind kind, Engine::PointerEventData& e) {
    auto* rt = gameObject()->GetComponent<Engine::RectTransform>();
    Vector2 local;
    if (rt && rt->ScreenPointToLocal(e.position, local)) events.push_back({kind, local});
}

// --- templates ---

Engine::GameObject* GameBoard::BuildTilePrefab(Engine::GameObject* parent) {
    return Engine::GameObject::Build(
        "Tile",
        [](Engine::GameObject& root) {
            Engine::EnsureRectTransform(&root)->sizeDelta = {64, 64};
            // Touches belong to the board as a whole, so the tile pictures must not catch them.
            root.AddComponent<Engine::Image>()->raycastTarget = false;
            root.SetActive(false);
        },
        parent);
}

Engine::GameObject* GameBoard::BuildFxPrefab(Engine::GameObject* parent) {
    return Engine::GameObject::Build(
        "Fx",
        [](Engine::GameObject& root) {
            Engine::EnsureRectTransform(&root)->sizeDelta = {64, 64};
            root.AddComponent<Engine::Image>()->raycastTarget = false;
            // A default life; ShowFx sets the time anew for each effect it takes from the pool.
            root.AddComponent<AutoKillPooled>()->time = 0.6f;
            root.SetActive(false);
        },
        parent);
}

// Creates the whole object tree of a board, with no level in it yet: the layers in their stacking
// order, the two pools with their templates, and the tutorial's marks and hand. The cells follow
// in BuildCells, once a level gives the dimensions.
GameBoard* GameBoard::Build(Engine::GameObject* parent, Vector2 position, float size) {
    Engine::GameObject* root = Engine::GameObject::Create("GameBoard", parent);
    auto* rt = Engine::EnsureRectTransform(root);
    rt->anchoredPosition = position;
    rt->sizeDelta = {size + 24, size + 24};
    auto* frame = root->AddComponent<Engine::Image>();
    frame->color = {1, 1, 1, 0.35f};
    MenuUi::ApplySkin(frame, "Panel");
    // Set again after ApplySkin, so the frame ends at this alpha whatever the skin does to the
    // colour.
    frame->color = {1, 1, 1, 0.55f};
    auto* board = root->AddComponent<GameBoard>();
    board->boardSize = size;
    board->boardRoot = root;
    board->touch = root->AddComponent<BoardTouch>();
    auto layer = [root](const char* name) {
        Engine::GameObject* go = Engine::GameObject::Create(name, root);
        Engine::EnsureRectTransform(go)->sizeDelta = {0, 0};
        return go;
    };
    // Tiles falling in from above the board are clipped by its frame.
    root->AddComponent<Engine::RectMask2D>();
    layer("Backgrounds");
    layer("Under");
    Engine::GameObject* marks = layer("Highlights");
    Engine::GameObject* tiles = layer("Tiles");
    board->tilesLayer_ = tiles;
    board->overLayer_ = layer("Over");
    Engine::GameObject* fx = layer("Fx");
    board->fxLayer_ = fx;
    Engine::GameObject* templates = Engine::GameObject::Create("Templates", root);
    // The templates sit under an inactive parent, so they do not show on the board themselves.
    templates->SetActive(false);
    board->tilePool = tiles->AddComponent<ObjectPool>();
    board->tilePool->prefab = BuildTilePrefab(templates);
    board->tilePool->initialSize = 90;
    board->fxPool = fx->AddComponent<ObjectPool>();
    board->fxPool->prefab = BuildFxPrefab(templates);
    board->fxPool->initialSize = 30;
    Engine::GameObject* tutorialLayer = layer("TutorialLayer");
    board->tutorialLayer_ = tutorialLayer;
    // A fixed stock of marks that ShowTutorialStep hands out anew for each step; a step with more
    // than twelve highlights shows the first twelve.
    for (int i = 0; i < 12; ++i) {
        Engine::GameObject* h = Engine::GameObject::Create("Mask", marks);
        Engine::EnsureRectTransform(h);
        auto* img = h->AddComponent<Engine::Image>();
        img->sprite = GameSprite("FxHighlight");
        img->raycastTarget = false;
        h->SetActive(false);
        board->highlights_.push_back(h);
    }
    Engine::GameObject* hand = Engine::GameObject::Create("Hand", tutorialLayer);
    Engine::EnsureRectTransform(hand)->sizeDelta = {84, 84};
    auto* handImg = hand->AddComponent<Engine::Image>();
    handImg->sprite = Engine::Resources::Load<Engine::Sprite>("Sprites/Dobble/Hand");
    handImg->raycastTarget = false;
    hand->SetActive(false);
    board->hand_ = hand;
    return board;
}

// May be called repeatedly: a pool that already has instances is left as it is.
void GameBoard::InitializeObjectPools() {
    for (auto* pool : {tilePool.get(), fxPool.get()})
        if (pool && pool->instances.empty()) pool->Initialize();
}

// Takes back the sounds that LoadLevel added, unless the sound manager has gone first.
void GameBoard::OnDestroy() {
    if (SoundManager::IsAlive()) SoundManager::instance()->RemoveSounds(SoundManager::LoadBoardSounds());
}

// --- loading ---

bool GameBoard::LoadLevel(int levelId) {
    if (SoundManager::IsAlive()) SoundManager::instance()->AddSounds(SoundManager::LoadBoardSounds());
    std::string error;
    auto configText = Engine::Resources::Load<Engine::TextAsset>("game_configuration");
    auto levelText = Engine::Resources::Load<Engine::TextAsset>("Levels/" + std::to_string(levelId));
    auto config = configText ? ReadGameConfiguration(configText->text, error) : std::nullopt;
    // A missing or unreadable configuration or level returns false before the model, the routines
    // or the tiles are touched, so the board keeps what it had.
    if (!config) {
        Engine::Log::Error("match-3: game_configuration: " + (configText ? error : std::string("missing")));
        return false;
    }
    auto level = levelText ? ReadLevel(levelText->text, error) : std::nullopt;
    if (!level) {
        Engine::Log::Error("match-3: level " + std::to_string(levelId) + ": " + (levelText ? error : "missing"));
        return false;
    }
    tutorial.reset();
    if (auto t = Engine::Resources::Load<Engine::TextAsset>("Tutorials/" + std::to_string(levelId))) {
        // The tutorial is optional: with no text there is none, and one that cannot be read is
        // logged while the level still loads.
        tutorial = ReadTutorial(t->text, error);
        if (!tutorial) Engine::Log::Error("match-3: tutorial " + std::to_string(levelId) + ": " + error);
    }
    // StopHint has to come before model.Load, because ClearHint finds the pulsing tiles through
    // their cells in the old model. The other routines are stopped here too, so that none goes on
    // working on the new level.
    StopHint();
    StopCoroutine(settleRoutine_);
    StopCoroutine(countdownRoutine_);
    StopCoroutine(awardRoutine_);
    model.Load(*level, *config, seed_ = static_cast<uint32_t>(Engine::Random::Range(1, 1 << 30)));
    currentlyAwarding = currentlySwapping = false;
    tutorialStepIndex = -1;
    tutorialStepFinished = tutorialInProgress = false;
    selectedCell = -1;
    drag = false;
    // The pools take their objects back before the id map is cleared; an entry left in the map
    // could tie a new tile to an old level's picture.
    if (tilePool) tilePool->Reset();
    if (fxPool) fxPool->Reset();
    tileObjects_.clear();
    BuildCells();
    model.spawned.clear();
    // With a time of 0 Sync puts the new tiles straight into their cells, without a fall or a pop.
    Sync(0);
    model.ClearEvents();
    if (auto* c = match3Controller.get()) {
        UpdateBoosts();
        c->SetLimitType(level->limitType, level->limit);
        c->SetLimit(level->limitType, level->limit);
        c->SetGoals(model.level.goals);
        c->SetScore(0);
    }
    HideTutorial();
    return true;
}

// Replaces the fixed pictures of all cells. backgrounds_, under_ and over_ are filled row by row
// with one entry per cell, so a cell's index in the model is also its index there; Sync relies on
// this.
void GameBoard::BuildCells() {
    const int w = model.width(), h = model.height();
    // The longer side decides, so the cells stay square and the level fits: 9 x 7 cells on a board
    // of 630 get 70 each.
    tileSize = boardSize / static_cast<float>(std::max(w, h));
    for (auto& go : backgrounds_)
        if (go) Engine::GameObject::Destroy(go.get());
    for (auto& img : under_)
        if (img) Engine::GameObject::Destroy(img->gameObject());
    for (auto& img : over_)
        if (img) Engine::GameObject::Destroy(img->gameObject());
    backgrounds_.clear();
    under_.clear();
    over_.clear();
    auto* background = boardRoot->transform().Find("Backgrounds");
    auto* underLayer = boardRoot->transform().Find("Under");
    const Vector2 cell{tileSize, tileSize};
    auto make = [this, &cell](const char* name, Engine::GameObject* parent, int x, int y, float scale) {
        Engine::GameObject* go = Engine::GameObject::Create(name, parent);
        auto* rt = Engine::EnsureRectTransform(go);
        rt->sizeDelta = {cell.x * scale, cell.y * scale};
        rt->anchoredPosition = CellPosition(x, y);
        auto* img = go->AddComponent<Engine::Image>();
        img->raycastTarget = false;
        return img;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int i = model.Index(x, y);
            if (model.IsHole(i)) {
                // A hole has no background, but an empty entry keeps the later indices in step.
                backgrounds_.push_back({});
            } else {
                auto* bg = make("Bg", background ? background->gameObject() : boardRoot.get(), x, y, 1.0f);
                // Equal parity of x and y gives the dark square, which makes a chequerboard.
                bg->sprite = GameSprite((x % 2) == (y % 2) ? "DarkBg" : "LightBg");
                backgrounds_.push_back(bg->gameObject());
            }
            auto* under = make("Element", underLayer ? underLayer->gameObject() : boardRoot.get(), x, y, 0.98f);
            auto* over = make("Ice", overLayer_.get(), x, y, 0.98f);
            under_.push_back(under);
            over_.push_back(over);
        }
}

// The centre of a cell, measured from the middle of the board, with y upwards while rows count
// downwards. For 9 x 9 cells of 70, cell (0, 0) lies at (-280, 280) and cell (4, 4) at (0, 0).
Vector2 GameBoard::CellPosition(int x, int y) const {
    const int w = model.width(), h = model.height();
    return {tileSize * (x - (w - 1) / 2.0f), tileSize * ((h - 1) / 2.0f - y)};
}

// The reverse of CellPosition, or -1 outside the board. With nine columns of 70, local.x = -280
// gives -4 + 4.5 = 0.5 and so column 0.
int GameBoard::CellAt(Vector2 local) const {
    const int w = model.width(), h = model.height();
    const float fx = local.x / tileSize + w / 2.0f, fy = h / 2.0f - local.y / tileSize;
    // Tested before the cast, which rounds towards zero: -0.5 would otherwise become column or row
    // 0.
    if (fx < 0 || fy < 0) return -1;
    const int x = static_cast<int>(fx), y = static_cast<int>(fy);
    return model.Inside(x, y) ? model.Index(x, y) : -1;
}

// Goes by the id of the tile now in the cell, so after a swap in the model it returns the picture
// of the tile that moved in, even while that picture is still sliding. Null when the cell is
// outside or its tile has no picture.
Engine::GameObject* GameBoard::TileObjectAt(int x, int y) const {
    if (!model.Inside(x, y)) return nullptr;
    auto it = tileObjects_.find(model.At(x, y).id);
    return it == tileObjects_.end() ? nullptr : it->second.get();
}

// Picture names are put together from the colour and a suffix, so the assets must follow that
// pattern: a colour's name plus CandyWrapped, for instance. Blocks and collectables use the name
// of their type alone.
std::shared_ptr<Engine::Sprite> GameBoard::SpriteOf(const Tile& t) const {
    switch (t.kind) {
        case TileKind::Candy: return GameSprite(ColorName(t) + "Candy");
        case TileKind::Striped:
            return GameSprite(ColorName(t) + (t.direction == StripeDirection::Horizontal ? "CandyHorizontalStriped"
                                                                                       : "CandyVerticalStriped"));
        case TileKind::Wrapped: return GameSprite(ColorName(t) + "CandyWrapped");
        case TileKind::ColorBomb: return GameSprite("ColorBomb");
        case TileKind::Block: return GameSprite(std::string(NameOf(static_cast<SpecialBlockType>(t.type))));
        case TileKind::Collectable: return GameSprite(std::string(NameOf(static_cast<CollectableType>(t.type))));
        default: return nullptr;
    }
}

// Shows the model as it now is: tiles that left pop away, new ones appear
// (falling in from above for a refill), the others move to their cells.
void GameBoard::Sync(float moveTime) {
    // The ids found on the board in the first pass; the second pass takes away each picture whose
    // id is not among them.
    std::set<int> present;
    std::map<int, float> spawnRow;
    for (auto& s : model.spawned) spawnRow[s.id] = s.fromY;
    for (int i = 0; i < model.width() * model.height(); ++i) {
        const Tile& t = model.At(i);
        if (t.empty()) continue;
        present.insert(t.id);
        const int x = i % model.width(), y = i / model.width();
        const Vector2 target = CellPosition(x, y);
        auto it = tileObjects_.find(t.id);
        // A known tile is just moved. Its sprite is set when the picture is first taken from the
        // pool, so a tile that turns into another kind needs a new id to change its look.
        if (it != tileObjects_.end() && it->second) {
            auto* rt = RectOf(it->second.get());
            // Half a unit of tolerance keeps tiles that are already in place from getting a new
            // tween.
            if (rt && (std::abs(rt->anchoredPosition.x - target.x) > 0.5f || std::abs(rt->anchoredPosition.y - target.y) > 0.5f)) {
                // Position tweens are tagged with the rect and scale tweens with the object, so
                // killing the old movement here leaves a running pulse or pop alone.
                Engine::Tweens::Kill(rt);
                if (moveTime > 0) Engine::Tweens::AnchorPos(*rt, target, moveTime)->SetEase(Engine::Ease::InQuad)->SetTarget(rt);
                else rt->anchoredPosition = target;
            }
            continue;
        }
        Engine::GameObject* go = tilePool ? tilePool->GetObject() : nullptr;
        // With no object to be had the tile stays out of tileObjects_, and the next Sync tries
        // again.
        if (!go) continue;
        tileObjects_[t.id] = go;
        auto* rt = RectOf(go);
        auto* img = go->GetComponent<Engine::Image>();
        img->sprite = SpriteOf(t);
        img->color = Engine::Color::White();
        rt->sizeDelta = {tileSize * 0.9f, tileSize * 0.9f};
        // A pooled object may come back shrunk to nothing by its last exit, so the scale is reset,
        // and tweens still tied to it are killed before new ones start.
        go->transform().set_localScale({1, 1, 1});
        go->transform().SetAsLastSibling();
        Engine::Tweens::Kill(rt);
        Engine::Tweens::Kill(go);
        if (auto s = spawnRow.find(t.id); s != spawnRow.end() && moveTime > 0) {
            // The start lies fromY rows from the top row, negative being above it: fromY = -2
            // starts the tile two cells higher, so a stack of refills falls in order.
            rt->anchoredPosition = CellPosition(x, 0) + Vector2{0, -tileSize * s->second};
            Engine::Tweens::AnchorPos(*rt, target, moveTime)->SetEase(Engine::Ease::InQuad)->SetTarget(rt);
        } else {
            rt->anchoredPosition = target;
            if (moveTime > 0) {
                // A tile with no refill entry appears in its own cell and grows from a fifth of
                // its size.
                go->transform().set_localScale({0.2f, 0.2f, 1});
                Engine::Tweens::Scale(go->transform(), 1.0f, 0.3f)->SetEase(Engine::Ease::OutBack)->SetTarget(go);
            }
        }
    }
    // Tiles that left: a quick shrink, then back to the pool.
    for (auto it = tileObjects_.begin(); it != tileObjects_.end();) {
        if (present.count(it->first)) {
            ++it;
            continue;
        }
        // Copied out before erase destroys the entry. From here on the picture no longer counts as
        // a tile, though it stays visible until the shrink ends.
        Engine::Ref<Engine::GameObject> go = it->second;
        it = tileObjects_.erase(it);
        if (!go) continue;
        Engine::Tweens::Kill(go.get());
        Engine::Tweens::Scale(go->transform(), 0.0f, 0.22f)
            ->SetEase(Engine::Ease::InBack)
            ->SetTarget(go.get())
            ->OnComplete([go] {
                // The object may be gone by the time the tween completes, so the Ref is asked
                // again.
                if (auto* g = go.get())
                    if (auto* p = g->GetComponent<PooledObject>(); p && p->pool) p->pool->ReturnObject(g);
            });
    }
    // Element layers.
    for (int i = 0; i < model.width() * model.height() && i < static_cast<int>(under_.size()); ++i) {
        const ElementType e = model.ElementAt(i);
        auto* under = under_[static_cast<size_t>(i)].get();
        auto* over = over_[static_cast<size_t>(i)].get();
        // Honey and both syrups lie under the tile and ice over it; other element values leave
        // both layers hidden.
        const bool below = e == ElementType::Honey || e == ElementType::Syrup1 || e == ElementType::Syrup2;
        if (under) {
            under->gameObject()->SetActive(below);
            if (below) under->sprite = GameSprite(std::string(NameOf(e)));
        }
        if (over) {
            over->gameObject()->SetActive(e == ElementType::Ice);
            if (e == ElementType::Ice) over->sprite = GameSprite("Ice");
        }
    }
    // Effects, sounds and refill entries are used up here, so each is shown by a single Sync and
    // does not come back with the next.
    ShowFx();
    PlayStepSounds();
    model.spawned.clear();
}

// Gives each entry of model.fx a pooled picture that fades and returns by itself. The meaning of
// type depends on the kind: a stripe's direction, a colour index, or the size of a wrapped
// explosion.
void GameBoard::ShowFx() {
    static const Engine::Color kColors[] = {{0.3f, 0.6f, 1, 1}, {0.4f, 0.9f, 0.4f, 1}, {1, 0.65f, 0.2f, 1},
                                            {0.75f, 0.45f, 1, 1}, {1, 0.35f, 0.45f, 1}, {1, 0.9f, 0.3f, 1}};
    for (auto& f : model.fx) {
        if (!fxPool) break;
        Engine::GameObject* go = fxPool->GetObject();
        // An exhausted pool drops the remaining effects; the list is cleared below all the same.
        if (!go) break;
        auto* rt = RectOf(go);
        auto* img = go->GetComponent<Engine::Image>();
        auto* kill = go->GetComponent<AutoKillPooled>();
        go->transform().SetAsLastSibling();
        // A reused object may still carry tweens from its last effect, and those would go on
        // changing the scale or the alpha of this one.
        Engine::Tweens::Kill(go);
        Engine::Tweens::Kill(img);
        go->transform().set_localScale({1, 1, 1});
        img->color = Engine::Color::White();
        float life = 0.45f;
        switch (f.kind) {
            case BoardFx::Kind::StripeLine: {
                img->sprite = GameSprite("FxLine");
                const bool row = f.type == static_cast<int>(StripeDirection::Horizontal);
                const float len = tileSize * static_cast<float>(row ? model.width() : model.height());
                rt->sizeDelta = {len, tileSize * 0.55f};
                rt->anchoredPosition = row ? Vector2{0, CellPosition(0, f.y).y} : Vector2{CellPosition(f.x, 0).x, 0};
                // The length is set along x for both directions, so a column's line is the same
                // picture turned by 90 degrees and as long as the board is high.
                go->transform().set_localEulerAngles({0, 0, row ? 0.0f : 90.0f});
                life = 0.5f;
                break;
            }
            case BoardFx::Kind::WrappedExplosion:
            case BoardFx::Kind::ColorBombExplosion: {
                img->sprite = GameSprite("FxRing");
                // Width of the ring in cells: 5 for a colour bomb, 5 for a wrapped explosion of
                // type 2, otherwise 3.
                const float cells = f.kind == BoardFx::Kind::ColorBombExplosion ? 5.0f : f.type == 2 ? 5.0f : 3.0f;
                rt->sizeDelta = {tileSize * cells, tileSize * cells};
                rt->anchoredPosition = CellPosition(f.x, f.y);
                go->transform().set_localEulerAngles({0, 0, 0});
                go->transform().set_localScale({0.3f, 0.3f, 1});
                Engine::Tweens::Scale(go->transform(), 1.0f, 0.4f)->SetEase(Engine::Ease::OutQuad)->SetTarget(go);
                // The range test guards the six entries of kColors; other types stay white.
                if (f.kind == BoardFx::Kind::ColorBombExplosion && f.type >= 0 && f.type < 6) img->color = kColors[f.type];
                life = 0.5f;
                break;
            }
            case BoardFx::Kind::Spawn:
                img->sprite = GameSprite("FxRing");
                rt->sizeDelta = {tileSize * 1.2f, tileSize * 1.2f};
                rt->anchoredPosition = CellPosition(f.x, f.y);
                img->color = {1, 0.95f, 0.5f, 1};
                break;
            default: {
                img->sprite = GameSprite("FxSparkle");
                rt->sizeDelta = {tileSize * 0.9f, tileSize * 0.9f};
                rt->anchoredPosition = CellPosition(f.x, f.y);
                // Turns of 0, 20, 40 or 60 degrees by position, so neighbouring sparkles do not
                // look alike.
                go->transform().set_localEulerAngles({0, 0, 20.0f * static_cast<float>((f.x + f.y) % 4)});
                if (f.kind == BoardFx::Kind::CandyExplosion && f.type >= 0 && f.type < 6) img->color = kColors[f.type];
                go->transform().set_localScale({0.4f, 0.4f, 1});
                Engine::Tweens::Scale(go->transform(), 1.3f, 0.35f)->SetTarget(go);
                break;
            }
        }
        Engine::Tweens::Fade(*img, 0.0f, life)->SetEase(Engine::Ease::InQuad)->SetTarget(img);
        if (kill) {
            // Slightly longer than the fade, so the object goes back to the pool after it has
            // vanished. The elapsed time starts over because the object is reused.
            kill->time = life + 0.05f;
            kill->accTime = 0;
        }
    }
    model.fx.clear();
}

// A step can ask for the same sound for many tiles; each name is played once. The list is emptied
// even with no sound manager, or it would grow from step to step.
void GameBoard::PlayStepSounds() {
    if (!SoundManager::IsAlive()) {
        model.sounds.clear();
        return;
    }
    std::set<std::string> played;
    for (const char* s : model.sounds)
        if (played.insert(s).second) SoundManager::instance()->PlaySound(s);
    model.sounds.clear();
}

void GameBoard::UpdateUi() {
    auto* c = match3Controller.get();
    if (!c) return;
    c->SetScore(model.gameState.score);
    c->UpdateGoals(model.gameState);
    c->SetLimit(model.level.limitType, model.currentLimit);
}

// --- playing ---

void GameBoard::StartGame(bool needTutorial) {
    // With a tutorial this is passed through twice: the first call shows step one and returns, and
    // NextStepRoutine calls StartGame(false) after the last step. Countdown and hints start on
    // that second pass, so time does not run during the tutorial.
    inputLocked = false;
    isPlaying = true;
    if (needTutorial && tutorial && tutorialStepIndex < 0 && !tutorial->steps.empty()) {
        if (tutorialLayer_) tutorialLayer_->SetActive(true);
        StartCoroutine(NextStepRoutine(this));
        return;
    }
    if (auto* c = match3Controller.get()) c->EndTutorial();
    HideTutorial();
    if (model.level.limitType == LimitType::Time) ContinueCountdown();
    StartHint();
}

void GameBoard::EndGame() {
    StopCoroutine(countdownRoutine_);
    // SwapRoutine keeps no handle that could be stopped here; it ends by itself when it finds
    // isPlaying false after a wait.
    isPlaying = false;
    tutorialStepIndex = -1;
    tutorialStepFinished = tutorialInProgress = false;
    HideTutorial();
    inputLocked = true;
    StopCoroutine(settleRoutine_);
    StopCoroutine(awardRoutine_);
    StopHint();
    selectedCell = -1;
    drag = false;
    model.currentLimit = 0;
    currentlyAwarding = false;
}

void GameBoard::UpdateBoosts() {
    if (auto* c = match3Controller.get())
        if (auto* v = c->View(); v && v->BoosterButtons) v->BoosterButtons->SetData(model.level);
}

void GameBoard::ContinueCountdown() {
    if (model.level.limitType != LimitType::Time) return;
    // Two countdowns at once would take off two seconds per second, so the old one goes first.
    StopCoroutine(countdownRoutine_);
    countdownRoutine_ = StartCoroutine(CountdownRoutine(this));
}

// Takes a second off before each wait. From a limit of 2 it shows 1 at once and 0 a second later,
// and after one more second it calls CheckEndGame.
Engine::Routine GameBoard::CountdownRoutine(Engine::Ref<GameBoard> self) {
    while (self) {
        if (self->model.currentLimit <= 0) {
            if (auto* c = self->match3Controller.get()) c->CheckEndGame();
            co_return;
        }
        --self->model.currentLimit;
        if (auto* c = self->match3Controller.get()) c->SetLimit(LimitType::Time, self->model.currentLimit);
        co_await Engine::WaitForSeconds(1);
    }
}

// Null before the first step (index -1) and past the last one; NextStepRoutine reads the latter as
// the end of the tutorial.
const TutorialStep* GameBoard::GetCurrentTutorialStep() const {
    if (!tutorial || tutorialStepIndex < 0 || tutorialStepIndex >= static_cast<int>(tutorial->steps.size())) return nullptr;
    return &tutorial->steps[static_cast<size_t>(tutorialStepIndex)];
}

// Compares one axis, as the callers have already checked that the cells are neighbours. On a board
// nine wide, 10 to 19 is (1, 1) to (1, 2), a swipe down, since rows count downwards. Outside a
// field step any move passes.
bool GameBoard::GestureMatches(int from, int to) const {
    const TutorialStep* step = GetCurrentTutorialStep();
    if (!step || step->kind != TutorialStep::Kind::Field) return true;
    const int fx = from % model.width(), fy = from / model.width(), tx = to % model.width(), ty = to / model.width();
    switch (step->gestureType) {
        case GestureType::SwipeDown: return ty > fy;
        case GestureType::SwipeUp: return ty < fy;
        case GestureType::SwipeLeft: return tx < fx;
        case GestureType::SwipeRight: return tx > fx;
        default: return false;
    }
}

// A press picks a tile, a drag onto a neighbouring cell swaps, a release lets go. At most one swap
// is made per call: once it starts, the rest of the batch is dropped.
void GameBoard::HandleInput() {
    auto events = TakeTouches();
    auto* c = match3Controller.get();
    const TutorialStep* step = tutorialInProgress ? GetCurrentTutorialStep() : nullptr;
    for (auto& e : events) {
        if (inputLocked || currentlySwapping) return;
        const int cell = CellAt(e.local);
        if (e.kind == BoardTouch::Event::Kind::Down) {
            if (c) c->ResetAfkTimerP();
            if (tutorialInProgress) {
                // Between a finished step and the next one presses do nothing, so a quick second
                // tap cannot skip a step.
                if (tutorialStepFinished || !step) continue;
                // The goals step moves on at a press anywhere, even beside the cells.
                if (step->kind == TutorialStep::Kind::Goals) {
                    StartCoroutine(NextStepRoutine(this));
                    continue;
                }
                if (step->kind == TutorialStep::Kind::Booster) continue;
            }
            drag = true;
            selectedCell = -1;
            if (cell < 0 || model.At(cell).empty()) continue;
            // A field step accepts just the cell where its gesture begins.
            if (step && step->kind == TutorialStep::Kind::Field &&
                cell != model.Index(step->gestureCoordinate.x, step->gestureCoordinate.y)) {
                drag = false;
                continue;
            }
            // Iced cells and blocks cannot be dragged, and the test on the target cell below keeps
            // tiles from being swapped into them.
            if (model.ElementAt(cell) == ElementType::Ice || model.At(cell).IsBlock()) continue;
            selectedCell = cell;
            if (auto* go = TileObjectAt(cell % model.width(), cell / model.width()))
                Engine::Tweens::Scale(go->transform(), 1.12f, 0.1f)->SetTarget(go);
        } else if (e.kind == BoardTouch::Event::Kind::Up) {
            if (c) c->ResetAfkTimerP();
            drag = false;
            if (selectedCell >= 0)
                if (auto* go = TileObjectAt(selectedCell % model.width(), selectedCell / model.width()))
                    Engine::Tweens::Scale(go->transform(), 1.0f, 0.1f)->SetTarget(go);
        } else if (drag && selectedCell >= 0 && cell >= 0 && cell != selectedCell) {
            const int from = selectedCell;
            if (auto* go = TileObjectAt(from % model.width(), from / model.width())) go->transform().set_localScale({1, 1, 1});
            if (model.At(cell).IsBlock() || model.ElementAt(cell) == ElementType::Ice) continue;
            const int dx = std::abs(cell % model.width() - from % model.width());
            const int dy = std::abs(cell / model.width() - from / model.width());
            // Diagonals and jumps are passed over with the drag still alive: from (3, 3) the
            // finger may cross (4, 4), a distance of 2, and still swap on reaching (3, 4).
            if (dx + dy != 1) continue;
            if (tutorialInProgress && step) {
                if (step->kind != TutorialStep::Kind::Field || !GestureMatches(from, cell)) continue;
            }
            const SwapOutcome outcome = model.TrySwap(from, cell);
            drag = false;
            selectedCell = -1;
            if (outcome == SwapOutcome::Ignored) continue;
            if (tutorialInProgress && step) tutorialStepFinished = true, HideTutorial();
            if (outcome == SwapOutcome::Invalid) {
                // BounceRoutine reads the two cells from these fields, so they are set before it
                // starts.
                swapA_ = from;
                swapB_ = cell;
                currentlySwapping = true;
                StartCoroutine(BounceRoutine(this));
                // Sync is not run for a refused swap, so the sounds it would have played are
                // played here.
                PlayStepSounds();
                if (c) c->MistakeP();
                return;
            }
            StopHint();
            if (c) c->ResetMistakeP();
            currentlySwapping = true;
            // After a combo the limit label changes at once; for a plain swap UpdateUi does it
            // once SwapRoutine has waited.
            if (outcome == SwapOutcome::Combo && c) c->SetLimit(model.level.limitType, model.currentLimit);
            Sync(0.25f);
            StartCoroutine(SwapRoutine(this, outcome == SwapOutcome::Combo));
            return;
        }
    }
}

// Slides the two pictures to each other's places and back while the tiles in the model stay put,
// 0.4 s in all. currentlySwapping is lifted at the end, or straight away when either tile has no
// picture.
Engine::Routine GameBoard::BounceRoutine(Engine::Ref<GameBoard> self) {
    auto* a = self->TileObjectAt(self->swapA_ % self->model.width(), self->swapA_ / self->model.width());
    auto* b = self->TileObjectAt(self->swapB_ % self->model.width(), self->swapB_ / self->model.width());
    if (a && b) {
        auto* ra = RectOf(a);
        auto* rb = RectOf(b);
        const Vector2 pa = ra->anchoredPosition, pb = rb->anchoredPosition;
        Engine::Tweens::AnchorPos(*ra, pb, 0.2f)->SetEase(Engine::Ease::Linear)->SetTarget(ra);
        Engine::Tweens::AnchorPos(*rb, pa, 0.2f)->SetEase(Engine::Ease::Linear)->SetTarget(rb);
        co_await Engine::WaitForSeconds(0.2f);
        if (!self) co_return;
        Engine::Tweens::AnchorPos(*ra, pa, 0.2f)->SetEase(Engine::Ease::Linear)->SetTarget(ra);
        Engine::Tweens::AnchorPos(*rb, pb, 0.2f)->SetEase(Engine::Ease::Linear)->SetTarget(rb);
        co_await Engine::WaitForSeconds(0.2f);
        if (!self) co_return;
    }
    self->currentlySwapping = false;
}

Engine::Routine GameBoard::SwapRoutine(Engine::Ref<GameBoard> self, bool combo) {
    // As long as the slide that HandleInput started with Sync(0.25f), so matches go off when the
    // tiles have arrived; change the two together.
    co_await Engine::WaitForSeconds(0.25f);
    if (!self || !self->isPlaying) co_return;
    self->currentlySwapping = false;
    self->model.ResolveSwap();
    self->Sync(0.25f);
    self->UpdateUi();
    // A combo may leave explosions for later: the player sees the changed tiles for 1.5 s before
    // they go off.
    if (combo && self->model.HasPendingExplosions()) {
        co_await Engine::WaitForSeconds(1.5f);
        if (!self || !self->isPlaying) co_return;
        self->model.ExplodePending();
        self->Sync(0.25f);
        self->UpdateUi();
    }
    self->StartSettle(self->model.settleDelay);
}

void GameBoard::StartSettle(float delay) {
    // A new settle replaces the running one; two loops would both apply gravity to the same model.
    StopCoroutine(settleRoutine_);
    settleRoutine_ = StartCoroutine(SettleRoutine(this, delay));
}

// The board comes to rest: falls and refills, new lines go off as cascades,
// chocolate grows when none broke, fruit at the bottom is collected, and the
// screen checks for the end of the level.
Engine::Routine GameBoard::SettleRoutine(Engine::Ref<GameBoard> self, float delay) {
    if (!self) co_return;
    self->StopHint();
    // Held until a round finds no match, so touches during falls and cascades are dropped by
    // TakeTouches.
    self->inputLocked = true;
    if (delay > 0) co_await Engine::WaitForSeconds(delay);
    // At most 100 rounds, which bounds a chain of cascades that does not come to an end.
    for (int guard = 0; self && guard < 100; ++guard) {
        self->model.ApplyGravity();
        self->Sync(0.5f);
        self->model.DetectPossibleSwaps();
        // Longer than the 0.5 s fall, so new lines are looked for after the tiles have landed.
        co_await Engine::WaitForSeconds(0.7f);
        if (!self || !self->isPlaying) co_return;
        bool again = false;
        // During the award matches are left alone and this block does not unlock the input.
        if (!self->currentlyAwarding) {
            if (self->model.HandleMatches(false)) {
                self->Sync(0.25f);
                self->UpdateUi();
                again = true;
                if (self->model.settleDelay > 0) co_await Engine::WaitForSeconds(self->model.settleDelay);
                if (!self) co_return;
            } else {
                self->model.ExpandChocolate();
                // Cleared when a round has no match, so the mark lasts through all the cascades of
                // one move.
                self->model.explodedChocolate = false;
                self->Sync(0.3f);
                self->inputLocked = false;
                // Hints stay off during a tutorial; a step completed by this move leads on to the
                // next one here, with the board at rest.
                if (!self->tutorialInProgress) self->StartHint();
                else if (self->tutorialStepFinished) self->StartCoroutine(NextStepRoutine(self));
            }
        }
        // Checked when no line went off in this round. Collected pieces leave gaps, so another
        // round of falls follows.
        if (!again && self->model.CheckCollectables()) {
            self->Sync(0.3f);
            self->UpdateUi();
            again = true;
        }
        if (again) continue;
        // Reached when neither a match nor a collected piece calls for another round, so the end
        // is judged on the settled score and goals.
        if (auto* c = self->match3Controller.get()) c->CheckEndGame();
        co_return;
    }
}

// --- hints ---

void GameBoard::StartHint() {
    // Starts the idle wait from the beginning, so a hint comes five seconds after the latest
    // start.
    StopHint();
    hintRoutine_ = StartCoroutine(HintRoutine(this));
}

void GameBoard::StopHint() {
    StopCoroutine(hintRoutine_);
    hintRoutine_ = {};
    ClearHint();
}

// The pulse loops without end, so its tween has to be killed and the scale put back by hand.
// max(1, ...) keeps the division valid while the model has no columns.
void GameBoard::ClearHint() {
    for (int cell : suggestedMatch)
        if (auto* go = TileObjectAt(cell % std::max(1, model.width()), cell / std::max(1, model.width()))) {
            Engine::Tweens::Kill(go);
            go->transform().set_localScale({1, 1, 1});
        }
    suggestedMatch.clear();
}

// Waits five seconds, then pulses the cells of a possible move. When there is none it waits two
// more seconds, deals the candies again and starts over.
Engine::Routine GameBoard::HintRoutine(Engine::Ref<GameBoard> self) {
    co_await Engine::WaitForSeconds(5);
    if (!self || self->currentlyAwarding) co_return;
    self->ClearHint();
    auto cells = self->model.HintCells();
    if (cells.empty()) {
        // No move left: a new deal of the plain candies.
        co_await Engine::WaitForSeconds(2);
        if (!self || !self->isPlaying) co_return;
        self->model.Reshuffle();
        self->Sync(0.3f);
        // StartHint stops whatever hintRoutine_ holds, and that is this very routine; emptying the
        // handle first keeps it from stopping itself.
        self->hintRoutine_ = {};
        self->StartHint();
        co_return;
    }
    self->suggestedMatch = cells;
    for (int cell : cells)
        if (auto* go = self->TileObjectAt(cell % self->model.width(), cell / self->model.width()))
            Engine::Tweens::Scale(go->transform(), 1.15f, 0.45f)
                ->SetLoops(-1, Engine::LoopType::Yoyo)
                ->SetEase(Engine::Ease::InOutSine)
                ->SetTarget(go);
}

void GameBoard::OnBoosterModeEnabled() { StopHint(); }

// --- boosters ---

void GameBoard::ConsumeBooster(BuyBoosterButton* button) {
    if (!button) return;
    Engine::Ref<Match3Controller> c = match3Controller;
    UIGameController<Match3View>::Bonuses().AddM3Count(static_cast<int>(button->boosterType), -1);
    // The button shows the count read back from the settings, not one worked out here.
    button->UpdateAmount(Engine::SettingsStore::GetInt(BuyBoosterButton::CountKey(button->boosterType), 0));
}

// The common end of a booster, called after the model has changed: pays for it, shows the result
// and leads into the same settle loop as a swap. The 0.3 s delay lets the 0.25 s of Sync finish
// first.
void GameBoard::AfterBooster(BuyBoosterButton* button, int cell) {
    ConsumeBooster(button);
    Sync(0.25f);
    UpdateUi();
    StartSettle(0.3f);
    if (auto* c = match3Controller.get()) c->DisableBoosterMode();
    selectedCell = cell;
}

std::vector<BoardTouch::Event> GameBoard::TakeTouches() {
    if (!touch) return {};
    auto events = std::move(touch->events);
    // A vector that was moved from is valid but its content is unspecified, so it is cleared
    // before new touches arrive.
    touch->events.clear();
    // Touches while the board moves are dropped, not kept for later.
    if (inputLocked || currentlySwapping || currentlyAwarding) return {};
    return events;
}

// Presses alone count here. A press that hits a suitable tile spends the booster; one the booster
// cannot use leaves the mode on and costs nothing.
void GameBoard::HandleBoosterInput(BuyBoosterButton* button) {
    auto events = TakeTouches();
    if (!button) return;
    auto* c = match3Controller.get();
    for (auto& e : events) {
        if (e.kind != BoardTouch::Event::Kind::Down) continue;
        const int cell = CellAt(e.local);
        // A press beside the tiles cancels the mode without spending the booster.
        if (cell < 0 || model.At(cell).empty()) {
            if (c) c->DisableBoosterMode();
            return;
        }
        const Tile& t = model.At(cell);
        if (t.kind == TileKind::Collectable || t.Is(SpecialBlockType::Unbreakable)) continue;
        if (tutorialInProgress) {
            const TutorialStep* step = GetCurrentTutorialStep();
            if (step && step->kind == TutorialStep::Kind::Booster) continue;
            if (step && step->kind == TutorialStep::Kind::Field) {
                // In a field step the booster works on the prescribed cell and nowhere else.
                if (cell != model.Index(step->gestureCoordinate.x, step->gestureCoordinate.y)) continue;
                tutorialStepFinished = true;
                HideTutorial();
            }
        }
        if (button->boosterType == BoosterType::Switch) {
            if (c) c->DisableBoosterMode();
            return;
        }
        // When ApplyBooster refuses the cell, AfterBooster is not reached and the booster is kept.
        if (!model.ApplyBooster(button->boosterType, cell)) continue;
        AfterBooster(button, cell);
        return;
    }
}

// Press and drag as in HandleInput, but the two neighbours change places through SwitchTiles,
// whose result needs no match to stand. AfterBooster then settles the board, which sets off any
// lines this made.
void GameBoard::HandleSwitchBoosterInput(BuyBoosterButton* button) {
    auto events = TakeTouches();
    if (!button) return;
    auto* c = match3Controller.get();
    for (auto& e : events) {
        const int cell = CellAt(e.local);
        if (e.kind == BoardTouch::Event::Kind::Down) {
            if (cell < 0 || model.At(cell).empty()) {
                if (c) c->DisableBoosterMode();
                return;
            }
            drag = true;
            selectedCell = cell;
        } else if (e.kind == BoardTouch::Event::Kind::Up) {
            drag = false;
        } else if (drag && selectedCell >= 0 && cell >= 0 && cell != selectedCell) {
            const int dx = std::abs(cell % model.width() - selectedCell % model.width());
            const int dy = std::abs(cell / model.width() - selectedCell / model.width());
            // The target must hold a tile as well; the drag goes on until it reaches such a
            // neighbour.
            if (dx + dy != 1 || model.At(cell).empty()) continue;
            if (tutorialInProgress) {
                const TutorialStep* step = GetCurrentTutorialStep();
                if (step && step->kind != TutorialStep::Kind::Field) continue;
                if (step && !GestureMatches(selectedCell, cell)) continue;
                tutorialStepFinished = true;
                HideTutorial();
            }
            const int from = selectedCell;
            selectedCell = -1;
            drag = false;
            model.SwitchTiles(from, cell);
            AfterBooster(button, -1);
            return;
        }
    }
}

// --- the award ---

void GameBoard::AwardSpecialCandies() {
    StopCoroutine(awardRoutine_);
    awardRoutine_ = StartCoroutine(AwardRoutine(this));
}

// The closing show of a won level: after 2.5 s AwardOne runs every half second while there is
// limit left, then the special candies go off one by one. currentlyAwarding keeps touches and
// hints out throughout, and Win comes last.
Engine::Routine GameBoard::AwardRoutine(Engine::Ref<GameBoard> self) {
    self->currentlyAwarding = true;
    self->StopHint();
    co_await Engine::WaitForSeconds(1.0f);
    if (!self) co_return;
    co_await Engine::WaitForSeconds(1.5f);
    while (self && self->isPlaying && self->model.currentLimit > 0) {
        // False ends the phase early, before the limit is used up.
        if (!self->model.AwardOne()) break;
        self->Sync(0.2f);
        if (auto* c = self->match3Controller.get()) c->SetLimit(self->model.level.limitType, self->model.currentLimit);
        co_await Engine::WaitForSeconds(0.5f);
    }
    while (self && self->isPlaying) {
        if (!self->model.ExplodeFirstSpecial()) break;
        self->Sync(0.25f);
        self->UpdateUi();
        co_await Engine::WaitForSeconds(0.3f);
        if (!self) co_return;
        // The board falls and refills after each explosion, so the next special is looked for
        // among the tiles as they then lie.
        self->model.ApplyGravity();
        self->Sync(0.4f);
        co_await Engine::WaitForSeconds(0.7f);
    }
    // EndGame during the show clears isPlaying, and then Win must not follow.
    if (!self || !self->isPlaying) co_return;
    self->UpdateUi();
    if (auto* c = self->match3Controller.get()) c->Win();
}

// --- the tutorial ---

void GameBoard::NextTutorialStep() { StartCoroutine(NextStepRoutine(this)); }

// Closes the current step and opens the next. With two steps the index goes from -1 to 0, 1 and 2;
// at 2 there is no step, and the real game begins.
Engine::Routine GameBoard::NextStepRoutine(Engine::Ref<GameBoard> self) {
    if (!self) co_return;
    // A step ended by a move is already marked and hidden. One ended by a tap is closed here, and
    // marking it before the pause makes HandleInput ignore further presses.
    if (!self->tutorialStepFinished && self->tutorialStepIndex >= 0) {
        self->tutorialStepFinished = true;
        self->HideTutorial();
        co_await Engine::WaitForSeconds(0.3f);
        if (!self) co_return;
    }
    self->tutorialStepFinished = false;
    ++self->tutorialStepIndex;
    if (self->GetCurrentTutorialStep()) {
        self->tutorialInProgress = true;
        self->ShowTutorialStep();
        co_return;
    }
    self->tutorialStepFinished = true;
    self->tutorialInProgress = false;
    self->model.DetectPossibleSwaps();
    // The index stays past the last step, so the tutorial does not begin again. This call starts
    // the countdown and the hints.
    self->StartGame(false);
}

void GameBoard::ShowTutorialStep() {
    const TutorialStep* step = GetCurrentTutorialStep();
    auto* c = match3Controller.get();
    if (!step || !tutorialLayer_ || !hand_) return;
    tutorialLayer_->SetActive(true);
    // Marks and hand are left over from the step before, so all are hidden first; the goals step
    // then shows its text alone.
    for (auto& h : highlights_)
        if (h) h->SetActive(false);
    size_t used = 0;
    auto* handRt = RectOf(hand_.get());
    Engine::Tweens::Kill(handRt);
    hand_->SetActive(false);
    std::string text = "tutorial_goals";
    if (step->kind == TutorialStep::Kind::Field) {
        for (auto& h : step->highlights) {
            // Highlights outside the board are skipped without using up a mark.
            if (used >= highlights_.size() || !model.Inside(h.x, h.y)) continue;
            auto* go = highlights_[used++].get();
            go->SetActive(true);
            RectOf(go)->anchoredPosition = CellPosition(h.x, h.y);
            RectOf(go)->sizeDelta = {tileSize * 1.15f, tileSize * 1.15f};
        }
        const Vector2 at = CellPosition(step->gestureCoordinate.x, step->gestureCoordinate.y);
        Vector2 to = at;
        switch (step->gestureType) {
            case GestureType::SwipeRight: to = at + Vector2{tileSize, 0}; text = "tutorial_swipe"; break;
            case GestureType::SwipeLeft: to = at + Vector2{-tileSize, 0}; text = "tutorial_swipe"; break;
            case GestureType::SwipeUp: to = at + Vector2{0, tileSize}; text = "tutorial_swipe"; break;
            case GestureType::SwipeDown: to = at + Vector2{0, -tileSize}; text = "tutorial_swipe"; break;
            default: text = "tutorial_tap"; break;
        }
        hand_->SetActive(true);
        // The same offset to the lower right is added at the start and at the end, so the hand
        // travels exactly one tile; for a tap both points coincide and it stays still.
        handRt->anchoredPosition = at + Vector2{tileSize * 0.3f, -tileSize * 0.35f};
        Engine::Tweens::AnchorPos(*handRt, to + Vector2{tileSize * 0.3f, -tileSize * 0.35f}, 0.8f)
            ->SetLoops(-1, Engine::LoopType::Restart)
            ->SetEase(Engine::Ease::InOutSine)
            ->SetTarget(handRt);
    } else if (step->kind == TutorialStep::Kind::Booster && c) {
        text = "tutorial_booster";
        hand_->SetActive(true);
        const Vector2 at = c->GetBoosterPosition(step->booster);
        handRt->anchoredPosition = at;
        // The hand bobs 24 units up and back beside the booster's position, in a loop that
        // HideTutorial or the next step ends.
        Engine::Tweens::AnchorPos(*handRt, at + Vector2{0, 24}, 0.5f)
            ->SetLoops(-1, Engine::LoopType::Yoyo)
            ->SetTarget(handRt);
    }
    if (c && c->View() && c->View()->TutorialText) {
        c->View()->TutorialText->SetLocalizationKey(text);
        // The text's parent is what gets switched on, so everything placed around the text appears
        // with it; HideTutorial switches off the same object.
        c->View()->TutorialText->gameObject()->transform().parent()->gameObject()->SetActive(true);
    }
}

// May be called with nothing showing, as LoadLevel does. The hand's tween loops endlessly and is
// killed before the hand is hidden; the tutorial layer itself stays active.
void GameBoard::HideTutorial() {
    for (auto& h : highlights_)
        if (h) h->SetActive(false);
    if (hand_) {
        Engine::Tweens::Kill(RectOf(hand_.get()));
        hand_->SetActive(false);
    }
    if (auto* c = match3Controller.get())
        if (c->View() && c->View()->TutorialText)
            c->View()->TutorialText->gameObject()->transform().parent()->gameObject()->SetActive(false);
}

}  // namespace Project::App
