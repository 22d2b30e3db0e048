#pragma once
// The records the ad-mediation SDK hands to the game: its configuration after start-up, the
// description of a loaded or shown ad, load and display errors, and the reward of a rewarded ad.
#include <string>

namespace sdk {

enum class AdFormat { Interstitial, Rewarded, Banner };

// Whether the consent rules apply to this user, as the SDK decided at start-up.
enum class ConsentDialogState { Unknown = 0, Applies = 1, DoesNotApply = 2 };

enum class BannerPosition { BottomCenter, TopCenter };

struct SdkConfiguration {
    ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
    std::string countryCode;
};

struct AdInfo {
    std::string adUnitIdentifier;
    AdFormat format = AdFormat::Interstitial;
    std::string networkName;
    std::string networkPlacement;
    std::string placement;
    std::string creativeIdentifier;
    double revenue = 0.0;  // US dollars for this impression
    std::string revenuePrecision;
};

enum class AdErrorCode {
    NoFill = 204,
    NotInitialized = -1,
    NotReady = -2,
    FullscreenAdAlreadyShowing = -3,
    DisplayFailed = -4,
};

struct AdError {
    AdErrorCode code = AdErrorCode::NoFill;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

const char* AdFormatName(AdFormat format);

}  // namespace sdk
