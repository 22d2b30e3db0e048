/*
 * Measures what it costs to load a 50-object JSON template from disk and to clone it into an
 * engine. Both benchmarks write the same generated board into a temporary content folder, point
 * the engine's ResourceStore at that folder and load "Templates/Board" from it. The first times
 * that load on every pass; the second loads once and times Instantiate alone.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/resources/Registration.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/TemplateAsset.h"
#include "tests/support/TempDirectory.h"

namespace {

struct BenchCell : engine::Component {
    int tier = 0;
    float weight = 0.0f;
    std::string label;
    engine::Vector2Int cell;
    engine::Ref<engine::GameObject> row;
};
// The quoted names are the keys BoardDocument() writes under "fields", and the type name is its
// "type" value; rename them in both places together.
VQ_REGISTER_COMPONENT(BenchCell, field(&BenchCell::tier, "tier"), field(&BenchCell::weight, "weight"),
                      field(&BenchCell::label, "label"), field(&BenchCell::cell, "cell"),
                      field(&BenchCell::row, "row"))

// A board of 7 rows of 6 cells under one root: 50 objects, each cell with a reference to its row.
std::string BoardDocument() {
    std::string rows;
    for (int r = 0; r < 7; ++r) {
        std::string cells;
        for (int c = 0; c < 6; ++c) {
            // The comma goes before every cell but the first, as JSON allows no trailing one. For
            // r = 2, c = 3 this gives position [3, 2, 0], tier 3, cell [3, 2] and row "row2".
            cells += std::string(c ? "," : "") + R"({"name": "Cell", "transform": {"position": [)" +
                     std::to_string(c) + ", " + std::to_string(r) +
                     R"(, 0]}, "components": [{"type": "BenchCell", "fields": {"tier": )" +
                     std::to_string(c) + R"(, "weight": 0.5, "label": "cell", "cell": [)" +
                     std::to_string(c) + ", " + std::to_string(r) + R"(], "row": "row)" + std::to_string(r) +
                     R"("}}]})";
        }
        // This id is the text the cells put in their "row" field, so both must be built from the
        // same r.
        rows += std::string(r ? "," : "") + R"({"name": "Row", "id": "row)" + std::to_string(r) +
                R"(", "children": [)" + cells + "]}";
    }
    return R"({"name": "Board", "components": [{"type": "BenchCell"}], "children": [)" + rows + "]}";
}

class BoardContent {
public:
    BoardContent() {
        std::filesystem::create_directories(dir() / "Templates");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before any load can read it.
        std::ofstream(dir() / "Templates" / "Board.json") << BoardDocument();
    }
    const std::filesystem::path& dir() const { return _dir.Path(); }

private:
    engine::test::TempDirectory _dir{"vq-bench-resources"};
};

// Read, parse, check and build the 50-object template (the cache is cleared every time).
void BM_Load50ObjectTemplate(benchmark::State& state) {
    BoardContent content;
    engine::Engine engine;
    auto& store = engine.GetSystem<engine::ResourceStore>();
    for (auto _ : state) {
        store.SetContentRoot(content.dir());
        auto board = store.Load<engine::TemplateAsset>("Templates/Board");
        if (!board) {
            state.SkipWithError("template refused");
            // SkipWithError only marks the run as failed; the loop has to be left explicitly.
            break;
        }
        benchmark::DoNotOptimize(board);
    }
}
BENCHMARK(BM_Load50ObjectTemplate)->Unit(benchmark::kMicrosecond);

// Clone the loaded template into the scene (creation steps included); clones are destroyed
// outside the timing every 64 iterations.
void BM_Instantiate50ObjectTemplate(benchmark::State& state) {
    BoardContent content;
    engine::Engine engine;
    auto& store = engine.GetSystem<engine::ResourceStore>();
    store.SetContentRoot(content.dir());
    auto board = store.Load<engine::TemplateAsset>("Templates/Board");
    if (!board) {
        state.SkipWithError("template refused");
        return;
    }
    // Clones made since the last clean-up; it never passes 64, so the scene does not grow with the
    // iteration count.
    int live = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(board->Instantiate());
        if (++live < 64) continue;
        // Pausing the timer has a cost of its own, so it is spread over 64 clones.
        state.PauseTiming();
        for (engine::GameObject* root : engine.Roots()) engine.DestroyImmediate(root);
        live = 0;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate50ObjectTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
