#include "engine/camera/CameraBlend.h"
#include "engine/resources/Registration.h"

#include <algorithm>

#include "engine/camera/VirtualCamera.h"

namespace engine {

VQ_REGISTER_ENUM(BlendStyle, {BlendStyle::Cut, "Cut"}, {BlendStyle::EaseInOut, "EaseInOut"},
                 {BlendStyle::Linear, "Linear"})
VQ_REGISTER_RECORD(BlendDefinition, field(&BlendDefinition::style, "style"),
                   field(&BlendDefinition::time, "time"))

float BlendDefinition::Evaluate(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (style) {
        case BlendStyle::Cut:
            return 1.0f;
        case BlendStyle::Linear:
            return t;
        case BlendStyle::EaseInOut:
            break;
    }
    // Flat at both ends: the camera eases out of the old view and into the new one.
    return t * t * (3.0f - 2.0f * t);
}

namespace {

// A camera that stopped being live is held at its last state.
CameraState Sample(const Ref<VirtualCamera>& camera, CameraState& last) {
    if (const VirtualCamera* c = camera.get(); c && c->isLive()) last = c->state();
    return last;
}

}  // namespace

CameraBlend::CameraBlend(VirtualCamera* from, const CameraState& fromState, VirtualCamera* to,
                         BlendDefinition definition)
    : _from(from), _fromLast(fromState), _to(to), _definition(definition) {
    if (to) _toLast = to->state();
}

CameraBlend::CameraBlend(std::unique_ptr<CameraBlend> from, VirtualCamera* to, BlendDefinition definition)
    : _fromBlend(std::move(from)), _to(to), _definition(definition) {
    if (_fromBlend) _fromLast = _fromBlend->State();
    if (to) _toLast = to->state();
}

std::unique_ptr<CameraBlend> CameraBlend::Reversed(BlendDefinition definition) const {
    if (_fromBlend || !_from) return nullptr;
    const float done = _definition.time > 0.0f ? std::clamp(_time / _definition.time, 0.0f, 1.0f) : 1.0f;
    auto back = std::make_unique<CameraBlend>(_to.get(), _toLast, _from.get(), definition);
    back->_toLast = _fromLast;
    // Starting (1 - done) into a full-length blend leaves done x its time to run, along the same
    // path: the position on the old blend's curve goes back down at the pace it came up.
    back->_time = definition.time * (1.0f - done);
    back->_reversed = !_reversed;
    return back;
}

float CameraBlend::weight() const {
    if (!(_definition.time > 0.0f)) return 1.0f;
    const float t = std::clamp(_time / _definition.time, 0.0f, 1.0f);
    return _reversed ? 1.0f - _definition.Evaluate(1.0f - t) : _definition.Evaluate(t);
}

void CameraBlend::Advance(float dt) {
    if (dt > 0.0f) _time = std::min(_time + dt, std::max(_definition.time, 0.0f));
    if (!_fromBlend) return;
    _fromBlend->Advance(dt);
    // A finished inner blend is just its destination from now on.
    if (_fromBlend->isComplete()) {
        _fromLast = _fromBlend->State();
        _from = _fromBlend->_to;
        _fromBlend.reset();
    }
}

CameraState CameraBlend::FromState() {
    if (_fromBlend) return _fromLast = _fromBlend->State();
    return Sample(_from, _fromLast);
}

CameraState CameraBlend::ToState() {
    return Sample(_to, _toLast);
}

CameraState CameraBlend::State() {
    return CameraState::Lerp(FromState(), ToState(), weight());
}

}  // namespace engine
