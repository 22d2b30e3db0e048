#pragma once
// The desktop front end: an SDL2 window with an OpenGL 3.3 core context (OpenGL ES 3.0 when built
// with VQ_GLES, see GlProgram.h), its events turned into the engine's input queue, pause and quit,
// and each frame drawn from the scene (3D scene, world canvases, overlay canvases, then the SDK
// stand-ins' screens). The headless runner is its null twin: the same engine frames without a
// window.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/WindowGeometry.h"

union SDL_Event;
struct SDL_Window;

namespace engine {
class Engine;
}

namespace velquin::desktop {

class DesktopInput;
class FontAtlas;
class QuadBatch;
class SceneRenderer;
class SdkScreens;
class TextureCache;
class UiRenderer;
class WindowEvents;

struct WindowSettings {
    // 0 x 0: fitted to the display.
    Size size;
    // Swap on the display's refresh (off for screenshots, which want every frame at once).
    bool vsync = true;
};

class DesktopBackend {
public:
    DesktopBackend();
    ~DesktopBackend();
    DesktopBackend(const DesktopBackend&) = delete;
    DesktopBackend& operator=(const DesktopBackend&) = delete;

    // Opens the window and its context and sets the engine's screen to its size; false with error()
    // set when there is no display, no window or no OpenGL 3.3.
    bool Init(engine::Engine& engine, const WindowSettings& settings);
    void Shutdown();
    // Handles the window's pending events and keeps the engine's screen at the window's size.
    void NewFrame();
    // One event: pointer, touch and keys go to the input queue (the SDK screens take theirs
    // first); focus and minimise pause or resume the application; closing asks to quit.
    void ProcessEvent(const SDL_Event& event);
    // Draws the frame and shows it.
    void Render();
    // Waits up to `milliseconds` for an event (while the application is paused).
    void WaitEvent(int milliseconds);

    // Keeps a copy of the next frame drawn for ReadCapturedFrame.
    void CaptureNextFrame() { _captureNext = true; }
    // The captured frame, RGBA rows top first; false when none was captured.
    bool ReadCapturedFrame(std::vector<uint8_t>& rgba, int& width, int& height);

    bool quitRequested() const;
    // Focus lost or minimised, as a phone leaving the foreground.
    bool applicationPaused() const;
    bool windowVisible() const;
    const std::string& error() const { return _error; }
    Size drawableSize() const { return _drawable; }

private:
    void UpdateScreenSize();
    bool Fail(const std::string& message);
    // In a landscape window the game is drawn off screen at its portrait frame, then put in the
    // window's middle; false when that target cannot be made.
    bool BindFrameTarget();
    void PresentFrame();

    engine::Engine* _engine = nullptr;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _sdlStarted = false;
    Size _windowSize;
    Size _drawable;
    Frame _frame;
    // The off-screen target of a landscape window, at the frame's size.
    unsigned _frameBuffer = 0, _frameColour = 0, _frameDepth = 0;
    Size _frameTargetSize;

    std::unique_ptr<QuadBatch> _batch;
    std::unique_ptr<FontAtlas> _font;
    std::unique_ptr<TextureCache> _textures;
    std::unique_ptr<UiRenderer> _ui;
    std::unique_ptr<SceneRenderer> _scene;
    std::unique_ptr<SdkScreens> _sdkScreens;

    std::unique_ptr<DesktopInput> _input;
    std::unique_ptr<WindowEvents> _windowEvents;

    bool _captureNext = false;
    std::vector<uint8_t> _lastFrame;
    Size _lastFrameSize;

    std::string _error;
};

}  // namespace velquin::desktop
