/*
 * Tests a run's paths by really opening them, which also brings out permission and read-only
 * errors. CheckRunFiles tries the script first and stops there if it is bad; after that it tries
 * every output, so one start reports all the bad ones.
 */
#include "app/velquin/RunFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "app/velquin/AutoplayReport.h"
#include "engine/log/Log.h"

namespace velquin {

std::string ScriptFileProblem(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) return "there is no file " + path;
    // Opening a folder read-only succeeds on POSIX systems, so this test has to come before the
    // open.
    if (std::filesystem::is_directory(status)) return path + " is a folder";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "cannot read " + path + " (" + std::strerror(errno) + ")";
    ::close(fd);
    return {};
}

std::string OutputFileProblem(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::is_directory(path, error)) return path + " is a folder";
    // A bare name such as "run.txt" has an empty parent path and means the current folder, so
    // there is nothing to look up.
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty() && !fs::is_directory(folder, error)) return "there is no folder " + folder.string();
    // O_EXCL tells a file made here from one already there: only the former may be unlinked below,
    // or the check would delete an earlier recording.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    const bool made = fd >= 0;
    if (!made && errno == EEXIST) fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return "cannot write " + path + " (" + std::strerror(errno) + ")";
    ::close(fd);
    if (made) ::unlink(path.c_str());
    return {};
}

int CheckRunFiles(const Options& options) {
    if (!options.scriptFile.empty()) {
        if (const std::string problem = ScriptFileProblem(options.scriptFile); !problem.empty()) {
            engine::Log::Error("velquin: --script: " + problem);
            return 2;
        }
    }
    int code = 0;
    auto output = [&](const char* option, const std::string& path) {
        if (path.empty()) return;
        if (const std::string problem = OutputFileProblem(path); !problem.empty()) {
            engine::Log::Error(std::string("velquin: ") + option + ": " + problem);
            code = 1;
        }
    };
    output("--record", options.recordFile);
    output("--report", options.reportFile);
    if (!options.reportFile.empty()) output("--report", AutoplayReport::ChartPath(options.reportFile));
    return code;
}

}  // namespace velquin
