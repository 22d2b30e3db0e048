/*
 * Checks the OpenAL audio backend in two ways. The static helpers are tested without a device:
 * DecodeWav on WAV files built byte by byte here, and PanPosition on a table of pans. The
 * NullDevice fixture then opens a backend that mixes without a sound card and plays shipped sounds
 * through it. Those tests run in real time, so a voice's end is polled for with a time limit.
 */
#include "app/web/OpenAlAudioBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/audio/AudioClipData.h"

using velquin::web::OpenAlAudioBackend;
using velquin::web::PcmSound;

namespace {

// Low byte first, as WAV stores its numbers: 0x1234 becomes the bytes 34 12.
std::string Le16(int v) {
    return {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
}

std::string Le32(uint32_t v) {
    // The low half goes first, so 0xfffffff8 becomes f8 ff ff ff.
    return Le16(static_cast<int>(v & 0xffff)) + Le16(static_cast<int>(v >> 16));
}

// The declared size is separate from the payload so that a caller can make the two disagree. RIFF
// pads odd payloads to an even length, and the pad byte is not part of the size.
std::string Chunk(const std::string& id, const std::string& payload, uint32_t declared) {
    std::string c = id + Le32(declared) + payload;
    if (payload.size() % 2) c.push_back('\0');
    return c;
}

// A WAV file of `data` with the given format fields; `dataSize` is what the data chunk declares.
std::string Wav(int format, int channels, int frequency, int bits, const std::string& data, uint32_t dataSize,
                bool formatFirst = true) {
    // Bytes in one frame, a sample for each channel: 2 for 16-bit mono as well as for 8-bit
    // stereo. The byte rate below is this times the frequency, 44100 for 16-bit mono at 22050.
    const int block = channels * bits / 8;
    const std::string fmt = Le16(format) + Le16(channels) + Le32(static_cast<uint32_t>(frequency)) +
                            Le32(static_cast<uint32_t>(frequency * block)) + Le16(block) + Le16(bits);
    const std::string fmtChunk = Chunk("fmt ", fmt, 16);
    // Built without Chunk, so no pad byte is added. The truncated case depends on this: its 3
    // bytes hold one whole frame, and a fourth byte would make it two.
    const std::string dataChunk = "data" + Le32(dataSize) + data;
    const std::string body = formatFirst ? fmtChunk + dataChunk : dataChunk + fmtChunk;
    // The RIFF size counts what follows it, so the 4 bytes of "WAVE" are added to the body.
    return "RIFF" + Le32(static_cast<uint32_t>(4 + body.size())) + "WAVE" + body;
}

struct DecodeCase {
    const char* name;
    std::string file;
    bool decodes;
    int channels;
    int bits;
    size_t bytes;
};

TEST(OpenAlAudioBackend, DecodesPcmWavAndRefusesTheRest) {
    const std::string four(4, '\x11');
    const DecodeCase cases[] = {
        {"mono 16-bit", Wav(1, 1, 22050, 16, four, 4), true, 1, 16, 4},
        {"stereo 8-bit", Wav(1, 2, 44100, 8, four, 4), true, 2, 8, 4},
        // A truncated file plays what it holds, in whole frames (3 bytes of 16-bit mono: one frame).
        {"truncated", Wav(1, 1, 22050, 16, std::string(3, '\x22'), 100), true, 1, 16, 2},
        {"float samples", Wav(3, 1, 22050, 32, four, 4), false, 0, 0, 0},
        {"24-bit", Wav(1, 1, 22050, 24, std::string(6, '\0'), 6), false, 0, 0, 0},
        {"six channels", Wav(1, 6, 22050, 16, std::string(12, '\0'), 12), false, 0, 0, 0},
        {"data before its format", Wav(1, 1, 22050, 16, four, 4, false), false, 0, 0, 0},
        {"no frequency", Wav(1, 1, 0, 16, four, 4), false, 0, 0, 0},
        {"not RIFF", "RIFX" + Wav(1, 1, 22050, 16, four, 4).substr(4), false, 0, 0, 0},
        // A chunk size that wraps the position around must not loop or read outside.
        {"hostile size", "RIFF" + Le32(100) + "WAVE" + "junk" + Le32(0xfffffff8u) + "xxxx", false, 0, 0, 0},
        {"empty", "", false, 0, 0, 0},
    };
    // In the hostile case the first chunk's payload starts at byte 20. Adding 0xfffffff8 in 32
    // bits wraps to 12, the start of that same chunk, so a reader that did not check the size
    // would come back to it forever.
    for (const DecodeCase& c : cases) {
        const std::optional<PcmSound> sound = OpenAlAudioBackend::DecodeWav(c.file);
        ASSERT_EQ(sound.has_value(), c.decodes) << c.name;
        // A refused file has no sound to inspect, so the zeros in the rows that do not decode are
        // never compared.
        if (!sound) continue;
        EXPECT_EQ(sound->channels, c.channels) << c.name;
        EXPECT_EQ(sound->bitsPerSample, c.bits) << c.name;
        EXPECT_EQ(sound->samples.size(), c.bytes) << c.name;
    }
}

TEST(OpenAlAudioBackend, APanStandsOnACircleInFrontOfTheListener) {
    struct Case {
        float pan;
        float x;
        float z;
    };
    // OpenAL's default listener looks along negative z, so the centre is (0, -1). Pans outside -1
    // to 1 count as the nearest end, and NaN counts as the centre.
    const Case cases[] = {{-1.0f, -1.0f, 0.0f}, {0.0f, 0.0f, -1.0f},  {1.0f, 1.0f, 0.0f},
                          {3.0f, 1.0f, 0.0f},   {-9.0f, -1.0f, 0.0f}, {NAN, 0.0f, -1.0f}};
    for (const Case& c : cases) {
        // Starting values off the circle, so that an output left unwritten fails the checks.
        float x = 5.0f, z = 5.0f;
        OpenAlAudioBackend::PanPosition(c.pan, x, z);
        EXPECT_NEAR(x, c.x, 1e-5f) << c.pan;
        EXPECT_NEAR(z, c.z, 1e-5f) << c.pan;
        EXPECT_NEAR(x * x + z * z, 1.0f, 1e-5f) << "the same distance, so the same loudness";
    }
}

// Fills in just the name and the path, no samples, so reading and decoding the file is left to the
// backend.
engine::AudioClipHandle ShippedClip(const std::string& relative) {
    auto clip = std::make_shared<engine::AudioClipData>();
    clip->name = relative;
    clip->file = std::filesystem::path(VQ_SOURCE_DIR) / "content/Resources/Sounds" / relative;
    return clip;
}

// OpenAL Soft's null device mixes in real time without a sound card, as a browser's Web Audio does.
class NullDevice : public ::testing::Test {
protected:
    void SetUp() override {
        // OpenAL Soft takes its driver choice from this variable, so it has to be set before Init
        // opens a device.
        setenv("ALSOFT_DRIVERS", "null", 1);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test plays on a
        // backend that did not open.
        ASSERT_TRUE(backend.Init()) << "no OpenAL device";
    }
    void TearDown() override { unsetenv("ALSOFT_DRIVERS"); }

    // Polls about every 10 ms and returns as soon as the voice is over, so the limit costs time
    // only on failure. EndFrame is called before each look, as there is no game loop here to do
    // it.
    bool EndsWithin(engine::VoiceId voice, std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            backend.EndFrame();
            if (!backend.IsPlaying(voice)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // GoogleTest builds a new fixture for each test, so voice ids can be reused from one test to
    // the next.
    OpenAlAudioBackend backend;
};

TEST_F(NullDevice, AVoicePlaysPausesResumesAndStops) {
    engine::VoiceState state;
    // A looping voice cannot run out while the checks are made, so each change seen below comes
    // from a call.
    state.loop = true;
    backend.Start(1, ShippedClip("Musics/MainTheme.wav"), state, 0.0);
    EXPECT_TRUE(backend.IsPlaying(1));
    backend.SetPaused(1, true);
    EXPECT_TRUE(backend.IsPaused(1));
    // A paused voice does not count as playing, so callers that wait for an end must ask IsPaused
    // too.
    EXPECT_FALSE(backend.IsPlaying(1));
    backend.SetPaused(1, false);
    EXPECT_TRUE(backend.IsPlaying(1));
    state.gain = 0.25f;
    state.pan = -0.5f;
    backend.Update(1, state);
    EXPECT_TRUE(backend.IsPlaying(1)) << "a change of gain and pan keeps it playing";
    backend.Stop(1);
    EXPECT_FALSE(backend.IsPlaying(1));
    EXPECT_FALSE(backend.IsPaused(1));
}

TEST_F(NullDevice, AShortEffectEndsByItselfAndALoopDoesNot) {
    engine::VoiceState once;
    backend.Start(1, ShippedClip("Effects/Click.wav"), once, 0.0);
    engine::VoiceState looping;
    looping.loop = true;
    // The same clip under a second id: one voice ending must not take the other with it.
    backend.Start(2, ShippedClip("Effects/Click.wav"), looping, 0.0);
    EXPECT_TRUE(EndsWithin(1, std::chrono::milliseconds(3000))) << "a 60 ms click ends";
    EXPECT_TRUE(backend.IsPlaying(2)) << "the looping twin plays on";
}

TEST_F(NullDevice, AnOffsetPastTheEndOrAnUndecodableClipPlaysNothing) {
    engine::VoiceState state;
    backend.Start(4, ShippedClip("Effects/Click.wav"), state, 10.0);
    EXPECT_FALSE(backend.IsPlaying(4)) << "a 60 ms click 10 s in is over";
    state.loop = true;
    backend.Start(5, ShippedClip("Effects/Click.wav"), state, 10.0);
    EXPECT_TRUE(backend.IsPlaying(5)) << "a loop goes round";
    backend.Stop(5);
    // Looping is switched off again so that the silence below comes from the clip and not from the
    // state.
    state.loop = false;
    auto missing = std::make_shared<engine::AudioClipData>();
    missing->file = std::filesystem::path(VQ_SOURCE_DIR) / "content/Resources/Sounds/NoSuchSound.wav";
    // Three clips without sound: a path to no file, clip data left at its defaults, and a null
    // handle. Start must get through each one and leave the voice not playing.
    backend.Start(1, missing, state, 0.0);
    EXPECT_FALSE(backend.IsPlaying(1));
    auto silent = std::make_shared<engine::AudioClipData>();
    backend.Start(2, silent, state, 0.0);
    EXPECT_FALSE(backend.IsPlaying(2));
    backend.Start(3, nullptr, state, 0.0);
    EXPECT_FALSE(backend.IsPlaying(3));
}

}  // namespace
