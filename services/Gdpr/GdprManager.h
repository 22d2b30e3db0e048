#pragma once
// The consent screen: in three steps the player accepts both uses of personal data at once, or sets
// the analytics and personalised-ads consents with two switches beside the list of data partners,
// each linking to its privacy policy.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "services/Hub/BaseManager.h"

namespace engine {
class RectLayout;
}

namespace Velquin::GameUtils {

class VQDataManager;

class GdprManager : public BaseManager {
public:
    // One data partner: its name, the address of its privacy policy and whether it gets a button.
    struct Privacy {
        std::string label;
        std::string link;
        bool display = true;
    };

    // The text asset holding the partners' privacy-policy addresses: {"AdColony": "https://...", ...}.
    static constexpr const char* PRIVACY_LINKS = "GameUtils/PrivacyLinks";
    // Stands for the game's name in the screen's texts.
    static constexpr const char* GAME_MARKER = "[GAME]";

    GdprManager();

    engine::Ref<engine::Canvas> canvas;
    // Template of one partner button, with its label text inside.
    engine::Ref<engine::Button> pfBPrivacy;
    engine::Ref<engine::GameObject> gridPrivacies;
    engine::Ref<engine::GameObject> step1;
    engine::Ref<engine::GameObject> step2;
    engine::Ref<engine::GameObject> step3;
    engine::Ref<engine::Button> bS1Accept;
    engine::Ref<engine::Button> bS1No;
    engine::Ref<engine::Button> bS2Accept;
    engine::Ref<engine::Button> bS2Next;
    engine::Ref<engine::Button> bS3Accept;
    engine::Ref<engine::Button> bS3Back;
    engine::Ref<engine::Toggle> togAnalytics;
    engine::Ref<engine::Toggle> togAds;
    std::vector<engine::Ref<engine::Text>> texts;
    std::vector<Privacy> privacies;

    // Opens the screen at step 1 with the switches set from the stored consents; `action` runs when it
    // closes by any accept button.
    void Show(std::function<void()> action);
    void ShowStep2();
    void ShowStep3();

protected:
    void Awake() override;

    // What to do when the screen closes.
    std::function<void()> _action;

private:
    void LoadLinks();
    void BuildPrivacies();
    void AddPrivacyButton(const Privacy& privacy, int index);
    // Partner buttons fill the grid in rows of two.
    static void PlaceInGrid(engine::RectLayout& rect, int index);
    void OpenLink(const std::string& link);
    void ReplaceGameName();
    void WireButtons();
    void OnClick(const engine::Ref<engine::Button>& button, std::function<void()> handler);

    void AcceptAll();
    void AcceptSwitches();
    void Close();
    void HideAll();
    void ShowStep(const engine::Ref<engine::GameObject>& step);
};

}  // namespace Velquin::GameUtils
