// The fairy model dressed from the packed content: her first record, clothes
// sets with their fallbacks, hair on demand, jewels on their bones, parts
// bound by bone names, and networked copies that keep no records.
#include <gtest/gtest.h>

#include <set>

#include "PackedFairies.h"
#include "character/CharacterModel.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "core/presets/ClothesSetPreset.h"
#include "core/presets/PresetAsset.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/model/Model.h"
#include "engine/render/Material.h"

using namespace Project::App;
using Engine::Color;
using Engine::GameObject;
using Engine::SkinnedMeshRenderer;

namespace {

// Spawns fairies from the packed prefabs and looks at both places where a record lives: the
// preferences in memory and the text in the settings store.
class FairyModelTest : public TestSupport::PackedFairiesTest {
protected:
    static CharactersPrefs& Characters() { return PrefsData::Instance()->Characters(); }
    // Returns null if the prefab cannot be loaded. A new name is set before the step, and the one
    // frame lets the model finish its start-up, so callers see a dressed fairy.
    static CharacterModel* Spawn(const std::string& path = "Prefabs/Models/Quilla", const std::string& rename = "") {
        GameObject* go = Engine::Resources::Instantiate(path);
        if (!go) return nullptr;
        if (!rename.empty()) go->set_name(rename);
        Engine::Runtime::Step();
        return go->GetComponent<CharacterModel>();
    }
    // Reads the stored text, not the objects in memory, so a test can tell a saved change from one
    // that was only made.
    static std::string StoredCharacters() { return Engine::SettingsStore::GetString("Characters"); }
    static std::shared_ptr<ClothesSetPreset> Set(CharacterModel& m, int i) { return m.Preset->Clothes[i].shared(); }
};

TEST_F(FairyModelTest, NewFairyWearsHerDefaultSetAndSavesHerFirstRecord) {
    CharacterModel* m = Spawn();
    ASSERT_TRUE(m);
    ASSERT_TRUE(m->Preset);
    // The key of the record differs from the prefab's name, Quilla. The tests below seed and read
    // records under this key.
    EXPECT_EQ(m->CharacterNameForPrefs(), "QuillaPose1");
    ASSERT_TRUE(m->CurrentClothesSet);
    EXPECT_TRUE(m->CurrentClothesSet->IsDefault());
    EXPECT_EQ(m->currentClothesPrefabs.size(), 2u);
    // Each part is bound to the fairy's own skeleton, not to the copy it came with.
    auto* top = m->currentClothesPrefabs[0]->GetComponentInChildren<SkinnedMeshRenderer>(true);
    ASSERT_TRUE(top);
    ASSERT_TRUE(top->rootBone());
    // The root bone's parent is the skeleton's top object, and that object's parent must be the
    // fairy. A part still bound to its own copy would end at a different object.
    EXPECT_EQ(top->rootBone()->parent()->gameObject()->parent(), m->gameObject());

    // The body records its defaults ("_LayerColor" 0: "_Color" only) and the record is saved at once.
    ASSERT_TRUE(m->defaultRendersColor.count("Body"));
    EXPECT_EQ(m->defaultRendersColor["Body"].size(), 1u);
    CharacterPrefsData* prefs = nullptr;
    ASSERT_TRUE(m->TryGetCharacterPrefs(prefs));
    // The record holds the marker, not the material's actual colour, so an unpainted part can be
    // recognised as such later.
    EXPECT_TRUE(SameColor(prefs->CurrentAppearance.ObjectsColors["Body"].ByProperty["_Color"], DefaultColorMarker));
    EXPECT_NE(StoredCharacters().find("QuillaPose1"), std::string::npos);
    // Outside the salon the makeup engine stays off and leaves her pose alone.
    EXPECT_FALSE(m->Animator->GetBool("IsSalon"));
}

TEST_F(FairyModelTest, DefaultColoursFollowTheLayerCount) {
    struct Case {
        // The number of recorded colours is the layer count plus one, because _Color itself is
        // counted: 0 gives 1, 2 gives 3 and 4 gives 5.
        float layers;
        size_t recorded;
    } cases[] = {{0, 1}, {2, 3}, {4, 5}};
    GameObject* go = GameObject::Create("Painted");
    auto* r = go->AddComponent<SkinnedMeshRenderer>();
    for (auto& c : cases) {
        auto mat = std::make_shared<Engine::Material>("Lumora/Fairy");
        mat->SetFloat("_LayerColor", c.layers);
        // All five colours, _Color and _Color1 to _Color4, are set in every case. A smaller result
        // can then only come from the layer count, not from missing properties.
        for (int i = 0; i <= 4; ++i) mat->SetColor(i ? "_Color" + std::to_string(i) : "_Color", {0.1f * i, 0, 0, 1});
        r->set_sharedMaterial(mat);
        EXPECT_EQ(CharacterModel::DefaultColorsOf(*r).size(), c.recorded) << c.layers;
    }
    r->set_sharedMaterial(std::make_shared<Engine::Material>("Standard"));
    EXPECT_TRUE(CharacterModel::DefaultColorsOf(*r).empty()) << "no \"_LayerColor\": nothing is a default";
}

TEST_F(FairyModelTest, UnknownProductIdFallsBackToTheDefaultSetAndIsCleared) {
    // The bad id is put in the record and saved before the fairy is spawned, because she reads her
    // clothes set during start-up.
    Characters().ByCharacterName["QuillaPose1"].CurrentAppearance.ClothesSetProductId = "no_such_set";
    Characters().Save();
    CharacterModel* m = Spawn();
    ASSERT_TRUE(m && m->CurrentClothesSet);
    EXPECT_TRUE(m->CurrentClothesSet->IsDefault());
    // A missing id would read as x and fail, so the id must still be present but no longer name
    // the unknown set. The next check makes sure the correction was saved as well.
    EXPECT_EQ(Characters().ByCharacterName["QuillaPose1"].CurrentAppearance.ClothesSetProductId.value_or("x"), "");
    EXPECT_EQ(StoredCharacters().find("no_such_set"), std::string::npos);
}

TEST_F(FairyModelTest, ChangingClothesWithSaveForgetsThePaintOfTheRemovedParts) {
    CharacterModel* m = Spawn();
    ASSERT_TRUE(m);
    m->SetClothesSet(Set(*m, 0), true);  // from now on the set's parts count as changed
    auto* skirt = m->currentClothesPrefabs[0]->GetComponentInChildren<SkinnedMeshRenderer>(true);
    // The name is copied now, because the skirt is removed with its set and colours are recorded
    // under the object's name.
    const std::string skirtName = skirt->gameObject()->name();
    m->ResetMeshRenders();
    skirt->material()->SetColor("_Color", {0, 0, 1, 1});
    m->SaveRendersColor();
    // A reference into the record, so the checks after the next change of clothes see what that
    // change did to it.
    auto& look = Characters().ByCharacterName["QuillaPose1"].CurrentAppearance;
    // Without this the later check would prove nothing: the paint must be in the record before its
    // removal can be tested.
    ASSERT_TRUE(look.ObjectsColors.count(skirtName));
    m->SetClothesSet(Set(*m, 1), true);
    EXPECT_FALSE(look.ObjectsColors.count(skirtName));
    EXPECT_EQ(look.ClothesSetProductId.value_or(""), Set(*m, 1)->ProductId());
    EXPECT_EQ(StoredCharacters().find(skirtName), std::string::npos);
    // A null set undresses the fairy: every part is removed, and the record keeps an id that names
    // no set.
    m->SetClothesSet(nullptr, true);
    EXPECT_TRUE(m->currentClothesPrefabs.empty());
    EXPECT_EQ(look.ClothesSetProductId.value_or("x"), "");
}

TEST_F(FairyModelTest, HairStylesAreMadeOnDemandAndSwitchedAfterwards) {
    CharacterModel* m = Spawn();
    ASSERT_TRUE(m);
    ASSERT_EQ(m->Hairs.size(), 3u);
    // Hair is created the first time it is chosen. Choosing style 0 must not create style 1, and a
    // style once made is only switched on and off.
    EXPECT_FALSE(m->Hairs[0].IsInstantiated());
    m->SetHair(0, false);
    ASSERT_TRUE(m->Hairs[0].Renderer);
    EXPECT_FALSE(m->Hairs[1].IsInstantiated());
    m->SetHair(2, false);
    // Both pointers are kept so that switching back can be shown to reuse the same renderers.
    auto* first = m->Hairs[0].Renderer.get();
    auto* third = m->Hairs[2].Renderer.get();
    ASSERT_TRUE(third);
    // Counted after styles 0 and 2 both exist. Any increase during the next two switches would
    // mean that a style was made again.
    const size_t renderers = m->MeshRenders().size();
    m->SetHair(0, false);
    m->SetHair(2, false);
    EXPECT_EQ(m->MeshRenders().size(), renderers) << "nothing new was made";
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_TRUE(third->gameObject()->activeInHierarchy());
    EXPECT_EQ(m->Hairs[2].Renderer.get(), third);
    EXPECT_TRUE(m->defaultRendersColor.count(third->gameObject()->name())) << "hair colours recorded";
    // Out of range (saved or outside data): ignored.
    for (int bad : {3, 99, -1}) m->SetHair(bad, false);
    // With three styles, 3 is the first index past the end. After all three bad calls, style 2
    // must still be the one shown.
    EXPECT_TRUE(third->gameObject()->activeInHierarchy());
    // Bound to the fairy's skeleton.
    EXPECT_EQ(third->rootBone()->parent()->gameObject()->parent(), m->gameObject());
}

TEST_F(FairyModelTest, JewelsSitOnTheirBonesWithTheSpawnPose) {
    CharacterModel* m = Spawn();
    ASSERT_TRUE(m);
    auto& earrings = m->JewelryBonesByType.at(JewelryType::Earrings);
    ASSERT_EQ(earrings.Bones.size(), 2u);
    JewelriesPreset::JewelryItem item;
    // Borrows only the Guid of a real packed jewel. The pose is set here, so the placed copies
    // must take it from the item passed in and not from the preset.
    item.Item = PrefabRef(m->Hairs[0].JewelriesPreset->Groups[0].Items[0]->Item.Guid);
    item.SpawnLocalPosition = {0.01f, 0.02f, 0.03f};
    item.SpawnLocalRotation = {0, 90, 0};
    m->SetJewelries(JewelryType::Earrings, item, false);
    auto& placed = m->CurrentJewelries[JewelryType::Earrings];
    // One jewel item gives one object per bone: two ear bones, so two earrings, each a child of
    // its own bone with the same local pose.
    ASSERT_EQ(placed.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(placed[i]->parent(), earrings.Bones[i].get());
        EXPECT_NEAR(placed[i]->transform().localPosition().y, 0.02f, 1e-6);
        EXPECT_NEAR(placed[i]->transform().localEulerAngles().y, 90.0f, 1e-3);
        EXPECT_EQ(placed[i]->name().find("(Clone)"), std::string::npos);
    }
    // Putting on the same item again must replace the pair, leaving two objects and not four. The
    // step lets a frame pass before they are counted.
    m->SetJewelries(JewelryType::Earrings, item, false);
    Engine::Runtime::Step();
    EXPECT_EQ(m->CurrentJewelries[JewelryType::Earrings].size(), 2u) << "the old pair is replaced";
    m->RemoveAllHairsJewelries();
    // The placed objects and the record of what is worn are kept apart: the first list is emptied
    // while CurrentJewelryItems keeps its entry.
    EXPECT_TRUE(m->CurrentJewelries[JewelryType::Earrings].empty());
    EXPECT_TRUE(m->CurrentJewelryItems.count(JewelryType::Earrings)) << "the record stays";
}

TEST_F(FairyModelTest, PartWithoutSkinIsReported) {
    GameObject* fairy = GameObject::Create("Fairy");
    GameObject* part = GameObject::Create("Broken Top", fairy);
    auto* p = part->AddComponent<SkinnedCharacterPart>();
    Engine::LogCapture log;
    // The part has no skinned mesh below it. Apply must return with a message naming the object,
    // so that the faulty prefab can be found.
    p->Apply();
    EXPECT_TRUE(log.Contains("Apply: skin is not found, please check your prefab Broken Top"));
}

TEST_F(FairyModelTest, NetworkedModelsKeepNoRecords) {
    CharacterModel* m = Spawn("Prefabs/Multiplayer/Quilla_m");
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->IsNetworked());
    // A networked copy has no preferences to write to. Saving colours and changing clothes with
    // the save flag set must then leave both the memory and the store without an entry.
    EXPECT_EQ(m->GetCharactersPrefs(), nullptr);
    m->SaveRendersColor();
    m->SetClothesSet(Set(*m, 1), true);
    EXPECT_TRUE(Characters().ByCharacterName.empty());
    EXPECT_EQ(StoredCharacters().find("Quilla_m"), std::string::npos);
}

TEST_F(FairyModelTest, HeadPointsMoveTheModelVertically) {
    CharacterModel* m = Spawn();
    ASSERT_TRUE(m && m->headTop);
    const float x = m->transform().position().x;
    // Moves the whole model so that the top of the head ends at height 3, wherever the head sits
    // on the body. The sideways position must not change.
    m->SetHeadTopPositionY(3.0f);
    EXPECT_NEAR(m->HeadTopPositionY(), 3.0f, 1e-4);
    EXPECT_FLOAT_EQ(m->transform().position().x, x);
}

// Every option the salon lists shows a picture of its own (a tile without one would fall back to a
// star), and each table's jewellery stays on its own body part.
TEST_F(FairyModelTest, SalonOptionsHaveTheirOwnPictures) {
    auto pictured = [](SpriteRef ref) { return ref.GetAsset() != nullptr; };
    // Gives an empty set for a missing preset, so the comparison below fails with a readable
    // message instead of reading through null.
    auto types = [](const std::shared_ptr<JewelriesPreset>& preset) {
        std::set<JewelryType> out;
        if (preset)
            for (auto& group : preset->Groups) out.insert(group.Type);
        return out;
    };
    for (const char* name : {"Quilla", "Linnet", "Hazelle", "Marvie", "Yselle"}) {
        SCOPED_TRACE(name);
        CharacterModel* m = Spawn(std::string("Prefabs/Salon/") + name);
        ASSERT_TRUE(m);
        ASSERT_EQ(m->Hairs.size(), 3u);
        // A set drops duplicates, so two styles sharing one picture would leave fewer than three
        // entries.
        std::set<std::string> hairPictures;
        for (auto& hair : m->Hairs) {
            EXPECT_TRUE(pictured(hair.Preview));
            hairPictures.insert(hair.Preview.Guid);
        }
        EXPECT_EQ(hairPictures.size(), 3u) << "each style has a picture of its own";
        EXPECT_TRUE(pictured(m->NailStickers.Preview));
        // The sets must match exactly. A missing type fails, and so does a ring or necklace that
        // strays into the hair table.
        EXPECT_EQ(types(m->Hairs[0].JewelriesPreset), (std::set<JewelryType>{JewelryType::Earrings, JewelryType::Barrettes}));
        EXPECT_EQ(types(m->NailDecor.JewelriesPreset), (std::set<JewelryType>{JewelryType::NailDecor}));
        for (auto* data : {&m->JewelriesRing, &m->JewelriesNecklace, &m->JewelriesBracelet, &m->NailDecor})
            ASSERT_TRUE(data->JewelriesPreset);
        // Each fairy is removed and a frame is run before the next one is spawned, so the five do
        // not pile up in the scene.
        GameObject::Destroy(m->gameObject());
        Engine::Runtime::Step();
    }
    for (const char* folder : {"Presets/Jewelries", "Presets/Jewelries_Bracelet", "Presets/Jewelries_Necklace",
                               "Presets/Jewelries_Ring"})
        for (auto& preset : PresetAssets::LoadAll<JewelriesPreset>(folder)) {
            ASSERT_TRUE(preset);
            // The folders are read directly as well, which also covers jewellery presets that none
            // of the five fairies refers to.
            for (auto& group : preset->Groups) {
                EXPECT_TRUE(pictured(group.Preview)) << static_cast<int>(group.Type);
                for (auto& item : group.Items) EXPECT_TRUE(item && pictured(item->Preview)) << item->Item.GetName();
            }
        }
}

}  // namespace
