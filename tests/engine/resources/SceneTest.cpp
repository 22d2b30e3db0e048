/*
 * Checks how a scene asset becomes live objects. The store first turns the document into an asset,
 * and the asset's Load then builds its roots in an engine, replacing roots not marked to survive.
 * The order of creation steps is read from the Recorder journal, which the fixture clears before
 * writing its two scenes.
 */
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "TestTypes.h"
#include "engine/resources/SceneAsset.h"

using engine::test::ContentFixture;

namespace {

using engine::SceneAsset;
using engine::test::Recorder;

class SceneTest : public ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        // The journal is static and outlives a test, so names left by an earlier one would break
        // the exact comparisons below.
        Recorder::Journal().clear();
        // LateRecorder comes last in the document but first in the execution order.
        engine.executionOrder().Set<engine::test::LateRecorder>(-10);
        // First refers to Second, which is declared after it, so references can be resolved only
        // once all objects exist.
        Write("Scenes/Level.json", R"({"roots": [
          {"name": "First", "components": [{"type": "Recorder", "fields": {"order": 1, "other": "second"}}]},
          {"name": "Second", "id": "second", "components": [{"type": "Recorder", "fields": {"order": 2}}]},
          {"name": "Sleeping", "active": false, "components": [{"type": "Recorder"}]},
          {"name": "Hub", "dontDestroyOnLoad": true, "components": [{"type": "LateRecorder", "fields": {"order": 3}}]}
        ]})");
        Write("Scenes/Other.json", R"({"roots": [{"name": "Alone"}]})");
    }
};

TEST_F(SceneTest, CreationStepsRunInExecutionOrderOnceEveryObjectExists) {
    auto scene = store().Load<SceneAsset>("Scenes/Level");
    ASSERT_NE(scene, nullptr);
    scene->Load(engine);
    // Hub leads because of its order of -10, the others follow in document order, and Sleeping is
    // absent because it is inactive.
    EXPECT_EQ(Recorder::Journal(), (std::vector<std::string>{"Hub", "First", "Second"}));
    // First's Awake already saw Second made, with its fields set.
    EXPECT_TRUE(engine.Find("First")->GetComponent<Recorder>()->sawOther);
    EXPECT_EQ(engine.Find("First")->GetComponent<Recorder>()->other.get(), engine.Find("Second"));
}

TEST_F(SceneTest, AnInactiveObjectGetsItsCreationStepWhenActivated) {
    store().Load<SceneAsset>("Scenes/Level")->Load(engine);
    engine::GameObject* sleeping = nullptr;
    for (engine::GameObject* root : engine.Roots())
        if (root->name() == "Sleeping") sleeping = root;
    ASSERT_NE(sleeping, nullptr);
    EXPECT_EQ(std::count(Recorder::Journal().begin(), Recorder::Journal().end(), "Sleeping"), 0);
    // Activation runs the postponed creation step at once, without a frame in between.
    sleeping->SetActive(true);
    EXPECT_EQ(Recorder::Journal().back(), "Sleeping");
}

TEST_F(SceneTest, LoadingAnotherSceneKeepsTheRootsMarkedToSurvive) {
    store().Load<SceneAsset>("Scenes/Level")->Load(engine);
    store().Load<SceneAsset>("Scenes/Other")->Load(engine);
    std::vector<std::string> names;
    for (engine::GameObject* root : engine.Roots()) names.push_back(root->name());
    // First, Second and Sleeping are gone. Hub keeps its place ahead of the newly built root.
    EXPECT_EQ(names, (std::vector<std::string>{"Hub", "Alone"}));
}

TEST_F(SceneTest, ASceneLoadedDuringAFrameIsBuiltAtItsEnd) {
    auto scene = store().Load<SceneAsset>("Scenes/Other");
    // Added from code and not named in a document, so it needs no registration.
    struct Loader : engine::Component {
        std::shared_ptr<SceneAsset> scene;
        bool* sawAlone = nullptr;
        void Update() override {
            scene->Load(*engine());
            *sawAlone = engine()->Find("Alone") != nullptr;
        }
    };
    // Starts as true so that the test also fails if Update never runs.
    bool sawAlone = true;
    engine::GameObject* g = engine.CreateGameObject("Loader");
    Loader* loader = g->AddComponent<Loader>();
    loader->scene = scene;
    loader->sawAlone = &sawAlone;
    engine.Step(0.02f);
    EXPECT_FALSE(sawAlone);
    ASSERT_NE(engine.Find("Alone"), nullptr);
    // Loader was not marked to survive, so it went with the old scene. The pointers g and loader
    // must not be used after the step.
    EXPECT_EQ(engine.Find("Loader"), nullptr);
}

}  // namespace
