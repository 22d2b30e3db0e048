#pragma once
// The browser page's front end, the third beside the window and the headless runner: a WebGL 2
// context on the page's canvas drawn by the window's renderer (its OpenGL ES 3.0 dialect), the
// page's mouse and touch events (emscripten's html5 events) handed to the frame loop's one input
// path as the window hands SDL's (the left button is the finger; the first finger down drives the
// pointer), and the page hidden (visibilitychange) as the window losing focus: the game stands
// still in the background.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/desktop/WindowGeometry.h"
#include "app/velquin/FrontEnd.h"
#include "engine/input/InputEvent.h"

namespace velquin::desktop {
class FontAtlas;
class QuadBatch;
class SceneRenderer;
class TextureCache;
class UiRenderer;
}  // namespace velquin::desktop

namespace velquin::web {

class WebFrontEnd final : public FrontEnd {
public:
    WebFrontEnd();
    ~WebFrontEnd() override;
    WebFrontEnd(const WebFrontEnd&) = delete;
    WebFrontEnd& operator=(const WebFrontEnd&) = delete;

    // Makes the WebGL 2 context on the canvas `canvasSelector` and listens to the page's events;
    // false with error() set when the browser has no WebGL 2 or the shaders do not build.
    bool Init(engine::Engine& engine, const std::string& canvasSelector, const std::string& fontFile);

    // --- FrontEnd
    void PollEvents(FrontEndInput& input) override;
    void Present(engine::Engine& engine, const sdk::SdkScreens& screens, bool last) override;
    bool inBackground() const override { return _hidden; }

    // Frames stepped while off draw nothing (a test fast-forwarding); the next drawn frame shows
    // the game as it is then.
    void SetDrawing(bool drawing) { _drawing = drawing; }
    const std::string& error() const { return _error; }

    // Called from the page's event callbacks.
    void QueuePointer(engine::InputEventKind kind, float cssX, float cssY);
    void QueueTouch(engine::InputEventKind kind, long touchId, float cssX, float cssY);
    void SetHidden(bool hidden);

private:
    void UpdateSize();
    engine::Vector2 ToScreen(float cssX, float cssY) const;

    engine::Engine* _engine = nullptr;
    std::string _canvas;
    int _context = 0;
    desktop::Size _css;
    desktop::Size _drawable;
    bool _drawing = true;
    bool _hidden = false;

    std::unique_ptr<desktop::QuadBatch> _batch;
    std::unique_ptr<desktop::FontAtlas> _font;
    std::unique_ptr<desktop::TextureCache> _textures;
    std::unique_ptr<desktop::UiRenderer> _ui;
    std::unique_ptr<desktop::SceneRenderer> _scene;

    // Events arrive between frames from the browser; the next frame hands them over in order.
    std::vector<engine::InputEvent> _queued;
    std::unordered_map<long, int> _fingers;  // the page's touch id -> the engine's finger number
    int _nextFinger = 0;
    long _pointerFinger = -1;  // the finger that drives the pointer, -1 when none
    bool _mouseHeld = false;

    std::string _error;
};

}  // namespace velquin::web
