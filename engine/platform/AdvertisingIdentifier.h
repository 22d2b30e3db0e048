#pragma once
// The platform's advertising identifier, asked for asynchronously: the answer comes from the platform's
// per-frame update a short while of real time later, on the main thread. The identifier is made once
// (a random UUID) and kept in the data directory like the device's own identifier; the user may limit
// ad tracking, and then the answer carries no identifier.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class AdvertisingIdentifier {
public:
    static constexpr const char* kFileName = "advertising-id";

    // (identifier, tracking enabled, error text): an empty identifier when there is none to give.
    using Callback =
        std::function<void(const std::string& advertisingId, bool trackingEnabled, const std::string& error)>;

    struct Settings {
        double answerDelay = 0.2;      // real seconds
        bool available = true;         // false: the platform has no advertising service
        bool limitAdTracking = false;  // the user's choice
    };

    void SetSettings(const Settings& settings) { _settings = settings; }
    // Where the identifier is kept; without a folder it lasts for the run.
    void SetDataDirectory(std::filesystem::path directory) { _directory = std::move(directory); }

    void Request(Callback callback);
    void Update(double realDelta);
    int requests() const { return _requests; }

    // "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" from 16 random bytes.
    static std::string FormatUuid(const unsigned char bytes[16]);

private:
    void Answer(const Callback& callback);
    const std::string& Identifier();

    struct Pending {
        double remaining;
        Callback callback;
    };

    Settings _settings;
    std::filesystem::path _directory;
    std::string _identifier;
    std::vector<Pending> _pending;
    int _requests = 0;
};

}  // namespace engine
