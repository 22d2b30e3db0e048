/*
 * Checks that what the game hands out leads to everything a player can wear or fight with. The
 * first test works on the catalogue alone: it expands the given families along their next-family
 * links, then collects the skills of the equipment that the reached families carry. The
 * parameterized test checks single links in play, putting two top-tier items on the main board and
 * letting the bot run until an item of the next family shows up on either board.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "app/velquin/AutoplayBot.h"
#include "app/velquin/FightLog.h"
#include "app/velquin/FrontEndInput.h"
#include "combat/Equipment/Equipment.h"
#include "combat/Equipment/EquipmentSkillGiver.h"
#include "combat/Equipment/EquipmentType.h"
#include "combat/Equipment/MergeableResource.h"
#include "combat/Skills/SkillBase.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/EventSystem.h"
#include "game/Game.h"
#include "merge/Data/SO_MergeDatas.h"
#include "merge/Data/SO_MergeFamily.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Objects/MergeGridObject.h"
#include "tests/app/velquin/BotOnMainScene.h"

using namespace Velquin;

namespace {

// The families the game itself puts on the board: the first-launch item, bubbles and the results'
// rewards are Resource, or Attack and Defense in the "ResourceFamilies" sample.
const std::set<MergeFamily> kGiven = {MergeFamily::Resource, MergeFamily::Attack, MergeFamily::Defense};

// Families an item can become from the given ones: a family that goes on after its top tier
// leads to its next one.
std::set<MergeFamily> Reachable(const SO_MergeDatas& catalogue) {
    // The set grows to a fixed point, so the catalogue's order does not matter: a family listed
    // before the one that leads to it is picked up on a later pass. Since a set takes each family
    // once, even links that form a circle end the loop.
    std::set<MergeFamily> reached = kGiven;
    for (bool grew = true; grew;) {
        grew = false;
        // The insert stands left of the "or" so that it runs even when this pass has already grown
        // the set; the other way round, short-circuiting would skip it.
        for (const auto& family : catalogue.listMergeFamillies)
            if (family && reached.contains(family->mergeFamilyType) && family->hasNextFamily)
                grew = reached.insert(family->nextFamily).second || grew;
    }
    return reached;
}

std::string SkillName(const SkillBase& skill) {
    const std::string icon = skill.skillIcon ? skill.skillIcon->path() : "";
    // The skill is known by its icon: six characters, the length of "/Skill", are skipped, so a
    // path ending in "/SkillBite" gives "Bite". Without that marker the whole path is returned,
    // and without an icon an empty string.
    const size_t at = icon.rfind("/Skill");
    return at == std::string::npos ? icon : icon.substr(at + 6);
}

TEST(FamilyRoads, EveryWearableFamilyAndEverySkillIsReachedFromWhatTheGameGives) {
    engine::LogCapture quiet;
    engine::Engine engine;
    engine.GetSystem<engine::ResourceStore>().SetContentRoot(engine::ResourceStore::FindDefaultContentRoot());
    const auto catalogue = SO_MergeDatas::Instance(engine);
    ASSERT_TRUE(catalogue);
    const std::set<MergeFamily> reached = Reachable(*catalogue);

    std::set<std::string> skills;
    std::set<std::string> wornBy;
    for (const auto& family : catalogue->listMergeFamillies) {
        // A null entry ends the test here, although Reachable has already stepped over it.
        ASSERT_TRUE(family);
        bool wearable = false;
        for (const MergeTemplate& tier : family->listPrefabTier) {
            const auto* resource = MergeTemplates::Find<MergeableResource>(tier);
            if (!resource) continue;
            // Set before the reachability check, so that a wearable family no road leads to still
            // fails below, while its skills are not counted.
            wearable = true;
            if (!reached.contains(family->mergeFamilyType)) continue;
            for (const MergeTemplate& piece : resource->equipmentPrefabs) {
                const auto* giver = MergeTemplates::Find<EquipmentSkillGiver>(piece);
                if (!giver) continue;
                for (const auto& skill : giver->skill)
                    if (skill) skills.insert(SkillName(*skill));
            }
        }
        if (wearable) {
            EXPECT_TRUE(reached.contains(family->mergeFamilyType))
                << ToString(family->mergeFamilyType) << " is worn but no road makes it";
        }
    }
    for (const char* name :
         {"Bite", "ComboBite", "Headbutt", "JumpAttack", "Charge", "Beam", "Rodeo", "FireBall",
          "OffensiveBalls", "AttackUp", "DefenseDown", "Speed", "Shield", "Heal", "HealRegen"})
        EXPECT_TRUE(skills.contains(name)) << name << " is given by no piece of a reachable family";
}

// The shipped main scene with the bot at home: given two items of a family's top tier, it merges
// them into the next family through the cursor, like any twins.
struct BotAtTopTier : ::testing::TestWithParam<std::tuple<MergeFamily, int, MergeFamily>>,
                      velquin::test::BotOnMainScene {
    BotAtTopTier() : BotOnMainScene(7) {}

    // Both boards count, because the new item may be on either; one already being destroyed is
    // left out even if its slot still holds it.
    int OnTheBoards(MergeFamily family) const {
        int n = 0;
        for (MergeGrid* board : {game->mainMergeGrid.get(), game->equipmentMergeGrid.get()})
            for (int y = 0; y < board->gridSize().y; ++y)
                for (int x = 0; x < board->gridSize().x; ++x)
                    if (MergeGridObject* item = board->GetSlot(x, y, true)->gridObject())
                        n += !item->gameObject()->IsDestroying() && item->family() == family ? 1 : 0;
        return n;
    }
};

TEST_P(BotAtTopTier, MergesTwoTopTierItemsIntoTheNextFamily) {
    const auto [family, top, next] = GetParam();
    ASSERT_TRUE(game && game->mainMergeGrid);
    // Both items must go in, as a lone one has no twin to merge with.
    ASSERT_TRUE(game->mainMergeGrid->Add(family, top, 1, 3));
    ASSERT_TRUE(game->mainMergeGrid->Add(family, top, 3, 4));
    // clang 14 cannot capture a structured binding.
    const auto wanted = next;
    const bool made = PlayUntil([&] { return OnTheBoards(wanted) > 0; }, 20.0f);
    EXPECT_TRUE(made) << ToString(next) << " never appeared; the bot: " << bot.stopReason();
}

// Each tuple holds the family, its top tier and the family that follows: two Attack items of tier
// 5 must make a Helmet. These values repeat the catalogue's data and have to change with it.
INSTANTIATE_TEST_SUITE_P(EachCollectionFamily, BotAtTopTier,
                         ::testing::Values(std::make_tuple(MergeFamily::Attack, 5, MergeFamily::Helmet),
                                           std::make_tuple(MergeFamily::Defense, 5, MergeFamily::Shield),
                                           std::make_tuple(MergeFamily::Resource, 7, MergeFamily::Speed)));

}  // namespace
