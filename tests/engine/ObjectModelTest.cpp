/*
 * Steps whole frames over game objects and checks which component hooks ran, in what order and
 * when. Recording components append to a journal owned by the fixture and reached through a global
 * pointer. A test builds objects, steps the runtime and compares the journal, clearing it between
 * phases so that a comparison covers one phase. The same setup serves the checks on weak handles,
 * on changes made in the middle of a frame, on search order, on cloning and on hooks that throw.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

using namespace Engine;

namespace {

// Points into the running fixture and is null between tests, which is why Note checks it before
// writing.
std::vector<std::string>* g_journal = nullptr;

// Writes every hook it receives into the journal as "name:Hook".
class Recorder : public Component {
public:
    // On an active object Awake and OnEnable have already run when AddComponent returns, so a tag
    // set on its result shows only in later entries.
    std::string tag = "r";

protected:
    void Note(const char* hook) {
        if (g_journal) g_journal->push_back(tag + ":" + hook);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// Adds nothing of its own; it lets a search for Recorder meet a subclass first.
class Derived : public Recorder {};

class ObjectModelTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set before the runtime starts, so no hook can run earlier than the journal is ready.
        g_journal = &journal;
        StartWithScenes({"Main"});
    }
    void TearDown() override {
        // The base teardown goes first, so hooks that run during it still find a live journal; the
        // pointer is dropped before the fixture's vector dies.
        EngineTest::TearDown();
        g_journal = nullptr;
    }
    std::vector<std::string> journal;
};

TEST_F(ObjectModelTest, HooksRunInFrameOrder) {
    auto* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    journal.clear();
    Runtime::Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"r:Start", "r:Update", "r:LateUpdate"}));
    journal.clear();
    // Both switches take effect inside the call. The step between them leaves no entry, because a
    // disabled component gets no Update or LateUpdate, and enabling again does not repeat Awake.
    r->set_enabled(false);
    Runtime::Step();
    r->set_enabled(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"r:OnDisable", "r:OnEnable"}));
    journal.clear();
    GameObject::Destroy(go);
    EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
    // The object was marked before this frame, and the journal shows no Update for it: a pending
    // destruction already keeps it out of the walk.
    Runtime::Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"r:OnDisable", "r:OnDestroy"}));
}

TEST_F(ObjectModelTest, ComponentOnHiddenObjectWakesWhenFirstShown) {
    auto* parent = GameObject::Create("Parent");
    parent->SetActive(false);
    // The child is active itself but hidden through its parent, and that is enough to hold back
    // Awake.
    auto* child = GameObject::Create("Child", parent);
    child->AddComponent<Recorder>();
    Runtime::StepFrames(2);
    EXPECT_TRUE(journal.empty());
    // Showing the parent wakes the child within this call, with no step needed. Start would come
    // only with the next frame.
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    journal.clear();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"r:OnDisable", "r:OnEnable"})) << "creation hook runs only once";
}

TEST_F(ObjectModelTest, WeakHandlesReadNullOnlyAfterTheFrame) {
    auto* go = GameObject::Create("A");
    auto* c = go->AddComponent<Recorder>();
    Ref<GameObject> goRef(go);
    Ref<Recorder> cRef(c);
    GameObject::Destroy(go);
    EXPECT_TRUE(goRef) << "still exists until the end of the frame";
    // The object is still in memory here, so a handle and a search by name give different answers
    // until the frame ends.
    EXPECT_EQ(GameObject::Find("A"), nullptr) << "but searches skip it";
    Runtime::Step();
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(cRef);
    EXPECT_TRUE(cRef == nullptr);
}

// Adds, removes and destroys while the frame walks the components.
class Meddler : public Component {
public:
    int updates = 0;
    Ref<GameObject> victim;

protected:
    void Update() override {
        ++updates;
        // Acts once: fifty additions, one removal elsewhere and its own removal, all while the
        // frame is calling Update. Destroy(this) is deferred, so the object stays valid until
        // Update returns.
        if (updates == 1) {
            for (int i = 0; i < 50; ++i) GameObject::Create("Spawned")->AddComponent<Recorder>()->tag = "s";
            if (victim) GameObject::Destroy(victim.get());
            GameObject::Destroy(this);
        }
    }
};

TEST_F(ObjectModelTest, ChangesDuringAFrameAreSafe) {
    auto* victim = GameObject::Create("Victim");
    victim->AddComponent<Recorder>()->tag = "v";
    auto* m = GameObject::Create("M")->AddComponent<Meddler>();
    m->victim = victim;
    Ref<Meddler> mRef(m);
    // Drops the entries written during setup, so what follows comes from the frame alone.
    journal.clear();
    Runtime::Step();  // Meddler starts and acts in its first Update
    EXPECT_FALSE(mRef);
    EXPECT_EQ(GameObject::Find("Victim"), nullptr);
    int spawnedUpdates = 0;
    for (auto& e : journal)
        if (e == "s:Update") ++spawnedUpdates;
    EXPECT_EQ(spawnedUpdates, 0) << "new components start next frame";
    journal.clear();
    // The second frame reaches the fifty spawned components, one Update apiece. They carry the tag
    // "s" by now, which tells them from the victim's "v".
    Runtime::Step();
    spawnedUpdates = 0;
    for (auto& e : journal)
        if (e == "s:Update") ++spawnedUpdates;
    EXPECT_EQ(spawnedUpdates, 50);
}

// The tree is A with children Hidden (inactive, one Recorder) and B (a Derived, then a Recorder),
// and Deep under B with one Recorder.
TEST_F(ObjectModelTest, SearchesHaveAFixedOrder) {
    auto* a = GameObject::Create("A");
    auto* hidden = GameObject::Create("Hidden", a);
    hidden->SetActive(false);
    auto* inHidden = hidden->AddComponent<Recorder>();
    auto* b = GameObject::Create("B", a);
    auto* first = b->AddComponent<Derived>();
    auto* second = b->AddComponent<Recorder>();
    GameObject::Create("Deep", b)->AddComponent<Recorder>();

    EXPECT_EQ(FindObjectOfType<Recorder>(), first) << "subclasses count, in the order added";
    EXPECT_EQ(a->GetComponentInChildren<Recorder>(true), inHidden) << "hidden ones when asked, depth first";
    EXPECT_EQ(b->GetComponents<Recorder>(), (std::vector<Recorder*>{first, second}));
    // Three are visible: two on B and one on Deep. Passing true adds the one on Hidden, which
    // makes four.
    EXPECT_EQ(a->GetComponentsInChildren<Recorder>().size(), 3u);
    EXPECT_EQ(a->GetComponentsInChildren<Recorder>(true).size(), 4u);
    // The path starts below the object searched from, so A itself is not part of it.
    EXPECT_EQ(a->transform().Find("B/Deep")->gameObject()->name(), "Deep");
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(GameObject::Find("Deep")->parent(), b);
}

TEST_F(ObjectModelTest, InstantiateCopiesABuiltObjectAndNamesItClone) {
    auto* tpl = GameObject::Build("Item", [](GameObject& root) {
        GameObject::Create("Icon", &root);
        root.AddComponent<Recorder>()->tag = "item";
    });
    // Discards whatever building the template wrote, leaving the copy's hooks alone to be
    // compared.
    journal.clear();
    auto* copy = GameObject::Instantiate(tpl);
    EXPECT_EQ(copy->name(), "Item(Clone)");
    ASSERT_NE(copy->transform().Find("Icon"), nullptr);
    ASSERT_NE(copy->GetComponent<Recorder>(), nullptr);
    // The entries already read "item", so the tag was copied before Awake ran.
    EXPECT_EQ(journal, (std::vector<std::string>{"item:Awake", "item:OnEnable"})) << "hooks run once it is complete";
    // The suffix is added to the source's current name, so a clone of a clone carries it twice.
    EXPECT_EQ(GameObject::Instantiate(copy)->name(), "Item(Clone)(Clone)");
}

TEST_F(ObjectModelTest, FailingHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    LogCapture log;
    GameObject::Create("T")->AddComponent<Thrower>();
    GameObject::Create("R")->AddComponent<Recorder>();
    // Two frames, so the test also shows that a throw in the first does not stop the second.
    Runtime::StepFrames(2);
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_TRUE(log.Contains("T ("));
    int updates = 0;
    for (auto& e : journal)
        if (e == "r:Update") ++updates;
    // The healthy component got its Update in both frames although another one threw in each.
    EXPECT_EQ(updates, 2);
}

}  // namespace
