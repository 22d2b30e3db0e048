#pragma once
// Updates every enabled animator once per frame, after the frame's routines and before the
// after-update steps, on game time (nothing at time scale 0). Animators enabled during the walk
// start on the next frame; one disabled during it is skipped.
#include <cstddef>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class Animator;

class AnimatorSystem final : public EngineSystem {
public:
    void Add(Animator& animator);
    void Remove(Animator& animator);
    size_t count() const;

    int order() const override { return SystemOrder::kAnimators; }
    void OnAfterRoutines() override;

private:
    std::vector<Animator*> _animators;
    bool _walking = false;
    bool _holes = false;
};

}  // namespace engine
