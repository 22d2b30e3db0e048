#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/log/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/support/TempDirectory.h"

using namespace engine;

namespace {

std::string IntKey(int round, int i) {
    return "R" + std::to_string(round) + "I" + std::to_string(i);
}
std::string TextKey(int round, int i) {
    return "R" + std::to_string(round) + "S" + std::to_string(i);
}
// Sizes that cross page boundaries, so some writes span several pages of the log.
std::string TextValue(int i) {
    return std::string(static_cast<size_t>(i * 37 % 9000), static_cast<char>('a' + i % 26));
}

// The child writes as fast as it can and reports each write once its call has returned.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& file, int round, int ackFd) {
    KeyValueStore store;
    store.Open(file);
    for (int i = 0; i < 1'000'000; ++i) {
        store.SetInt(IntKey(round, i), i);
        store.SetString(TextKey(round, i), TextValue(i));
        if (write(ackFd, &i, sizeof i) != sizeof i) break;
    }
    _exit(0);
}

// Kills a writer after killAfter acknowledgements; returns the last write it acknowledged (-1: none).
int KillWriterMidBurst(const std::filesystem::path& file, int round, int killAfter) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        WriteUntilKilled(file, round, fds[1]);
    }
    close(fds[1]);
    int last = -1;
    int acknowledged = 0;
    int value = 0;
    while (read(fds[0], &value, sizeof value) == sizeof value) {
        last = value;
        if (++acknowledged == killAfter) kill(child, SIGKILL);
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer finished before it was killed";
    return last;
}

TEST(KeyValueStore, AWriterKilledMidBurstLosesNoAcknowledgedWrite) {
    test::TempDirectory folder;
    const std::filesystem::path file = folder.Path() / "store.sqlite3";
    const int killPoints[] = {1, 37, 250, 900, 2000};
    int lastAcknowledged[std::size(killPoints)] = {};

    for (size_t round = 0; round < std::size(killPoints); ++round) {
        lastAcknowledged[round] = KillWriterMidBurst(file, static_cast<int>(round), killPoints[round]);
        ASSERT_GE(lastAcknowledged[round], killPoints[round] - 1);

        // Every round reopens what the previous kill left behind and checks everything so far.
        LogCapture log;
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.entries().front().message;
        EXPECT_TRUE(folder.EntriesStartingWith("store.sqlite3.corrupt-").empty());
        for (size_t r = 0; r <= round; ++r) {
            for (int i = 0; i <= lastAcknowledged[r]; ++i) {
                ASSERT_EQ(store.GetInt(IntKey(static_cast<int>(r), i), -1), i)
                    << "round " << r << " write " << i;
                ASSERT_EQ(store.GetString(TextKey(static_cast<int>(r), i), "missing"), TextValue(i))
                    << "round " << r << " write " << i;
            }
        }
    }
}

}  // namespace
