#include "app/velquin/RunProcesses.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace velquin {
namespace {

// A file in memory for what a child leaves: read once the child has ended, so no pipe can fill up
// and stall it.
int MemoryFile(const char* name) {
    const int fd = memfd_create(name, MFD_CLOEXEC);
    if (fd >= 0) return fd;
    // Kernels without memory files: an unnamed temporary file does the same.
    FILE* file = std::tmpfile();
    if (!file) return -1;
    const int copy = dup(fileno(file));
    std::fclose(file);
    return copy;
}

std::string ReadAll(int fd) {
    std::string text;
    if (fd < 0 || lseek(fd, 0, SEEK_SET) < 0) return text;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

constexpr int kChildFailed = 3;

struct Child {
    pid_t pid = -1;
    int files[3] = {-1, -1, -1};  // data, standard output, standard error
    bool ended = false;
    ChildRun result;

    void CloseFiles() {
        for (int& fd : files) {
            if (fd >= 0) close(fd);
            fd = -1;
        }
    }
};

// Only returns in the parent; the child plays its run and exits.
void Start(Child& child, int run, const std::function<std::string(int)>& play) {
    child.files[0] = MemoryFile("velquin-run-data");
    child.files[1] = MemoryFile("velquin-run-out");
    child.files[2] = MemoryFile("velquin-run-err");
    if (child.files[0] < 0 || child.files[1] < 0 || child.files[2] < 0) {
        child.result.ending = std::string("no file for its output (") + std::strerror(errno) + ")";
        child.CloseFiles();
        child.ended = true;
        return;
    }
    // Text still buffered here would be written again by the child.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid < 0) {
        child.result.ending = std::string("no process (") + std::strerror(errno) + ")";
        child.CloseFiles();
        child.ended = true;
        return;
    }
    if (pid == 0) {
        dup2(child.files[1], STDOUT_FILENO);
        dup2(child.files[2], STDERR_FILENO);
        const std::string data = play(run);
        std::fflush(stdout);
        std::fflush(stderr);
        // No exit handlers: they belong to the parent, which runs them once.
        _exit(WriteAll(child.files[0], data) ? 0 : kChildFailed);
    }
    child.pid = pid;
}

void Finish(Child& child, int status) {
    child.ended = true;
    child.result.data = ReadAll(child.files[0]);
    child.result.out = ReadAll(child.files[1]);
    child.result.err = ReadAll(child.files[2]);
    child.CloseFiles();
    if (WIFEXITED(status)) {
        child.result.finished = WEXITSTATUS(status) == 0;
        child.result.ending = "exit " + std::to_string(WEXITSTATUS(status));
    } else if (WIFSIGNALED(status)) {
        child.result.ending = "signal " + std::to_string(WTERMSIG(status));
    } else {
        child.result.ending = "status " + std::to_string(status);
    }
}

}  // namespace

void RunInProcesses(int count, int jobs, const std::function<std::string(int run)>& play,
                    const std::function<void(int run, ChildRun& child)>& collect) {
    std::vector<Child> children(static_cast<size_t>(std::max(count, 0)) + 1);
    const int most = std::max(jobs, 1);
    int next = 1, due = 1, running = 0;
    while (due <= count) {
        while (running < most && next <= count) {
            Child& child = children[static_cast<size_t>(next)];
            Start(child, next, play);
            if (child.pid > 0) ++running;
            ++next;
        }
        while (due <= count && children[static_cast<size_t>(due)].ended) {
            Child& child = children[static_cast<size_t>(due)];
            collect(due, child.result);
            child.result = {};
            ++due;
        }
        if (due > count || running == 0) continue;
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) {
            if (errno == EINTR) continue;
            // No children left to wait for: whatever still runs is not ours to wait on.
            for (Child& child : children)
                if (child.pid > 0 && !child.ended) {
                    child.ended = true;
                    child.result.ending = std::string("lost (") + std::strerror(errno) + ")";
                    child.CloseFiles();
                }
            running = 0;
            continue;
        }
        for (Child& child : children)
            if (child.pid == pid && !child.ended) {
                Finish(child, status);
                --running;
            }
    }
}

}  // namespace velquin
