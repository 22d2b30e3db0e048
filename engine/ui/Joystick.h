#pragma once
// The on-screen joystick: a background and a handle. Pressing on it and dragging sets an input in
// -1..1 per axis from where the pointer is against the background's centre; releasing (or Reset)
// puts the handle back and the input to zero.
//
// On press and on every drag: input = (pointer - background centre) / background half-size, both
// in screen pixels (so the canvas scale factor is taken into account). An axis option keeps one
// component only. With m the input's length: m <= dead zone gives (0, 0), m > 1 is brought back to
// length 1, anything between passes as it is. The handle sits at input x half-size x handle range:
// the range moves only the picture, never the values. Snapping turns an axis into -1, 0 or 1 by the
// input's angle (see Horizontal). The handle is laid out from the background's centre, so its
// anchors sit at (0.5, 0.5) of the background.
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/resources/RegistrationAccess.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Selectable.h"

namespace engine {

enum class AxisOptions { Both, Horizontal, Vertical };

class Joystick : public Selectable {
public:
    Joystick() = default;
    Joystick(const Joystick&) = default;
    // Out of line, so the class's code (and its document registration) is linked wherever it is used.
    ~Joystick() override;

    // The area the input is measured on; its own rectangle when empty.
    Ref<RectLayout> background;
    // The picture that follows the input; may be empty.
    Ref<RectLayout> handle;
    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;

    float handleRange() const { return _handleRange; }
    float deadZone() const { return _deadZone; }
    // Both take the size of the value (a negative one counts as positive); a NaN is ignored.
    void SetHandleRange(float range);
    void SetDeadZone(float deadZone);

    // The input's x, or with snapX: 0 when the input points within 22.5 degrees of straight up or
    // down, else its sign (with one axis only, its sign).
    float Horizontal() const;
    // The input's y, or with snapY: 0 when the input points within 22.5 degrees of straight left or
    // right (strictly between 67.5 and 112.5 degrees from up), else its sign.
    float Vertical() const;
    Vector2 Direction() const { return {Horizontal(), Vertical()}; }
    // The input before snapping.
    Vector2 input() const { return _input; }

    // Handle back to the centre, input zero. A finger still down sets a new input on its next drag.
    void Reset();

protected:
    // Values authored in a document are brought into range here.
    void Awake() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    // A joystick that goes away while held would never see the release.
    void OnDisable() override;

private:
    VQ_REGISTRATION_ACCESS(Joystick)
    const GameObject& BackgroundObject() const;
    void SetFromPointer(Vector2 screenPosition);
    void PlaceHandle();
    float Snap(float value, AxisOptions axis) const;

    float _handleRange = 1.0f;
    float _deadZone = 0.0f;
    Vector2 _input;
};

}  // namespace engine
