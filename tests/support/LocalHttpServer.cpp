/*
 * Runs an httplib server on a background thread so tests can make real requests to loopback. Start
 * binds a port and launches the listening loop; handlers on server threads then call Record and
 * WaitAtGate while the test thread reads results and calls OpenGate. One mutex guards both the
 * request log and the gate flag.
 */
#include "tests/support/LocalHttpServer.h"

#include <chrono>
#include <csignal>

namespace engine::test {

namespace {

// An absent key and an empty value both come back as an empty string.
std::string Lookup(const httplib::Headers& map, const std::string& key) {
    const auto found = map.find(key);
    return found == map.end() ? std::string() : found->second;
}

}  // namespace

std::string ReceivedRequest::Header(const std::string& name) const {
    return Lookup(headers, name);
}

std::string ReceivedRequest::Param(const std::string& name) const {
    const auto found = params.find(name);
    return found == params.end() ? std::string() : found->second;
}

LocalHttpServer::LocalHttpServer() : LocalHttpServer(std::make_unique<httplib::Server>(), "http") {}

LocalHttpServer::LocalHttpServer(std::unique_ptr<httplib::Server> server, std::string scheme)
    : _server(std::move(server)), _scheme(std::move(scheme)) {
    // A client that hangs up on a held answer must not kill the test process.
    std::signal(SIGPIPE, SIG_IGN);
}

// The gate opens first because a handler still held there would delay the join until its wait
// timed out.
LocalHttpServer::~LocalHttpServer() {
    OpenGate();
    _server->stop();
    if (_thread.joinable()) _thread.join();
}

bool LocalHttpServer::Start() {
    _port = _server->bind_to_any_port("127.0.0.1");
    if (_port <= 0) return false;
    // The port is already stored, so Url is valid before the loop runs.
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // The socket listens from bind on, so requests queue even before the loop runs; this only avoids
    // stopping a server that has not started.
    for (int i = 0; i < 1000 && !_server->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return _server->is_running();
}

std::string LocalHttpServer::Url(std::string_view pathAndQuery) const {
    return _scheme + "://127.0.0.1:" + std::to_string(_port) + std::string(pathAndQuery);
}

void LocalHttpServer::Record(const httplib::Request& request) {
    std::lock_guard lock(_mutex);
    _received.push_back({request.method, request.path, request.body, request.params, request.headers});
}

std::vector<ReceivedRequest> LocalHttpServer::Received() const {
    std::lock_guard lock(_mutex);
    return _received;
}

// The arrival counter is atomic and rises before blocking, so a test can poll it while handlers
// are held. Once open, the gate lets later callers through at once.
void LocalHttpServer::WaitAtGate() {
    ++_arrivedAtGate;
    std::unique_lock lock(_mutex);
    _gateChanged.wait_for(lock, std::chrono::seconds(10), [this] { return _gateOpen; });
}

void LocalHttpServer::OpenGate() {
    {
        std::lock_guard lock(_mutex);
        _gateOpen = true;
    }
    _gateChanged.notify_all();
}

}  // namespace engine::test
