/*
 * Creates goal presets from JSON and derives their text keys and kinds. The factory picks the
 * concrete class from "Class"; each class then extends its parent's BaseDeskKey with its own
 * suffixes, and LocalizedDesk looks the finished key up. RederiveKindFromName works the other way,
 * reading the kind and cycle order out of the asset name.
 */
#include "world/TaskGoalPreset.h"

#include <cctype>
#include <charconv>
#include <optional>

#include "core/Localization.h"
#include "world/TaskGoalCycle.h"

namespace Project::App {

namespace {
// The concrete type matters here: JsonMembers is a static template, not virtual, so filling
// through a base reference would skip the derived fields.
template <class T>
std::shared_ptr<TaskGoalPreset> Make(const Utils::JsonValue& document) {
    auto preset = std::make_shared<T>();
    Utils::JSON::PopulateFromValue(document, *preset);
    return preset;
}
}  // namespace

// A missing or empty "Class" gives the plain preset; a value that is not a string, or an unknown
// name, throws.
std::shared_ptr<TaskGoalPreset> PresetFactory<TaskGoalPreset>::Create(const Utils::JsonValue& document) {
    std::string kind;
    if (document.is_object())
        if (auto it = document.find("Class"); it != document.end()) {
            if (!it->is_string()) throw Utils::JsonError("Class: expected the name of a goal class");
            kind = it->get<std::string>();
        }
    if (kind.empty() || kind == "TaskGoalPreset") return Make<TaskGoalPreset>(document);
    if (kind == "TaskGoalMiniGamePreset") return Make<TaskGoalMiniGamePreset>(document);
    if (kind == "TaskGoalDobblePreset") return Make<TaskGoalDobblePreset>(document);
    if (kind == "TaskGoalFairyGamePreset") return Make<TaskGoalFairyGamePreset>(document);
    throw Utils::JsonError("Class: \"" + kind + "\" is not a goal class");
}

}  // namespace Project::App

namespace Project::App {

namespace {

std::string Lower(std::string text) {
    // The cast to unsigned char is required, because tolower is undefined for negative char values
    // other than EOF.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

template <class E>
std::string LowerName(E value) {
    return Lower(Utils::EnumToString(value));
}

// The result has at least one word, even for empty text, so callers may read the first unchecked.
// Two blanks in a row give an empty word between them.
std::vector<std::string> SplitAtBlanks(const std::string& text) {
    std::vector<std::string> words;
    size_t start = 0;
    while (true) {
        size_t blank = text.find(' ', start);
        words.push_back(text.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
        if (blank == std::string::npos) break;
        start = blank + 1;
    }
    return words;
}

std::optional<int> ParseWholeInt(const std::string& text) {
    int value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars accepts a leading minus but no plus, so the plus is skipped by hand.
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // The whole text must be a number that fits an int: "12a", an empty text and an overflow all
    // give nullopt.
    if (ec != std::errc() || ptr != end || begin == end) return std::nullopt;
    return value;
}

}  // namespace

const std::vector<TaskGoalType>& TaskGoalPreset::GoalsTypes() {
    static const std::vector<TaskGoalType> types = [] {
        std::vector<TaskGoalType> all;
        for (auto& [value, name] : Utils::EnumNamesOf<TaskGoalType>().Entries()) all.push_back(value);
        return all;
    }();
    return types;
}

// Three Memo games give "task_goal_memo_count_3", a single one "task_goal_memo".
std::string TaskGoalPreset::BaseDeskKey() const {
    std::string key = "task_goal_" + LowerName(Type);
    if (Count != 1) key += "_count_" + std::to_string(Count);
    return key;
}

std::string TaskGoalPreset::LocalizedDesk() const {
    if (!Localization::IsAlive()) return "";
    const std::string key = DeskKey();
    return Localization::Instance()->GetValueByKey(key, key);
}

std::string TaskGoalPreset::TypeStr() const {
    std::string name = Utils::EnumToString(Type);
    return name.substr(0, name.find('_'));
}

int TaskGoalPreset::GetCycleId() const { return TaskGoalCycle::GetCycleId(EventType, this); }

// Type and PresetNumber feed ID(), so a call can change the goal's identity; OrderIdForTaskCycle
// affects only its slot.
void TaskGoalPreset::RederiveKindFromName() {
    std::vector<std::string> words = SplitAtBlanks(name);
    std::string kind = words[0];
    for (size_t at; (at = kind.find("Goal")) != std::string::npos;) kind.erase(at, 4);
    // A copy saved without its asset name says nothing about its kind; it keeps the one it has.
    if (kind.empty()) return;
    // "Match3D" also contains "Match3", so it is excluded by name. Match3_1 and Match3_2 do go on
    // to the match-3 part below.
    if (kind.find("Match3") == std::string::npos || kind.find("Match3D") != std::string::npos) {
        TaskGoalType derived = TaskGoalType::Gomoku;
        // A name that is no known kind falls back to Gomoku, which has no slot in a cycle.
        if (auto parsed = Utils::EnumNamesOf<TaskGoalType>().Parse(kind)) derived = *parsed;
        if (Type != derived) Type = derived;
        return;
    }
    Type = TaskGoalType::Match3;
    PresetNumber = 1;
    if (words.size() < 2) return;
    // "Match3Goal 18" gives (18 - 1) % 16 = 1, the same order as number 2. Number 0 gives -1,
    // which gets no slot. An unreadable number leaves the order id as it was.
    if (auto number = ParseWholeInt(words[1])) OrderIdForTaskCycle = (*number - 1) % 16;  // C++ keeps the dividend's sign
}

// The suffix order is part of the key, so changing it would detach the existing texts.
std::string TaskGoalMiniGameBasePreset::BaseDeskKey() const {
    std::string key = TaskGoalPreset::BaseDeskKey();
    if (Difficulty != MiniGameDifficulty::None) key += "_" + LowerName(Difficulty);
    if (IsNeedWin) key += "_win";
    if (!CanUseHints) key += "_no_hint";
    if (!CanUseOvertime) key += "_no_overtime";
    if (!CanUseExtraMoves) key += "_no_moves";
    if (LevelId != -1) key += "_lvl";
    return key;
}

std::string TaskGoalMiniGameBasePreset::LocalizedDesk() const {
    std::string text = TaskGoalPreset::LocalizedDesk();
    if (text.empty()) return text;
    // Widened before adding 1, so the largest LevelId cannot overflow. Level 0 is shown as 1.
    return Localization::Format(text, {std::to_string(static_cast<long long>(LevelId) + 1)});
}

std::string TaskGoalDobblePreset::BaseDeskKey() const {
    std::string key = TaskGoalMiniGameBasePreset::BaseDeskKey();
    if (ToweSize != DobbleToweSize::ANY) key += "_tower_" + LowerName(ToweSize);
    return key;
}

// Extends the plain goal key, so difficulty and rule suffixes never appear here.
std::string TaskGoalFairyGamePreset::BaseDeskKey() const {
    std::string key = TaskGoalPreset::BaseDeskKey();
    if (FairyType != FeyType::ANY) key += "_" + LowerName(FairyType);
    return key;
}

}  // namespace Project::App
