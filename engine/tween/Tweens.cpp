/*
 * Builds the ready-made tweens: each factory wraps a target or a getter and setter in a driver and
 * hands it to the TweenManager of the target's engine. A driver works in two steps: Start reads
 * the current value when the tween begins, after any delay, and Apply then writes a value computed
 * from that start, the eased progress and the number of finished incremental loops. Because steps
 * are computed from the stored start rather than the previous step, rounding does not build up.
 * Drivers on a Transform hold a Ref and do nothing once it yields null.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/tween/detail/TweenRecord.h"

namespace engine::Tweens {

namespace {

using detail::TweenDriver;

// Which Transform property a driver reads and writes, so that one driver class can serve all
// three.
enum class Channel { WorldPosition, LocalPosition, LocalScale };
// Bit i stands for axis i: 1 is x, 2 is y and 4 is z.
constexpr unsigned kAllAxes = 0b111;

Vector3 Read(const Transform& t, Channel channel) {
    switch (channel) {
        case Channel::WorldPosition:
            return t.position();
        case Channel::LocalPosition:
            return t.localPosition();
        case Channel::LocalScale:
            return t.localScale();
    }
    return {};
}

void Write(Transform& t, Channel channel, const Vector3& v) {
    switch (channel) {
        case Channel::WorldPosition:
            t.SetPosition(v);
            return;
        case Channel::LocalPosition:
            t.SetLocalPosition(v);
            return;
        case Channel::LocalScale:
            t.SetLocalScale(v);
            return;
    }
}

// Position or scale, on all axes or only on some (the others keep whatever they are at each step).
class VectorDriver final : public TweenDriver {
public:
    VectorDriver(Transform& t, Channel channel, Vector3 end, unsigned axes)
        : _target(&t), _channel(channel), _end(end), _axes(axes) {}
    // A relative end arrives as an offset and becomes an absolute value here, so a second call
    // would add the start again.
    void Start(bool relative) override {
        Transform* t = _target.get();
        if (!t) return;
        _start = Read(*t, _channel);
        if (relative) _end = _start + _end;
    }
    void Apply(float p, int increments) override {
        Transform* t = _target.get();
        if (!t) return;
        // Unclamped because incremental loops go past the end: from 0 to 10, two finished loops
        // and p 0.5 give 2.5, hence 25.
        const Vector3 v = Vector3::LerpUnclamped(_start, _end, static_cast<float>(increments) + p);
        if (_axes == kAllAxes) {
            Write(*t, _channel, v);
            return;
        }
        // Reading the current value back lets separate tweens on x and y run on one Transform
        // without undoing each other.
        Vector3 current = Read(*t, _channel);
        for (int i = 0; i < 3; ++i)
            if (_axes & (1u << i)) current[i] = v[i];
        Write(*t, _channel, current);
    }

private:
    Ref<Transform> _target;
    Channel _channel;
    Vector3 _start;
    Vector3 _end;
    unsigned _axes;
};

float JumpBounce(float p, int count) {
    // Pins both ends to the straight path, so the jump lands exactly on its end.
    if (p <= 0.0f || p >= 1.0f) return 0.0f;
    // Each hop is a rise and a fall, each half an OutQuad step; the fall mirrors the rise.
    const float s = p * static_cast<float>(2 * count);
    const float half = std::floor(s);
    const float f = s - half;
    const bool rising = static_cast<int>(half) % 2 == 0;
    return EaseValue(Ease::OutQuad, rising ? f : 1.0f - f);
}

// Moves in a straight line and adds the hops on y. From y 0 to 2 with power 3 and one hop, halfway
// gives 1 + 3 = 4.
class JumpDriver final : public TweenDriver {
public:
    JumpDriver(Transform& t, bool world, Vector3 end, float power, int count)
        : _target(&t),
          _channel(world ? Channel::WorldPosition : Channel::LocalPosition),
          _end(end),
          _power(power),
          _count(std::max(1, count)) {}
    void Start(bool relative) override {
        Transform* t = _target.get();
        if (!t) return;
        _start = Read(*t, _channel);
        if (relative) _end = _start + _end;
    }
    // Incremental loops shift the straight part onward, while the hops depend on p alone and so
    // keep their height.
    void Apply(float p, int increments) override {
        Transform* t = _target.get();
        if (!t) return;
        Vector3 v = Vector3::LerpUnclamped(_start, _end, static_cast<float>(increments) + p);
        v.y += _power * JumpBounce(p, _count);
        Write(*t, _channel, v);
    }

private:
    Ref<Transform> _target;
    Channel _channel;
    Vector3 _start;
    Vector3 _end;
    float _power;
    int _count;
};

// Turns to a fixed rotation. The relative flag and the loop number are ignored, so relative has no
// effect and incremental loops replay the same turn.
class RotateToDriver final : public TweenDriver {
public:
    RotateToDriver(Transform& t, bool world, Quaternion end) : _target(&t), _world(world), _end(end) {}
    void Start(bool) override {
        if (Transform* t = _target.get()) _start = _world ? t->rotation() : t->localRotation();
    }
    void Apply(float p, int) override {
        Transform* t = _target.get();
        if (!t) return;
        const Quaternion q = Quaternion::SlerpUnclamped(_start, _end, p);
        if (_world)
            t->SetRotation(q);
        else
            t->SetLocalRotation(q);
    }

private:
    Ref<Transform> _target;
    bool _world;
    Quaternion _start;
    Quaternion _end;
};

// Turns by Euler angles scaled by progress instead of blending two rotations. A delta of 360
// therefore makes a full turn, with 180 at the halfway point, where a blend would find start and
// end alike and not move.
class RotateByDriver final : public TweenDriver {
public:
    RotateByDriver(Transform& t, Vector3 delta, Space space) : _target(&t), _delta(delta), _space(space) {}
    void Start(bool) override {
        if (Transform* t = _target.get())
            _start = _space == Space::World ? t->rotation() : t->localRotation();
    }
    void Apply(float p, int increments) override {
        Transform* t = _target.get();
        if (!t) return;
        // Incremental loops add up: a delta of 90 in loop 1 at p 0.5 gives 135 degrees.
        const Quaternion turn = Quaternion::Euler(_delta * (static_cast<float>(increments) + p));
        // Multiplying on the left turns about the world axes, on the right about the object's own
        // axes, so the order must match the space.
        if (_space == Space::World)
            t->SetRotation(turn * _start);
        else
            t->SetLocalRotation(_start * turn);
    }

private:
    Ref<Transform> _target;
    Vector3 _delta;
    Space _space;
    Quaternion _start;
};

// Turns to face a point. The end rotation is worked out once in Start, so moving the object during
// the tween does not re-aim it.
class LookAtDriver final : public TweenDriver {
public:
    LookAtDriver(Transform& t, Vector3 point, AxisConstraint axis, Vector3 up)
        : _target(&t), _point(point), _axis(axis), _up(up) {}
    void Start(bool) override {
        Transform* t = _target.get();
        if (!t) return;
        _start = t->rotation();
        Vector3 direction = _point - t->position();
        // The index relies on the three axes having the values 1 to 3 after None; zeroing that
        // part keeps the direction in the plane across the axis.
        if (_axis != AxisConstraint::None) direction[static_cast<int>(_axis) - 1] = 0.0f;
        // Looking at its own position (or straight along the constrained axis) keeps the rotation.
        _end = direction.sqrMagnitude() < 1e-12f ? _start : Quaternion::LookRotation(direction, _up);
    }
    void Apply(float p, int) override {
        if (Transform* t = _target.get()) t->SetRotation(Quaternion::SlerpUnclamped(_start, _end, p));
    }

private:
    Ref<Transform> _target;
    Vector3 _point;
    AxisConstraint _axis;
    Vector3 _up;
    Quaternion _start;
    Quaternion _end;
};

// Animates a number through callbacks. It keeps no reference to an object, so whatever the
// callbacks use must live as long as the tween can still step.
class FloatDriver final : public TweenDriver {
public:
    FloatDriver(FloatGetter getter, FloatSetter setter, float end, bool clamp01)
        : _getter(std::move(getter)), _setter(std::move(setter)), _end(end), _clamp01(clamp01) {}
    void Start(bool relative) override {
        _start = _getter();
        if (relative) _end += _start;
        // Clamped after the offset is added: a start of 0.8 plus 0.5 gives 1.3, stored as 1.
        if (_clamp01) _end = Mathf::Clamp01(_end);
    }
    void Apply(float p, int increments) override {
        const float v = Mathf::LerpUnclamped(_start, _end, static_cast<float>(increments) + p);
        // Clamping the end is not enough, because an incremental loop or a start outside 0..1 can
        // still take the value out of range.
        _setter(_clamp01 ? Mathf::Clamp01(v) : v);
    }

private:
    FloatGetter _getter;
    FloatSetter _setter;
    float _start = 0.0f;
    float _end;
    bool _clamp01;
};

// Animates a whole colour, or its alpha alone.
class ColorDriver final : public TweenDriver {
public:
    ColorDriver(ColorGetter getter, ColorSetter setter, Color end, bool alphaOnly)
        : _getter(std::move(getter)), _setter(std::move(setter)), _end(end), _alphaOnly(alphaOnly) {}
    void Start(bool relative) override {
        _start = _getter();
        if (relative) _end = _start + _end;
    }
    void Apply(float p, int increments) override {
        const float k = static_cast<float>(increments) + p;
        if (!_alphaOnly) {
            _setter(Color::LerpUnclamped(_start, _end, k));
            return;
        }
        // The colour is read again at each step, so changes other code makes to red, green and
        // blue during a fade are kept.
        Color c = _getter();
        c.a = Mathf::LerpUnclamped(_start.a, _end.a, k);
        _setter(c);
    }

private:
    ColorGetter _getter;
    ColorSetter _setter;
    Color _start;
    Color _end;
    bool _alphaOnly;
};

// An object that is not a GameObject has to be a Component, as static_cast does not check it.
Engine* EngineOf(const Object& target) {
    return target.isGameObject() ? static_cast<const GameObject&>(target).engine()
                                 : static_cast<const Component&>(target).engine();
}

// Shared path of the factories that have a target. Without an engine it logs an error, drops the
// driver and returns an empty handle.
Tween Make(const Object& target, std::unique_ptr<TweenDriver> driver, float duration) {
    Engine* engine = EngineOf(target);
    if (!engine) {
        Log::Error("Tweens: the target belongs to no engine");
        return {};
    }
    return TweenManager::Of(*engine).Create(std::move(driver), duration, &target);
}

Tween MakeVector(Transform& t, Channel channel, const Vector3& end, unsigned axes, float duration) {
    return Make(t, std::make_unique<VectorDriver>(t, channel, end, axes), duration);
}

// Carries a single-axis end value. The axis mask passed along with it must name the same axis, as
// the other parts are not used.
Vector3 OnAxis(int axis, float value) {
    Vector3 v;
    v[axis] = value;
    return v;
}

// Checked before a driver is built, because drivers call both functions without testing them.
bool Accessors(bool ok) {
    if (!ok) Log::Error("Tweens: a value tween needs a getter and a setter");
    return ok;
}

}  // namespace

Tween Move(Transform& t, const Vector3& end, float d) {
    return MakeVector(t, Channel::WorldPosition, end, kAllAxes, d);
}
// The mask 1 selects x; the y and z factories use 2 and 4 in the same way.
Tween MoveX(Transform& t, float end, float d) {
    return MakeVector(t, Channel::WorldPosition, OnAxis(0, end), 1, d);
}
Tween MoveY(Transform& t, float end, float d) {
    return MakeVector(t, Channel::WorldPosition, OnAxis(1, end), 2, d);
}
Tween MoveZ(Transform& t, float end, float d) {
    return MakeVector(t, Channel::WorldPosition, OnAxis(2, end), 4, d);
}
// Works in the parent's space, so the object still follows a moving parent.
Tween LocalMove(Transform& t, const Vector3& end, float d) {
    return MakeVector(t, Channel::LocalPosition, end, kAllAxes, d);
}
Tween LocalMoveX(Transform& t, float end, float d) {
    return MakeVector(t, Channel::LocalPosition, OnAxis(0, end), 1, d);
}
Tween LocalMoveY(Transform& t, float end, float d) {
    return MakeVector(t, Channel::LocalPosition, OnAxis(1, end), 2, d);
}
Tween LocalMoveZ(Transform& t, float end, float d) {
    return MakeVector(t, Channel::LocalPosition, OnAxis(2, end), 4, d);
}

Tween Scale(Transform& t, const Vector3& end, float d) {
    return MakeVector(t, Channel::LocalScale, end, kAllAxes, d);
}
// One factor for all three axes.
Tween Scale(Transform& t, float end, float d) {
    return Scale(t, Vector3(end, end, end), d);
}
Tween ScaleX(Transform& t, float end, float d) {
    return MakeVector(t, Channel::LocalScale, OnAxis(0, end), 1, d);
}
Tween ScaleY(Transform& t, float end, float d) {
    return MakeVector(t, Channel::LocalScale, OnAxis(1, end), 2, d);
}
Tween ScaleZ(Transform& t, float end, float d) {
    return MakeVector(t, Channel::LocalScale, OnAxis(2, end), 4, d);
}

// The end is where the object lands; power is the height added at the top of each hop, on the
// world y axis.
Tween Jump(Transform& t, const Vector3& end, float power, int count, float d) {
    return Make(t, std::make_unique<JumpDriver>(t, true, end, power, count), d);
}
// The same path in local position, so the hops rise along the parent's y axis.
Tween LocalJump(Transform& t, const Vector3& end, float power, int count, float d) {
    return Make(t, std::make_unique<JumpDriver>(t, false, end, power, count), d);
}

Tween LookAt(Transform& t, const Vector3& point, float d, AxisConstraint axis, const Vector3& up) {
    return Make(t, std::make_unique<LookAtDriver>(t, point, axis, up), d);
}

Tween Rotate(Transform& t, const Quaternion& end, float d) {
    return Make(t, std::make_unique<RotateToDriver>(t, true, end), d);
}
// Only the final orientation survives the conversion: 370 degrees ends like 10. RotateBy is the
// one that keeps full turns.
Tween Rotate(Transform& t, const Vector3& endEuler, float d) {
    return Rotate(t, Quaternion::Euler(endEuler), d);
}
Tween LocalRotate(Transform& t, const Quaternion& end, float d) {
    return Make(t, std::make_unique<RotateToDriver>(t, false, end), d);
}
Tween LocalRotate(Transform& t, const Vector3& endEuler, float d) {
    return LocalRotate(t, Quaternion::Euler(endEuler), d);
}
// Takes angles to add rather than an orientation to reach, so it suits spins of more than half a
// turn.
Tween RotateBy(Transform& t, const Vector3& eulerDelta, float d, Space space) {
    return Make(t, std::make_unique<RotateByDriver>(t, eulerDelta, space), d);
}

// With no target the tween cannot be found by KillTweensOf and does not end with an object; it
// runs until it finishes or is killed by its handle or KillAll.
Tween To(Engine& engine, FloatGetter getter, FloatSetter setter, float end, float d) {
    if (!Accessors(getter && setter)) return {};
    return TweenManager::Of(engine).Create(
        std::make_unique<FloatDriver>(std::move(getter), std::move(setter), end, false), d, nullptr);
}
// Tied to the target, so the tween is released before its next step once the target is destroyed,
// and the callbacks can refer to that target.
Tween To(const Object& target, FloatGetter getter, FloatSetter setter, float end, float d) {
    if (!Accessors(getter && setter)) return {};
    return Make(target, std::make_unique<FloatDriver>(std::move(getter), std::move(setter), end, false), d);
}
Tween ColorTo(const Object& target, ColorGetter getter, ColorSetter setter, const Color& end, float d) {
    if (!Accessors(getter && setter)) return {};
    return Make(target, std::make_unique<ColorDriver>(std::move(getter), std::move(setter), end, false), d);
}
// The zeros for red, green and blue are never written, since the alpha-only driver takes just the
// alpha from its end colour.
Tween Fade(const Object& target, ColorGetter getter, ColorSetter setter, float endAlpha, float d) {
    if (!Accessors(getter && setter)) return {};
    return Make(
        target,
        std::make_unique<ColorDriver>(std::move(getter), std::move(setter), Color(0, 0, 0, endAlpha), true),
        d);
}
// A value tween kept within 0..1, both at its end and at each step.
Tween FillAmount(const Object& target, FloatGetter getter, FloatSetter setter, float end, float d) {
    if (!Accessors(getter && setter)) return {};
    return Make(target, std::make_unique<FloatDriver>(std::move(getter), std::move(setter), end, true), d);
}

Sequence CreateSequence(Engine& engine) {
    return TweenManager::Of(engine).CreateSequence();
}

// An object without an engine, or an engine without a tween manager, has nothing to kill and gives
// 0.
int KillTweensOf(const Object& target, bool complete) {
    Engine* engine = EngineOf(target);
    TweenManager* manager = engine ? engine->FindSystem<TweenManager>() : nullptr;
    return manager ? manager->KillTweensOf(target, complete) : 0;
}

// True as well for a paused or delayed tween, and for one nested in a live sequence.
bool IsTweening(const Object& target) {
    Engine* engine = EngineOf(target);
    TweenManager* manager = engine ? engine->FindSystem<TweenManager>() : nullptr;
    return manager && manager->IsTweening(target);
}

}  // namespace engine::Tweens
