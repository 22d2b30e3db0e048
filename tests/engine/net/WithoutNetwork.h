#pragma once
// Runs a check in a child process inside a network namespace of its own: nothing but a loopback
// interface that is down, so no network at all, as on a machine with every cable out.
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>

namespace engine::test {

// The check's exit code, -1 when the child died, or nothing when this machine does not let the user
// make namespaces (the caller skips then).
inline std::optional<int> RunWithoutNetwork(const std::function<int()>& check) {
    constexpr int kNoNamespace = 125;
    const pid_t pid = ::fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) ::_exit(kNoNamespace);
        ::_exit(check());
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    if (WEXITSTATUS(status) == kNoNamespace) return std::nullopt;
    return WEXITSTATUS(status);
}

}  // namespace engine::test
