#include "sdk/SdkScreens.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "sdk/LocalSdks.h"

namespace sdk {
namespace {

// Layout in units of the portrait reference screen (1248 wide).
constexpr float kReferenceWidth = 1248.0f;
constexpr float kBannerHeight = 180.0f;

const engine::Color kAdBackground(0.09f, 0.10f, 0.16f, 1.0f);
const engine::Color kCard(0.95f, 0.55f, 0.20f, 1.0f);
const engine::Color kButton(0.16f, 0.52f, 0.92f, 1.0f);
const engine::Color kMuted(0.35f, 0.37f, 0.45f, 1.0f);
const engine::Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);
// Partly transparent, so the game stays visible behind the rating popup; the ad background is
// opaque.
const engine::Color kDim(0.0f, 0.0f, 0.0f, 0.6f);
const engine::Color kBanner(0.97f, 0.97f, 0.92f, 1.0f);
const engine::Color kInk(0.12f, 0.12f, 0.16f, 1.0f);
// A held button is drawn this much darker.
constexpr float kPressedShade = 0.78f;

// Pixels per reference unit. The smaller ratio wins, so the layout fits both ways: a screen 624
// wide at full reference height gives min(0.5, 1) = 0.5.
float Unit(const engine::Engine& engine) {
    const engine::Screen& s = engine.screen();
    return std::min(static_cast<float>(s.width) / kReferenceWidth,
                    static_cast<float>(s.height) / static_cast<float>(engine::Screen::kReferenceHeight));
}

// A rectangle centred at (cx, cy) of the reference screen's width fraction and units from the top.
engine::Rect Centred(const engine::Engine& engine, float cx, float top, float w, float h) {
    const float u = Unit(engine);
    const auto& s = engine.screen();
    // Screen y grows upwards while `top` counts down from the upper edge, hence the subtraction.
    // With a unit of 0.5 on a screen 624 wide, a width of 760 at cx 0.5 becomes 380 pixels
    // starting at 312 - 190 = 122.
    return {static_cast<float>(s.width) * cx - 0.5f * w * u, static_cast<float>(s.height) - (top + h) * u,
            w * u, h * u};
}

// May be null; each caller then acts as if no screen were showing.
LocalSdks* Host(const engine::Engine& engine) {
    return engine.FindSystem<LocalSdks>();
}

std::string Seconds(double remaining) {
    char text[32];
    // Rounded up, so 4.2 reads "5 s" and "0 s" appears only when no time is left.
    std::snprintf(text, sizeof text, "%d s", static_cast<int>(std::ceil(remaining)));
    return text;
}

// Builds the picture in drawing order.
struct Painter {
    const engine::Engine& engine;
    std::vector<ScreenItem>& items;

    // Takes its rectangle and radius in pixels, so callers scale the radius themselves. Label
    // takes its text size in reference units and scales it here.
    void Panel(const engine::Rect& rect, engine::Color color, float radius) {
        ScreenItem item;
        item.rect = rect;
        item.color = color;
        item.cornerRadius = radius;
        items.push_back(std::move(item));
    }
    void Label(const std::string& text, int size, const engine::Rect& rect, engine::Color color) {
        ScreenItem item;
        item.kind = ScreenItem::Kind::Label;
        item.rect = rect;
        item.color = color;
        item.text = text;
        item.textSize = static_cast<float>(size) * Unit(engine);
        items.push_back(std::move(item));
    }
};

}  // namespace

bool SdkScreens::IsModal(const engine::Engine& engine) const {
    LocalSdks* host = Host(engine);
    // A banner does not count: touches beside it still belong to the game.
    return host && (host->localAdMediation().ShownAd() || host->localRatePopup().IsShowing());
}

engine::Rect SdkScreens::RectOf(const engine::Engine& engine, Target target) const {
    LocalSdks* host = Host(engine);
    if (!host) return {};
    const auto shown = host->localAdMediation().ShownAd();
    const bool rewarded = shown && shown->format == AdFormat::Rewarded;
    const auto& s = engine.screen();
    const float u = Unit(engine);
    switch (target) {
        case Target::CloseAd:
            // A rewarded ad offers Skip instead of the cross, so at most one of the two has a
            // rectangle.
            if (!shown || rewarded) return {};
            // The box starts 190 units from the right and is 150 wide, which leaves a margin of 40
            // there and at the top.
            return {static_cast<float>(s.width) - 190.0f * u, static_cast<float>(s.height) - 190.0f * u,
                    150.0f * u, 150.0f * u};
        case Target::SkipAd:
            if (!rewarded) return {};
            return {static_cast<float>(s.width) - 330.0f * u, static_cast<float>(s.height) - 180.0f * u,
                    290.0f * u, 130.0f * u};
        case Target::ClickAd:
            if (!shown) return {};
            return Centred(engine, 0.5f, 1900.0f, 760.0f, 190.0f);
        case Target::Banner: {
            if (shown) return {};
            // One strip along the bottom serves all banner units; the first that is both visible
            // and loaded is enough to show it.
            for (const std::string& unit : host->localAdMediation().BannerUnits())
                if (host->localAdMediation().IsBannerVisible(unit) &&
                    host->localAdMediation().IsBannerLoaded(unit))
                    return {0.0f, 0.0f, static_cast<float>(s.width), kBannerHeight * u};
            return {};
        }
        case Target::RateYes:
        case Target::RateLater:
        case Target::RateNever: {
            // A shown ad hides the popup's buttons, just as Picture leaves the popup out under an
            // ad.
            if (shown || !host->localRatePopup().IsShowing()) return {};
            // The tops are 170 units apart and the buttons 140 high, which leaves gaps of 30.
            const float top = target == Target::RateYes     ? 1390.0f
                              : target == Target::RateLater ? 1560.0f
                                                            : 1730.0f;
            return Centred(engine, 0.5f, top, 700.0f, 140.0f);
        }
        case Target::None:
            break;
    }
    return {};
}

SdkScreens::Target SdkScreens::TargetAt(const engine::Engine& engine, engine::Vector2 point) const {
    // The first match wins, so a rating button goes before a banner lying under it.
    for (Target t : {Target::CloseAd, Target::SkipAd, Target::ClickAd, Target::RateYes, Target::RateLater,
                     Target::RateNever, Target::Banner}) {
        const engine::Rect r = RectOf(engine, t);
        if (r.width > 0.0f && r.Contains(point)) return t;
    }
    return Target::None;
}

bool SdkScreens::PointerDown(engine::Engine& engine, engine::Vector2 point) {
    _pressed = TargetAt(engine, point);
    // A press beside the buttons of a modal screen is held as well, so it does not reach the game
    // underneath.
    _holding = _pressed != Target::None || IsModal(engine);
    return _holding;
}

bool SdkScreens::PointerMove(engine::Engine& engine, engine::Vector2) {
    // Keeps the whole gesture once its press was taken, wherever the pointer goes.
    return _holding || IsModal(engine);
}

bool SdkScreens::PointerUp(engine::Engine& engine, engine::Vector2 point) {
    // Read before the press is cleared below. A release also counts as taken when a modal screen
    // has come up since the press.
    const bool took = _holding || IsModal(engine);
    // The target is looked up again: sliding off the button cancels the press, and so does a
    // screen that vanished in the meantime, as its rectangle is then empty.
    if (_pressed != Target::None && TargetAt(engine, point) == _pressed) Act(engine, _pressed);
    _pressed = Target::None;
    _holding = false;
    return took;
}

void SdkScreens::Act(engine::Engine& engine, Target target) {
    LocalSdks* host = Host(engine);
    if (!host) return;
    LocalAdMediation& ads = host->localAdMediation();
    switch (target) {
        case Target::CloseAd:
        case Target::SkipAd:
            // Closing and skipping are the same call; the two targets differ only in place and
            // look.
            ads.Skip();
            break;
        case Target::ClickAd:
            ads.ClickShownAd();
            break;
        case Target::Banner:
            // The units share one strip, so a click goes to each visible one.
            for (const std::string& unit : ads.BannerUnits())
                if (ads.IsBannerVisible(unit)) ads.ClickBanner(unit);
            break;
        case Target::RateYes:
            host->localRatePopup().Answer(RateAnswer::Rate);
            break;
        case Target::RateLater:
            host->localRatePopup().Answer(RateAnswer::Later);
            break;
        case Target::RateNever:
            host->localRatePopup().Answer(RateAnswer::Never);
            break;
        case Target::None:
            break;
    }
}

std::vector<ScreenItem> SdkScreens::Picture(const engine::Engine& engine) const {
    std::vector<ScreenItem> items;
    LocalSdks* host = Host(engine);
    if (!host) return items;
    const auto& s = engine.screen();
    const float u = Unit(engine);
    const engine::Rect screen(0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height));
    Painter paint{engine, items};
    auto button = [&](Target t, const std::string& caption, engine::Color color, int size) {
        const engine::Rect r = RectOf(engine, t);
        // Absent targets draw nothing, so the code below can ask for both the cross and Skip
        // without checking the format.
        if (r.width <= 0.0f) return;
        engine::Color c = color;
        // Darkens the colour but keeps its alpha: a blue of 0.92 becomes about 0.72. The shade
        // stays until the release, even if the pointer slides off.
        if (_pressed == t) c = {c.r * kPressedShade, c.g * kPressedShade, c.b * kPressedShade, c.a};
        paint.Panel(r, c, 0.3f * r.height);
        paint.Label(caption, size, r, kWhite);
    };

    // An ad covers the whole screen, so it returns before the banner and the popup are drawn.
    if (const auto shown = host->localAdMediation().ShownAd()) {
        const bool rewarded = shown->format == AdFormat::Rewarded;
        const double remaining = host->localAdMediation().ShownAdRemaining();
        paint.Panel(screen, kAdBackground, 0.0f);
        paint.Label(rewarded ? "Rewarded ad" : "Interstitial ad", 72,
                    Centred(engine, 0.5f, 260.0f, 1100.0f, 110.0f), kWhite);
        paint.Label(shown->networkName, 48, Centred(engine, 0.5f, 380.0f, 1100.0f, 80.0f), kMuted);
        // The card spans 560 to 1760 units from the top, which leaves room for "Learn more" at
        // 1900.
        paint.Panel(Centred(engine, 0.5f, 560.0f, 960.0f, 1200.0f), kCard, 60.0f * u);
        paint.Label("Velquin", 120, Centred(engine, 0.5f, 900.0f, 900.0f, 200.0f), kWhite);
        paint.Label("Merge, equip, fight!", 60, Centred(engine, 0.5f, 1120.0f, 900.0f, 120.0f), kWhite);
        paint.Label((rewarded ? "Reward in " : "Closes in ") + Seconds(remaining), 56,
                    Centred(engine, 0.5f, 2200.0f, 1000.0f, 100.0f), kWhite);
        button(Target::ClickAd, "Learn more", kButton, 60);
        button(Target::CloseAd, "\u2715", kMuted, 64);
        button(Target::SkipAd, "Skip", kMuted, 52);
        return items;
    }
    // Drawn before the popup, so that the popup's dimming also covers the banner.
    const engine::Rect banner = RectOf(engine, Target::Banner);
    if (banner.width > 0.0f) {
        paint.Panel(banner, kBanner, 0.0f);
        paint.Label("Ad \u00b7 Velquin \u2014 merge, equip, fight!", 48, banner, kInk);
    }
    if (host->localRatePopup().IsShowing()) {
        paint.Panel(screen, kDim, 0.0f);
        // Reaches from 900 to 1980 units, enclosing the last button, which ends at 1730 + 140 =
        // 1870.
        paint.Panel(Centred(engine, 0.5f, 900.0f, 960.0f, 1080.0f), kBanner, 60.0f * u);
        paint.Label("Enjoying Velquin?", 72, Centred(engine, 0.5f, 980.0f, 900.0f, 120.0f), kInk);
        paint.Label("\u2605\u2605\u2605\u2605\u2605", 96, Centred(engine, 0.5f, 1130.0f, 900.0f, 160.0f),
                    kCard);
        button(Target::RateYes, "Rate it", kButton, 56);
        button(Target::RateLater, "Later", kMuted, 56);
        button(Target::RateNever, "Never", kMuted, 56);
    }
    return items;
}

}  // namespace sdk
