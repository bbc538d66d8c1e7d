// Both picture games played to a win in a real window (on a private Xvfb;
// skipped without one), with the mouse as SDL events and a screenshot at each
// step under build/picture-window/.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "PictureWindowFixture.h"
#include "core/popups/PopupDisconnectView.h"
#include "engine/Find.h"
#include "engine/input/Input.h"
#include "engine/web/CurlTransport.h"
#include "engine/window/Window.h"
#include "engine/ui/RectTransform.h"
#include "minigames/MiniGamePopups.h"
#include "picturegames/finddifferences/FindDifferencesController.h"
#include "picturegames/finddifferences/FindDifferencesMovementContoller.h"
#include "picturegames/jigsaw/PuzzleController.h"
#include "support/BackendProcess.h"
#include "world/PopupGetRewardsView.h"

namespace {

using namespace Project::App;

// Plays the two picture games from an opened scene to the win, mixing real mouse events with a few
// direct controller calls. The first test picks a level, clicks five loupes and follows the game's
// own count. The second starts a local backend, waits for pictures and pieces, then drags nine
// pieces to positions read from the board's own slots. Each step builds on the state the last one
// left, so the order of taps, waits and checks matters.
class PictureGamesWindowTest : public PictureWindowTest::PictureWindowFixture {
protected:
    std::string ShotsFolder() const override { return "picture-window"; }
};

TEST_F(PictureGamesWindowTest, FindTheDifferencesToAWin) {
    Open(SceneType::MinigameDifferences);
    Prefs().Tasks(GameEventType::ColorRestoration).CurrentTaskId = 0;
    CloseOffers();
    auto* menu = Engine::FindObjectOfType<FindDifferencesController>();
    ASSERT_TRUE(menu);
    Step(5);
    Shot("1-differences-menu");
    Tap(ScreenOf(menu->levelItems[1].get()));
    ASSERT_TRUE(menu->View()->DifficultyRoot->activeSelf());
    Shot("2-differences-difficulty");
    menu->SelectDifficultyMedium();
    CloseOffers();
    auto* game = menu->View()->Game.get();
    Step(5);
    Shot("3-differences-start");
    // The first three are tapped through Loupe2 and the last two through Loupe1, so either object
    // of a pair has to count as a find.
    for (int k = 0; k < 3; ++k) Tap(ScreenOf(game->Loupes[static_cast<size_t>(k)].Loupe2.get()));
    EXPECT_EQ(game->count, 3);
    Shot("4-differences-three-found");
    // Zoomed in on the first picture's found markers.
    auto* move = Engine::FindObjectOfType<FindDifferencesMovementContoller>();
    for (int i = 0; i < 10; ++i) move->Scroll(1);
    Step(10);
    Shot("5-differences-zoomed");
    // As many steps out as in, then frames to settle, because ScreenOf reads the loupes' positions
    // at the moment of the tap.
    for (int i = 0; i < 10; ++i) move->Scroll(-1);
    Step(20);
    for (int k = 3; k < 5; ++k) Tap(ScreenOf(game->Loupes[static_cast<size_t>(k)].Loupe1.get()));
    EXPECT_EQ(game->count, 5);
    StepSeconds(3.2f);
    Shot("6-differences-win");
    EXPECT_TRUE(menu->View()->Win->activeInHierarchy());
}

TEST_F(PictureGamesWindowTest, JigsawToAWin) {
    ::unsetenv("LUMORA_AUTH_SECRET");
    // Empty options leave the child without a secret and give it a fresh database.
    TestSupport::BackendProcess backend({});
    ASSERT_TRUE(backend.running());
    ::setenv("LUMORA_BACKEND_URL", backend.Url().c_str(), 1);
    Engine::Time::SetUtcSource(nullptr);
    transport = TestSupport::ScriptedTransport::Install(nullptr, Engine::CurlTransport::Shared());
    Open(SceneType::MinigamePuzzle);
    auto* puzzle = Engine::FindObjectOfType<PuzzleController>();
    ASSERT_TRUE(puzzle);
    // Stepping frames alone does not give another process time to answer, so each turn also sleeps
    // 2 ms. 3000 turns wait at least 6 seconds before giving up, and the last done() counts what
    // the final step brought.
    auto realWait = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 3000 && !done(); ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    };
    // The emptiness check comes first, since MainItems[0] must not be read before the list is
    // filled.
    ASSERT_TRUE(realWait([&] { return !puzzle->MainItems.empty() && puzzle->MainItems[0]->Preview->gameObject()->activeSelf(); }));
    Shot("7-jigsaw-menu");
    Tap(ScreenOf(puzzle->MainItems[0].get()));
    puzzle->OnBtnDifficultySelect(0);
    ASSERT_TRUE(realWait([&] { return puzzle->board.PiecesCount() == 9 && puzzle->PuzzleItems[0]->gameObject()->activeSelf(); }));
    CloseOffers();
    Step(5);
    Shot("8-jigsaw-start");
    auto& b = puzzle->board;
    // A slot's Pos is an offset from the board's position: a board at (640, 360) and a Pos of
    // (-100, 50) give the screen point (540, 410).
    auto slotScreen = [&](int id) {
        Engine::Vector2 p{b.Slots[static_cast<size_t>(id)].Pos.x, b.Slots[static_cast<size_t>(id)].Pos.y};
        const Engine::Vector3 w = puzzle->View()->ImageUnPinedBoard->GetComponent<Engine::RectTransform>()->position();
        return Engine::Vector2{w.x + p.x, w.y + p.y};
    };
    // Every piece out of the strip onto the board, turned upright by taps.
    auto place = [&](int id, Engine::Vector2 to) {
        auto* item = puzzle->PuzzleItems[static_cast<size_t>(id)].get();
        // The strip scrolled so that the piece shows at its top.
        const auto at = std::find(b.Strip.begin(), b.Strip.end(), id);
        // A piece already out of the strip is not found here, and the strip then stays where it
        // is.
        if (at != b.Strip.end()) {
            auto* grid = puzzle->View()->PiecesGrid->GetComponent<Engine::RectTransform>();
            // One cell height for each piece ahead of it: with cells 100 high, the third piece
            // (index 2) scrolls the strip by 200.
            grid->anchoredPosition = {0, puzzle->curCellGridSize.y * static_cast<float>(at - b.Strip.begin())};
            Step(2);
        }
        DragTo(ScreenOf(item), to);
        // The angle is read again after each tap's wait, at most four times. A piece that has
        // pinned gets no more taps.
        for (int turns = 0; turns < 4 && Project::Jigsaw::WholeDegrees(b.Pieces[static_cast<size_t>(id)].Angle) != 0 &&
                            !b.Pieces[static_cast<size_t>(id)].Pinned();
             ++turns) {
            Tap(ScreenOf(item));
            StepSeconds(2.2f);
        }
        // A piece that did not pin at the first drop, for one because it was still turned, is
        // dropped on the same point again.
        if (!b.Pieces[static_cast<size_t>(id)].Pinned()) DragTo(ScreenOf(item), to);
    };
    // Two pieces docked beside the frame make a group; the rest go straight to their slots.
    place(0, {slotScreen(0).x + 500, slotScreen(0).y});
    // The same shift of 500 keeps the two side by side as in the picture. The extra 6 downwards
    // makes the docking bridge a small miss.
    place(1, {slotScreen(1).x + 500, slotScreen(1).y - 6});
    EXPECT_GE(b.Pieces[0].Group, 0) << "0 and 1 docked";
    for (int id : {4, 5}) place(id, slotScreen(id));
    Shot("9-jigsaw-halfway-with-a-group");
    // Only piece 0 is dragged; piece 1 has to reach its own slot through the group.
    DragTo(ScreenOf(puzzle->PuzzleItems[0].get()), slotScreen(0));
    EXPECT_TRUE(b.Pieces[1].Pinned()) << "the group pins together";
    // With 0, 1, 4 and 5 already in place, these complete ids 0 to 8.
    for (int id : {2, 3, 6, 7, 8}) place(id, slotScreen(id));
    EXPECT_TRUE(puzzle->IsWinRunning()) << "every slot filled";
    StepSeconds(1);
    Shot("10-jigsaw-whole-picture");
    StepSeconds(4);
    Shot("11-jigsaw-win");
    EXPECT_TRUE(puzzle->View()->WinPanel->activeInHierarchy() || Shown(Popup<PopupGetRewardsView>()));
}

}  // namespace
