#pragma once
// A fresh folder for one test or benchmark, removed with everything in it afterwards. Its name is
// made unique by the system (mkdtemp), so parallel runs and builds never share one.
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace engine::test {

class TempDirectory {
public:
    // A folder named `prefix`-XXXXXX in the system's temporary folder; throws when none can be made.
    explicit TempDirectory(std::string_view prefix = "vq-test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::filesystem::filesystem_error("no temporary folder", pattern,
                                                    std::error_code(errno, std::generic_category()));
        _path = pattern;
    }
    ~TempDirectory() {
        std::error_code error;
        std::filesystem::remove_all(_path, error);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return _path; }

    // Names of the folder's entries that start with prefix.
    std::vector<std::string> EntriesStartingWith(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(_path)) {
            const std::string name = entry.path().filename().string();
            // Searching only from position 0 makes this a prefix test: "save" matches "save.tmp"
            // but not "old-save".
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        }
        return names;
    }

private:
    std::filesystem::path _path;
};

// A file that cannot be opened reads as an empty string.
inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace engine::test
