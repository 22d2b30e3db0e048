#pragma once
// The input side of the headless runner, the null twin of the desktop front end: pointer and key
// events from the bot or from a script go first to what the SDK stand-ins show over the game (a
// full-screen ad takes every press and acts on its close or skip button, as the desktop draws it),
// then to the engine's input. Every event is stamped with the frame that applies it, so a run's
// input can be written out as a script and played again through the same path.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/InputScript.h"
#include "engine/math/Rect.h"

namespace engine {
class Engine;
struct Screen;
}  // namespace engine

namespace velquin {

class HeadlessFrontEnd {
public:
    explicit HeadlessFrontEnd(engine::Engine& engine) : _engine(engine) {}

    // An event for the coming frame.
    void Feed(const engine::InputEvent& event);
    void PointerDown(engine::Vector2 p) { Feed({engine::InputEventKind::PointerDown, p, {}, 0}); }
    void PointerMove(engine::Vector2 p) { Feed({engine::InputEventKind::PointerMove, p, {}, 0}); }
    void PointerUp(engine::Vector2 p) { Feed({engine::InputEventKind::PointerUp, p, {}, 0}); }

    // Plays a script's events, each before the frame it names.
    void PlayScript(engine::InputScript script);
    // Feeds the script's events due at the coming frame; call before every frame.
    void BeforeFrame();
    // The last frame the script names; 0 without one.
    int64_t scriptLastFrame() const;

    // Keeps every event fed from now on as a line of the script format.
    void StartRecording() { _recording = true; }
    const std::vector<std::string>& recordedLines() const { return _recorded; }

    // The close button of an interstitial and the skip button of a rewarded ad, at the top right
    // of the screen as the desktop draws them.
    static engine::Rect AdButtonRect(const engine::Screen& screen);

private:
    int64_t NextFrame() const;
    // True when the ad on screen took the event.
    bool TakenByAd(const engine::InputEvent& event);

    engine::Engine& _engine;
    engine::InputScript _script;
    size_t _scriptNext = 0;
    bool _recording = false;
    std::vector<std::string> _recorded;
    // A press that the ad took, and whether it landed on its button.
    bool _adHolds = false;
    bool _adButtonPressed = false;
};

}  // namespace velquin
