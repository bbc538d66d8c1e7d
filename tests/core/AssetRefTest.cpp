/*
 * Asset references are resolved by id here, loaded at once, in the background or as part of a
 * list, and then disposed. The fixture maps "box" to a registered prefab and "gone" to a path
 * without one, so a full load, an empty load and an unknown id can be told apart by status and
 * result. Loads register with SceneLoader, and clearing its cache disposes what is registered,
 * which CacheCount and Status make visible. Background loads and the engine's unload need frames,
 * so the tests step the runtime between a request and its outcome.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/AssetRef.h"
#include "core/DownloadableList.h"
#include "core/PresetsData.h"
#include "core/SceneLoader.h"
#include "core/presets/SequenceItemsPreset.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"

using namespace Engine;
using namespace Project::App;

namespace {

class AssetRefTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScenes({"Init"});
        Resources::RegisterPrefab("Prefabs/Test/Box", [](GameObject& root) { GameObject::Create("Lid", &root); });
        auto table = std::make_shared<ResourcesPathPreset>();
        table->All = {{"box", "Prefabs/Test/Box"}, {"gone", "Prefabs/Test/Nothing"}};
        table->Init();
        PresetsData::Instance()->ResourcesPath = table;
        loader = SceneLoader::Instance();
    }
    SceneLoader* loader = nullptr;
};

TEST_F(AssetRefTest, GetAssetLoadsOnceAndRegistersOnce) {
    PrefabRef ref("box");
    EXPECT_EQ(ref.Status(), DownloadStatus::None);
    auto first = ref.GetAsset();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ref.Status(), DownloadStatus::Success);
    EXPECT_EQ(loader->CacheCount(), 1u);

    loader->ClearCache();  // as a scene change would
    EXPECT_EQ(ref.Status(), DownloadStatus::None) << "the scene change disposed it";
    EXPECT_EQ(ref.Result(), nullptr);

    auto again = ref.GetAsset();
    // No frame runs between the disposal and this load, so the unload has not happened yet.
    // Because first still holds the prefab, equal pointers really mean the same object and not a
    // new one at a reused address.
    EXPECT_EQ(again, first) << "still cached by the engine until the next unload";
    EXPECT_EQ(loader->CacheCount(), 1u) << "loaded again: registered again";
    EXPECT_EQ(ref.GetAsset(), again);
    EXPECT_EQ(loader->CacheCount(), 1u);
    EXPECT_EQ(ref.GetName(), "Box");

    // The copy is taken after the load, and only the original was ever asked for its asset.
    // Clearing the cache must still reset the copy, since both look at one state.
    PrefabRef copy = ref;
    loader->ClearCache();
    EXPECT_EQ(copy.Status(), DownloadStatus::None) << "copies share the reference's state";
}

TEST_F(AssetRefTest, UnknownIdsAndMissingTemplates) {
    PrefabRef unknown("no-such-id");
    EXPECT_EQ(unknown.GetAsset(), nullptr);
    EXPECT_EQ(unknown.Status(), DownloadStatus::None) << "GetAsset leaves the status of an unknown id alone";
    EXPECT_EQ(unknown.GetName(), "");
    int calls = 0;
    // GetAsset and Load treat an unknown id differently: GetAsset returns null and leaves the
    // status at None, while Load sets Error, puts progress at 1 and calls back before it returns,
    // so no frame is stepped here.
    unknown.Load([&](DownloadStatus s, std::shared_ptr<Prefab> p) {
        ++calls;
        EXPECT_EQ(s, DownloadStatus::Error);
        EXPECT_EQ(p, nullptr);
    });
    EXPECT_EQ(calls, 1) << "called back at once";
    EXPECT_EQ(unknown.Status(), DownloadStatus::Error);
    EXPECT_EQ(unknown.Progress(), 1.0f);

    // A known id whose path holds no template: Success with nothing, and nothing is made of it.
    PrefabRef gone("gone");
    EXPECT_EQ(gone.GetAsset(), nullptr);
    EXPECT_EQ(gone.Status(), DownloadStatus::Success);
    // The name is the last part of the path, neither the id nor anything read from the asset:
    // "gone" leads to Prefabs/Test/Nothing, which gives "Nothing" although no template exists
    // there.
    EXPECT_EQ(gone.GetName(), "Nothing");
    EXPECT_EQ(InstantiateTemplate(gone.Result()), nullptr);
    EXPECT_EQ(GameObject::Find("Nothing(Clone)"), nullptr);

    PrefabRef box("box");
    GameObject* made = InstantiateTemplate(box.GetAsset());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "Box(Clone)");
}

TEST_F(AssetRefTest, BackgroundLoadReportsProgressAndCompletesInALaterFrame) {
    PrefabRef ref("box");
    std::vector<std::shared_ptr<Prefab>> results;
    ref.GetAssetAsync([&](std::shared_ptr<Prefab> p) { results.push_back(p); });
    EXPECT_EQ(ref.Status(), DownloadStatus::InProgress);
    EXPECT_EQ(ref.Progress(), 0.0f);
    Runtime::Step();
    EXPECT_TRUE(results.empty());
    // One frame in, the expected value is 0.5 * 0.99 = 0.495. The full 1.0 is expected further
    // down, together with Success.
    EXPECT_NEAR(ref.Progress(), 0.5f * 0.99f, 1e-6);
    Runtime::StepFrames(2);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NE(results[0], nullptr);
    EXPECT_EQ(ref.Status(), DownloadStatus::Success);
    EXPECT_EQ(ref.Progress(), 1.0f);
    EXPECT_EQ(loader->CacheCount(), 1u);

    // Loaded already: at once, and not registered again.
    loader->ClearCache();
    // The cleared cache has reset the reference, so this call loads and registers it again. The
    // asynchronous call that follows finds it loaded and must deliver its result without a frame
    // being stepped.
    ref.GetAsset();
    size_t count = loader->CacheCount();
    ref.GetAssetAsync([&](std::shared_ptr<Prefab> p) { results.push_back(p); });
    EXPECT_EQ(results.size(), 2u);
    EXPECT_EQ(loader->CacheCount(), count);
}

TEST_F(AssetRefTest, AReferenceForgottenWhileLoadingIsLeftAlone) {
    int calls = 0;
    {
        // The only reference dies with this block while its load is still running. The counter
        // lives outside, so a late callback would be seen, and a late registration would show in
        // CacheCount.
        PrefabRef ref("box");
        ref.GetAssetAsync([&](std::shared_ptr<Prefab>) { ++calls; });
    }
    Runtime::StepFrames(3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(loader->CacheCount(), 0u);
}

TEST_F(AssetRefTest, ManyDisposalsInOneFrameCauseOneUnload) {
    PrefabRef a("box"), b("box"), c("gone");
    a.GetAsset();
    b.GetAsset();
    c.GetAsset();
    auto* unloader = AssetRefLoader::Instance();
    // The baseline is read after a frame, so that an unload still pending from before is not
    // counted with the one caused by the three disposals.
    Runtime::Step();
    const int before = unloader->UnloadCount();
    a.Dispose();
    b.Dispose();
    c.Dispose();
    EXPECT_EQ(unloader->UnloadCount(), before) << "nothing until the loader's next frame";
    Runtime::Step();
    EXPECT_EQ(unloader->UnloadCount(), before + 1);
    // Further frames must not unload again: the request is used up by the first unload, however
    // many references asked for it.
    Runtime::StepFrames(3);
    EXPECT_EQ(unloader->UnloadCount(), before + 1);
    EXPECT_FALSE(Resources::Load<Prefab>("Prefabs/Test/Box") == nullptr) << "the template itself stays registered";
}

TEST_F(AssetRefTest, TheUnloadFreesWhatOnlyDisposedReferencesHeld) {
    PrefabRef ref("box");
    // A weak pointer watches the prefab without keeping it alive. Holding the returned shared
    // pointer instead would stop the unload from freeing it.
    std::weak_ptr<Prefab> held = ref.GetAsset();
    Runtime::Step();
    ref.Dispose();
    Runtime::StepFrames(3);
    EXPECT_TRUE(held.expired());
}

TEST_F(AssetRefTest, AListOfReferencesCompletesWithTheirAssets) {
    DownloadableList<PrefabRef> list;
    PrefabRef box("box"), gone("gone"), unknown("x");
    list.Add(box, true);
    list.Add(gone);
    list.Add(unknown);
    int calls = 0;
    std::vector<std::any> results;
    list.Load([&](DownloadStatus s, const std::vector<std::any>& r) {
        ++calls;
        // The list reports Success even though one id is unknown and one asset is missing. Those
        // show up only as null entries, in the order the items were added.
        EXPECT_EQ(s, DownloadStatus::Success);
        results = r;
    });
    EXPECT_EQ(calls, 0);
    // The unknown id counts as 1 and the two loads still running as 0, so progress is (0 + 0 + 1)
    // / 3.
    EXPECT_NEAR(list.Progress(), 1.0f / 3, 1e-6) << "the unknown id is finished at once";
    Runtime::StepFrames(3);
    ASSERT_EQ(calls, 1);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(std::any_cast<std::shared_ptr<Prefab>>(results[0]), box.Result());
    EXPECT_NE(box.Result(), nullptr) << "the list's item shares the reference's state";
    // A missing asset is stored as a null shared pointer to Prefab and not as an empty std::any,
    // for which this cast would throw.
    EXPECT_EQ(std::any_cast<std::shared_ptr<Prefab>>(results[1]), nullptr);
    EXPECT_EQ(std::any_cast<std::shared_ptr<Prefab>>(results[2]), nullptr);
}

TEST_F(AssetRefTest, AWalkthroughHairWithoutAnIndexLoadsNoModel) {
    SequenceHairsData hair;
    hair.Model.Guid = "box";
    EXPECT_EQ(hair.GetData(), nullptr);
    EXPECT_EQ(hair.Model.Status(), DownloadStatus::None) << "index -1: the model is not loaded";
    // A valid index lets GetData go on to load the model. The Box prefab carries no fairy model,
    // so the result is still null, but the load itself has succeeded and been registered.
    hair.Index = 0;
    EXPECT_EQ(hair.GetData(), nullptr) << "no fairy model there";
    EXPECT_EQ(hair.Model.Status(), DownloadStatus::Success);
    EXPECT_EQ(loader->CacheCount(), 1u) << "the model load is released at the next scene change";
    SequenceHairsData unset;
    unset.Index = 0;
    EXPECT_EQ(unset.GetData(), nullptr);
    EXPECT_EQ(unset.Model.Status(), DownloadStatus::None);
}

}  // namespace
