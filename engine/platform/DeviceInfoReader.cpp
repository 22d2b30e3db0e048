/*
 * Builds the device description from small text files and system calls, with a fallback wherever a
 * source may be absent. Read collects the texts through ReadText, hands them to the parsers and
 * chooses between competing values. A file that cannot be opened reads as empty text, which the
 * parsers turn into an empty name or 0, so no step has to report an error. The parsers share
 * ForEachField, which cuts a text into trimmed key and value pairs.
 */
#include "engine/platform/DeviceInfoReader.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

std::string_view Trim(std::string_view s) {
    const char* ws = " \t\r\n";
    const size_t first = s.find_first_not_of(ws);
    // Text of nothing but blanks ends here, so the last search below is sure to find a character.
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(ws) - first + 1);
}

// Calls fn(key, value) for every "key <sep> value" line.
template <class Fn>
void ForEachField(std::string_view text, char separator, Fn&& fn) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The text moves past the line before the separator is looked for, so a skipped line
        // cannot stall the loop. Only the first separator splits: in A=b=c the value is "b=c".
        // Keys and values are views into the caller's text and must be copied to be kept.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const size_t sep = line.find(separator);
        if (sep == std::string_view::npos) continue;
        fn(Trim(line.substr(0, sep)), Trim(line.substr(sep + 1)));
    }
}

long long LeadingNumber(std::string_view s) {
    long long value = 0;
    // Stops at the first character that is not part of the number, so "16318480 kB" gives
    // 16318480. from_chars skips no leading blanks, hence the trimmed input; without digits, or on
    // overflow, the value stays 0.
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value;
}

}  // namespace

int DeviceInfoReader::ParseMemInfoMB(std::string_view meminfo) {
    int mb = 0;
    ForEachField(meminfo, ':', [&](std::string_view key, std::string_view value) {
        // The kernel states this figure in kB: 16318480 / 1024 gives 15936 MB, the remainder
        // dropped.
        if (key == "MemTotal") mb = static_cast<int>(LeadingNumber(value) / 1024);
    });
    return mb;
}

DeviceInfoReader::CpuInfo DeviceInfoReader::ParseCpuInfo(std::string_view cpuinfo) {
    CpuInfo info;
    std::string armProcessor;
    // The file repeats its fields for each core, so the first usable value is kept and later ones
    // are ignored.
    ForEachField(cpuinfo, ':', [&](std::string_view key, std::string_view value) {
        if (value.empty()) return;
        if (key == "model name" && info.type.empty()) info.type = value;
        if (key == "Hardware" && info.type.empty()) info.type = value;
        // On ARM, "processor" is the core number and "Processor" the name.
        if (key == "Processor" && armProcessor.empty()) armProcessor = value;
        if (key == "cpu MHz" && info.frequencyMHz == 0) {
            double mhz = 0.0;
            std::from_chars(value.data(), value.data() + value.size(), mhz);
            // Rounded to the nearest whole number: 2899.951 becomes 2900, where a plain cast would
            // give 2899.
            info.frequencyMHz = static_cast<int>(std::lrint(mhz));
        }
    });
    // The name from "Processor" was held aside so that "model name" or "Hardware" wins even when
    // it comes later in the text.
    if (info.type.empty()) info.type = armProcessor;
    return info;
}

std::string DeviceInfoReader::ParseOsReleaseName(std::string_view osRelease) {
    std::string name;
    ForEachField(osRelease, '=', [&](std::string_view key, std::string_view value) {
        if (key != "PRETTY_NAME") return;
        // Quotes come off only as a matching pair; the size check keeps a lone quote character
        // from counting as both ends.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        name = value;
    });
    return name;
}

std::string DeviceInfoReader::DescribeOs(std::string_view sysname, std::string_view release,
                                         std::string_view distribution, bool is64Bit) {
    std::string out(sysname);
    if (!release.empty()) out += " " + std::string(release);
    if (!distribution.empty()) out += " " + std::string(distribution);
    out += is64Bit ? " 64bit" : " 32bit";
    return out;
}

std::string DeviceInfoReader::ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    // Copies until the stream ends instead of asking for a size first, since files under /proc
    // commonly report a size of 0.
    text << in.rdbuf();
    return text.str();
}

std::string DeviceInfoReader::ReadModel(std::string_view machine) {
    std::string vendor(Trim(ReadText("/sys/class/dmi/id/sys_vendor")));
    std::string product(Trim(ReadText("/sys/class/dmi/id/product_name")));
    // A vendor without a product does not name the machine, so the search then goes on to the
    // device tree.
    if (!product.empty()) return vendor.empty() ? product : vendor + " " + product;
    // ARM boards name themselves in the device tree (the text ends with a NUL).
    std::string board = ReadText("/proc/device-tree/model");
    // Going through c_str() cuts the text at its NUL, which Trim would not remove as a blank.
    board = std::string(Trim(std::string_view(board.c_str())));
    if (!board.empty()) return board;
    return std::string(machine);
}

int DeviceInfoReader::ReadMaxFrequencyMHz() {
    const std::string khz = ReadText("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    // The file holds kHz: "3600000" gives 3600. A missing file gives 0, which Read takes as
    // unknown.
    return static_cast<int>(LeadingNumber(Trim(khz)) / 1000);
}

DeviceInfo DeviceInfoReader::Read() {
    DeviceInfo info;
    utsname names{};
    const bool haveNames = uname(&names) == 0;
    const std::string machine = haveNames ? names.machine : "";
    info.model = ReadModel(machine);
    // The pointer size tells the width of the running program, so a 32-bit build reports 32bit on
    // a 64-bit kernel too.
    info.operatingSystem = DescribeOs(haveNames ? names.sysname : "Linux", haveNames ? names.release : "",
                                      ParseOsReleaseName(ReadText("/etc/os-release")), sizeof(void*) == 8);
    info.memoryMB = ParseMemInfoMB(ReadText("/proc/meminfo"));
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf returns -1 on failure; the count is then 1, never 0 or less.
    info.processorCount = online > 0 ? static_cast<int>(online) : 1;
    const CpuInfo cpu = ParseCpuInfo(ReadText("/proc/cpuinfo"));
    info.processorType = cpu.type.empty() ? machine : cpu.type;
    const int maxMHz = ReadMaxFrequencyMHz();
    // The maximum is preferred because "cpu MHz" can follow the core's momentary speed.
    info.processorFrequencyMHz = maxMHz > 0 ? maxMHz : cpu.frequencyMHz;
    return info;
}

}  // namespace engine
