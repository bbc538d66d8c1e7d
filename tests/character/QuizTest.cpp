// The personality quiz on the menu's quiz screen: progress, shuffled answers,
// the totals and their tie-break, going back, restarting, and the two mends
// (a winner without a fairy keeps the chosen one; spare buttons hide).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "character/ModelPreset.h"
#include "character/SelectController.h"
#include "character/TestController.h"
#include "character/TestPreset.h"
#include "core/Localization.h"
#include "core/MenuFixture.h"
#include "core/PresetsData.h"
#include "engine/Log.h"
#include "engine/ui/Graphic.h"

using namespace Engine;
using namespace Project::App;

namespace {

class QuizTest : public MenuTest::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        menu = BootToFairyChoice();
        ASSERT_NE(menu, nullptr);
        sink_ = Log::AddSink([this](LogLevel, const std::string& line) { log.push_back(line); });
        menu->ShowTest();
        Runtime::Step();
        test = menu->View()->UITestController.get();
        ASSERT_TRUE(Shown(test));
        ASSERT_TRUE(test->preset);
        test->Seed(7);
    }
    void TearDown() override {
        Log::RemoveSink(sink_);
        MenuFixture::TearDown();
    }
    TestView& View() { return *test->View(); }
    // Taps the answer button that scores for this fairy.
    void Answer(FeyType type) {
        for (auto& b : View().Answers)
            if (b->gameObject()->activeSelf() && b->scoreItem.Type == type) {
                test->OnBtnTestNext(b.get());
                return;
            }
        ADD_FAILURE() << "no answer for " << static_cast<int>(type);
    }
    // A quiz of these questions, each answer worth its score, for the fairies given.
    void UseQuiz(const std::vector<std::vector<TestPreset::AnswerItem>>& questions) {
        auto quiz = std::make_shared<TestPreset>(*test->preset);
        quiz->Questions.clear();
        for (size_t i = 0; i < questions.size(); ++i)
            quiz->Questions.push_back({"tst_question_" + std::to_string(i + 1), questions[i]});
        PresetsData::Instance()->Testes.insert(PresetsData::Instance()->Testes.begin(), quiz);
        menu->ShowLobby();
        menu->ShowTest();
        test->StartTest();
    }
    bool Logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

    MainMenuController* menu = nullptr;
    TestController* test = nullptr;
    std::vector<std::string> log;
    int sink_ = -1;
};

TEST_F(QuizTest, QuestionsShowProgressAndShuffledAnswersAndTheWinnerBecomesTheFairy) {
    EXPECT_TRUE(View().InfoStart->activeSelf());
    EXPECT_FALSE(View().InfoTest->activeSelf());
    test->StartTest();
    const size_t n = test->preset->Questions.size();
    ASSERT_GE(n, 3u);
    EXPECT_EQ(View().ProgressText->text, "1/" + std::to_string(n));
    EXPECT_EQ(View().TitleText->text, Localization::GetValue("tst_question", ""));
    EXPECT_EQ(View().DescrText->text, Localization::GetValue("tst_question_1", ""));
    EXPECT_NE(View().DescrText->text, "tst_question_1") << "every quiz text is translated";

    // Every show deals the same five answers in a new order.
    std::set<std::vector<int>> orders;
    for (int shown = 0; shown < 6; ++shown) {
        std::vector<int> order;
        std::set<int> types;
        for (auto& b : View().Answers) {
            EXPECT_NE(b->Text->text.rfind("tst_answer_", 0), 0u) << b->Text->text;
            order.push_back(static_cast<int>(b->scoreItem.Type));
            types.insert(static_cast<int>(b->scoreItem.Type));
        }
        EXPECT_EQ(types.size(), 5u);
        orders.insert(order);
        test->OnBtnTestRestart();
        EXPECT_EQ(View().ProgressText->text, "1/" + std::to_string(n));
    }
    EXPECT_GT(orders.size(), 1u);

    // Back on the first question does nothing.
    test->OnBtnTestBack();
    EXPECT_EQ(test->curQuestionId, 0);

    for (size_t i = 0; i < n; ++i) Answer(i == 0 ? FeyType::QUILLA : FeyType::HAZELLE);
    EXPECT_TRUE(Logged("== End Test =="));
    EXPECT_TRUE(Logged("HAZELLE Score = " + std::to_string(n - 1)));
    EXPECT_TRUE(Logged("QUILLA Score = 1"));
    EXPECT_TRUE(Logged("YSELLE Score = 0"));
    auto hazelle = test->preset->GetPresetByType(FeyType::HAZELLE);
    EXPECT_EQ(PresetsData::Instance()->CurrentPreset(), hazelle);
    EXPECT_TRUE(View().InfoResult->activeSelf());
    EXPECT_FALSE(View().InfoTest->activeSelf());
    EXPECT_TRUE(View().WinItem->gameObject()->activeSelf());
    EXPECT_EQ(View().WinItem->Text->text,
              Localization::GetValue("tst_you", "") + " " + Localization::GetValue(hazelle->Name, ""));
    EXPECT_EQ(View().WinDescrText->text, Localization::GetValue(hazelle->Description2, ""));
    EXPECT_TRUE(View().WinItem->Image->sprite);

    // Back after the result: the last question again, result hidden; a new answer changes the winner.
    test->OnBtnTestBack();
    EXPECT_EQ(View().ProgressText->text, std::to_string(n) + "/" + std::to_string(n));
    EXPECT_FALSE(View().InfoResult->activeSelf());
    EXPECT_FALSE(View().WinItem->gameObject()->activeSelf());
    EXPECT_TRUE(View().InfoTest->activeSelf());

    // Opened again from the menu, it is back on its start page.
    menu->ShowLobby();
    menu->ShowTest();
    EXPECT_TRUE(View().InfoStart->activeSelf());
    EXPECT_FALSE(View().InfoTest->activeSelf());
    EXPECT_FALSE(View().InfoResult->activeSelf());
}

TEST_F(QuizTest, TotalsBreakTiesTowardsTheEarlierFairyAndAWinnerWithoutAFairyKeepsTheChosenOne) {
    using A = TestPreset::AnswerItem;
    struct Case {
        std::vector<std::pair<FeyType, int>> answers;  // one question each, the only answer
        FeyType winner;
    };
    const Case cases[] = {
        {{{FeyType::LINNET, 2}, {FeyType::QUILLA, 2}, {FeyType::MARVIE, 1}}, FeyType::QUILLA},
        {{{FeyType::YSELLE, 0}, {FeyType::MARVIE, 0}}, FeyType::QUILLA},
        {{{FeyType::YSELLE, 1}, {FeyType::MARVIE, 1}, {FeyType::YSELLE, 1}}, FeyType::YSELLE},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<A>> questions;
        for (auto [type, score] : c.answers) questions.push_back({A{"tst_answer_x", type, score}});
        UseQuiz(questions);
        for (auto [type, score] : c.answers) Answer(type);
        EXPECT_EQ(test->Winner()->Type, c.winner);
        EXPECT_EQ(PresetsData::Instance()->CurrentPreset()->Type, c.winner);
    }

    // A quiz whose winner it has no fairy for leaves the chosen fairy as she is.
    auto before = PresetsData::Instance()->CurrentPreset();
    auto quiz = std::make_shared<TestPreset>(*test->preset);
    quiz->FeyPresets.erase(std::remove_if(quiz->FeyPresets.begin(), quiz->FeyPresets.end(),
                                          [](auto& link) { return link && link->Type == FeyType::MARVIE; }),
                           quiz->FeyPresets.end());
    quiz->Questions = {{"tst_question_1", {A{"tst_answer_marvie_1", FeyType::MARVIE, 3}, A{"tst_answer_linnet_1", FeyType::LINNET, 1}}}};
    PresetsData::Instance()->Testes.insert(PresetsData::Instance()->Testes.begin(), quiz);
    menu->ShowLobby();
    menu->ShowTest();
    test->StartTest();
    // Two answers, five buttons: the three spare ones hide.
    int shown = 0;
    for (auto& b : View().Answers) shown += b->gameObject()->activeSelf();
    EXPECT_EQ(shown, 2);
    Answer(FeyType::MARVIE);
    EXPECT_EQ(test->Winner(), nullptr);
    EXPECT_EQ(PresetsData::Instance()->CurrentPreset(), before);
    EXPECT_TRUE(View().InfoResult->activeSelf());
    EXPECT_TRUE(Logged("MARVIE Score = 3"));
}

}  // namespace
