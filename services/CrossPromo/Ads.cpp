/*
 * Runs the box on two flags and a per-frame check. A request stores the ad and starts preparing
 * its video; Show only raises _willShow, and Update calls Play once that flag meets a prepared
 * player. _needRequesting lets one request through and is raised again by an empty answer or by
 * Play, so the next ad is fetched when the box is hidden after a showing.
 */
#include "services/CrossPromo/Ads.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Registration.h"
#include "engine/ui/RectLayout.h"
#include "sdk/SdkHost.h"
#include "services/CrossPromo/UtilsAds.h"

namespace Velquin::GameUtils {

VQ_REGISTER_COMPONENT(Ads, field(&Ads::utilsAds, "utilsAds"), field(&Ads::view, "view"),
                      field(&Ads::nameGame, "nameGame"), field(&Ads::button, "button"))

namespace {

bool IsWebAddress(const std::string& url) {
    return url.starts_with("https://") || url.starts_with("http://");
}

}  // namespace

void Ads::PlaceBox(float x) {
    // Interface layout reads the anchored position, not the transform's: both move.
    transform()->SetLocalPosition(engine::Vector3(x, 0.0f, 0.0f));
    if (auto* layout = gameObject()->GetComponent<engine::RectLayout>())
        layout->anchoredPosition = engine::Vector2(x, 0.0f);
}

void Ads::Awake() {
    BaseManager::Awake();
    PlaceBox(kOffScreenX);
    // Without a player handed in, the engine's SDK host makes one (when it has a source) and advances it.
    if (!videoPlayer) videoPlayer = engine()->GetSystem<sdk::SdkHost>().CreateVideoPlayer();
}

void Ads::Start() {
    if (button) _tapConnection = button->onClick.Subscribe(*this, [this] { OnTapped(); });
    RequestAd();
}

void Ads::OnTapped() {
    if (utilsAds) utilsAds->ClickAd();
    if (!_ad) return;
    // The link comes from the server: only web pages are handed to the browser.
    if (!IsWebAddress(_ad->link)) {
        engine::Log::Warning("[GameUtils] Ads : the ad link is not a web address");
        return;
    }
    if (_openUrl) {
        _openUrl(_ad->link);
        return;
    }
    engine()->GetSystem<engine::Platform>().browser().Open(_ad->link);
}

void Ads::RequestAd() {
    if (!_needRequesting) return;
    // Lowered before sending, so further calls do nothing while the answer is awaited.
    _needRequesting = false;
    if (!utilsAds) {
        engine::Log::Error("[GameUtils] Ads : no UtilsAds assigned");
        return;
    }
    engine::Ref<Ads> self(this);
    // The answer can come after this component is gone, so the reference is tested before use.
    utilsAds->RequestAd([self](const std::optional<AdJson>& ad) {
        if (self) self->OnAdArrived(ad);
    });
}

void Ads::OnAdArrived(const std::optional<AdJson>& ad) {
    if (!ad) {
        // Must be raised before the retry runs, because RequestAd returns at once while it is
        // false.
        _needRequesting = true;
        Invoke("RequestAd", kRetryDelay, [this] { RequestAd(); });
        return;
    }
    _ad = ad;
    if (nameGame) nameGame->text = ad->name;
    if (!videoPlayer) return;
    videoPlayer->SetUrl(ad->video);
    videoPlayer->Prepare();
}

void Ads::Show() {
    _willShow = true;
}

void Ads::Hide() {
    if (IsInUse()) RequestAd();
    _willShow = false;
    PlaceBox(kOffScreenX);
}

void Ads::Play() {
    PlaceBox(0.0f);
    if (utilsAds) utilsAds->DisplayAd();
    if (videoPlayer) videoPlayer->Play();
    _willShow = false;
    // The ad is used up but stays in _ad, so taps during the video still refer to it.
    _needRequesting = true;
}

void Ads::Update() {
    // Play lowers _willShow, so one Show starts the video once.
    if (_willShow && videoPlayer && videoPlayer->IsPrepared()) Play();
    if (IsInUse() && view && videoPlayer) view->Show(videoPlayer->CurrentFrame());
}

// Looks at activity, not position: a box parked off screen still counts as in use.
bool Ads::IsInUse() const {
    return button && button->gameObject()->activeInHierarchy();
}

}  // namespace Velquin::GameUtils
