#pragma once
// The settings panel: close and privacy buttons, sound, music and haptics toggles tinted by the
// player's switches and labelled with their state (a SwitchStateLabel under each), a button cycling through
// the languages, and the version line (a quick double tap on it opens the ad network's mediation debugger).
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/Hub/BaseManager.h"

namespace engine {
class Image;
}

namespace Velquin::GameUtils {

class VQConfig;
class VQDataManager;

class SettingManager : public BaseManager {
public:
    static constexpr engine::Color COLOR_ON{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color COLOR_OFF{0.7f, 0.7f, 0.7f, 1.0f};
    // Taps on the version line closer than this, in game time, open the mediation debugger.
    static constexpr float VERSION_DOUBLE_TAP = 0.3f;

    engine::Ref<engine::Button> bClose;
    engine::Ref<engine::Button> bDataPrivacy;
    engine::Ref<engine::Button> bSoundEffect;
    engine::Ref<engine::Button> bSoundMusic;
    engine::Ref<engine::Button> bVibration;
    // The group holding the toggles and the language button.
    engine::Ref<engine::GameObject> panelBts;
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::Button> bLang;
    engine::Ref<engine::Text> tVersion;
    engine::Ref<engine::Button> bVersion;
    // Says so, and where the policy can be read, when the privacy page could not be opened.
    engine::Ref<engine::Text> tPrivacyMessage;

    // Opens the panel.
    void Show();

protected:
    void Awake() override;
    void Start() override;

private:
    std::string VersionText() const;
    void OnVersionTap();
    void OpenMediationDebugger();
    void SetupLanguage();
    void RefreshFlag();
    void WireButtons();
    void RefreshTints();
    void OnPrivacyTap();
    void ShowPrivacyMessage(const std::string& whereToRead);
    void HidePrivacyMessage();
    std::string Translate(const std::string& key);
    void Tint(const engine::Ref<engine::Button>& button, bool offered, bool on);
    static engine::Image* ImageOf(const engine::Button& button);
    static void SetShown(const engine::Ref<engine::Button>& button, bool shown);
    static bool IsShown(const engine::Ref<engine::Button>& button);

    engine::ScopedConnection _languageChange;
    // The first tap never counts as the second of a pair.
    float _versionLastClick = -1.0e9f;
};

}  // namespace Velquin::GameUtils
