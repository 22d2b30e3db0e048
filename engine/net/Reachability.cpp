/*
 * Combines three signals into one answer: a forced-off switch, the last interface read and the
 * network sign of the last finished request. Update drives it each frame by refreshing the
 * interfaces, deciding whether a probe is due, starting it and polling the client. The probe's
 * result comes back through Report, the same entry other senders use, so whichever request
 * finished last decides the sign.
 */
#include "engine/net/Reachability.h"

#include "engine/log/Log.h"
#include "engine/net/HttpAddress.h"
#include "engine/net/NetworkInterfaces.h"

namespace engine {

// Short, so a retry answers while the player still looks at the card; no redirect is followed, as
// any answer is enough.
HttpLimits Reachability::ProbeLimits() {
    HttpLimits limits;
    limits.connectTimeoutMs = 3000;
    limits.lowSpeedSeconds = 3;
    limits.maxRedirects = 0;
    limits.maxBodyBytes = 1024;
    return limits;
}

Reachability::Reachability()
    : _interfaces(HasNetworkInterface), _client(std::make_unique<HttpClient>(ProbeLimits())) {}

Reachability::~Reachability() = default;

bool Reachability::IsReachable() const {
    // Only Unreachable counts against the network; Unknown, as before the first request, still
    // reads as reachable.
    return !_forcedOff && _hasInterface && _lastSign != HttpNetworkSign::Unreachable;
}

std::string Reachability::reason() const {
    if (_forcedOff) return "forced off";
    if (!_hasInterface) return "no network interface is up";
    if (_lastSign == HttpNetworkSign::Unreachable)
        return "the last request found no way there (" + _lastError + ")";
    return "";
}

std::string Reachability::ProbeUrlFor(std::string_view url) {
    const std::optional<HttpAddress> address = HttpAddress::Parse(url);
    // User names and passwords have no place in a probe.
    if (!address || !address->HasHost() || address->authority.find('@') != std::string_view::npos) return "";
    return std::string(address->scheme) + std::string(address->authority) + "/";
}

void Reachability::SetProbeTarget(std::string_view url) {
    std::string probeUrl = ProbeUrlFor(url);
    // Addresses that differ only in path or query give the same probe URL, so switching between
    // them triggers no new probe.
    if (probeUrl == _probeUrl) return;
    _probeUrl = std::move(probeUrl);
    _probeDue = !_probeUrl.empty();
}

void Reachability::SetInterfaceSource(InterfaceSource source) {
    _interfaces = source ? std::move(source) : InterfaceSource(HasNetworkInterface);
    ReadInterfaces();
    LogChange();
}

void Reachability::Report(const HttpResult& result) {
    _lastSign = result.network;
    _lastError = result.error;
    // Any reported result, not just a probe's, restarts the wait for the next offline probe.
    _sinceProbe = 0.0;
    LogChange();
}

void Reachability::Recheck() {
    ReadInterfaces();
    _probeDue = true;
    StartProbe();
    LogChange();
}

void Reachability::Update(double realDeltaSeconds) {
    _sinceInterfaceRead += realDeltaSeconds;
    if (!_interfacesRead || _sinceInterfaceRead >= kInterfaceReadSeconds) ReadInterfaces();
    if (_lastSign == HttpNetworkSign::Unreachable && !IsProbing()) {
        // Time counts only while no probe is in flight, so the five seconds run from the last
        // report, not from the last send.
        _sinceProbe += realDeltaSeconds;
        if (_sinceProbe >= kOfflineProbeSeconds) _probeDue = true;
    }
    if (_probeDue) StartProbe();
    // May run the probe's callback, and so Report, before returning.
    _client->Poll();
    LogChange();
}

void Reachability::ReadInterfaces() {
    const bool had = _hasInterface;
    _hasInterface = _interfaces();
    _interfacesRead = true;
    _sinceInterfaceRead = 0.0;
    // A network that has just come back makes what the requests found before it stale.
    if (_hasInterface && !had) _probeDue = true;
}

void Reachability::StartProbe() {
    // The due mark is dropped here, since the running probe will already answer it.
    if (_probeUrl.empty() || IsProbing()) {
        _probeDue = false;
        return;
    }
    // Without an interface a probe could only fail; it stays due until one is up.
    if (!_hasInterface) return;
    _probeDue = false;
    _sinceProbe = 0.0;
    _probe = _client->Send(HttpRequest{HttpMethod::Head, _probeUrl, {}, {}},
                           [this](HttpRequestHandle, HttpResult& result) {
                               _probe = {};
                               Report(result);
                           });
}

void Reachability::LogChange() {
    const bool reachable = IsReachable();
    // Logs changes only; as the flag starts true, a network reachable from the start logs nothing.
    if (reachable == _loggedReachable) return;
    _loggedReachable = reachable;
    if (reachable)
        Log::Info("[Network] reachable again");
    else
        Log::Info("[Network] unreachable: " + reason());
}

}  // namespace engine
