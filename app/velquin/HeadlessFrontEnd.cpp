/*
 * Passes input events on to the engine, with a shown ad taking the pointer events first. Feed
 * records an event, asks TakenByAd about pointer events and queues what is left. The press decides
 * who owns the gesture: _adHolds and _adButtonPressed carry that decision from the press to its
 * release. Script events are fed through the same route before the frame they are due.
 */
#include "app/velquin/HeadlessFrontEnd.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "sdk/LocalSdks.h"

namespace velquin {
namespace {

constexpr float kReferenceWidth = 1248.0f;

bool IsPointer(engine::InputEventKind kind) {
    return kind == engine::InputEventKind::PointerDown || kind == engine::InputEventKind::PointerMove ||
           kind == engine::InputEventKind::PointerUp;
}

}  // namespace

engine::Rect HeadlessFrontEnd::AdButtonRect(const engine::Screen& screen) {
    // The smaller of the two ratios sets the scale, so the button shrinks with whichever side is
    // tighter.
    const float u =
        std::min(static_cast<float>(screen.width) / kReferenceWidth,
                 static_cast<float>(screen.height) / static_cast<float>(engine::Screen::kReferenceHeight));
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    // The margins to the right and top edges are 40 units: 330 - 290 and 190 - 150.
    return {w - 330.0f * u, h - 190.0f * u, 290.0f * u, 150.0f * u};
}

int64_t HeadlessFrontEnd::NextFrame() const {
    return _engine.time().frameCount() + 1;
}

void HeadlessFrontEnd::Feed(const engine::InputEvent& event) {
    if (_recording) {
        std::string line = engine::InputScript::FormatLine(NextFrame(), event);
        if (!line.empty()) _recorded.push_back(std::move(line));
    }
    if (IsPointer(event.kind) && TakenByAd(event)) return;
    _engine.GetSystem<engine::Input>().Queue(event);
}

bool HeadlessFrontEnd::TakenByAd(const engine::InputEvent& event) {
    sdk::LocalSdks* host = _engine.FindSystem<sdk::LocalSdks>();
    const bool adShown = host && host->localAdMediation().ShownAd().has_value();
    const bool onButton = adShown && AdButtonRect(_engine.screen()).Contains(event.position);
    switch (event.kind) {
        case engine::InputEventKind::PointerDown:
            _adHolds = adShown;
            _adButtonPressed = onButton;
            return _adHolds;
        case engine::InputEventKind::PointerUp: {
            // A press the ad took keeps its release, even if the ad has closed in between.
            const bool took = _adHolds || adShown;
            // Press and release must both fall on the button. onButton is true only with a host,
            // so host is not null here.
            if (_adButtonPressed && onButton) host->localAdMediation().Skip();
            _adHolds = false;
            _adButtonPressed = false;
            return took;
        }
        default:
            return _adHolds || adShown;
    }
}

void HeadlessFrontEnd::PlayScript(engine::InputScript script) {
    _script = std::move(script);
    _scriptNext = 0;
}

int64_t HeadlessFrontEnd::scriptLastFrame() const {
    return _script.events().empty() ? 0 : _script.events().back().frame;
}

void HeadlessFrontEnd::BeforeFrame() {
    const auto& events = _script.events();
    const int64_t frame = NextFrame();
    while (_scriptNext < events.size() && events[_scriptNext].frame <= frame)
        Feed(events[_scriptNext++].event);
}

}  // namespace velquin
