/*
 * Pure arithmetic on sizes and points, with no state; the portrait aspect comes from the engine's
 * reference screen size.
 */
#include "app/desktop/WindowGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"

namespace velquin::desktop {
namespace {
// Share of the display the window may take, leaving room for panels and title bars.
constexpr double kDisplayShare = 0.9;
constexpr int kSmallest = 160;
}  // namespace

Size FitPortrait(Size usable) {
    const double aspect =
        static_cast<double>(engine::Screen::kReferenceWidth) / engine::Screen::kReferenceHeight;
    // Height leads and width follows; if too wide, width leads instead. At aspect 0.5, 400 x 1000
    // usable gives 450 x 900, over the 360 limit, so 360 x 720.
    double h = std::max(usable.height, kSmallest) * kDisplayShare;
    double w = h * aspect;
    const double maxWidth = std::max(usable.width, kSmallest) * kDisplayShare;
    if (w > maxWidth) {
        w = maxWidth;
        h = w / aspect;
    }
    return {static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
}

engine::Vector2 WindowToScreen(engine::Vector2 p, Size window, Size drawable) {
    // A window without size keeps scale 1 instead of dividing by zero.
    const float sx =
        window.width > 0 ? static_cast<float>(drawable.width) / static_cast<float>(window.width) : 1.0f;
    const float sy =
        window.height > 0 ? static_cast<float>(drawable.height) / static_cast<float>(window.height) : 1.0f;
    // Scaling comes before the flip: y 100 in an 800-unit window with 1600 pixels becomes 1600 -
    // 200 = 1400.
    return {p.x * sx, static_cast<float>(drawable.height) - p.y * sy};
}

Frame PortraitFrame(Size drawable) {
    const int w = std::max(1, drawable.width), h = std::max(1, drawable.height);
    const double aspect =
        static_cast<double>(engine::Screen::kReferenceWidth) / engine::Screen::kReferenceHeight;
    const int portraitWidth = static_cast<int>(std::lround(h * aspect));
    if (w <= portraitWidth) return {0, 0, w, h};
    // At aspect 0.5, 1000 x 800 gives a 400-wide column at x 300.
    return {(w - portraitWidth) / 2, 0, portraitWidth, h};
}

// Not clamped: points left of the column come out negative.
engine::Vector2 IntoFrame(engine::Vector2 p, const Frame& frame) {
    return {p.x - static_cast<float>(frame.x), p.y - static_cast<float>(frame.y)};
}

engine::Vector2 TouchToScreen(engine::Vector2 n, Size drawable) {
    return {n.x * static_cast<float>(drawable.width), (1.0f - n.y) * static_cast<float>(drawable.height)};
}

}  // namespace velquin::desktop
