#include "engine/net/NetworkInterfaces.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstdint>

namespace engine {

namespace {

bool IsRoutableAddress(const sockaddr* address) {
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        const uint32_t host = ntohl(v4->sin_addr.s_addr);
        return (host >> 16) != 0xA9FE;  // 169.254/16: a link-local address set when no network answered
    }
    if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        return !IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr);
    }
    return false;
}

}  // namespace

bool HasNetworkInterface() {
    ifaddrs* list = nullptr;
    // Without an answer from the kernel nothing is known; saying "offline" would lock the player out.
    if (getifaddrs(&list) != 0) return true;
    bool found = false;
    for (const ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
        if (!entry->ifa_addr) continue;
        const unsigned flags = entry->ifa_flags;
        if ((flags & IFF_LOOPBACK) || !(flags & IFF_UP) || !(flags & IFF_RUNNING)) continue;
        found = IsRoutableAddress(entry->ifa_addr);
    }
    freeifaddrs(list);
    return found;
}

}  // namespace engine
