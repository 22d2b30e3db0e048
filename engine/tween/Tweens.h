#pragma once
// Factories for the usual tweens. Every tween starts playing on its own (on the next tween phase),
// reads its start values when it first plays (after its delay), and has a target: the transform it
// moves, or the object given. KillTweensOf(target) ends them; a destroyed target ends them silently.
//   Tweens::Move(*transform, end, 0.5f).SetEase(Ease::Linear).OnComplete([] { ... });
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace engine {

// The component of a look-at direction that is zeroed first: Y turns only the heading.
enum class AxisConstraint { None, X, Y, Z };

namespace Tweens {

using FloatGetter = std::function<float()>;
using FloatSetter = std::function<void(float)>;
using ColorGetter = std::function<Color()>;
using ColorSetter = std::function<void(Color)>;

// --- position (world, or local to the parent); the single-axis forms leave the other axes free
Tween Move(Transform& target, const Vector3& end, float duration);
Tween MoveX(Transform& target, float end, float duration);
Tween MoveY(Transform& target, float end, float duration);
Tween MoveZ(Transform& target, float end, float duration);
Tween LocalMove(Transform& target, const Vector3& end, float duration);
Tween LocalMoveX(Transform& target, float end, float duration);
Tween LocalMoveY(Transform& target, float end, float duration);
Tween LocalMoveZ(Transform& target, float end, float duration);

// --- local scale; the float form scales uniformly
Tween Scale(Transform& target, const Vector3& end, float duration);
Tween Scale(Transform& target, float end, float duration);
Tween ScaleX(Transform& target, float end, float duration);
Tween ScaleY(Transform& target, float end, float duration);
Tween ScaleZ(Transform& target, float end, float duration);

// Jumps to `end` (world): x and z move linearly, y rises by `power` and falls back `count` times on
// top of its own move to end.y; the ease (default OutQuad) applies to the whole jump.
Tween Jump(Transform& target, const Vector3& end, float power, int count, float duration);
Tween LocalJump(Transform& target, const Vector3& end, float power, int count, float duration);

// Turns the world rotation to look at `point`; the direction (and so the end rotation) is computed
// once, when the tween starts. Duration 0 turns at once, on the tween phase.
Tween LookAt(Transform& target, const Vector3& point, float duration,
             AxisConstraint axis = AxisConstraint::None, const Vector3& up = Vector3::up());

// Turns to a rotation along the shortest arc (world, or local to the parent).
Tween Rotate(Transform& target, const Quaternion& end, float duration);
Tween Rotate(Transform& target, const Vector3& endEuler, float duration);
Tween LocalRotate(Transform& target, const Quaternion& end, float duration);
Tween LocalRotate(Transform& target, const Vector3& endEuler, float duration);
// Adds `eulerDelta` degrees to the rotation read at the start, about the world axes (or the
// object's own axes with Space::Self). Turns beyond 360 degrees are kept, so
// RotateBy(t, {0, 0, -360}, 4).SetEase(Ease::Linear).SetLoops(-1) spins for ever.
Tween RotateBy(Transform& target, const Vector3& eulerDelta, float duration, Space space = Space::World);

// --- plain values through a getter and a setter
Tween To(Engine& engine, FloatGetter getter, FloatSetter setter, float end, float duration);
Tween To(const Object& target, FloatGetter getter, FloatSetter setter, float end, float duration);
Tween ColorTo(const Object& target, ColorGetter getter, ColorSetter setter, const Color& end, float duration);
// Tweens only the alpha; red, green and blue are read anew at every step.
Tween Fade(const Object& target, ColorGetter getter, ColorSetter setter, float endAlpha, float duration);
// An image's fill amount: the end and every value set are clamped to 0..1.
Tween FillAmount(const Object& target, FloatGetter getter, FloatSetter setter, float end, float duration);

// An empty sequence to fill with Append, Join, Insert and callbacks.
Sequence CreateSequence(Engine& engine);

// Ends every tween of `target` (see TweenManager::KillTweensOf) and returns how many.
int KillTweensOf(const Object& target, bool complete = false);
bool IsTweening(const Object& target);

}  // namespace Tweens
}  // namespace engine
