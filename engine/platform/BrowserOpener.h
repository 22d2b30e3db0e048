#pragma once
// Opens a web address in the user's browser. Only well-formed http and https addresses are accepted;
// the opener program is started directly with the address as its one argument (never through a
// shell), without waiting for it. Tests install a launcher that records the argument vector instead.
#include <sys/types.h>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class BrowserOpener {
public:
    static constexpr size_t kMaxUrlLength = 2048;
    // Starts the program of argv[0] with these arguments; false when it could not start.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    BrowserOpener();

    // False (logged) when the address is refused or the opener cannot start.
    bool Open(std::string_view url);
    static bool IsAllowedUrl(std::string_view url);

    // The program given the address ("xdg-open" by default), found through PATH.
    void SetOpenerProgram(std::string program) { _program = std::move(program); }
    void SetLauncher(Launcher launcher);
    // Collects openers that have exited, so none lingers as a zombie; called every frame.
    void ReapFinished();

private:
    bool Spawn(const std::vector<std::string>& argv);

    std::string _program = "xdg-open";
    Launcher _launcher;
    std::vector<pid_t> _children;
};

}  // namespace engine
