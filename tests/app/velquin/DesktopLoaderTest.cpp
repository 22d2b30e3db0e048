#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/velquin/DesktopLoader.h"
#include "tests/support/TempDirectory.h"

namespace {

namespace fs = std::filesystem;

std::string RunShell(const std::string& cmd, int* code) {
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) {
        *code = -1;
        return {};
    }
    char buf[4096];
    std::string out;
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int status = pclose(p);
    *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

const std::string kVelquin = std::string(VQ_BINARY_DIR) + "/app/velquin";

}  // namespace

TEST(DesktopLoader, TheModuleIsLookedForBesideTheRunningExecutable) {
    const fs::path expected = fs::canonical("/proc/self/exe").parent_path() / velquin::kDesktopModuleName;
    EXPECT_EQ(velquin::DesktopModulePath(), expected.string());
}

// A headless run must not map the window's libraries: they are most of the start-up time.
TEST(DesktopLoader, TheExecutableDoesNotLinkTheWindowLibraries) {
    int code = 0;
    const std::string out = RunShell("ldd " + kVelquin, &code);
    ASSERT_EQ(code, 0) << out;
    for (const char* library : {"libSDL2", "libSDL2_mixer", "libepoxy", "libGL", "libfreetype"}) {
        EXPECT_EQ(out.find(library), std::string::npos) << library << " in\n" << out;
    }
    ASSERT_TRUE(fs::exists(fs::path(kVelquin).parent_path() / velquin::kDesktopModuleName));
}

// A copy of the executable in a folder of its own, with no module or a broken one beside it, and a
// good module in the current folder that must not be picked up.
TEST(DesktopLoader, AMissingOrBrokenModuleExitsTwoWithAHintToHeadless) {
    const engine::test::TempDirectory folder{"vq-loader"};
    const fs::path& dir = folder.Path();
    const fs::path cwd = dir / "cwd";
    fs::create_directories(cwd);
    fs::copy_file(kVelquin, dir / "velquin", fs::copy_options::overwrite_existing);
    fs::copy_file(fs::path(kVelquin).parent_path() / velquin::kDesktopModuleName,
                  cwd / velquin::kDesktopModuleName, fs::copy_options::overwrite_existing);
    struct Case {
        const char* name;
        const char* moduleContents;  // nullptr: no module beside the executable
    };
    for (const Case& c : {Case{"missing", nullptr}, Case{"broken", "not a shared object\n"}}) {
        SCOPED_TRACE(c.name);
        if (c.moduleContents) std::ofstream(dir / velquin::kDesktopModuleName) << c.moduleContents;
        int code = 0;
        const std::string out = RunShell("cd " + cwd.string() + " && DISPLAY=:99 LD_LIBRARY_PATH=. " +
                                             (dir / "velquin").string() + " --frames 1",
                                         &code);
        EXPECT_EQ(code, 2) << out;
        EXPECT_NE(out.find("desktop front end cannot be loaded"), std::string::npos) << out;
        EXPECT_NE(out.find("--headless"), std::string::npos) << out;
    }
}
