#pragma once
// Base of the widgets that draw something (images, texts): a colour, and whether the pointer can
// hit it through the event system.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class Graphic : public Component {
public:
    Graphic() = default;
    Graphic(const Graphic&) = default;
    // Out of line, so the class's code (and its document registration) is linked wherever it is used.
    ~Graphic() override;

    Color color = Color::white();
    // Hit by the event system's ray cast while the widget is active and enabled.
    bool raycastTarget = true;

    // Fades drive these.
    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
};

}  // namespace engine
