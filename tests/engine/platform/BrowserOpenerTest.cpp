/*
 * Checks which addresses a BrowserOpener accepts and how it hands them to an external program.
 * IsAllowedUrl is tried on its own first, then Open is driven with a launcher callback that
 * records the argument list in place of starting a process. The last two tests leave the launcher
 * alone and set an opener program instead, so a process start is really attempted. Refusals and
 * failed starts are read back from the return value and from a LogCapture, which has to exist
 * before Open is called.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "engine/log/Log.h"
#include "engine/platform/BrowserOpener.h"
#include "tests/support/TempDirectory.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

TEST(BrowserOpener, OnlyWellFormedHttpAndHttpsAddressesAreAllowed) {
    // Shell characters such as $( ) & and ; are accepted because they are legal in an address.
    // Refused are other schemes, an empty host even when a port follows, spaces, control
    // characters, double quotes, backticks, raw non-ASCII bytes and anything before the scheme.
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/a?b=c#d", true},
        {"https://user@example.com:8443/x", true},
        {"https://[::1]:8080/", true},
        {"https://example.com/?q=$(id)&a=b;c", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"mailto:a@example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://:80/", false},
        {"https://[]/", false},
        {"http:/example.com", false},
        {"https://exa mple.com", false},
        {"https://example.com/\nnext", false},
        {"https://example.com/\"quoted\"", false},
        {"https://example.com/`id`", false},
        {"https://ex\xc3\xa4mple.com", false},
        {" https://example.com", false},
        {"-https://example.com", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(BrowserOpener::IsAllowedUrl(c.url), c.allowed) << c.url;
    EXPECT_TRUE(
        BrowserOpener::IsAllowedUrl("https://e.com/" + std::string(BrowserOpener::kMaxUrlLength - 14, 'a')));
    EXPECT_FALSE(
        BrowserOpener::IsAllowedUrl("https://e.com/" + std::string(BrowserOpener::kMaxUrlLength, 'a')));
}

TEST(BrowserOpener, GivesTheAddressAsTheOpenersOneArgument) {
    BrowserOpener browser;
    std::vector<std::vector<std::string>> launched;
    browser.SetLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    EXPECT_TRUE(browser.Open("https://example.com/?q=$(id)&a=b;c"));
    EXPECT_FALSE(browser.Open("file:///etc/passwd"));
    // One entry after two Open calls shows that the file: address was stopped before the launcher.
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_THAT(launched[0], ElementsAre("xdg-open", "https://example.com/?q=$(id)&a=b;c"));
}

TEST(BrowserOpener, RefusedAddressNeverReachesTheLauncher) {
    BrowserOpener browser;
    int launches = 0;
    // Reports success if it is called, so a false result from Open can come only from the address
    // check.
    browser.SetLauncher([&](const std::vector<std::string>&) { return ++launches > 0; });
    LogCapture log;
    EXPECT_FALSE(browser.Open("javascript:alert(1)"));
    EXPECT_EQ(launches, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "only http and https"));
}

// A real opener program that writes the arguments it got, one per line, beside itself. Had the
// address gone through a shell, "$(id)" would have been replaced and ";" would have split it.
TEST(BrowserOpener, StartsTheOpenerDirectlyWithoutAShell) {
    engine::test::TempDirectory folder;
    const auto opener = folder.Path() / "opener";
    // The script writes to a temporary name and renames it at the end, so once opener.out exists
    // its content is complete.
    engine::test::WriteBytes(
        opener, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.out.tmp\"\nmv \"$0.out.tmp\" \"$0.out\"\n");
    // Without the execute bit the script could not be started directly.
    ASSERT_EQ(::chmod(opener.c_str(), 0700), 0);
    BrowserOpener browser;
    browser.SetOpenerProgram(opener.string());
    const std::string url = "https://example.com/?q=$(id)&a=b;touch${IFS}x";
    ASSERT_FALSE(BrowserOpener::IsAllowedUrl(url)) << "braces are not address characters";
    const std::string allowed = "https://example.com/?q=$(id)&a='b';c";
    ASSERT_TRUE(browser.Open(allowed));
    const auto out = folder.Path() / "opener.out";
    // The script runs in its own process, so its output is polled for, up to 500 times 10 ms,
    // about five seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        browser.ReapFinished();
    }
    // The leading 1 is the script's argument count: the whole address arrived as a single argument
    // with its quotes intact.
    EXPECT_EQ(engine::test::ReadBytes(out), "1\n" + allowed + "\n");
}

TEST(BrowserOpener, MissingOpenerIsReportedAsFailure) {
    BrowserOpener browser;
    browser.SetOpenerProgram("/nonexistent/velquin-opener");
    LogCapture log;
    EXPECT_FALSE(browser.Open("https://example.com"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "could not start"));
}

}  // namespace
}  // namespace engine
