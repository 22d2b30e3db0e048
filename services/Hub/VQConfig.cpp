/*
 * Ties the settings and the log flags to the names the engine's resource layer knows them by, and
 * gives access to the asset and the device identifier through the engine's systems. Each data
 * member of VQConfig is listed under its own spelling, so a new setting needs an entry here as
 * well as in the class.
 */
#include "services/Hub/VQConfig.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Registration.h"
#include "engine/resources/ResourceStore.h"

namespace Velquin::GameUtils {

// Each category is a separate bit, so values combine: 5 is GUResourceLoad (1) with ApplovinMax
// (4).
VQ_REGISTER_FLAGS(VQLogCategories, {VQLogCategories::None, "None"},
                  {VQLogCategories::GUResourceLoad, "GUResourceLoad"},
                  {VQLogCategories::GURequests, "GURequests"}, {VQLogCategories::ApplovinMax, "ApplovinMax"})

VQ_REGISTER_DATA_ASSET(
    VQConfig, field(&VQConfig::gameVqId, "gameVqId"), field(&VQConfig::Vibration, "Vibration"),
    field(&VQConfig::SoundEffect, "SoundEffect"), field(&VQConfig::SoundMusic, "SoundMusic"),
    field(&VQConfig::ABVersion, "ABVersion"), field(&VQConfig::ABForcedSample, "ABForcedSample"),
    field(&VQConfig::ABSamples, "ABSamples"), field(&VQConfig::ABDebugLog, "ABDebugLog"),
    field(&VQConfig::RateBoxShow, "RateBoxShow"),
    field(&VQConfig::BannerDisplayOnInit, "BannerDisplayOnInit"),
    field(&VQConfig::InterstitialInterval, "InterstitialInterval"),
    field(&VQConfig::activeLogs, "activeLogs"), field(&VQConfig::FbAppId, "FbAppId"),
    field(&VQConfig::appleId, "appleId"), field(&VQConfig::MmpAdjust, "MmpAdjust"),
    field(&VQConfig::MmpAdjustAppToken, "MmpAdjustAppToken"), field(&VQConfig::MmpTenjin, "MmpTenjin"),
    field(&VQConfig::TenjinApiKey, "TenjinApiKey"),
    field(&VQConfig::AndroidInterstitial, "AndroidInterstitial"),
    field(&VQConfig::AndroidRewarded, "AndroidRewarded"), field(&VQConfig::AndroidBanner, "AndroidBanner"),
    field(&VQConfig::AdsSdkKey, "AdsSdkKey"), field(&VQConfig::DataPrivacyUrl, "DataPrivacyUrl"))

std::string VQConfig::deviceKey(engine::Engine& engine) const {
    // Asked from the platform on each call; the configuration keeps no copy.
    return engine.GetSystem<engine::Platform>().deviceUniqueIdentifier();
}

void VQConfig::LogWarning(const std::string& msg) {
    // No space is added after the tag, so a caller wanting one puts it in `msg`.
    engine::Log::Warning("[GameUtils][CONFIG]" + msg);
}

std::shared_ptr<VQConfig> VQConfig::Create(engine::Engine& engine) {
    // The result may be empty, so callers test it before use.
    return engine.GetSystem<engine::ResourceStore>().Load<VQConfig>(RESOURCE_PATH);
}

}  // namespace Velquin::GameUtils
