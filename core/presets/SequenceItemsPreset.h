#pragma once
// The item pools of one fairy from which the scripted first contest entry
// draws its items ("Presets/SequenceItems").
#include <map>
#include <memory>
#include <vector>

#include "character/FeyType.h"
#include "character/JewelriesPreset.h"
#include "core/AssetRef.h"
#include "core/presets/ClothesSetPreset.h"
#include "core/presets/PresetAsset.h"

namespace Project::App {

class HairsData;  // a hair style of a fairy model

struct SequenceHairsData {
    CharacterModelRef Model;  // the fairy model whose hair list is meant
    int Index = -1;           // position in that list; -1 = none

    // The hair style, or null (no model, -1, the model cannot be loaded, or
    // Index past the list). Loads the model, so it is released at the next scene change.
    const HairsData* GetData();

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("Model", &SequenceHairsData::Model);
        v.Member("Index", &SequenceHairsData::Index);
    }
};

struct SequenceHairsGroupData {
    std::vector<SequenceHairsData> Hairs;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("Hairs", &SequenceHairsGroupData::Hairs);
        v.Member("model", &SequenceHairsGroupData::model);
    }

private:
    CharacterModelRef model;  // an authoring aid; the app does not read it
};

struct SequenceEarningsData {
    PresetLink<JewelriesPreset> Preset;
    int Index = -1;  // position in the preset's earrings group; -1 = none

    // The earring, or null (no preset, -1, no earrings group, or Index past it).
    std::shared_ptr<JewelriesPreset::JewelryItem> GetData() const;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("Preset", &SequenceEarningsData::Preset);
        v.Member("Index", &SequenceEarningsData::Index);
    }
};

struct SequenceEarningsGroupData {
    std::vector<SequenceEarningsData> Earnings;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("Earnings", &SequenceEarningsGroupData::Earnings);
        v.Member("preset", &SequenceEarningsGroupData::preset);
    }

private:
    PresetLink<JewelriesPreset> preset;  // an authoring aid; the app does not read it
};

class SequenceItemsPreset : public Engine::Asset {
public:
    static constexpr bool JsonAsset = true;
    static constexpr const char* Folder = "Presets/SequenceItems";

    App::FeyType FeyType = App::FeyType::QUILLA;
    std::vector<PresetLink<ClothesSetPreset>> Clothes;
    SequenceHairsGroupData HairsGroup;
    SequenceEarningsGroupData EearningsGroup;

    // Every pool in the folder, the first loaded one per fairy.
    static std::map<App::FeyType, std::shared_ptr<SequenceItemsPreset>> LoadAll();

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("FeyType", &SequenceItemsPreset::FeyType);
        v.Member("Clothes", &SequenceItemsPreset::Clothes);
        v.Member("HairsGroup", &SequenceItemsPreset::HairsGroup);
        v.Member("EearningsGroup", &SequenceItemsPreset::EearningsGroup);
    }
};

}  // namespace Project::App
