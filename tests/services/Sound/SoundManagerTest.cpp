/*
 * Drives a sound manager inside a test scene and checks what comes out. Requests go to the
 * manager, the engine is stepped in frames of 0.02 s, and the result is read from the scene's
 * audio, from the source objects in the scene tree or from captured log lines. A play request can
 * be turned away by the config's offer, by the player's stored switch or, for effects, by a repeat
 * that comes too soon. A second fixture puts an ads manager next to the sound manager to check how
 * full-screen ads and the music switch work together.
 */
#include "services/Sound/SoundManager.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "sdk/ads/LocalAdMediation.h"
#include "services/Ads/AdsManager.h"
#include "services/Sound/SoundResourcesManager.h"
#include "tests/services/Hub/ManagerScene.h"

using namespace Velquin::GameUtils;
using namespace Velquin::GameUtils::test;

namespace {

// A scene with the sound manager under the hub.
struct SoundRig {
    explicit SoundRig(std::shared_ptr<VQConfig> config = OfferedConfig())
        : scene([this](ManagerScene& s) { sound = s.Add<SoundManager>("Sound"); }, std::move(config)) {}

    // Counts starts, not current playback, so a clip that has since ended or been restarted still
    // adds to the total.
    size_t Started(const std::string& clip) {
        size_t n = 0;
        for (const std::string& name : scene.audio().started()) n += name == clip;
        return n;
    }
    bool Playing(const std::string& clip) { return scene.audio().IsPlaying(clip); }
    // Finds the player by its object name among the manager's direct children. Null means no music
    // request has created it yet. The child list keeps ownership of the returned object.
    engine::GameObject* MusicPlayer() const {
        for (const auto& child : sound->gameObject()->children())
            if (child->name() == "AudioSourceMusics") return child.get();
        return nullptr;
    }

    // Must stay declared before scene: the callback assigns it while scene is being constructed,
    // and an initializer running after that would set it back to null.
    SoundManager* sound = nullptr;
    ManagerScene scene;
};

// Gives every TEST_F a fresh rig whose members can be used directly. Tests that need their own
// config or a new rig per row use plain TEST and build a SoundRig themselves.
class SoundTest : public ::testing::Test, public SoundRig {};

}  // namespace

TEST_F(SoundTest, TheLoaderChildHoldsTheShippedEffectAndMusicClipsByName) {
    auto* loader = sound->gameObject()->GetComponentInChildren<SoundResourcesManager>();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->gameObject()->name(), "SoundResourcesManager");
    for (const char* name : {"Click", "Hit", "Lose", "Merge", "Pop", "Reward", "Whoosh", "Win"}) {
        // The fatal check leaves the test before the next two lines would dereference a null clip.
        ASSERT_NE(sound->GetEffectAudioClip(name), nullptr) << name;
        EXPECT_EQ(sound->GetEffectAudioClip(name)->name, name);
        EXPECT_GT(sound->GetEffectAudioClip(name)->length, 0.0f) << name;
    }
    EXPECT_NE(sound->GetMusicAudioClip("MainTheme"), nullptr);
    EXPECT_EQ(sound->GetMusicAudioClip("Pop"), nullptr) << "effects and musics are kept apart";
    EXPECT_EQ(sound->GetEffectAudioClip("MainTheme"), nullptr);
}

// Brackets the repeat interval: a second request after one frame (0.02 s) is dropped, after two
// frames (0.04 s) it plays. The interval belongs to clip name plus key, so "Pop" and "Popb" can
// start in the same frame, each on a source of its own.
TEST(SoundManager, RepeatsOfAnEffectWithinItsIntervalAreIgnoredPerTableKey) {
    struct Case {
        const char* label;
        int framesBetween;  // of 0.02 s
        const char* secondKey;
        size_t starts;
        size_t sources;
    };
    const Case cases[] = {
        {"0.02 s apart, same key", 1, "", 1, 1},
        {"0.04 s apart, same key", 2, "", 2, 1},
        {"same frame, another key", 0, "b", 2, 2},
    };
    for (const Case& c : cases) {
        SoundRig rig;
        rig.scene.Run(0.1f);
        rig.sound->PlayEffect("Pop");
        rig.scene.Run(kDt * static_cast<float>(c.framesBetween));
        // A string as third argument is the key; in other tests a number in that place is the
        // pitch. The empty key of the first two rows leaves the table key as plain "Pop", the same
        // as the first request.
        rig.sound->PlayEffect("Pop", 1.0f, c.secondKey);
        EXPECT_EQ(rig.Started("Pop"), c.starts) << c.label;
        // The second row expects two starts but one source, because a repeat under the same key
        // reuses the source already made for it.
        EXPECT_EQ(rig.sound->gameObject()->GetComponentsInChildren<engine::AudioSource>().size(), c.sources)
            << c.label;
    }
}

TEST_F(SoundTest, AnEffectGetsItsVolumePitchAndANamedSourceObject) {
    sound->PlayEffect("Hit", 0.4f, 1.5f, "x");
    // Lookups take the clip name and key joined, here "Hit" + "x", whereas the object is named
    // after the clip alone.
    engine::AudioSource* source = sound->GetEffectAudioSource("Hitx");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->gameObject()->name(), "AudioSourceEffects-Hit");
    EXPECT_EQ(source->gameObject()->parent(), sound->gameObject());
    EXPECT_FLOAT_EQ(source->volume(), 0.4f);
    EXPECT_FLOAT_EQ(source->pitch(), 1.5f);
    EXPECT_FLOAT_EQ(source->spatialBlend(), 0.0f) << "plain unless a parent is given";
    scene.engine.Step(kDt);
    EXPECT_TRUE(Playing("Hit"));
}

// Covers all four combinations of the two conditions, and only offered together with switched on
// may play. A failure prints both flags as digits, so "10" means offered but switched off.
TEST(SoundManager, EffectsAndMusicFollowTheOfferAndThePlayersSwitch) {
    struct Case {
        bool offered;
        bool switchedOn;
    };
    const Case cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const Case& c : cases) {
        auto config = OfferedConfig();
        config->SoundEffect = c.offered;
        config->SoundMusic = c.offered;
        SoundRig rig(config);
        rig.scene.data->SetSoundEffect(c.switchedOn);
        rig.scene.data->SetSoundMusic(c.switchedOn);
        // Created after the rig, so anything logged while the scene is set up does not count
        // towards the expected zero entries.
        engine::LogCapture log;
        rig.sound->PlayEffect("Pop");
        rig.sound->PlayMusic("MainTheme");
        rig.scene.engine.Step(kDt);
        const bool expected = c.offered && c.switchedOn;
        EXPECT_EQ(rig.Playing("Pop"), expected) << c.offered << c.switchedOn;
        EXPECT_EQ(rig.Playing("MainTheme"), expected) << c.offered << c.switchedOn;
        EXPECT_EQ(log.entries().size(), 0u) << "ignored silently";
    }
}

TEST_F(SoundTest, UnknownNamesAreLoggedAndPlayNothing) {
    // Started before the two bad requests, which makes it the single start counted at the end and
    // shows that an unknown music name does not interrupt the current track.
    sound->PlayMusic("MainTheme");
    engine::LogCapture log;
    sound->PlayEffect("Nope");
    sound->PlayMusic("Silence");
    scene.engine.Step(kDt);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[SOUNDMANAGER] EFFECT NOT FOUND Nope"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[SOUNDMANAGER] MUSIC NOT FOUND Silence"));
    EXPECT_TRUE(Playing("MainTheme")) << "the music player stays as it was";
    EXPECT_EQ(scene.audio().started().size(), 1u);
}

TEST_F(SoundTest, APositionedLoopingEffectFollowsItsObjectFadesWithDistanceAndPausesByKey) {
    engine::GameObject* ears = scene.engine.CreateGameObject("Ears");
    ears->AddComponent<engine::AudioListener>();
    engine::GameObject* dino = scene.engine.CreateGameObject("Dino");
    dino->transform()->SetPosition({30.0f, 0.0f, 0.0f});
    // The transform becomes the source's parent and 25 its maximum distance. The key "-dino" makes
    // the table key "Whoosh-dino", which the pause, resume and stop calls below must use.
    sound->PlayEffect("Whoosh", 1.0f, 1.0f, dino->transform(), 25.0f, true, "-dino");

    engine::AudioSource* source = sound->GetEffectAudioSource("Whoosh-dino");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->gameObject()->parent(), dino);
    EXPECT_FLOAT_EQ(source->spatialBlend(), 1.0f);
    EXPECT_FLOAT_EQ(source->maxDistance(), 25.0f);
    EXPECT_EQ(source->rolloffMode(), engine::AudioRolloffMode::Custom);
    EXPECT_TRUE(source->loop());
    scene.engine.Step(kDt);
    ASSERT_EQ(scene.audio().Playing("Whoosh").size(), 1u);
    EXPECT_FLOAT_EQ(scene.audio().Playing("Whoosh")[0]->state.gain, 0.0f) << "beyond the maximum distance";

    // At distance 5 of 25 the expected gain is 1 - 5/25 = 0.8, whereas the earlier distance of 30
    // lies past the maximum and gives 0. Only the parent is moved; the source follows as its
    // child.
    dino->transform()->SetPosition({5.0f, 0.0f, 0.0f});
    scene.engine.Step(kDt);
    EXPECT_EQ(source->transform()->position(), dino->transform()->position());
    EXPECT_NEAR(scene.audio().Playing("Whoosh")[0]->state.gain, 0.8f, 1e-4f);

    sound->PauseEffect("Whoosh-dino");
    scene.engine.Step(kDt);
    EXPECT_FALSE(Playing("Whoosh"));
    sound->UnPauseEffect("Whoosh-dino");
    scene.engine.Step(kDt);
    EXPECT_TRUE(Playing("Whoosh"));
    sound->StopEffect("Whoosh-dino");
    scene.engine.Step(kDt);
    EXPECT_FALSE(Playing("Whoosh"));
}

TEST_F(SoundTest, AnEffectWhoseObjectWasDestroyedPlaysAgainOnANewSource) {
    engine::GameObject* enemy = scene.engine.CreateGameObject("Enemy");
    sound->PlayEffect("Hit", 1.0f, 1.0f, enemy->transform(), 10.0f);
    scene.engine.Destroy(enemy);
    // Gives the destruction time to take effect and also outlasts the repeat interval. Both
    // requests use the table key "Hit", so without the wait the second could be dropped as a
    // repeat.
    scene.Run(0.1f);
    ASSERT_EQ(sound->GetEffectAudioSource("Hit"), nullptr) << "the source went with its parent";
    sound->PlayEffect("Hit");
    engine::AudioSource* source = sound->GetEffectAudioSource("Hit");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->gameObject()->parent(), sound->gameObject());
    EXPECT_EQ(Started("Hit"), 2u);
}

// The operations treat a bad key differently: pausing and resuming ignore a key never played,
// while stopping it or asking for its source logs an error. Pausing a known effect that does not
// loop is an error too.
TEST_F(SoundTest, PausingStoppingOrAskingForAnEffectThatCannotBeLogsWithItsKey) {
    sound->PlayEffect("Click");
    scene.engine.Step(kDt);
    engine::LogCapture log;
    sound->PauseEffect("Click");
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "[SOUNDMANAGER] EFFECT NOT FOUND OR NOT LOOPING Click"));
    EXPECT_TRUE(Playing("Click")) << "a one-shot is left alone";
    log.Clear();
    sound->PauseEffect("Never");
    sound->UnPauseEffect("Never");
    EXPECT_TRUE(log.entries().empty()) << "a key never played is ignored";
    sound->StopEffect("Never");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[SOUNDMANAGER] EFFECT NOT FOUND Never"));
    // StopEffect has just logged the very same text, so without this the check on
    // GetEffectAudioSource would pass on the old entry.
    log.Clear();
    EXPECT_EQ(sound->GetEffectAudioSource("Never"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[SOUNDMANAGER] EFFECT NOT FOUND Never"));
}

TEST_F(SoundTest, MusicLoopsOnItsOwnPlayerAndStopLeavesThePlayerWithoutAClip) {
    EXPECT_EQ(MusicPlayer(), nullptr) << "made by the first request";
    sound->PlayMusic("MainTheme");
    engine::GameObject* player = MusicPlayer();
    ASSERT_NE(player, nullptr);
    auto* source = player->GetComponent<engine::AudioSource>();
    EXPECT_TRUE(source->loop());
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
    EXPECT_EQ(source->group(), engine::AudioGroup::Music);
    scene.Run(0.1f);
    EXPECT_TRUE(Playing("MainTheme"));
    sound->StopMusic();
    scene.engine.Step(kDt);
    EXPECT_FALSE(Playing("MainTheme"));
    EXPECT_EQ(MusicPlayer(), player);
    EXPECT_EQ(source->clip(), nullptr);
    // The player object survives StopMusic but holds no clip, so neither of the two calls that can
    // resume paused music has anything to start.
    sound->UnPauseMusic();
    sound->CheckStartStopMusic();
    scene.engine.Step(kDt);
    EXPECT_FALSE(Playing("MainTheme"));
}

// Changing the stored switch is followed by CheckStartStopMusic, which applies it to the player.
// Switching off pauses the track rather than stopping it, so its position is kept.
TEST_F(SoundTest, TheMusicSwitchPausesAndResumesWhereTheTrackWas) {
    sound->PlayMusic("MainTheme");
    scene.Run(1.0f);
    auto* source = MusicPlayer()->GetComponent<engine::AudioSource>();
    const double before = source->time();
    scene.data->SetSoundMusic(false);
    sound->CheckStartStopMusic();
    scene.Run(1.0f);
    EXPECT_FALSE(Playing("MainTheme"));
    EXPECT_NEAR(source->time(), before, 1e-6);
    sound->UnPauseMusic();
    scene.engine.Step(kDt);
    EXPECT_FALSE(Playing("MainTheme")) << "an ad closing does not restart music switched off";
    scene.data->SetSoundMusic(true);
    sound->CheckStartStopMusic();
    scene.Run(0.5f);
    EXPECT_TRUE(Playing("MainTheme"));
    // With before near 1.0 this expects about 1.5. A restarted track would be near 0.5, and one
    // that ran on during the pause near 2.5, both far outside the tolerance.
    EXPECT_NEAR(source->time(), before + 0.5, 0.05);
}

// A request refused by the switch is forgotten, not queued: turning the switch on later and trying
// both ways to resume finds no player at all.
TEST_F(SoundTest, MusicAskedForWhileSwitchedOffNeverStarts) {
    scene.data->SetSoundMusic(false);
    sound->PlayMusic("MainTheme");
    scene.data->SetSoundMusic(true);
    sound->CheckStartStopMusic();
    sound->UnPauseMusic();
    scene.Run(0.1f);
    EXPECT_EQ(MusicPlayer(), nullptr);
    EXPECT_TRUE(scene.audio().started().empty());
}

namespace {

// The real ads manager on a fast local network, beside the sound manager.
class SoundAroundAds : public ::testing::Test {
protected:
    static std::shared_ptr<VQConfig> Config() {
        auto config = OfferedConfig();
        config->AndroidInterstitial = "test-interstitial";
        config->AndroidRewarded = "test-rewarded";
        return config;
    }
    SoundAroundAds()
        : scene(
              [this](ManagerScene& s) {
                  sdk::LocalAdSettings settings;
                  settings.initDelay = 0.1;
                  settings.loadDelay = 0.1;
                  settings.interstitialRunTime = 1.0;
                  settings.rewardedRunTime = 1.0;
                  mediation = &s.sdks().localAdMediation();
                  // The short delays are set before the ads manager is added, so they are in place
                  // when it begins to use the network.
                  mediation->SetSettings(settings);
                  ads = s.Add<AdsManager>("Ads");
                  sound = s.Add<SoundManager>("Sound");
              },
              Config()) {
        // Initialising and loading take 0.1 s each, so 0.5 s leaves time for an ad to be ready
        // before a test asks for one.
        scene.Run(0.5f);
        sound->PlayMusic("MainTheme");
    }
    // The cap of 500 frames, 10 s at 0.02 s each, keeps an ad that never appears from hanging the
    // run.
    void RunUntilShown() {
        for (int i = 0; i < 500 && !mediation->ShownAd(); ++i) scene.Run(kDt);
    }
    void RunUntilClosed() {
        for (int i = 0; i < 500 && mediation->ShownAd(); ++i) scene.Run(kDt);
    }
    bool MusicPlaying() { return scene.audio().IsPlaying("MainTheme"); }

    // These three are filled in by the callback during scene's construction and so have to be
    // declared ahead of it.
    sdk::LocalAdMediation* mediation = nullptr;
    AdsManager* ads = nullptr;
    SoundManager* sound = nullptr;
    ManagerScene scene;
};

}  // namespace

// The music has to go silent on the request itself, stay silent until the ad appears, and return
// once it closes. The callback only has to have been called; either reward value is accepted.
TEST_F(SoundAroundAds, TheMusicPausesWhileAFullScreenAdIsUpAndResumesAfter) {
    ASSERT_TRUE(MusicPlaying());
    std::optional<bool> rewarded;
    ASSERT_TRUE(ads->ShowRewarded([&](bool r) { rewarded = r; }));
    scene.engine.Step(kDt);
    EXPECT_FALSE(MusicPlaying()) << "paused with the request";
    RunUntilShown();
    EXPECT_FALSE(MusicPlaying());
    RunUntilClosed();
    scene.engine.Step(kDt);
    EXPECT_TRUE(rewarded.has_value());
    EXPECT_TRUE(MusicPlaying());
}

TEST_F(SoundAroundAds, AnAdClosingWhileTheMusicIsSwitchedOffLeavesItPaused) {
    scene.data->SetSoundMusic(false);
    sound->CheckStartStopMusic();
    ASSERT_TRUE(ads->ShowRewarded([](bool) {}));
    RunUntilShown();
    RunUntilClosed();
    scene.engine.Step(kDt);
    EXPECT_FALSE(MusicPlaying());
}

// The second row switches on a different log category, which shows that the lines depend on the
// resource category and not on logging in general.
TEST(SoundResourcesManager, LogsWhatEachFolderLoadedWhenResourceLogsAreOn) {
    struct Case {
        VQLogCategories logs;
        bool logged;
    };
    for (const Case c :
         {Case{VQLogCategories::GUResourceLoad, true}, Case{VQLogCategories::GURequests, false}}) {
        auto config = OfferedConfig();
        config->activeLogs = c.logs;
        // Has to exist before the rig, because the clips are loaded and reported while the rig is
        // being built.
        engine::LogCapture log;
        SoundRig rig(config);
        EXPECT_EQ(log.Contains("[GameUtils - Ressource Loader] [Sounds/Effects] : 8 AudioClip load !"),
                  c.logged);
        EXPECT_EQ(log.Contains("[GameUtils - Ressource Loader] [Sounds/Musics] : 1 AudioClip load !"),
                  c.logged);
    }
}
