#include "services/Settings/SettingManager.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Registration.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Image.h"
#include "sdk/SdkHost.h"
#include "services/ABTesting/ABTestingManager.h"
#include "services/Ads/AdsManager.h"
#include "services/Data/VQDataManager.h"
#include "services/Hub/VQConfig.h"
#include "services/Hub/VQManager.h"
#include "services/I18n/I18nManager.h"
#include "services/I18n/I18nResourcesManager.h"
#include "services/Sound/SoundManager.h"
#include "services/Vibration/VibrationManager.h"

namespace Velquin::GameUtils {

VQ_REGISTER_COMPONENT(SettingManager, field(&SettingManager::bClose, "bClose"),
                      field(&SettingManager::bDataPrivacy, "bDataPrivacy"),
                      field(&SettingManager::bSoundEffect, "bSoundEffect"),
                      field(&SettingManager::bSoundMusic, "bSoundMusic"),
                      field(&SettingManager::bVibration, "bVibration"),
                      field(&SettingManager::panelBts, "panelBts"),
                      field(&SettingManager::content, "content"), field(&SettingManager::bLang, "bLang"),
                      field(&SettingManager::tVersion, "tVersion"),
                      field(&SettingManager::bVersion, "bVersion"))

void SettingManager::Show() {
    gameObject()->SetActive(true);
}

VQConfig* SettingManager::Config() const {
    VQManager* hub = vqManager();
    return hub ? hub->vqConfig.get() : nullptr;
}

VQDataManager* SettingManager::Data() const {
    VQManager* hub = vqManager();
    return hub ? hub->dataManager().get() : nullptr;
}

engine::Image* SettingManager::ImageOf(const engine::Button& button) {
    if (auto* image = dynamic_cast<engine::Image*>(button.targetGraphic.get())) return image;
    return button.gameObject()->GetComponent<engine::Image>();
}

void SettingManager::SetShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}

bool SettingManager::IsShown(const engine::Ref<engine::Button>& button) {
    return button && button->gameObject()->activeSelf();
}

// ---------------------------------------------------------------- creation step

void SettingManager::Awake() {
    BaseManager::Awake();
    const VQConfig* config = Config();
    SetShown(bSoundEffect, config && config->SoundEffect);
    SetShown(bSoundMusic, config && config->SoundMusic);
    SetShown(bVibration, config && config->Vibration);
    SetShown(bLang, false);
    if (tVersion) tVersion->text = VersionText();
    if (bVersion) bVersion->onClick.Subscribe(*this, [this] { OnVersionTap(); });
}

std::string SettingManager::VersionText() const {
    std::string text =
        "v" + engine()->GetSystem<engine::Platform>().application().version + "  sdk" + VQConfig::VERSION;
    VQManager* hub = vqManager();
    if (!hub || !hub->abTestingManager()) return text;
    const std::string sample = hub->abTestingManager()->GetPlayerSample();
    if (!sample.empty()) text += " (" + sample + ")";
    return text;
}

void SettingManager::OnVersionTap() {
    const float now = static_cast<float>(engine()->time().time());
    if (now - _versionLastClick < VERSION_DOUBLE_TAP) OpenMediationDebugger();
    _versionLastClick = now;
}

void SettingManager::OpenMediationDebugger() {
    VQManager* hub = vqManager();
    AdsManager* ads = hub ? hub->adsManager().get() : nullptr;
    // The ads manager holds its network once started; before that the engine's own one answers.
    if (ads && ads->mediation) {
        ads->mediation->ShowMediationDebugger();
        return;
    }
    engine()->GetSystem<sdk::SdkHost>().adMediation().ShowMediationDebugger();
}

// ---------------------------------------------------------------- step before the first frame

void SettingManager::Start() {
    SetupLanguage();
    if (panelBts)
        panelBts->SetActive(IsShown(bSoundEffect) || IsShown(bSoundMusic) || IsShown(bVibration) ||
                            IsShown(bLang));
    WireButtons();
    RefreshTints();
}

void SettingManager::SetupLanguage() {
    VQManager* hub = vqManager();
    I18nManager* i18n = hub ? hub->i18nManager().get() : nullptr;
    if (!i18n || !i18n->i18NResourcesManager || !bLang) return;
    if (i18n->i18NResourcesManager->GetLanguages().size() <= 1) return;
    SetShown(bLang, true);
    RefreshFlag();
    bLang->onClick.Subscribe(*this, [this] {
        VQManager* current = vqManager();
        if (current && current->i18nManager()) current->i18nManager()->NextLanguages();
        RefreshFlag();
    });
}

void SettingManager::RefreshFlag() {
    VQManager* hub = vqManager();
    engine::Image* image = bLang ? ImageOf(*bLang) : nullptr;
    if (!hub || !hub->i18nManager() || !image) return;
    std::shared_ptr<engine::Sprite> flag = hub->i18nManager()->GetCurrentStrite();
    image->sprite = flag ? flag->path() : "";
}

void SettingManager::WireButtons() {
    if (bClose) bClose->onClick.Subscribe(*this, [this] { gameObject()->SetActive(false); });
    if (bDataPrivacy)
        bDataPrivacy->onClick.Subscribe(*this, [this] {
            VQManager* hub = vqManager();
            if (hub && hub->adsManager()) hub->adsManager()->DisplayGDPR();
        });
    if (bSoundEffect)
        bSoundEffect->onClick.Subscribe(*this, [this] {
            if (VQDataManager* data = Data()) data->ToggleSoundEffect();
            RefreshTints();
        });
    if (bSoundMusic)
        bSoundMusic->onClick.Subscribe(*this, [this] {
            if (VQDataManager* data = Data()) data->ToggleSoundMusic();
            VQManager* hub = vqManager();
            if (hub && hub->soundManager()) hub->soundManager()->CheckStartStopMusic();
            RefreshTints();
        });
    if (bVibration)
        bVibration->onClick.Subscribe(*this, [this] {
            if (VQDataManager* data = Data()) data->ToggleVibration();
            VQManager* hub = vqManager();
            if (hub && hub->vibrationManager()) hub->vibrationManager()->LightImpact();
            RefreshTints();
        });
}

void SettingManager::RefreshTints() {
    const VQConfig* config = Config();
    VQDataManager* data = Data();
    if (!config || !data) return;
    Tint(bSoundEffect, config->SoundEffect, data->GetSoundEffect());
    Tint(bSoundMusic, config->SoundMusic, data->GetSoundMusic());
    Tint(bVibration, config->Vibration, data->GetVibration());
}

void SettingManager::Tint(const engine::Ref<engine::Button>& button, bool offered, bool on) {
    if (!offered || !button) return;
    if (engine::Image* image = ImageOf(*button)) image->color = on ? COLOR_ON : COLOR_OFF;
}

}  // namespace Velquin::GameUtils
