#pragma once
// Plays numbered runs in child processes, a few at a time, and hands their results back in run
// order, so that what the parent prints reads as the runs played one after another. Each child is a
// fork of the parent before any engine exists: it starts from the state a fresh process has.
#include <functional>
#include <string>

namespace velquin {

// What one child left: the bytes its run returned and what it wrote to its standard output and error.
struct ChildRun {
    // False when the child died or exited without handing back its bytes.
    bool finished = false;
    // How it ended, for the message when it did not finish ("exit 3", "signal 11").
    std::string ending;
    std::string data;
    std::string out;
    std::string err;
};

// Runs play(1) .. play(count), each in a child process, at most `jobs` at once. A child's standard
// output and error are caught rather than interleaved with the others'; collect(run, child) is
// called in run order, each as soon as its run and every earlier one have ended.
void RunInProcesses(int count, int jobs, const std::function<std::string(int run)>& play,
                    const std::function<void(int run, ChildRun& child)>& collect);

}  // namespace velquin
