/*
 * Pins down how the store keeps typed entries (integers, floats and strings) in an SQLite file
 * with a write-ahead log, or in memory when no file can be used. The fixture opens a file in a
 * fresh folder before each test, and Reopen closes and opens it again, so that later reads come
 * from disk and not from the old connection. Tests about folding watch the sizes of the store and
 * of the "-wal" file beside it. Others create their own stores, to have two connections, none
 * opened yet, or only memory.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <utility>

#include "engine/log/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/support/TempDirectory.h"

using namespace engine;

namespace {

class KeyValueStoreTest : public ::testing::Test {
protected:
    // The "data" folder does not exist at first, so the Open in SetUp has to create it.
    std::filesystem::path File() const { return _folder.Path() / "data" / "store.sqlite3"; }
    // A failed assertion in here ends only this helper; the calling test would go on.
    void Reopen() {
        _store.Close();
        ASSERT_TRUE(_store.Open(File()));
    }
    void SetUp() override { ASSERT_TRUE(_store.Open(File())); }

    // Declared before the store and so destroyed after it: the connection is closed while its
    // folder still exists.
    test::TempDirectory _folder;
    KeyValueStore _store;
};

TEST_F(KeyValueStoreTest, OpensInAFolderItCreatesAndKeepsEntriesAcrossReopening) {
    EXPECT_TRUE(std::filesystem::is_regular_file(File()));
    EXPECT_TRUE(_store.IsPersistent());

    const std::string big(1 << 20, 'b');
    _store.SetInt("LEVEL1", 7);
    _store.SetInt("NEGATIVE", std::numeric_limits<int32_t>::min());
    _store.SetFloat("VOLUME", 0.1f);
    _store.SetFloat("TINY", std::numeric_limits<float>::denorm_min());
    _store.SetString("PSEUDO1", "Rex");
    _store.SetString("BIG", big);
    Reopen();

    EXPECT_EQ(_store.GetInt("LEVEL1", 1), 7);
    EXPECT_EQ(_store.GetInt("NEGATIVE", 0), std::numeric_limits<int32_t>::min());
    // Floats are compared exactly on purpose: a value must come back unchanged, not merely close,
    // down to the smallest one a float can hold.
    EXPECT_EQ(_store.GetFloat("VOLUME", 1.0f), 0.1f);
    EXPECT_EQ(_store.GetFloat("TINY", 1.0f), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(_store.GetString("PSEUDO1", "Player"), "Rex");
    EXPECT_EQ(_store.GetString("BIG"), big);
}

TEST_F(KeyValueStoreTest, MissingKeysGiveTheCallersDefault) {
    EXPECT_FALSE(_store.HasKey("LEVEL1"));
    EXPECT_EQ(_store.GetInt("LEVEL1", 1), 1);
    EXPECT_EQ(_store.GetFloat("VOLUME", 0.75f), 0.75f);
    EXPECT_EQ(_store.GetString("PSEUDO1", "Player"), "Player");
    EXPECT_EQ(_store.GetString("PSEUDO1"), "");
}

// The reference store answers a read of another type with the default; the entry itself stays.
TEST_F(KeyValueStoreTest, ReadingAnEntryAsAnotherTypeGivesTheDefault) {
    _store.SetInt("I", 5);
    _store.SetFloat("F", 2.5f);
    _store.SetString("S", "12");
    EXPECT_EQ(_store.GetFloat("I", -1.0f), -1.0f);
    EXPECT_EQ(_store.GetString("I", "d"), "d");
    EXPECT_EQ(_store.GetInt("F", -1), -1);
    EXPECT_EQ(_store.GetString("F", "d"), "d");
    EXPECT_EQ(_store.GetInt("S", -1), -1);
    EXPECT_EQ(_store.GetFloat("S", -1.0f), -1.0f);
    EXPECT_TRUE(_store.HasKey("I") && _store.HasKey("F") && _store.HasKey("S"));
    EXPECT_EQ(_store.GetInt("I", -1), 5);

    // Writing a key with another type replaces its entry, so the integer is gone and an integer
    // read falls back to the default.
    _store.SetString("I", "now text");
    EXPECT_EQ(_store.GetInt("I", -1), -1);
    EXPECT_EQ(_store.GetString("I"), "now text");
}

// ReadString tells a missing key from one of another kind, and leaves nothing of an earlier read.
TEST_F(KeyValueStoreTest, ReadStringFindsTheKeyOfAnyKindAndTheTextOfAString) {
    _store.SetInt("I", 5);
    _store.SetString("S", "text");
    _store.SetString("E", "");
    std::string value = "left over";
    EXPECT_FALSE(_store.ReadString("MISSING", value));
    EXPECT_EQ(value, "");
    EXPECT_TRUE(_store.ReadString("S", value));
    EXPECT_EQ(value, "text");
    EXPECT_TRUE(_store.ReadString("I", value)) << "the key exists, as HasKey says";
    EXPECT_EQ(value, "") << "but it holds no text";
    EXPECT_TRUE(_store.ReadString("E", value));
    EXPECT_EQ(value, "");
}

TEST_F(KeyValueStoreTest, KeysAndValuesAreTakenLiterally) {
    // Covers an empty key, SQL text, a parameter marker, a zero byte, UTF-8 and wildcards. The
    // length of 10 is 3 for "nul", 1 for the zero byte and 6 for "inside"; without it the string
    // would end after "nul".
    const std::string awkward[] = {
        "",    "'; DROP TABLE entries; --",    "\" OR 1=1 --",
        "?1",  std::string("nul\0inside", 10), "caf\xC3\xA9 \xF0\x9F\xA6\x96",
        "%_*",
    };
    for (const std::string& text : awkward) _store.SetString(text, "value of " + text);
    Reopen();
    for (const std::string& text : awkward) {
        EXPECT_EQ(_store.GetString(text, "missing"), "value of " + text) << text;
        // The same texts go in as values too, overwriting one key each round.
        _store.SetString("v", text);
        EXPECT_EQ(_store.GetString("v"), text);
    }
    // "%" would be found if keys were matched as patterns, and "nul" if a key were cut at its zero
    // byte.
    EXPECT_FALSE(_store.HasKey("%"));
    EXPECT_FALSE(_store.HasKey("nul"));
}

TEST_F(KeyValueStoreTest, NonFiniteFloatsAreKept) {
    _store.SetFloat("INF", std::numeric_limits<float>::infinity());
    _store.SetFloat("NEG", -0.0f);
    _store.SetFloat("NAN", std::numeric_limits<float>::quiet_NaN());
    Reopen();
    EXPECT_EQ(_store.GetFloat("INF"), std::numeric_limits<float>::infinity());
    // Minus zero equals plain zero and NaN equals nothing, so both need their own check. The
    // defaults, 1 and 3, would fail these checks if an entry were missing.
    EXPECT_TRUE(std::signbit(_store.GetFloat("NEG", 1.0f)));
    EXPECT_TRUE(std::isnan(_store.GetFloat("NAN", 3.0f)));
}

TEST_F(KeyValueStoreTest, DeletionsAreKept) {
    _store.SetInt("A", 1);
    _store.SetInt("B", 2);
    _store.SetString("C", "c");
    _store.DeleteKey("A");
    // Deleting a key that does not exist must leave the other entries alone.
    _store.DeleteKey("never there");
    Reopen();
    EXPECT_FALSE(_store.HasKey("A"));
    EXPECT_EQ(_store.GetInt("B", 0), 2);

    _store.DeleteAll();
    Reopen();
    EXPECT_FALSE(_store.HasKey("B"));
    EXPECT_FALSE(_store.HasKey("C"));
}

TEST_F(KeyValueStoreTest, SaveFoldsTheLogIntoTheFile) {
    _store.SetString("K", std::string(64 * 1024, 'k'));
    const std::filesystem::path wal = File().string() + "-wal";
    // The log has to hold something first, or its zero length after Save would prove nothing.
    ASSERT_GT(std::filesystem::file_size(wal), 0u);
    _store.Save();
    // The log file must still exist but be cut to nothing; an ordinary SQLite checkpoint copies
    // the pages and leaves the log at its old length.
    EXPECT_EQ(std::filesystem::file_size(wal), 0u);
    EXPECT_GT(std::filesystem::file_size(File()), 64u * 1024u);
    EXPECT_EQ(_store.GetString("K").size(), 64u * 1024u);
}

// The bytes of the file's header that say which journal it keeps: 2 and 2 are the write-ahead log.
std::pair<int, int> JournalVersions(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char header[20] = {};
    in.read(header, sizeof header);
    return {header[18], header[19]};
}

TEST_F(KeyValueStoreTest, ANewFileIsAWriteAheadStoreWithItsTableFromTheStart) {
    EXPECT_EQ(JournalVersions(File()), std::make_pair(2, 2));
    EXPECT_FALSE(std::filesystem::exists(File().string() + "-journal")) << "no rollback journal is left";
    // Its table is there before the first write: a second connection reads it.
    KeyValueStore other;
    ASSERT_TRUE(other.Open(File()));
    EXPECT_FALSE(other.HasKey("K"));
    _store.SetInt("K", 7);
    // The second connection has already looked for this key and missed it, so it must read the new
    // value from the shared store.
    EXPECT_EQ(other.GetInt("K", -1), 7);
}

// A second copy of the game keeps SQLite's own close from folding the log: the store folds it
// itself, so what was played is in the file once the store is closed.
TEST_F(KeyValueStoreTest, ClosingFoldsTheLogIntoTheFileEvenWithAnotherConnectionOpen) {
    KeyValueStore other;
    ASSERT_TRUE(other.Open(File()));
    _store.SetString("K", std::string(64 * 1024, 'k'));
    const std::filesystem::path wal = File().string() + "-wal";
    ASSERT_GT(std::filesystem::file_size(wal), 0u);
    _store.Close();
    EXPECT_EQ(std::filesystem::file_size(wal), 0u);
    EXPECT_GT(std::filesystem::file_size(File()), 64u * 1024u);
    // The connection that stayed open must still find the entry after the log was emptied under
    // it.
    EXPECT_EQ(other.GetString("K").size(), 64u * 1024u);
}

// Past a long log the writes go on at once while another connection folds the log into the file;
// the writes made meanwhile stay in the log, and nothing is lost or logged.
TEST_F(KeyValueStoreTest, ALongLogIsFoldedIntoTheFileBesideTheWrites) {
    LogCapture log;
    const std::string text(3000, 't');
    // The size of the main file shows the folding: 2000 texts of 3000 bytes make 6,000,000 bytes,
    // which it can only reach once the log has been copied in.
    const auto fileHolds = [&](std::uintmax_t bytes) { return std::filesystem::file_size(File()) >= bytes; };
    int written = 0;
    // About two pages a write: the log reaches the checkpoint's length past 2000 writes.
    for (; written < 2600; ++written) _store.SetString("K" + std::to_string(written), text);
    // Bounds the wait, so a log that is never folded fails the test instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    do {
        // The counter goes on from 2600 and moves after each write, so the last stored tick is one
        // less than its final value: after a single round TICK is 2600 and the counter 2601.
        _store.SetInt("TICK", written++);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (!fileHolds(2000u * 3000u) && std::chrono::steady_clock::now() < deadline);
    EXPECT_TRUE(fileHolds(2000u * 3000u)) << "the log was never folded";
    Reopen();
    for (int i = 0; i < 2600; ++i) ASSERT_EQ(_store.GetString("K" + std::to_string(i)), text) << i;
    EXPECT_EQ(_store.GetInt("TICK", -1), written - 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(KeyValueStore, AFolderThatCannotBeMadeRunsInMemory) {
    test::TempDirectory folder;
    // An ordinary file stands where a folder is needed, so creating the path fails whatever rights
    // the test runs with.
    const std::filesystem::path blocker = folder.Path() / "file";
    test::WriteBytes(blocker, "not a folder");
    const std::filesystem::path file = blocker / "velquin" / "store.sqlite3";

    LogCapture log;
    KeyValueStore store;
    EXPECT_FALSE(store.Open(file));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Key-value store cannot be written: " + file.string()));
    EXPECT_TRUE(store.IsOpen());
    // Open reports failure, yet the store is open and usable; only persistence is missing.
    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("LEVEL1", 3);
    EXPECT_EQ(store.GetInt("LEVEL1", 1), 3);
    store.Save();
    EXPECT_EQ(test::ReadBytes(blocker), "not a folder");
}

TEST(KeyValueStore, InMemoryStoresAreIndependentAndForgotten) {
    KeyValueStore first;
    KeyValueStore second;
    first.OpenInMemory();
    second.OpenInMemory();
    first.SetInt("K", 1);
    EXPECT_FALSE(second.HasKey("K"));
    // Opening again in memory starts from an empty store instead of keeping the entries.
    first.OpenInMemory();
    EXPECT_FALSE(first.HasKey("K"));
}

TEST(KeyValueStore, UseBeforeOpeningIsLoggedAndHarmless) {
    LogCapture log;
    KeyValueStore store;
    store.SetInt("K", 1);
    // Getting the default 9 and not 1 shows that the write before it was dropped.
    EXPECT_EQ(store.GetInt("K", 9), 9);
    EXPECT_FALSE(store.HasKey("K"));
    store.DeleteAll();
    store.Save();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Key-value store used before it was opened"));
}

}  // namespace

namespace {

TEST(KeyValueStoreEntries, AreDescribedInKeyOrderWithTheirKindsSoTwoStoresCompare) {
    KeyValueStore a, b;
    a.OpenInMemory();
    b.OpenInMemory();
    a.SetString("LEVEL_BOARD", "[[1,0]]");
    a.SetInt("LEVEL1", 3);
    a.SetFloat("VOLUME", 0.5f);
    b.SetFloat("VOLUME", 0.5f);
    b.SetInt("LEVEL1", 3);
    b.SetString("LEVEL_BOARD", "[[1,0]]");
    // Each line holds key, kind and value, with kind 1 for an integer, 2 for a float and 3 for a
    // string. LEVEL1 comes before LEVEL_BOARD because the character 1 sorts before the underscore,
    // whatever order they were set in.
    EXPECT_EQ(a.DescribeEntries(), "LEVEL1 1 3\nLEVEL_BOARD 3 [[1,0]]\nVOLUME 2 0.5\n");
    EXPECT_EQ(a.DescribeEntries(), b.DescribeEntries());
    // The value still prints as 3, but the line turns from "LEVEL1 1 3" into "LEVEL1 3 3".
    b.SetString("LEVEL1", "3");
    EXPECT_NE(a.DescribeEntries(), b.DescribeEntries()) << "the kind counts";
}

}  // namespace
