/*
 * Checks that a game's random numbers can be reproduced from one logged number. The first two
 * tests call SeedRandom in-process and compare the engine's generator with a fresh one built from
 * the returned seed. The last test runs the executable three times: it reads the seed from the
 * first run's output, passes it back with --seed, and expects the same output and stored entries.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "app/velquin/HeadlessRunner.h"
#include "app/velquin/Options.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/app/RunVelquin.h"
#include "tests/support/TempDirectory.h"

namespace {

// Advances the caller's generator by sixteen steps, so a second call on the same one returns later
// numbers.
std::vector<uint32_t> Draws(engine::Random& random) {
    std::vector<uint32_t> values;
    for (int i = 0; i < 16; ++i) values.push_back(random.NextUInt());
    return values;
}

std::vector<uint32_t> DrawsOfSeed(uint64_t seed) {
    engine::Random random(seed);
    return Draws(random);
}

// The seed a run logged; nullopt when it logged none.
std::optional<uint64_t> LoggedSeed(const std::string& output) {
    std::smatch match;
    if (!std::regex_search(output, match, std::regex("velquin: random seed ([0-9]+)"))) return std::nullopt;
    // The capture holds digits only, and stoull covers the full 64-bit range, so even
    // 18446744073709551615 converts.
    return std::stoull(match[1].str());
}

// What a run stored, without what every install draws from the system or the clock on its own.
std::map<std::string, std::string> StoredGame(const std::filesystem::path& dataDir) {
    engine::KeyValueStore store;
    std::map<std::string, std::string> entries;
    // A store that does not open yields an empty map, while a key absent from an open store shows
    // up as "<missing>".
    if (!store.Open(dataDir / "store.sqlite3")) return entries;
    for (const char* key : {"VQ_PLAYER_SAMPLE", "MergeGridMain1", "MergeGridEquipment1", "LANGUAGE1"})
        entries[key] = store.GetString(key, "<missing>");
    return entries;
}

}  // namespace

TEST(RandomSeed, RunsWithoutASeedEachDrawTheirOwnAndLogIt) {
    std::vector<uint64_t> seeds;
    for (int run = 0; run < 2; ++run) {
        // Capturing has to begin before SeedRandom, because that call writes the line checked
        // below.
        engine::LogCapture log;
        engine::Engine engine;
        const uint64_t seed = velquin::SeedRandom(engine, velquin::Options{});
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "velquin: random seed " + std::to_string(seed)));
        EXPECT_EQ(Draws(engine.random()), DrawsOfSeed(seed));
        seeds.push_back(seed);
    }
    EXPECT_NE(seeds[0], seeds[1]);
}

TEST(RandomSeed, AGivenSeedIsUsedAsItIs) {
    // Zero is a seed like any other: seedGiven, not the value, tells a chosen seed from none.
    for (const uint64_t seed : {uint64_t{0}, uint64_t{42}, UINT64_MAX}) {
        velquin::Options options;
        options.seed = seed;
        options.seedGiven = true;
        engine::LogCapture log;
        engine::Engine engine;
        EXPECT_EQ(velquin::SeedRandom(engine, options), seed);
        EXPECT_EQ(Draws(engine.random()), DrawsOfSeed(seed)) << seed;
        EXPECT_TRUE(log.Contains("velquin: random seed " + std::to_string(seed)));
    }
}

// The seed a normal run logs replays it: the same output and the same stored game.
TEST(Executable, ARunWithoutASeedLogsTheSeedThatReplaysIt) {
    const std::string run = "--headless --frames 300 --dt 0.02 --data-dir ";
    engine::test::TempDirectory first, second, replay;
    std::string firstOut, secondOut, replayOut;
    ASSERT_EQ(velquin::test::RunVelquin(run + first.Path().string(), &firstOut), 0) << firstOut;
    ASSERT_EQ(velquin::test::RunVelquin(run + second.Path().string(), &secondOut), 0) << secondOut;
    const std::optional<uint64_t> seed = LoggedSeed(firstOut);
    ASSERT_TRUE(seed) << firstOut;
    ASSERT_TRUE(LoggedSeed(secondOut));
    EXPECT_NE(*seed, *LoggedSeed(secondOut)) << "two installs drew the same numbers";

    // The replay gets a folder of its own, so it starts without a stored game, just as the first
    // run did.
    ASSERT_EQ(velquin::test::RunVelquin(run + replay.Path().string() + " --seed " + std::to_string(*seed),
                                        &replayOut),
              0);
    EXPECT_EQ(replayOut, firstOut);
    EXPECT_EQ(StoredGame(replay.Path()), StoredGame(first.Path()));
}
