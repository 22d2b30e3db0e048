/*
 * Connects a page's canvas to the game: browser events go in, drawn frames come out. Init creates
 * the WebGL context, builds the drawing helpers on it and registers the callbacks, which hold a
 * raw pointer to this object until the destructor removes them. The callbacks turn mouse and touch
 * events into engine events and queue them; PollEvents refreshes the canvas size and feeds the
 * queue to the input, and Present draws the frame. Mouse and touch share one pointer, and
 * whichever pressed first keeps it until release.
 */
#include "app/web/WebFrontEnd.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "app/desktop/FontAtlas.h"
#include "app/desktop/Gl.h"
#include "app/desktop/QuadBatch.h"
#include "app/desktop/SceneRenderer.h"
#include "app/desktop/SdkScreenPainter.h"
#include "app/desktop/TextureCache.h"
#include "app/desktop/UiRenderer.h"
#include "app/velquin/FrontEndInput.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace velquin::web {
namespace {

using engine::InputEventKind;

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* user) {
    auto* self = static_cast<WebFrontEnd*>(user);
    // The left button is the finger; the others do nothing.
    if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && event->button != 0) return EM_FALSE;
    const InputEventKind kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? InputEventKind::PointerDown
                                : type == EMSCRIPTEN_EVENT_MOUSEUP ? InputEventKind::PointerUp
                                                                   : InputEventKind::PointerMove;
    self->QueuePointer(kind, static_cast<float>(event->targetX), static_cast<float>(event->targetY));
    return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* user) {
    auto* self = static_cast<WebFrontEnd*>(user);
    // A cancelled touch also ends as TouchUp, so a finger the browser takes away does not stay
    // pressed.
    const InputEventKind kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? InputEventKind::TouchDown
                                : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? InputEventKind::TouchMove
                                                                     : InputEventKind::TouchUp;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& t = event->touches[i];
        // The event lists the unchanged fingers too; without this, a second finger landing would
        // report the first one as pressed again.
        if (!t.isChanged) continue;
        self->QueueTouch(kind, t.identifier, static_cast<float>(t.targetX), static_cast<float>(t.targetY));
    }
    // Taken: the browser then makes no mouse events of the touch, which would press twice.
    return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
    static_cast<WebFrontEnd*>(user)->SetHidden(event->hidden != 0);
    return EM_FALSE;
}

}  // namespace

WebFrontEnd::WebFrontEnd() = default;

WebFrontEnd::~WebFrontEnd() {
    // The callbacks carry this object's address, so they are removed before anything they could
    // reach goes away. An empty name means Init never ran and none were set.
    if (!_canvas.empty()) {
        emscripten_set_mousedown_callback(_canvas.c_str(), nullptr, EM_TRUE, nullptr);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
        emscripten_set_touchstart_callback(_canvas.c_str(), nullptr, EM_TRUE, nullptr);
        emscripten_set_touchmove_callback(_canvas.c_str(), nullptr, EM_TRUE, nullptr);
        emscripten_set_touchend_callback(_canvas.c_str(), nullptr, EM_TRUE, nullptr);
        emscripten_set_touchcancel_callback(_canvas.c_str(), nullptr, EM_TRUE, nullptr);
        emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
    }
    // The renderers go before the batch, font and textures they were built on, and the context
    // last, since GL objects live in it.
    _scene.reset();
    _ui.reset();
    _textures.reset();
    _font.reset();
    _batch.reset();
    if (_context > 0) emscripten_webgl_destroy_context(_context);
}

bool WebFrontEnd::Init(engine::Engine& engine, const std::string& canvasSelector,
                       const std::string& fontFile) {
    _engine = &engine;
    _canvas = canvasSelector;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    // The shadow pass marks the pixels it has darkened.
    attributes.stencil = EM_TRUE;
    attributes.antialias = EM_FALSE;
    _context = emscripten_webgl_create_context(_canvas.c_str(), &attributes);
    if (_context <= 0) {
        _error = "this browser has no WebGL 2";
        return false;
    }
    emscripten_webgl_make_context_current(_context);
    engine::Log::Info(std::string("velquin: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
                      " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    _batch = std::make_unique<desktop::QuadBatch>();
    _font = std::make_unique<desktop::FontAtlas>();
    _textures = std::make_unique<desktop::TextureCache>();
    if (!_batch->Init()) {
        _error = "the interface shader does not build";
        return false;
    }
    if (!_font->Init(fontFile)) {
        _error = "the font " + fontFile + " cannot be read";
        return false;
    }
    // Flushes quads already queued with the old atlas before it is reset. The font holds a bare
    // pointer to the batch here, so the batch has to outlive it.
    _font->SetBeforeReset([batch = _batch.get()] { batch->Flush(); });
    _ui = std::make_unique<desktop::UiRenderer>(*_batch, *_font, *_textures);
    _scene = std::make_unique<desktop::SceneRenderer>(*_batch, *_textures);
    if (!_scene->Init()) {
        _error = "the scene shaders do not build";
        return false;
    }

    // Listening starts only after every step that can fail, so a failed Init leaves no callbacks
    // behind.
    const char* canvas = _canvas.c_str();
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, OnMouse);
    // A drag that leaves the canvas still ends where the button comes up.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
    // The browser reports only changes of visibility, so a page opened in a hidden tab has to be
    // asked for its state.
    EmscriptenVisibilityChangeEvent visibility{};
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS)
        _hidden = visibility.hidden != 0;
    UpdateSize();
    return true;
}

// Keeps two sizes: CSS pixels, in which events arrive, and device pixels, in which the game draws.
// A canvas of 360 x 640 at ratio 1.5 gives a screen of 540 x 960 at 144 dpi. Neither size falls
// below 1 x 1, even when the canvas has no layout size.
void WebFrontEnd::UpdateSize() {
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size(_canvas.c_str(), &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    _css = {std::max(1, static_cast<int>(std::lround(cssWidth))),
            std::max(1, static_cast<int>(std::lround(cssHeight)))};
    desktop::Size drawable{std::max(1, static_cast<int>(std::lround(cssWidth * ratio))),
                           std::max(1, static_cast<int>(std::lround(cssHeight * ratio)))};
    // Setting a canvas's size clears it and renews its drawing buffer, even at the same size, so
    // it is done only on a change.
    if (drawable.width != _drawable.width || drawable.height != _drawable.height)
        emscripten_set_canvas_element_size(_canvas.c_str(), drawable.width, drawable.height);
    _drawable = drawable;
    // The page keeps the canvas at the game's portrait aspect (index.html), so the game fills it.
    engine::Screen& screen = _engine->screen();
    screen.width = _drawable.width;
    screen.height = _drawable.height;
    screen.dpi = static_cast<float>(96.0 * ratio);
}

// Uses the sizes of the last UpdateSize, so events are converted as they arrive and not when they
// are fed to the input.
engine::Vector2 WebFrontEnd::ToScreen(float cssX, float cssY) const {
    return desktop::WindowToScreen({cssX, cssY}, _css, _drawable);
}

void WebFrontEnd::QueuePointer(engine::InputEventKind kind, float cssX, float cssY) {
    if (kind == InputEventKind::PointerDown) {
        // While a finger drives the pointer, a mouse press is dropped. As _mouseHeld then stays
        // false, its release is dropped below as well, and the game sees no PointerUp without a
        // PointerDown.
        if (_pointerFinger >= 0) return;
        _mouseHeld = true;
    } else if (kind == InputEventKind::PointerUp) {
        // Releases are heard from the whole document, so one whose press began outside the canvas
        // ends here.
        if (!_mouseHeld) return;
        _mouseHeld = false;
    } else if (_pointerFinger >= 0) {
        return;
    }
    // Moves get through without a button held, too.
    _queued.push_back({kind, ToScreen(cssX, cssY), {}, 0});
}

void WebFrontEnd::QueueTouch(engine::InputEventKind kind, long touchId, float cssX, float cssY) {
    const engine::Vector2 p = ToScreen(cssX, cssY);
    if (kind == InputEventKind::TouchDown) {
        // Numbers rise while any finger is down: with fingers 0 and 1 down, lifting 0 and touching
        // again gives 2, never a number still in use.
        auto [it, added] = _fingers.try_emplace(touchId, _nextFinger);
        if (added) ++_nextFinger;
        _queued.push_back({kind, p, {}, it->second});
        // The first finger down drives the pointer until it lifts.
        if (_pointerFinger < 0 && !_mouseHeld) {
            _pointerFinger = touchId;
            _queued.push_back({InputEventKind::PointerDown, p, {}, 0});
        }
        return;
    }
    auto it = _fingers.find(touchId);
    // A finger whose press was not seen has no number, so its moves and lifts are ignored.
    if (it == _fingers.end()) return;
    _queued.push_back({kind, p, {}, it->second});
    if (kind == InputEventKind::TouchMove) {
        if (_pointerFinger == touchId) _queued.push_back({InputEventKind::PointerMove, p, {}, 0});
        return;
    }
    _fingers.erase(it);
    // With all fingers up, the next touch starts at 0 again.
    if (_fingers.empty()) _nextFinger = 0;
    if (_pointerFinger == touchId) {
        // Fingers still down do not take the pointer over; the next finger to land does, unless
        // the mouse holds it.
        _pointerFinger = -1;
        _queued.push_back({InputEventKind::PointerUp, p, {}, 0});
    }
}

// The frame loop puts the game in the background from the next frame, as for the window's focus.
void WebFrontEnd::SetHidden(bool hidden) {
    _hidden = hidden;
}

void WebFrontEnd::PollEvents(FrontEndInput& input) {
    UpdateSize();
    std::vector<engine::InputEvent> events;
    // Empties the queue before feeding, so anything queued meanwhile waits for the next call and
    // cannot disturb the loop.
    events.swap(_queued);
    for (const engine::InputEvent& event : events) input.Feed(event);
}

// Draws back to front: the scene, canvases placed in the world, overlays, then the SDK screens on
// top. There is no buffer swap, as the browser shows the canvas once control returns to it.
void WebFrontEnd::Present(engine::Engine& engine, const sdk::SdkScreens& screens, bool /*last*/) {
    if (!_drawing || _context <= 0) return;
    emscripten_webgl_make_context_current(_context);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const int w = _drawable.width, h = _drawable.height;
    _batch->ResetCounters();
    const bool hasCamera = _scene->Render(engine, w, h);
    // World canvases need the view the scene was just rendered with, so without a camera they are
    // left out, while the overlays still appear.
    if (hasCamera) _ui->RenderWorldCanvases(engine, _scene->viewProjection(), w, h);
    _ui->RenderOverlays(engine, w, h);
    desktop::PaintSdkScreens(screens.Picture(engine), w, h, *_batch, *_ui);
}

}  // namespace velquin::web
