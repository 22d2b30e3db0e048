#pragma once
// The desktop front end: an SDL2 window with an OpenGL 3.3 core context (OpenGL ES 3.0 when built
// with VQ_GLES, see GlProgram.h), its events handed to the frame loop's input, background and quit,
// and each frame drawn from the scene (3D scene, world canvases, overlay canvases, then the SDK
// stand-ins' screens). The headless runner's front end is its null twin over the same frame loop
// (app/velquin/FrameLoop.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/WindowGeometry.h"
#include "app/velquin/FrontEnd.h"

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
class TextureCache;
class UiRenderer;
class WindowEvents;

struct WindowSettings {
    // 0 x 0: fitted to the display.
    Size size;
    // Swap on the display's refresh (off for screenshots, which want every frame at once).
    bool vsync = true;
    // Keeps a copy of the run's last frame for ReadCapturedFrame (a screenshot).
    bool captureLastFrame = false;
};

class DesktopBackend final : public FrontEnd {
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
    void NewFrame(FrontEndInput& input);
    // One event: pointer, touch and keys go to `input` (the SDK screens take theirs first); focus
    // and minimise put the application in the background or bring it back; closing asks to quit.
    void ProcessEvent(const SDL_Event& event, FrontEndInput& input);
    // Draws the frame, `screens` over everything, and shows it.
    void Render(const sdk::SdkScreens& screens);
    // Waits up to `milliseconds` for an event (while the application is in the background).
    void WaitEvent(int milliseconds, FrontEndInput& input);

    // --- FrontEnd
    void PollEvents(FrontEndInput& input) override { NewFrame(input); }
    void Present(engine::Engine& engine, const sdk::SdkScreens& screens, bool last) override;
    bool quitRequested() const override;
    bool inBackground() const override { return applicationPaused(); }
    // Waits a little for the window to come back, and redraws the game as it stopped while the
    // window is still in view behind another one.
    void WhilePaused(FrontEndInput& input) override;

    // Keeps a copy of the next frame drawn for ReadCapturedFrame.
    void CaptureNextFrame() { _captureNext = true; }
    // The captured frame, RGBA rows top first; false when none was captured.
    bool ReadCapturedFrame(std::vector<uint8_t>& rgba, int& width, int& height);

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

    std::unique_ptr<DesktopInput> _input;
    std::unique_ptr<WindowEvents> _windowEvents;

    bool _captureLast = false;
    bool _captureNext = false;
    std::vector<uint8_t> _lastFrame;
    Size _lastFrameSize;

    std::string _error;
};

}  // namespace velquin::desktop
