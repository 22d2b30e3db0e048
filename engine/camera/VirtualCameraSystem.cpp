/*
 * Keeps the lists of cameras and brains and runs them in two phases. Placement moves the live
 * cameras either on the fixed step or after the late update, depending on the brains' update
 * methods. Noise follows after the late update in both cases, and the brains come last, so they
 * work from states already updated this frame.
 */
#include "engine/camera/VirtualCameraSystem.h"

#include <algorithm>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"

namespace engine {

namespace {

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.emplace_back(&item);
}

template <class T>
void RemoveAndPrune(std::vector<Ref<T>>& list, T& item) {
    // Empty refs are dropped along with the item, so leftover entries don't pile up.
    std::erase_if(list, [&](const Ref<T>& r) { return r.get() == &item || r.IsEmpty(); });
}

}  // namespace

void VirtualCameraSystem::Add(VirtualCamera& camera) {
    AddOnce(_cameras, camera);
}
void VirtualCameraSystem::Remove(VirtualCamera& camera) {
    RemoveAndPrune(_cameras, camera);
}
void VirtualCameraSystem::Add(CameraBrain& brain) {
    AddOnce(_brains, brain);
}
void VirtualCameraSystem::Remove(CameraBrain& brain) {
    RemoveAndPrune(_brains, brain);
}

VirtualCamera* VirtualCameraSystem::HighestPriority() const {
    VirtualCamera* best = nullptr;
    for (const Ref<VirtualCamera>& ref : _cameras) {
        VirtualCamera* c = ref.get();
        if (!c || !c->isLive()) continue;
        // With (priority 10, order 3), (10, 5) and (5, 9) the second wins: order counts only
        // between equal priorities.
        if (!best || c->priority() > best->priority() ||
            (c->priority() == best->priority() && c->activationOrder() > best->activationOrder()))
            best = c;
    }
    return best;
}

// One enabled brain on FixedUpdate is enough to move the placement of all cameras to the fixed
// step.
bool VirtualCameraSystem::PlacesOnFixedStep() const {
    return std::any_of(_brains.begin(), _brains.end(), [](const Ref<CameraBrain>& b) {
        return b && b->isActiveAndEnabled() && b->updateMethod == RigUpdateMethod::FixedUpdate;
    });
}

void VirtualCameraSystem::OnFixedStep() {
    if (!PlacesOnFixedStep()) return;
    const float dt = engine().time().deltaTime();
    // By index: a camera's placement never changes the list, but stay safe if it does.
    for (size_t i = 0; i < _cameras.size(); ++i)
        if (VirtualCamera* c = _cameras[i].get(); c && c->isLive()) c->UpdatePlacement(dt);
}

void VirtualCameraSystem::OnAfterLateUpdate() {
    const Time& time = engine().time();
    const float dt = time.deltaTime();
    // Cameras placed on the fixed step are not placed again here, which would apply their damping
    // twice.
    const bool placeNow = !PlacesOnFixedStep();
    for (size_t i = 0; i < _cameras.size(); ++i) {
        VirtualCamera* c = _cameras[i].get();
        if (!c || !c->isLive()) continue;
        if (placeNow) c->UpdatePlacement(dt);
        c->UpdateNoise(dt);
    }
    // The choice is made once and handed to each active brain; it is null when no camera is live.
    VirtualCamera* chosen = HighestPriority();
    for (size_t i = 0; i < _brains.size(); ++i)
        if (CameraBrain* b = _brains[i].get(); b && b->isActiveAndEnabled())
            b->ManageRig(chosen, dt, time.unscaledDeltaTime());
}

}  // namespace engine
