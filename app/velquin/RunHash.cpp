/*
 * Prepares what is compared between runs: ComparableStore filters the store's text line by line,
 * and HashLine prints two hashes its caller has already computed.
 */
#include "app/velquin/RunHash.h"

#include <cinttypes>
#include <cstdio>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/storage/PersistentStore.h"

namespace velquin {
namespace {

constexpr const char* kRunVaryingKeys[] = {"ADVERTISING_ID1", "TIMESTAMP1", "VQ_PLAYER_FIRST_DAY"};

}  // namespace

std::string ComparableStore(engine::Engine& engine) {
    const std::string entries = engine.GetSystem<engine::PersistentStore>().store().DescribeEntries();
    std::string out;
    std::istringstream lines(entries);
    for (std::string line; std::getline(lines, line);) {
        // The key is the text before the first space and must match in full, so a longer key that
        // merely begins like a listed one is kept.
        const std::string key = line.substr(0, line.find(' '));
        bool varies = false;
        for (const char* k : kRunVaryingKeys) varies = varies || key == k;
        if (!varies) out += line + "\n";
    }
    return out;
}

std::string HashLine(uint64_t storeHash, uint64_t fightHash) {
    // Zero padding fixes each hash at 16 digits, so the line is 70 characters and fits with its
    // terminator.
    char line[96];
    std::snprintf(line, sizeof line, "velquin: store hash %016" PRIx64 ", fight log hash %016" PRIx64 "\n",
                  storeHash, fightHash);
    return line;
}

}  // namespace velquin
