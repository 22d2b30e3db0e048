#pragma once
// The header of a recorded input script: what a replay needs besides the events (the seed, the
// frame time, the number of frames, where the save came from, and the options of the recorded
// run). Its lines start with "#!", a comment to the script parser.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velquin {

struct RecordHeader {
    std::optional<uint64_t> seed;
    std::optional<float> dt;
    std::optional<int> frames;
    // The run started from a fresh save (no data folder), so its replay does too.
    bool freshSave = false;
    // The recorded run's command line, for people reading the file.
    std::string options;

    std::string Format() const;
    // Reads the "#!" lines of a script; other lines and unknown or bad header lines are ignored.
    static RecordHeader Read(std::string_view scriptText);
};

}  // namespace velquin
