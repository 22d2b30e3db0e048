/*
 * Wires the two home buttons in Start and polls the network from LateUpdate. Play hands the state
 * change to the ads manager as a callback, or runs it directly without one. Services are looked up
 * through the hub on every use, so a missing one only skips its own feature.
 */
#include "game/Menus/MenuHome.h"

#include "engine/resources/Registration.h"
#include "engine/ui/Button.h"
#include "game/Game.h"
#include "merge/Audio/GameSounds.h"
#include "services/Ads/AdsManager.h"
#include "services/Hub/VQManager.h"
#include "services/Mmp/NoInternetManager.h"
#include "services/Settings/SettingManager.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(MenuHome, field(&MenuHome::bPlay, "bPlay"), field(&MenuHome::bSetting, "bSetting"))

MenuHome::MenuHome(const MenuHome& other)
    : VQBehaviour(other), bPlay(other.bPlay), bSetting(other.bSetting) {}

void MenuHome::Start() {
    VQBehaviour::Start();
    if (engine::Button* b = bPlay.get()) _playClick = b->onClick.Subscribe(*this, [this] { OnPlay(); });
    if (engine::Button* b = bSetting.get())
        _settingClick = b->onClick.Subscribe(*this, [this] { OnSetting(); });
}

void MenuHome::OnPlay() {
    // The state is tested when the callback runs, not at the click: if the game has left Home by
    // then, or a second callback arrives, nothing happens.
    auto play = [] {
        Game* g = GAME.get();
        if (g && g->state() == Game::States::Home) g->SetState(Game::States::Playing);
    };
    GameUtils::VQManager* hub = VQMANAGER.get();
    GameUtils::AdsManager* ads = hub ? hub->adsManager().get() : nullptr;
    if (ads)
        ads->ShowInterstitial(play, -1.0f, false);
    else
        play();
}

void MenuHome::OnSetting() {
    GameUtils::VQManager* hub = VQMANAGER.get();
    GameUtils::SettingManager* settings = hub ? hub->settingManager().get() : nullptr;
    // Without a settings manager the click is silent too, since the sound belongs to a panel that
    // opens.
    if (!settings) return;
    settings->Show();
    GameSounds::PlayWhoosh();
}

void MenuHome::LateUpdate() {
    VQBehaviour::LateUpdate();
    GameUtils::VQManager* hub = VQMANAGER.get();
    if (!hub) return;
    GameUtils::AdsManager* ads = hub->adsManager().get();
    if (ads && ads->IsInterstitialOrRewardedVisible()) return;
    if (GameUtils::NoInternetManager* network = hub->noInternetManager().get()) network->CheckInternet();
}

}  // namespace Velquin
