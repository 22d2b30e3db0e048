/*
 * Keeps a number within its limits and shows it through the anchors of a fill and a handle.
 * Setters and pointer input all end in Set, which constrains and stores the value, updates the
 * visuals and then raises the event. A pointer position first becomes a fraction of the track,
 * which SetNormalizedValue maps onto the range.
 */
#include "engine/ui/Slider.h"
#include "engine/resources/Registration.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace engine {

VQ_REGISTER_ENUM(SliderDirection, {SliderDirection::LeftToRight, "LeftToRight"},
                 {SliderDirection::RightToLeft, "RightToLeft"}, {SliderDirection::BottomToTop, "BottomToTop"},
                 {SliderDirection::TopToBottom, "TopToBottom"})
VQ_REGISTER_COMPONENT(Slider, base<Selectable>(), field(&Slider::direction, "direction"),
                      field(&Slider::fillRect, "fillRect"), field(&Slider::handleRect, "handleRect"),
                      field(&Slider::_minValue, "minValue"), field(&Slider::_maxValue, "maxValue"),
                      field(&Slider::_wholeNumbers, "wholeNumbers"), field(&Slider::_value, "value"))

void Slider::SetMinValue(float minValue) {
    if (std::isnan(minValue)) return;
    _minValue = minValue;
    // Passing the current value through Set applies the new limit: a value of 8 becomes 5, and is
    // reported, when the maximum drops to 5.
    Set(_value, true);
}

void Slider::SetMaxValue(float maxValue) {
    if (std::isnan(maxValue)) return;
    _maxValue = maxValue;
    Set(_value, true);
}

void Slider::SetWholeNumbers(bool wholeNumbers) {
    _wholeNumbers = wholeNumbers;
    Set(_value, true);
}

float Slider::Constrain(float value) const {
    // A minimum above the maximum still gives a value between the two.
    value = std::clamp(value, std::min(_minValue, _maxValue), std::max(_minValue, _maxValue));
    return _wholeNumbers ? std::nearbyint(value) : value;
}

void Slider::Awake() {
    Selectable::Awake();
    // Bringing an authored value into range is not reported to listeners.
    Set(_value, false);
}

void Slider::Set(float value, bool notify) {
    if (std::isnan(value)) return;
    const float constrained = Constrain(value);
    // Compared after constraining, so asking for 12 on a slider already at its maximum of 10
    // raises nothing.
    const bool changed = constrained != _value;
    _value = constrained;
    // Runs even when the value is unchanged, because the limits may have moved: value 5 goes from
    // half way to a quarter when the maximum rises from 10 to 20.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Raise(_value);
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero. A minimum above the maximum works, as both differences
    // change sign: minimum 10, maximum 0 and value 4 give 0.6.
    if (_maxValue == _minValue) return 0.0f;
    return std::clamp((_value - _minValue) / (_maxValue - _minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) {
    if (std::isnan(fraction)) return;
    SetValue(_minValue + (_maxValue - _minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

bool Slider::isHorizontal() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
}

bool Slider::isReversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

void Slider::UpdateVisuals() {
    const int axis = isHorizontal() ? 0 : 1;
    const float n = normalizedValue();
    if (RectLayout* fill = fillRect.get()) {
        // A filled picture shows the value itself (a radial cooldown, a masked bar), so its
        // rectangle keeps the whole area.
        Image* picture = fill->gameObject()->GetComponent<Image>();
        if (picture && picture->type == ImageType::Filled) {
            fill->anchorMin[axis] = 0.0f;
            fill->anchorMax[axis] = 1.0f;
            // The fraction goes in unreversed whatever the direction; the picture's own fillOrigin
            // decides which edge fills first.
            picture->SetFillAmount(n);
        } else {
            // Reversed at 0.3, the fill spans 0.7 to 1 and the handle sits at 0.7. Only the
            // anchors along the slider's axis are written.
            fill->anchorMin[axis] = isReversed() ? 1.0f - n : 0.0f;
            fill->anchorMax[axis] = isReversed() ? 1.0f : n;
        }
    }
    if (RectLayout* handle = handleRect.get()) {
        const float at = isReversed() ? 1.0f - n : n;
        handle->anchorMin[axis] = at;
        handle->anchorMax[axis] = at;
    }
}

void Slider::OnPointerDown(const PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::SetFromPointer(Vector2 screenPosition) {
    // The value runs over the area the fill or handle moves in, as drawn.
    const GameObject* area = gameObject();
    // The anchors are fractions of the parent's rectangle, so that is the one to measure; the
    // handle's parent is preferred to the fill's.
    if (RectLayout* handle = handleRect.get(); handle && handle->gameObject()->parent())
        area = handle->gameObject()->parent();
    else if (RectLayout* fill = fillRect.get(); fill && fill->gameObject()->parent())
        area = fill->gameObject()->parent();
    const Rect rect = RectLayout::FrameOf(*area).ScreenRect();
    const int axis = isHorizontal() ? 0 : 1;
    const float length = rect.size()[axis];
    if (std::fabs(length) < 1e-6f) return;
    float fraction = std::clamp((screenPosition[axis] - rect.min()[axis]) / length, 0.0f, 1.0f);
    // On a track from 100 to 300 a pointer at 150 gives 0.25, here 0.75; UpdateVisuals turns it
    // back, so the handle lands under the pointer.
    if (isReversed()) fraction = 1.0f - fraction;
    SetNormalizedValue(fraction);
}

}  // namespace engine
