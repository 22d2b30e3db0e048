// Text from outside (server answers) through the JSON adapter: never a crash, a hang or a throw; a
// NUL byte anywhere is refused; whatever is accepted writes out as text that reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/json/Json.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<engine::JsonValue> document = engine::Json::ParseUntrusted(text);
    if (!document) return 0;
    fuzz::Check(text.find('\0') == std::string_view::npos, "text with a NUL byte was accepted");
    const std::string written = engine::Json::Dump(*document);
    const std::optional<engine::JsonValue> again = engine::Json::ParseUntrusted(written);
    fuzz::Check(again.has_value(), "a written document does not read back");
    fuzz::Check(engine::Json::Dump(*again) == written, "a written document reads back different");
    return 0;
}
