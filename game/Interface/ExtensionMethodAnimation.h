#pragma once
// Animated showing and hiding: pop an object in or out by scale, fade an interface image or text
// in or out (0.35 s, the default ease), and jump an object along an arc onto a moving target.
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Velquin {

class ExtensionMethodAnimation {
public:
    static constexpr engine::Vector3 NORMAL_SCALE{1.0f, 1.0f, 1.0f};
    static constexpr float DURATION = 0.35f;

    // Stops the transform's tweens, then: active, it activates `that` and pops it from scale 0 to
    // `normalScale` ((0, 0, 0) meaning NORMAL_SCALE); inactive, it shrinks it to 0 and leaves it
    // active. `onComplete`, when given, runs as the tween ends.
    static void SetActiveAnimated(engine::GameObject* that, bool active,
                                  engine::Vector3 normalScale = engine::Vector3::zero(),
                                  std::function<void()> onComplete = {});
    // Stops the image's tweens, then fades its alpha in from 0 (active) or out to 0; the object's
    // activity is left alone.
    static void SetActiveFadeImage(engine::Image* that, bool active, std::function<void()> onComplete = {});
    static void SetActiveFadeText(engine::Text* that, bool active, std::function<void()> onComplete = {});

    // A routine to start on a component: `that` flies from where it is along a quadratic arc whose
    // apex is `jumpHeight` above its start, half-way to the target, and whose end follows `target`;
    // after `jumpTime` seconds of game time `that` is made active or inactive by `activeEnd` (it is
    // not snapped onto the target). It ends early if `that` is destroyed; a destroyed target leaves
    // the end where it was last seen.
    static engine::Routine JumpIn(engine::Transform* that, engine::Transform* target, float jumpTime,
                                  float jumpHeight, bool activeEnd);

private:
    static void Fade(engine::Graphic& that, bool active, std::function<void()> onComplete);
};

}  // namespace Velquin
