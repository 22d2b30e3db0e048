/*
 * Checks what the key-value store does with a file it cannot use: it logs an error, moves the file
 * aside under a dated name and goes on with an empty store. A table of damages is applied to a
 * healthy, closed store, and one parameterised test takes each through open, write and reopen.
 * Separate tests cover empty files, the companion files of SQLite's log, repeated damage, and
 * damage that appears while the store is open. The final test fixes the format of the moved-aside
 * names.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "engine/log/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/StoreQuarantine.h"
#include "tests/support/TempDirectory.h"

using namespace engine;

namespace {

// SQLite's default page size, which the offsets below rely on to hit page boundaries.
constexpr size_t kPageSize = 4096;

// Fills a store with enough entries to span many pages, then closes it (the log folded in).
void WriteHealthyStore(const std::filesystem::path& file) {
    // The entries hold 200 times 500 bytes of text, about 100,000 bytes, so they need at least 25
    // pages. The destructor closes the store on return, so the damage is applied to a file nobody
    // has open.
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    for (int i = 0; i < 200; ++i) store.SetString("KEY" + std::to_string(i), std::string(500, 'a' + i % 26));
    // The tests look for this key later: finding it gone shows that the store is a fresh one. Its
    // name is as long as "KEY123", which the in-place renaming needs.
    store.SetInt("LEVEL1", 12);
}

struct Damage {
    const char* name;
    // The start of the text logged in brackets. The test matches it without the closing bracket,
    // so further detail may follow.
    const char* reason;
    std::function<void(const std::filesystem::path&)> apply;
};

void Truncate(const std::filesystem::path& file, size_t size) {
    std::filesystem::resize_file(file, size);
}

// Replaces every copy of a key's bytes (leaf and divider cells) with another key of the same length.
void RenameKeyInPlace(const std::filesystem::path& file, const std::string& from, const std::string& to) {
    std::string bytes = test::ReadBytes(file);
    // Equal lengths keep every offset and cell size in the file valid, so only the order or
    // uniqueness of the keys is broken. The search resumes behind the replaced text.
    for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
        bytes.replace(at, from.size(), to);
    test::WriteBytes(file, bytes);
}

void SetHeaderByte(const std::filesystem::path& file, size_t offset, char value) {
    // Opening for both reading and writing keeps the existing contents, whereas opening for output
    // alone would empty the file.
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(offset));
    out.put(value);
}

const Damage kDamages[] = {
    {"truncated to half", "integrity check failed",
     [](const auto& file) { Truncate(file, std::filesystem::file_size(file) / 2); }},
    {"truncated inside the header", "integrity check failed", [](const auto& file) { Truncate(file, 60); }},
    {"flipped bytes across a page header in the middle", "integrity check failed",
     [](const auto& file) {
         std::string bytes = test::ReadBytes(file);
         // Whole-number division gives a page index: a file of 30 pages yields 15, so the damage
         // starts at byte 61440, where that page's header lies.
         const size_t middlePage = bytes.size() / kPageSize / 2;
         // XOR with 0xFF inverts every bit, so each of the 16 bytes is certain to change.
         for (size_t i = 0; i < 16; ++i) bytes[middlePage * kPageSize + i] ^= static_cast<char>(0xFF);
         test::WriteBytes(file, bytes);
     }},
    {"random garbage", "integrity check failed",
     [](const auto& file) {
         // The fixed seed produces the same garbage on every run, so a failure can be repeated.
         std::mt19937 random(3);
         std::string bytes(3 * kPageSize, '\0');
         for (char& c : bytes) c = static_cast<char>(random());
         test::WriteBytes(file, bytes);
     }},
    // Only the full integrity check sees these two: the rows read back as duplicate or lost keys.
    {"a row out of key order", "integrity check failed: row not in PRIMARY KEY order",
     [](const auto& file) { RenameKeyInPlace(file, "KEY123", "KEY000"); }},
    {"two rows with one key", "integrity check failed: row not in PRIMARY KEY order",
     [](const auto& file) { RenameKeyInPlace(file, "KEY123", "LEVEL1"); }},
    // A write version above 2 in the header makes SQLite refuse every write.
    {"a header that declares a read-only format", "header declares a read-only format",
     [](const auto& file) { SetHeaderByte(file, 18, '\x03'); }},
    {"a directory in its place", "not a regular file",
     [](const auto& file) {
         std::filesystem::remove(file);
         std::filesystem::create_directory(file);
         // A file inside the folder lets the test confirm that the contents moved along with it.
         test::WriteBytes(file / "inside", "kept");
     }},
    {"another program's database", "not a key-value store",
     [](const auto& file) {
         std::filesystem::remove(file);
         sqlite3* db = nullptr;
         sqlite3_open(file.c_str(), &db);
         // The result is a sound SQLite database whose table has the name the store uses but other
         // columns. It is therefore the table's layout that must give it away, not an integrity
         // check.
         sqlite3_exec(db, "CREATE TABLE entries (id INTEGER PRIMARY KEY)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
     }},
};

// Moved-aside companions share the dated prefix of their main file and differ in the ending, so
// the ending is what tells them apart.
bool IsCompanion(const std::string& name) {
    return name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
}

class DamagedStore : public ::testing::TestWithParam<Damage> {
protected:
    std::filesystem::path File() const { return _folder.Path() / "store.sqlite3"; }
    // Leaves out the companions, so the count equals the number of damaged stores.
    std::vector<std::string> MovedAsideFiles() const {
        std::vector<std::string> names = _folder.EntriesStartingWith("store.sqlite3.corrupt-");
        std::erase_if(names, IsCompanion);
        return names;
    }
    test::TempDirectory _folder;
};

TEST_P(DamagedStore, IsMovedAsideKeptAndReplacedByAnEmptyWorkingStore) {
    WriteHealthyStore(File());
    GetParam().apply(File());
    // Both facts are taken before Open, which moves the damaged item away and puts a new file at
    // this path.
    const bool damagedIsFolder = std::filesystem::is_directory(File());
    const std::string damagedBytes = damagedIsFolder ? "" : test::ReadBytes(File());

    LogCapture log;
    KeyValueStore store;
    EXPECT_TRUE(store.Open(File()));
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Key-value store damaged (" + std::string(GetParam().reason)))
        << (log.entries().empty() ? "nothing logged" : log.entries().front().message);
    EXPECT_TRUE(log.Contains(LogLevel::Error, File().string() + " moved aside to "));

    const auto aside = MovedAsideFiles();
    // Stops the test on any other count, since aside[0] is read next.
    ASSERT_EQ(aside.size(), 1u);
    const std::filesystem::path kept = _folder.Path() / aside[0];
    if (damagedIsFolder) {
        EXPECT_EQ(test::ReadBytes(kept / "inside"), "kept");
    } else {
        // Compares inside EXPECT_TRUE so that a failure prints the short message and not the whole
        // binary contents.
        EXPECT_TRUE(test::ReadBytes(kept) == damagedBytes) << "the moved-aside file was changed";
    }

    EXPECT_FALSE(store.HasKey("LEVEL1"));
    store.SetInt("LEVEL1", 2);
    store.Close();

    // A new capture, so that the error logged for the damage itself is not counted against the
    // reopening.
    LogCapture reopenLog;
    ASSERT_TRUE(store.Open(File()));
    EXPECT_EQ(reopenLog.Count(LogLevel::Error), 0u);
    // The fallback is 1 and the stored value 2, so a lost write would show.
    EXPECT_EQ(store.GetInt("LEVEL1", 1), 2);
    EXPECT_EQ(MovedAsideFiles().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(KeyValueStore, DamagedStore, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                             // Keeps letters and digits only, as GoogleTest requires of parameter
                             // names: "another program's database" becomes
                             // "anotherprogramsdatabase".
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

// A process killed right after SQLite made the file, or a disk that was full at the first launch,
// leaves it empty (with empty companions, when the kill came later): that is a new store, not damage.
TEST(KeyValueStore, AnEmptyFileIsANewStoreAndNothingIsMovedAside) {
    // No companions, the log alone, and the log with its index: three stages at which a first
    // launch may have stopped.
    const std::vector<std::string> companionSets[] = {{}, {"-wal"}, {"-wal", "-shm"}};
    for (const std::vector<std::string>& companions : companionSets) {
        test::TempDirectory folder;
        const std::filesystem::path file = folder.Path() / "store.sqlite3";
        test::WriteBytes(file, "");
        for (const std::string& companion : companions) test::WriteBytes(file.string() + companion, "");

        LogCapture log;
        KeyValueStore store;
        EXPECT_TRUE(store.Open(file));
        EXPECT_TRUE(store.IsPersistent());
        // The message after << is evaluated only when the check fails, and then there is a first
        // entry to read.
        EXPECT_EQ(log.entries().size(), 0u) << log.entries().front().message;
        EXPECT_TRUE(folder.EntriesStartingWith("store.sqlite3.corrupt-").empty());
        store.SetInt("LEVEL1", 2);
        store.Close();
        ASSERT_TRUE(store.Open(file));
        EXPECT_EQ(store.GetInt("LEVEL1", 1), 2) << companions.size() << " empty companions";
        EXPECT_EQ(log.entries().size(), 0u);
    }
}

// A stale log next to a fresh file would be replayed into it, so the companions travel along.
TEST(KeyValueStore, DamagedFileIsMovedAsideWithItsLogCompanions) {
    test::TempDirectory folder;
    const std::filesystem::path file = folder.Path() / "store.sqlite3";
    // Two pages of 'x' lack the SQLite file header, so the file cannot be taken for a database.
    test::WriteBytes(file, std::string(2 * kPageSize, 'x'));
    test::WriteBytes(file.string() + "-wal", "log bytes");
    test::WriteBytes(file.string() + "-shm", "index bytes");

    LogCapture log;
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    const auto aside = folder.EntriesStartingWith("store.sqlite3.corrupt-");
    // The damaged file, its log and its index.
    ASSERT_EQ(aside.size(), 3u);
    std::filesystem::path main;
    for (const std::string& name : aside)
        if (!IsCompanion(name)) main = folder.Path() / name;
    // A companion keeps its suffix behind the new name of the main file, so SQLite would still
    // pair the two if the copy were opened.
    EXPECT_EQ(test::ReadBytes(main.string() + "-wal"), "log bytes");
    // The shared-memory index holds no data; SQLite rebuilds it whenever the file is opened.
    EXPECT_TRUE(std::filesystem::exists(main.string() + "-shm"));
    // The fresh store may have a log of its own at this path, so its existence alone is no
    // failure; the old bytes being in it would be. The existence check comes first so that a
    // missing file is not read.
    EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal") &&
                 test::ReadBytes(file.string() + "-wal") == "log bytes");
    store.SetString("K", "v");
    EXPECT_EQ(store.GetString("K"), "v");
}

// Empty companions hold nothing: they are removed, so nothing moved aside is an empty file.
TEST(KeyValueStore, ADamagedFileLeavesNoEmptyFileAside) {
    test::TempDirectory folder;
    const std::filesystem::path file = folder.Path() / "store.sqlite3";
    test::WriteBytes(file, std::string(2 * kPageSize, 'x'));
    test::WriteBytes(file.string() + "-wal", "");
    test::WriteBytes(file.string() + "-shm", "");

    LogCapture log;
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    const auto aside = folder.EntriesStartingWith("store.sqlite3.corrupt-");
    // Just the damaged file: the two empty companions must not turn up under moved-aside names.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(test::ReadBytes(folder.Path() / aside[0]), std::string(2 * kPageSize, 'x'));
    store.SetInt("LEVEL1", 2);
    EXPECT_EQ(store.GetInt("LEVEL1", 1), 2);
}

TEST(KeyValueStore, RepeatedDamageKeepsEveryMovedAsideFile) {
    test::TempDirectory folder;
    const std::filesystem::path file = folder.Path() / "store.sqlite3";
    LogCapture log;
    // The rounds can fall within one second, when the time alone would give equal names, so this
    // also relies on a taken name being avoided. The store closes at the end of each round, before
    // the next one overwrites the file.
    for (int round = 0; round < 3; ++round) {
        test::WriteBytes(file, "garbage " + std::to_string(round) + std::string(kPageSize, '#'));
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
    }
    std::vector<std::string> aside = folder.EntriesStartingWith("store.sqlite3.corrupt-");
    std::erase_if(aside, IsCompanion);
    EXPECT_EQ(aside.size(), 3u);
    // One error for each damaged file, so a single incident is not reported twice.
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

// Damage that appears while the game runs gets the same treatment as damage found at open.
TEST(KeyValueStore, DamageFoundWhileRunningIsMovedAsideAndTheStoreGoesOn) {
    test::TempDirectory folder;
    const std::filesystem::path file = folder.Path() / "store.sqlite3";
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    // More than SQLite keeps cached, so reading the first entries again goes to the file.
    for (int i = 0; i < 3000; ++i) store.SetString("KEY" + std::to_string(i), std::string(1000, 'v'));
    // Folds the log into the main file. Otherwise reads could be answered from the log and miss
    // the damage done to the file.
    store.Save();
    {
        std::fstream damage(file, std::ios::binary | std::ios::in | std::ios::out);
        damage.seekp(static_cast<std::streamoff>(kPageSize));
        // Writing starts at the second page and stops one page before the end. In a file of 1000
        // pages, pages 2 to 999 are overwritten, while the first page with the file header stays
        // intact.
        const std::string garbage(std::filesystem::file_size(file) - 2 * kPageSize, '\x5A');
        damage.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }

    LogCapture log;
    // Pages still cached may answer correctly, so keys are read until the first log entry appears.
    // The bound of 3000 ends the loop if none does.
    for (int i = 0; i < 3000 && log.entries().empty(); ++i) store.GetString("KEY" + std::to_string(i));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Key-value store damaged (read failed"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, file.string() + " moved aside to "));
    EXPECT_TRUE(store.IsPersistent());
    store.SetInt("LEVEL1", 4);
    store.Close();

    LogCapture reopenLog;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(reopenLog.Count(LogLevel::Error), 0u);
    EXPECT_EQ(store.GetInt("LEVEL1", 1), 4);
    // The entries of the damaged file are not carried over; only what was written afterwards is
    // present.
    EXPECT_FALSE(store.HasKey("KEY0"));
}

// Another program rewrote the file's header while the store was open: the next write is refused,
// which is damage like any other, and the write itself is kept in the fresh store.
TEST(KeyValueStore, AHeaderTurnedReadOnlyWhileRunningIsDamageAndTheWriteIsKept) {
    test::TempDirectory folder;
    const std::filesystem::path file = folder.Path() / "store.sqlite3";
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("LEVEL1", 3);
    {
        // A second connection's write makes the store read the file again at its next write.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        sqlite3_exec(other, "INSERT INTO entries VALUES ('OTHER', 1, 1)", nullptr, nullptr, nullptr);
        // Moves the log's pages into the main file and empties the log. The next read of the first
        // page then comes from the file, where the header byte is changed below, and not from a
        // copy in the log.
        sqlite3_wal_checkpoint_v2(other, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        sqlite3_close(other);
    }
    SetHeaderByte(file, 18, '\x03');

    LogCapture log;
    // The refused write triggers the replacement of the file and must then be repeated on the
    // fresh store. Reading 4 below, and not the old 3 or the fallback 1, shows that it was.
    store.SetInt("LEVEL1", 4);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Key-value store damaged (write failed: header declares a read-only format)"));
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("LEVEL1", 1), 4);
    store.Close();

    LogCapture reopenLog;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(reopenLog.Count(LogLevel::Error), 0u);
    EXPECT_EQ(store.GetInt("LEVEL1", 1), 4);
    std::vector<std::string> aside = folder.EntriesStartingWith("store.sqlite3.corrupt-");
    std::erase_if(aside, IsCompanion);
    EXPECT_EQ(aside.size(), 1u);
}

TEST(StoreQuarantine, AsideNamesCarryTheTimeAndNeverReuseATakenName) {
    test::TempDirectory folder;
    const std::filesystem::path file = folder.Path() / "store.sqlite3";
    std::tm moment{};
    // std::tm counts years from 1900 and months from 0, so a tm_mon of 2 is March and appears as
    // "03" in the name.
    moment.tm_year = 2024 - 1900;
    moment.tm_mon = 2;
    moment.tm_mday = 5;
    moment.tm_hour = 14;
    moment.tm_min = 7;
    moment.tm_sec = 9;
    // A negative value lets mktime work out whether daylight saving time applies. The moment is
    // given in local time and the name is expected in local time, so the test does not depend on
    // the time zone.
    moment.tm_isdst = -1;
    const std::time_t when = std::mktime(&moment);

    const std::filesystem::path first = StoreQuarantine::AsideName(file, when);
    EXPECT_EQ(first.filename().string(), "store.sqlite3.corrupt-20240305-140709");
    // AsideName only proposes a name; it is the file created here that makes the name taken. The
    // second call, for the same moment, then has to add "-2".
    test::WriteBytes(first, "taken");
    const std::filesystem::path second = StoreQuarantine::AsideName(file, when);
    EXPECT_EQ(second.filename().string(), "store.sqlite3.corrupt-20240305-140709-2");
}

}  // namespace
