#pragma once
// One autoplay run's share of the report and of the printed text, as bytes: a run played in a
// child process hands it back this way, and the parent reads exactly what a run in its own process
// would have given (numbers bit for bit).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/velquin/AutoplayReport.h"

namespace velquin {

struct AutoplayRun {
    bool started = false;
    bool recordWritten = true;
    RunRecord run;
    std::vector<FightRecord> fights;
    uint64_t violations = 0;
    // What the run prints: its line, its hashes and its violations.
    std::string text;
};

class AutoplayRunCodec {
public:
    static std::string Encode(const AutoplayRun& run);
    // Empty when the bytes are not a whole encoded run.
    static std::optional<AutoplayRun> Decode(const std::string& bytes);
};

}  // namespace velquin
