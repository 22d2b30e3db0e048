/*
 * Checks what the key-value store does with a save it may read but not write, and with one it may
 * not read at all. A test first fills a store with full rights, then takes permissions away with
 * chmod and opens the same file again in a forked child without superuser rights, since the
 * superuser is not held back by file modes. The child reports in words through a pipe. The parent
 * compares the answer with "ok", and the parametrised test also checks that folder and file stayed
 * as they were.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "engine/log/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/support/TempDirectory.h"

using namespace engine;

namespace {

constexpr uid_t kNobody = 65534;

// Runs `check` in a child that cannot write what its permissions forbid (the superuser gives up its
// rights first); its answer, empty when all held, comes back through a pipe.
std::string RunUnprivileged(const std::function<std::string()>& check) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::string answer;
        // The group has to change first: once setuid has given up the superuser's id, setgid would
        // be refused.
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) answer = "cannot drop rights";
        if (answer.empty()) answer = check();
        // Success is sent as a word because a child that dies early also leaves the parent with an
        // empty answer.
        if (answer.empty()) answer = "ok";
        (void)!write(fds[1], answer.data(), answer.size());
        // Leaves without flushing copied output buffers or running the remaining tests a second
        // time in the child.
        _exit(0);
    }
    // The parent must close its own copy of the write end, or the read loop would never see the
    // end of the stream.
    close(fds[1]);
    std::string answer;
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    waitpid(child, nullptr, 0);
    return answer;
}

// Gives one line of name and size per entry, so a file that appears, vanishes or changes length
// changes the text. A rewrite of equal length does not show here; the test compares the store's
// bytes for that.
std::string Listing(const std::filesystem::path& folder) {
    std::string names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names +=
            entry.path().filename().string() + " " + std::to_string(std::filesystem::file_size(entry)) + "\n";
    return names;
}

struct Unwritable {
    const char* name;
    mode_t folderMode;
    mode_t fileMode;
    // The writer was killed, so its log is still beside the file and holds the last write.
    bool logLeftBehind;
    const char* reason;
};

// When both folder and file are read-only, the expected reason names the file. The last row
// differs from the one before it only in the log left beside the store.
const Unwritable kUnwritables[] = {
    {"a read-only file in a writable folder", 0777, 0444, false, "file is read-only"},
    {"a writable file in a read-only folder", 0555, 0666, false, "folder is read-only"},
    {"a read-only folder and file", 0555, 0444, false, "file is read-only"},
    {"a read-only folder and files holding the log of a killed run", 0555, 0444, true, "file is read-only"},
};

class UnwritableStore : public ::testing::TestWithParam<Unwritable> {
protected:
    // Files can only be deleted from a folder that is writable, so the owner's rights come back
    // even after a failed assertion.
    void TearDown() override {
        std::filesystem::permissions(_folder.Path(), std::filesystem::perms::owner_all);
    }
    test::TempDirectory _folder;
};

// What a level-50 player finds with a data folder that cannot be written: the save is read, play
// goes on in memory, and the one message says so.
TEST_P(UnwritableStore, IsReadIntoMemoryAndLeftAsItIs) {
    const Unwritable& setup = GetParam();
    const std::filesystem::path file = _folder.Path() / "store.sqlite3";
    const std::string board(3000, 'b');
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        store.SetInt("LEVEL1", 49);
        store.SetString("MergeGridMain1", board);
    }
    if (setup.logLeftBehind) {
        // The file itself still says 49 when this child ends, so reading 50 later proves that the
        // log was read too.
        const pid_t writer = fork();
        if (writer == 0) {
            KeyValueStore store;
            store.Open(file);
            store.SetInt("LEVEL1", 50);
            _exit(0);  // no close: the write stays in the log
        }
        waitpid(writer, nullptr, 0);
        ASSERT_GT(std::filesystem::file_size(file.string() + "-wal"), 0u);
    } else {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        store.SetInt("LEVEL1", 50);
    }
    // Whatever lies beside the store gets the same mode, so a log left behind becomes read-only as
    // well.
    for (const auto& entry : std::filesystem::directory_iterator(_folder.Path()))
        chmod(entry.path().c_str(), setup.fileMode);
    chmod(_folder.Path().c_str(), setup.folderMode);
    const std::string before = Listing(_folder.Path());
    const std::string bytes = test::ReadBytes(file);

    // An expectation that failed inside the child would be lost with its process, so each failure
    // is returned as text instead.
    const std::string answer = RunUnprivileged([&]() -> std::string {
        LogCapture log;
        KeyValueStore store;
        if (store.Open(file)) return "opened for writing";
        if (store.IsPersistent()) return "persistent";
        if (log.entries().size() != 1) return std::to_string(log.entries().size()) + " log lines";
        const std::string& said = log.entries().front().message;
        // The message must begin with the first text, while the second may stand anywhere in it.
        if (said.find("Key-value store cannot be written: " + file.string() + " (" + setup.reason + "); ") !=
                0 ||
            said.find("its 2 entries are read, and changes are kept in memory for this run only") ==
                std::string::npos)
            return "said: " + said;
        if (store.GetInt("LEVEL1", 1) != 50) return "level " + std::to_string(store.GetInt("LEVEL1", 1));
        if (store.GetString("MergeGridMain1") != board) return "the board was not read";
        store.SetInt("LEVEL1", 51);
        store.SetString("MergeGridMain1", "moved");
        if (store.GetInt("LEVEL1", 1) != 51 || store.GetString("MergeGridMain1") != "moved")
            return "play does not go on in memory";
        // Neither call has a file to write to, and neither may add a second message.
        store.Save();
        store.Close();
        if (log.entries().size() != 1) return "said more: " + log.entries().back().message;
        return {};
    });
    EXPECT_EQ(answer, "ok");
    EXPECT_EQ(Listing(_folder.Path()), before) << "nothing made or changed beside the store";
    EXPECT_TRUE(test::ReadBytes(file) == bytes) << "the store was written";
}

INSTANTIATE_TEST_SUITE_P(KeyValueStore, UnwritableStore, ::testing::ValuesIn(kUnwritables),
                         [](const ::testing::TestParamInfo<Unwritable>& info) {
                             // Test names may hold only letters and digits here, so "a read-only
                             // folder and file" becomes "areadonlyfolderandfile". Row names must
                             // still differ after this.
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

TEST(KeyValueStore, AnUnreadableFileInAReadOnlyFolderStartsEmptyAndSaysWhy) {
    test::TempDirectory folder;
    const std::filesystem::path file = folder.Path() / "store.sqlite3";
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        store.SetInt("LEVEL1", 50);
    }
    // With no mode bits left the child cannot read the file, and the read-only folder keeps it
    // from being renamed.
    chmod(file.c_str(), 0000);
    chmod(folder.Path().c_str(), 0555);
    const std::string answer = RunUnprivileged([&]() -> std::string {
        LogCapture log;
        KeyValueStore store;
        if (store.Open(file)) return "opened for writing";
        if (log.entries().empty()) return "nothing said";
        // The file cannot be moved aside either, which is said first.
        const std::string& said = log.entries().back().message;
        if (said.find("it cannot be read either (") == std::string::npos ||
            said.find("entries are kept in memory for this run only") == std::string::npos)
            return "said: " + said;
        if (store.HasKey("LEVEL1")) return "read what it could not read";
        store.SetInt("LEVEL1", 2);
        return store.GetInt("LEVEL1", 1) == 2 ? std::string() : "no store in memory";
    });
    // No fixture restores the rights here. The assertion that could leave the test early stands
    // before the chmod calls.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(answer, "ok");
}

}  // namespace
