/*
 * Checks that saves survive two kinds of trouble: a process killed during a drop, and a data
 * folder that cannot be written. For the first, a forked child plays the drop and kills itself,
 * and the parent reopens the store file and counts the items on the boards. For the second, the
 * executable runs on a writable and a read-only copy of the same save, and the two outcomes are
 * compared. The child reports its board keys through a pipe before the drop, as it can tell
 * nothing afterwards.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "combat/Equipment/EquipmentSlot.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PersistentStore.h"
#include "engine/ui/EventSystem.h"
#include "game/Camera/Cam.h"
#include "game/Game.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSaveReader.h"
#include "merge/Grid/MergeGridSlot.h"
#include "tests/app/RunVelquin.h"
#include "tests/support/TempDirectory.h"

using namespace Velquin;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct KillPoint {
    const char* name;
    // The process dies right after this many board saves of the drop's frame; 0: once the frame
    // is over.
    int boardWrites;
    bool itemOnMainBoard;  // else in the hand slot of the equipment board
};

// In the first case only one of the two boards has been saved at the kill, so the whole move must
// read back as not done, with the item still on the main board. In the second the move is
// complete.
const KillPoint kKillPoints[] = {
    {"between the two boards saves", 1, true},
    {"after the frame", 0, false},
};

engine::Vector2 OnScreen(const MergeGridSlot& slot) {
    const engine::Vector3 p = VQBehaviour::CAM->vqCamera->WorldToScreenPoint(slot.transform()->position());
    return {p.x, p.y};
}

// Goes row by row from y = 0 and returns null for an empty board.
MergeGridSlot* FirstOccupied(MergeGrid& board) {
    for (int y = 0; y < board.gridSize().y; ++y)
        for (int x = 0; x < board.gridSize().x; ++x)
            if (!board.GetSlot(x, y, true)->IsEmpty()) return board.GetSlot(x, y, true);
    return nullptr;
}

// The child: a first launch of the shipped main scene on a store file, whose first item a finger
// drags into the hand slot; the process is killed at the given point of the drop. It tells the
// parent the stored keys of its boards first: the main board's, the equipment board's, the others'.
[[noreturn]] void DragTheFirstItemAndDie(const std::filesystem::path& file, const KillPoint& point,
                                         int keysFd) {
    engine::LogCapture quiet;
    engine::Engine engine;
    engine::KeyValueStore& store = engine.GetSystem<engine::PersistentStore>().store();
    // Opened before the scene loads, so the boards read from and save to this file from the start.
    engine.GetSystem<engine::PersistentStore>().Open(file);
    engine.GetSystem<engine::Input>();
    engine.GetSystem<engine::EventSystem>();
    // _exit skips the exit handlers and stream buffers copied from the parent by fork. Its normal
    // exit status also tells the parent that the child failed before reaching the kill.
    if (!velquin::test::LoadMainScene(engine)) _exit(1);
    engine.Step(kFrame);
    Game* game = VQBehaviour::GAME.get();
    if (game == nullptr) _exit(1);
    // The order is a contract with the parent, which takes the first key for the main board and
    // the second for the equipment board.
    std::vector<std::string> boardKeys = {game->mainMergeGrid->SaveKey() + "1",
                                          game->equipmentMergeGrid->SaveKey() + "1"};
    for (MergeGrid* board : engine.FindObjectsOfType<MergeGrid>())
        if (board != game->mainMergeGrid && board != game->equipmentMergeGrid)
            boardKeys.push_back(board->SaveKey() + "1");
    std::string keys;
    for (const std::string& key : boardKeys) keys += key + "\n";
    if (write(keysFd, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) _exit(1);
    // Closing the last write end gives the parent its end of file.
    close(keysFd);

    MergeGridSlot* from = FirstOccupied(*game->mainMergeGrid);
    MergeGridSlot* to = game->handSlot->mergeGridSlot();
    if (from == nullptr) _exit(1);
    const engine::Vector2 start = OnScreen(*from);
    const engine::Vector2 end = OnScreen(*to);
    engine::Input& input = engine.GetSystem<engine::Input>();
    input.QueuePointerDown(start);
    engine.Step(kFrame);
    for (int i = 1; i <= 10; ++i) {
        input.QueuePointerMove(start + (end - start) * (static_cast<float>(i) / 10.0f));
        engine.Step(kFrame);
    }
    int boardWrites = 0;
    // Installed just before the release, so saves made at launch or during the drag do not count.
    store.SetWriteObserver([&](std::string_view key) {
        // The counter rises only when the key is a board's, and is compared after rising: with 1
        // the first board save kills the process, while 0 never matches and leaves the kill to the
        // end of this function. SIGKILL cannot be caught, so no destructor or late flush can
        // complete the save.
        for (const std::string& boardKey : boardKeys)
            if (key == boardKey && ++boardWrites == point.boardWrites) raise(SIGKILL);
    });
    input.QueuePointerUp(end);
    engine.Step(kFrame);
    engine.Step(kFrame);
    raise(SIGKILL);
    _exit(1);
}

// A save that cannot be read counts as no items, so a damaged board shows up as a wrong total in
// the caller.
int ItemsSavedUnder(engine::KeyValueStore& store, const std::string& key) {
    const std::optional<MergeGridSave> save = MergeGridSaveReader(store.GetString(key)).save();
    if (!save) return 0;
    int items = 0;
    for (const auto& row : save->matrixSave.listArrays)
        for (const MergeSlotSave& cell : row.listCells)
            items += !cell.isEmpty && cell.objectSave.famillyType != MergeFamily::None ? 1 : 0;
    return items;
}

class KilledDrop : public ::testing::TestWithParam<KillPoint> {};

// A move changes two boards in one frame; whenever the game dies, the saves hold the item once.
TEST_P(KilledDrop, LeavesTheItemOnExactlyOneBoard) {
    engine::test::TempDirectory data;
    const std::filesystem::path file = data.Path() / "store.sqlite3";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        // Does not return, so the child never runs the parent's part below.
        DragTheFirstItemAndDie(file, GetParam(), fds[1]);
    }
    // The parent's own copy of the write end must go, or the read loop would wait for ever for the
    // end of file.
    close(fds[1]);
    std::string keys;
    char buffer[256];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        keys.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // An exit status instead of the signal means that the child gave up during its set-up and the
    // store proves nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child stopped early";

    engine::LogCapture log;
    // A new store on the same file sees only what reached the disk, as the next launch would.
    engine::KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    std::istringstream lines(keys);
    std::string summary;
    std::vector<int> items;
    for (std::string key; std::getline(lines, key);) {
        items.push_back(ItemsSavedUnder(store, key));
        summary += key + ": " + std::to_string(items.back()) + "\n";
    }
    ASSERT_GE(items.size(), 2u) << keys;
    // Summed over every board: 0 would be a lost item, 2 a duplicated one.
    EXPECT_EQ(std::accumulate(items.begin(), items.end(), 0), 1) << summary;
    EXPECT_EQ(items[GetParam().itemOnMainBoard ? 0 : 1], 1) << summary;
}

// Takes the 16 characters after the marker, or an empty string when the output has none.
std::string StoreHash(const std::string& output) {
    const std::string marker = "store hash ";
    const size_t at = output.find(marker);
    return at == std::string::npos ? std::string() : output.substr(at + marker.size(), 16);
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A level-50 save in a data folder that cannot be written: the game plays on from the save, in
// memory, exactly as it would with the folder writable, says so once and leaves the folder as it was.
TEST(MainSceneSave, AReadOnlyDataFolderPlaysOnFromTheSaveInMemory) {
    engine::test::TempDirectory made;
    const std::filesystem::path writable = made.Path() / "writable";
    const std::filesystem::path readOnly = made.Path() / "read-only";
    // The same frame count and seed in each run make the final hashes comparable.
    const std::string run = "--headless --frames 40 --seed 3 --data-dir ";
    std::string out;
    ASSERT_EQ(velquin::test::RunVelquin(run + writable.string(), &out), 0) << out;
    {
        // The block closes the store before the folder is copied, so the copy holds the level just
        // set.
        engine::KeyValueStore store;
        ASSERT_TRUE(store.Open(writable / "store.sqlite3"));
        store.SetInt("LEVEL1", 50);
    }
    std::filesystem::copy(writable, readOnly);
    for (const auto& entry : std::filesystem::directory_iterator(readOnly))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::group_read |
                                                       std::filesystem::perms::others_read);
    // The folder loses its write permission too, so no file can be created beside the store; the
    // execute permission stays because files inside cannot be reached without it.
    std::filesystem::permissions(
        readOnly, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                      std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    // The run may happen under another user, who must be able to pass through the parent folder.
    std::filesystem::permissions(made.Path(),
                                 std::filesystem::perms::others_read | std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    const std::string storeBytes = engine::test::ReadBytes(readOnly / "store.sqlite3");

    std::string fromWritable;
    ASSERT_EQ(velquin::test::RunVelquin(run + writable.string(), &fromWritable), 0) << fromWritable;
    // The superuser writes wherever it likes: the run gives its rights up as a player's would be.
    const std::string asPlayer = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    std::string fromReadOnly;
    const int exit = velquin::test::RunCommand(
        asPlayer + velquin::test::VelquinCommand(run + readOnly.string()), &fromReadOnly);
    // Given back before the first check that can leave the test, so that the temporary folder can
    // be removed even on failure.
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_all);
    ASSERT_EQ(exit, 0) << fromReadOnly;

    // Together with the next check this means that the refused store is the only error, reported
    // once and not at each save.
    EXPECT_EQ(Count(fromReadOnly, "[error]"), 1u) << fromReadOnly;
    EXPECT_EQ(Count(fromReadOnly, "Key-value store cannot be written: " +
                                      (readOnly / "store.sqlite3").string() + " (file is read-only); its "),
              1u)
        << fromReadOnly;
    EXPECT_NE(fromReadOnly.find("entries are read, and changes are kept in memory for this run only"),
              std::string::npos);
    // Without this, two outputs lacking a hash would compare as equal.
    EXPECT_FALSE(StoreHash(fromWritable).empty()) << fromWritable;
    EXPECT_EQ(StoreHash(fromReadOnly), StoreHash(fromWritable)) << "the run played from the level-50 save";
    // Compared inside EXPECT_TRUE so that a failure does not print the binary contents.
    EXPECT_TRUE(engine::test::ReadBytes(readOnly / "store.sqlite3") == storeBytes);
}

INSTANTIATE_TEST_SUITE_P(MainSceneSave, KilledDrop, ::testing::ValuesIn(kKillPoints),
                         [](const ::testing::TestParamInfo<KillPoint>& info) {
                             // Test names may not contain spaces, so only letters and digits are
                             // kept: "after the frame" becomes "aftertheframe".
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

}  // namespace
