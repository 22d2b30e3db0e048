/*
 * Polls the game's waiting count after each update and changes the scene when it differs from the
 * count last written. A language change sets that remembered count back to -1, so the next
 * LateUpdate writes the caption again in the new language.
 */
#include "game/Results/RewardsWaitingLabel.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Registration.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "services/Hub/VQManager.h"
#include "services/I18n/I18nManager.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(RewardsWaitingLabel, field(&RewardsWaitingLabel::tWaiting, "tWaiting"),
                      field(&RewardsWaitingLabel::replacedWhileWaiting, "replacedWhileWaiting"))

void RewardsWaitingLabel::OnEnable() {
    VQBehaviour::OnEnable();
    GameUtils::VQManager* hub = VQMANAGER.get();
    if (GameUtils::I18nManager* i18n = hub ? hub->i18nManager().get() : nullptr)
        _languageChange = i18n->onChange.Subscribe(*this, [this] { _shown = -1; });
    _shown = -1;
    Refresh();
}

void RewardsWaitingLabel::OnDisable() {
    VQBehaviour::OnDisable();
    _languageChange.Disconnect();
}

void RewardsWaitingLabel::LateUpdate() {
    VQBehaviour::LateUpdate();
    Refresh();
}

void RewardsWaitingLabel::Refresh() {
    engine::Text* text = tWaiting.get();
    Game* g = GAME.get();
    if (!text || !g) return;
    const int count = g->rewardsWaiting().Count();
    if (count == _shown) return;
    _shown = count;
    // The children are switched and not this object, whose LateUpdate has to keep running to
    // notice the next reward. At count 0 the caption keeps its old text, hidden.
    for (const auto& child : gameObject()->children()) child->SetActive(count > 0);
    if (engine::GameObject* replaced = replacedWhileWaiting.get()) replaced->SetActive(count == 0);
    if (count > 0) text->text = g->rewardsWaiting().Caption();
}

}  // namespace Velquin
