#pragma once
// Beside the camera rig: during a fight the player camera frames both fighters, not the player
// alone. It follows the point between them and stands back as far as it takes to keep both bodies
// whole inside the part of the screen the fight's interface leaves free, and whatever stands
// between the camera and a fighter (a tree, a rock) fades out until it no longer hides it. The fight
// opens on this framing with a cut, so both fighters are on screen from its first frame.
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/resources/RegistrationAccess.h"
#include "framework/Core/GameStateEvents.h"
#include "framework/Core/VQBehaviour.h"
#include "game/Camera/WorldMatrixCache.h"

namespace engine {
class GameObject;
class Material;
class Renderer;
class Transform;
}  // namespace engine

namespace Velquin {

class FightFraming : public VQBehaviour {
public:
    // The part of the screen the fighters are kept in, in normalised device units (-1..1): clear of
    // the health bars above and the joystick and skill buttons below.
    float sideMargin = 0.8f;
    float top = 0.6f;
    float bottom = -0.4f;
    // Nearest and farthest the camera stands from the point between the fighters.
    float minDistance = 15.0f;
    float maxDistance = 60.0f;
    // Opacity of what stands in the way, and how fast it comes back once clear (per second).
    float fadedAlpha = 0.25f;
    float fadeInPerSecond = 3.0f;
    // Whether what stands in front of a fighter fades. Only a drawn picture shows it and nothing in
    // the fight depends on it, so a run that draws nothing (headless) leaves it out.
    bool fadeScenery = true;

protected:
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

private:
    VQ_REGISTRATION_ACCESS(FightFraming)
    struct Faded {
        engine::Ref<engine::Renderer> renderer;
        std::vector<std::shared_ptr<engine::Material>> originals;
        float alpha = 1.0f;
        bool hiding = false;
    };

    void OnStateChange(GameStates state);
    // Moves the focus between the fighters and sets the camera's offset from it; `snap` puts the
    // camera there at once.
    void Frame(bool snap);
    // After the brain has placed the camera: a fighter out of the picture puts the camera on the
    // framing at once.
    void KeepInPicture();
    void FadeWhatHides();
    void SetAlpha(Faded& faded, float alpha);
    void RestoreAll();

    bool _fighting = false;
    engine::Ref<engine::GameObject> _focus;
    engine::Ref<engine::Transform> _authoredFollow;
    engine::Vector3 _authoredOffset;
    // Where the framing puts the camera this frame.
    engine::Vector3 _eye;
    bool _hasEye = false;
    float _authoredBlend = 0.0f;
    std::vector<Faded> _faded;
    // The framing looks at the fighters' and the arena's shapes several times a frame.
    WorldMatrixCache _worlds;
    // The arena's shapes' own boxes, by their place in the list of the last look.
    struct OwnBox {
        bool solid = false;
        engine::Vector3 lo, hi;
    };
    std::vector<OwnBox> _boxes;
};

}  // namespace Velquin
