#pragma once
// An engine service with hooks into the frame (input, physics, tweens, rendering...). Systems are
// made on first use by Engine::GetSystem<T>() and run their hooks in the order they were made.
namespace engine {

class Engine;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    virtual void OnInput() {}
    // Right after each fixed-step callback round (physics steps here).
    virtual void OnFixedStep() {}
    // After the frame's routines (tweens advance here).
    virtual void OnAfterRoutines() {}
    // After every after-update step.
    virtual void OnAfterLateUpdate() {}
    virtual void OnRender() {}
    // The scene's objects are about to be destroyed for a scene load.
    virtual void OnSceneUnload() {}

    Engine& engine() const { return *_engine; }

private:
    friend class Engine;
    Engine* _engine = nullptr;
};

}  // namespace engine
