#pragma once
// The engine system behind the virtual-camera rig: it knows the live virtual cameras and brains,
// hands out activation orders, and runs the rig each frame after every after-update step (and the
// virtual cameras' placement on each fixed step when a brain asks for it). Cameras and brains join
// when enabled and leave when disabled, so the ones kept through a scene load stay. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

namespace engine {

class CameraBrain;
class VirtualCamera;

class VirtualCameraSystem final : public EngineSystem {
public:
    static VirtualCameraSystem& Of(Engine& engine) { return engine.GetSystem<VirtualCameraSystem>(); }

    // The live virtual camera with the highest priority; the latest activation among equals.
    VirtualCamera* HighestPriority() const;
    uint64_t NextActivationOrder() { return ++_activations; }

    int order() const override { return SystemOrder::kCameras; }
    void OnFixedStep() override;
    void OnAfterLateUpdate() override;

private:
    friend class VirtualCamera;
    friend class CameraBrain;
    void Add(VirtualCamera& camera);
    void Remove(VirtualCamera& camera);
    void Add(CameraBrain& brain);
    void Remove(CameraBrain& brain);
    bool PlacesOnFixedStep() const;

    std::vector<Ref<VirtualCamera>> _cameras;
    std::vector<Ref<CameraBrain>> _brains;
    uint64_t _activations = 0;
};

}  // namespace engine
