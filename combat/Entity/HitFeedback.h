#pragma once
// Beside a fighter: what a hit feels like on it. The body flashes white, the health lost pops up
// over it as a number that rises and fades, and a short burst of sparks bursts from it (the camera
// shake is the damage step's own). The numbers stand on a screen canvas of their own, placed each
// frame where the camera shows the fighter.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/resources/RegistrationAccess.h"
#include "framework/Core/VQBehaviour.h"

namespace engine {
class Camera;
class Canvas;
class Material;
class Renderer;
class TemplateAsset;
class Text;
}  // namespace engine

namespace Velquin {

class EntityDamageable;

class HitFeedback : public VQBehaviour {
public:
    // Seconds a number stays up; it pops in over the first tenth and fades over the last half.
    static constexpr float NUMBER_TIME = 0.9f;
    // Seconds the body stays white after a hit.
    static constexpr float FLASH_TIME = 0.12f;
    // Numbers on screen at once at most.
    static constexpr int POOL_SIZE = 4;

    // Sparks spawned on the body at each hit; none when empty.
    std::shared_ptr<engine::TemplateAsset> hitBurst;
    engine::Color numberColor{1.0f, 0.93f, 0.35f, 1.0f};
    // Height over the fighter's feet where numbers and sparks start.
    float height = 2.2f;

    struct Number {
        engine::Ref<engine::Text> text;
        float age = 0.0f;
        float drift = 0.0f;
    };
    // The numbers on screen now, oldest first.
    const std::vector<Number>& numbers() const { return _numbers; }
    bool flashing() const { return _flashLeft > 0.0f; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    VQ_REGISTRATION_ACCESS(HitFeedback)
    void OnHit(int lost);
    void Flash();
    void EndFlash();
    void MakePool();
    void ShowNumber(int lost);
    void PlaceNumber(Number& number, engine::Camera* camera);

    engine::Ref<EntityDamageable> _owner;
    engine::Ref<engine::Canvas> _canvas;
    std::vector<Number> _numbers;
    std::vector<engine::Ref<engine::Text>> _pool;
    using Materials = std::vector<std::shared_ptr<engine::Material>>;
    // The body's renderers during a flash, with their own materials and the whitened copies they wear.
    std::vector<engine::Ref<engine::Renderer>> _flashed;
    std::vector<Materials> _originals;
    std::vector<Materials> _whites;
    float _flashLeft = 0.0f;
    int _shown = 0;
};

}  // namespace Velquin
