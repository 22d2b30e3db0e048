#pragma once
// Reads the device description from the operating system (/proc, /sys, /etc/os-release, uname). The
// parsers take the files' text, so they can be checked against known contents.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/DeviceInfo.h"

namespace engine {

class DeviceInfoReader {
public:
    struct CpuInfo {
        std::string type;
        int frequencyMHz = 0;
    };

    static DeviceInfo Read();

    // MemTotal of /proc/meminfo, in MB; 0 when absent.
    static int ParseMemInfoMB(std::string_view meminfo);
    // The processor's name (x86 "model name", ARM "Hardware" or "Processor") and its "cpu MHz".
    static CpuInfo ParseCpuInfo(std::string_view cpuinfo);
    // PRETTY_NAME of /etc/os-release, unquoted; empty when absent.
    static std::string ParseOsReleaseName(std::string_view osRelease);
    // "Linux 6.1.0-18-amd64 Debian GNU/Linux 12 (bookworm) 64bit" from its parts.
    static std::string DescribeOs(std::string_view sysname, std::string_view release,
                                  std::string_view distribution, bool is64Bit);

private:
    static std::string ReadText(const std::filesystem::path& path);
    static std::string ReadModel(std::string_view machine);
    static int ReadMaxFrequencyMHz();
};

}  // namespace engine
