#pragma once
// A value between a minimum and a maximum, set by code, by tweens, or by pressing and dragging
// along it; onValueChanged reports each change. The fill rectangle stretches from the start edge
// to the value, unless it carries a Filled image: then it keeps the whole area and the image's fill
// amount follows the value. The handle sits at the value.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/resources/RegistrationAccess.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectLayout> fillRect;
    Ref<RectLayout> handleRect;
    Event<float> onValueChanged;

    float minValue() const { return _minValue; }
    float maxValue() const { return _maxValue; }
    bool wholeNumbers() const { return _wholeNumbers; }
    // Each re-clamps the value (raising onValueChanged when that changes it).
    void SetMinValue(float minValue);
    void SetMaxValue(float maxValue);
    void SetWholeNumbers(bool wholeNumbers);

    float value() const { return _value; }
    // Clamped between the minimum and maximum, rounded half to even with wholeNumbers; a NaN is
    // ignored. Raises onValueChanged when the value changes.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // The value as a fraction from the minimum (0) to the maximum (1).
    float normalizedValue() const;
    void SetNormalizedValue(float fraction);

protected:
    // Values authored in a document are brought into range here.
    void Awake() override;
    void OnEnable() override { UpdateVisuals(); }
    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

private:
    VQ_REGISTRATION_ACCESS(Slider)
    void Set(float value, bool notify);
    float Constrain(float value) const;
    void UpdateVisuals();
    void SetFromPointer(Vector2 screenPosition);
    bool isHorizontal() const;
    bool isReversed() const;

    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    bool _wholeNumbers = false;
    float _value = 0.0f;
};

}  // namespace engine
