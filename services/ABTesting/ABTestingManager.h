#pragma once
// Assigns the player once and for all to one A/B sample, drawn uniformly from "control" and the
// configured sample names, keeps it in the persistent store and answers sample membership.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/Hub/BaseManager.h"

namespace engine {
class KeyValueStore;
}

namespace Velquin::GameUtils {

class VQConfig;

class ABTestingManager : public BaseManager {
public:
    // Used as it stands in the engine's store (no prefix, no version).
    static constexpr const char* PLAYER_SAMPLE = "VQ_PLAYER_SAMPLE";

    // The player's sample, drawn and stored on first use; "" when the player has none.
    std::string GetPlayerSample();
    // Whether the player's sample is the current version's sample named `a` (answers are memoised).
    bool IsPlayerSample(const std::string& a);
    // Whether the player's sample belongs to the current version and contains `a`.
    bool IsPlayerSampleContains(const std::string& a);
    // The control group first, then the configured samples; empty when none is configured.
    std::vector<std::string> GetABSamples();
    // The share of each current sample; 0 when there is none.
    float GetABPercent();
    // The trimmed name, prefixed with the current version and "-" unless `allVersion`.
    std::string ConvertSample(const std::string& sample, bool allVersion = false);
    static bool ABSamplesContain(const std::vector<std::string>& abSamples, const std::string& test);

    // The stored sample; "" when none.
    std::string GetSample();
    // Stores `sample`; no sample at all (not even "") deletes the stored entry.
    void SetSample(const std::optional<std::string>& sample);
    // Whether a sample is stored, even "".
    bool IsSample();
    // Draws and stores a sample unless one is stored already.
    void GenerateSample();

protected:
    void Start() override;
    // A uniform draw in [0, 1], both ends included.
    virtual float Draw();

private:
    const VQConfig& Settings() const;
    engine::KeyValueStore& Store() const;
    bool ForcesSample() const;

    std::map<std::string, bool> _results;
    std::optional<std::string> _sample;
};

}  // namespace Velquin::GameUtils
