// Content documents against every registered component and asset type: the parser refuses what is
// broken with a reason, and a template it accepts always builds (building cannot fail).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/json/Json.h"
#include "engine/resources/DocumentBuilder.h"
#include "engine/resources/DocumentParser.h"
#include "engine/resources/ResourceStore.h"
#include "fuzz/FuzzCheck.h"

namespace {

engine::Engine* gEngine = nullptr;

// A fuzzed template or scene document; its first byte picks which.
void ParseAndBuild(std::string_view text, bool asScene) {
    const std::optional<engine::JsonValue> json = engine::Json::Parse(text);
    if (!json) return;
    auto& store = gEngine->GetSystem<engine::ResourceStore>();
    std::string error;
    const std::shared_ptr<engine::DocumentDef> def =
        asScene ? engine::DocumentParser::ParseScene(*json, "Fuzz.json", store, error)
                : engine::DocumentParser::ParseTemplate(*json, "Fuzz.json", store, error);
    if (!def) {
        fuzz::Check(!error.empty(), "a refused document gives no reason");
        return;
    }
    // A scene's roots are built only into a running scene, where every component's creation step
    // would run on fuzzed values; scenes are checked as far as their definitions.
    if (asScene) return;
    fuzz::Check(engine::DocumentBuilder::BuildTemplate(*gEngine, *def) != nullptr,
                "an accepted document did not build");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLog();
    gEngine = new engine::Engine();
    // Asset references resolve against the shipped content, when it is found.
    gEngine->GetSystem<engine::ResourceStore>().SetContentRoot(
        engine::ResourceStore::FindDefaultContentRoot());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    ParseAndBuild(text, (data[0] & 1u) != 0);
    return 0;
}
