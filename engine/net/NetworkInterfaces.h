#pragma once
// The system's own view of the network: whether an interface could carry traffic off this machine.
namespace engine {

// True when some interface other than loopback is up and running with an address beyond its link
// (not IPv4 169.254/16, not IPv6 fe80::/10). Asks the kernel, which answers at once.
bool HasNetworkInterface();

}  // namespace engine
