#pragma once
// The one input path of every front end: pointer, touch and key events, from the platform, a bot
// or a script, go first to what the SDK stand-ins show over the game (sdk/SdkScreens.h: a
// full-screen ad or the rate popup takes every press, the banner the ones on it, and their buttons
// act), then to the engine's input. Every event is stamped with the frame that applies it, so a
// run's input can be written out as a script and played again, in any front end, through the
// same path.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/InputScript.h"
#include "sdk/SdkScreens.h"

namespace engine {
class Engine;
}

namespace velquin {

class FrontEndInput {
public:
    explicit FrontEndInput(engine::Engine& engine) : _engine(engine) {}

    // An event for the coming frame.
    void Feed(const engine::InputEvent& event);
    void PointerDown(engine::Vector2 p) { Feed({engine::InputEventKind::PointerDown, p, {}, 0}); }
    void PointerMove(engine::Vector2 p) { Feed({engine::InputEventKind::PointerMove, p, {}, 0}); }
    void PointerUp(engine::Vector2 p) { Feed({engine::InputEventKind::PointerUp, p, {}, 0}); }

    // Plays a script's events, each before the frame it names.
    void PlayScript(engine::InputScript script);
    // Feeds the script's events due at the coming frame; the frame loop calls it before every frame.
    void BeforeFrame();
    // The last frame the script names; 0 without one.
    int64_t scriptLastFrame() const;

    // Keeps every event fed from now on as a line of the script format.
    void StartRecording() { _recording = true; }
    const std::vector<std::string>& recordedLines() const { return _recorded; }

    // The SDK screens' layout and the button held on them, to draw and to aim at.
    const sdk::SdkScreens& screens() const { return _screens; }

private:
    int64_t NextFrame() const;

    engine::Engine& _engine;
    sdk::SdkScreens _screens;
    engine::InputScript _script;
    size_t _scriptNext = 0;
    bool _recording = false;
    std::vector<std::string> _recorded;
};

}  // namespace velquin
