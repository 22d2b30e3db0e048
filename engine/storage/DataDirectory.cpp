/*
 * Picks the data folder from the explicit value, the environment or the user database, in that
 * order, and creates it on request. Resolve only computes a path; Prepare is the step that touches
 * the disk.
 */
#include "engine/storage/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/log/Log.h"

namespace engine {

std::filesystem::path DataDirectory::Resolve(std::string_view explicitDir) {
    return Resolve(explicitDir, SystemEnvironment);
}

std::filesystem::path DataDirectory::Resolve(std::string_view explicitDir, const Environment& environment) {
    if (!explicitDir.empty()) return std::filesystem::path(explicitDir);
    // XDG base directories ignore relative values.
    const std::optional<std::string> dataHome = environment("XDG_DATA_HOME");
    // An empty value is not absolute either, so it falls through to HOME.
    if (dataHome && std::filesystem::path(*dataHome).is_absolute())
        return std::filesystem::path(*dataHome) / kAppFolder;
    std::optional<std::string> home = environment("HOME");
    if (!home || home->empty()) {
        // Without HOME the password database is asked. Its record is shared static storage, so the
        // path is copied into home at once.
        const passwd* user = getpwuid(getuid());
        if (user != nullptr && user->pw_dir != nullptr) home = user->pw_dir;
    }
    if (!home || home->empty()) {
        Log::Warning("Data directory: no home directory found, using the working directory");
        return std::filesystem::path(kAppFolder);
    }
    return std::filesystem::path(*home) / ".local" / "share" / kAppFolder;
}

bool DataDirectory::Prepare(const std::filesystem::path& directory) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    // create_directories alone doesn't settle it: the path must also turn out to be a directory,
    // not a file of that name.
    if (!error && std::filesystem::is_directory(directory, error)) return true;
    Log::Error("Data directory cannot be created: " + directory.string() +
               (error ? " (" + error.message() + ")" : std::string(" (not a directory)")));
    return false;
}

std::filesystem::path DataDirectory::StoreFile(const std::filesystem::path& directory) {
    return directory / kStoreFileName;
}

std::optional<std::string> DataDirectory::SystemEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    // Copied, because a later change to the environment may invalidate the pointer.
    return std::string(value);
}

}  // namespace engine
