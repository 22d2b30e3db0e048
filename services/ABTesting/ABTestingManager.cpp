/*
 * Assigns the player to one test sample and answers questions about it. The first GetPlayerSample
 * call draws a sample if the store has none, reads it back, applies a developer build's forced
 * sample and caches the outcome in _sample. Names carry the configured version as a prefix, so the
 * IsPlayerSample checks compare against the current version, while a stored sample keeps the
 * version it was drawn under.
 */
#include "services/ABTesting/ABTestingManager.h"

#include <string_view>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Registration.h"
#include "engine/storage/PersistentStore.h"
#include "services/Hub/VQConfig.h"
#include "services/Hub/VQManager.h"

namespace Velquin::GameUtils {

VQ_REGISTER_COMPONENT(ABTestingManager)

namespace {
constexpr const char* kControl = "control";

std::string Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\n\r\f\v";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(kSpace);
    // For "  ab " first is 2 and last is 3, so two characters are kept. Text of nothing but
    // whitespace has already returned empty.
    return std::string(text.substr(first, last - first + 1));
}
}  // namespace

void ABTestingManager::Start() {
    if (Settings().ABDebugLog) engine::Log::Info("[AB Testing] : " + GetPlayerSample());
}

const VQConfig& ABTestingManager::Settings() const {
    // A hub without its asset behaves as an unconfigured one.
    static const VQConfig unconfigured;
    const VQConfig* config = BaseManager::Config();
    return config ? *config : unconfigured;
}

engine::KeyValueStore& ABTestingManager::Store() const {
    return engine()->GetSystem<engine::PersistentStore>().store();
}

bool ABTestingManager::ForcesSample() const {
    return engine()->GetSystem<engine::Platform>().buildKind() == engine::BuildKind::Developer &&
           !Settings().ABForcedSample.empty();
}

float ABTestingManager::Draw() {
    return engine()->random().Value();
}

std::string ABTestingManager::GetPlayerSample() {
    // Once cached, the sample is returned without touching the store or the settings again.
    if (_sample) return *_sample;
    GenerateSample();
    _sample = GetSample();
    // Only this run sees the forced sample: the stored one stays the player's.
    if (ForcesSample()) _sample = ConvertSample(Settings().ABForcedSample);
    return *_sample;
}

bool ABTestingManager::IsPlayerSample(const std::string& a) {
    auto it = _results.find(a);
    // Results are cached under the name as passed, before trimming or prefixing, so each spelling
    // gets its own entry and the comparison runs once for it.
    if (it == _results.end()) it = _results.emplace(a, GetPlayerSample() == ConvertSample(a)).first;
    return it->second;
}

bool ABTestingManager::IsPlayerSampleContains(const std::string& a) {
    const std::string sample = GetPlayerSample();
    const std::string version = std::to_string(Settings().ABVersion) + "-";
    // The version must match at the very start, so with ABVersion 2 a stored "1-blue" fails even
    // when asked for "blue". The search itself covers the whole string, prefix included.
    return sample.starts_with(version) && sample.find(a) != std::string::npos;
}

std::vector<std::string> ABTestingManager::GetABSamples() {
    const std::vector<std::string>& configured = Settings().ABSamples;
    if (configured.empty()) return {};
    // Control is added here and need not be configured: two configured names give three samples
    // and a share of 1/3 each. With nothing configured there is no test, so not even control is
    // listed.
    std::vector<std::string> names{ConvertSample(kControl)};
    for (const std::string& name : configured) names.push_back(ConvertSample(name));
    return names;
}

float ABTestingManager::GetABPercent() {
    const size_t count = GetABSamples().size();
    return count == 0 ? 0.0f : 1.0f / static_cast<float>(count);
}

// With ABVersion 2, " blue " becomes "2-blue"; with allVersion set it becomes just "blue", without
// a version.
std::string ABTestingManager::ConvertSample(const std::string& sample, bool allVersion) {
    if (allVersion) return Trim(sample);
    return std::to_string(Settings().ABVersion) + "-" + Trim(sample);
}

bool ABTestingManager::ABSamplesContain(const std::vector<std::string>& abSamples, const std::string& test) {
    for (const std::string& sample : abSamples)
        if (sample == test) return true;
    return false;
}

std::string ABTestingManager::GetSample() {
    return Store().GetString(PLAYER_SAMPLE, "");
}

// No value removes the key, so IsSample turns false and GenerateSample can draw again; a value,
// even an empty one, is written as it is.
void ABTestingManager::SetSample(const std::optional<std::string>& sample) {
    if (!sample) {
        Store().DeleteKey(PLAYER_SAMPLE);
        return;
    }
    Store().SetString(PLAYER_SAMPLE, *sample);
}

bool ABTestingManager::IsSample() {
    return Store().HasKey(PLAYER_SAMPLE);
}

void ABTestingManager::GenerateSample() {
    // A player keeps the first sample drawn, whatever the configuration says later.
    if (IsSample()) return;
    const std::vector<std::string> names = GetABSamples();
    const float r = Draw();
    std::string sample;
    for (size_t i = 0; i < names.size(); ++i) {
        // Each bound (i + 1) / count in double: the last one is exactly 1, so only a draw of exactly
        // 1 falls past every sample (and gets none), never one that a rounded bound would leave out.
        const double bound = static_cast<double>(i + 1) / static_cast<double>(names.size());
        // The first bound above the draw wins, which gives equal shares: with three names, a draw
        // of 0.5 passes 1/3 and stops at 2/3, picking names[1].
        if (static_cast<double>(r) < bound) {
            sample = names[i];
            break;
        }
    }
    SetSample(sample);
}

}  // namespace Velquin::GameUtils
