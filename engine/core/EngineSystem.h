#pragma once
// An engine service with hooks into the frame (input, physics, tweens, rendering...). Systems are
// made on first use by Engine::GetSystem<T>(). Within each phase of the frame they run by ascending
// order(), systems of one order in the order they were made.
namespace engine {

class Engine;

// The places of the engine's own systems, in one list so the order between modules reads in one
// place. Each phase runs only the systems that hook into it.
struct SystemOrder {
    static constexpr int kPlatform = -300;     // input: the platform's finished work is collected first,
    static constexpr int kInput = -200;        // then the frame's pointer and keys are latched,
    static constexpr int kEventSystem = -100;  // then widgets hear of them;
    static constexpr int kDefault = 0;         // every other system (SDK stand-ins among them)
    static constexpr int kPhysics = 100;       // fixed step: bodies move, then
    static constexpr int kCameras = 200;       // cameras follow them (and, after late update, are placed);
    static constexpr int kAnimators = 300;     // after routines: animators pose, then
    static constexpr int kTweens = 400;        // tweens have the last word on what they animate;
    static constexpr int kAudio = 500;         // voices take the frame's final state;
    static constexpr int kStore = 600;         // the frame's writes commit last.
};

class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    // The system's place within each phase (see SystemOrder); read once, when the system is made.
    virtual int order() const { return SystemOrder::kDefault; }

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
    int _order = SystemOrder::kDefault;
    unsigned _hooks = 0;  // Engine::HooksOf the system's type
};

}  // namespace engine
