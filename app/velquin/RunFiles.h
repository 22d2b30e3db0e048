#pragma once
// The files a run reads and writes, checked before it plays, so that a bad path costs no play and
// is told at once.
#include <string>

#include "app/velquin/Options.h"

namespace velquin {

// Why the file cannot be read as an input script (missing, a folder, unreadable), or empty.
std::string ScriptFileProblem(const std::string& path);
// Why the file cannot be written (its folder missing, a folder itself, no permission, a read-only
// file system), or empty. The file is opened for writing without being cut; one the check makes is
// removed again.
std::string OutputFileProblem(const std::string& path);

// Checks the --script file and the files the run will write (--record, --report and its chart),
// logs each problem and returns the exit code they call for: 2 for a script that cannot be read (a
// bad option), 1 for an output that cannot be written, 0 when all is well.
int CheckRunFiles(const Options& options);

}  // namespace velquin
