#pragma once
// The header of a recorded input script: what a replay needs besides the events (the seed, the
// frame time, the number of frames, where the save came from, and the options of the recorded
// run). Its lines read "#! <key> <value>", a comment to the script parser unless this header reads
// them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/InputScript.h"

namespace velquin {

struct RecordHeader {
    std::optional<uint64_t> seed;
    std::optional<float> dt;
    std::optional<int64_t> frames;
    // The run started from a fresh save (no data folder), so its replay does too.
    bool freshSave = false;
    // The recorded run's command line, for people reading the file.
    std::string options;

    std::string Format() const;
    // Reads one "#!" line into the header; returns why the line is refused (a bad value, an unknown
    // key, a key given twice), or an empty text. A replay with a refused header line would not
    // be the recorded run, so callers treat one as a bad script.
    std::string ReadLine(std::string_view line);
    // A reader of the script parser's "#!" lines that fills this header, which must outlive it.
    engine::InputScript::HeaderReader Reader();
    // Whether a line was refused.
    bool refused() const { return _refused; }

private:
    std::string Take(std::string_view line);

    bool _refused = false;
    // The keys read so far, one bit each, to refuse a key given twice.
    unsigned _given = 0;
};

}  // namespace velquin
