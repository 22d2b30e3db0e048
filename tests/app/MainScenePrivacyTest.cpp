/*
 * Checks what the privacy button on the settings panel does when the policy page can be opened and
 * when it cannot. The fixture opens the panel by a tap, and each test then replaces a part of the
 * platform's browser opener before tapping the button, so no real browser starts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "game/Menus/MenuHome.h"
#include "services/Hub/VQManager.h"
#include "services/Settings/SettingManager.h"
#include "tests/app/MainScenePlay.h"

using namespace Velquin;

namespace {

// The shipped main scene's settings panel, opened from the home screen's settings button.
class MainScenePrivacy : public velquin::test::MainScenePlay {
protected:
    MainScenePrivacy() {
        panel = GameUtils::VQManager::instance->settingManager().get();
        Tap(Centre(*engine.FindObjectOfType<MenuHome>()->bSetting));
        Frames(2);
    }
    engine::BrowserOpener& browser() { return engine.GetSystem<engine::Platform>().browser(); }
    bool MessageShown() const { return panel->tPrivacyMessage->gameObject()->activeInHierarchy(); }
    // canonical resolves links and throws when the page does not exist, so a missing page fails
    // the test too.
    static std::filesystem::path ShippedPage() {
        return std::filesystem::canonical(engine::ResourceStore::FindDefaultContentRoot() / "GameUtils" /
                                          "Privacy" / "PrivacyPolicy.html");
    }

    GameUtils::SettingManager* panel = nullptr;
};

}  // namespace

TEST_F(MainScenePrivacy, ThePrivacyButtonOpensThePolicyShippedWithTheGame) {
    ASSERT_TRUE(panel && panel->gameObject()->activeInHierarchy()) << "the settings panel is open";
    std::vector<std::vector<std::string>> opened;
    // Stands in for starting a process: it records the command line and reports success, so the
    // panel has no reason to show its message.
    browser().SetLauncher([&](const std::vector<std::string>& argv) {
        opened.push_back(argv);
        return true;
    });
    Tap(Centre(*panel->bDataPrivacy));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (std::vector<std::string>{"xdg-open", "file://" + ShippedPage().string()}));
    EXPECT_FALSE(MessageShown());
    ExpectNoError();
}

TEST_F(MainScenePrivacy, WithNoWayToOpenItThePanelSaysWhereThePolicyLies) {
    browser().SetOpenerProgram("/nonexistent/velquin-opener");
    Tap(Centre(*panel->bDataPrivacy));
    ASSERT_TRUE(MessageShown());
    std::string text = panel->tPrivacyMessage->text;
    const std::string intro = "The privacy policy could not be opened.\nYou can read it here:\n";
    // Must hold before the path is cut out below, since that offset depends on the intro's length.
    ASSERT_EQ(text.substr(0, intro.size()), intro) << text;
    std::erase(text, '\n');
    // Erasing the line breaks also removed the two inside the intro, so its 62 characters became
    // 60 and the path starts there.
    EXPECT_EQ(text.substr(intro.size() - 2), ShippedPage().string()) << "the path, broken over lines";

    Tap(Centre(*panel->bClose));
    EXPECT_FALSE(panel->gameObject()->activeInHierarchy());
    Tap(Centre(*engine.FindObjectOfType<MenuHome>()->bSetting));
    Frames(2);
    EXPECT_FALSE(MessageShown()) << "the message went with the panel";
}
