#pragma once
// A directional light, like the sun: it shines along its object's forward axis (+z) on everything,
// with a colour and an intensity, and sets the ambient light that reaches the parts it does not.
// The front end uses the first drawn light of the scene.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

class Light : public Component {
public:
    Light() = default;
    Light(const Light&) = default;
    ~Light() override;

    Color color = Color::white();
    float intensity = 1.0f;
    // Light from every side, added to the direct light; its alpha is unused.
    Color ambient = Color(0.35f, 0.38f, 0.45f, 1.0f);

    // The world direction the light travels in (unit length).
    Vector3 direction() const;
};

}  // namespace engine
