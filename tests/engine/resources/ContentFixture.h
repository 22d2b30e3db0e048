/*
 * Lets a test write documents as plain text and load them through a real ResourceStore. SetUp
 * creates the root and points the store at it, so a derived fixture that overrides SetUp must call
 * this one before loading. The root is itself a subfolder, which places the folders named through
 * folder() beside it instead of inside it.
 */
#pragma once
// A temporary content root (and overlay folders) with an engine whose resource store reads it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourceStore.h"
#include "tests/support/TempDirectory.h"

namespace engine::test {

class ContentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(root());
        store().SetContentRoot(root());
    }

    std::filesystem::path root() const { return _dir.Path() / "root"; }
    std::filesystem::path folder(const std::string& name) const { return _dir.Path() / name; }
    engine::ResourceStore& store() { return engine.GetSystem<engine::ResourceStore>(); }

    // Writes `bytes` to `base`/`relative`, making folders as needed.
    static void Write(const std::filesystem::path& base, const std::string& relative,
                      const std::string& bytes) {
        std::filesystem::path file = base / relative;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // Write returns. Binary mode keeps line ends as given.
        std::ofstream(file, std::ios::binary) << bytes;
    }
    void Write(const std::string& relative, const std::string& bytes) { Write(root(), relative, bytes); }

    // A 16-bit PCM WAV file of `seconds` of silence.
    static std::string Wav(int frequency, int channels, double seconds) {
        auto le = [](uint32_t v, int n) {
            std::string s;
            for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
            return s;
        };
        uint32_t byteRate = static_cast<uint32_t>(frequency * channels * 2);
        uint32_t dataSize = static_cast<uint32_t>(byteRate * seconds);
        // The RIFF size counts what follows it: 4 bytes for WAVE, 24 for the fmt chunk and 8 for
        // the data header make 36. At 8000 Hz, one channel and 0.5 s, byteRate is 16000, dataSize
        // 8000 and the RIFF size 8036. Numbers go in with the low byte first.
        return "RIFF" + le(36 + dataSize, 4) + "WAVE" + "fmt " + le(16, 4) + le(1, 2) + le(channels, 2) +
               le(frequency, 4) + le(byteRate, 4) + le(channels * 2, 2) + le(16, 2) + "data" +
               le(dataSize, 4) + std::string(dataSize, '\0');
    }

    engine::Engine engine;

private:
    TempDirectory _dir{"vq-resources"};
};

}  // namespace engine::test
