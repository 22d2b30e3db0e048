/*
 * Checks which addresses and shipped pages may be handed to the system's opener program, and how
 * that program is started and watched. Open lets through http and https addresses alone; a local
 * page goes through OpenPage, which turns a relative path into a file address. Tests that get as
 * far as a launch replace either the launching function or the program. Where a real process runs,
 * the test has to keep calling ReapFinished, since that is where its end is noticed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "engine/log/Log.h"
#include "engine/platform/BrowserOpener.h"
#include "tests/support/TempDirectory.h"

using namespace engine;

namespace {

using ::testing::ElementsAre;

TEST(BrowserOpener, OnlyWellFormedHttpAndHttpsAddressesAreAllowed) {
    // The scheme may be in any case but has to start at the first character, and a host must
    // follow: a port or empty brackets alone won't do. Characters such as $, ( and ; may appear in
    // an address, while spaces, line breaks, double quotes, backticks and bytes outside ASCII may
    // not.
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
    // The prefix is 14 characters long, so this address has exactly kMaxUrlLength and still
    // passes; the next one is 14 over.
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
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_THAT(launched[0], ElementsAre("xdg-open", "https://example.com/?q=$(id)&a=b;c"));
}

TEST(BrowserOpener, RefusedAddressNeverReachesTheLauncher) {
    BrowserOpener browser;
    int launches = 0;
    // Returns true if it's ever called, so a false from Open must come from the address check.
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
    // The script writes the number of its arguments and then each one on a line. It writes to a
    // temporary name and renames at the end, so once the .out file exists it's complete.
    engine::test::WriteBytes(
        opener, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.out.tmp\"\nmv \"$0.out.tmp\" \"$0.out\"\n");
    ASSERT_EQ(::chmod(opener.c_str(), 0700), 0);
    BrowserOpener browser;
    browser.SetOpenerProgram(opener.string());
    const std::string url = "https://example.com/?q=$(id)&a=b;touch${IFS}x";
    ASSERT_FALSE(BrowserOpener::IsAllowedUrl(url)) << "braces are not address characters";
    // Still full of characters a shell would act on, but all of them allowed, so this address gets
    // as far as the opener.
    const std::string allowed = "https://example.com/?q=$(id)&a='b';c";
    ASSERT_TRUE(browser.Open(allowed));
    const auto out = folder.Path() / "opener.out";
    // The opener runs on its own, so the test waits for its file, for about 5 seconds at most.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        browser.ReapFinished();
    }
    EXPECT_EQ(engine::test::ReadBytes(out), "1\n" + allowed + "\n");
}

TEST(BrowserOpener, MissingOpenerIsReportedAsFailure) {
    BrowserOpener browser;
    browser.SetOpenerProgram("/nonexistent/velquin-opener");
    LogCapture log;
    EXPECT_FALSE(browser.Open("https://example.com"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "could not start"));
}

// A content folder with one shipped page, beside files that must never pass for one.
class ShippedPages : public ::testing::Test {
protected:
    // Each decoy looks like a page in one respect: a folder named like one, a file with another
    // ending, a link whose target lies outside. The overlay repeats one page name with other
    // content, for the test of folder order.
    void SetUp() override {
        const auto content = Content();
        std::filesystem::create_directories(content / "GameUtils" / "Privacy");
        std::filesystem::create_directories(content / "folder.html");
        std::filesystem::create_directories(Overlay());
        test::WriteBytes(content / "GameUtils" / "Privacy" / "PrivacyPolicy.html", "<p>policy</p>");
        test::WriteBytes(content / "Page with space&#.html", "<p>odd name</p>");
        test::WriteBytes(content / "notes.txt", "not a page");
        test::WriteBytes(_folder.Path() / "outside.html", "<p>not the game's</p>");
        std::filesystem::create_symlink(_folder.Path() / "outside.html", content / "escape.html");
        test::WriteBytes(Overlay() / "Page with space&#.html", "<p>overlay</p>");
    }
    std::filesystem::path Content() const { return _folder.Path() / "content"; }
    std::filesystem::path Overlay() const { return _folder.Path() / "overlay"; }
    // Builds the expected address from the canonical path, with links resolved, so the file must
    // exist. Nothing is percent-encoded, which is why the page with the odd name has its address
    // written out by hand.
    std::string FileUrl(const std::filesystem::path& file) const {
        return "file://" + std::filesystem::canonical(file).string();
    }

    test::TempDirectory _folder;
};

TEST_F(ShippedPages, OnlyAnHtmlFileInsideTheContentFoldersMakesAPageAddress) {
    const std::vector<std::filesystem::path> folders{Content()};
    const std::string policy = FileUrl(Content() / "GameUtils" / "Privacy" / "PrivacyPolicy.html");
    // Space, & and # become %20, %26 and %23. Both outside.html paths lead to a real file, so they
    // aren't refused for being missing; the absolute path to the policy names a real page too and
    // is refused all the same. The length 37 is given so that the string keeps the part after its
    // zero byte: 17 + 1 + 19.
    const struct {
        std::string page;
        std::optional<std::string> url;
    } cases[] = {
        {"GameUtils/Privacy/PrivacyPolicy.html", policy},
        {"Page with space&#.html",
         "file://" + std::filesystem::canonical(Content()).string() + "/Page%20with%20space%26%23.html"},
        {"GameUtils/Privacy/Missing.html", std::nullopt},
        {"notes.txt", std::nullopt},
        {"folder.html", std::nullopt},
        {"escape.html", std::nullopt},
        {"../outside.html", std::nullopt},
        {"GameUtils/../../outside.html", std::nullopt},
        {"./GameUtils/Privacy/PrivacyPolicy.html", std::nullopt},
        {"GameUtils//Privacy/PrivacyPolicy.html", std::nullopt},
        {"GameUtils\\Privacy\\PrivacyPolicy.html", std::nullopt},
        {std::filesystem::absolute(Content() / "notes.txt").string(), std::nullopt},
        {(Content() / "GameUtils" / "Privacy" / "PrivacyPolicy.html").string(), std::nullopt},
        {std::string("GameUtils/Privacy\0/PrivacyPolicy.html", 37), std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(BrowserOpener::PageUrl(c.page, folders), c.url) << c.page;
    EXPECT_EQ(BrowserOpener::PageUrl("GameUtils/Privacy/PrivacyPolicy.html", {}), std::nullopt);
}

TEST_F(ShippedPages, TheFirstFolderThatHasThePageGivesIt) {
    // The overlay comes first and wins for the page both folders have; the policy is only in the
    // content folder, so the search goes on to it.
    const std::vector<std::filesystem::path> folders{Overlay(), Content()};
    EXPECT_EQ(BrowserOpener::PageFile("Page with space&#.html", folders),
              std::filesystem::canonical(Overlay() / "Page with space&#.html"));
    EXPECT_EQ(BrowserOpener::PageFile("GameUtils/Privacy/PrivacyPolicy.html", folders),
              std::filesystem::canonical(Content() / "GameUtils" / "Privacy" / "PrivacyPolicy.html"));
}

TEST_F(ShippedPages, APageOpensAsItsFileAddressWhileFileAddressesFromOutsideAreRefused) {
    BrowserOpener browser;
    std::vector<std::vector<std::string>> launched;
    browser.SetLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    int failures = 0;
    const auto failed = [&] { ++failures; };
    const std::string policy = FileUrl(Content() / "GameUtils" / "Privacy" / "PrivacyPolicy.html");
    EXPECT_TRUE(browser.OpenPage("GameUtils/Privacy/PrivacyPolicy.html", {Content()}, failed));
    EXPECT_FALSE(browser.Open(policy, failed)) << "a file address is only made here, from a page path";
    EXPECT_FALSE(browser.OpenPage("escape.html", {Content()}, failed));
    // One launch and two failures: the policy address that OpenPage launched is refused by Open,
    // and the linked page is refused by OpenPage.
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_THAT(launched[0], ElementsAre("xdg-open", policy));
    EXPECT_EQ(failures, 2);
}

TEST(BrowserOpener, EveryWayOfNotOpeningIsReportedOnceAndAnOpenerThatSucceedsIsNot) {
    // Starting and succeeding are different things: the program false starts, so Open returns
    // true, and its nonzero exit is counted as a failure later. A program that can't start or a
    // refused address makes Open return false and counts one failure as well.
    const struct {
        const char* program;
        const char* url;
        bool started;
        int failures;
    } cases[] = {
        {"true", "https://example.com", true, 0},
        {"false", "https://example.com", true, 1},
        {"/nonexistent/velquin-opener", "https://example.com", false, 1},
        {"true", "javascript:alert(1)", false, 1},
    };
    for (const auto& c : cases) {
        BrowserOpener browser;
        browser.SetOpenerProgram(c.program);
        int failures = 0;
        EXPECT_EQ(browser.Open(c.url, [&] { ++failures; }), c.started) << c.program << " " << c.url;
        // The exit status arrives through ReapFinished, so the failures are compared once no
        // opener is left running, after about 5 seconds of waiting at most.
        for (int i = 0; i < 5000 && browser.RunningCount() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            browser.ReapFinished();
        }
        EXPECT_EQ(browser.RunningCount(), 0u);
        EXPECT_EQ(failures, c.failures) << c.program << " " << c.url;
    }
}

}  // namespace
