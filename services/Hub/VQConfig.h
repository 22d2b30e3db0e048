#pragma once
// The service layer's configuration: an authored data asset ("VQConfigData") holding the game key,
// switches, A/B settings, ad unit identifiers, SDK keys and tokens that every manager reads.
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/DataAsset.h"
#include "services/Hub/VQLogCategories.h"

namespace engine {
class Engine;
}

namespace Velquin::GameUtils {

class VQConfig : public engine::DataAsset {
public:
    // The service layer's version, reported by analytics and shown by the settings panel.
    static constexpr const char* VERSION = "1.35.0";
    static constexpr const char* RESOURCE_PATH = "VQConfigData";

    std::string gameVqId;
    bool Vibration = false;
    bool SoundEffect = false;
    bool SoundMusic = false;
    int ABVersion = 1;
    std::string ABForcedSample;
    std::vector<std::string> ABSamples;
    bool ABDebugLog = true;
    bool RateBoxShow = false;
    bool BannerDisplayOnInit = true;
    float InterstitialInterval = 20.0f;
    VQLogCategories activeLogs = VQLogCategories::None;
    std::string FbAppId;
    std::string appleId;
    bool MmpAdjust = true;
    std::string MmpAdjustAppToken;
    bool MmpTenjin = true;
    std::string TenjinApiKey;
    std::string AndroidInterstitial;
    std::string AndroidRewarded;
    std::string AndroidBanner;
    // Settings of the ads manager: the ad-mediation SDK key and the privacy-policy page, either an
    // http or https address or the content path of a page shipped with the game
    // ("GameUtils/Privacy/PrivacyPolicy.html").
    std::string AdsSdkKey;
    std::string DataPrivacyUrl;

    // The device's unique identifier as the platform reports it.
    std::string deviceKey(engine::Engine& engine) const;

    // Writes the warning "[GameUtils][CONFIG]" + msg.
    static void LogWarning(const std::string& msg);

    // Loads the asset from the resource path "VQConfigData"; empty when it is missing or refused.
    static std::shared_ptr<VQConfig> Create(engine::Engine& engine);
};

}  // namespace Velquin::GameUtils
