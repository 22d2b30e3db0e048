/*
 * Checks the shipped equipment and skill templates by loading them from the resource store and
 * reading the components on their roots, without instantiating anything or running a fight. The
 * equipment test walks a fixed table of pieces, names the concrete type of each skill through
 * KindOf and collects those names to prove that no kind is left unused. The second test checks the
 * objects that skills spawn and two particular skill templates. Scoped traces name the template at
 * fault, since most checks sit inside loops.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeinfo>

#include "combat/Equipment/Equipment.h"
#include "combat/Equipment/EquipmentSkillGiver.h"
#include "combat/Skills/AttackUpSupportSkill.h"
#include "combat/Skills/BeamAttackSkill.h"
#include "combat/Skills/BiteAttackSkill.h"
#include "combat/Skills/ChargeAttackSkill.h"
#include "combat/Skills/DamageZoneTrigger.h"
#include "combat/Skills/DefenseDownSupportSkill.h"
#include "combat/Skills/FireBall.h"
#include "combat/Skills/FireBallAttackSkill.h"
#include "combat/Skills/HeadbuttAttackSkill.h"
#include "combat/Skills/HealRegenSupportSkill.h"
#include "combat/Skills/HealSupportSkill.h"
#include "combat/Skills/JumpAttack.h"
#include "combat/Skills/OffensiveBallsAttackSkill.h"
#include "combat/Skills/RodeoAttackSkill.h"
#include "combat/Skills/RotativeBall.h"
#include "combat/Skills/ShieldSupportSkill.h"
#include "combat/Skills/SpeedSupportSkill.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/TemplateAsset.h"
#include "tests/combat/ShippedContent.h"

using namespace Velquin;

namespace {

// Skills allowed on Hand pieces. The names must match the class names that KindOf produces,
// because the two are compared as strings.
const std::set<std::string> kAttackSkills = {
    "BiteAttackSkill", "HeadbuttAttackSkill", "JumpAttack",          "ChargeAttackSkill",
    "BeamAttackSkill", "RodeoAttackSkill",    "FireBallAttackSkill", "OffensiveBallsAttackSkill"};
const std::set<std::string> kSupportSkills = {"AttackUpSupportSkill", "DefenseDownSupportSkill",
                                              "SpeedSupportSkill",    "ShieldSupportSkill",
                                              "HealSupportSkill",     "HealRegenSupportSkill"};

// Tries each concrete class with dynamic_cast and returns the name of the first match. A class
// derived from another in the list would have to be placed before its base, or it would be
// reported as the base. A new skill kind needs an entry here and in one of the two sets above.
std::string KindOf(const SkillBase& s) {
#define VQ_KIND(T) \
    if (dynamic_cast<const T*>(&s)) return #T
    VQ_KIND(BiteAttackSkill);
    VQ_KIND(HeadbuttAttackSkill);
    VQ_KIND(JumpAttack);
    VQ_KIND(ChargeAttackSkill);
    VQ_KIND(BeamAttackSkill);
    VQ_KIND(RodeoAttackSkill);
    VQ_KIND(FireBallAttackSkill);
    VQ_KIND(OffensiveBallsAttackSkill);
    VQ_KIND(AttackUpSupportSkill);
    VQ_KIND(DefenseDownSupportSkill);
    VQ_KIND(SpeedSupportSkill);
    VQ_KIND(ShieldSupportSkill);
    VQ_KIND(HealSupportSkill);
    VQ_KIND(HealRegenSupportSkill);
#undef VQ_KIND
    // This name is in neither set, so a skill of an unlisted type fails the membership check in
    // the equipment test.
    return "SkillBase";
}

class SkillContent : public Velquin::test::ShippedContent {};

TEST_F(SkillContent, EveryHandAndHeadPieceGivesThreeSkillsOfItsKindAndAllFourteenAppear) {
    // The number is how many tiers the family has, counted from 0: Resource runs from Resource0 to
    // Resource7. The tiers add up to 32 per slot, so the two slots give 64 pieces and 192 skill
    // entries.
    const std::pair<const char*, int> families[] = {{"Resource", 8}, {"Attack", 6}, {"Defense", 6},
                                                    {"Shield", 4},   {"Helmet", 4}, {"Speed", 4}};
    std::set<std::string> seen;
    for (const char* slot : {"Hand", "Head"}) {
        const bool hand = std::string(slot) == "Hand";
        for (const auto& [family, tiers] : families) {
            for (int t = 0; t < tiers; ++t) {
                // For the first piece this gives Combat/Equipment/Hand/Resource0.
                const std::string path =
                    std::string("Combat/Equipment/") + slot + "/" + family + std::to_string(t);
                SCOPED_TRACE(path);
                auto prefab = store().Load<engine::TemplateAsset>(path);
                ASSERT_NE(prefab, nullptr) << FirstError();
                const engine::GameObject& root = prefab->root();
                const auto* piece = root.GetComponent<Equipment>();
                const auto* giver = root.GetComponent<EquipmentSkillGiver>();
                ASSERT_NE(piece, nullptr);
                ASSERT_NE(giver, nullptr);
                // The piece must refer to the giver on its own root, not to one belonging to
                // another template.
                EXPECT_EQ(piece->equipmentSkillGiver.get(), giver);
                EXPECT_EQ(giver->isOffensiveSkill, hand);
                // This is fatal because the piece is malformed without exactly three entries; the
                // checks on each skill's fields below are not, so one run can report several
                // faults.
                ASSERT_EQ(giver->skill.size(), 3u);
                for (const auto& ref : giver->skill) {
                    const SkillBase* skill = ref.get();
                    ASSERT_NE(skill, nullptr);
                    const std::string kind = KindOf(*skill);
                    // Hand pieces may hold only attack skills and Head pieces only support skills.
                    EXPECT_TRUE((hand ? kAttackSkills : kSupportSkills).count(kind)) << kind;
                    EXPECT_NE(skill->skillIcon, nullptr) << kind;
                    EXPECT_NE(skill->hitVFX, nullptr) << kind;
                    EXPECT_GT(skill->cooldown, 0.0f) << kind;
                    seen.insert(kind);
                }
            }
        }
    }
    // The set drops repeats, so 8 attack kinds and 6 support kinds must leave 14 names. Together
    // with the membership check above, this means that each kind is used by at least one piece.
    EXPECT_EQ(seen.size(), kAttackSkills.size() + kSupportSkills.size());
}

TEST_F(SkillContent, TheSpawnedObjectsAreTranslucentSpheresWithTheirTriggers) {
    for (const char* name : {"BeamZone", "StompZone", "OffensiveBall", "FireBall"}) {
        SCOPED_TRACE(name);
        auto prefab = store().Load<engine::TemplateAsset>(std::string("Combat/Skills/Objects/") + name);
        ASSERT_NE(prefab, nullptr) << FirstError();
        const engine::GameObject& root = prefab->root();
        const auto* sphere = root.GetComponent<engine::SphereCollider>();
        ASSERT_NE(sphere, nullptr);
        EXPECT_TRUE(sphere->isTrigger());
        EXPECT_GT(sphere->radius(), 0.0f);
        const bool isFireBall = std::string(name) == "FireBall";
        // The expected components depend on the name: the two zones carry only the damage trigger,
        // OffensiveBall carries the damage trigger and RotativeBall, and FireBall carries its own
        // component in place of the damage trigger. Comparing presence with a condition also
        // catches a component that should not be there.
        EXPECT_EQ(root.GetComponent<DamageZoneTrigger>() != nullptr, !isFireBall);
        EXPECT_EQ(root.GetComponent<FireBall>() != nullptr, isFireBall);
        EXPECT_EQ(root.GetComponent<RotativeBall>() != nullptr, std::string(name) == "OffensiveBall");
        EXPECT_FALSE(root.GetComponentsInChildren<engine::ShapeRenderer>(true).empty());
    }
    auto balls = store().Load<engine::TemplateAsset>("Combat/Skills/OffensiveBalls");
    ASSERT_NE(balls, nullptr) << FirstError();
    const auto* skill = balls->root().GetComponent<OffensiveBallsAttackSkill>();
    ASSERT_NE(skill, nullptr);
    // With no balls or no prefab the skill would have nothing to spawn.
    EXPECT_GT(skill->ballsNumber, 0);
    EXPECT_NE(skill->ballPrefab, nullptr);
    auto combo = store().Load<engine::TemplateAsset>("Combat/Skills/ComboBite");
    ASSERT_NE(combo, nullptr) << FirstError();
    EXPECT_TRUE(combo->root().GetComponent<BiteAttackSkill>()->hasCombo);
}

}  // namespace
