/*
 * Walks the player through the quiz and turns the answers into a chosen fairy. Enabling the panel
 * loads the first quiz preset and shows the start page; StartTest then shows question 0, and each
 * answer is stored under its question's index before the next one appears. After the last question
 * EndTest adds up the points, makes the winner the current preset and fills the result page.
 * curQuestionId ties these steps together: it equals the number of questions once the result is
 * shown.
 */
#include "character/TestController.h"

#include <chrono>

#include "backend/Json.h"
#include "character/ModelPreset.h"
#include "character/TestPreset.h"
#include "core/Localization.h"
#include "core/PresetsData.h"
#include "core/menus/MainMenuController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Graphic.h"

namespace Project::App {

namespace {

std::string Localized(const std::string& key) { return Localization::GetValue(key, key); }

// A reference left unset is skipped, so a view may lack some of these objects.
void SetActive(const Engine::Ref<Engine::GameObject>& go, bool on) {
    if (auto* g = go.get()) g->SetActive(on);
}

void SetText(const Engine::Ref<Engine::Text>& text, const std::string& value) {
    if (auto* t = text.get()) t->text = value;
}

}  // namespace

void TestItem::SetText(const std::string& key) {
    if (auto* t = Text.get()) t->text = Localized(key);
}

void TestWinItem::SetWiner(const ModelPreset& preset) {
    if (auto* t = Text.get()) t->text = Localized("tst_you") + " " + Localized(preset.Name);
    auto show = [](const Engine::Ref<Engine::Image>& image, SpriteRef sprite) {
        Engine::Image* img = image.get();
        if (!img) return;
        img->sprite = sprite.GetAsset();
        // A picture the fairy lacks leaves no empty frame.
        img->gameObject()->SetActive(img->sprite != nullptr);
    };
    show(Image, preset.HexSprite);
    show(LocationImage, preset.LocationSprite);
}

// The order of this list decides ties in EndTest. A type missing from it would gain no points,
// since EndTest adds to matching entries and creates none.
TestController::TestController()
    : ScoreItems{{FeyType::QUILLA, 0}, {FeyType::LINNET, 0}, {FeyType::HAZELLE, 0}, {FeyType::MARVIE, 0}, {FeyType::YSELLE, 0}},
      rng_(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

bool TestController::HasQuestions() const { return preset && !preset->Questions.empty(); }

void TestController::_OnEnable() {
    curQuestionId = 0;
    auto& testes = PresetsData::Instance()->Testes;
    preset = testes.empty() ? nullptr : testes.front();
    // One empty slot per question, so old answers do not survive a reopening; without a preset the
    // list is empty.
    ScoreAnswers.assign(preset ? preset->Questions.size() : 0, std::nullopt);
    // Opened again after a result, it starts over on its start page.
    OnShowTest();
}

void TestController::ShowWinCard(bool on) {
    if (auto* v = View())
        if (auto* card = v->WinItem.get()) card->gameObject()->SetActive(on);
}

void TestController::OnShowTest() {
    auto* v = View();
    if (!v) return;
    ShowWinCard(false);
    SetActive(v->InfoTest, false);
    SetActive(v->InfoResult, false);
    SetActive(v->TestChoose, false);
    SetActive(v->InfoStart, true);
    SetActive(v->FairyChoose, true);
}

void TestController::OnStartTest() {
    curQuestionId = 0;
    ShowWinCard(false);
    if (auto* v = View()) {
        SetActive(v->InfoTest, true);
        SetActive(v->InfoResult, false);
    }
    StartTest();
}

// Old answers may stay in ScoreAnswers on a restart: the end is reached by answering each question
// again from 0, which overwrites every slot.
void TestController::StartTest() {
    if (!HasQuestions()) {
        Engine::Log::Warning("The quiz has no questions");
        return;
    }
    curQuestionId = 0;
    ShowWinCard(false);
    if (auto* v = View()) {
        SetActive(v->InfoTest, true);
        SetActive(v->InfoResult, false);
        SetActive(v->InfoStart, false);
        SetActive(v->TestChoose, true);
        SetActive(v->FairyChoose, false);
    }
    ShowQuestion();
}

// The index check also covers the state after the result, when curQuestionId is one past the last
// question.
void TestController::ShowQuestion() {
    auto* v = View();
    if (!v || !HasQuestions() || curQuestionId < 0 || curQuestionId >= static_cast<int>(preset->Questions.size())) return;
    auto& question = preset->Questions[static_cast<size_t>(curQuestionId)];
    SetText(v->ProgressText, std::to_string(curQuestionId + 1) + "/" + std::to_string(preset->Questions.size()));
    SetText(v->TitleText, Localized("tst_question"));
    SetText(v->DescrText, Localized(question.QuestionKey));
    auto& answers = question.Answers;
    // A Fisher-Yates shuffle: each pass swaps a random answer among the first n into place n - 1,
    // then shrinks the range. Four answers take three passes, with n = 4, 3 and 2. It reorders the
    // preset's own list, which is harmless to scoring because answers are stored by type and
    // points, not by position.
    for (size_t n = answers.size(); n >= 2; --n) {
        std::uniform_int_distribution<size_t> pick(0, n - 1);
        std::swap(answers[pick(rng_)], answers[n - 1]);
    }
    for (size_t i = 0; i < v->Answers.size(); ++i) {
        TestItem* button = v->Answers[i].get();
        if (!button) continue;
        // A question with fewer answers than buttons shows only its own.
        const bool used = i < answers.size();
        button->gameObject()->SetActive(used);
        if (!used) continue;
        button->SetText(answers[i].AnswerKey);
        // The button carries its answer's type and points, so OnBtnTestNext need not know the
        // shuffled order.
        button->scoreItem = {answers[i].AnswerType, answers[i].AnswerScore};
    }
}

// Stores by index instead of appending, so answering a question again after going back replaces
// the earlier answer and its points do not count twice.
void TestController::OnBtnTestNext(TestItem* prevItem) {
    if (!HasQuestions() || !prevItem) return;
    if (curQuestionId < 0 || curQuestionId >= static_cast<int>(preset->Questions.size())) return;
    if (ScoreAnswers.size() != preset->Questions.size()) ScoreAnswers.resize(preset->Questions.size());
    ScoreAnswers[static_cast<size_t>(curQuestionId)] = prevItem->scoreItem;
    ++curQuestionId;
    if (curQuestionId < static_cast<int>(preset->Questions.size())) {
        ShowQuestion();
        return;
    }
    EndTest();
}

// Totals are rebuilt from the stored answers on each call, so going back from the result and
// answering again gives a fresh sum.
void TestController::EndTest() {
    for (auto& total : ScoreItems) total.Score = 0;
    for (auto& answer : ScoreAnswers) {
        if (!answer) continue;
        for (auto& total : ScoreItems)
            if (total.Type == answer->Type) total.Score += answer->Score;
    }
    Engine::Log::Info("== End Test ==");
    for (auto& total : ScoreItems) Engine::Log::Info(Utils::EnumToString(total.Type) + " Score = " + std::to_string(total.Score));
    // Ties go to the fairy listed first.
    const ScoreItem* best = ScoreItems.empty() ? nullptr : &ScoreItems.front();
    // The strict comparison keeps the earlier entry on equal points: totals of 3, 5, 5, 0 and 1
    // pick the second entry, and all zeros pick the first.
    for (auto& total : ScoreItems)
        if (total.Score > best->Score) best = &total;
    winner_ = best ? preset->GetPresetByType(best->Type) : nullptr;
    // A winner the quiz offers no fairy for keeps the fairy chosen before.
    if (winner_)
        PresetsData::Instance()->SetCurrentPreset(winner_);
    else
        Engine::Log::Warning("The quiz has no fairy of the winning type; the chosen fairy stays");
    auto* v = View();
    if (!v) return;
    // Without a winner the card shows the fairy that stays chosen; if there is none either, the
    // card and its texts are left alone.
    const std::shared_ptr<ModelPreset> shown = winner_ ? winner_ : PresetsData::Instance()->CurrentPreset();
    if (shown) {
        if (auto* card = v->WinItem.get()) {
            card->SetWiner(*shown);
            card->gameObject()->SetActive(true);
        }
        SetText(v->WinTitleText, Localized(shown->Name));
        SetText(v->WinDescrText, Localized(shown->Description2));
    }
    SetActive(v->InfoTest, false);
    SetActive(v->InfoResult, true);
    SetText(v->SubtitleText, Localized("menu_test_selection"));
}

// From the result page curQuestionId is the question count, so one step back lands on the last
// question; with five questions it goes from 5 to 4 and shows 5/5. On the first question nothing
// happens.
void TestController::OnBtnTestBack() {
    if (curQuestionId <= 0) return;
    --curQuestionId;
    ShowWinCard(false);
    if (auto* v = View()) {
        SetActive(v->InfoTest, true);
        SetActive(v->InfoResult, false);
    }
    ShowQuestion();
}

void TestController::OnBtnStart() { gameObject()->SetActive(false); }

void TestController::OnBtnBack() {
    // Copied before the panel is switched off, because _OnDisable resets backToChoice and the way
    // back to the fairy choice would be lost.
    const bool toChoice = backToChoice;
    gameObject()->SetActive(false);
    auto* v = View();
    if (!v) return;
    if (auto* computer = v->ComputerController.get()) computer->SetActive(true);
    if (auto* menu = v->UIMainMenuController.get()) {
        if (toChoice)
            menu->ShowSelect();
        else
            menu->ShowLobby();
    }
}

}  // namespace Project::App
