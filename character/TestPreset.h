/*
 * Holds the quiz as loaded from JSON: questions, their answers with the fairy type and points each
 * one gives, and the fairies that can win. Each JsonMembers function pairs a key in the data with
 * a field for a visitor, so nested questions and answers are described by their own types.
 * TestController reads the questions, and turns a winning type into a fairy through
 * GetPresetByType.
 */
#pragma once
// The personality quiz ("Presets/MiniGames/Test"); its texts are localization keys.
#include <memory>
#include <string>
#include <vector>

#include "character/FeyType.h"
#include "character/ModelPreset.h"
#include "core/presets/PresetAsset.h"

namespace Project::App {

class TestPreset : public Engine::Asset {
public:
    static constexpr bool JsonAsset = true;

    struct AnswerItem {
        std::string AnswerKey;
        FeyType AnswerType = FeyType::QUILLA;  // the fairy it scores for
        int AnswerScore = 0;

        // The strings are the keys of the JSON data; renaming one without changing the data breaks
        // the pairing, while the C++ field can be renamed freely.
        template <class V>
        static void JsonMembers(V& v) {
            v.Member("AnswerKey", &AnswerItem::AnswerKey);
            v.Member("AnswerType", &AnswerItem::AnswerType);
            v.Member("AnswerScore", &AnswerItem::AnswerScore);
        }
    };
    struct QuestionItem {
        std::string QuestionKey;
        std::vector<AnswerItem> Answers;

        template <class V>
        static void JsonMembers(V& v) {
            v.Member("QuestionKey", &QuestionItem::QuestionKey);
            v.Member("Answers", &QuestionItem::Answers);
        }
    };

    std::string QuestionKeyPrefix = "tst_question_";
    std::string AnswerKeyPrefix = "tst_answer_";
    std::vector<PresetLink<ModelPreset>> FeyPresets;  // the fairies the quiz can suggest
    std::vector<QuestionItem> Questions;

    // The first fairy the quiz offers of that type, or null.
    std::shared_ptr<ModelPreset> GetPresetByType(FeyType type) const {
        // An empty link is passed over before its type is read, and of two fairies with the same
        // type the earlier wins. On null, EndTest keeps the fairy chosen before.
        for (auto& link : FeyPresets)
            if (link && link->Type == type) return link.shared();
        return nullptr;
    }

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("QuestionKeyPrefix", &TestPreset::QuestionKeyPrefix);
        v.Member("AnswerKeyPrefix", &TestPreset::AnswerKeyPrefix);
        v.Member("FeyPresets", &TestPreset::FeyPresets);
        v.Member("Questions", &TestPreset::Questions);
    }
};

}  // namespace Project::App
