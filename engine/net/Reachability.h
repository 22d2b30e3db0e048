#pragma once
// Whether the network can be reached. Asked every frame, so it answers from what is already known and
// never waits: the system's network interfaces (read again at most once a second), the network sign of
// the last finished request (its sender reports it), and a short probe of the games host (a HEAD of
// its root) on an HttpClient of its own that Update polls. What is not known counts as reachable: a
// wrong "offline" would hold the player at the no-connection card.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/net/HttpClient.h"
#include "engine/net/HttpResult.h"

namespace engine {

class Reachability {
public:
    // Whether an interface could carry traffic off this machine (HasNetworkInterface by default).
    using InterfaceSource = std::function<bool()>;
    static constexpr double kInterfaceReadSeconds = 1.0;
    // While the last request found no route, the host is probed again this often, so the answer turns
    // once the network is back.
    static constexpr double kOfflineProbeSeconds = 5.0;
    static HttpLimits ProbeLimits();

    Reachability();
    ~Reachability();
    Reachability(const Reachability&) = delete;
    Reachability& operator=(const Reachability&) = delete;

    bool IsReachable() const;
    // Why the network reads as unreachable; empty while it is reachable.
    std::string reason() const;

    // The probe asks for the root of this address's origin; an address that is not http or https
    // sends none.
    void SetProbeTarget(std::string_view url);
    const std::string& probeUrl() const { return _probeUrl; }
    // "scheme://authority/" of an http or https address, or "" for anything else.
    static std::string ProbeUrlFor(std::string_view url);

    // A finished request: the last one's network sign stands until the next.
    void Report(const HttpResult& result);
    // Reads the interfaces and probes now (the no-connection card's retry); a probe on its way is kept.
    void Recheck();
    bool IsProbing() const { return !_probe.IsNull(); }

    // Once per frame, with the real seconds since the last one.
    void Update(double realDeltaSeconds);

    // Replaces the system's interfaces (tests); empty restores them.
    void SetInterfaceSource(InterfaceSource source);
    // For the probe's client.
    void SetPacing(const HttpPacing& pacing) { _client->SetPacing(pacing); }
    // Test control: while forced off, the network reads as unreachable.
    void SetForcedOff(bool forcedOff) { _forcedOff = forcedOff; }
    bool IsForcedOff() const { return _forcedOff; }

private:
    void ReadInterfaces();
    void StartProbe();
    void LogChange();

    InterfaceSource _interfaces;
    bool _interfacesRead = false;
    bool _hasInterface = true;
    double _sinceInterfaceRead = 0.0;
    HttpNetworkSign _lastSign = HttpNetworkSign::Unknown;
    std::string _lastError;
    std::string _probeUrl;
    bool _probeDue = false;
    double _sinceProbe = 0.0;
    std::unique_ptr<HttpClient> _client;
    HttpRequestHandle _probe;
    bool _forcedOff = false;
    bool _loggedReachable = true;
};

}  // namespace engine
