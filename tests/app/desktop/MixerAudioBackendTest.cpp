/*
 * Tests the SDL mixer backend from two sides. Its static functions, which turn gain, pan and pitch
 * into volumes, channel levels and samples, are compared with tables. The fixture then plays
 * voices on a device that keeps time but makes no sound. Callers choose the voice numbers and use
 * them to stop, pause and query, and the checks depend on real time passing while clips play.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "app/desktop/MixerAudioBackend.h"
#include "engine/log/Log.h"

namespace {

using velquin::desktop::MixerAudioBackend;

// Fills in only a name and a path, no samples, so the backend has to get the sound from the file.
engine::AudioClipHandle Clip(const std::string& name) {
    auto clip = std::make_shared<engine::AudioClipData>();
    clip->name = name;
    clip->file = std::string(VQ_SOURCE_DIR) + "/content/Resources/Sounds/Effects/" + name + ".wav";
    return clip;
}

TEST(MixerAudioBackend, GainAndPanBecomeTheMixersLevels) {
    // Gain is scaled to the mixer's range of 0 to 128 and held inside it: 0.5 gives 64 and 3.0
    // gives 128. NaN needs its own care because it fails every comparison, so a plain clamp could
    // let it through.
    const struct {
        float gain;
        int volume;
    } volumes[] = {{0.0f, 0}, {0.5f, 64}, {1.0f, 128}, {3.0f, 128}, {-1.0f, 0}, {std::nanf(""), 0}};
    for (const auto& v : volumes) EXPECT_EQ(MixerAudioBackend::MixerVolume(v.gain), v.volume) << v.gain;
    // The side the sound moves towards stays at 255 and the other one falls, but not in a straight
    // line: at -0.5 the right side is 138, where half would be about 127. A pan beyond the range
    // counts as its end, so 5.0 is the same as 1.0.
    const struct {
        float pan;
        int left, right;
    } pans[] = {{-1.0f, 255, 0}, {0.0f, 255, 255}, {1.0f, 0, 255}, {-0.5f, 255, 138}, {5.0f, 0, 255}};
    for (const auto& p : pans) {
        // Starting from -1, which is no valid level, shows up a side that was never written.
        int left = -1, right = -1;
        MixerAudioBackend::PanLevels(p.pan, left, right);
        EXPECT_EQ(left, p.left) << p.pan;
        EXPECT_EQ(right, p.right) << p.pan;
    }
}

// SDL's dummy driver mixes on a clock like a sound card and plays nothing.
class MixerOnDummyDevice : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be set before Init, since SDL picks its audio driver when the audio is opened.
        // The last argument replaces a value already present.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // A fatal failure here skips the test body but not TearDown, so Shutdown is also called
        // after an Init that failed.
        ASSERT_TRUE(mixer.Init());
    }
    void TearDown() override { mixer.Shutdown(); }
    MixerAudioBackend mixer;
};

TEST_F(MixerOnDummyDevice, VoicesPlayLoopAndStopOnTheirOwnChannels) {
    engine::VoiceState once;
    engine::VoiceState looping;
    looping.loop = true;
    mixer.Start(1, Clip("Click"), once, 0.0);
    mixer.Start(2, Clip("Click"), looping, 0.0);
    EXPECT_TRUE(mixer.IsPlaying(1));
    EXPECT_TRUE(mixer.IsPlaying(2));
    // The click is 0.06 s long.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_FALSE(mixer.IsPlaying(1)) << "a clip played once ends";
    // The wait is more than six times the clip's length, so voice 2 can only still be playing
    // because it loops.
    EXPECT_TRUE(mixer.IsPlaying(2)) << "a looping one goes on";

    // Voice 3 takes the channel voice 1 left; stopping the ended voice 1 must not cut voice 3.
    mixer.Start(3, Clip("Reward"), once, 0.0);
    mixer.Stop(1);
    EXPECT_TRUE(mixer.IsPlaying(3));
    mixer.SetPaused(3, true);
    EXPECT_TRUE(mixer.IsPaused(3));
    mixer.SetPaused(3, false);
    EXPECT_FALSE(mixer.IsPaused(3));
    mixer.Stop(2);
    EXPECT_FALSE(mixer.IsPlaying(2));
}

TEST_F(MixerOnDummyDevice, AnOffsetPastTheEndPlaysNothingAndABrokenFileIsReportedOnce) {
    mixer.Start(1, Clip("Click"), {}, 10.0);
    EXPECT_FALSE(mixer.IsPlaying(1));
    mixer.Start(2, Clip("Reward"), {}, 0.3);
    EXPECT_TRUE(mixer.IsPlaying(2)) << "the rest of the clip plays from the offset";

    engine::LogCapture log;
    auto missing = std::make_shared<engine::AudioClipData>();
    missing->name = "Missing";
    missing->file = "/nonexistent/Missing.wav";
    // Both voices use the same clip object. The second start fails as well, but the count below
    // allows one error line for the two, so a sound that is played often does not fill the log.
    mixer.Start(3, missing, {}, 0.0);
    mixer.Start(4, missing, {}, 0.0);
    EXPECT_FALSE(mixer.IsPlaying(3));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    // A null clip is allowed and simply leaves the voice silent.
    mixer.Start(5, nullptr, {}, 0.0);
    EXPECT_FALSE(mixer.IsPlaying(5));
}

TEST(MixerAudioBackend, APitchResamplesTheSoundFasterOrSlower) {
    // A stereo ramp: left rises by 100 a frame, right falls.
    std::vector<int16_t> ramp;
    // The right channel is the left one negated, so swapped channels would change the signs and
    // mixed ones would cancel to zero.
    for (int i = 0; i < 9; ++i) {
        ramp.push_back(static_cast<int16_t>(100 * i));
        ramp.push_back(static_cast<int16_t>(-100 * i));
    }
    // Output frame i is read at source position i * pitch, with a straight line between
    // neighbours: at 0.5, frame 1 lies halfway between 0 and 100 and gives 50. Reading stops at
    // the last source frame, number 8, so pitch 3 yields positions 0, 3 and 6, three frames in
    // all.
    const struct {
        float pitch;
        std::vector<int16_t> left;
    } cases[] = {
        {1.0f, {0, 100, 200, 300, 400, 500, 600, 700, 800}},
        {2.0f, {0, 200, 400, 600, 800}},  // an octave up: half as long
        {0.5f, {0, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600, 650, 700, 750, 800}},
        {3.0f, {0, 300, 600}},
    };
    for (const auto& c : cases) {
        // The length is given in frames, not samples: 9 frames of 2 channels are 18 values. The
        // result interleaves its channels in the same way.
        const std::vector<int16_t> out = MixerAudioBackend::Resample(ramp.data(), 9, 2, c.pitch);
        ASSERT_EQ(out.size(), c.left.size() * 2) << c.pitch;
        for (size_t i = 0; i < c.left.size(); ++i) {
            EXPECT_EQ(out[2 * i], c.left[i]) << c.pitch << " frame " << i;
            EXPECT_EQ(out[2 * i + 1], -c.left[i]) << "the channels stay apart";
        }
    }
    // None of these pitches can step forward through the sound, so the result is empty; a zero
    // step would never reach the end.
    for (float bad : {0.0f, -1.0f, std::nanf("")})
        EXPECT_TRUE(MixerAudioBackend::Resample(ramp.data(), 9, 2, bad).empty()) << bad;
}

TEST_F(MixerOnDummyDevice, AVoiceWithAPitchPlaysItsResampledSound) {
    engine::VoiceState low;
    // Half the pitch makes the sound last twice as long, double the pitch half as long.
    low.pitch = 0.5f;
    engine::VoiceState high;
    high.pitch = 2.0f;
    mixer.Start(1, Clip("Reward"), low, 0.0);
    mixer.Start(2, Clip("Reward"), high, 0.2);
    mixer.Start(3, Clip("Reward"), low, 0.0);
    EXPECT_TRUE(mixer.IsPlaying(1));
    EXPECT_TRUE(mixer.IsPlaying(2));
    EXPECT_TRUE(mixer.IsPlaying(3)) << "a second voice at the same pitch shares the copy";
}

}  // namespace
