/*
 * Checks how a player is assigned an A/B sample, from the random draw through storage to the
 * questions asked about it. An ABSetup describes one launch, and ABScene turns it into a hub with
 * a TestABTesting component whose draw can be fixed. The first use of the sample draws and stores
 * it, and a later launch on the same store file reads it back. Names carry the configuration
 * version as a prefix, so raising the version on a running scene shows which answers are
 * recomputed and which are kept.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/storage/PersistentStore.h"
#include "services/ABTesting/ABTestingManager.h"
#include "services/Hub/VQConfig.h"
#include "services/Hub/VQManager.h"
#include "tests/services/Hub/HubScene.h"
#include "tests/support/TempDirectory.h"

using namespace Velquin::GameUtils;

namespace {

// Draws what the test says, or the engine's random value when it says nothing.
struct TestABTesting : ABTestingManager {
    // Empty means the engine's random value is used, which is how the test of evenness and
    // repeatability gets seeded draws.
    std::optional<float> draw;

protected:
    float Draw() override { return draw ? *draw : ABTestingManager::Draw(); }
};

struct ABSetup {
    std::vector<std::string> samples{"ResourceFamilies"};
    int version = 1;
    std::string forced;
    std::optional<float> draw;
    uint64_t seed = 0;
    engine::BuildKind build = engine::BuildKind::Developer;
    std::filesystem::path storeFile;  // empty: a store in memory
};

class ABScene {
public:
    // Copies the setup into the hub's configuration before building, since the manager reads it
    // from there. The manager itself is added in the callback, while the hub is being built, and
    // gets its fixed draw before any frame runs.
    explicit ABScene(const ABSetup& setup) {
        Velquin::GameUtils::test::HubSetup hubSetup;
        hubSetup.randomSeed = setup.seed;
        hubSetup.storeFile = setup.storeFile;
        hubSetup.platform.application.buildKind = setup.build;
        hubSetup.localSdks = false;
        hubSetup.dataFirst = false;
        hubSetup.config->ABSamples = setup.samples;
        hubSetup.config->ABVersion = setup.version;
        hubSetup.config->ABForcedSample = setup.forced;
        hubSetup.managers = [&](engine::Engine& e, const Velquin::GameUtils::test::HubObjects& made) {
            ab = e.CreateGameObject("ABTesting", made.root)->AddComponent<TestABTesting>();
            ab->draw = setup.draw;
        };
        hub = Velquin::GameUtils::test::BuildHub(engine, hubSetup).hub;
    }
    VQConfig& config() { return *hub->vqConfig; }
    engine::KeyValueStore& store() { return engine.GetSystem<engine::PersistentStore>().store(); }

    engine::Engine engine;
    // Neither pointer owns anything: both objects live in the engine above and are valid only as
    // long as this scene.
    VQManager* hub = nullptr;
    TestABTesting* ab = nullptr;
};

}  // namespace

TEST(ABTestingSamples, TheDrawPicksOneOfTheCurrentSamplesUniformly) {
    // The largest float below 1 is the hardest draw that must still land on a sample, because
    // multiplying it by the number of names can round up.
    const float kBelowOne = std::nextafter(1.0f, 0.0f);
    std::vector<std::string> fortyNames;
    for (int i = 1; i <= 40; ++i) fortyNames.push_back("S" + std::to_string(i));
    struct Case {
        std::vector<std::string> configured;
        float draw;
        const char* sample;
    };
    // Control always takes the first share. With three configured names there are four shares of
    // 0.25, so 0.6 lies in the third, from 0.5 to 0.75, and gives B.
    const Case cases[] = {
        {{"ResourceFamilies"}, 0.0f, "1-control"},
        {{"ResourceFamilies"}, 0.49f, "1-control"},
        {{"ResourceFamilies"}, 0.5f, "1-ResourceFamilies"},
        {{"ResourceFamilies"}, 0.99f, "1-ResourceFamilies"},
        // Only a draw of exactly 1 falls past every sample; the largest one below it does not.
        {{"ResourceFamilies"}, kBelowOne, "1-ResourceFamilies"},
        {{"ResourceFamilies"}, 1.0f, ""},
        {{"A", " B ", "C"}, 0.24f, "1-control"},
        {{"A", " B ", "C"}, 0.25f, "1-A"},
        {{"A", " B ", "C"}, 0.6f, "1-B"},
        {{"A", " B ", "C"}, 0.75f, "1-C"},
        {{"A", " B ", "C"}, kBelowOne, "1-C"},
        {{"A", " B ", "C"}, 1.0f, ""},
        // With 41 names a float share times 41 rounds below 1; the draw below 1 still has a sample.
        {fortyNames, kBelowOne, "1-S40"},
        {{}, 0.3f, ""},
    };
    for (const Case& c : cases) {
        ABSetup setup;
        setup.samples = c.configured;
        setup.draw = c.draw;
        ABScene scene(setup);
        EXPECT_EQ(scene.ab->GetPlayerSample(), c.sample) << c.draw;
        // The default "-" tells a missing entry from a stored empty one, so the cases without a
        // sample must also have written to the store.
        EXPECT_EQ(scene.store().GetString("VQ_PLAYER_SAMPLE", "-"), c.sample) << c.draw;
    }
}

TEST(ABTestingSamples, CurrentNamesAreControlFirstThenTheTrimmedConfiguredOnes) {
    ABSetup setup;
    setup.samples = {"A", " B ", "C"};
    setup.version = 3;
    ABScene scene(setup);
    EXPECT_EQ(scene.ab->GetABSamples(), (std::vector<std::string>{"3-control", "3-A", "3-B", "3-C"}));
    // Three configured names plus control make four samples, each with a share of 1/4.
    EXPECT_FLOAT_EQ(scene.ab->GetABPercent(), 0.25f);
    EXPECT_EQ(scene.ab->ConvertSample(" B ", true), "B");
}

TEST(ABTestingSamples, WithoutConfiguredSamplesThePlayerHasNone) {
    ABSetup setup;
    setup.samples = {};
    ABScene scene(setup);
    EXPECT_TRUE(scene.ab->GetABSamples().empty());
    EXPECT_EQ(scene.ab->GetABPercent(), 0.0f);
    EXPECT_EQ(scene.ab->GetPlayerSample(), "");
    // An empty sample still counts as assigned: the player has been through the draw and got
    // nothing.
    EXPECT_TRUE(scene.ab->IsSample());
    EXPECT_FALSE(scene.ab->IsPlayerSample("control"));
}

TEST(ABTestingSamples, DrawsFromTheEngineRandomAreSharedEvenlyAndRepeatWithTheSeed) {
    // One hub per run: each scene is gone before the next starts.
    auto drawMany = [](uint64_t seed) {
        ABSetup setup;
        setup.seed = seed;
        ABScene scene(setup);
        std::vector<std::string> sequence;
        for (int i = 0; i < 2000; ++i) {
            // Removing the stored sample makes each round start like a player who has none, while
            // the random sequence carries on.
            scene.ab->SetSample(std::nullopt);
            scene.ab->GenerateSample();
            sequence.push_back(scene.ab->GetSample());
        }
        return sequence;
    };
    const std::vector<std::string> first = drawMany(7);
    const auto control = std::count(first.begin(), first.end(), "1-control");
    const auto other = std::count(first.begin(), first.end(), "1-ResourceFamilies");
    EXPECT_EQ(control + other, 2000);
    // The tolerance allows 900 to 1100 controls out of 2000. The standard deviation of a fair draw
    // is about 22, so a fair generator stays well inside it.
    EXPECT_NEAR(static_cast<double>(control) / 2000.0, 0.5, 0.05);
    EXPECT_EQ(drawMany(7), first);
    EXPECT_NE(drawMany(8), first);
}

TEST(ABTestingSamples, ThePlayerKeepsTheFirstSampleAcrossLaunchesAndConfigurations) {
    engine::test::TempDirectory folder;
    ABSetup first;
    first.storeFile = folder.Path() / "store.db";
    first.draw = 0.9f;
    std::string drawn;
    {
        // The block ends the first launch, and with it the engine using the store file, before the
        // second launch opens the same file.
        ABScene scene(first);
        drawn = scene.ab->GetPlayerSample();
    }
    ASSERT_EQ(drawn, "1-ResourceFamilies");
    ABSetup later = first;
    later.samples = {"Other", "Another"};
    // A fresh draw of 0 would give control from the new list, so getting the old name back proves
    // that it came from the store, even though it is no longer configured.
    later.draw = 0.0f;
    ABScene scene(later);
    EXPECT_EQ(scene.ab->GetPlayerSample(), drawn);
    EXPECT_TRUE(scene.ab->IsPlayerSample("ResourceFamilies"));
    EXPECT_FALSE(scene.ab->IsPlayerSample("control"));
}

TEST(ABTestingSamples, AForcedSampleAppliesToDeveloperBuildsInMemoryOnly) {
    for (engine::BuildKind build : {engine::BuildKind::Developer, engine::BuildKind::Release}) {
        ABSetup setup;
        // The spaces check that a forced name is trimmed like the configured ones; the draw of 0.1
        // would otherwise give control.
        setup.forced = " Forced ";
        setup.draw = 0.1f;
        setup.build = build;
        ABScene scene(setup);
        const bool developer = build == engine::BuildKind::Developer;
        EXPECT_EQ(scene.ab->GetPlayerSample(), developer ? "1-Forced" : "1-control");
        EXPECT_EQ(scene.ab->IsPlayerSample("Forced"), developer);
        // GetSample returns the stored draw, which a forced name leaves untouched, so a
        // developer's override does not outlive the run.
        EXPECT_EQ(scene.ab->GetSample(), "1-control");
    }
}

TEST(ABTestingSamples, ContainsMatchesOnlySamplesOfTheCurrentVersion) {
    ABSetup setup;
    setup.draw = 0.9f;
    ABScene scene(setup);
    ASSERT_EQ(scene.ab->GetPlayerSample(), "1-ResourceFamilies");
    EXPECT_TRUE(scene.ab->IsPlayerSampleContains("Resource"));
    EXPECT_FALSE(scene.ab->IsPlayerSampleContains("Shield"));
    // The player's sample still starts with "1-" while the current names now start with "2-", so
    // the same question gets a different answer. Unlike IsPlayerSample, this check is worked out
    // again on each of these calls.
    scene.config().ABVersion = 2;
    EXPECT_FALSE(scene.ab->IsPlayerSampleContains("Resource"));
}

TEST(ABTestingSamples, AnAnswerIsKeptOnceGiven) {
    ABSetup setup;
    setup.draw = 0.9f;
    ABScene scene(setup);
    ASSERT_TRUE(scene.ab->IsPlayerSample("ResourceFamilies"));
    // A new version would no longer match; the memo answers as before.
    scene.config().ABVersion = 2;
    EXPECT_TRUE(scene.ab->IsPlayerSample("ResourceFamilies"));
    EXPECT_FALSE(scene.ab->IsPlayerSample("control"));
}

TEST(ABTestingStore, AnEmptySampleIsStoredAndNoSampleDeletesTheEntry) {
    ABSetup setup;
    ABScene scene(setup);
    // An empty string is a value of its own here, distinct from nullopt, which removes the key.
    scene.ab->SetSample("");
    EXPECT_TRUE(scene.ab->IsSample());
    EXPECT_EQ(scene.ab->GetSample(), "");
    scene.ab->SetSample(std::nullopt);
    EXPECT_FALSE(scene.ab->IsSample());
    EXPECT_FALSE(scene.store().HasKey("VQ_PLAYER_SAMPLE"));
}

TEST(ABTestingStart, TheSampleIsLoggedBeforeTheFirstFrameUnlessAReleaseBuild) {
    for (engine::BuildKind build : {engine::BuildKind::Developer, engine::BuildKind::Release}) {
        // Created before the scene, so messages from building the hub and from the first frame are
        // both captured.
        engine::LogCapture log;
        ABSetup setup;
        setup.draw = 0.2f;
        setup.build = build;
        ABScene scene(setup);
        // Building the hub draws nothing; the step below runs the start-up that logs, and thereby
        // draws, the sample. The draw of 0.2 lies in control's half.
        EXPECT_FALSE(scene.ab->IsSample());
        scene.engine.Step(0.02f);
        const bool developer = build == engine::BuildKind::Developer;
        EXPECT_EQ(log.Contains(engine::LogLevel::Info, "[AB Testing] : 1-control"), developer);
        // The log draws the sample on a first run; without it the first use does.
        EXPECT_EQ(scene.ab->IsSample(), developer);
    }
}
