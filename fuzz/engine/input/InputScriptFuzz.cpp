// Input scripts of any text: every line is either read or refused with its line number, the events
// come out in frame order, the refusals listed stay within their bound however many there are, and
// the text read as a stream gives what it gives in one piece. The seed corpus holds lines past the
// length bound, which also raises the fuzzer's input size above them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/input/InputScript.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::InputScript;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::InputScriptParseResult parsed = InputScript::Parse(text);
    const auto& events = parsed.script.events();
    fuzz::Check(std::is_sorted(events.begin(), events.end(),
                               [](const auto& a, const auto& b) { return a.frame < b.frame; }),
                "events out of frame order");
    fuzz::Check(parsed.failure.empty(), "a script of a few lines refused whole");
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    fuzz::Check(static_cast<size_t>(parsed.badLines) <= lines, "more bad lines than lines");
    const size_t listed =
        std::min<size_t>(static_cast<size_t>(parsed.badLines), InputScript::kMaxListedErrors);
    const bool counted = static_cast<size_t>(parsed.badLines) > InputScript::kMaxListedErrors;
    fuzz::Check(parsed.errors.size() == listed + (counted ? 1 : 0), "refusals listed beyond their bound");
    for (size_t i = 0; i < listed; ++i)
        fuzz::Check(parsed.errors[i].rfind("line ", 0) == 0, "an error names no line");
    if (counted)
        fuzz::Check(parsed.errors.back().find(" more bad line") != std::string::npos, "no count of the rest");

    bool longLine = false;
    for (size_t start = 0; start <= text.size() && !longLine;) {
        const size_t end = std::min(text.find('\n', start), text.size());
        longLine = end - start > InputScript::kMaxLineLength;
        start = end + 1;
    }
    if (longLine) fuzz::Check(parsed.badLines > 0, "a line past the bound is taken");

    std::istringstream stream{std::string(text)};
    const engine::InputScriptParseResult streamed = InputScript::Read(stream);
    fuzz::Check(streamed.errors == parsed.errors && streamed.script.events().size() == events.size(),
                "the stream reads differently from the text");
    return 0;
}
