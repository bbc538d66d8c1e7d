#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/Resources.h"

using namespace Engine;

namespace {

class ResourcesTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScenes({"Main"});
    }
};

TEST_F(ResourcesTest, TextByPathWithoutExtension) {
    auto json = Resources::Load<TextAsset>("Texts/Alpha");
    ASSERT_TRUE(json);
    EXPECT_EQ(json->name, "Alpha");
    EXPECT_NE(json->text.find("\"a\""), std::string::npos);
    EXPECT_EQ(Resources::Load<TextAsset>("Texts/Alpha"), json) << "cached";
    EXPECT_FALSE(Resources::Load<TextAsset>("Texts/Missing"));
    EXPECT_FALSE(Resources::Load<TextAsset>("../resources/Texts/Alpha")) << "never outside the resources folder";
    EXPECT_FALSE(Resources::Load<TextAsset>("/etc/passwd"));
}

TEST_F(ResourcesTest, FolderListingIsStableAndIncludesSubfolders) {
    auto names = Resources::List("Texts");
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Slot 10", "Slot 3", "Sub/Gamma", "beta"}));
    auto all = Resources::LoadAll<TextAsset>("Texts");
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[3]->name, "Gamma");
}

TEST_F(ResourcesTest, BackgroundLoadCompletesInALaterFrameWithProgress) {
    auto req = Resources::LoadAsync<TextAsset>("Texts/beta");
    EXPECT_FALSE(req->isDone);
    Runtime::Step();
    EXPECT_FALSE(req->isDone);
    EXPECT_GT(req->progress, 0.0f);
    Runtime::Step();
    ASSERT_TRUE(req->isDone);
    auto text = std::dynamic_pointer_cast<TextAsset>(req->asset);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "beta text\n");
}

TEST_F(ResourcesTest, UnusedAssetsAreReleasedButHeldOnesStay) {
    auto kept = Resources::Load<TextAsset>("Texts/Alpha");
    Resources::Load<TextAsset>("Texts/beta");
    EXPECT_EQ(Resources::CachedCount(), 2u);
    auto op = Resources::UnloadUnusedAssets();
    Runtime::Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(Resources::CachedCount(), 1u);
    EXPECT_EQ(Resources::Load<TextAsset>("Texts/Alpha"), kept);
}

TEST_F(ResourcesTest, TemplatesInstantiateByPath) {
    Resources::RegisterPrefab("Prefabs/Thing", [](GameObject& root) { GameObject::Create("Part", &root); });
    auto* a = Resources::Instantiate("Prefabs/Thing");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "Thing(Clone)");
    EXPECT_EQ(a->childCount(), 1);
    EXPECT_EQ(Resources::Instantiate("Prefabs/None"), nullptr);
}

}  // namespace
