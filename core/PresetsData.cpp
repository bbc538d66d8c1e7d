/*
 * Loads the preset assets into the members other code reads, and builds lookup tables from them.
 * ReadAhead may start the reading early, while Load collects the results in a fixed sequence and
 * sets IsLoaded at the end. Some lists are sorted by the number in the asset name, and the task
 * goals are grouped and sorted before the id table is built from them. The chosen fairy starts as
 * a default from Load and is saved only through SetCurrentPreset.
 */
#include "core/PresetsData.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "engine/Log.h"
#include "engine/SettingsStore.h"

namespace Project::App {

namespace {

// The integer after the first blank of an asset name, if there is one.
std::optional<int> NumberInName(const std::string& name) {
    size_t blank = name.find(' ');
    if (blank == std::string::npos) return std::nullopt;
    size_t end = name.find(' ', blank + 1);
    // The part runs to the next blank or the end of the name: "Slot 12 old" gives "12", and "Slot
    // 3" gives "3".
    std::string_view part(name.data() + blank + 1, (end == std::string::npos ? name.size() : end) - blank - 1);
    // from_chars accepts a leading minus but not a plus, so the plus is dropped first.
    if (!part.empty() && part.front() == '+') part.remove_prefix(1);
    int value = 0;
    auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The whole part must be a number that fits an int: "Slot 3b", "Slot " and an overflowing
    // number all count as having none.
    if (ec != std::errc() || ptr != part.data() + part.size() || part.empty()) return std::nullopt;
    return value;
}

// What Load reads (and ReadAhead starts reading).
constexpr const char* GoalsFolder = "Presets/Tasks/Goals";
constexpr const char* TestsFolder = "Presets/MiniGames/Test";
constexpr const char* Match3dLevelsFolder = "Presets/MiniGames/Match3d/Levels";
constexpr const char* PalettesFolder = "Presets/Palette";
constexpr const char* TaskConfigsFolder = "Presets/Tasks/Configs";
constexpr const char* AppearanceSlotsFolder = "Presets/CharacterAppearanceSlots";
constexpr const char* ResourcesPathFile = "Presets/ResourcesPathPreset";
constexpr const char* ModelsMenuFile = "Presets/ModelsMenuPreset";
constexpr const char* DobbleIconsFile = "Presets/MiniGames/Dobble/DobbleIconsPreset";
constexpr const char* ShopFile = "Presets/Shop/ShopPreset";
constexpr const char* ScenesConfigFile = "Presets/ScenesConfig";
constexpr const char* RewardForWinFile = "Presets/RewardForWin";
constexpr const char* ContestRewardsFile = "Presets/ContestRewards";
const char* const JewelryFolders[] = {"Presets/Jewelries", "Presets/Jewelries_Bracelet", "Presets/Jewelries_Necklace",
                                      "Presets/Jewelries_Ring"};

}  // namespace

// Compares values rather than text, so "Slot 2" comes before "Slot 10", and a plain "Slot" before
// both. Two names without a number give false both ways, which keeps this a valid ordering for the
// sorts in Load.
bool PresetsData::AssetNameNumberLess(const std::string& a, const std::string& b) {
    auto na = NumberInName(a);
    auto nb = NumberInName(b);
    if (!na) return nb.has_value();
    if (!nb) return false;
    return *na < *nb;
}

// Uses the same path constants and preset types as Load, so a folder or file changed in one place
// needs the same change in the other. The default settings, the bonuses and the contest sequence
// items get no head start here.
void PresetsData::ReadAhead() {
    using PresetAssets::ReadAheadAll;
    // The task goals first: there are hundreds of them.
    ReadAheadAll<TaskGoalPreset>(GoalsFolder);
    ReadAheadAll<ModelPreset>(ModelsFolder);
    ReadAheadAll<TestPreset>(TestsFolder);
    ReadAheadAll<Match3dLevelPreset>(Match3dLevelsFolder);
    ReadAheadAll<ColorsPreset>(PalettesFolder);
    ReadAheadAll<TaskConfig>(TaskConfigsFolder);
    ReadAheadAll<CharacterAppearanceSlotPreset>(AppearanceSlotsFolder);
    for (const char* folder : JewelryFolders) ReadAheadAll<JewelriesPreset>(folder);
    using PresetAssets::ReadAhead;
    ReadAhead<ResourcesPathPreset>({ResourcesPathFile});  // the largest file
    ReadAhead<ModelsMenuPreset>({ModelsMenuFile});
    ReadAhead<DobbleIconsPreset>({DobbleIconsFile});
    ReadAhead<ShopPreset>({ShopFile});
    ReadAhead<App::ScenesConfig>({ScenesConfigFile});
    ReadAhead<RewardForWinPreset>({RewardForWinFile});
    ReadAhead<ContestRewardsPreset>({ContestRewardsFile});
}

void PresetsData::Load() {
    using PresetAssets::LoadAll;
    using PresetAssets::Require;

    Models = LoadAll<ModelPreset>(ModelsFolder);
    // Assigned directly and not through SetCurrentPreset, so this default is not saved as a
    // choice. With a single preset that one is used, and with none the current preset is null.
    if (Models.size() >= 2) {
        currentPreset = Models[1];
    } else {
        Engine::Log::Error("PresetsData: " + std::string(ModelsFolder) + " holds " + std::to_string(Models.size()) +
                           " fairy presets, at least two are needed");
        currentPreset = Models.empty() ? nullptr : Models[0];
    }

    ModelsMenu = PresetAssets::Load<ModelsMenuPreset>(ModelsMenuFile);

    DefaultSettings = PresetAssets::LoadPlain<DefaultSettingsPreset>(DefaultSettingsPath);
    if (!DefaultSettings) {
        Engine::Log::Error("PresetsData: " + std::string(DefaultSettingsPath) +
                           " is missing or unreadable; the built-in defaults are used");
        DefaultSettings = std::make_shared<DefaultSettingsPreset>();
    }
    Testes = LoadAll<TestPreset>(TestsFolder);
    DobbleIcons = Require<DobbleIconsPreset>(DobbleIconsFile);

    Match3dLevels = LoadAll<Match3dLevelPreset>(Match3dLevelsFolder);

    ResourcesPath = Require<ResourcesPathPreset>(ResourcesPathFile);
    if (ResourcesPath) ResourcesPath->Init();

    Palettes = LoadAll<ColorsPreset>(PalettesFolder);
    Bonuses.Load();

    // emplace keeps the first config when two share an event type; later ones are dropped
    // silently.
    TaskConfigByEventType.clear();
    for (auto& config : LoadAll<TaskConfig>(TaskConfigsFolder))
        TaskConfigByEventType.emplace(config->EventType, config);

    Shop = Require<ShopPreset>(ShopFile);
    ScenesConfig = Require<App::ScenesConfig>(ScenesConfigFile);

    RewardForWin = Require<RewardForWinPreset>(RewardForWinFile);
    if (RewardForWin) RewardForWin->Init();

    CharacterAppearanceSlots = LoadAll<CharacterAppearanceSlotPreset>(AppearanceSlotsFolder);
    // Stable, so slots with equal numbers, or with none, keep the order they were loaded in.
    std::stable_sort(CharacterAppearanceSlots.begin(), CharacterAppearanceSlots.end(),
                     [](const auto& a, const auto& b) { return AssetNameNumberLess(a->name, b->name); });

    // The search compares pointers, so an item shared by several groups or folders is listed once,
    // while separate items with equal contents all stay. The list keeps the order of
    // JewelryFolders.
    AllJewelryItems.clear();
    for (const char* folder : JewelryFolders)
        for (auto& preset : LoadAll<JewelriesPreset>(folder))
            for (auto& group : preset->Groups)
                for (auto& item : group.Items)
                    if (item && std::find(AllJewelryItems.begin(), AllJewelryItems.end(), item) == AllJewelryItems.end())
                        AllJewelryItems.push_back(item);

    ContestRewards = Require<ContestRewardsPreset>(ContestRewardsFile);

    ContestSequenceItems = SequenceItemsPreset::LoadAll();

    // Emptied first because goals are appended: a second Load would otherwise list each goal
    // twice.
    TaskGoals.clear();
    for (auto& goal : LoadAll<TaskGoalPreset>(GoalsFolder)) TaskGoals[goal->EventType].push_back(goal);
    for (auto& [eventType, goals] : TaskGoals)
        std::stable_sort(goals.begin(), goals.end(), [](const auto& a, const auto& b) {
            // The type outranks the number: goal 9 of a lower type comes before goal 1 of a higher
            // one.
            if (a->Type != b->Type) return a->Type < b->Type;
            return AssetNameNumberLess(a->name, b->name);
        });

    // Built after the sorting, so when two goals share an id the one earlier in event type, type
    // and number order keeps the entry. The other is still in TaskGoals and can be reached there.
    TaskGoalByID.clear();
    for (auto& [eventType, goals] : TaskGoals)
        for (auto& goal : goals)
            if (!TaskGoalByID.emplace(goal->ID(), goal).second)
                Engine::Log::Error("PresetsData: task goal " + goal->path + " has the id " + std::to_string(goal->ID()) +
                                   " of " + TaskGoalByID[goal->ID()]->path + "; it is left out of the id table");

    // Set last, so code that sees it true finds the tables above already built.
    IsLoaded = true;
}

void PresetsData::SetCurrentPreset(std::shared_ptr<ModelPreset> preset) {
    currentPreset = std::move(preset);
    // A null preset clears the choice in memory only; the saved characterId keeps its former
    // value.
    if (!currentPreset) return;
    Engine::SettingsStore::SetInt(CharacterIdKey, static_cast<int>(currentPreset->Type));
    // Saved at once: the choice must survive the app being killed.
    Engine::SettingsStore::Save();
}

std::shared_ptr<ColorsPreset> PresetsData::GetPaletteByType(PartType type) const {
    for (auto& palette : Palettes)
        if (palette && palette->Type == type) return palette;
    return nullptr;
}

// Compares the preset's Id, which is a different field from the Type value that SetCurrentPreset
// saves.
std::shared_ptr<ModelPreset> PresetsData::GetPresetById(int id) const {
    for (auto& preset : Models)
        if (preset && preset->Id == id) {
            Engine::Log::Info("FeyType = " + Utils::EnumToString(preset->Type));
            return preset;
        }
    return nullptr;
}

}  // namespace Project::App
