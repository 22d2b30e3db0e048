/*
 * Checks which sounds the main scene starts, using an audio backend that records requests instead
 * of playing them. The fixture loads the scene, and its helpers cause a merge, a hit, a finished
 * fight or a settings switch, stepping the engine so the sounds can start and run out. The tests
 * then read the number of starts of a clip, or the voices playing now. Start counts add up over a
 * whole test, so the order of the helper calls matters to the expected numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "combat/Entity/EntityDamageable.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/Game.h"
#include "merge/Audio/GameSounds.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Objects/MergeGridObjectMergeable.h"
#include "services/Hub/VQManager.h"
#include "services/Settings/SettingManager.h"
#include "tests/app/RunVelquin.h"
#include "tests/support/Frames.h"

using namespace Velquin;

namespace {

constexpr float kDt = 0.02f;

// The shipped main scene on the silent audio backend: what the player would hear is what the
// backend was asked to start.
class MainSceneSound : public ::testing::Test {
protected:
    // A constructor cannot use fatal assertions, so a failed load is recorded with ADD_FAILURE.
    // The scene gets one step before the game is looked up.
    MainSceneSound() {
        if (!velquin::test::LoadMainScene(engine)) ADD_FAILURE() << "no main scene";
        engine.Step(kDt);
        game = VQBehaviour::GAME.get();
    }
    engine::SilentAudioBackend& audio() { return *engine.GetSystem<engine::AudioSystem>().silentBackend(); }
    // Counts starts since the engine was made and is not reset between helpers, so expectations
    // are running totals.
    size_t Started(const char* clip) {
        const auto& names = audio().started();
        return static_cast<size_t>(std::count(names.begin(), names.end(), clip));
    }
    // Two tier-0 items on free cells of the main board, merged into one.
    void Merge() {
        MergeGrid& board = *game->mainMergeGrid;
        auto* a = dynamic_cast<MergeGridObjectMergeable*>(board.Add(MergeFamily::Resource, 0));
        auto* b = dynamic_cast<MergeGridObjectMergeable*>(board.Add(MergeFamily::Resource, 0));
        // The casts give null for a missing or unmergeable object, so both cases stop here.
        ASSERT_TRUE(a && b);
        a->MergeWith(b);
        Run(0.5f);
    }
    // One fighter hits another (made here, so the test needs no fighters from the scene); the pitch
    // of the hit sound then heard, 0 when none is.
    float Hit(bool playerIsHit) {
        EntityDamageable* target = nullptr;
        EntityDamageable* damager = nullptr;
        engine.CreateInBatch([&] {
            target = engine.CreateGameObject("Target")->AddComponent<EntityDamageable>();
            target->isPlayer = playerIsHit;
            target->stats.baseMaxHealthPoint = 100;
            damager = engine.CreateGameObject("Damager")->AddComponent<EntityDamageable>();
            damager->stats.baseAttackPower = 5.0f;
        });
        target->SetCurrentHealthPoint(100);
        target->TakeDamage(1.0f, damager, false, 0.0f);
        engine.Destroy(target->gameObject());
        engine.Destroy(damager->gameObject());
        engine.Step(kDt);
        // The last voice is taken as this hit's. That holds because the run at the end lets the
        // sound finish before another call.
        const std::vector<const engine::SilentAudioBackend::Voice*> heard = audio().Playing(GameSounds::kHit);
        const float pitch = heard.empty() ? 0.0f : heard.back()->state.pitch;
        // Let it end before the next one.
        Run(0.5f);
        return pitch;
    }
    // A fight that ends, then home again.
    void Fight(bool win) {
        // The states go Playing, then won or lost, then Home. Every fight thus passes through the
        // return home, which the music checks rely on.
        game->SetState(Game::States::Playing);
        engine.Step(kDt);
        win ? game->Win() : game->Lose();
        Run(0.5f);
        game->SetState(Game::States::Home);
        Run(0.5f);
    }
    void Run(float seconds) { engine::test::StepFor(engine, seconds, kDt); }
    // Taps a toggle of the settings panel, opened from the home menu as a player would.
    void Toggle(engine::Ref<engine::Button> GameUtils::SettingManager::*button) {
        // The button comes as a pointer to member, so one helper serves each switch; it is applied
        // once the panel is found.
        GameUtils::SettingManager* settings = VQBehaviour::VQMANAGER->settingManager().get();
        ASSERT_NE(settings, nullptr);
        settings->Show();
        engine.Step(kDt);
        ASSERT_TRUE(settings->*button);
        (settings->*button)->onClick.Raise();
        engine.Step(kDt);
    }

    engine::Engine engine;
    Game* game = nullptr;
};

}  // namespace

TEST_F(MainSceneSound, HomePlaysTheMusicLoopAndMergesHitsWinsAndLossesSound) {
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->state(), Game::States::Home);
    ASSERT_TRUE(audio().IsPlaying(GameSounds::kHomeMusic));
    // Taking the front voice relies on the assertion above that the music is playing.
    EXPECT_TRUE(audio().Playing(GameSounds::kHomeMusic).front()->state.loop);

    Merge();
    EXPECT_EQ(Started(GameSounds::kMerge), 1u);

    Hit(false);
    Hit(true);
    // Enemy and player share one clip, so the two hits add up to two starts.
    ASSERT_EQ(Started(GameSounds::kHit), 2u);

    Fight(true);
    EXPECT_EQ(Started(GameSounds::kWin), 1u);
    EXPECT_EQ(Started(GameSounds::kLose), 0u);
    Fight(false);
    EXPECT_EQ(Started(GameSounds::kLose), 1u);
    EXPECT_EQ(Started(GameSounds::kWin), 1u);
    EXPECT_TRUE(audio().IsPlaying(GameSounds::kHomeMusic)) << "home again";
}

TEST_F(MainSceneSound, ThePlayersDinosaurSoundsLowerWhenHit) {
    const float enemyHit = Hit(false);
    const float playerHit = Hit(true);
    EXPECT_FLOAT_EQ(enemyHit, 1.0f);
    // Hit() returns 0 when no sound is heard, so without this line a silent hit would pass as a
    // lower one.
    EXPECT_GT(playerHit, 0.0f);
    EXPECT_LT(playerHit, enemyHit);
}

TEST_F(MainSceneSound, TheSettingsPanelsSwitchesSilenceEffectsAndMusic) {
    Toggle(&GameUtils::SettingManager::bSoundEffect);
    Merge();
    Hit(false);
    Fight(true);
    Fight(false);
    // All four effects have been provoked by now; a count of zero would prove nothing otherwise.
    for (const char* effect : {GameSounds::kMerge, GameSounds::kHit, GameSounds::kWin, GameSounds::kLose})
        EXPECT_EQ(Started(effect), 0u) << effect;
    EXPECT_TRUE(audio().IsPlaying(GameSounds::kHomeMusic)) << "the music has its own switch";

    Toggle(&GameUtils::SettingManager::bSoundMusic);
    EXPECT_FALSE(audio().IsPlaying(GameSounds::kHomeMusic));
    // The fight ends at home, where the music would otherwise be heard again.
    Fight(true);
    EXPECT_FALSE(audio().IsPlaying(GameSounds::kHomeMusic)) << "a return home keeps it off";

    // The switches flip their state, so a second press undoes the first.
    Toggle(&GameUtils::SettingManager::bSoundMusic);
    Toggle(&GameUtils::SettingManager::bSoundEffect);
    EXPECT_TRUE(audio().IsPlaying(GameSounds::kHomeMusic)) << "switched on again, it resumes";
    Merge();
    // One, not two: the merge made while effects were off was not recorded as a start and is not
    // made up for later.
    EXPECT_EQ(Started(GameSounds::kMerge), 1u);
}
