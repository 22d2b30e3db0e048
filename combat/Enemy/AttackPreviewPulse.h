#pragma once
// On an attack's marker: while it shows (the enemy aims), the marker beats between its authored
// look and a brighter, more opaque red, faster as it stays up, so it reads as danger on any ground.
#include "engine/math/Color.h"
#include "engine/resources/RegistrationAccess.h"
#include "framework/Core/VQBehaviour.h"

namespace Velquin {

class AttackPreviewPulse : public VQBehaviour {
public:
    // Beats per second when the marker appears, and the most it quickens to.
    float beatsPerSecond = 2.5f;
    float maxBeatsPerSecond = 5.0f;
    // Opacity at the low and the high of a beat.
    float lowAlpha = 0.8f;
    float highAlpha = 0.97f;

    // 0 at the low of a beat, 1 at its high.
    float beat() const { return _beat; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    VQ_REGISTRATION_ACCESS(AttackPreviewPulse)
    void Apply();

    float _phase = 0.0f;
    float _shown = 0.0f;
    float _beat = 1.0f;
};

}  // namespace Velquin
