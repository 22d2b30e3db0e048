/*
 * Creates a uniquely named temporary folder tied to an object's lifetime, with helpers to read and
 * write whole files in it.
 */
#pragma once
// A fresh folder for one test, removed with everything in it afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace engine::platformtest {

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vq-platform-XXXXXX").string();
        // mkdtemp replaces the X characters in place and creates the folder; on failure the path
        // stays empty.
        if (mkdtemp(pattern.data()) != nullptr) _path = pattern;
    }
    ~ScratchFolder() {
        std::error_code error;
        // The error_code overload does not throw on a failed removal, which would end the program
        // from a destructor.
        std::filesystem::remove_all(_path, error);
    }
    // A copy would delete the same folder a second time.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

inline std::string ReadText(const std::filesystem::path& file) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace engine::platformtest
