/*
 * Vets an address or a page path, turns it into one URL string and hands that to a launcher as the
 * single argument of the opener program. Open and OpenPage differ in the vetting and both end in
 * Launch, which calls the replaceable launcher, by default Spawn. Outside the Emscripten build,
 * Spawn records the started process in _children and Launch attaches the failure callback to that
 * entry. ReapFinished must then be called repeatedly, since it alone removes entries and runs the
 * callbacks of openers that ended badly.
 */
#include "engine/platform/BrowserOpener.h"

#include <spawn.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif
#include <sys/wait.h>

#include <algorithm>
#include <system_error>

#include "engine/log/Log.h"
#include "engine/net/HttpAddress.h"

extern char** environ;

namespace engine {

namespace {

constexpr size_t kMaxPageLength = 1024;

// The characters an address may hold as it stands (RFC 3986: unreserved, reserved and '%').
bool IsUrlCharacter(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
}

bool IsPagePath(std::string_view page) {
    if (page.empty() || page.size() > kMaxPageLength || page.front() == '/') return false;
    // The explicit length 2 keeps the zero byte in the set, as a view of the literal alone would
    // stop before it. A zero byte in the page would cut the path short once it reaches the system
    // as a C string.
    if (page.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos) return false;
    if (!page.ends_with(".html")) return false;
    size_t start = 0;
    // For "help/a.html" (11 characters) the first slash is at 4, giving "help" and start 5. No
    // slash follows, so min turns npos into 11, giving "a.html", and start 12 ends the loop.
    while (start <= page.size()) {
        const size_t end = std::min(page.find('/', start), page.size());
        const std::string_view segment = page.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

// Compares whole path components, not characters, so /game/data2/a.html does not lie in
// /game/data. Both paths must be canonical already, because a ".." or a link is not resolved here.
// The folder itself does not count as lying inside.
bool LiesIn(const std::filesystem::path& file, const std::filesystem::path& folder) {
    const auto [f, d] = std::mismatch(file.begin(), file.end(), folder.begin(), folder.end());
    return d == folder.end() && f != file.end();
}

// A file address of an absolute path: every byte but the unreserved ones and '/' percent-encoded.
std::string FileUrl(const std::filesystem::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    // The bytes are taken as unsigned so that those above 127 give table indexes 0 to 15 below:
    // 0xC3 becomes %C3, and a space (0x20) becomes %20.
    for (const unsigned char c : file.string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           std::string_view("-._~/").find(static_cast<char>(c)) != std::string_view::npos;
        if (plain) {
            url += static_cast<char>(c);
            continue;
        }
        url += '%';
        url += kHex[c >> 4];
        url += kHex[c & 15];
    }
    return url;
}

}  // namespace

BrowserOpener::BrowserOpener() {
    _launcher = [this](const std::vector<std::string>& argv) { return Spawn(argv); };
}

void BrowserOpener::SetLauncher(Launcher launcher) {
    // An empty launcher restores the default, since calling an empty std::function in Launch would
    // throw.
    if (launcher) {
        _launcher = std::move(launcher);
        return;
    }
    _launcher = [this](const std::vector<std::string>& argv) { return Spawn(argv); };
}

bool BrowserOpener::IsAllowedUrl(std::string_view url) {
    if (url.empty() || url.size() > kMaxUrlLength) return false;
    // Spaces, quotes, control characters and non-ASCII bytes fail here, so the caller must
    // percent-encode them beforehand.
    if (!std::all_of(url.begin(), url.end(), IsUrlCharacter)) return false;
    const std::optional<HttpAddress> address = HttpAddress::Parse(url);
    return address && address->HasHost();
}

std::optional<std::filesystem::path> BrowserOpener::PageFile(
    std::string_view page, const std::vector<std::filesystem::path>& folders) {
    if (!IsPagePath(page)) return std::nullopt;
    for (const std::filesystem::path& folder : folders) {
        std::error_code error;
        const std::filesystem::path candidate = folder / std::filesystem::path(page);
        // With the error code a missing or unreadable candidate yields false instead of an
        // exception, and the search moves on to the next folder.
        if (!std::filesystem::is_regular_file(candidate, error)) continue;
        const std::filesystem::path file = std::filesystem::canonical(candidate, error);
        if (error) continue;
        // The folder is resolved too: it may be relative or itself reached through a link, and
        // then the resolved file would not start with it.
        const std::filesystem::path root = std::filesystem::canonical(folder, error);
        // A link that leads out of the content folder does not make a page of the game.
        if (error || !LiesIn(file, root)) continue;
        return file;
    }
    return std::nullopt;
}

std::optional<std::string> BrowserOpener::PageUrl(std::string_view page,
                                                  const std::vector<std::filesystem::path>& folders) {
    const std::optional<std::filesystem::path> file = PageFile(page, folders);
    if (!file) return std::nullopt;
    return FileUrl(*file);
}

bool BrowserOpener::Open(std::string_view url, OnFailed onFailed) {
    if (!IsAllowedUrl(url)) {
        Log::Warning("[Platform] address refused: only http and https addresses are opened");
        if (onFailed) onFailed();
        return false;
    }
    return Launch(std::string(url), std::move(onFailed));
}

bool BrowserOpener::OpenPage(std::string_view page, const std::vector<std::filesystem::path>& folders,
                             OnFailed onFailed) {
    const std::optional<std::string> url = PageUrl(page, folders);
    if (!url) {
        Log::Warning("[Platform] page refused: \"" + std::string(page) +
                     "\" is no .html page of the game's content");
        if (onFailed) onFailed();
        return false;
    }
    return Launch(*url, std::move(onFailed));
}

bool BrowserOpener::Launch(const std::string& url, OnFailed onFailed) {
    // Tells whether the launcher added a child. An installed launcher may add none, and then
    // back() would be an older opener, or nothing at all, and must not receive this callback.
    const size_t children = _children.size();
    if (!_launcher({_program, url})) {
        Log::Error("[Platform] the browser opener could not start");
        if (onFailed) onFailed();
        return false;
    }
    if (_children.size() > children) _children.back().onFailed = std::move(onFailed);
    return true;
}

bool BrowserOpener::Spawn(const std::vector<std::string>& argv) {
#ifdef __EMSCRIPTEN__
    // The page opens the address in a new tab; a shipped page is read from the page's file system.
    return EM_ASM_INT(
               {
                   var url = UTF8ToString($0);
                   if (url.startsWith("file://")) {
                       var data = FS.readFile(decodeURIComponent(url.substr(7)));
                       var page = new Blob([data]);
                       url = URL.createObjectURL(page.slice(0, page.size, "text/html"));
                   }
                   window.open(url, "_blank", "noopener");
                   return 1;
               },
               argv.size() > 1 ? argv[1].c_str() : "") != 0;
#else
    // The pointers borrow from argv, which outlives the call; the list must end in a null pointer.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    _children.push_back({pid, {}});
    return true;
#endif
}

void BrowserOpener::ReapFinished() {
    std::vector<OnFailed> failed;
    std::erase_if(_children, [&failed](Child& child) {
        int status = 0;
        const pid_t done = waitpid(child.pid, &status, WNOHANG);
        if (done == 0) return false;
        // A signal or a non-zero exit counts as giving up. If waitpid fails with -1, status says
        // nothing, so the entry is dropped without running its callback.
        const bool gaveUp = done == child.pid && (!WIFEXITED(status) || WEXITSTATUS(status) != 0);
        if (gaveUp && child.onFailed) failed.push_back(std::move(child.onFailed));
        return true;
    });
    if (!failed.empty()) Log::Warning("[Platform] the browser opener gave up");
    // Run after the list is settled: a callback may open another address.
    for (OnFailed& onFailed : failed) onFailed();
}

}  // namespace engine
