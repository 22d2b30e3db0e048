#pragma once
// Easing curves of the tweens: EaseValue maps a tween's linear progress (0..1) to its eased progress.
namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
};

// The ease every tween gets unless told otherwise (the "default easing").
constexpr Ease kDefaultEase = Ease::OutQuad;
// Sequences ease their whole timeline linearly unless told otherwise.
constexpr Ease kDefaultSequenceEase = Ease::Linear;
// Overshoot of the back eases.
constexpr float kBackOvershoot = 1.70158f;

// Eased progress for linear progress t in 0..1 (0 at 0 and 1 at 1 for every curve; back eases leave
// the range in between). InOut curves use their first half below 0.5.
float EaseValue(Ease ease, float t);

}  // namespace engine
