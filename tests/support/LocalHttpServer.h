#pragma once
// A real HTTP server on 127.0.0.1 and an ephemeral port, running on its own thread inside the test
// process. It records every request it receives and can hold answers behind a gate the test opens.
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine::test {

struct ReceivedRequest {
    std::string method;
    std::string path;
    std::string body;
    httplib::Params params;
    httplib::Headers headers;

    std::string Header(const std::string& name) const;
    std::string Param(const std::string& name) const;
};

class LocalHttpServer {
public:
    LocalHttpServer();
    // Serves through the given server instead (a TLS server answers https).
    LocalHttpServer(std::unique_ptr<httplib::Server> server, std::string scheme);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // Routes are added before Start().
    httplib::Server& Routes() { return *_server; }
    bool Start();

    std::string Url(std::string_view pathAndQuery) const;
    int Port() const { return _port; }

    void Record(const httplib::Request& request);
    std::vector<ReceivedRequest> Received() const;

    // Called from a handler: waits until the test opens the gate (or a hang guard runs out).
    void WaitAtGate();
    void OpenGate();
    int ArrivedAtGate() const { return _arrivedAtGate.load(); }

private:
    std::unique_ptr<httplib::Server> _server;
    std::string _scheme;
    std::thread _thread;
    int _port = -1;
    mutable std::mutex _mutex;
    std::condition_variable _gateChanged;
    bool _gateOpen = false;
    std::atomic<int> _arrivedAtGate{0};
    std::vector<ReceivedRequest> _received;
};

}  // namespace engine::test
