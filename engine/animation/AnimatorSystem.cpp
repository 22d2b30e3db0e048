/*
 * Keeps the registered animators and ticks them with the frame's delta time, leaving null holes
 * for those removed mid-walk and compacting the list afterwards.
 */
#include "engine/animation/AnimatorSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"

namespace engine {

void AnimatorSystem::Add(Animator& animator) {
    _animators.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    auto it = std::find(_animators.begin(), _animators.end(), &animator);
    if (it == _animators.end()) return;
    // Erasing mid-walk would shift later entries down and make the index loop skip one.
    if (_walking) {
        *it = nullptr;
        _holes = true;
    } else {
        _animators.erase(it);
    }
}

size_t AnimatorSystem::count() const {
    return static_cast<size_t>(
        std::count_if(_animators.begin(), _animators.end(), [](Animator* a) { return a; }));
}

void AnimatorSystem::OnAfterRoutines() {
    const float dt = engine().time().deltaTime();
    if (!(dt > 0.0f)) return;
    _walking = true;
    // Taken once, so animators added by a Tick wait for the next frame.
    const size_t count = _animators.size();
    for (size_t i = 0; i < count; ++i)
        if (Animator* animator = _animators[i]) animator->Tick(dt);
    _walking = false;
    if (_holes) {
        std::erase(_animators, nullptr);
        _holes = false;
    }
}

}  // namespace engine
