/*
 * Plays clips through audio sources on an engine stepped in 0.1 s frames and inspects the voices
 * held by the silent backend. Sources turn play, pause and stop calls into voices; the system
 * combines volume, mute, group, master and distance into a gain and passes it on with each voice.
 * Starting a sound sets its gain at once, whereas later changes to settings or positions are
 * checked after a further step. The last tests replace the backend and play without a clip.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "tests/support/Frames.h"

using namespace engine;

namespace {

constexpr float kDt = 0.1f;

// A name and a length are enough, as the silent backend is asked only about time and state; no
// samples are filled in.
AudioClipHandle MakeClip(const std::string& name, float length) {
    auto clip = std::make_shared<AudioClipData>();
    clip->name = name;
    clip->length = length;
    return clip;
}

class AudioTest : public ::testing::Test {
protected:
    Engine engine;
    // The declaration order matters: this reference needs the engine above it, and the backend
    // reference below needs this one.
    AudioSystem& audio = engine.GetSystem<AudioSystem>();
    SilentAudioBackend& silent = *audio.silentBackend();
    AudioClipHandle pop = MakeClip("Pop", 1.0f);
    AudioClipHandle music = MakeClip("Theme", 2.0f);

    AudioSource* MakeSource(const std::string& name, AudioClipHandle clip = nullptr) {
        AudioSource* source = engine.CreateGameObject(name)->AddComponent<AudioSource>();
        source->SetPlayOnAwake(false);
        // Set after play-on-awake is turned off, so nothing sounds until a test asks for it.
        source->SetClip(std::move(clip));
        return source;
    }
    void Run(double seconds) { engine::test::StepFor(engine, seconds, kDt); }
    // The gain the backend was last given for the one voice of that clip.
    float GainOf(const std::string& clipName) {
        auto playing = silent.Playing(clipName);
        EXPECT_EQ(playing.size(), 1u) << clipName;
        // -1 is no gain a test expects, so a missing voice fails the comparison instead of reading
        // an empty list.
        return playing.empty() ? -1.0f : playing[0]->state.gain;
    }
};

TEST_F(AudioTest, OneShotClipPlaysOnRealTimeAndEndsAtItsLength) {
    AudioSource* source = MakeSource("s", pop);
    // Game time stands still for the whole test, so the progress seen below can come only from
    // real time.
    engine.time().SetTimeScale(0.0f);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(silent.IsPlaying("Pop"));
    Run(0.5);
    EXPECT_NEAR(source->time(), 0.5, 1e-5);
    Run(0.4);
    EXPECT_TRUE(source->isPlaying());
    // 0.5 + 0.4 + 0.1 reaches the clip's full 1 s, where the voice is removed from both the
    // backend and the system.
    Run(0.1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(silent.voices().empty());
    EXPECT_EQ(audio.VoiceCount(), 0u);
}

TEST_F(AudioTest, LoopingClipWrapsAndPlaysUntilStopped) {
    AudioSource* source = MakeSource("music", music);
    source->SetLoop(true);
    source->Play();
    // Two full rounds of the 2 s clip and a quarter of a third: 4.5 - 4 = 0.5.
    Run(4.5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5, 1e-4);
    ASSERT_EQ(silent.Playing("Theme").size(), 1u);
    EXPECT_TRUE(silent.Playing("Theme")[0]->state.loop);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(silent.IsPlaying("Theme"));
}

TEST_F(AudioTest, PauseHoldsTheClipWhereItWasAndUnPauseGoesOn) {
    AudioSource* source = MakeSource("music", music);
    source->SetLoop(true);
    source->Play();
    Run(0.5);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(silent.IsPlaying("Theme"));
    EXPECT_EQ(silent.voices().size(), 1u) << "paused, not stopped";
    // Longer than the clip itself, so a position still moving would show up even with looping.
    Run(3.0);
    EXPECT_NEAR(source->time(), 0.5, 1e-5);
    source->UnPause();
    Run(0.3);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.8, 1e-5);
    // Playing again replaces the running voice, so there is still one voice and not two.
    source->Play();
    EXPECT_EQ(source->time(), 0.0) << "Play starts over";
    EXPECT_EQ(silent.voices().size(), 1u);
}

TEST_F(AudioTest, OneShotsOverlapAndStopEndsThemAll) {
    // The source has no clip; each one-shot brings its own and gets its own voice.
    AudioSource* source = MakeSource("fx");
    source->PlayOneShot(pop);
    Run(0.2);
    source->PlayOneShot(pop, 0.5f);
    EXPECT_EQ(silent.Playing("Pop").size(), 2u);
    EXPECT_TRUE(source->isPlaying());
    // The first one-shot has now had 0.2 + 0.8 = 1 s and is over, while the second is only 0.8 s
    // in.
    Run(0.8);
    EXPECT_EQ(silent.Playing("Pop").size(), 1u) << "the first ended at its length";
    source->Stop();
    EXPECT_TRUE(silent.voices().empty());
}

TEST_F(AudioTest, GainFollowsVolumeMuteGroupAndMaster) {
    AudioSource* source = MakeSource("music", music);
    source->SetGroup(AudioGroup::Music);
    source->SetLoop(true);
    source->SetVolume(0.5f);
    source->Play();
    EXPECT_FLOAT_EQ(GainOf("Theme"), 0.5f);
    audio.SetGroupVolume(AudioGroup::Music, 0.5f);
    // Silences a group this source is not in, which must not affect the music.
    audio.SetGroupVolume(AudioGroup::Effects, 0.0f);
    audio.SetMasterVolume(0.8f);
    // New volumes reach a playing voice in the step: 0.5 source * 0.5 group * 0.8 master = 0.2.
    engine.Step(kDt);
    EXPECT_FLOAT_EQ(GainOf("Theme"), 0.2f);
    source->SetMute(true);
    engine.Step(kDt);
    EXPECT_FLOAT_EQ(GainOf("Theme"), 0.0f);
    EXPECT_TRUE(source->isPlaying()) << "a muted source still plays";
}

TEST_F(AudioTest, DistanceGainOfEachRolloff) {
    AudioSource* source = MakeSource("s");
    // Custom, before a curve is set, falls evenly to 0 at the maximum: 1 - 5/10 = 0.5. Linear
    // falls between the two distances: (11 - 6) / (11 - 1) = 0.5. Logarithmic is minimum over
    // distance, 1/4 = 0.25, and stops falling at the maximum, so 20 counts as 10 and gives 2/10 =
    // 0.2.
    const struct {
        AudioRolloffMode mode;
        float minDistance, maxDistance, distance, gain;
    } cases[] = {
        {AudioRolloffMode::Custom, 1, 10, 0, 1.0f},
        {AudioRolloffMode::Custom, 1, 10, 5, 0.5f},
        {AudioRolloffMode::Custom, 1, 10, 10, 0.0f},
        {AudioRolloffMode::Custom, 1, 10, 15, 0.0f},
        {AudioRolloffMode::Linear, 1, 11, 0.5f, 1.0f},
        {AudioRolloffMode::Linear, 1, 11, 6, 0.5f},
        {AudioRolloffMode::Linear, 1, 11, 20, 0.0f},
        {AudioRolloffMode::Logarithmic, 1, 500, 0.5f, 1.0f},
        {AudioRolloffMode::Logarithmic, 1, 500, 4, 0.25f},
        {AudioRolloffMode::Logarithmic, 2, 10, 20, 0.2f},
    };
    for (const auto& c : cases) {
        source->SetRolloffMode(c.mode);
        source->SetMinDistance(c.minDistance);
        source->SetMaxDistance(c.maxDistance);
        EXPECT_NEAR(source->DistanceGain(c.distance), c.gain, 1e-5)
            << static_cast<int>(c.mode) << " at " << c.distance;
    }
    source->SetRolloffMode(AudioRolloffMode::Custom);
    source->SetMaxDistance(10);
    // Points are distance as a share of the maximum, then gain, given out of order on purpose. At
    // 2.5 of 10 the share is 0.25, halfway from 1 to 0.8, so 0.9; at 0.75 it is halfway from 0.8
    // to 0, so 0.4.
    source->SetCustomRolloffCurve({{1.0f, 0.0f}, {0.0f, 1.0f}, {0.5f, 0.8f}});
    EXPECT_NEAR(source->DistanceGain(2.5f), 0.9f, 1e-5) << "the curve is sorted by distance";
    EXPECT_NEAR(source->DistanceGain(7.5f), 0.4f, 1e-5);
}

TEST_F(AudioTest, PositionedSourceFadesWithItsDistanceToTheListenerAsItMoves) {
    engine.CreateGameObject("camera")->AddComponent<AudioListener>();
    AudioSource* source = MakeSource("moving", music);
    source->SetLoop(true);
    source->SetSpatialBlend(1.0f);
    source->SetRolloffMode(AudioRolloffMode::Custom);
    source->SetMaxDistance(10.0f);
    // The listener stays at the origin, so the distance is 5 of 10 and the gain 0.5.
    source->transform()->SetPosition({5.0f, 0.0f, 0.0f});
    source->Play();
    EXPECT_FLOAT_EQ(GainOf("Theme"), 0.5f);
    EXPECT_FLOAT_EQ(silent.Playing("Theme")[0]->state.pan, 1.0f) << "to the listener's right";
    // Two units away along z, with no offset to either side: the gain is 1 - 2/10 = 0.8 and the
    // pan returns to the centre.
    source->transform()->SetPosition({0.0f, 0.0f, -2.0f});
    engine.Step(kDt);
    EXPECT_FLOAT_EQ(GainOf("Theme"), 0.8f);
    EXPECT_NEAR(silent.Playing("Theme")[0]->state.pan, 0.0f, 1e-6);
    source->transform()->SetPosition({-12.0f, 0.0f, 0.0f});
    engine.Step(kDt);
    EXPECT_FLOAT_EQ(GainOf("Theme"), 0.0f);
    EXPECT_TRUE(source->isPlaying()) << "out of reach, still playing";
}

TEST_F(AudioTest, WithoutAListenerPositionedSoundsAreSilentAndPlainOnesAreNot) {
    AudioSource* positioned = MakeSource("p", pop);
    // A full spatial blend makes the gain depend on a listener, and none exists here. The plain
    // source keeps its default blend and is heard in full.
    positioned->SetSpatialBlend(1.0f);
    AudioSource* plain = MakeSource("q", music);
    positioned->Play();
    plain->Play();
    EXPECT_FLOAT_EQ(GainOf("Pop"), 0.0f);
    EXPECT_FLOAT_EQ(GainOf("Theme"), 1.0f);
}

TEST_F(AudioTest, TheMostRecentlyEnabledListenerHears) {
    GameObject* near = engine.CreateGameObject("near");
    near->AddComponent<AudioListener>();
    GameObject* far = engine.CreateGameObject("far");
    far->transform()->SetPosition({10.0f, 0.0f, 0.0f});
    far->AddComponent<AudioListener>();
    AudioSource* source = MakeSource("s", music);
    source->SetSpatialBlend(1.0f);
    source->SetRolloffMode(AudioRolloffMode::Linear);
    // With a range of 0 to 20, the source at the origin is 10 from the far listener, giving 0.5,
    // and 0 from the near one, giving 1.
    source->SetMinDistance(0.0f);
    source->SetMaxDistance(20.0f);
    source->Play();
    EXPECT_FLOAT_EQ(GainOf("Theme"), 0.5f);
    // Hearing passes back to the listener that is still active.
    far->SetActive(false);
    engine.Step(kDt);
    EXPECT_FLOAT_EQ(GainOf("Theme"), 1.0f);
}

TEST_F(AudioTest, DeactivatedOrDestroyedSourcesFallSilent) {
    AudioSource* a = MakeSource("a", music);
    AudioSource* b = MakeSource("b", pop);
    a->SetLoop(true);
    a->Play();
    b->Play();
    // Silences the source immediately, without a step; the destroyed one below is checked after a
    // step.
    a->gameObject()->SetActive(false);
    EXPECT_FALSE(silent.IsPlaying("Theme"));
    a->Play();
    EXPECT_FALSE(silent.IsPlaying("Theme")) << "an inactive source does not play";
    engine.Destroy(b->gameObject());
    engine.Step(kDt);
    // Also shows that the deactivated source's voice was stopped and not merely paused.
    EXPECT_TRUE(silent.voices().empty());
}

TEST_F(AudioTest, PlayOnAwakeStartsTheClipWhenEnabledAndCloneTakesSettingsNotVoices) {
    GameObject* prefab = engine.CreateGameObject("prefab");
    // Kept inactive while it is set up, so that activation is the moment the clip starts.
    prefab->SetActive(false);
    AudioSource* source = prefab->AddComponent<AudioSource>();
    source->SetClip(music);
    source->SetLoop(true);
    source->SetVolume(0.3f);
    EXPECT_FALSE(silent.IsPlaying("Theme"));
    prefab->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    GameObject* copy = engine.Instantiate(*prefab);
    AudioSource* cloned = copy->GetComponent<AudioSource>();
    EXPECT_FLOAT_EQ(cloned->volume(), 0.3f);
    EXPECT_TRUE(cloned->loop());
    EXPECT_EQ(silent.Playing("Theme").size(), 2u) << "the clone plays on awake too, on its own voice";
    // Stopping the original must leave the clone's voice running.
    source->Stop();
    EXPECT_TRUE(cloned->isPlaying());
}

TEST_F(AudioTest, PausedAudioHoldsEveryVoice) {
    AudioSource* source = MakeSource("s", music);
    source->Play();
    Run(0.5);
    audio.SetPaused(true);
    EXPECT_FALSE(silent.IsPlaying("Theme"));
    // Longer than the 2 s clip, which would have ended had the pause not held it.
    Run(5.0);
    EXPECT_NEAR(source->time(), 0.5, 1e-5);
    audio.SetPaused(false);
    EXPECT_TRUE(silent.IsPlaying("Theme"));
}

// Refuses to initialise, which is what makes the system fall back; the other operations only
// satisfy the interface.
class FailingBackend : public AudioBackend {
public:
    bool Init() override { return false; }
    void Shutdown() override {}
    void Start(VoiceId, const AudioClipHandle&, const VoiceState&, double) override {}
    void Update(VoiceId, const VoiceState&) override {}
    void SetPaused(VoiceId, bool) override {}
    void Stop(VoiceId) override {}
};

TEST_F(AudioTest, BackendThatCannotStartFallsBackToSilence) {
    LogCapture log;
    audio.SetBackend(std::make_unique<FailingBackend>());
    // Asked for again because the fixture's own reference was bound before the backend was
    // replaced.
    ASSERT_NE(audio.silentBackend(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot start"));
    AudioSource* source = MakeSource("s", pop);
    source->Play();
    EXPECT_TRUE(audio.silentBackend()->IsPlaying("Pop"));
}

TEST_F(AudioTest, PlayWithoutAClipWarnsAndPlaysNothing) {
    LogCapture log;
    AudioSource* source = MakeSource("s");
    source->Play();
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->isPlaying());
    // One warning for Play without a clip and one for the null one-shot.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

}  // namespace
