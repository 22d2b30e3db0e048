#pragma once
// Finds the folder the game keeps its data in: the --data-dir value, else $XDG_DATA_HOME/velquin,
// else ~/.local/share/velquin.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DataDirectory {
public:
    static constexpr std::string_view kAppFolder = "velquin";
    static constexpr std::string_view kStoreFileName = "store.sqlite3";

    // Reads an environment variable; empty when unset.
    using Environment = std::function<std::optional<std::string>(const char* name)>;

    // explicitDir is the --data-dir value, empty when not given.
    static std::filesystem::path Resolve(std::string_view explicitDir);
    static std::filesystem::path Resolve(std::string_view explicitDir, const Environment& environment);

    // Creates the folder when missing; false (logged) when it cannot be made.
    static bool Prepare(const std::filesystem::path& directory);

    // The key-value store's database file inside a data folder.
    static std::filesystem::path StoreFile(const std::filesystem::path& directory);

private:
    static std::optional<std::string> SystemEnvironment(const char* name);
};

}  // namespace engine
