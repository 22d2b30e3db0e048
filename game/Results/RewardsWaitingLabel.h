#pragma once
// Tells the player that rewards wait for room on a full main board: shows its child objects (a
// backdrop and the text) while the game's waiting list holds any, the text with the translated
// caption and the count.
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/resources/RegistrationAccess.h"
#include "framework/Core/VQBehaviour.h"

namespace engine {
class Text;
}

namespace Velquin {

class RewardsWaitingLabel : public VQBehaviour {
public:
    // Under a child object; the children are shown only while rewards wait.
    engine::Ref<engine::Text> tWaiting;
    // Optional: a caption this one stands in for while rewards wait (the results' "added to your
    // board"), hidden meanwhile.
    engine::Ref<engine::GameObject> replacedWhileWaiting;

    RewardsWaitingLabel() = default;
    RewardsWaitingLabel(const RewardsWaitingLabel& other)
        : VQBehaviour(other), tWaiting(other.tWaiting), replacedWhileWaiting(other.replacedWhileWaiting) {}

    // Shows or hides the text for the list as it is now.
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    VQ_REGISTRATION_ACCESS(RewardsWaitingLabel)

    // The count last written; -1 forces a rewrite (shown again, or another language).
    int _shown = -1;
    engine::ScopedConnection _languageChange;
};

}  // namespace Velquin
