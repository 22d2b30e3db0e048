// Record headers of any text, read as a replay reads them: a header that is taken holds only values
// a run can use, and what it writes reads back as the same header, line for line, with nothing
// refused; every refusal names its line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/velquin/Options.h"
#include "app/velquin/RecordHeader.h"
#include "engine/input/InputScript.h"
#include "fuzz/FuzzCheck.h"

namespace {

// The options as the header writes them, one line.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

bool Same(const velquin::RecordHeader& a, const velquin::RecordHeader& b) {
    return a.seed == b.seed && a.dt == b.dt && a.frames == b.frames && a.freshSave == b.freshSave &&
           OneLine(a.options) == OneLine(b.options);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    velquin::RecordHeader header;
    const engine::InputScriptParseResult parsed = engine::InputScript::Parse(text, header.Reader());
    for (size_t i = 0; i < parsed.errors.size() && i < engine::InputScript::kMaxListedErrors; ++i)
        fuzz::Check(parsed.errors[i].rfind("line ", 0) == 0, "an error names no line");
    if (header.refused()) fuzz::Check(parsed.badLines > 0, "a refused header line is not reported");
    if (header.dt) fuzz::Check(velquin::IsFrameTime(*header.dt), "a frame time out of range is taken");
    if (header.frames) fuzz::Check(*header.frames >= 1, "a frame count below 1 is taken");

    const std::string written = header.Format();
    velquin::RecordHeader back;
    const engine::InputScriptParseResult again = engine::InputScript::Parse(written, back.Reader());
    fuzz::Check(again.ok() && !back.refused(), "a written header does not read back");
    fuzz::Check(again.script.events().empty(), "a written header reads as events");
    fuzz::Check(Same(header, back), "a written header reads back different");
    fuzz::Check(back.Format() == written, "a header written twice differs");
    return 0;
}
