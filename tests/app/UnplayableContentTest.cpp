#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "combat/Equipment/EquipmentSlot.h"
#include "combat/Player/Player.h"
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

// An overlay whose first map has its enemy switched off.
struct FirstMapWithoutEnemy {
    FirstMapWithoutEnemy() {
        nlohmann::json map = nlohmann::json::parse(std::ifstream(kContent / "Maps/Map0.json"));
        if (!SwitchOff(map, "Raptor")) ADD_FAILURE() << "the first map's enemy is called Raptor";
        fs::create_directories(overlay.Path() / "Maps");
        std::ofstream(overlay.Path() / "Maps/Map0.json") << map.dump(1);
    }
    static bool SwitchOff(nlohmann::json& object, const std::string& name) {
        if (!object.contains("children")) return false;
        for (auto& child : object["children"]) {
            if (child.value("name", "") == name) {
                child["active"] = false;
                return true;
            }
            if (SwitchOff(child, name)) return true;
        }
        return false;
    }
    engine::test::TempDirectory overlay;
};

class UnplayableMap : public FirstMapWithoutEnemy, public apptest::MainScenePlay {
protected:
    UnplayableMap() : MainScenePlay(overlay.Path()) {}
};

}  // namespace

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
    Tap(Centre(*game->menuHome->bPlay));
    Frames(5);
    EXPECT_EQ(game->state(), Game::States::Home);
}

// Without any map the executable says which file is missing and what that leaves, and still runs.
TEST(Executable, WithoutAnyMapItSaysSoAndNoFightCanStart) {
    engine::test::TempDirectory content, data;
    for (const auto& entry : fs::directory_iterator(kContent))
        if (entry.path().filename() != "Maps")
            fs::create_directory_symlink(entry.path(), content.Path() / entry.path().filename());
    std::string out;
    EXPECT_EQ(apptest::RunVelquin("--headless --frames 30 --dt 0.02 --content " + content.Path().string() +
                                      " --data-dir " + data.Path().string(),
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
