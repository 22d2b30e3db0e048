/*
 * Wires the back button in Start and turns its click into a change to the Home state. The change
 * is passed to the ads manager as a callback, or run at once when no hub or ads manager exists, so
 * the button works without ads. The skill button references are only registered and copied here.
 */
#include "game/Menus/MenuGame.h"

#include "engine/resources/Registration.h"
#include "engine/ui/Button.h"
#include "game/Game.h"
#include "game/Menus/SkillButton.h"
#include "services/Ads/AdsManager.h"
#include "services/Hub/VQManager.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(MenuGame, field(&MenuGame::bAttackSkill, "bAttackSkill"),
                      field(&MenuGame::bSupportSkill, "bSupportSkill"),
                      field(&MenuGame::previewAttackSkill, "previewAttackSkill"),
                      field(&MenuGame::previewSupportSkill, "previewSupportSkill"),
                      field(&MenuGame::bBack, "bBack"))

MenuGame::MenuGame(const MenuGame& other)
    : VQBehaviour(other),
      bAttackSkill(other.bAttackSkill),
      bSupportSkill(other.bSupportSkill),
      previewAttackSkill(other.previewAttackSkill),
      previewSupportSkill(other.previewSupportSkill),
      bBack(other.bBack) {}

void MenuGame::Start() {
    VQBehaviour::Start();
    if (engine::Button* b = bBack.get()) _backClick = b->onClick.Subscribe(*this, [this] { OnBack(); });
}

void MenuGame::OnBack() {
    // Captures nothing and looks the game up when it runs, so it acts on the state of that moment,
    // not on the state at the click.
    auto home = [] {
        // A fight that ended while the ad was up keeps its results screen.
        Game* g = GAME.get();
        if (g && g->state() == Game::States::Playing) g->SetState(Game::States::Home);
    };
    GameUtils::VQManager* hub = VQMANAGER.get();
    GameUtils::AdsManager* ads = hub ? hub->adsManager().get() : nullptr;
    if (ads)
        ads->ShowInterstitial(home, -1.0f, false);
    else
        home();
}

}  // namespace Velquin
