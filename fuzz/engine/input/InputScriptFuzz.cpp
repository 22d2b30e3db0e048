// Input scripts of any text: every line is either read or refused with its line number, and the
// events come out in frame order.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/input/InputScript.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::InputScriptParseResult parsed = engine::InputScript::Parse(text);
    const auto& events = parsed.script.events();
    fuzz::Check(std::is_sorted(events.begin(), events.end(),
                               [](const auto& a, const auto& b) { return a.frame < b.frame; }),
                "events out of frame order");
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    fuzz::Check(parsed.errors.size() <= lines, "more errors than lines");
    for (const auto& error : parsed.errors)
        fuzz::Check(error.rfind("line ", 0) == 0, "an error names no line");
    return 0;
}
