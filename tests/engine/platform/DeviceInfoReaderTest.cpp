/*
 * Feeds sample text in the form of Linux's meminfo, cpuinfo and os-release files to the parsing
 * functions, so those results do not depend on the machine. The last test reads the real machine
 * and therefore checks loose facts, such as a positive memory size.
 */
#include <gtest/gtest.h>

#include "engine/platform/DeviceInfoReader.h"

using namespace engine;

namespace {

TEST(DeviceInfoReader, MemoryIsMemTotalInMegabytes) {
    // 16303844 kB / 1024 is 15921.7, cut down to 15921. Text without a MemTotal line gives 0.
    EXPECT_EQ(DeviceInfoReader::ParseMemInfoMB("MemTotal:       16303844 kB\nMemFree:  1 kB\n"), 15921);
    EXPECT_EQ(DeviceInfoReader::ParseMemInfoMB("MemFree:  1024 kB\n"), 0);
    EXPECT_EQ(DeviceInfoReader::ParseMemInfoMB(""), 0);
}

TEST(DeviceInfoReader, ProcessorNameAndFrequencyOnEachArchitecture) {
    // The first processor block wins, so "other" and 1000 MHz are ignored, and 2199.998 rounds to
    // 2200 instead of being cut to 2199. Without a model name, the Hardware or the capitalised
    // Processor line supplies the type; the lower-case processor line is just an index. BogoMIPS
    // does not count as a frequency.
    const struct {
        const char* text;
        const char* type;
        int mhz;
    } cases[] = {
        {"processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Xeon(R) CPU @ 2.20GHz\ncpu "
         "MHz\t\t: "
         "2199.998\nprocessor\t: 1\nmodel name\t: other\ncpu MHz\t\t: 1000.0\n",
         "Intel(R) Xeon(R) CPU @ 2.20GHz", 2200},
        {"processor\t: 0\nBogoMIPS\t: 38.40\nHardware\t: BCM2835\n", "BCM2835", 0},
        {"Processor\t: ARMv7 Processor rev 4 (v7l)\nprocessor\t: 0\n", "ARMv7 Processor rev 4 (v7l)", 0},
        {"processor\t: 0\n", "", 0},
    };
    for (const auto& c : cases) {
        const auto info = DeviceInfoReader::ParseCpuInfo(c.text);
        EXPECT_EQ(info.type, c.type) << c.text;
        EXPECT_EQ(info.frequencyMHz, c.mhz) << c.text;
    }
}

TEST(DeviceInfoReader, DistributionNameIsUnquoted) {
    const struct {
        const char* text;
        const char* name;
    } cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"PRETTY_NAME='Alpine Linux v3.19'\n", "Alpine Linux v3.19"},
        {"PRETTY_NAME=Arch\n", "Arch"},
        {"NAME=x\n", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(DeviceInfoReader::ParseOsReleaseName(c.text), c.name) << c.text;
    EXPECT_EQ(DeviceInfoReader::DescribeOs("Linux", "6.1.0", "Debian GNU/Linux 12 (bookworm)", true),
              "Linux 6.1.0 Debian GNU/Linux 12 (bookworm) 64bit");
}

TEST(DeviceInfoReader, ThisMachineDescribesItself) {
    const DeviceInfo info = DeviceInfoReader::Read();
    EXPECT_FALSE(info.model.empty());
    // Searching backwards from position 0 can match at the start alone, which makes this a prefix
    // test.
    EXPECT_EQ(info.operatingSystem.rfind("Linux ", 0), 0u) << info.operatingSystem;
    EXPECT_GT(info.memoryMB, 0);
    EXPECT_GE(info.processorCount, 1);
    EXPECT_FALSE(info.processorType.empty());
}

}  // namespace
