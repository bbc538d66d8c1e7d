#pragma once
// The preset assets loaded at start-up, their lookup tables and the chosen fairy.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "character/ColorsPreset.h"
#include "character/JewelriesPreset.h"
#include "character/ModelPreset.h"
#include "character/TestPreset.h"
#include "core/Singletons.h"
#include "core/presets/CharacterAppearanceSlotPreset.h"
#include "core/presets/DefaultSettingsPreset.h"
#include "core/presets/ResourcesPathPreset.h"
#include "core/presets/ScenesConfig.h"
#include "core/presets/SequenceItemsPreset.h"
#include "minigames/DobbleIconsPreset.h"
#include "minigames/Match3dLevelPreset.h"
#include "online/ContestRewardsPreset.h"
#include "world/GameEventType.h"
#include "world/BonusPresets.h"
#include "world/RewardForWinPreset.h"
#include "world/ShopPreset.h"
#include "world/TaskConfig.h"
#include "world/TaskGoalPreset.h"

namespace Project::App {

class PresetsData : public Core::DontDestroyMonoSingleton<PresetsData> {
public:
    static constexpr const char* DefaultSettingsPath = "Presets/DefaultSettings";
    static constexpr const char* ModelsFolder = "Presets/Models/Group1";
    // The saved fairy choice: a FeyType value; absent until a fairy is chosen.
    static constexpr const char* CharacterIdKey = "characterId";

    // Fills every member below in its order; called once by start-up.
    void Load();
    // Starts reading the preset folders Load goes through on other cores,
    // so that Load finds most of them parsed; start-up calls it early.
    static void ReadAhead();
    bool IsLoaded = false;

    std::vector<std::shared_ptr<ModelPreset>> Models;
    std::shared_ptr<ModelsMenuPreset> ModelsMenu;
    // Never null after Load(): missing settings fall back to the class defaults.
    std::shared_ptr<DefaultSettingsPreset> DefaultSettings;
    std::vector<std::shared_ptr<TestPreset>> Testes;
    std::shared_ptr<DobbleIconsPreset> DobbleIcons;
    std::vector<std::shared_ptr<Match3dLevelPreset>> Match3dLevels;
    std::shared_ptr<ResourcesPathPreset> ResourcesPath;
    std::vector<std::shared_ptr<ColorsPreset>> Palettes;
    BonusPresets Bonuses;
    std::map<GameEventType, std::shared_ptr<TaskConfig>> TaskConfigByEventType;
    std::shared_ptr<ShopPreset> Shop;
    std::shared_ptr<App::ScenesConfig> ScenesConfig;
    std::shared_ptr<RewardForWinPreset> RewardForWin;
    std::vector<std::shared_ptr<CharacterAppearanceSlotPreset>> CharacterAppearanceSlots;
    std::vector<std::shared_ptr<JewelriesPreset::JewelryItem>> AllJewelryItems;
    std::shared_ptr<ContestRewardsPreset> ContestRewards;
    std::map<FeyType, std::shared_ptr<SequenceItemsPreset>> ContestSequenceItems;
    std::map<GameEventType, std::vector<std::shared_ptr<TaskGoalPreset>>> TaskGoals;
    std::map<int, std::shared_ptr<TaskGoalPreset>> TaskGoalByID;

    // Run-time flags, true in every run until the menu and the room clear them.
    bool FirstStart = true;
    bool FirstRoomStart = true;

    // The chosen fairy; after Load() and before any choice the second fairy preset.
    const std::shared_ptr<ModelPreset>& CurrentPreset() const { return currentPreset; }
    // Stores the choice and saves its FeyType value as "characterId" at once.
    void SetCurrentPreset(std::shared_ptr<ModelPreset> preset);

    // The first palette for the part, or null.
    std::shared_ptr<ColorsPreset> GetPaletteByType(PartType type) const;
    // The first fairy preset with that Id, or null.
    std::shared_ptr<ModelPreset> GetPresetById(int id) const;

    // Order of assets by the number after the first blank of their names
    // ("Slot 3" is 3). Names without a number are equal among themselves and
    // come before numbered ones.
    static bool AssetNameNumberLess(const std::string& a, const std::string& b);

private:
    std::shared_ptr<ModelPreset> currentPreset;
};

}  // namespace Project::App
