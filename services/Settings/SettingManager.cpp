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
#include "services/Settings/SwitchStateLabel.h"
#include "services/Sound/SoundManager.h"
#include "services/Vibration/VibrationManager.h"

namespace Velquin::GameUtils {

namespace {

// A path or address has no spaces to wrap at: it is broken after a '/' so its lines fit the panel.
std::string BreakLongAddress(const std::string& address) {
    constexpr size_t kLineLength = 40;
    std::string out;
    size_t lineStart = 0;
    size_t lastSlash = std::string::npos;
    for (const char c : address) {
        // Break before the character that would make the line too long, at the last slash already
        // on it; a slash that is itself one too many opens the next line.
        if (out.size() - lineStart == kLineLength && lastSlash != std::string::npos &&
            lastSlash > lineStart) {
            out.insert(lastSlash, "\n");
            lineStart = lastSlash + 1;
            lastSlash = std::string::npos;
        }
        out += c;
        if (c == '/') lastSlash = out.size();
    }
    return out;
}

}  // namespace

VQ_REGISTER_COMPONENT(SettingManager, field(&SettingManager::bClose, "bClose"),
                      field(&SettingManager::bDataPrivacy, "bDataPrivacy"),
                      field(&SettingManager::bSoundEffect, "bSoundEffect"),
                      field(&SettingManager::bSoundMusic, "bSoundMusic"),
                      field(&SettingManager::bVibration, "bVibration"),
                      field(&SettingManager::panelBts, "panelBts"),
                      field(&SettingManager::content, "content"), field(&SettingManager::bLang, "bLang"),
                      field(&SettingManager::tVersion, "tVersion"),
                      field(&SettingManager::bVersion, "bVersion"),
                      field(&SettingManager::tPrivacyMessage, "tPrivacyMessage"))

void SettingManager::Show() {
    gameObject()->SetActive(true);
}

engine::Image* SettingManager::ImageOf(const engine::Button& button) {
    // The cast gives null for a missing graphic or one that is not an image; the button's own
    // object is tried next. That can fail too, so callers test the result.
    if (auto* image = dynamic_cast<engine::Image*>(button.targetGraphic.get())) return image;
    return button.gameObject()->GetComponent<engine::Image>();
}

void SettingManager::SetShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}

bool SettingManager::IsShown(const engine::Ref<engine::Button>& button) {
    // A button that is not assigned counts as hidden, so it cannot keep the group open in Start().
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
    HidePrivacyMessage();
    if (tVersion) tVersion->text = VersionText();
    if (bVersion) bVersion->onClick.Subscribe(*this, [this] { OnVersionTap(); });
}

std::string SettingManager::VersionText() const {
    // For version 1.4.0, a VERSION of 2.1 and player sample B, the line reads "v1.4.0  sdk2.1
    // (B)"; an empty sample leaves the brackets out.
    std::string text =
        "v" + engine()->GetSystem<engine::Platform>().application().version + "  sdk" + VQConfig::VERSION;
    ABTestingManager* ab = Manager<ABTestingManager>();
    if (!ab) return text;
    const std::string sample = ab->GetPlayerSample();
    if (!sample.empty()) text += " (" + sample + ")";
    return text;
}

void SettingManager::OnVersionTap() {
    const float now = static_cast<float>(engine()->time().time());
    if (now - _versionLastClick < VERSION_DOUBLE_TAP) OpenMediationDebugger();
    // Updated on each tap, also after a hit: taps at 10.0, 10.2 and 10.4 open the debugger on the
    // second and again on the third.
    _versionLastClick = now;
}

void SettingManager::OpenMediationDebugger() {
    if (sdk::AdMediation* ads = engine()->GetSystem<sdk::SdkHost>().adMediation())
        ads->ShowMediationDebugger();
}

// ---------------------------------------------------------------- step before the first frame

void SettingManager::Start() {
    SetupLanguage();
    if (panelBts)
        panelBts->SetActive(IsShown(bSoundEffect) || IsShown(bSoundMusic) || IsShown(bVibration) ||
                            IsShown(bLang));
    WireButtons();
    RefreshTints();
    // The switches' states are written in the language the player picks.
    if (I18nManager* i18n = Manager<I18nManager>())
        _languageChange = i18n->onChange.Subscribe(*this, [this] { RefreshTints(); });
}

void SettingManager::SetupLanguage() {
    I18nManager* i18n = Manager<I18nManager>();
    if (!i18n || !i18n->i18NResourcesManager || !bLang) return;
    // With one language or none there is nothing to cycle, so the button stays hidden and gets no
    // click handler.
    if (i18n->i18NResourcesManager->GetLanguages().size() <= 1) return;
    SetShown(bLang, true);
    RefreshFlag();
    bLang->onClick.Subscribe(*this, [this] {
        // The switch comes first, because the flag is looked up from the language then current.
        if (I18nManager* current = Manager<I18nManager>()) current->NextLanguages();
        RefreshFlag();
    });
}

void SettingManager::RefreshFlag() {
    I18nManager* i18n = Manager<I18nManager>();
    engine::Image* image = bLang ? ImageOf(*bLang) : nullptr;
    if (!i18n || !image) return;
    std::shared_ptr<engine::Sprite> flag = i18n->GetCurrentStrite();
    // Written in both cases, so the previous language's flag does not stay when the new one has
    // none.
    image->sprite = flag ? flag->path() : "";
}

void SettingManager::WireButtons() {
    if (bClose)
        bClose->onClick.Subscribe(*this, [this] {
            HidePrivacyMessage();
            gameObject()->SetActive(false);
        });
    if (bDataPrivacy) bDataPrivacy->onClick.Subscribe(*this, [this] { OnPrivacyTap(); });
    if (bSoundEffect)
        bSoundEffect->onClick.Subscribe(*this, [this] {
            if (VQDataManager* data = Manager<VQDataManager>()) data->ToggleSoundEffect();
            RefreshTints();
        });
    if (bSoundMusic)
        bSoundMusic->onClick.Subscribe(*this, [this] {
            if (VQDataManager* data = Manager<VQDataManager>()) data->ToggleSoundMusic();
            if (SoundManager* sound = Manager<SoundManager>()) sound->CheckStartStopMusic();
            RefreshTints();
        });
    if (bVibration)
        bVibration->onClick.Subscribe(*this, [this] {
            if (VQDataManager* data = Manager<VQDataManager>()) data->ToggleVibration();
            if (VibrationManager* vibration = Manager<VibrationManager>()) vibration->LightImpact();
            RefreshTints();
        });
}

void SettingManager::OnPrivacyTap() {
    HidePrivacyMessage();
    AdsManager* ads = Manager<AdsManager>();
    if (!ads) return;
    // The opener may give up frames later, after the panel has gone.
    engine::Ref<SettingManager> self(this);
    ads->DisplayGDPR([self](const std::string& whereToRead) {
        if (self) self->ShowPrivacyMessage(whereToRead);
    });
}

void SettingManager::ShowPrivacyMessage(const std::string& whereToRead) {
    if (!tPrivacyMessage) return;
    std::string message = Translate("PRIVACY_NOT_OPENED");
    if (!whereToRead.empty())
        message += "\n" + Translate("PRIVACY_READ_IT_AT") + "\n" + BreakLongAddress(whereToRead);
    tPrivacyMessage->text = message;
    tPrivacyMessage->gameObject()->SetActive(true);
}

void SettingManager::HidePrivacyMessage() {
    if (tPrivacyMessage) tPrivacyMessage->gameObject()->SetActive(false);
}

std::string SettingManager::Translate(const std::string& key) {
    I18nManager* i18n = Manager<I18nManager>();
    return i18n ? i18n->GetString(key) : key;
}

void SettingManager::RefreshTints() {
    const VQConfig* config = Config();
    VQDataManager* data = Manager<VQDataManager>();
    if (!config || !data) return;
    // The colours come from the stored values and are not flipped on click, so they cannot drift
    // from the real settings.
    Tint(bSoundEffect, config->SoundEffect, data->GetSoundEffect());
    Tint(bSoundMusic, config->SoundMusic, data->GetSoundMusic());
    Tint(bVibration, config->Vibration, data->GetVibration());
}

void SettingManager::Tint(const engine::Ref<engine::Button>& button, bool offered, bool on) {
    if (!offered || !button) return;
    if (engine::Image* image = ImageOf(*button)) image->color = on ? COLOR_ON : COLOR_OFF;
    if (auto* state = button->gameObject()->GetComponentInChildren<SwitchStateLabel>(true))
        state->Show(on, Translate(on ? SwitchStateLabel::KEY_ON : SwitchStateLabel::KEY_OFF));
}

}  // namespace Velquin::GameUtils
