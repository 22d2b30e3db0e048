#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourceStore.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PersistentStore.h"
#include "framework/Data/DataManager.h"
#include "merge/Cursor/GridManagerExample.h"
#include "merge/Cursor/MergeGridCursor.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSaveReader.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Objects/MergeGridObject.h"
#include "tests/support/TempDirectory.h"

namespace {

using namespace Velquin;

constexpr float kFrame = 1.0f / 60.0f;
const MergeFamily kFamilies[] = {MergeFamily::Resource, MergeFamily::Attack, MergeFamily::Defense};

// A full 7 x 9 board from the content catalogue, driven by a cursor, saved into a store file.
class FullBoard {
public:
    explicit FullBoard(bool withFileStore) {
        if (withFileStore) OpenStoreFile();
        engine.GetSystem<engine::ResourceStore>().SetContentRoot(
            engine::ResourceStore::FindDefaultContentRoot());
        engine.CreateInBatch([&] {
            engine.CreateGameObject("DataManager")->AddComponent<DataManager>();
            engine::GameObject* eye = engine.CreateGameObject("Camera");
            eye->SetTag("MainCamera");
            camera = eye->AddComponent<engine::Camera>();
            eye->transform()->SetPosition({3, 14, 4});
            eye->transform()->SetRotation(engine::Quaternion::Euler(90, 0, 0));
            engine::GameObject* node = engine.CreateGameObject("Board");
            grid = node->AddComponent<MergeGrid>();
            grid->SetGridSize({7, 9});
            grid->SetSaveKey("Bench");
            grid->SetAutoLoad(false);
            grid->SetAutoSave(false);
            grid->SetGridParent(engine.CreateGameObject("Slots", node)->transform());
            cursor = node->AddComponent<MergeGridCursor>();
            node->AddComponent<GridManagerExample>();
        });
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 7; ++x) grid->Add(kFamilies[(x + y) % 3], (x * 7 + y) % 5, x, y);
        engine.Step(kFrame);
    }
    ~FullBoard() {
        engine.Quit();
        engine.GetSystem<engine::PersistentStore>().store().Close();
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
        _folder = std::make_unique<engine::test::TempDirectory>("vq-merge-bench");
        engine.GetSystem<engine::PersistentStore>().Open(_folder->Path() / "store.sqlite3");
    }
    std::unique_ptr<engine::test::TempDirectory> _folder;
};

// The rest of a played game's store beside the board: the equipment board and the service layer's
// few dozen counters.
void FillTheRestOfTheStore(engine::KeyValueStore& store) {
    store.SetString("MergeGridEquipment1", std::string(300, 'e'));
    for (int i = 0; i < 40; ++i) store.SetInt("VQ_COUNTER" + std::to_string(i), i);
}

// A full board on a store file that also holds the rest of a played game's store; Change() gives
// the board a new text to save.
struct BoardOnStore {
    BoardOnStore() : board(true), store(board.engine.GetSystem<engine::PersistentStore>().store()) {
        FillTheRestOfTheStore(store);
        changing = board.grid->GetSlot(3, 4, true)->gridObject();
    }
    void Change() { changing->SetTier(++tier % 5); }

    FullBoard board;
    engine::KeyValueStore& store;
    MergeGridObject* changing = nullptr;
    int tier = 0;
};

// What an auto-save does after a change: the board's JSON written into the store file in the
// frame's transaction, committed at the frame's end. A tier changes before every save, so the store
// writes a new text each time. The log's checkpoints (a passive one every few thousand saves, with
// its syncs to the device) run on the store's checkpoint thread while the loop goes on; the restart
// of the log after each falls inside the loop and counts in the mean.
void BM_SaveFullBoard(benchmark::State& state) {
    BoardOnStore saving;
    if (saving.board.grid->_GetEmptyGridSlot(true)) state.SkipWithError("the board is not full");
    for (auto _ : state) {
        saving.Change();
        saving.store.BeginBatch();
        saving.board.grid->Save();
        saving.store.CommitBatch();
    }
    state.SetLabel("JSON + store write + commit, 7 x 9, 63 objects");
}
BENCHMARK(BM_SaveFullBoard)->Unit(benchmark::kMicrosecond);

// The same save into a store kept as one whole file, as a mobile engine's player preferences are kept:
// every save writes all entries to a new file, syncs it and puts it in place of the old one, which
// is what such a store needs to lose nothing when the game dies.
void BM_SaveFullBoardWholeFile(benchmark::State& state) {
    FullBoard board(false);
    engine::KeyValueStore rest;
    rest.OpenInMemory();
    FillTheRestOfTheStore(rest);
    const std::string others = rest.DescribeEntries();
    const engine::test::TempDirectory folder{"vq-merge-bench"};
    const std::filesystem::path file = folder.Path() / "prefs.txt";
    const std::filesystem::path next = folder.Path() / "prefs.txt.new";
    MergeGridObject* changing = board.grid->GetSlot(3, 4, true)->gridObject();
    int i = 0;
    for (auto _ : state) {
        changing->SetTier(++i % 5);
        const std::string content =
            others + "MergeGridMain1 3 " + engine::ToJson(board.grid->_CreateSave()) + "\n";
        const int fd = ::open(next.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const bool written =
            fd >= 0 && ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size()) &&
            ::fdatasync(fd) == 0;
        if (fd >= 0) ::close(fd);
        if (!written || ::rename(next.c_str(), file.c_str()) != 0) {
            state.SkipWithError("the whole file could not be written");
            break;
        }
    }
    state.SetLabel("JSON + whole store file written, synced and renamed");
}
BENCHMARK(BM_SaveFullBoardWholeFile)->Unit(benchmark::kMicrosecond);

// A move between two boards: both saves in one frame's transaction.
void BM_SaveTwoBoardsInOneFrame(benchmark::State& state) {
    BoardOnStore saving;
    for (auto _ : state) {
        saving.Change();
        saving.store.BeginBatch();
        saving.board.grid->Save();
        saving.board.grid->Save("BenchEquipment");
        saving.store.CommitBatch();
    }
    state.SetLabel("two 7 x 9 boards, one commit");
}
BENCHMARK(BM_SaveTwoBoardsInOneFrame)->Unit(benchmark::kMicrosecond);

// Leaving the game after a minute of moves: the checkpoint that folds the log into the file and
// syncs both, as pausing the game or closing the store does.
void BM_CheckpointAfterSixtySaves(benchmark::State& state) {
    BoardOnStore saving;
    for (auto _ : state) {
        state.PauseTiming();
        for (int save = 0; save < 60; ++save) {
            saving.Change();
            saving.board.grid->Save();
        }
        state.ResumeTiming();
        saving.store.Save();
    }
    state.SetLabel("checkpoint only");
}
BENCHMARK(BM_CheckpointAfterSixtySaves)->Unit(benchmark::kMicrosecond);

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
