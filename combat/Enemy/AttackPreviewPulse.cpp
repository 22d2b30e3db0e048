#include "combat/Enemy/AttackPreviewPulse.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Registration.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(AttackPreviewPulse, field(&AttackPreviewPulse::beatsPerSecond, "beatsPerSecond"),
                      field(&AttackPreviewPulse::maxBeatsPerSecond, "maxBeatsPerSecond"),
                      field(&AttackPreviewPulse::lowAlpha, "lowAlpha"),
                      field(&AttackPreviewPulse::highAlpha, "highAlpha"))

namespace {
// Seconds over which the beat quickens from its first pace to its fastest.
constexpr float kQuicken = 1.5f;
}  // namespace

void AttackPreviewPulse::OnEnable() {
    VQBehaviour::OnEnable();
    // Each aim starts at the high of a beat: the marker is loud the moment it appears.
    _phase = 0.25f;
    _shown = 0.0f;
    Apply();
}

void AttackPreviewPulse::Update() {
    const float dt = engine()->time().deltaTime();
    _shown += dt;
    const float pace =
        beatsPerSecond + (maxBeatsPerSecond - beatsPerSecond) * std::min(1.0f, _shown / kQuicken);
    _phase = std::fmod(_phase + pace * dt, 1.0f);
    Apply();
}

void AttackPreviewPulse::Apply() {
    _beat = 0.5f + 0.5f * std::sin(2.0f * engine::Mathf::PI * _phase);
    engine::Renderer* renderer = gameObject()->GetComponent<engine::Renderer>();
    if (!renderer) return;
    // The marker's own copy: markers of other patterns beat on their own.
    const std::shared_ptr<engine::Material> own = renderer->material();
    if (!own) return;
    own->color.a = lowAlpha + (highAlpha - lowAlpha) * _beat;
    const float glow = 0.35f + 0.45f * _beat;
    own->emission = engine::Color(own->color.r * glow, own->color.g * glow, own->color.b * glow, 1.0f);
}

}  // namespace Velquin
