#pragma once
// A port of this machine that a test controls (see below).
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace engine::test {

// A TCP port on 127.0.0.1 that either refuses connections (bound, not listening) or queues them
// without ever answering, so a test can tell whether anything connected.
class LocalPort {
public:
    explicit LocalPort(bool listening) {
        _socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (::bind(_socket, reinterpret_cast<sockaddr*>(&address), length) != 0) return;
        if (listening && ::listen(_socket, 8) != 0) return;
        if (::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
        _port = ntohs(address.sin_port);
    }
    ~LocalPort() { ::close(_socket); }
    int Port() const { return _port; }

    bool SomeoneConnected() {
        const int accepted = ::accept(_socket, nullptr, nullptr);
        if (accepted < 0) return false;
        ::close(accepted);
        return true;
    }

private:
    int _socket = -1;
    int _port = 0;
};

}  // namespace engine::test
