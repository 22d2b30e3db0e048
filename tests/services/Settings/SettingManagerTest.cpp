/*
 * Drives the settings panel the way a player does and checks what it shows, stores and triggers.
 * `PanelRig` builds the hub with its managers and an inactive panel with the buttons wired in; a
 * test sets configuration or stored values, calls `Open`, then raises clicks through `Tap`.
 * Results are read from button tints, the key-value store, the audio system, the local SDKs and
 * the list of opened addresses. Localisation and a store on disk are optional and chosen through
 * `PanelSetup`.
 */
#include "services/Settings/SettingManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "sdk/haptics/LocalHaptics.h"
#include "services/ABTesting/ABTestingManager.h"
#include "services/Ads/AdsManager.h"
#include "services/I18n/I18nManager.h"
#include "services/I18n/I18nResourcesManager.h"
#include "services/Sound/SoundManager.h"
#include "services/Vibration/VibrationManager.h"
#include "tests/services/Hub/ManagerScene.h"
#include "tests/support/TempDirectory.h"

using namespace Velquin::GameUtils;
using namespace Velquin::GameUtils::test;

namespace {

struct PanelSetup {
    // Held by shared pointer, so two rigs made from the same setup are given the same
    // configuration object.
    std::shared_ptr<VQConfig> config = OfferedConfig();
    // Localisation with the tables under this content root; none: no localisation manager.
    std::optional<std::filesystem::path> i18nContent;
    // The store's file; empty: in memory.
    std::filesystem::path storeFile;
};

// The hub with the settings panel (inactive, as authored), its sound, haptics, A/B and ads managers.
class PanelRig {
public:
    // The build callback may hold `setup` by reference because it runs while the scene is being
    // constructed, before this parameter goes away.
    explicit PanelRig(PanelSetup setup = {})
        : scene([&](ManagerScene& s) { Build(s, setup); }, setup.config) {
        // Takes the place of a real browser: it records the last argument, which is the address,
        // and reports success. Tests of opening failures remove it with an empty launcher.
        scene.engine.GetSystem<engine::Platform>().browser().SetLauncher(
            [this](const std::vector<std::string>& argv) {
                opened.push_back(argv.back());
                return true;
            });
    }

    // Raises the click event directly, with no pointer or hit test involved.
    void Tap(engine::Button* button) { button->onClick.Raise(); }
    // Opens the panel and runs the frame that gives it its step before the first frame.
    void Open() {
        settings->Show();
        scene.engine.Step(kDt);
    }
    // Reads the object's own flag, not that of its parents, so a button can count as shown while
    // the group or panel around it is hidden.
    static bool Shown(const engine::Component* c) { return c->gameObject()->activeSelf(); }
    static engine::Color Tint(const engine::Button* b) {
        // Needs an image on the button's own object, which `MakeButton` provides.
        return b->gameObject()->GetComponent<engine::Image>()->color;
    }
    // Finds the music player by name among the children of the sound manager. The result is null
    // when no child has that name or the child has no audio source, so use it once music has been
    // started.
    engine::AudioSource* Music() {
        engine::GameObject* player = nullptr;
        for (const auto& child : sound->gameObject()->children())
            if (child->name() == "AudioSourceMusics") player = child.get();
        return player ? player->GetComponent<engine::AudioSource>() : nullptr;
    }

    SettingManager* settings = nullptr;
    engine::Button *close = nullptr, *privacy = nullptr, *effect = nullptr, *music = nullptr,
                   *vibration = nullptr, *lang = nullptr, *version = nullptr;
    engine::GameObject* group = nullptr;
    engine::Text* versionText = nullptr;
    engine::Text* privacyMessage = nullptr;
    SoundManager* sound = nullptr;
    I18nManager* i18n = nullptr;
    std::vector<std::string> opened;
    // Last member for two reasons. Building it assigns the pointers above, which would otherwise
    // be reset to null afterwards. It is also destroyed first, so `opened` still exists for as
    // long as the engine holds the launcher that writes to it.
    ManagerScene scene;

private:
    engine::Button* MakeButton(ManagerScene& s, const char* name, engine::GameObject* parent) {
        engine::GameObject* object = s.engine.CreateGameObject(name, parent);
        auto* image = object->AddComponent<engine::Image>();
        auto* button = object->AddComponent<engine::Button>();
        // The same image that `Tint` reads, so a tint applied through the button's graphic is
        // visible to the tests.
        button->targetGraphic = image;
        return button;
    }
    void Build(ManagerScene& s, const PanelSetup& setup) {
        // Opened before any manager is added, so a manager that reads its switches at creation
        // gets the saved values.
        if (!setup.storeFile.empty()) s.engine.GetSystem<engine::PersistentStore>().Open(setup.storeFile);
        sound = s.Add<SoundManager>("Sound");
        s.Add<VibrationManager>("Vibration");
        s.Add<ABTestingManager>("ABTesting");
        s.Add<AdsManager>("Ads");
        if (setup.i18nContent) {
            // The root is set before the localisation manager exists, so its tables can be found
            // from the start. Without `i18nContent` this block is skipped and `i18n` stays null.
            s.engine.GetSystem<engine::ResourceStore>().SetContentRoot(*setup.i18nContent);
            i18n = s.Add<I18nManager>("I18n");
            i18n->i18NResourcesManager =
                s.Add<I18nResourcesManager>("I18nResources", true, i18n->gameObject());
        }
        // Added inactive, which puts off its creation step until the first `Show`. That leaves
        // time to assign the fields below; an active panel would wake up with its buttons still
        // unset.
        settings = s.Add<SettingManager>("Settings", false);
        engine::GameObject* panel = settings->gameObject();
        // Holds the three switches and the language button, the ones that depend on offered
        // features. Close, privacy and version sit directly on the panel and so remain when this
        // group is hidden.
        group = s.engine.CreateGameObject("Buttons", panel);
        effect = MakeButton(s, "SoundEffect", group);
        music = MakeButton(s, "SoundMusic", group);
        vibration = MakeButton(s, "Vibration", group);
        lang = MakeButton(s, "Lang", group);
        close = MakeButton(s, "Close", panel);
        privacy = MakeButton(s, "DataPrivacy", panel);
        version = MakeButton(s, "Version", panel);
        // Shares the object with the version button, so tapping the line of text is tapping that
        // button.
        versionText = version->gameObject()->AddComponent<engine::Text>();
        settings->bClose = close;
        settings->bDataPrivacy = privacy;
        settings->bSoundEffect = effect;
        settings->bSoundMusic = music;
        settings->bVibration = vibration;
        settings->bLang = lang;
        settings->panelBts = group;
        settings->tVersion = versionText;
        settings->bVersion = version;
        privacyMessage = s.engine.CreateGameObject("PrivacyMessage", panel)->AddComponent<engine::Text>();
        settings->tPrivacyMessage = privacyMessage;
    }
};

// A content root with a single (English) table, written into `folder`.
std::filesystem::path EnglishOnlyContent(const engine::test::TempDirectory& folder) {
    // The returned path points into `folder`, which must therefore outlive any rig that reads from
    // it.
    const std::filesystem::path& root = folder.Path();
    std::filesystem::create_directories(root / "I18n");
    // The stream is a temporary, closed at the end of this statement, so the table is complete on
    // disk before the path is returned.
    std::ofstream(root / "I18n" / "EN.json") << R"({"PLAY": "Play"})";
    return root;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // Line ends are dropped, a final line end adds no extra entry, and an empty text gives an
    // empty list.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class SettingTest : public ::testing::Test, public PanelRig {
protected:
    // Uses the shipped tables, which offer more than one language, and a store kept in memory, so
    // nothing carries over between tests.
    SettingTest() : PanelRig(PanelSetup{OfferedConfig(), ShippedContent(), {}}) {}
};

}  // namespace

TEST_F(SettingTest, TheHubFindsThePanelWhileItIsHiddenAndItWakesOnFirstShow) {
    EXPECT_EQ(scene.hub->settingManager().get(), settings);
    EXPECT_FALSE(settings->gameObject()->activeSelf());
    EXPECT_TRUE(versionText->text.empty()) << "its creation step waits for the first activation";
    Open();
    EXPECT_TRUE(settings->gameObject()->activeSelf());
    EXPECT_FALSE(versionText->text.empty());
}

TEST_F(SettingTest, TheVersionLineShowsTheApplicationAndServiceVersions) {
    Open();
    EXPECT_EQ(versionText->text, "v2.4.1  sdk1.35.0");
}

TEST(SettingManager, TheVersionLineEndsWithThePlayersSample) {
    auto config = OfferedConfig();
    config->ABSamples = {"Fast"};
    // Forcing the one listed sample takes chance out of the assignment, so the suffix is the same
    // on each run.
    config->ABForcedSample = "Fast";
    PanelRig rig(PanelSetup{config, std::nullopt, {}});
    rig.Open();
    EXPECT_EQ(rig.versionText->text, "v2.4.1  sdk1.35.0 (1-Fast)");
}

TEST(SettingManager, TogglesShowForTheOfferedFeaturesAndTheGroupHidesWhenNothingIsInIt) {
    struct Case {
        bool effect, music, vibration;
        bool severalLanguages;
        bool groupShown;
    };
    // In the first row the single English table hides the language button while the three switches
    // keep the group up. In the third, the language button alone is enough to keep it. The last
    // row leaves nothing to show, so the group goes too.
    const Case cases[] = {
        {true, true, true, false, true},
        {false, true, false, false, true},
        {false, false, false, true, true},
        {false, false, false, false, false},
    };
    // Made outside the loop so that the folder outlives the rigs reading from it; rows that need
    // it write the same file again.
    const engine::test::TempDirectory englishOnly{"vq-settings-en-only"};
    for (const Case& c : cases) {
        auto config = OfferedConfig();
        config->SoundEffect = c.effect;
        config->SoundMusic = c.music;
        config->Vibration = c.vibration;
        PanelRig rig(
            PanelSetup{config, c.severalLanguages ? ShippedContent() : EnglishOnlyContent(englishOnly), {}});
        rig.Open();
        const std::string label = std::to_string(c.effect) + std::to_string(c.music) +
                                  std::to_string(c.vibration) + std::to_string(c.severalLanguages);
        EXPECT_EQ(PanelRig::Shown(rig.effect), c.effect) << label;
        EXPECT_EQ(PanelRig::Shown(rig.music), c.music) << label;
        EXPECT_EQ(PanelRig::Shown(rig.vibration), c.vibration) << label;
        EXPECT_EQ(PanelRig::Shown(rig.lang), c.severalLanguages) << label;
        EXPECT_EQ(rig.group->activeSelf(), c.groupShown) << label;
    }
}

TEST_F(SettingTest, TheToggleTintsFollowTheStoredSwitches) {
    // With just one of the three switches off, a tint tied to the wrong switch shows up.
    scene.data->SetSoundMusic(false);
    Open();
    EXPECT_EQ(Tint(effect), SettingManager::COLOR_ON);
    EXPECT_EQ(Tint(music), SettingManager::COLOR_OFF);
    EXPECT_EQ(Tint(vibration), SettingManager::COLOR_ON);
}

TEST_F(SettingTest, TheSoundEffectToggleStoresTheSwitchAndRetints) {
    Open();
    Tap(effect);
    // The fallback of -1 differs from both stored values, so a key that was never written cannot
    // pass for "off".
    EXPECT_EQ(scene.store().GetInt("SOUNDEFFECT1", -1), 0);
    EXPECT_EQ(Tint(effect), SettingManager::COLOR_OFF);
    // The request is still made while muted, and the frame after it gives the sound a chance to
    // start, so silence here comes from the switch.
    sound->PlayEffect("Pop");
    scene.engine.Step(kDt);
    EXPECT_FALSE(scene.audio().IsPlaying("Pop")) << "effects are muted";
    Tap(effect);
    EXPECT_EQ(scene.store().GetInt("SOUNDEFFECT1", -1), 1);
    EXPECT_EQ(Tint(effect), SettingManager::COLOR_ON);
}

TEST_F(SettingTest, TheMusicTogglePausesAndResumesTheTrack) {
    sound->PlayMusic("MainTheme");
    Open();
    scene.Run(0.5f);
    ASSERT_TRUE(scene.audio().IsPlaying("MainTheme"));
    Tap(music);
    scene.engine.Step(kDt);
    EXPECT_FALSE(scene.audio().IsPlaying("MainTheme"));
    EXPECT_EQ(scene.store().GetInt("SOUNDMUSIC1", -1), 0);
    EXPECT_EQ(Tint(music), SettingManager::COLOR_OFF);
    // Read while paused. After another 0.5 s and one frame of playing, the position must be one
    // frame further on: a track that ran on silently would be about 0.5 s ahead, and one that
    // restarted would be close to zero.
    const double at = Music()->time();
    scene.Run(0.5f);
    Tap(music);
    scene.engine.Step(kDt);
    EXPECT_TRUE(scene.audio().IsPlaying("MainTheme"));
    EXPECT_NEAR(Music()->time(), at + kDt, 1e-3) << "resumed where it was";
}

TEST_F(SettingTest, TheHapticsToggleBuzzesOnlyWhenSwitchedOn) {
    Open();
    auto& haptics = scene.sdks().localHaptics();
    Tap(vibration);
    EXPECT_FALSE(scene.data->GetVibration());
    EXPECT_TRUE(haptics.played().empty());
    EXPECT_EQ(Tint(vibration), SettingManager::COLOR_OFF);
    scene.Run(0.1f);
    Tap(vibration);
    EXPECT_TRUE(scene.data->GetVibration());
    // The list holds a single entry after two taps, so switching off added none.
    EXPECT_EQ(haptics.played(), std::vector<sdk::HapticPreset>{sdk::HapticPreset::LightImpact});
    EXPECT_EQ(Tint(vibration), SettingManager::COLOR_ON);
}

TEST(SettingManager, SwitchesSetInThePanelSurviveARestart) {
    // Declared before both rigs, so the folder is still there when the second one opens the file.
    const engine::test::TempDirectory folder{"vq-settings-restart"};
    PanelSetup setup;
    setup.storeFile = folder.Path() / "settings-restart.db";
    {
        // The inner scope destroys this rig before the second is built, as the end of a run would,
        // so the switches can pass between them through the file.
        PanelRig first(setup);
        first.Open();
        first.Tap(first.music);
        first.Tap(first.vibration);
    }
    PanelRig second(setup);
    second.Open();
    EXPECT_FALSE(second.scene.data->GetSoundMusic());
    EXPECT_FALSE(second.scene.data->GetVibration());
    // Never tapped, so it must still be on: saving the other two may not disturb it.
    EXPECT_TRUE(second.scene.data->GetSoundEffect());
    EXPECT_EQ(PanelRig::Tint(second.music), SettingManager::COLOR_OFF);
    // Checks that the restored switch governs playback as well as the tint.
    second.sound->PlayMusic("MainTheme");
    second.scene.engine.Step(kDt);
    EXPECT_FALSE(second.scene.audio().IsPlaying("MainTheme"));
}

TEST_F(SettingTest, CloseHidesThePanelAndShowBringsItBack) {
    Open();
    Tap(close);
    EXPECT_FALSE(settings->gameObject()->activeSelf());
    settings->Show();
    EXPECT_TRUE(settings->gameObject()->activeSelf());
    Tap(close);
    EXPECT_FALSE(settings->gameObject()->activeSelf()) << "wired once, still wired";
}

TEST_F(SettingTest, ThePrivacyButtonOpensThePrivacyPageWithoutConsentRules) {
    scene.config->DataPrivacyUrl = "https://privacy.test/policy";
    Open();
    Tap(privacy);
    EXPECT_EQ(opened, std::vector<std::string>{"https://privacy.test/policy"});
}

TEST_F(SettingTest, ThePrivacyButtonOpensThePageShippedWithTheGameAsAFileAddress) {
    // A relative address names a page under the content root and has to be turned into an absolute
    // file address before opening.
    scene.config->DataPrivacyUrl = "GameUtils/Privacy/PrivacyPolicy.html";
    Open();
    EXPECT_FALSE(Shown(privacyMessage));
    Tap(privacy);
    const std::filesystem::path page =
        std::filesystem::canonical(ShippedContent() / "GameUtils" / "Privacy" / "PrivacyPolicy.html");
    EXPECT_EQ(opened, std::vector<std::string>{"file://" + page.string()});
    EXPECT_FALSE(Shown(privacyMessage));
}

TEST_F(SettingTest, WhenNothingCanBeOpenedThePanelSaysSoAndWhereThePolicyCanBeRead) {
    struct Case {
        const char* address;
        bool opener;           // whether an opener program is found
        const char* readItAt;  // "" when the message names no place
    };
    // Kept in a named variable because the first row stores a pointer to its characters.
    const std::string page =
        std::filesystem::canonical(ShippedContent() / "GameUtils" / "Privacy" / "PrivacyPolicy.html")
            .string();
    // The first three rows name a page that could be read, but no opener is found, so the message
    // must give its place. The other four have a working opener and an address that is refused: a
    // missing file, a path that climbs out of the content root, a script address and an empty one.
    // For those the message names no place.
    for (const Case& c : {
             Case{"GameUtils/Privacy/PrivacyPolicy.html", false, page.c_str()},
             Case{"https://privacy.test/policy", false, "https://privacy.test/policy"},
             // A slash as the 41st character: the line breaks at the slash before it.
             Case{"https://privacy.example/aaaaaaaaaaaaaaaa/policy.html", false,
                  "https://privacy.example/aaaaaaaaaaaaaaaa/policy.html"},
             Case{"GameUtils/Privacy/Missing.html", true, ""},
             Case{"../VQConfigData.html", true, ""},
             Case{"javascript:alert(1)", true, ""},
             Case{"", true, ""},
         }) {
        scene.config->DataPrivacyUrl = c.address;
        engine::BrowserOpener& browser = scene.engine.GetSystem<engine::Platform>().browser();
        // Removes the recording launcher, so the opener program set next is really tried.
        browser.SetLauncher({});
        // "true" is the Unix command that exits with success and opens nothing; the other path
        // does not exist, so starting it fails.
        browser.SetOpenerProgram(c.opener ? "true" : "/nonexistent/velquin-opener");
        Open();
        Tap(privacy);
        ASSERT_TRUE(Shown(privacyMessage)) << c.address;
        const std::vector<std::string> lines = Lines(privacyMessage->text);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], "The privacy policy could not be opened.") << c.address;
        if (*c.readItAt) {
            // At least the sentence, the heading and one line of address.
            ASSERT_GE(lines.size(), 3u) << privacyMessage->text;
            EXPECT_EQ(lines[1], "You can read it here:");
            std::string place;
            // The pieces joined together must equal the address exactly, so a break neither adds
            // nor drops a character. For the address with sixteen a's, the slash after them is
            // character 41; breaking there would make the line too long, so the break comes after
            // character 24, leaving lines of 24 and 28.
            for (size_t i = 2; i < lines.size(); ++i) {
                place += lines[i];
                EXPECT_LE(lines[i].size(), 40u) << "a long path is broken after a slash to fit the panel";
            }
            EXPECT_EQ(place, c.readItAt);
        } else {
            EXPECT_EQ(lines.size(), 1u) << privacyMessage->text;
        }
        // All rows share this panel, so it is closed before the next one. `Shown` looks at the
        // message's own flag, which means that hiding the panel around it is not enough: the
        // message itself has to be hidden.
        Tap(close);
        EXPECT_FALSE(Shown(privacyMessage)) << "closing the panel takes the message away";
    }
}

TEST_F(SettingTest, AnOpenerThatGivesUpLaterBringsTheMessageOnTheFrameItIsSeen) {
    scene.config->DataPrivacyUrl = "https://privacy.test/policy";
    engine::BrowserOpener& browser = scene.engine.GetSystem<engine::Platform>().browser();
    browser.SetLauncher({});
    // "false" is the Unix command that starts normally and then exits with failure, so the failure
    // is known only after the tap has returned.
    browser.SetOpenerProgram("false");
    Open();
    Tap(privacy);
    EXPECT_FALSE(Shown(privacyMessage)) << "the opener started";
    // The process ends in real time, not game time, hence the short sleep beside each frame. The
    // bound of 2000 rounds makes an opener that never ends fail the test instead of hanging it. No
    // frame runs after the loop, so the message must come in the very frame that sees the process
    // end.
    for (int frame = 0; frame < 2000 && browser.RunningCount() > 0; ++frame) {
        scene.engine.Step(kDt);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(Shown(privacyMessage));
    EXPECT_EQ(privacyMessage->text,
              "The privacy policy could not be opened.\nYou can read it here:\nhttps://privacy.test/policy");
}

TEST_F(SettingTest, TheLanguageButtonShowsTheFlagAndSwitchesToTheNextLanguage) {
    Open();
    ASSERT_TRUE(Shown(lang));
    // The flag is the button's own image, changed in place, so this pointer stays good across both
    // switches.
    auto* flag = lang->gameObject()->GetComponent<engine::Image>();
    EXPECT_EQ(flag->sprite, "Sprites/I18n/EN");
    Tap(lang);
    EXPECT_EQ(scene.data->GetLanguage(), "FR");
    EXPECT_EQ(flag->sprite, "Sprites/I18n/FR");
    // The second tap wraps round from FR to EN.
    Tap(lang);
    EXPECT_EQ(scene.data->GetLanguage(), "EN");
    EXPECT_EQ(flag->sprite, "Sprites/I18n/EN");
}

TEST(SettingManager, TwoQuickTapsOnTheVersionLineOpenTheMediationDebugger) {
    struct Case {
        float gap;
        int opened;
    };
    // The limit lies between 0.26 s and 0.36 s, and two taps with no time between them count as a
    // pair too.
    for (const Case c : {Case{0.26f, 1}, Case{0.36f, 0}, Case{0.0f, 1}}) {
        PanelRig rig;
        rig.Open();
        // Moves the first tap well away from the start, so that the gap to the second tap is what
        // decides.
        rig.scene.Run(1.0f);
        rig.Tap(rig.version);
        rig.scene.Run(c.gap);
        rig.Tap(rig.version);
        EXPECT_EQ(rig.scene.sdks().localAdMediation().mediationDebuggerOpened(), c.opened) << c.gap;
    }
}

TEST(SettingManager, ASingleTapRightAfterStartOpensNothing) {
    PanelRig rig;
    rig.Open();
    // Comes just after the start on purpose: an initial "last tap" time of zero could make this
    // lone tap look like the second of a quick pair.
    rig.Tap(rig.version);
    EXPECT_EQ(rig.scene.sdks().localAdMediation().mediationDebuggerOpened(), 0);
}
