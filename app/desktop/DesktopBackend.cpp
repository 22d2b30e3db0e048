/*
 * Owns the SDL window, its OpenGL context and the helpers that draw on it, and carries each frame
 * from events to a shown picture. Init must succeed before events are handled, since the input and
 * drawing objects exist only from then until Shutdown. In a frame, NewFrame drains SDL's queue and
 * measures the window, then Render draws scene, canvases and SDK screens. The portrait frame ties
 * both halves together: pointer positions are mapped into it, and the picture is drawn at its
 * size. When it does not fill the window, drawing goes to an off-screen target and is copied into
 * place.
 */
#include "app/desktop/DesktopBackend.h"

#include <SDL.h>
#include "app/desktop/Gl.h"

#include <algorithm>
#include <cstring>

#include "app/desktop/DesktopInput.h"
#include "app/desktop/FontAtlas.h"
#include "app/desktop/QuadBatch.h"
#include "app/desktop/SceneRenderer.h"
#include "app/desktop/SdkScreenPainter.h"
#include "app/desktop/TextureCache.h"
#include "app/desktop/UiRenderer.h"
#include "app/desktop/WindowEvents.h"
#include "app/velquin/FrontEndInput.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/math/Color.h"

namespace velquin::desktop {
namespace {
// While in the background the loop only waits for the window to come back.
constexpr int kPausedWaitMs = 100;
}  // namespace

DesktopBackend::DesktopBackend() = default;
DesktopBackend::~DesktopBackend() {
    Shutdown();
}

// The caller builds the message first, so SDL's error text is already copied when the teardown
// runs. Shutdown leaves _error alone, so error() still gives the reason afterwards.
bool DesktopBackend::Fail(const std::string& message) {
    _error = message;
    Shutdown();
    return false;
}

// Every step depends on the one before it: SDL, then the window, then the context, then the
// objects that hold OpenGL names. A step that fails returns through Fail, which releases whatever
// the earlier ones made.
bool DesktopBackend::Init(engine::Engine& engine, const WindowSettings& settings) {
    _engine = &engine;
    // Touches come as touches; SDL's mouse made from them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // A full-screen window that loses focus stays up instead of minimising, so WhilePaused still
    // has something to redraw.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Fail(std::string("SDL: ") + SDL_GetError());
    _sdlStarted = true;

    Size size = settings.size;
    // A size with either side missing counts as no size at all: 800 x 0 is fitted to the display
    // just like 0 x 0.
    if (size.width <= 0 || size.height <= 0) {
        SDL_Rect usable{0, 0, 1080, 1920};
        // The usable bounds leave out panels and docks; the whole display is the fallback when SDL
        // cannot tell them.
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
        size = FitPortrait({usable.w, usable.h});
    }
#if defined(VQ_GLES)
    // The browser's dialect (WebGL 2 is OpenGL ES 3.0), on the desktop too when built with VQ_GLES.
    constexpr const char* kContextName = "OpenGL ES 3.0";
    // SDL reads these attributes when it creates the window and the context, so they must all be
    // set before both calls.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    constexpr const char* kContextName = "OpenGL 3.3 core";
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The shadow pass marks the pixels it has darkened.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    _window =
        SDL_CreateWindow("Velquin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) return Fail(std::string("no window: ") + SDL_GetError());
    _context = SDL_GL_CreateContext(_window);
    if (!_context) return Fail(std::string("no ") + kContextName + " context: " + SDL_GetError());
    SDL_GL_MakeCurrent(_window, _context);
    // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    engine::Log::Info(std::string("velquin: OpenGL ") +
                      reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    _batch = std::make_unique<QuadBatch>();
    _font = std::make_unique<FontAtlas>();
    _textures = std::make_unique<TextureCache>();
    if (!_batch->Init()) return Fail("the interface shader does not build");
    if (!_font->Init(VQ_FONT_FILE)) return Fail(std::string("the font ") + VQ_FONT_FILE + " cannot be read");
    // A full atlas is emptied and filled again, so quads already queued must be drawn while their
    // glyphs are still in the texture. The raw pointer holds because Shutdown destroys the font
    // before the batch.
    _font->SetBeforeReset([batch = _batch.get()] { batch->Flush(); });
    // The interface and scene renderers take references to the shared batch, font and textures,
    // which must therefore outlive them.
    _ui = std::make_unique<UiRenderer>(*_batch, *_font, *_textures);
    _scene = std::make_unique<SceneRenderer>(*_batch, *_textures);
    if (!_scene->Init()) return Fail("the scene shaders do not build");
    _input = std::make_unique<DesktopInput>();
    _windowEvents = std::make_unique<WindowEvents>();
    _captureLast = settings.captureLastFrame;
    // Sets the engine's screen before Init returns, so a game started afterwards finds real
    // dimensions.
    UpdateScreenSize();
    return true;
}

// Runs after a complete Init, after a partial one through Fail, and again from the destructor.
// Each handle is tested before its release and cleared after it, so a second call finds nothing
// left to do.
void DesktopBackend::Shutdown() {
    // Deleting OpenGL objects acts on the current context, so ours is made current before the
    // target and the helpers go.
    if (_context && _window) SDL_GL_MakeCurrent(_window, _context);
    if (_frameBuffer) {
        glDeleteFramebuffers(1, &_frameBuffer);
        glDeleteRenderbuffers(1, &_frameColour);
        glDeleteRenderbuffers(1, &_frameDepth);
        _frameBuffer = _frameColour = _frameDepth = 0;
    }

    _input.reset();
    _windowEvents.reset();
    // The renderers go before the textures, font and batch they refer to, and all of them before
    // the context, which they need to delete their OpenGL objects.
    _scene.reset();
    _ui.reset();
    _textures.reset();
    _font.reset();
    _batch.reset();
    if (_context) SDL_GL_DeleteContext(_context);
    _context = nullptr;
    if (_window) SDL_DestroyWindow(_window);
    _window = nullptr;
    if (_sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    _sdlStarted = false;
}

// The window size is in SDL's window units and the drawable in pixels; on a high-density display a
// 500-unit width may be 1000 pixels. Both are kept because mouse events arrive in the first and
// drawing uses the second. The engine sees only the portrait frame's size, not the window's.
void DesktopBackend::UpdateScreenSize() {
    if (!_window || !_engine) return;
    SDL_GetWindowSize(_window, &_windowSize.width, &_windowSize.height);
    SDL_GL_GetDrawableSize(_window, &_drawable.width, &_drawable.height);
    _frame = PortraitFrame(_drawable);
    engine::Screen& screen = _engine->screen();
    screen.width = _frame.width;
    screen.height = _frame.height;
    float ddpi = 0.0f;
    // When the display does not report a density, the engine keeps the value it had.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(_window), &ddpi, nullptr, nullptr) == 0)
        screen.dpi = ddpi;
}

void DesktopBackend::NewFrame(FrontEndInput& input) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) ProcessEvent(event, input);
    // Measured every frame, even when no resize event was seen.
    UpdateScreenSize();
}

void DesktopBackend::WaitEvent(int milliseconds, FrontEndInput& input) {
    SDL_Event event;
    // Takes at most one event; others stay queued for the next wait or NewFrame.
    if (SDL_WaitEventTimeout(&event, milliseconds)) ProcessEvent(event, input);
}

void DesktopBackend::WhilePaused(FrontEndInput& input) {
    WaitEvent(kPausedWaitMs, input);
    if (windowVisible()) Render(input.screens());
}

void DesktopBackend::Present(engine::Engine&, const sdk::SdkScreens& screens, bool last) {
    // The request is set before drawing because Render reads the pixels back within the same call.
    if (last && _captureLast) CaptureNextFrame();
    Render(screens);
}

// Input gets the event first, and whatever it recognises stops there, even if it had no effect. A
// resize is applied at once, so later events in the same queue are mapped with the new size.
void DesktopBackend::ProcessEvent(const SDL_Event& event, FrontEndInput& input) {
    if (_input->Handle(event, input, _windowSize, _drawable, _frame)) return;
    if (_windowEvents->Handle(event) && _windowEvents->TakeResized()) UpdateScreenSize();
}

namespace {
// The bands of a landscape window: the scene's grass, a shade darker than where the game is played.
constexpr engine::Color kBand(0.36f, 0.50f, 0.30f, 1.0f);
}  // namespace

// Makes the off-screen target fit the frame and leaves it bound for drawing. An unchanged size
// only needs the bind; a new size gives the same objects new storage, so nothing is generated
// again on a resize.
bool DesktopBackend::BindFrameTarget() {
    const Size size{_frame.width, _frame.height};
    if (_frameBuffer && _frameTargetSize.width == size.width && _frameTargetSize.height == size.height) {
        glBindFramebuffer(GL_FRAMEBUFFER, _frameBuffer);
        return true;
    }
    if (!_frameBuffer) {
        glGenFramebuffers(1, &_frameBuffer);
        glGenRenderbuffers(1, &_frameColour);
        glGenRenderbuffers(1, &_frameDepth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, _frameColour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.width, size.height);
    glBindRenderbuffer(GL_RENDERBUFFER, _frameDepth);
    // Depth and stencil share one buffer: the scene needs the depth, and the shadow pass needs the
    // stencil for its marks, as in the window's own buffers.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.width, size.height);
    glBindFramebuffer(GL_FRAMEBUFFER, _frameBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _frameColour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _frameDepth);
    _frameTargetSize = size;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
}

void DesktopBackend::PresentFrame() {
    const Frame& f = _frame;
    // The bands beside the frame take the colour of the ground the game stands on, so it sits in its
    // own world rather than between black bars.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A scissor left over from drawing would clip both the clear and the copy.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(kBand.r, kBand.g, kBand.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _frameBuffer);
    // Source and destination have the same size, so nearest filtering copies pixel for pixel. Only
    // colour is copied; depth and stencil have done their work off screen.
    glBlitFramebuffer(0, 0, f.width, f.height, f.x, f.y, f.x + f.width, f.y + f.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    // Puts the window back as both the read and the draw target, which the capture in Render
    // relies on.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void DesktopBackend::Render(const sdk::SdkScreens& screens) {
    if (!_window || !_engine) return;
    // The frame fills the window only if it starts at 0, 0 and has the drawable's exact size; then
    // the extra target and its copy are skipped.
    const bool letterboxed = !(_frame == Frame{0, 0, _drawable.width, _drawable.height});
    const bool offScreen = letterboxed && BindFrameTarget();
    // If no target was bound, the passes draw over the whole drawable. The lower bound of 1 keeps
    // a window of zero size from giving an empty viewport or a division by zero.
    const int w = offScreen ? _frame.width : std::max(1, _drawable.width);
    const int h = offScreen ? _frame.height : std::max(1, _drawable.height);
    _batch->ResetCounters();
    const bool hasCamera = _scene->Render(*_engine, w, h);
    // World canvases are placed by the camera's matrix, so they are left out when the scene found
    // no camera; overlays need none.
    if (hasCamera) _ui->RenderWorldCanvases(*_engine, _scene->viewProjection(), w, h);
    _ui->RenderOverlays(*_engine, w, h);
    PaintSdkScreens(screens.Picture(*_engine), _engine->screen().width, _engine->screen().height, *_batch,
                    *_ui);
    if (offScreen) PresentFrame();
    // Reads the whole window, bands included, and does it before the swap, after which the back
    // buffer's content is undefined.
    if (_captureNext) {
        _captureNext = false;
        const int w = std::max(1, _drawable.width), h = std::max(1, _drawable.height);
        _lastFrame.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, _lastFrame.data());
        _lastFrameSize = {w, h};
    }
    SDL_GL_SwapWindow(_window);
}

bool DesktopBackend::quitRequested() const {
    // Before Init and after Shutdown there are no window events: nothing asks to quit, nothing is
    // paused, and the window counts as visible.
    return _windowEvents && _windowEvents->quitRequested();
}

bool DesktopBackend::applicationPaused() const {
    return _windowEvents && _windowEvents->applicationPaused();
}

bool DesktopBackend::windowVisible() const {
    return !_windowEvents || _windowEvents->windowVisible();
}

bool DesktopBackend::ReadCapturedFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (_lastFrame.empty()) return false;
    width = _lastFrameSize.width;
    height = _lastFrameSize.height;
    // Four bytes a pixel, without padding between rows. With a height of 3, output row 0 is copied
    // from captured row 2, row 1 from 1 and row 2 from 0.
    const size_t row = static_cast<size_t>(width) * 4;
    rgba.resize(_lastFrame.size());
    // OpenGL reads rows bottom first.
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + static_cast<size_t>(y) * row,
                    _lastFrame.data() + static_cast<size_t>(height - 1 - y) * row, row);
    return true;
}

}  // namespace velquin::desktop
