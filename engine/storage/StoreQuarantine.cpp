/*
 * Renames a database file to an unused dated name beside it, then takes its journal companions
 * along under that same name so the set still belongs together. MoveAside changes the disk, while
 * AsideName only probes for a free name. A failed rename ends the move with nothing returned, and
 * whatever was renamed before it stays at its new name.
 */
#include "engine/storage/StoreQuarantine.h"

#include <string>
#include <system_error>

#include "engine/log/Log.h"

namespace engine {

std::filesystem::path StoreQuarantine::WithSuffix(const std::filesystem::path& file,
                                                  std::string_view suffix) {
    std::filesystem::path result = file;
    // Appends to the file name itself, where `/=` would make a child path: "a.db" with "-wal"
    // gives "a.db-wal".
    result += std::string(suffix);
    return result;
}

std::filesystem::path StoreQuarantine::AsideName(const std::filesystem::path& file, std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = std::string(kMarker) + stamp;
    std::error_code error;
    std::filesystem::path candidate = WithSuffix(file, base);
    // Links are not followed, so a dangling one also counts as taken. A second file set aside
    // within the same second gets "-2".
    for (int attempt = 2; std::filesystem::exists(std::filesystem::symlink_status(candidate, error));
         ++attempt)
        candidate = WithSuffix(file, base + "-" + std::to_string(attempt));
    return candidate;
}

std::optional<std::filesystem::path> StoreQuarantine::MoveAside(const std::filesystem::path& file) {
    const std::filesystem::path aside = AsideName(file, std::time(nullptr));
    std::error_code error;
    // The main file goes first: if this fails, the companions are still untouched beside it.
    std::filesystem::rename(file, aside, error);
    if (error) {
        Log::Error("Key-value store file could not be moved aside: " + file.string() + " (" +
                   error.message() + ")");
        return std::nullopt;
    }
    for (std::string_view companion : kCompanions) {
        const std::filesystem::path from = WithSuffix(file, companion);
        // A missing companion is normal and shows in the status, so `error` is not checked here.
        const std::filesystem::file_status status = std::filesystem::symlink_status(from, error);
        if (!std::filesystem::exists(status)) continue;
        // An empty companion holds nothing to keep or to replay: it goes, rather than leaving an
        // empty file beside the kept one.
        if (std::filesystem::is_regular_file(status) && std::filesystem::file_size(from, error) == 0 &&
            !error && std::filesystem::remove(from, error))
            continue;
        std::filesystem::rename(from, WithSuffix(aside, companion), error);
        if (!error) continue;
        // A companion left in place would be replayed into the fresh store: refuse to start there.
        Log::Error("Key-value store file could not be moved aside: " + from.string() + " (" +
                   error.message() + ")");
        return std::nullopt;
    }
    return aside;
}

}  // namespace engine
