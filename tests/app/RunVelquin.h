#pragma once
// Runs the built velquin executable with a command line and collects what it printed.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace apptest {

// The exit code (-1 when it did not exit normally); `output` gets stdout and stderr together.
inline int RunVelquin(const std::string& args, std::string* output = nullptr) {
    std::string cmd = std::string(VQ_BINARY_DIR) + "/app/velquin " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    std::string out;
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = pclose(p);
    if (output) *output = out;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace apptest
