/*
 * Checks that the device identifier is made once, stored in the data folder and found again. A run
 * is played by building an Engine and configuring its Platform, so the folder is the link between
 * two runs. The other tests call DeviceIdentifier directly and read the log to see how a damaged
 * or unwritable file is handled.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/DeviceIdentifier.h"
#include "engine/platform/Platform.h"
#include "tests/support/TempDirectory.h"

using namespace engine;

namespace {

using engine::test::TempDirectory;

// The engine is destroyed on return, so a second call with the same folder acts as a restart.
std::string IdOfARun(const std::filesystem::path& dataDirectory) {
    Engine engine;
    Platform& platform = engine.GetSystem<Platform>();
    platform.Configure(PlatformSettings{dataDirectory, {}});
    return platform.deviceUniqueIdentifier();
}

TEST(DeviceIdentifier, IsMadeOnceAndKeptAcrossRestarts) {
    engine::test::TempDirectory folder;
    const std::filesystem::path data = folder.Path() / "data";  // not there yet
    const std::string first = IdOfARun(data);
    EXPECT_TRUE(DeviceIdentifier::IsValid(first)) << first;
    EXPECT_EQ(IdOfARun(data), first);
    EXPECT_EQ(engine::test::ReadBytes(data / DeviceIdentifier::kFileName), first + "\n");

    struct stat info {};
    ASSERT_EQ(::stat((data / DeviceIdentifier::kFileName).c_str(), &info), 0);
    // The mask drops the file type bits of st_mode; 0600 lets the owner read and write, and nobody
    // else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    engine::test::TempDirectory other;
    EXPECT_NE(IdOfARun(other.Path()), first);
}

TEST(DeviceIdentifier, DamagedFileIsReplacedByANewKeptIdentifier) {
    // Empty, not hexadecimal, upper case, and 31 digits: a valid identifier is 32 lower-case
    // hexadecimal digits.
    const char* damaged[] = {"", "not-an-id", "0123456789ABCDEF0123456789ABCDEF",
                             "0123456789abcdef0123456789abcde"};
    for (const char* text : damaged) {
        engine::test::TempDirectory folder;
        engine::test::WriteBytes(folder.Path() / DeviceIdentifier::kFileName, text);
        LogCapture log;
        const std::string id = DeviceIdentifier::LoadOrCreate(folder.Path());
        EXPECT_TRUE(DeviceIdentifier::IsValid(id)) << text;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "damaged")) << text;
        EXPECT_EQ(DeviceIdentifier::LoadOrCreate(folder.Path()), id) << text;
    }
}

TEST(DeviceIdentifier, UnwritableFolderGivesAnIdentifierForTheRun) {
    engine::test::TempDirectory folder;
    // A regular file stands where the folder should be, so nothing can be created below it, even
    // by a root user whom permission bits would not stop.
    engine::test::WriteBytes(folder.Path() / "file", "x");
    LogCapture log;
    const std::string id = DeviceIdentifier::LoadOrCreate(folder.Path() / "file");
    EXPECT_TRUE(DeviceIdentifier::IsValid(id));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "this run only"));
}

TEST(DeviceIdentifier, GeneratedIdentifiersDiffer) {
    EXPECT_NE(DeviceIdentifier::Generate(), DeviceIdentifier::Generate());
}

}  // namespace
