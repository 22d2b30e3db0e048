/*
 * Checks how the data folder is chosen, created and reported on. Resolve is given its environment
 * as a lookup function, so the tests feed it made-up variables and leave those of the process
 * alone. Prepare works on real folders inside a temporary directory, with a captured log to count
 * its errors.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/log/Log.h"
#include "engine/storage/DataDirectory.h"
#include "tests/support/TempDirectory.h"

using namespace engine;

namespace {

struct ResolveCase {
    const char* explicitDir;
    // A name left out of the map is an unset variable, while a name mapped to "" is set but empty.
    // The cases cover both for XDG_DATA_HOME.
    std::map<std::string, std::string> environment;
    const char* expected;
};

TEST(DataDirectory, ResolvesTheExplicitFolderThenXdgDataHomeThenTheHomeFolder) {
    // The explicit folder is used as given, even when relative and without "velquin" added. An
    // XDG_DATA_HOME that is empty or not absolute is passed over in favour of HOME.
    const ResolveCase cases[] = {
        {"/games/run1", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/games/run1"},
        {"relative/dir", {{"HOME", "/home/p"}}, "relative/dir"},
        {"", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/xdg/velquin"},
        {"", {{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}}, "/home/p/.local/share/velquin"},
        {"", {{"XDG_DATA_HOME", "not/absolute"}, {"HOME", "/home/p"}}, "/home/p/.local/share/velquin"},
        {"", {{"HOME", "/home/p"}}, "/home/p/.local/share/velquin"},
    };
    for (const ResolveCase& c : cases) {
        const auto environment = [&](const char* name) -> std::optional<std::string> {
            const auto found = c.environment.find(name);
            if (found == c.environment.end()) return std::nullopt;
            return found->second;
        };
        EXPECT_EQ(DataDirectory::Resolve(c.explicitDir, environment), std::filesystem::path(c.expected))
            << c.expected;
    }
}

TEST(DataDirectory, WithoutHomeVariableFallsBackToTheAccountsHomeFolder) {
    const auto nothing = [](const char*) -> std::optional<std::string> { return std::nullopt; };
    const std::filesystem::path resolved = DataDirectory::Resolve("", nothing);
    // The account's home folder differs between machines, so only the last component and
    // absoluteness can be checked.
    EXPECT_EQ(resolved.filename(), "velquin");
    EXPECT_TRUE(resolved.is_absolute()) << resolved;
}

TEST(DataDirectory, PrepareCreatesMissingFoldersAndReportsOnesThatCannotBe) {
    test::TempDirectory folder;
    const std::filesystem::path nested = folder.Path() / "a" / "b" / "velquin";
    EXPECT_TRUE(DataDirectory::Prepare(nested));
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    // Preparing a folder that already exists succeeds too, as happens on each later launch.
    EXPECT_TRUE(DataDirectory::Prepare(nested));
    EXPECT_EQ(DataDirectory::StoreFile(nested), nested / "store.sqlite3");

    test::WriteBytes(folder.Path() / "file", "x");
    // Capturing starts after the successful calls, so the count of 2 is one error for each failing
    // call below.
    LogCapture log;
    // A regular file blocks the path in two ways: as the folder itself, and as a parent of the
    // folder.
    EXPECT_FALSE(DataDirectory::Prepare(folder.Path() / "file"));
    EXPECT_FALSE(DataDirectory::Prepare(folder.Path() / "file" / "below"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains("Data directory cannot be created: " + (folder.Path() / "file").string()));
}

}  // namespace
