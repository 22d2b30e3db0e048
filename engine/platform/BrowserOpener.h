#pragma once
// Opens a web address, or a page shipped with the game, in the user's browser. Only well-formed http
// and https addresses are accepted, and file addresses only as built here for an .html page inside
// the game's content folders; the opener program is started directly with the address as its one
// argument (never through a shell), without waiting for it. Tests install a launcher that records the
// argument vector instead.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class BrowserOpener {
public:
    static constexpr size_t kMaxUrlLength = 2048;
    // Starts the program of argv[0] with these arguments; false when it could not start.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
    // Runs once when the address could not be opened: refused, the opener did not start, or it
    // started and gave up (a non-zero exit, seen by ReapFinished).
    using OnFailed = std::function<void()>;

    BrowserOpener();

    // False (logged, onFailed run) when the address is refused or the opener cannot start.
    bool Open(std::string_view url, OnFailed onFailed = {});
    // Opens the page at `page`, a relative path inside the first of `folders` that has it; false
    // (logged, onFailed run) when it is not such a page or the opener cannot start.
    bool OpenPage(std::string_view page, const std::vector<std::filesystem::path>& folders,
                  OnFailed onFailed = {});
    static bool IsAllowedUrl(std::string_view url);
    // The file address of a shipped page: `page` ends in .html, has no empty, "." or ".." segment, no
    // backslash and is not absolute; the first folder holding it as a regular file gives it, and the
    // file, links followed, must still lie in that folder. Nothing otherwise.
    static std::optional<std::string> PageUrl(std::string_view page,
                                              const std::vector<std::filesystem::path>& folders);
    // The file on disk behind PageUrl, for telling the player where it is.
    static std::optional<std::filesystem::path> PageFile(std::string_view page,
                                                         const std::vector<std::filesystem::path>& folders);

    // The program given the address ("xdg-open" by default), found through PATH.
    void SetOpenerProgram(std::string program) { _program = std::move(program); }
    void SetLauncher(Launcher launcher);
    // Collects openers that have exited, so none lingers as a zombie, and reports those that failed;
    // called every frame.
    void ReapFinished();
    // Openers started and not yet seen to exit.
    size_t RunningCount() const { return _children.size(); }

private:
    struct Child {
        pid_t pid;
        OnFailed onFailed;
    };

    bool Launch(const std::string& url, OnFailed onFailed);
    bool Spawn(const std::vector<std::string>& argv);

    std::string _program = "xdg-open";
    Launcher _launcher;
    std::vector<Child> _children;
};

}  // namespace engine
