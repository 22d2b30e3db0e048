/*
 * Times a KeyValueStore kept in a file: 4 KB string writes and reads, a thousand integer writes,
 * and opening and closing. Each benchmark makes its own BenchStore, so no entries carry over from
 * one to the next.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/storage/KeyValueStore.h"
#include "tests/support/TempDirectory.h"

namespace {

// A store in a fresh folder on the temporary file system's disk, removed afterwards.
class BenchStore {
public:
    BenchStore() { _store.Open(_folder.Path() / "store.sqlite3"); }
    // Runs before the members are destroyed, so the store is closed while its folder still exists.
    ~BenchStore() { _store.Close(); }
    engine::KeyValueStore& Store() { return _store; }

private:
    // Declared before the store so that it is destroyed after it.
    engine::test::TempDirectory _folder{"vq-bench-store"};
    engine::KeyValueStore _store;
};

const std::string kFourKilobytes(4096, 's');

void BM_StoreWrite4KString(benchmark::State& state) {
    BenchStore bench;
    for (auto _ : state) bench.Store().SetString("GRID_SAVE1", kFourKilobytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4096);
}
BENCHMARK(BM_StoreWrite4KString)->Unit(benchmark::kMicrosecond);

void BM_StoreRead4KString(benchmark::State& state) {
    BenchStore bench;
    // Written once outside the loop, so only the reads are timed.
    bench.Store().SetString("GRID_SAVE1", kFourKilobytes);
    for (auto _ : state) benchmark::DoNotOptimize(bench.Store().GetString("GRID_SAVE1"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4096);
}
BENCHMARK(BM_StoreRead4KString)->Unit(benchmark::kMicrosecond);

void BM_StoreWriteAndRead4KString(benchmark::State& state) {
    BenchStore bench;
    for (auto _ : state) {
        bench.Store().SetString("GRID_SAVE1", kFourKilobytes);
        benchmark::DoNotOptimize(bench.Store().GetString("GRID_SAVE1"));
    }
}
BENCHMARK(BM_StoreWriteAndRead4KString)->Unit(benchmark::kMicrosecond);

void BM_Store1000IntWrites(benchmark::State& state) {
    BenchStore bench;
    std::string keys[1000];
    // Keys are built ahead of the loop to keep string building out of the figure.
    for (int i = 0; i < 1000; ++i) keys[i] = "COUNTER" + std::to_string(i);
    int value = 0;
    for (auto _ : state) {
        // The value keeps rising across iterations, so a key never gets the number it already
        // holds: COUNTER0 is set to 1, then to 1001.
        for (const std::string& key : keys) bench.Store().SetInt(key, ++value);
    }
    // Counts single writes, so the reported rate is per SetInt, while the time shown is per
    // thousand.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 1000);
}
BENCHMARK(BM_Store1000IntWrites)->Unit(benchmark::kMillisecond);

// Opening the store at start-up, with its integrity check, on a store the size of a played game:
// two boards of 4 KB and the service layer's few dozen counters.
void BM_StoreOpenAtStart(benchmark::State& state) {
    BenchStore bench;
    engine::KeyValueStore& store = bench.Store();
    const std::filesystem::path file = store.File();
    store.SetString("MergeGridMain1", kFourKilobytes);
    store.SetString("MergeGridEquipment1", kFourKilobytes);
    for (int i = 0; i < 40; ++i) store.SetInt("VQ_COUNTER" + std::to_string(i), i);
    // Closed first, so the loop's store is the only one with the file open.
    store.Close();
    engine::KeyValueStore reopened;
    for (auto _ : state) {
        reopened.Open(file);
        // Closing is timed too, and it leaves the store ready for the next Open.
        reopened.Close();
    }
}
BENCHMARK(BM_StoreOpenAtStart)->Unit(benchmark::kMicrosecond);

}  // namespace
