/*
 * Checks which haptic presets a vibration manager passes on, using the local haptics' ordered
 * record of what was played. A request plays only if the config offers vibration, the player's
 * switch is on and the interval for its preset and key has run out. That interval is measured in
 * game time, so the tests step the scene to let it pass.
 */
#include "services/Vibration/VibrationManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "sdk/haptics/LocalHaptics.h"
#include "tests/services/Hub/ManagerScene.h"

using namespace Velquin::GameUtils;
using namespace Velquin::GameUtils::test;
using sdk::HapticPreset;

namespace {

struct VibrationRig {
    explicit VibrationRig(std::shared_ptr<VQConfig> config = OfferedConfig())
        : scene([this](ManagerScene& s) { vibration = s.Add<VibrationManager>("Vibration"); },
                std::move(config)) {
        scene.Run(0.1f);
    }
    const std::vector<HapticPreset>& played() { return scene.sdks().localHaptics().played(); }

    // Assigned during scene's construction, so it must be declared first or its initializer would
    // clear it again.
    VibrationManager* vibration = nullptr;
    ManagerScene scene;
};

class VibrationTest : public ::testing::Test, public VibrationRig {};

}  // namespace

TEST_F(VibrationTest, EachOperationPlaysItsPreset) {
    using Op = void (VibrationManager::*)(float, const std::string&);
    const std::pair<Op, HapticPreset> cases[] = {
        {&VibrationManager::Selection, HapticPreset::Selection},
        {&VibrationManager::Success, HapticPreset::Success},
        {&VibrationManager::Warning, HapticPreset::Warning},
        {&VibrationManager::Failure, HapticPreset::Failure},
        {&VibrationManager::LightImpact, HapticPreset::LightImpact},
        {&VibrationManager::MediumImpact, HapticPreset::MediumImpact},
        {&VibrationManager::HeavyImpact, HapticPreset::HeavyImpact},
        {&VibrationManager::RigidImpact, HapticPreset::RigidImpact},
        {&VibrationManager::SoftImpact, HapticPreset::SoftImpact},
    };
    std::vector<HapticPreset> expected;
    // No frame is stepped between the calls, so all nine fall within one another's 0.03 s interval
    // and would be dropped if they shared it.
    for (const auto& [op, preset] : cases) {
        (vibration->*op)(0.03f, "");
        expected.push_back(preset);
    }
    EXPECT_EQ(played(), expected) << "presets of different names do not throttle each other";
}

// The rows sit on both sides of each change of preset: light up to 0.33, medium from 0.34 to 0.66,
// heavy from 0.67.
TEST_F(VibrationTest, SmartImpactPicksThePresetByStrength) {
    const std::pair<float, HapticPreset> cases[] = {
        {0.2f, HapticPreset::LightImpact},   {0.33f, HapticPreset::LightImpact},
        {0.34f, HapticPreset::MediumImpact}, {0.66f, HapticPreset::MediumImpact},
        {0.67f, HapticPreset::HeavyImpact},  {1.0f, HapticPreset::HeavyImpact},
    };
    for (const auto& [impact, preset] : cases) {
        scene.sdks().localHaptics().Clear();
        // Neighbouring rows such as 0.2 and 0.33 play the same preset, so the interval must run
        // out between them or the second would be ignored.
        scene.Run(0.1f);
        vibration->SmartImpact(impact);
        ASSERT_EQ(played().size(), 1u) << impact;
        EXPECT_EQ(played()[0], preset) << impact;
    }
}

TEST_F(VibrationTest, RepeatsWithinTheIntervalAreIgnoredPerOperationAndKey) {
    vibration->LightImpact();
    scene.engine.Step(kDt);
    vibration->LightImpact();
    EXPECT_EQ(played().size(), 1u) << "0.02 s after";
    vibration->LightImpact(0.03f, "other");
    EXPECT_EQ(played().size(), 2u) << "another key";
    scene.engine.Step(kDt);
    // The interval counts from the last impact that played. Had the refused call at 0.02 s
    // restarted it, only 0.02 s would have passed here and this one would be refused too.
    vibration->LightImpact();
    EXPECT_EQ(played().size(), 3u) << "0.04 s after";
    vibration->SmartImpact(0.1f);
    EXPECT_EQ(played().size(), 3u) << "SmartImpact throttles under the preset it plays";
    // This first heavy impact plays and makes the fourth entry. Its 2 s interval still holds 1 s
    // later, so the next call is refused although it asks for no long interval itself.
    vibration->HeavyImpact(2.0f);
    scene.Run(1.0f);
    vibration->HeavyImpact();
    EXPECT_EQ(played().size(), 4u) << "the caller's interval counts";
}

TEST_F(VibrationTest, TheIntervalRunsOnGameTime) {
    vibration->Success(0.5f);
    // With time scale 0 the following second of frames adds no game time, so the 0.5 s interval
    // has not moved on when the second request comes.
    scene.engine.time().SetTimeScale(0.0f);
    scene.Run(1.0f);
    vibration->Success(0.5f);
    EXPECT_EQ(played().size(), 1u);
}

TEST(VibrationManager, PlaysOnlyWhenOfferedAndSwitchedOn) {
    struct Case {
        bool offered;
        bool switchedOn;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        auto config = OfferedConfig();
        config->Vibration = c.offered;
        // A new rig per row means no interval left from an earlier row can hide a vibration.
        VibrationRig rig(config);
        rig.scene.data->SetVibration(c.switchedOn);
        rig.vibration->MediumImpact();
        EXPECT_EQ(rig.played().size(), c.offered && c.switchedOn ? 1u : 0u) << c.offered << c.switchedOn;
    }
}

// Had the refused request started its 5 s interval, the second one, made without any time passing,
// would be dropped and nothing would play.
TEST(VibrationManager, ARequestRefusedByTheSwitchDoesNotStartTheInterval) {
    VibrationRig rig;
    rig.scene.data->SetVibration(false);
    rig.vibration->Warning(5.0f);
    rig.scene.data->SetVibration(true);
    rig.vibration->Warning();
    EXPECT_EQ(rig.played().size(), 1u);
}
