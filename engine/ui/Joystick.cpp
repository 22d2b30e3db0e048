/*
 * Turns pointer positions into a stick vector held in _input and moves the handle picture to
 * match. Press and drag both go through SetFromPointer, which measures, filters and stores the
 * vector and then calls PlaceHandle; release, disable and Reset zero it. Snapping is applied only
 * on reading, in Horizontal and Vertical, so the stored vector and the handle stay unsnapped.
 */
#include "engine/ui/Joystick.h"
#include "engine/resources/Registration.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

VQ_REGISTER_ENUM(AxisOptions, {AxisOptions::Both, "Both"}, {AxisOptions::Horizontal, "Horizontal"},
                 {AxisOptions::Vertical, "Vertical"})
Joystick::~Joystick() = default;

VQ_REGISTER_COMPONENT(Joystick, base<Selectable>(), field(&Joystick::background, "background"),
                      field(&Joystick::handle, "handle"), field(&Joystick::axisOptions, "axisOptions"),
                      field(&Joystick::snapX, "snapX"), field(&Joystick::snapY, "snapY"),
                      field(&Joystick::_handleRange, "handleRange"), field(&Joystick::_deadZone, "deadZone"))

namespace {

// Half a sector of the eight snapped directions.
constexpr float kSnapHalfSector = 22.5f;

}  // namespace

void Joystick::SetHandleRange(float range) {
    if (!std::isnan(range)) _handleRange = std::fabs(range);
}

void Joystick::SetDeadZone(float deadZone) {
    if (!std::isnan(deadZone)) _deadZone = std::fabs(deadZone);
}

// Registered fields are filled without the setters, so their sign rule is repeated here. A NaN
// falls back to the default, as there is no earlier good value to keep.
void Joystick::Awake() {
    Selectable::Awake();
    _handleRange = std::isnan(_handleRange) ? 1.0f : std::fabs(_handleRange);
    _deadZone = std::isnan(_deadZone) ? 0.0f : std::fabs(_deadZone);
}

const GameObject& Joystick::BackgroundObject() const {
    if (const RectLayout* b = background.get()) return *b->gameObject();
    return *gameObject();
}

float Joystick::Horizontal() const {
    return snapX ? Snap(_input.x, AxisOptions::Horizontal) : _input.x;
}

float Joystick::Vertical() const {
    return snapY ? Snap(_input.y, AxisOptions::Vertical) : _input.y;
}

float Joystick::Snap(float value, AxisOptions axis) const {
    if (value == 0.0f) return 0.0f;
    const float sign = value > 0.0f ? 1.0f : -1.0f;
    if (axisOptions != AxisOptions::Both) return sign;
    const float fromUp = Vector2::Angle(_input, Vector2::up());
    // Input (0.3, 0.9) lies about 18.4 degrees from up, so the horizontal axis reads 0 and the
    // vertical 1; (0.5, 0.5) lies at 45 degrees and reads 1 on both.
    if (axis == AxisOptions::Horizontal)
        return fromUp < kSnapHalfSector || fromUp > 180.0f - kSnapHalfSector ? 0.0f : sign;
    return fromUp > 90.0f - kSnapHalfSector && fromUp < 90.0f + kSnapHalfSector ? 0.0f : sign;
}

void Joystick::Reset() {
    _input = Vector2::zero();
    PlaceHandle();
}

void Joystick::OnPointerDown(const PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) SetFromPointer(data.position);
}

void Joystick::OnDrag(const PointerEventData& data) {
    if (IsInteractable()) SetFromPointer(data.position);
}

void Joystick::OnPointerUp(const PointerEventData& data) {
    // Unlike press and drag, release does not ask IsInteractable, so a joystick switched off while
    // held can still return to the centre.
    Selectable::OnPointerUp(data);
    Reset();
}

void Joystick::OnDisable() {
    Selectable::OnDisable();
    Reset();
}

void Joystick::SetFromPointer(Vector2 screenPosition) {
    const Rect area = RectLayout::FrameOf(BackgroundObject()).ScreenRect();
    const Vector2 half = area.size() * 0.5f;
    // A background with no extent gives no direction.
    if (std::fabs(half.x) < 1e-6f || std::fabs(half.y) < 1e-6f) return;
    Vector2 in = (screenPosition - area.center()) / half;
    // The unused component goes before the length is taken, so sideways travel neither passes the
    // dead zone nor shortens the kept axis: (0.6, 2) with Horizontal stays 0.6 instead of dropping
    // to about 0.29.
    if (axisOptions == AxisOptions::Horizontal) in.y = 0.0f;
    if (axisOptions == AxisOptions::Vertical) in.x = 0.0f;
    const float m = in.magnitude();
    if (m <= _deadZone)
        in = Vector2::zero();
    else if (m > 1.0f)
        in = in / m;
    _input = in;
    PlaceHandle();
}

void Joystick::PlaceHandle() {
    RectLayout* h = handle.get();
    if (!h) return;
    // Uses the layout rectangle, not the screen one, because anchoredPosition is in layout units:
    // a background 200 units wide with input x 0.5 and range 1 puts the handle 50 units right.
    const LayoutFrame frame = RectLayout::FrameOf(BackgroundObject());
    h->anchoredPosition = _input * (frame.rect.size() * 0.5f) * _handleRange;
}

}  // namespace engine
