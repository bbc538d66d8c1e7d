#pragma once
// The personality quiz: questions with their answers in a new order each
// time, every answer giving points to one fairy; the fairy with the most
// points becomes the chosen one and is shown with her name and pictures.
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "character/FeyType.h"
#include "core/screens/UIController.h"
#include "core/screens/UIView.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Project::App {

class MainMenuController;
class ModelPreset;
class TestPreset;

struct ScoreItem {
    FeyType Type = FeyType::QUILLA;
    int Score = 0;
};

// An answer button.
class TestItem : public Engine::Component {
public:
    Engine::Ref<Engine::Text> Text;
    ScoreItem scoreItem;

    // The label shows the translation of the key (the key itself without one).
    void SetText(const std::string& key);
};

// The winner card.
class TestWinItem : public Engine::Component {
public:
    Engine::Ref<Engine::Text> Text;
    Engine::Ref<Engine::Image> Image, LocationImage;

    void SetWiner(const ModelPreset& preset);
};

class TestView : public UIView {
public:
    Engine::Ref<Engine::Text> TitleText, DescrText, ProgressText, WinTitleText, WinDescrText, SubtitleText;
    std::vector<Engine::Ref<TestItem>> Answers;
    Engine::Ref<TestWinItem> WinItem;
    Engine::Ref<Engine::GameObject> InfoTest, InfoResult, InfoStart, FairyChoose, TestChoose;
    // The computer's screen to return to, when the computer opened the quiz.
    Engine::Ref<Engine::GameObject> ComputerController;
    // The menu to return to, when the menu opened it.
    Engine::Ref<MainMenuController> UIMainMenuController;
};

class TestController : public UIController<TestView> {
public:
    std::shared_ptr<TestPreset> preset;
    int curQuestionId = 0;
    std::vector<std::optional<ScoreItem>> ScoreAnswers;  // the answer chosen per question
    std::vector<ScoreItem> ScoreItems;                   // the totals, one per fairy in FeyType order

    TestController();

    // The panel's start page (the computer opens the quiz on it).
    void OnShowTest();
    void OnStartTest();
    void StartTest();
    void OnBtnTestNext(TestItem* prevItem);
    void OnBtnTestBack();
    void OnBtnTestRestart() { StartTest(); }
    void OnBtnStart();
    void OnBtnBack();

    // The fairy of the last result, when one was found among the quiz's fairies.
    std::shared_ptr<ModelPreset> Winner() const { return winner_; }
    bool HasQuestions() const;
    // Back leads to the fairy choice instead of the lobby (the choice screen opened the quiz).
    bool backToChoice = false;
    // Seeds the answer order (tests; the clock seeds it otherwise).
    void Seed(unsigned seed) { rng_.seed(seed); }

protected:
    void _OnEnable() override;
    void _OnDisable() override { backToChoice = false; }

private:
    void ShowQuestion();
    void EndTest();
    void ShowWinCard(bool on);

    std::mt19937 rng_;
    std::shared_ptr<ModelPreset> winner_;
};

}  // namespace Project::App
