/*
 * Loads the shipped dinosaur and merge catalogue through the real resource store and checks that a
 * fight can be played with them. The first two tests look at the player's template, one as a live
 * instance after a single step and one directly on the unplaced template. The third walks family,
 * tier and slot down to each equipment piece and demands growing strength. The last runs the
 * physics for several seconds around a type switch. The engine, the store and the first logged
 * error come from the shared fixture, so a load problem shows up in the failure text.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "combat/Equipment/Equipment.h"
#include "combat/Equipment/MergeableResource.h"
#include "combat/Player/Player.h"
#include "combat/Player/PlayerMovement.h"
#include "combat/Skills/SkillAnimatorEvent.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/TemplateAsset.h"
#include "framework/Data/DataManager.h"
#include "merge/Data/SO_MergeDatas.h"
#include "tests/combat/ShippedContent.h"

using namespace Velquin;

namespace {

class CombatContent : public Velquin::test::ShippedContent {};

TEST_F(CombatContent, ThePlayersDinosaurIsAFighterWithAStatRecordAndAColourPerType) {
    auto prefab = store().Load<engine::TemplateAsset>("Combat/Player/PlayerDinosaur");
    ASSERT_NE(prefab, nullptr) << FirstError();
    Player* player = nullptr;
    // The data manager and the dinosaur are made in one batch with no step between them, so the
    // manager already exists when the player's level-based health is worked out. The pointer is
    // checked only after the batch, because the lambda cannot stop the test.
    engine.CreateInBatch([&] {
        engine.CreateGameObject("DataManager")->AddComponent<DataManager>();
        player = prefab->Instantiate()->GetComponent<Player>();
    });
    ASSERT_NE(player, nullptr);
    engine.Step(0.02f);
    engine::GameObject* dino = player->gameObject();
    EXPECT_TRUE(dino->CompareTag("Player"));
    EXPECT_NE(dino->GetComponent<PlayerMovement>(), nullptr);
    const engine::Rigidbody* body = dino->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic());
    // Freezing X and Z keeps the body from tipping over, while Y must stay free so that it can
    // turn.
    EXPECT_TRUE(engine::HasConstraint(body->constraints(), engine::RigidbodyConstraints::FreezeRotationX));
    EXPECT_TRUE(engine::HasConstraint(body->constraints(), engine::RigidbodyConstraints::FreezeRotationZ));
    EXPECT_FALSE(engine::HasConstraint(body->constraints(), engine::RigidbodyConstraints::FreezeRotationY));
    EXPECT_NE(dino->GetComponent<engine::CapsuleCollider>(), nullptr);
    EXPECT_NE(dino->GetComponentInChildren<SkillAnimatorEvent>(), nullptr);

    ASSERT_EQ(player->statsType.size(), 3u);
    ASSERT_EQ(player->typeMaterial.size(), 3u);
    std::set<std::string> colours;
    for (const auto& m : player->typeMaterial) {
        ASSERT_NE(m, nullptr);
        // The key joins red, green and blue as six-decimal text, so 0.4, 0.8, 0.3 becomes
        // "0.4000000.8000000.300000". Alpha is left out: two materials that differ only there
        // count as one colour and fail the size check below.
        colours.insert(std::to_string(m->color.r) + std::to_string(m->color.g) + std::to_string(m->color.b));
    }
    EXPECT_EQ(colours.size(), 3u);
    // Each type trades something: the attack type hits hardest, the defense type holds best.
    const auto& s = player->statsType;
    // Index 0 is the average type, 1 attack and 2 defense. Only these pairs are compared, so other
    // numbers can be rebalanced freely.
    EXPECT_GT(s[1].baseAttackPower, s[0].baseAttackPower);
    EXPECT_GT(s[2].baseDefense, s[0].baseDefense);
    EXPECT_GT(s[2].baseMaxHealthPoint, s[1].baseMaxHealthPoint);
    // The coloured renderer is the body, the largest part.
    const auto* bodyShape = dino->GetComponentInChildren<engine::ShapeRenderer>();
    ASSERT_NE(bodyShape, nullptr);
    // The search returns a single renderer, so this also pins which one it finds: a renderer that
    // comes before the body in the search would fail here.
    EXPECT_EQ(bodyShape->gameObject()->name(), "Body");
    EXPECT_EQ(bodyShape->sharedMaterial(), player->typeMaterial[0]);
    for (const char* part : {"Model/Neck/Head/Jaw", "Model/Tail", "Model/LegFL", "Model/LegBR"})
        EXPECT_NE(dino->transform()->Find(part), nullptr) << part;
    // With nothing stored for the level, the maximum is the base plus exactly one level's gain,
    // not the bare base.
    EXPECT_EQ(player->maxHealthPoint(), s[0].baseMaxHealthPoint + s[0].addedHealthPerLevel);
    EXPECT_EQ(FirstError(), "");
}

TEST_F(CombatContent, TheDinosaursAnimatorOffersEveryParameterTheFightSets) {
    auto prefab = store().Load<engine::TemplateAsset>("Combat/Player/PlayerDinosaur");
    ASSERT_NE(prefab, nullptr) << FirstError();
    const auto* animator = prefab->root().GetComponentInChildren<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->controller(), nullptr);
    for (const char* p : {"Attack", "Jump", "Die", "GetHit", "AttackType", "SpeedX", "SpeedY", "IsRunning"})
        EXPECT_GE(animator->controller()->FindParameter(engine::Animator::StringToHash(p)), 0) << p;
    // The events reach the skills through the receiver beside the animator.
    EXPECT_NE(animator->gameObject()->GetComponent<SkillAnimatorEvent>(), nullptr);
}

TEST_F(CombatContent, EveryTierOfEveryBoardFamilyBecomesAPieceInEachSlotStrongerWithTheTier) {
    std::shared_ptr<SO_MergeDatas> catalogue = SO_MergeDatas::Instance(engine);
    ASSERT_NE(catalogue, nullptr) << FirstError();
    for (MergeFamily family : {MergeFamily::Resource, MergeFamily::Attack, MergeFamily::Defense,
                               MergeFamily::Shield, MergeFamily::Helmet, MergeFamily::Speed}) {
        std::shared_ptr<SO_MergeFamily> data = catalogue->GetFamily(family, true);
        ASSERT_NE(data, nullptr);
        // One running total per slot, reset for each family. Starting at -1 lets a first tier
        // worth 0 pass while still going through the same comparison as later tiers.
        int previousTotal[4] = {-1, -1, -1, -1};
        for (int tier = 0; tier < static_cast<int>(data->listPrefabTier.size()); ++tier) {
            SCOPED_TRACE(ToString(family) + std::to_string(tier));
            const auto* resource = MergeTemplates::Find<MergeableResource>(data->GetTier(tier));
            ASSERT_NE(resource, nullptr);
            ASSERT_EQ(resource->equipmentPrefabs.size(), 4u);
            for (int slot = 0; slot < 4; ++slot) {
                const Equipment* piece = resource->GetEquipmentByType(static_cast<EquipmentType>(slot));
                ASSERT_NE(piece, nullptr) << slot;
                // Attack, defense and speed weigh four times as much as health: 10 health, 2
                // attack and 1 speed give 10 + 4 * 3 = 22. The next tier needs at least 23 in the
                // same slot, so a single stat may drop as long as the total rises.
                const int total = piece->healthPoint + 4 * (piece->attack + piece->defense + piece->speed);
                EXPECT_GT(total, previousTotal[slot]) << "slot " << slot;
                previousTotal[slot] = total;
                EXPECT_NE(piece->gameObject()->GetComponentInChildren<engine::ShapeRenderer>(), nullptr);
                // Whatever the family, a hand piece must add some attack and a head piece some
                // health; the total alone would not ensure that.
                if (slot == static_cast<int>(EquipmentType::Hand)) {
                    EXPECT_GE(piece->attack, 1);
                }
                if (slot == static_cast<int>(EquipmentType::Head)) {
                    EXPECT_GE(piece->healthPoint, 1);
                }
            }
        }
    }
    EXPECT_EQ(FirstError(), "");
}

}  // namespace

namespace {

// The authored dinosaur standing on a ground box, with the physics running.
TEST_F(CombatContent, TheDinosaurLandsHomeAfterATypeSwitchAndStaysOnTheGround) {
    auto prefab = store().Load<engine::TemplateAsset>("Combat/Player/PlayerDinosaur");
    ASSERT_NE(prefab, nullptr) << FirstError();
    Player* player = nullptr;
    engine.CreateInBatch([&] {
        engine.CreateGameObject("DataManager")->AddComponent<DataManager>();
        engine::GameObject* ground = engine.CreateGameObject("Ground");
        // A box one unit high centred at -0.5 has its top at y = 0, the height at which the
        // dinosaur is expected to rest.
        ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<engine::BoxCollider>()->SetSize({60.0f, 1.0f, 60.0f});
        player = prefab->Instantiate()->GetComponent<Player>();
    });
    // 100 steps of 0.02 are two seconds for settling, so that the reference position is taken at
    // rest.
    for (int i = 0; i < 100; ++i) engine.Step(0.02f);
    const engine::Vector3 rest = player->transform()->position();
    EXPECT_NEAR(rest.y, 0.0f, 0.1f) << "rests on the ground";
    player->SwitchType(true);
    // Two and a half seconds cover the whole switch, after which the dinosaur must be back within
    // 0.15 of its initial position.
    for (int i = 0; i < 125; ++i) engine.Step(0.02f);
    EXPECT_NEAR((player->transform()->position() - player->initialPosition()).magnitude(), 0.0f, 0.15f);
    // Two more seconds give a body that lost its collider time to sink, which the check right
    // after the landing could miss.
    for (int i = 0; i < 100; ++i) engine.Step(0.02f);
    const engine::Vector3 after = player->transform()->position();
    EXPECT_NEAR(after.y, rest.y, 0.1f) << "stays on the ground once its collider is back";
    EXPECT_NEAR(after.x, rest.x, 0.1f);
    EXPECT_NEAR(after.z, rest.z, 0.1f);
    EXPECT_EQ(player->currentType, PlayerDinosaurType::Attack);
}

}  // namespace
