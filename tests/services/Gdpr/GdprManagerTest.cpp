/*
 * Drives the consent screen of the shipped template through taps on its buttons and checks which
 * step is visible, what reaches the settings store, what the browser is asked to open and how the
 * texts read. A GdprSetup describes the starting state, and the GdprScene constructor turns it
 * into a running hub through BuildHub. Tests then call Show with a closing callback, move from
 * step to step with Tap and read the result from Visible, the data manager or browserCalls. The
 * store is in memory, so consents from one scene do not reach the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/TemplateAsset.h"
#include "engine/storage/PersistentStore.h"
#include "services/Data/VQDataManager.h"
#include "services/Gdpr/GdprManager.h"
#include "services/Hub/VQConfig.h"
#include "services/Hub/VQManager.h"
#include "services/I18n/I18nManager.h"
#include "services/I18n/I18nResourcesManager.h"
#include "tests/services/Hub/HubScene.h"
#include "tests/support/TempDirectory.h"

using namespace Velquin::GameUtils;

namespace {

struct GdprSetup {
    std::function<void(engine::KeyValueStore&)> seed;
    std::filesystem::path overlay;  // empty: the shipped content only
    // Adds texts of the test's own to the screen before its creation step.
    std::vector<std::string> extraTexts;
    engine::SystemLanguage language = engine::SystemLanguage::English;
};

// The hub with its settings store, the localisation manager and the consent screen of the shipped
// template.
class GdprScene {
public:
    // The managers callback captures the setup by reference, which holds because BuildHub runs it
    // before returning, while even a default argument is still alive. What it makes belongs to the
    // creation batch, ahead of the creation steps.
    explicit GdprScene(const GdprSetup& setup = {}) {
        Velquin::GameUtils::test::HubSetup hubSetup;
        hubSetup.content = Velquin::GameUtils::test::ShippedContent();
        if (!setup.overlay.empty()) hubSetup.overlays.push_back(setup.overlay);
        hubSetup.seed = setup.seed;
        hubSetup.platform.application.productName = "Velquin";
        hubSetup.browserCalls = &browserCalls;
        hubSetup.language = setup.language;
        hubSetup.localSdks = false;
        hubSetup.managers = [&](engine::Engine& e, const Velquin::GameUtils::test::HubObjects& made) {
            data = made.data;
            engine::GameObject* i18nObject = e.CreateGameObject("I18n", made.root);
            i18n = i18nObject->AddComponent<I18nManager>();
            i18n->i18NResourcesManager = i18nObject->AddComponent<I18nResourcesManager>();
            auto screen = e.GetSystem<engine::ResourceStore>().Load<engine::TemplateAsset>(
                "GameUtils/Templates/GdprScreen");
            // A template that fails to load is reported without ending the constructor, and the
            // bare component made below keeps gdpr from being null.
            EXPECT_TRUE(screen);
            if (screen) gdpr = screen->Instantiate(made.root)->GetComponent<GdprManager>();
            if (!gdpr) gdpr = e.CreateGameObject("Gdpr", made.root)->AddComponent<GdprManager>();
            for (const std::string& text : setup.extraTexts) AddText(text);
        };
        hub = Velquin::GameUtils::test::BuildHub(engine, hubSetup).hub;
    }

    engine::KeyValueStore& store() { return engine.GetSystem<engine::PersistentStore>().store(); }
    // Raises the click event directly, after checking that the button exists and can be pressed. A
    // failed ASSERT leaves Tap alone, not the test that called it, so later expectations still
    // run.
    static void Tap(const engine::Ref<engine::Button>& button) {
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->IsInteractable()) << button->gameObject()->name();
        button->onClick.Raise();
    }
    // Which of the canvas and the three steps are active in the hierarchy.
    std::vector<bool> Visible() const {
        // The order is canvas, step 1, step 2, step 3, and the constants kHidden to kStep3 rely on
        // it. The hierarchy state is read, so a step whose own flag is on still counts as hidden
        // under an inactive parent.
        return {gdpr->canvas->gameObject()->activeInHierarchy(), gdpr->step1->activeInHierarchy(),
                gdpr->step2->activeInHierarchy(), gdpr->step3->activeInHierarchy()};
    }
    std::vector<engine::Button*> PartnerButtons() const {
        std::vector<engine::Button*> buttons;
        for (const auto& child : gdpr->gridPrivacies->children())
            if (auto* button = child->GetComponent<engine::Button>()) buttons.push_back(button);
        return buttons;
    }
    static std::string LabelOf(const engine::Button& button) {
        auto* text = button.gameObject()->GetComponentInChildren<engine::Text>(true);
        return text ? text->text : "";
    }

    engine::Engine engine;
    VQManager* hub = nullptr;
    VQDataManager* data = nullptr;
    I18nManager* i18n = nullptr;
    GdprManager* gdpr = nullptr;
    std::vector<std::vector<std::string>> browserCalls;
    std::vector<engine::Text*> extra;

private:
    // Being a child of step 1 does not make the label known to the manager, so it is added to the
    // manager's list as well. The extra list keeps the order of extraTexts: extra[2] is the third
    // text given.
    void AddText(const std::string& text) {
        auto* label = engine.CreateGameObject("Extra", gdpr->step1.get())->AddComponent<engine::Text>();
        label->text = text;
        gdpr->texts.push_back(label);
        extra.push_back(label);
    }
};

using Visibility = std::vector<bool>;
const Visibility kHidden{false, false, false, false};
const Visibility kStep1{true, true, false, false};
const Visibility kStep2{true, false, true, false};
const Visibility kStep3{true, false, false, true};

// Both consents are stored as 0, the opposite of what an empty store gives, so a test that later
// reads true has seen a real write.
GdprSetup Refused() {
    GdprSetup setup;
    setup.seed = [](engine::KeyValueStore& store) {
        store.SetInt("GDPR_ADS1", 0);
        store.SetInt("GDPR_ANALYTICS1", 0);
    };
    return setup;
}

}  // namespace

TEST(GdprScreen, StaysHiddenUntilShownAndOpensAtStepOneWithTheStoredConsents) {
    GdprScene fresh;
    EXPECT_EQ(fresh.Visible(), kHidden);
    fresh.gdpr->Show([] {});
    EXPECT_EQ(fresh.Visible(), kStep1);
    // Nothing chosen yet: both consents stand.
    EXPECT_TRUE(fresh.gdpr->togAnalytics->isOn());
    EXPECT_TRUE(fresh.gdpr->togAds->isOn());
}

// Only the ads key is seeded. Analytics must stay at its default of on, so a switch tied to the
// wrong key fails here.
TEST(GdprScreen, TheSwitchesShowWhatThePlayerChoseBefore) {
    GdprSetup setup;
    setup.seed = [](engine::KeyValueStore& store) { store.SetInt("GDPR_ADS1", 0); };
    GdprScene scene(setup);
    scene.gdpr->Show([] {});
    EXPECT_TRUE(scene.gdpr->togAnalytics->isOn());
    EXPECT_FALSE(scene.gdpr->togAds->isOn());
}

// Refusing at step 1 only leads on to step 2, and Next to step 3, whose accept button stores the
// switches as they stand. Analytics is turned off and ads left on, so the two results differ and
// cannot be confused.
TEST(GdprScreen, RefusingThenConfirmingTheSwitchesStoresThemAndClosesOnce) {
    GdprScene scene;
    int closed = 0;
    scene.gdpr->Show([&] { ++closed; });
    GdprScene::Tap(scene.gdpr->bS1No);
    EXPECT_EQ(scene.Visible(), kStep2);
    GdprScene::Tap(scene.gdpr->bS2Next);
    EXPECT_EQ(scene.Visible(), kStep3);
    scene.gdpr->togAnalytics->SetIsOn(false);
    // Nothing is stored before the player leaves through an accept button.
    EXPECT_TRUE(scene.data->GetGdprAnalytics());
    GdprScene::Tap(scene.gdpr->bS3Accept);
    EXPECT_FALSE(scene.data->GetGdprAnalytics());
    EXPECT_TRUE(scene.data->GetGdprAds());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(scene.Visible(), kHidden);
}

// Starting from refused consents matters: with an empty store both would read true even if a
// button wrote nothing.
TEST(GdprScreen, EveryAcceptAllButtonStoresBothConsentsAndCloses) {
    struct Case {
        const char* name;
        std::function<void(GdprManager&)> path;
    };
    const Case cases[] = {
        {"step 1", [](GdprManager& g) { GdprScene::Tap(g.bS1Accept); }},
        {"step 2",
         [](GdprManager& g) {
             GdprScene::Tap(g.bS1No);
             GdprScene::Tap(g.bS2Accept);
         }},
        {"step 2 after going back from step 3",
         [](GdprManager& g) {
             GdprScene::Tap(g.bS1No);
             GdprScene::Tap(g.bS2Next);
             // The ads switch is off when step 3 is left, yet the accept button of step 2 must
             // store true for both, whatever the switches say.
             g.togAds->SetIsOn(false);
             GdprScene::Tap(g.bS3Back);
             GdprScene::Tap(g.bS2Accept);
         }},
    };
    for (const Case& c : cases) {
        // Each case has its own scene, gone at the end of the iteration, because a hub made while
        // another is alive destroys itself.
        GdprScene scene(Refused());
        int closed = 0;
        scene.gdpr->Show([&] { ++closed; });
        c.path(*scene.gdpr);
        EXPECT_TRUE(scene.data->GetGdprAnalytics()) << c.name;
        EXPECT_TRUE(scene.data->GetGdprAds()) << c.name;
        EXPECT_EQ(closed, 1) << c.name;
        EXPECT_EQ(scene.Visible(), kHidden) << c.name;
    }
}

TEST(GdprScreen, TheBackButtonLeadsToStepTwoAndTheScreenCanBeOpenedAgain) {
    GdprScene scene(Refused());
    std::vector<int> closes;
    scene.gdpr->Show([&] { closes.push_back(1); });
    GdprScene::Tap(scene.gdpr->bS1No);
    GdprScene::Tap(scene.gdpr->bS2Next);
    GdprScene::Tap(scene.gdpr->bS3Back);
    EXPECT_EQ(scene.Visible(), kStep2);
    GdprScene::Tap(scene.gdpr->bS2Next);
    GdprScene::Tap(scene.gdpr->bS3Accept);
    EXPECT_FALSE(scene.data->GetGdprAds());
    // The second opening starts at step 1 again, though the screen was last left from step 3, and
    // its ads switch shows the stored refusal. The new callback replaces the old one, hence one 1
    // and one 2 in the list.
    scene.gdpr->Show([&] { closes.push_back(2); });
    EXPECT_EQ(scene.Visible(), kStep1);
    EXPECT_FALSE(scene.gdpr->togAds->isOn());
    GdprScene::Tap(scene.gdpr->bS1Accept);
    EXPECT_EQ(closes, (std::vector<int>{1, 2}));
}

// The buttons exist as soon as the scene is made, without Show. The screen is still closed then,
// which is why activeSelf is checked and not the hierarchy state.
TEST(GdprPartners, DisplayedPartnersGetAButtonEachInOrder) {
    GdprScene scene;
    std::vector<std::string> labels;
    for (engine::Button* button : scene.PartnerButtons()) {
        EXPECT_TRUE(button->gameObject()->activeSelf());
        labels.push_back(GdprScene::LabelOf(*button));
    }
    const std::vector<std::string> expected{"AdColony",  "AppLovin",   "Facebook", "Fyber",      "Google",
                                            "InMobi",    "IronSource", "Line",     "Mintegral",  "MyTarget",
                                            "ByteDance", "Tenjin",     "TikTok",   "Chartboost", "Vungle"};
    EXPECT_EQ(labels, expected);
    // The template itself stays out of sight.
    EXPECT_FALSE(scene.gdpr->pfBPrivacy->gameObject()->activeSelf());
}

TEST(GdprPartners, ATapOpensThePartnersPolicyInTheBrowser) {
    GdprScene scene;
    scene.gdpr->Show([] {});
    GdprScene::Tap(scene.gdpr->bS1No);
    GdprScene::Tap(scene.gdpr->bS2Next);
    engine::Button* appLovin = scene.PartnerButtons().at(1);
    ASSERT_EQ(GdprScene::LabelOf(*appLovin), "AppLovin");
    GdprScene::Tap(appLovin);
    ASSERT_EQ(scene.browserCalls.size(), 1u);
    // A recorded call is a whole argument list; the address is its last element, and what comes
    // before it is left unchecked.
    EXPECT_EQ(scene.browserCalls[0].back(), "https://www.applovin.com/privacy/");
}

// Three taps cover three cases: a file address, a script address and no address at all. Each must
// log one warning and start no browser.
TEST(GdprPartners, AnAddressThatIsNotAWebPageIsNeverOpened) {
    engine::test::TempDirectory overlay;
    std::filesystem::create_directories(overlay.Path() / "GameUtils");
    engine::test::WriteBytes(
        overlay.Path() / "GameUtils" / "PrivacyLinks.json",
        R"json({"AdColony": "file:///etc/passwd", "AppLovin": "javascript:alert(1)"})json");
    GdprSetup setup;
    setup.overlay = overlay.Path();
    // Capturing starts before the scene is built, so the count of 3 below would also include
    // refusals logged during creation.
    engine::LogCapture log;
    GdprScene scene(setup);
    scene.gdpr->Show([] {});
    GdprScene::Tap(scene.gdpr->bS1No);
    GdprScene::Tap(scene.gdpr->bS2Next);
    const auto buttons = scene.PartnerButtons();
    GdprScene::Tap(buttons.at(0));
    GdprScene::Tap(buttons.at(1));
    // Partners without an address in the settings have nothing to open either.
    GdprScene::Tap(buttons.at(2));
    EXPECT_TRUE(scene.browserCalls.empty());
    const auto refused =
        std::count_if(log.entries().begin(), log.entries().end(), [](const engine::LogEntry& e) {
            return e.level == engine::LogLevel::Warning &&
                   e.message.find("privacy link refused") != std::string::npos;
        });
    EXPECT_EQ(refused, 3);
}

// The replacement happens while the scene is made, without Show. The first text has three markers,
// two of them adjacent, so stopping after one match would fail; the last lacks the closing bracket
// and must stay as it is.
TEST(GdprTexts, TheGameMarkerGivesWayToTheProductNameAtEveryOccurrence) {
    GdprSetup setup;
    setup.extraTexts = {"[GAME] loves [GAME][GAME]!", "No marker", "[GAME"};
    GdprScene scene(setup);
    EXPECT_EQ(scene.extra[0]->text, "Velquin loves VelquinVelquin!");
    EXPECT_EQ(scene.extra[1]->text, "No marker");
    EXPECT_EQ(scene.extra[2]->text, "[GAME");
    for (const engine::Ref<engine::Text>& text : scene.gdpr->texts)
        EXPECT_EQ(text->text.find("[GAME]"), std::string::npos) << text->text;
}

// Each case starts in one language and moves on once: English leads to French, and French back to
// English. The product name must still be in place after the switch, when the title has been given
// another text.
TEST(GdprTexts, TheScreenSpeaksThePlayersLanguageWithTheProductNameInPlaceOfTheMarker) {
    const struct {
        engine::SystemLanguage language;
        const char* title;
        const char* accept;
        const char* otherTitle;  // after switching to the next language
    } cases[] = {
        {engine::SystemLanguage::English, "Velquin respects your privacy", "Accept",
         "Velquin respecte ta vie privée"},
        {engine::SystemLanguage::French, "Velquin respecte ta vie privée", "Accepter",
         "Velquin respects your privacy"},
    };
    for (const auto& c : cases) {
        GdprSetup setup;
        setup.language = c.language;
        GdprScene scene(setup);
        scene.gdpr->Show([] {});
        ASSERT_FALSE(scene.gdpr->texts.empty());
        const engine::Ref<engine::Text>& title = scene.gdpr->texts.front();
        EXPECT_EQ(title->text, c.title);
        EXPECT_EQ(GdprScene::LabelOf(*scene.gdpr->bS1Accept), c.accept);
        // Texts of a step shown for the first time are translated then, and get the name too.
        GdprScene::Tap(scene.gdpr->bS1No);
        scene.i18n->NextLanguages();
        EXPECT_EQ(title->text, c.otherTitle);
        // Counts the active texts that name the game. The title has the name too but belongs to a
        // step no longer shown, so the expected count is 1 and not 2.
        int named = 0;
        for (const engine::Ref<engine::Text>& text : scene.gdpr->texts) {
            EXPECT_EQ(text->text.find("[GAME]"), std::string::npos) << text->text;
            named +=
                text->gameObject()->activeInHierarchy() && text->text.find("Velquin") != std::string::npos;
        }
        EXPECT_EQ(named, 1) << "the second step's message names the game";
    }
}
