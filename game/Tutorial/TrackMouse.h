#pragma once
// A hand picture on the interface that follows the finger or the mouse, and shrinks while pressed.
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/resources/RegistrationAccess.h"
#include "framework/Core/VQBehaviour.h"

namespace engine {
class Canvas;
}

namespace Velquin {

class TrackMouse : public VQBehaviour {
public:
    // The canvas it moves in; when none is authored, the fight menu's canvas, and the hand moves
    // under it.
    engine::Ref<engine::Canvas> myCanvas;

protected:
    void Start() override;
    void Update() override;

private:
    VQ_REGISTRATION_ACCESS(TrackMouse)

    // Puts the hand's pivot on `screen` (pixels) inside its parent's rectangle.
    void PlaceAt(engine::Vector2 screen);
};

}  // namespace Velquin
