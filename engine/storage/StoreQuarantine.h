#pragma once
// Moves a damaged store file aside under a dated name, together with its journal companions, so a
// fresh store can start at the original path while the player's data is kept, never deleted.
#include <array>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

class StoreQuarantine {
public:
    static constexpr std::string_view kMarker = ".corrupt-";
    // SQLite's companions of a database file; a stale one left behind would be replayed into the new store.
    static constexpr std::array<std::string_view, 3> kCompanions = {"-wal", "-shm", "-journal"};

    // "<name>.corrupt-<YYYYMMDD-HHMMSS>" beside the file, the first such name not taken yet.
    static std::filesystem::path AsideName(const std::filesystem::path& file, std::time_t now);
    // The new path of the file, or nothing (logged) when it could not be moved. Empty companions
    // are removed instead of moved.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file);

private:
    static std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix);
};

}  // namespace engine
