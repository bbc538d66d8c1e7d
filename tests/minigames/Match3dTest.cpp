// Match-3D through its scene on the fixed physics step: the heap falls and
// rests, the drag follows the pointer joint, the drop rules, the animations'
// curves, the score with its multiplier, win and loss, and the level map.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "MiniGameFixture.h"
#include "engine/Find.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "minigames/match3d/Match3dController.h"

namespace {

using namespace Project::App;
using Engine::Vector3;
using MiniGameTest::MiniGameFixture;

TEST(Match3dCurvesTest, TheAnimationsAndTheBarFollowTheirFormulas) {
    for (float t : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f, 1.3f}) {
        SCOPED_TRACE(t);
        EXPECT_FLOAT_EQ(Match3dController::PlaceEase(t), std::clamp(t * (2 - t), 0.0f, 1.0f));
        EXPECT_FLOAT_EQ(Match3dController::FlyEase(t), std::min(t * t, 1.0f));
        EXPECT_NEAR(Match3dController::ShrinkCurve(t), t * t * t - t * std::sin(3.14159265f * t), 1e-5f);
    }
    // The shrink swells first (a negative weight grows the scale), then ends at nothing.
    EXPECT_LT(Match3dController::ShrinkCurve(0.4f), 0);
    EXPECT_NEAR(Match3dController::ShrinkCurve(1), 1, 1e-5f);
    EXPECT_NEAR(Match3dController::HintScale(0.5f), 1.8f, 1e-5f);
    EXPECT_FLOAT_EQ(Match3dController::HintScale(1.01f), 1);
    struct Fill {
        float left, duration, fill;
    } fills[] = {{5, 5, 0}, {2.5f, 5, 0.5f}, {4.99f, 5, 0.015f}, {0, 5, 1}, {-1, 5, 1}};
    for (auto f : fills) EXPECT_NEAR(Match3dController::MultiplierFill(f.left, f.duration), f.fill, 1e-4f) << f.left;
}

class Match3dTest : public MiniGameFixture {
protected:
    Match3dController* OpenMatch3d(int savedLevel = 1) {
        BootToMenu();
        if (savedLevel != 1) Match3dPrefs::SetLevel(savedLevel);
        SceneLoader::Instance()->OldSceneType = SceneType::RoomBase;
        SceneLoader::Instance()->LoadScene(SceneType::MinigameMatch3d);
        WaitForLoader();
        auto* c = Engine::FindObjectOfType<Match3dController>();
        EXPECT_TRUE(c);
        return c;
    }
    // Starts level n and lets the heap settle.
    void Start(Match3dController* c, int n, float settle = 3) {
        for (auto& item : c->MenuItems)
            if (item->LevelId == n) c->LoadLevelData(item.get());
        if (auto* offer = Popup<PopupBonusYouNeedView>(); Shown(offer)) offer->Close();
        Engine::Runtime::StepSeconds(settle);
    }
    static std::vector<Match3dItem*> Active(Match3dController* c) {
        std::vector<Match3dItem*> out;
        for (auto& i : c->items)
            for (Match3dItem* it : {i.get(), i->ConnectedItem.get()})
                if (it->gameObject()->activeSelf()) out.push_back(it);
        return out;
    }
    // Picks the item up and lets go with the pointer over the given point. With a
    // lift, the pointer and the item are that high above the heap, clear of the rest.
    static void DropAt(Match3dController* c, Match3dItem* item, Vector3 where, float lift = 0) {
        c->OnItemDown(item);
        const Vector3 pointer{where.x, c->pointerTransform->position().y + lift, where.z};
        c->pointerTransform->set_position(pointer);
        if (lift > 0) item->transform().set_position(pointer);
        c->OnItemUp(item);
    }
    static Engine::Vector2 ScreenOf(Match3dController* c, Vector3 world) {
        Vector3 s = c->_camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
};

TEST_F(Match3dTest, ALevelSpawnsItsPairsWhichFallAndRestOnTheMat) {
    Match3dController* c = OpenMatch3d();
    ASSERT_TRUE(c);
    ASSERT_GE(c->items.size(), 20u) << "one entry per toy kind";
    std::set<std::string> kinds;
    for (auto& item : c->items) {
        const auto& mesh = item->MeshFilter->sharedMesh;
        ASSERT_TRUE(mesh);
        kinds.insert(item->PairName());
        EXPECT_LT(mesh->triangles.size() / 3, 800u) << item->PairName();
        auto* hull = item->GetComponent<Engine::MeshCollider>();
        ASSERT_TRUE(hull && hull->convex) << item->PairName();
        EXPECT_EQ(item->ConnectedItem->PairName(), item->PairName());
        EXPECT_EQ(item->ConnectedItem->ConnectedItem.get(), item.get());
    }
    EXPECT_EQ(kinds.size(), c->items.size()) << "every pair its own toy";
    EXPECT_TRUE(c->View()->MainPanel->activeSelf());
    Start(c, 1, 0);
    EXPECT_FALSE(c->View()->MainPanel->activeSelf());
    EXPECT_TRUE(c->View()->GamePanel->activeSelf());
    const int pairs = c->currentLevelData->Pairs;
    auto active = Active(c);
    ASSERT_EQ(static_cast<int>(active.size()), 2 * pairs);
    // The level's named pairs are always among them.
    for (const std::string& name : c->currentLevelData->PairNames) {
        int n = 0;
        for (Match3dItem* it : active) n += it->PairName() == name;
        EXPECT_EQ(n, 2) << name;
    }
    for (Match3dItem* it : active) {
        Vector3 p = it->transform().position();
        EXPECT_GE(p.y, c->spawnHeight.x - 1e-3f);
        EXPECT_GE(std::hypot(p.x - c->podiumCenter.x, p.z - c->podiumCenter.z), c->podiumRadius - 1e-3f);
    }
    Engine::Runtime::StepSeconds(4);
    for (Match3dItem* it : active) {
        SCOPED_TRACE(it->PairName());
        Vector3 p = it->transform().position();
        EXPECT_GT(p.y, -0.05f) << "it went through the mat";
        EXPECT_LT(p.y, 1.6f) << "it is still falling or stacked up high";
        EXPECT_LT(it->Rigidbody->velocity.Magnitude(), 0.3f);
    }
}

TEST_F(Match3dTest, ADraggedItemFollowsThePointerAtTheDragDepthAndTakesTheFirstPlace) {
    Match3dController* c = OpenMatch3d();
    ASSERT_TRUE(c);
    Start(c, 1);
    const float depth = c->_camera->transform().position().y - c->pointerTransform->position().y;
    EXPECT_FLOAT_EQ(c->mousePos.z, depth);
    Match3dItem* item = Active(c).front();
    // A real touch on the item picks it up.
    Engine::Input::SimulateMouseDown(ScreenOf(c, item->transform().position()));
    Step(2);
    ASSERT_TRUE(c->activeItem) << "the touch found no toy";
    item = c->activeItem.get();  // the one on top where the touch went down
    EXPECT_EQ(item->gameObject()->layer, Engine::LayerMask::NameToLayer(Match3dLayerNames::DragItem));
    EXPECT_EQ(c->pointerJoint->connectedBody.get(), item->Rigidbody.get());
    // Moved to the podium, it follows at the drag depth.
    const Engine::Vector2 target = ScreenOf(c, c->podiumCenter);
    for (int f = 0; f < 40; ++f) {
        Engine::Input::QueueMouseMove(target);
        Step();
    }
    Vector3 pointer = c->pointerTransform->position();
    Vector3 expected = c->_camera->ScreenToWorldPoint({target.x, target.y, depth});
    EXPECT_NEAR((pointer - expected).Magnitude(), 0, 1e-3f);
    EXPECT_LT((item->transform().position() - pointer).Magnitude(), 0.25f);
    Engine::Input::SimulateMouseUp(target);
    Step(2);
    EXPECT_FALSE(c->activeItem);
    EXPECT_EQ(c->firstPlace->ConnectedItem.get(), item);
    EXPECT_TRUE(item->Rigidbody->isKinematic);
    Engine::Runtime::StepSeconds(0.5f);
    Vector3 placed = c->firstPlace->Position + Vector3{0, item->Size.y * 0.5f, 0};
    EXPECT_NEAR((item->transform().position() - placed).Magnitude(), 0, 1e-4f);
}

TEST_F(Match3dTest, DropRulesPlacesHeapAndMistakes) {
    Match3dController* c = OpenMatch3d();
    ASSERT_TRUE(c);
    Start(c, 2);
    auto active = Active(c);
    Match3dItem* a = active[0];
    Match3dItem* b = active[0]->ConnectedItem.get();
    Match3dItem* other = nullptr;
    for (Match3dItem* it : active)
        if (it != a && it != b) other = it;
    ASSERT_TRUE(other);
    const Vector3 podium = c->podiumCenter;
    const Vector3 away = podium + Vector3{0, 0, c->podiumRadius + 1.5f};

    // Off the podium: it stays where it falls, back in the heap's layer, no mistake.
    DropAt(c, other, away);
    EXPECT_EQ(other->gameObject()->layer, Engine::LayerMask::NameToLayer(Match3dLayerNames::Collider));
    EXPECT_EQ(c->mistakeCount, 0);

    // The partner of nothing goes to the first place; a stranger then goes back to the heap.
    DropAt(c, a, podium);
    EXPECT_EQ(c->firstPlace->ConnectedItem.get(), a);
    // High above the heap, so nothing is in the way of the throw's first step.
    DropAt(c, other, podium, 3);
    EXPECT_FALSE(c->secondPlace->ConnectedItem);
    EXPECT_EQ(c->mistakeCount, 1);
    Step();
    // Thrown with 500 N for one fixed step at 1 kg: about 8.3 m/s.
    EXPECT_NEAR(other->Rigidbody->velocity.Magnitude(), 500.0f / 60.0f, 1.0f);
    Engine::Runtime::StepSeconds(0.6f);
    EXPECT_EQ(other->gameObject()->layer, Engine::LayerMask::NameToLayer(Match3dLayerNames::Collider));

    // Picking the first one up again frees its place; the partner on the second place
    // with the first place empty: the next drop of the partner takes the first place.
    c->OnItemDown(a);
    EXPECT_FALSE(c->firstPlace->ConnectedItem);
    c->pointerTransform->set_position({away.x, c->pointerTransform->position().y, away.z});
    c->OnItemUp(a);
    c->secondPlace->ConnectedItem = b;
    DropAt(c, a, podium);
    EXPECT_EQ(c->firstPlace->ConnectedItem.get(), a) << "its partner on the second place";
    // The pair scores and flies; a drop during the animation goes to the heap.
    Engine::Runtime::StepSeconds(0.45f);
    EXPECT_TRUE(a->IsMatched);
    EXPECT_EQ(c->pairsCollected, 1);
    const int mistakes = c->mistakeCount;
    DropAt(c, other, podium);
    EXPECT_NE(c->firstPlace->ConnectedItem.get(), other);
    EXPECT_NE(c->secondPlace->ConnectedItem.get(), other);
    EXPECT_EQ(c->mistakeCount, (mistakes + 1) % 2) << "a mistake (the second in a row lights the prompt)";
    Engine::Runtime::StepSeconds(1.0f);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_FALSE(c->firstPlace->ConnectedItem);
    EXPECT_FALSE(c->secondPlace->ConnectedItem);
}

TEST_F(Match3dTest, ScoreMultiplierWinAfterTwoSecondsAndLossBelowTheTarget) {
    Match3dController* c = OpenMatch3d();
    ASSERT_TRUE(c);
    Start(c, 1, 0.1f);
    auto& level = *c->currentLevelData;
    level.Score = 10;
    level.Pairs = 6;
    level.ActivateMultiplierTime = 2.5f;
    level.MultiplierDuration = 5;
    level.MaxMultiplier = 3;
    level.TimeToScore = 0;
    // Quick pairs: 1, 2, 3, 3 (capped) = 9; then a slow one still scores 3, then the multiplier drops.
    std::vector<double> scores;
    for (int i = 0; i < 4; ++i) {
        c->IncScore();
        scores.push_back(c->currentScore);
        Engine::Runtime::StepSeconds(0.5f);
    }
    EXPECT_EQ(scores, (std::vector<double>{1, 3, 6, 9}));
    EXPECT_EQ(c->currentMultiplier, 3);
    EXPECT_TRUE(c->View()->multiplierRoot->activeSelf());
    EXPECT_GE(c->View()->multiplierValue->fillAmount, 0.015f);
    EXPECT_EQ(c->View()->multiplierText->text, "x3");
    Engine::Runtime::StepSeconds(3);
    c->IncScore();
    EXPECT_EQ(c->currentScore, 12);
    EXPECT_FALSE(c->isGameOver) << "not yet: the win waits";
    // Won at 12 >= 10: the panel comes 2 s later (after the reward popup).
    Engine::Runtime::StepSeconds(1.5f);
    EXPECT_FALSE(c->View()->WinPanel->activeSelf());
    Engine::Runtime::StepSeconds(1.0f);
    if (auto* reward = Popup<PopupGetRewardsView>(); Shown(reward)) reward->Close();
    Step(2);
    EXPECT_EQ(Match3dPrefs::Level(), 2);

    // Level 2 lost: every pair taken below a target above the pair count.
    Start(c, 2, 0.1f);
    auto& two = *c->currentLevelData;
    two.Score = 50;
    two.ActivateMultiplierTime = 0;
    for (int i = 0; i < two.Pairs; ++i) c->IncScore();
    EXPECT_EQ(c->currentScore, two.Pairs);
    Step(3);
    EXPECT_TRUE(c->View()->LoosePanel->activeSelf());
    EXPECT_EQ(Match3dPrefs::Level(), 2);
}

TEST_F(Match3dTest, MorePairsThanItemsWarnsAndIsLowered) {
    Match3dController* c = OpenMatch3d();
    ASSERT_TRUE(c);
    Start(c, 1, 0);
    c->ResetLevel();
    c->currentLevelData->Pairs = 999;
    c->currentLevelData->PairNames = {"NoSuchToy"};
    c->CreatePairs();
    EXPECT_EQ(LogCount("currentLevelData.Pairs > items.Count"), 1);
    EXPECT_EQ(c->currentLevelData->Pairs, static_cast<int>(c->items.size()));
    EXPECT_EQ(Active(c).size(), 2 * c->items.size());
    EXPECT_EQ(Match3dController::Levels().front()->Pairs, 4) << "the loaded preset keeps its own pairs";
}

TEST_F(Match3dTest, TheMapScrollsToTheSavedLevelAndRewardsItsFirstWin) {
    struct Case {
        int saved;
        float scrollX;  // in units of (w + 50)
    } cases[] = {{1, 0}, {2, 1}, {5, -2}};
    for (auto cs : cases) {
        SCOPED_TRACE(cs.saved);
        Match3dController* c = OpenMatch3d(cs.saved);
        ASSERT_TRUE(c);
        ASSERT_EQ(c->MenuItems.size(), Match3dController::Levels().size());
        auto* content = c->View()->MainItemsContent->GetComponent<Engine::RectTransform>();
        c->UpdateMainItems();  // where the map puts it (the scroll view eases it back inside later)
        const float w = c->MenuItems.front()->GetComponent<Engine::RectTransform>()->rect().width;
        EXPECT_FLOAT_EQ(content->anchoredPosition.x, cs.scrollX * (w + 50));
        for (auto& item : c->MenuItems) {
            LevelState want = item->LevelId < cs.saved ? LevelState::Complete
                                                       : (item->LevelId == cs.saved ? LevelState::Current : LevelState::Locked);
            EXPECT_EQ(item->CurState, want) << item->LevelId;
            EXPECT_EQ(item->Button->interactable, want != LevelState::Locked);
        }
    }
    // Saved 3: the first win of 3 pays 3 and unlocks 4; a replay of 2 pays 1 and keeps 4.
    Match3dController* c = OpenMatch3d(3);
    Start(c, 3, 0);
    EXPECT_EQ(c->GetCurrencySoftReward(true), 3);
    c->EndGame(true);
    EXPECT_EQ(Match3dPrefs::Level(), 4);
    Start(c, 2, 0);
    EXPECT_EQ(c->GetCurrencySoftReward(true), 1);
    c->EndGame(true);
    EXPECT_EQ(Match3dPrefs::Level(), 4);
    // The last level stays the saved one, and pays 3 each time.
    const int count = static_cast<int>(Match3dController::Levels().size());
    Match3dPrefs::SetLevel(count);
    Start(c, count, 0);
    EXPECT_EQ(c->GetCurrencySoftReward(true), 3);
    c->EndGame(true);
    EXPECT_EQ(Match3dPrefs::Level(), count);
    EXPECT_EQ(c->GetCurrencySoftReward(false), 0);
    EXPECT_EQ(Match3dPrefs::Reset(), "OK!");
    EXPECT_EQ(Match3dPrefs::Level(), 1);
}

}  // namespace
