/*
 * Times the merge board's costly operations on a full board: saving, loading, making and reading
 * the save text, and a frame during a drag. FullBoard builds the engine, camera, grid and cursor,
 * and fills every cell; its flag decides whether a store file in a temporary folder is opened. The
 * benchmarks call the grid directly, except for the drag, which goes through queued pointer input
 * as a player's would.
 */
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourceStore.h"
#include "engine/storage/PersistentStore.h"
#include "framework/Data/DataManager.h"
#include "merge/Cursor/GridManagerExample.h"
#include "merge/Cursor/MergeGridCursor.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSaveReader.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Objects/MergeGridObject.h"

namespace {

using namespace Velquin;

constexpr float kFrame = 1.0f / 60.0f;
const MergeFamily kFamilies[] = {MergeFamily::Resource, MergeFamily::Attack, MergeFamily::Defense};

// A full 7 x 9 board from the content catalogue, driven by a cursor, saved into a store file.
class FullBoard {
public:
    explicit FullBoard(bool withFileStore) {
        // Opened before any component is created, so the whole set-up runs against this file.
        if (withFileStore) OpenStoreFile();
        engine.GetSystem<engine::ResourceStore>().SetContentRoot(
            engine::ResourceStore::FindDefaultContentRoot());
        engine.CreateInBatch([&] {
            engine.CreateGameObject("DataManager")->AddComponent<DataManager>();
            engine::GameObject* eye = engine.CreateGameObject("Camera");
            eye->SetTag("MainCamera");
            camera = eye->AddComponent<engine::Camera>();
            // Above the middle of the board and looking straight down: x runs from 0 to 6 and z
            // from 0 to 8, so the centre is (3, 4).
            eye->transform()->SetPosition({3, 14, 4});
            eye->transform()->SetRotation(engine::Quaternion::Euler(90, 0, 0));
            engine::GameObject* node = engine.CreateGameObject("Board");
            grid = node->AddComponent<MergeGrid>();
            grid->SetGridSize({7, 9});
            grid->SetSaveKey("Bench");
            // With both switched off, saving and loading are left to the explicit calls in the
            // benchmarks.
            grid->SetAutoLoad(false);
            grid->SetAutoSave(false);
            grid->SetGridParent(engine.CreateGameObject("Slots", node)->transform());
            cursor = node->AddComponent<MergeGridCursor>();
            node->AddComponent<GridManagerExample>();
        });
        // Cell (3, 4) gets family index 7 % 3 = 1, Attack, and tier 25 % 5 = 0. Neighbours in a
        // row or column never share a family.
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 7; ++x) grid->Add(kFamilies[(x + y) % 3], (x * 7 + y) % 5, x, y);
        engine.Step(kFrame);
    }
    ~FullBoard() {
        // The order matters: the engine quits while the store is still open, then the store is
        // closed, and only then does its folder go.
        engine.Quit();
        engine.GetSystem<engine::PersistentStore>().store().Close();
        std::error_code error;
        if (!_folder.empty()) std::filesystem::remove_all(_folder, error);
    }
    engine::Vector2 ScreenOf(engine::Vector3 world) const {
        engine::Vector3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }

    // Declared ahead of the engine, so it is built first and destroyed last and also covers the
    // engine's own start and end.
    engine::LogCapture quiet;  // keeps the log lines of the set-up out of the figures
    engine::Engine engine;
    engine::Camera* camera = nullptr;
    MergeGrid* grid = nullptr;
    MergeGridCursor* cursor = nullptr;

private:
    void OpenStoreFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vq-merge-bench-XXXXXX").string();
        // On failure _folder stays empty, which tells the destructor that there is nothing to
        // remove.
        if (mkdtemp(pattern.data()) == nullptr) return;
        _folder = pattern;
        engine.GetSystem<engine::PersistentStore>().Open(_folder / "store.sqlite3");
    }
    std::filesystem::path _folder;
};

// What an auto-save does after a change: the board's JSON written through into the store file. A
// tier changes before every save, so the store writes a new text each time.
void BM_SaveFullBoard(benchmark::State& state) {
    FullBoard board(true);
    if (board.grid->_GetEmptyGridSlot(true)) state.SkipWithError("the board is not full");
    MergeGridObject* changing = board.grid->GetSlot(3, 4, true)->gridObject();
    int i = 0;
    for (auto _ : state) {
        // Tiers run 1, 2, 3, 4, 0 and round again, and the object starts at tier 0, so each save
        // differs from the one before.
        changing->SetTier(++i % 5);
        board.grid->Save();
    }
    state.SetLabel("JSON + store write, 7 x 9, 63 objects");
}
BENCHMARK(BM_SaveFullBoard)->Unit(benchmark::kMicrosecond);

void BM_SaveTextOfFullBoard(benchmark::State& state) {
    FullBoard board(false);
    for (auto _ : state) benchmark::DoNotOptimize(engine::ToJson(board.grid->_CreateSave()));
    state.SetLabel("JSON only");
}
BENCHMARK(BM_SaveTextOfFullBoard)->Unit(benchmark::kMicrosecond);

// A load rebuilds every object from the catalogue; the frame after it destroys the old ones.
void BM_LoadFullBoard(benchmark::State& state) {
    FullBoard board(true);
    // Puts the text in the store that every timed load reads back.
    board.grid->Save();
    for (auto _ : state) {
        board.grid->Load();
        // Kept inside the timing: without a frame between loads, the replaced objects would pile
        // up.
        board.engine.Step(kFrame);
    }
    state.SetLabel("store read + JSON + 63 objects made, old ones destroyed");
}
BENCHMARK(BM_LoadFullBoard)->Unit(benchmark::kMicrosecond);

void BM_ReadSaveText(benchmark::State& state) {
    FullBoard board(false);
    // Made once outside the loop, so only the parsing is timed and no grid objects are built.
    const std::string text = engine::ToJson(board.grid->_CreateSave());
    for (auto _ : state) benchmark::DoNotOptimize(MergeGridSaveReader(text).save());
    state.SetLabel("JSON only");
}
BENCHMARK(BM_ReadSaveText)->Unit(benchmark::kMicrosecond);

// One frame of the full board while an object is dragged over the others.
void BM_FrameWhileDragging(benchmark::State& state) {
    FullBoard board(false);
    engine::Input& input = board.engine.GetSystem<engine::Input>();
    input.QueuePointerDown(board.ScreenOf({0, 0, 0}));
    // The press gets a frame of its own, so the cursor sees it over cell (0, 0) before the pointer
    // moves away.
    board.engine.Step(kFrame);
    input.QueuePointerMove(board.ScreenOf({1, 0, 0}));
    board.engine.Step(kFrame);
    if (!board.cursor->isHoldingObject()) state.SkipWithError("nothing was grabbed");
    int i = 0;
    // x climbs from 2.0 to 2.7 over eight frames, jumps to 3.0, climbs to 3.7, then returns to 2.0
    // at i = 16.
    for (auto _ : state) {
        // Back and forth over two cells, so the hover changes now and then.
        const float x = 2.0f + static_cast<float>((i / 8) % 2) + 0.1f * static_cast<float>(i % 8);
        ++i;
        input.QueuePointerMove(board.ScreenOf({x, 0, 3}));
        board.engine.Step(kFrame);
    }
    // Checked again because frames without a held object would not measure a drag.
    if (!board.cursor->isHoldingObject()) state.SkipWithError("the drag was lost");
    state.SetLabel("7 x 9, 63 objects, one held");
}
BENCHMARK(BM_FrameWhileDragging)->Unit(benchmark::kMicrosecond);

}  // namespace
