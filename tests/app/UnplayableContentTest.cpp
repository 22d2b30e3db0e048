/*
 * Plays the game on a first map that has no usable enemy, on one whose enemy is as weak as its
 * field allows, and on content with no maps at all. The first two fixtures write a changed copy of
 * Map0.json into a temporary overlay and then start the main scene over it, so the file has to be
 * complete before the scene half of the fixture is built. The last case runs the executable on a
 * content root of links instead and reads its output. The in-process tests go through the same
 * steps as a player: drag the first item to the hand slot, then press play.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "combat/Enemy/EnemyBehaviour.h"
#include "combat/Equipment/EquipmentSlot.h"
#include "combat/Map/Map.h"
#include "combat/Player/Player.h"
#include "combat/Skills/SkillBase.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "game/Game.h"
#include "game/Menus/MenuHome.h"
#include "game/Tutorial/Tutorial.h"
#include "tests/app/MainScenePlay.h"
#include "tests/app/RunVelquin.h"
#include "tests/support/TempDirectory.h"

using namespace Velquin;
namespace fs = std::filesystem;

namespace {

const fs::path kContent = fs::path(VQ_SOURCE_DIR) / "content/Resources";

// An overlay holding the first map with its enemy, the object called Raptor, changed by `change`.
struct FirstMapOverlay {
    // Runs wholly during construction, so `change` sees the parsed enemy object and its edits are
    // on disk when the next base class starts.
    template <class Change>
    explicit FirstMapOverlay(Change change) {
        // A missing or malformed file makes parse throw, so the fixture never goes on with an
        // empty document.
        nlohmann::json map = nlohmann::json::parse(std::ifstream(kContent / "Maps/Map0.json"));
        nlohmann::json* enemy = Find(map, "Raptor");
        if (!enemy) {
            // A constructor cannot use the ASSERT macros, which return from the function, so the
            // failure is recorded by hand. The early return leaves the overlay without a
            // Maps/Map0.json.
            ADD_FAILURE() << "the first map's enemy is called Raptor";
            return;
        }
        change(*enemy);
        // An ofstream creates the file but not its directory, so Maps has to exist first.
        fs::create_directories(overlay.Path() / "Maps");
        // The temporary stream closes at the end of this statement, which flushes the file before
        // anything loads it.
        std::ofstream(overlay.Path() / "Maps/Map0.json") << map.dump(1);
    }
    // Searches depth first and gives a pointer into the caller's document, so edits through it
    // change what is later dumped. The name of `object` itself is not compared; null means that no
    // descendant has the name.
    static nlohmann::json* Find(nlohmann::json& object, const std::string& name) {
        // Without this check, operator[] would add a null "children" to each leaf visited, and
        // those would end up in the written map.
        if (!object.contains("children")) return nullptr;
        for (auto& child : object["children"]) {
            if (child.value("name", "") == name) return &child;
            if (nlohmann::json* found = Find(child, name)) return found;
        }
        return nullptr;
    }
    // Belongs to the first base class, so it is built before MainScenePlay and destroyed after it.
    engine::test::TempDirectory overlay;
};

// Base classes are built in the order listed here, whatever the initializer list says.
// FirstMapOverlay has to stay first, or MainScenePlay would be handed the path of a directory not
// yet made.
class UnplayableMap : public FirstMapOverlay, public velquin::test::MainScenePlay {
protected:
    // The enemy stays in the file but is switched off; the map looks only at active children, so
    // it counts as having none.
    UnplayableMap()
        : FirstMapOverlay([](nlohmann::json& enemy) { enemy["active"] = false; }),
          MainScenePlay(overlay.Path()) {}
};

// The first map's enemy at the lowest health a level its field allows.
class WeakestFirstEnemy : public FirstMapOverlay, public velquin::test::MainScenePlay {
protected:
    WeakestFirstEnemy()
        : FirstMapOverlay([](nlohmann::json& enemy) {
              // Iterating by reference writes the value into the document itself; a copy would
              // leave the map unchanged.
              for (auto& c : enemy["components"])
                  if (c["type"] == "EnemyBehaviour") c["fields"]["addedMaxHealthPerLevel"] = -5;
          }),
          MainScenePlay(overlay.Path()) {}
};

}  // namespace

// Follows one refusal upwards: the Map component rejects its field, ResourcesManager then has no
// map for level 1, and Game keeps the play button off. Each stage logs its own error.
TEST_F(UnplayableMap, AMapWithoutItsEnemyIsRefusedAndThePlayButtonStaysOffWithTheReason) {
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error,
                     "Maps/Map0.json: component Map: field enemy: no EnemyBehaviour on the map's object or "
                     "its active children (a fight needs an enemy) (object Map0)"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "ResourcesManager: level 1 has no map: Maps/Map0.json could not be loaded"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Game: level 1 has no map with an enemy; the play button stays off"));
    EXPECT_EQ(game->map(), nullptr);

    // The first-launch item dragged into the hand slot gives its skill, but no fight opens.
    Tutorial* tutorial = Tutorial::Instance.get();
    ASSERT_TRUE(tutorial && tutorial->woodResource);
    Drag(OnScreen(*tutorial->woodResource), OnScreen(*game->handSlot->transform()));
    Player* player = VQBehaviour::PLAYER.get();
    ASSERT_TRUE(player);
    EXPECT_NE(player->currentAttackSkill(), nullptr) << "the piece is worn";
    EXPECT_FALSE(game->menuHome->bPlay->interactable);
    // Pressed although it is off, with some frames after it, so a fight that opened late would
    // show in the state.
    Tap(Centre(*game->menuHome->bPlay));
    Frames(5);
    EXPECT_EQ(game->state(), Game::States::Home);
}

// Without any map the executable says which file is missing and what that leaves, and still runs.
TEST(Executable, WithoutAnyMapItSaysSoAndNoFightCanStart) {
    engine::test::TempDirectory content, data;
    // Links all the content but Maps, so the missing maps are the only difference from the shipped
    // content. On POSIX a directory symlink is an ordinary one, so plain files link as well.
    for (const auto& entry : fs::directory_iterator(kContent))
        if (entry.path().filename() != "Maps")
            fs::create_directory_symlink(entry.path(), content.Path() / entry.path().filename());
    std::string out;
    EXPECT_EQ(velquin::test::RunVelquin("--headless --frames 30 --dt 0.02 --content " +
                                            content.Path().string() + " --data-dir " + data.Path().string(),
                                        &out),
              0)
        << out;
    EXPECT_NE(
        out.find("[error] Maps/Map0.json: not found; numberMaps counts Map0, Map1, ... under Maps/ and is 0, "
                 "so no level has a fight"),
        std::string::npos)
        << out;
    EXPECT_NE(out.find("[error] Game: level 1 has no map with an enemy; the play button stays off"),
              std::string::npos)
        << out;
}

// The lowest enemy health a level allowed still outlasts the first hit of a new dinosaur wearing the
// first-launch piece, so no first fight is over at the first blow.
TEST_F(WeakestFirstEnemy, TheFirstLevelsEnemyOutlastsTheFirstHitOfTheFirstLaunchPiece) {
    ASSERT_NE(game, nullptr);
    ExpectNoError();
    Tutorial* tutorial = Tutorial::Instance.get();
    ASSERT_TRUE(tutorial && tutorial->woodResource);
    Drag(OnScreen(*tutorial->woodResource), OnScreen(*game->handSlot->transform()));
    ASSERT_TRUE(game->menuHome->bPlay->interactable);
    Tap(Centre(*game->menuHome->bPlay));
    ASSERT_EQ(game->state(), Game::States::Playing);
    Player* player = VQBehaviour::PLAYER.get();
    // Without a map this is null, and the assertion below stops the test before it is used.
    EnemyBehaviour* enemy = game->map() ? game->map()->enemy.get() : nullptr;
    ASSERT_TRUE(player && enemy && player->currentAttackSkill());
    EXPECT_EQ(enemy->maxHealthPoint(), 10);
    // The hit is dealt directly with the worn skill's power, so the result does not hang on the
    // timing of attacks in the fight.
    enemy->TakeDamage(player->currentAttackSkill()->skillPower, player, false, 0.0f);
    EXPECT_FALSE(enemy->isDead()) << "left with " << enemy->currentHealthPoint();
}
