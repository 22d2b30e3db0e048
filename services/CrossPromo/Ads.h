#pragma once
// The cross-promotion box: fetches a short video ad for another of the publisher's games from the
// games API, plays it on screen when asked, and opens the promoted game's page when tapped.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/video/VideoPlayer.h"
#include "services/CrossPromo/AdJson.h"
#include "services/CrossPromo/VideoView.h"
#include "services/Hub/BaseManager.h"

namespace Velquin::GameUtils {

class UtilsAds;

class Ads : public BaseManager {
public:
    // Game time between two requests while no ad could be had.
    static constexpr float kRetryDelay = 5.0f;
    // Local x of the box while it is off screen.
    static constexpr float kOffScreenX = -10000.0f;

    engine::Ref<UtilsAds> utilsAds;
    std::shared_ptr<sdk::VideoPlayer> videoPlayer;
    engine::Ref<VideoView> view;
    engine::Ref<engine::Text> nameGame;
    // The box itself; its object's activity tells whether the box is in use.
    engine::Ref<engine::Button> button;

    // The current ad, empty until one arrives.
    const std::optional<AdJson>& ad() const { return _ad; }

    // Fetches a new ad when allowed.
    void RequestAd();
    // Shows the box as soon as its video is prepared.
    void Show();
    // Hides the box, asking for the next ad if it was in use.
    void Hide();
    // Shows the box and plays the video now.
    void Play();

    // Replaces the platform's browser as the opener of the ad's link (tests).
    void SetBrowserOpener(std::function<bool(const std::string&)> openUrl) { _openUrl = std::move(openUrl); }
    bool willShow() const { return _willShow; }
    bool needRequesting() const { return _needRequesting; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // Moves the box sideways: x = 0 on screen, kOffScreenX off it.
    void PlaceBox(float x);
    void OnAdArrived(const std::optional<AdJson>& ad);
    void OnTapped();
    bool IsInUse() const;

    std::optional<AdJson> _ad;
    bool _willShow = false;
    bool _needRequesting = true;
    std::function<bool(const std::string&)> _openUrl;
    engine::ScopedConnection _tapConnection;
};

}  // namespace Velquin::GameUtils
