/*
 * Implements the pieces the API tests share: a temporary content folder that overrides the request
 * settings, a port that turns connections away, and waits in real time with a limit. A test
 * applies the overlay before it creates the manager that loads the settings, then polls for
 * network results between frames.
 */
#include "tests/services/Analytics/ApiTestSupport.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/resources/ResourceStore.h"
#include "services/Analytics/RequestManager.h"
#include "services/Analytics/RequestSettings.h"

namespace Velquin::GameUtils::test {

namespace {

constexpr auto kGuard = std::chrono::seconds(10);

}  // namespace

std::filesystem::path ShippedContent() {
    return std::filesystem::path(VQ_SOURCE_DIR) / "content" / "Resources";
}

ApiOverlay::ApiOverlay(const std::string& settingsText) : _folder("vq-api-overlay") {
    const std::filesystem::path file = _folder.Path() / (std::string(RequestSettings::kAssetPath) + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << settingsText;
}

ApiOverlay::ApiOverlay(const std::string& prodBase, const std::string& devBase)
    : ApiOverlay("{\"URL_PROD\":\"" + prodBase + "\",\"URL_DEV\":\"" + devBase + "\"}") {}

void ApiOverlay::Apply(engine::Engine& engine) const {
    auto& store = engine.GetSystem<engine::ResourceStore>();
    store.SetContentRoot(ShippedContent());
    store.AddOverlay(_folder.Path());
}

RefusingPort::RefusingPort() {
    _socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The port is still 0 here, so the system picks a free one and getsockname reads back which.
    // If either call fails, Port() stays 0.
    if (::bind(_socket, reinterpret_cast<sockaddr*>(&address), length) != 0) return;
    if (::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
    _port = ntohs(address.sin_port);
}

RefusingPort::~RefusingPort() {
    ::close(_socket);
}

bool WaitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + kGuard;
    // The condition is tested before the clock, so it runs at least once and a true one returns
    // without sleeping.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool SettleRequests(RequestManager& requests) {
    return WaitFor([&] {
        // Polling only moves transfers on; answers are handed out by the manager's next frame.
        requests.client().Poll();
        return requests.client().RunningCount() == 0;
    });
}

}  // namespace Velquin::GameUtils::test
