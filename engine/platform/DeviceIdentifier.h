#pragma once
// The device's unique identifier: 32 lower-case hex digits drawn from /dev/urandom the first time,
// then kept in a file of the data directory so every later run reads the same one.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class DeviceIdentifier {
public:
    static constexpr std::string_view kFileName = "device-id";
    static constexpr size_t kLength = 32;

    // The kept identifier, or a new one written to the folder. A damaged file is replaced. When the
    // folder cannot hold it, the identifier lasts for this run only (logged).
    static std::string LoadOrCreate(const std::filesystem::path& dataDirectory);
    // A new identifier, not kept.
    static std::string Generate();
    static bool IsValid(std::string_view id);

private:
    static std::string ReadKept(const std::filesystem::path& file);
    static bool Keep(const std::filesystem::path& file, const std::string& id, bool replace);
};

}  // namespace engine
