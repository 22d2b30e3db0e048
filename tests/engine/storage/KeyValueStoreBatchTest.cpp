/*
 * Checks that writes made between BeginBatch and CommitBatch reach the file as one transaction.
 * Most tests compare what the writing store sees with what a second store, opened on the same
 * file, can read. The parameterised test kills a child process at chosen points of a batch and
 * then reopens the file in the parent. The last test runs a real engine frame, in which
 * PersistentStore does the batching and no explicit batch call is made.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PersistentStore.h"
#include "tests/support/TempDirectory.h"

using namespace engine;

namespace {

// Gives each test a writer, _store, and an independent reader, _other, on one file where A and B
// both start at 1.
class KeyValueStoreBatch : public ::testing::Test {
protected:
    std::filesystem::path File() const { return _folder.Path() / "store.sqlite3"; }
    void SetUp() override {
        ASSERT_TRUE(_store.Open(File()));
        _store.SetInt("A", 1);
        _store.SetInt("B", 1);
        // A second reader of the file, as the next launch after a kill would find it.
        ASSERT_TRUE(_other.Open(File()));
    }
    // The fallback of -1 is a value no test stores, so a missing key cannot pass for a real one.
    int OnDisk(const char* key) { return _other.GetInt(key, -1); }

    // Declared before the stores so that it is destroyed after them: members go in reverse order,
    // and the files are closed before their folder is removed.
    test::TempDirectory _folder;
    KeyValueStore _store;
    KeyValueStore _other;
};

TEST_F(KeyValueStoreBatch, WritesOfABatchReachTheFileTogetherWhenItCommits) {
    _store.BeginBatch();
    _store.SetInt("A", 2);
    _store.SetString("C", "new");
    _store.DeleteKey("B");
    EXPECT_EQ(_store.GetInt("A", -1), 2) << "the batch reads its own writes";
    EXPECT_FALSE(_store.HasKey("B"));
    // The batch holds an overwrite, a new key and a delete. The second reader must see none of the
    // three until the commit, then all of them.
    EXPECT_EQ(OnDisk("A"), 1);
    EXPECT_EQ(OnDisk("B"), 1);
    EXPECT_FALSE(_other.HasKey("C"));

    EXPECT_TRUE(_store.CommitBatch());
    EXPECT_FALSE(_store.InBatch());
    EXPECT_EQ(OnDisk("A"), 2);
    EXPECT_FALSE(_other.HasKey("B"));
    EXPECT_EQ(_other.GetString("C"), "new");

    // After the batch every write is its own transaction again.
    _store.SetInt("A", 3);
    EXPECT_EQ(OnDisk("A"), 3);
}

TEST_F(KeyValueStoreBatch, SaveAndCloseInsideABatchKeepWhatItWrote) {
    _store.BeginBatch();
    _store.SetInt("A", 2);
    // Save in mid-batch makes A visible but does not end the batch, which is why B, written
    // afterwards, still reads 1 from the file until CommitBatch.
    _store.Save();
    EXPECT_EQ(OnDisk("A"), 2) << "the checkpoint commits first";
    _store.SetInt("B", 2);
    EXPECT_EQ(OnDisk("B"), 1) << "the batch goes on in a new transaction";
    EXPECT_TRUE(_store.CommitBatch());
    EXPECT_EQ(OnDisk("B"), 2);

    _store.BeginBatch();
    _store.SetInt("A", 5);
    // Closing takes the place of the commit here. The reader stays open, so it can confirm that 5
    // reached the file.
    _store.Close();
    EXPECT_EQ(OnDisk("A"), 5);
}

TEST_F(KeyValueStoreBatch, ABatchWithoutWritesCommitsNothingAndSucceeds) {
    LogCapture log;
    _store.BeginBatch();
    EXPECT_EQ(_store.GetInt("A", -1), 1);
    EXPECT_TRUE(_store.CommitBatch());
    EXPECT_TRUE(_store.CommitBatch()) << "a second commit has nothing to do";
    EXPECT_EQ(log.entries().size(), 0u);
}

// The child writes A and B in one batch and is killed at a point of it; what the file keeps is
// either the state before the batch or the state after it, never half of it.
struct KillPoint {
    const char* name;
    // Compared with a count that starts at 1, so 0 never matches and the child runs on past the
    // commit.
    int killAfterWrites;  // 0: after the commit
    int expected;         // the value of both A and B afterwards
};

const KillPoint kKillPoints[] = {
    {"after the first write", 1, 1},
    {"after the second write", 2, 1},
    {"after the commit", 0, 2},
};

class KilledBatch : public ::testing::TestWithParam<KillPoint> {};

TEST_P(KilledBatch, LeavesTheBatchWholeOrNotAtAll) {
    test::TempDirectory folder;
    const std::filesystem::path file = folder.Path() / "store.sqlite3";
    {
        // This store is closed at the end of the block, before the fork, because an SQLite
        // connection must not be carried into a child process.
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        store.SetInt("A", 1);
        store.SetInt("B", 1);
    }
    const KillPoint point = GetParam();
    const pid_t child = fork();
    if (child == 0) {
        KeyValueStore store;
        store.Open(file);
        int writes = 0;
        store.SetWriteObserver([&](std::string_view) {
            // SIGKILL cannot be caught, so no destructor, rollback or close runs in the child.
            // With killAfterWrites at 2, both writes have been made but CommitBatch is not
            // reached, and the file must still hold 1 and 1.
            if (++writes == point.killAfterWrites) raise(SIGKILL);
        });
        store.BeginBatch();
        store.SetInt("A", 2);
        store.SetInt("B", 2);
        store.CommitBatch();
        // Ends the case that survives the commit in the same way as the others, since the parent
        // insists on death by SIGKILL. The store's destructor does not get a chance to tidy up
        // here either.
        raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    // The parent waits before it opens the file, so the child is gone and its locks are released.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    LogCapture log;
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    // What a killed writer leaves behind must be recovered quietly and not be reported as damage.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(store.GetInt("A", -1), point.expected);
    EXPECT_EQ(store.GetInt("B", -1), point.expected);
}

INSTANTIATE_TEST_SUITE_P(KeyValueStore, KilledBatch, ::testing::ValuesIn(kKillPoints),
                         [](const ::testing::TestParamInfo<KillPoint>& info) {
                             // GoogleTest does not accept spaces in parameter names, so only
                             // letters and digits are kept: "after the commit" becomes
                             // "afterthecommit". The names must stay distinct after this.
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

// A component that writes in its update and in its after-update step, and looks at the file from a
// second reader while the frame runs.
struct FrameWriter : Component {
    // Has to be set before the first frame, because LateUpdate uses it without a check.
    KeyValueStore* onDisk = nullptr;
    // Starts at -2 so that a LateUpdate that did not run can be told from a key missing in the
    // file, which gives -1.
    int seenInLateUpdate = -2;

    void Update() override { Store().SetInt("A", 2); }
    void LateUpdate() override {
        Store().SetInt("B", 2);
        seenInLateUpdate = onDisk->GetInt("A", -1);
    }
    KeyValueStore& Store() { return engine()->GetSystem<PersistentStore>().store(); }
};

TEST(PersistentStore, AFrameWritesAreCommittedTogetherAfterItsAfterUpdateSteps) {
    test::TempDirectory folder;
    const std::filesystem::path file = folder.Path() / "store.sqlite3";
    Engine engine;
    PersistentStore& persistent = engine.GetSystem<PersistentStore>();
    ASSERT_TRUE(persistent.Open(file));
    persistent.store().SetInt("A", 1);
    persistent.store().SetInt("B", 1);
    KeyValueStore onDisk;
    ASSERT_TRUE(onDisk.Open(file));
    EXPECT_EQ(onDisk.GetInt("A", -1), 1) << "a write between frames is committed at once";

    FrameWriter* writer = engine.CreateGameObject("Writer")->AddComponent<FrameWriter>();
    writer->onDisk = &onDisk;
    // One frame: Update writes A, LateUpdate writes B and reads A through the second reader, and
    // the commit follows. The reader therefore sees 1 during the frame and 2 once Step has
    // returned.
    engine.Step(0.02f);
    EXPECT_EQ(writer->seenInLateUpdate, 1) << "the update's write waits for the frame's end";
    EXPECT_FALSE(persistent.store().InBatch());
    EXPECT_EQ(onDisk.GetInt("A", -1), 2);
    EXPECT_EQ(onDisk.GetInt("B", -1), 2);
}

}  // namespace
