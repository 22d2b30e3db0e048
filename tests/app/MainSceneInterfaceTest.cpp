// The shipped main scene's interface as a player meets it with a finger: the sounds its buttons,
// bubbles, rewards and sliding boards make, the switches' written states, and every game label in
// the language picked on the settings panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "combat/Equipment/EquipmentSlot.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/Menus/MenuHome.h"
#include "game/Menus/MenuLose.h"
#include "game/Results/ResultsScreen.h"
#include "game/Tutorial/Tutorial.h"
#include "merge/Audio/GameSounds.h"
#include "merge/Data/SO_MergeDatas.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Objects/BaseBubble.h"
#include "services/Hub/VQManager.h"
#include "services/I18n/I18nElement.h"
#include "services/I18n/I18nManager.h"
#include "services/Settings/SettingManager.h"
#include "services/Settings/SwitchStateLabel.h"
#include "tests/app/MainScenePlay.h"

using namespace Velquin;
using GameUtils::SettingManager;
using GameUtils::SwitchStateLabel;

namespace {

// Drives the interface by taps and reads the outcome in two places: the clip names recorded by the
// silent audio backend, and the text of labels found by their path in the scene.
class MainSceneInterface : public velquin::test::MainScenePlay {
protected:
    engine::SilentAudioBackend& audio() { return *engine.GetSystem<engine::AudioSystem>().silentBackend(); }
    // Counts the starts of a clip since launch. The record is never cleared here, so a test
    // compares with a known total or with a count it took just before the action.
    size_t Started(const char* clip) {
        const auto& names = audio().started();
        return static_cast<size_t>(std::count(names.begin(), names.end(), clip));
    }
    SettingManager& Settings() { return *VQBehaviour::VQMANAGER->settingManager(); }
    // A null button fails the test but only leaves this helper; the test itself goes on. The three
    // extra frames let the tap's effects, such as a panel opening, take place before the caller
    // looks.
    void TapButton(const engine::Component* button) {
        ASSERT_NE(button, nullptr);
        Tap(Centre(*button));
        Frames(3);
    }
    void OpenSettings() { TapButton(game->menuHome->bSetting.get()); }
    void CloseSettings() { TapButton(Settings().bClose.get()); }
    // A missing label gives a readable placeholder instead of a crash, so the failed comparison
    // shows what was wrong.
    std::string StateOf(const engine::Ref<engine::Button>& button) {
        const auto* state = button->gameObject()->GetComponentInChildren<SwitchStateLabel>(true);
        return state && state->tState ? state->tState->text : "(no state)";
    }
    // The text of the label at `path` under the game's canvas.
    std::string Label(const std::string& path) {
        const engine::GameObject* object = Object(path);
        const engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "(no label " + path + ")";
    }
    // Walks down one name at a time from the game object: "MenuHome/Play/Label" is searched as
    // Canvas, MenuHome, Play, Label. A name that is not found makes the result null. Among
    // siblings of the same name the last one wins, as the search does not stop at the first match.
    engine::GameObject* Object(const std::string& path) {
        engine::GameObject* object = game->gameObject();
        size_t start = 0;
        const std::string full = "Canvas/" + path;
        while (object && start < full.size()) {
            // The last name has no slash after it: find gives npos, which min cuts to the path's
            // length. The next start then lies beyond the end and stops the loop.
            const size_t end = std::min(full.find('/', start), full.size());
            engine::GameObject* next = nullptr;
            for (const auto& child : object->children())
                if (child->name() == full.substr(start, end - start)) next = child.get();
            object = next;
            start = end + 1;
        }
        return object;
    }
};

}  // namespace

TEST_F(MainSceneInterface, ButtonsClickPanelsAndBoardsWhooshBubblesPopAndRewardsSound) {
    ASSERT_TRUE(game && game->menuHome);
    OpenSettings();
    ASSERT_TRUE(Settings().gameObject()->activeSelf());
    EXPECT_EQ(Started(GameSounds::kClick), 1u) << "the settings button clicks";
    EXPECT_EQ(Started(GameSounds::kWhoosh), 1u) << "and its panel slides in";

    // The sound switch silences the interface too.
    TapButton(Settings().bSoundEffect.get());
    // Taken after the tap on the switch, so it does not matter here whether that tap itself made a
    // click.
    const size_t clicks = Started(GameSounds::kClick);
    CloseSettings();
    OpenSettings();
    EXPECT_EQ(Started(GameSounds::kClick), clicks) << "no click while sound is off";
    EXPECT_EQ(Started(GameSounds::kWhoosh), 1u);
    TapButton(Settings().bSoundEffect.get());
    CloseSettings();
    // Two taps came since the count was taken, the switch and the close button, yet one click is
    // expected: the tap that turns the sound on is still silent.
    EXPECT_EQ(Started(GameSounds::kClick), clicks + 1) << "the close button clicks again";

    // A bubble comes onto the board with a pop, and pops into its item with another.
    auto* bubble =
        dynamic_cast<BaseBubble*>(SO_MergeDatas::CreateBubbleObject(engine, MergeFamily::Resource, 1));
    // Null both when no bubble was created and when the object is of another class.
    ASSERT_NE(bubble, nullptr);
    ASSERT_TRUE(game->mainMergeGrid->Add(bubble));
    Frames(3);
    EXPECT_EQ(Started(GameSounds::kPop), 1u);
    bubble->_PopBubble();
    Frames(2);
    EXPECT_EQ(Started(GameSounds::kPop), 2u);

    // Into the fight: the first item worn, play pressed; the boards slide away.
    const engine::Transform* item = Tutorial::Instance ? Tutorial::Instance->woodResource.get() : nullptr;
    ASSERT_NE(item, nullptr);
    Drag(OnScreen(*item), OnScreen(*game->handSlot->transform()));
    Frames(5);
    // Panels and boards share this clip, so the slide into the fight is measured against the count
    // just before play is pressed.
    const size_t whooshes = Started(GameSounds::kWhoosh);
    TapButton(game->menuHome->bPlay.get());
    Frames(5);
    ASSERT_EQ(game->state(), Game::States::Playing);
    // Several boards leave the screen, but they must be heard as one whoosh.
    EXPECT_EQ(Started(GameSounds::kWhoosh), whooshes + 1);

    // The results put their rewards onto the board: heard once for the three.
    EXPECT_EQ(Started(GameSounds::kReward), 0u);
    game->Win();
    // 120 frames are 2.4 s, time for the results to appear and hand out their rewards.
    Frames(120);
    ASSERT_TRUE(game->resultsScreen->gameObject()->activeInHierarchy());
    EXPECT_EQ(Started(GameSounds::kReward), 1u);
    ExpectNoError();
}

TEST_F(MainSceneInterface, TheSettingsSwitchesSayTheirStateAndEveryGameLabelFollowsTheLanguage) {
    ASSERT_TRUE(game && game->menuHome);
    GameUtils::I18nManager& i18n = *VQBehaviour::VQMANAGER->i18nManager();
    // The first text of each pair below is English, so the test is only meaningful when the launch
    // starts in that language.
    ASSERT_EQ(i18n.GetLanguage(), "EN");
    OpenSettings();
    EXPECT_EQ(StateOf(Settings().bSoundEffect), "On");
    // Music goes off while sound stays on, so both words of a state are covered here and again
    // after the language change. The vibration check shows that one switch leaves the others
    // alone.
    TapButton(Settings().bSoundMusic.get());
    EXPECT_EQ(StateOf(Settings().bSoundMusic), "Off");
    EXPECT_EQ(StateOf(Settings().bVibration), "On");

    // Maps a label's path under the canvas to its English and French texts. A new fixed label on
    // these screens belongs here with both.
    const std::map<std::string, std::pair<std::string, std::string>> labels = {
        {"MenuHome/Play/Label", {"Play", "Jouer"}},
        {"MenuHome/AttackSkillCaption/Label", {"Attack", "Attaque"}},
        {"MenuHome/SupportSkillCaption/Label", {"Support", "Soutien"}},
        {"MenuHome/StatsPanel/HP/Name", {"HP", "PV"}},
        {"MenuHome/StatsPanel/ATK/Name", {"ATK", "ATQ"}},
        {"MenuHome/StatsPanel/DEF/Name", {"DEF", "DÉF"}},
        {"MenuHome/StatsPanel/SPD/Name", {"SPD", "VIT"}},
        {"MenuHome/UnlockType/Label", {"Bring this tier to unlock", "Apporte ce rang pour débloquer"}},
        {"MenuGame/PlayerHPBar/Who", {"You", "Toi"}},
        {"MenuGame/EnemyHPBar/Who", {"Enemy", "Ennemi"}},
        {"ResultsScreen/Header/Label", {"Results", "Résultats"}},
        {"ResultsScreen/Body/Title", {"Rewards", "Récompenses"}},
        {"ResultsScreen/Body/Subtitle", {"added to your board", "ajoutées à ton plateau"}},
        {"ResultsScreen/Body/Claim/Label", {"Claim (ad)", "Récupérer (pub)"}},
        {"ResultsScreen/Body/NoThanks/Label", {"No, thanks", "Non merci"}},
        {"MenuWin/Ribbon/Label", {"Victory!", "Victoire !"}},
        {"MenuLose/Ribbon/Label", {"Defeat", "Défaite"}},
    };
    // English is compared only for home labels on screen at this point. The unlock caption is
    // hidden for the first type, and the other screens have not been shown yet.
    for (const auto& [path, texts] : labels)
        if (path.starts_with("MenuHome/") && Object(path)->activeInHierarchy()) {
            EXPECT_EQ(Label(path), texts.first) << path;
        }

    // One tap moves from English to French.
    TapButton(Settings().bLang.get());
    ASSERT_EQ(i18n.GetLanguage(), "FR");
    EXPECT_EQ(StateOf(Settings().bSoundEffect), "Oui") << "the states follow the language";
    EXPECT_EQ(StateOf(Settings().bSoundMusic), "Non");
    CloseSettings();
    // Shown while the dinosaur's type is locked; it translates itself as it first shows.
    Object("MenuHome/UnlockType")->SetActive(true);
    Frames(1);
    // The fight, the results and the defeat menu are brought up in turn, without playing, so that
    // their labels have been shown before the French texts are compared. The defeat menu is
    // displayed directly, although the game was won.
    game->SetState(Game::States::Playing);
    Frames(2);
    game->Win();
    Frames(120);
    game->menuLose->Display();
    Frames(1);
    for (const auto& [path, texts] : labels) EXPECT_EQ(Label(path), texts.second) << path;
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test: the rest of the sentence may vary with the rewards.
    EXPECT_EQ(game->resultsScreen->tRewarded->text.rfind("Gagne ", 0), 0u)
        << game->resultsScreen->tRewarded->text;
}

TEST_F(MainSceneInterface, EveryWordOnTheGameScreensGoesThroughTheTranslations) {
    // Labels the code writes itself (numbers, and captions it translates as it writes them), and the
    // settings button's pause sign.
    const std::vector<std::string> written = {"RewardsWaiting/Backdrop/Text", "Bonus/Caption",
                                              "Settings/Label"};
    // Covers the texts under the game object, beyond those listed in the language test, so a newly
    // added label is checked without being named here.
    for (const engine::Text* text : game->gameObject()->GetComponentsInChildren<engine::Text>(true)) {
        // Only texts with a letter need translating: "12/30" is skipped, "HP" is not. The cast is
        // needed because isalpha is undefined for negative char values, which the bytes of
        // accented letters can be.
        const bool hasLetters = std::any_of(text->text.begin(), text->text.end(), [](char c) {
            return std::isalpha(static_cast<unsigned char>(c));
        });
        if (!hasLetters) continue;
        const engine::GameObject* object = text->gameObject();
        // Joins up to three names, grandparent first, which is enough to match the exceptions
        // above by their ending. An object without a grandparent is known by its own name alone.
        const std::string path =
            object->parent()->parent()
                ? object->parent()->parent()->name() + "/" + object->parent()->name() + "/" + object->name()
                : object->name();
        if (std::any_of(written.begin(), written.end(),
                        [&](const std::string& w) { return path.ends_with(w); }))
            continue;
        // Checks that the translating component sits on the label's own object, not that its
        // translation exists.
        EXPECT_NE(object->GetComponent<GameUtils::I18nElement>(), nullptr)
            << path << " \"" << text->text << "\"";
    }
}
