#pragma once
// Helpers for the service tests that talk to the games API: a content overlay whose settings asset
// points the API at a local server, a port that refuses connections, and waits that keep a frame's
// network outcome deterministic.
#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/TempDirectory.h"

namespace engine {
class Engine;
}

namespace Velquin::GameUtils {
class RequestManager;
}

namespace Velquin::GameUtils::test {

// The shipped content root.
std::filesystem::path ShippedContent();

// A temporary content overlay holding the request settings asset; removed when it goes away.
class ApiOverlay {
public:
    // Writes the asset text as given.
    explicit ApiOverlay(const std::string& settingsText);
    ApiOverlay(const std::string& prodBase, const std::string& devBase);

    const std::filesystem::path& folder() const { return _folder.Path(); }
    // Makes the engine's resource store read the shipped content with this overlay on top.
    void Apply(engine::Engine& engine) const;

private:
    engine::test::TempDirectory _folder;
};

// A port on 127.0.0.1 that is bound but not listening: every connection is refused at once.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int Port() const { return _port; }

private:
    int _socket = -1;
    int _port = 0;
};

// Waits (real time, bounded) until every transfer of the manager has ended, so that the next frame
// delivers what is due. Returns false if the guard ran out.
bool SettleRequests(RequestManager& requests);
// Waits (real time, bounded) for the condition.
bool WaitFor(const std::function<bool()>& condition);

}  // namespace Velquin::GameUtils::test
