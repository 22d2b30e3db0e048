/*
 * Checks a web address and hands it to an external program as a child process. Open goes through a
 * replaceable launcher, by default Spawn, which records the process ids. ReapFinished has to be
 * called from time to time to collect the children that have ended.
 */
#include "engine/platform/BrowserOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

#include "engine/log/Log.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace engine {

namespace {

// Only s is lowered, so the prefix must be given in lowercase.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The characters an address may hold as it stands (RFC 3986: unreserved, reserved and '%').
bool IsUrlCharacter(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
}

// The authority ([user@]host[:port]) names a host: a name, or an IPv6 address in brackets.
bool HasHost(std::string_view authority) {
    // The last '@' ends the user part. A port alone, as in ":80", leaves an empty host and is
    // refused.
    const size_t at = authority.rfind('@');
    std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    if (!host.empty() && host.front() == '[')
        return host.find(']') > 1 && host.find(']') != std::string_view::npos;
    host = host.substr(0, host.find(':'));
    return !host.empty();
}

}  // namespace

BrowserOpener::BrowserOpener() {
    _launcher = [this](const std::vector<std::string>& argv) { return Spawn(argv); };
}

void BrowserOpener::SetLauncher(Launcher launcher) {
    if (launcher) {
        _launcher = std::move(launcher);
        return;
    }
    // An empty launcher brings back the default, since calling an empty std::function throws.
    _launcher = [this](const std::vector<std::string>& argv) { return Spawn(argv); };
}

bool BrowserOpener::IsAllowedUrl(std::string_view url) {
    if (url.empty() || url.size() > kMaxUrlLength) return false;
    if (!std::all_of(url.begin(), url.end(), IsUrlCharacter)) return false;
    size_t rest;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    const std::string_view authority = url.substr(rest, url.find_first_of("/?#", rest) - rest);
    return HasHost(authority);
}

bool BrowserOpener::Open(std::string_view url) {
    if (!IsAllowedUrl(url)) {
        Log::Warning("[Platform] address refused: only http and https addresses are opened");
        return false;
    }
    if (!_launcher({_program, std::string(url)})) {
        Log::Error("[Platform] the browser opener could not start");
        return false;
    }
    return true;
}

bool BrowserOpener::Spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    // The pointers borrow from argv, which outlives the spawn call. No shell is involved, so '&'
    // or ';' in an address stays plain text.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    _children.push_back(pid);
    return true;
}

void BrowserOpener::ReapFinished() {
    std::erase_if(_children, [](pid_t pid) {
        int status = 0;
        // Zero means still running. A finished child and an error, such as a child already
        // collected elsewhere, both drop the id.
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

}  // namespace engine
