/*
 * Plays the shipped skills in a fight on the main scene and checks what they do to the dinosaur
 * and its enemy. Two tables drive it: one gives a skill's expected effect, the other the dinosaur
 * types that can wear it, and the first test compares both with the content on disk. A table row
 * then becomes a case: find a piece giving the skill, drag it into its slot, start the fight, tap
 * the button, step frames until the animation's end event, then compare health and factors. The
 * last tests cover a tap refused during another animation and a charge begun in contact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "combat/Equipment/EquipmentSkillGiver.h"
#include "combat/Skills/AttackUpSupportSkill.h"
#include "combat/Skills/DefenseDownSupportSkill.h"
#include "combat/Skills/HealRegenSupportSkill.h"
#include "combat/Skills/OffensiveBallsAttackSkill.h"
#include "combat/Skills/ShieldSupportSkill.h"
#include "combat/Skills/SkillAnimatorEvent.h"
#include "combat/Skills/SkillBase.h"
#include "combat/Skills/SpeedSupportSkill.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/TemplateAsset.h"
#include "merge/Data/MergeFamily.h"
#include "tests/app/MainSceneFighter.h"

using namespace Velquin;
using Type = PlayerDinosaurType;

namespace {

// The piece lookup and the table check both build their paths from this list, so a family left out
// here goes unnoticed by both. Its order also decides which piece wins within a tier.
constexpr MergeFamily kFamilies[] = {MergeFamily::Resource, MergeFamily::Attack, MergeFamily::Defense,
                                     MergeFamily::Shield,   MergeFamily::Helmet, MergeFamily::Speed};
// Tiers run from 0 to 7. Absent paths are skipped quietly, so a new higher tier stays untested
// until this number grows.
constexpr int kTierCount = 8;
// Within every melee skill's reach, and beyond the bodies' touch.
constexpr float kEnemyDistance = 2.5f;

// What a skill is seen doing, checked once its animation has ended.
enum class Does { Hit, HitTwice, Heal, Regen, AttackUp, DefenseDown, SpeedUp, Shield, Balls };

// Every shipped skill file with what it does.
// clang-format off
const std::map<std::string, Does> kSkills = {
    {"Bite", Does::Hit},         {"ComboBite", Does::HitTwice},   {"Headbutt", Does::Hit},
    {"JumpAttack", Does::Hit},   {"Charge", Does::Hit},           {"Beam", Does::Hit},
    {"Rodeo", Does::Hit},        {"FireBall", Does::Hit},         {"OffensiveBalls", Does::Balls},
    {"AttackUp", Does::AttackUp}, {"DefenseDown", Does::DefenseDown}, {"Speed", Does::SpeedUp},
    {"Shield", Does::Shield},    {"Heal", Does::Heal},            {"HealRegen", Does::Regen},
};
// clang-format on

struct Wearer {
    // Has to be spelled like the skill file's stem, the key in kSkills and the end of the icon
    // path, since it is compared with the icon name and looked up in the table.
    std::string skill;
    // Its numeric value is also the index into a piece's list of skills.
    Type type;
};

// Every skill with each dinosaur type that can wear it through the shipped pieces.
// clang-format off
const Wearer kWearers[] = {
    {"AttackUp", Type::Average},      {"AttackUp", Type::Attack},       {"Beam", Type::Average},
    {"Beam", Type::Attack},           {"Bite", Type::Attack},           {"Charge", Type::Attack},
    {"Charge", Type::Defense},        {"ComboBite", Type::Attack},      {"DefenseDown", Type::Attack},
    {"DefenseDown", Type::Defense},   {"FireBall", Type::Average},      {"FireBall", Type::Attack},
    {"FireBall", Type::Defense},      {"Headbutt", Type::Average},      {"Headbutt", Type::Attack},
    {"Heal", Type::Average},          {"Heal", Type::Attack},           {"Heal", Type::Defense},
    {"HealRegen", Type::Average},     {"HealRegen", Type::Defense},     {"JumpAttack", Type::Defense},
    {"OffensiveBalls", Type::Average}, {"OffensiveBalls", Type::Defense}, {"Rodeo", Type::Attack},
    {"Rodeo", Type::Defense},         {"Shield", Type::Average},        {"Shield", Type::Attack},
    {"Shield", Type::Defense},        {"Speed", Type::Average},
};
// clang-format on

std::string SkillOfIcon(const SkillBase& skill) {
    // A loaded skill is recognised by its icon: "Sprites/Icons/SkillBite" gives "Bite". A path
    // without the prefix comes back whole, so a wrong icon shows up as a mismatch in the
    // comparisons.
    const std::string prefix = "Sprites/Icons/Skill";
    const std::string icon = skill.skillIcon ? skill.skillIcon->path() : "";
    // Searching backwards from position 0 can match at the very start alone, which makes this a
    // plain prefix test.
    return icon.rfind(prefix, 0) == 0 ? icon.substr(prefix.size()) : icon;
}

// Where a skill can be had; `hand` later decides the slot, the skill read from the player and the
// button to tap.
struct Piece {
    MergeFamily family = MergeFamily::None;
    // Real tiers start at 0, so -1 doubles as the answer for "no piece found".
    int tier = -1;
    bool hand = true;
};

// The lowest piece of the shipped equipment that gives `skill` to `type` (hand pieces first).
Piece PieceGiving(engine::ResourceStore& store, const std::string& skill, Type type) {
    // The nesting sets the priority: slot first, then tier, then family. A hand piece of tier 7 is
    // therefore chosen before a head piece of tier 0.
    for (const char* slot : {"Hand", "Head"})
        for (int tier = 0; tier < kTierCount; ++tier)
            for (MergeFamily family : kFamilies) {
                const std::string path =
                    std::string("Combat/Equipment/") + slot + "/" + ToString(family) + std::to_string(tier);
                // The loops walk the full grid of 2 x 8 x 6 = 96 paths, and combinations without a
                // piece are passed over.
                if (!store.Exists(path)) continue;
                auto piece = store.Load<engine::TemplateAsset>(path);
                const auto* giver = piece ? piece->root().GetComponent<EquipmentSkillGiver>() : nullptr;
                const auto index = static_cast<size_t>(type);
                // The bound is tested before the list is indexed. A list too short for this type,
                // or an empty entry in it, means the piece gives the type nothing.
                if (!giver || index >= giver->skill.size() || !giver->skill[index]) continue;
                if (SkillOfIcon(*giver->skill[index]) == skill)
                    return {family, tier, std::string(slot) == "Hand"};
            }
    // The default Piece, with tier -1, which the caller must check before dragging anything.
    return {};
}

// Google Test wants unique case names made of letters, digits and underscores. Skill plus type
// stays unique as long as kWearers does not repeat a pair.
std::string NameOf(const Wearer& w) {
    return w.skill + "_" + std::string(ToString(w.type));
}

// The fighter fixture already brings the Google Test base class, so the parameter comes from
// WithParamInterface; TestWithParam would bring that base in a second time.
class ShippedSkill : public velquin::test::MainSceneFighter, public ::testing::WithParamInterface<Wearer> {
protected:
    engine::ResourceStore& store() { return engine.GetSystem<engine::ResourceStore>(); }
};

}  // namespace

// Compares the tables with the files themselves. It needs just the resource store, so no scene is
// loaded.
TEST(ShippedSkillTable, ListsEverySkillFileWithEveryTypeThatCanWearIt) {
    engine::Engine engine;
    engine::ResourceStore& store = engine.GetSystem<engine::ResourceStore>();
    // Comes first because the directory listing and the piece paths below are resolved through
    // this root.
    store.SetContentRoot(engine::ResourceStore::FindDefaultContentRoot());
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(store.contentRoot() / "Combat/Skills"))
        if (entry.path().extension() == ".json") files.insert(entry.path().stem().string());
    // Comparing whole sets fails in both directions: for a skill file without an entry and for an
    // entry without a file.
    std::set<std::string> described;
    for (const auto& [name, does] : kSkills) described.insert(name);
    EXPECT_EQ(files, described) << "every shipped skill file says what it does";

    std::set<std::pair<std::string, int>> worn;
    for (const char* slot : {"Hand", "Head"})
        for (int tier = 0; tier < kTierCount; ++tier)
            for (MergeFamily family : kFamilies) {
                const std::string path =
                    std::string("Combat/Equipment/") + slot + "/" + ToString(family) + std::to_string(tier);
                if (!store.Exists(path)) continue;
                const auto* giver =
                    store.Load<engine::TemplateAsset>(path)->root().GetComponent<EquipmentSkillGiver>();
                // PieceGiving passes over a piece without a giver; here it is a failure, as each
                // piece found must carry one.
                ASSERT_NE(giver, nullptr) << path;
                // The position in the list is the type's number. Several tiers may give the same
                // skill to the same type, and the set folds those into one pair.
                for (size_t type = 0; type < giver->skill.size(); ++type)
                    worn.insert({SkillOfIcon(*giver->skill[type]), static_cast<int>(type)});
            }
    std::set<std::pair<std::string, int>> listed;
    for (const Wearer& w : kWearers) listed.insert({w.skill, static_cast<int>(w.type)});
    EXPECT_EQ(listed, worn) << "the table holds each skill with exactly the types its pieces give it to";
}

// Worn on the shipped dinosaur through a piece that gives it, fired by a tap on its button, the
// skill's animation reaches its effect and its end, and by then the skill has done what it says.
TEST_P(ShippedSkill, FiredFromItsButtonReachesItsEffectAndEndAndActsWithinItsAnimation) {
    const Wearer& w = GetParam();
    // A skill missing from the table makes at() throw, which fails the case instead of running it
    // without an expectation.
    const Does does = kSkills.at(w.skill);
    const Piece piece = PieceGiving(store(), w.skill, w.type);
    ASSERT_NE(piece.tier, -1) << "no piece gives it";
    ASSERT_TRUE(game && player && events);
    if (w.type != Type::Average) SwitchTo(w.type);
    // A head piece would leave the hand slot unfilled, so a tier 0 resource piece goes there
    // first.
    if (!piece.hand) {
        ASSERT_NE(DragInto(MergeFamily::Resource, 0, *game->handSlot), nullptr) << "a hand piece to play";
    }
    ASSERT_NE(DragInto(piece.family, piece.tier, piece.hand ? *game->handSlot : *game->headSlot), nullptr);
    // The slot worn decides where the skill sits: hand pieces feed the attack skill, head pieces
    // the support skill.
    SkillBase* skill = piece.hand ? player->currentAttackSkill() : player->currentSupportSkill();
    ASSERT_NE(skill, nullptr);
    // Confirms that the drag really gave the skill the lookup promised before anything is
    // measured.
    ASSERT_EQ(SkillOfIcon(*skill), w.skill);
    StartFight(true);

    EnemyBehaviour& foe = *enemy();
    // A sturdy enemy stands just in front of the dinosaur, out of touch; the dinosaur has lost half
    // its health.
    const engine::Vector3 ahead = player->transform()->forward();
    foe.transform()->SetPosition(player->transform()->position() + ahead * kEnemyDistance);
    // The base is raised before the current health is set, because maxHealthPoint() is read for
    // that. The large pool keeps the enemy standing through the hits being counted.
    foe.stats.baseMaxHealthPoint = 5000;
    foe.SetCurrentHealthPoint(foe.maxHealthPoint());
    player->SetCurrentHealthPoint(player->maxHealthPoint() / 2);
    Frames(2);
    // Read after the two settling frames, so changes during them do not count as the skill's work.
    const int health = player->currentHealthPoint();
    int foeHits = 0;
    // Subscribed after the enemy's health was set up, so the counter starts with the fight's own
    // changes.
    foe.onHealthChange.Subscribe([&] { ++foeHits; });
    // Drops events from the set-up; the counts below must belong to this one tap.
    events->entries.clear();

    SkillButton& button = piece.hand ? AttackButton() : SupportButton();
    ASSERT_TRUE(TapSkill(button));
    EXPECT_FALSE(Interactable(button)) << "the tap spends the cooldown";
    // Stops at the first end event, or after 150 frames (3 s at 0.02 s a frame), so a skill that
    // never ends fails below instead of hanging.
    for (int i = 0; i < 50 * 3 && events->Count("end") == 0; ++i) Frames(1);

    ASSERT_EQ(events->Count("effect"), does == Does::HitTwice ? 2 : 1);
    ASSERT_EQ(events->Count("end"), 1);
    // The end must be the last event logged: an effect arriving after it would fail here.
    EXPECT_EQ(events->entries.back().event, "end");
    EXPECT_EQ(player->skillAnimatorEvent()->currentSkillUsed.get(), skill) << "its events went to it";
    EXPECT_TRUE(player->canMove) << "the joystick is back";

    const int max = player->maxHealthPoint();
    switch (does) {
        case Does::Hit:
            EXPECT_EQ(foeHits, 1);
            break;
        case Does::HitTwice:
            EXPECT_EQ(foeHits, 2);
            break;
        case Does::Heal:
            // The heal is a share of maximum health, rounded as nearbyint does, with halves going
            // to the even number by default. With a maximum of 202 and a power of 0.25, 50.5
            // becomes 50.
            EXPECT_EQ(player->currentHealthPoint(),
                      health + static_cast<int>(std::nearbyint(skill->skillPower * max)));
            break;
        case Does::Regen:
            EXPECT_EQ(player->currentHealthPoint(),
                      health + static_cast<int>(std::nearbyint(skill->skillPower * max)))
                << "the first of its heals comes at its effect";
            // Another 100 frames, 2 s, must bring at least one more heal, hence the strict
            // comparison below.
            Frames(50 * 2);
            EXPECT_GT(player->currentHealthPoint(),
                      health + static_cast<int>(std::nearbyint(skill->skillPower * max)));
            break;
        case Does::AttackUp:
            EXPECT_FLOAT_EQ(player->additionalAttackFactor, skill->skillPower);
            break;
        case Does::DefenseDown:
            // The power is stored with its sign turned: a power of 0.3 leaves the enemy's factor
            // at -0.3.
            EXPECT_FLOAT_EQ(foe.additionalDefenseFactor, -skill->skillPower);
            break;
        case Does::SpeedUp:
            // The cast rests on kSkills alone: a skill may be listed as SpeedUp only if its class
            // is SpeedSupportSkill.
            EXPECT_FLOAT_EQ(player->additionalSpeed, static_cast<SpeedSupportSkill*>(skill)->bonusSpeed);
            EXPECT_FLOAT_EQ(player->animator->speed, 2.0f);
            break;
        case Does::Shield:
            EXPECT_FLOAT_EQ(player->damageReducer, skill->skillPower);
            break;
        case Does::Balls: {
            // As with speed, the table entry is what vouches for the class cast to here.
            auto* balls = static_cast<OffensiveBallsAttackSkill*>(skill);
            // Entries in the list can be empty, so the filled ones are counted rather than taking
            // the list's size.
            int circling = 0;
            for (const auto& ball : balls->balls()) circling += ball ? 1 : 0;
            EXPECT_EQ(circling, balls->ballsNumber);
            // The balls outlast the animation, so a hit may come later; up to 250 frames, 5 s, are
            // allowed. A ball can pass more than once, so one hit or more will do.
            for (int i = 0; i < 50 * 5 && foeHits == 0; ++i) Frames(1);
            EXPECT_GE(foeHits, 1) << "a ball passes through the enemy";
            break;
        }
    }
    // Support skills must leave the enemy's health alone, including the one that lowers its
    // defence.
    if (does != Does::Hit && does != Does::HitTwice && does != Does::Balls) {
        EXPECT_EQ(foeHits, 0);
    }
    ExpectNoError();
}

INSTANTIATE_TEST_SUITE_P(EveryWearer, ShippedSkill, ::testing::ValuesIn(kWearers),
                         [](const auto& info) { return NameOf(info.param); });

namespace {

// Shared set-up for the hand-played cases. Fight() equips, starts the fight and fills `foe`, and
// `foeHits` counts the enemy's health changes from then on.
class SkillTaps : public velquin::test::MainSceneFighter {
protected:
    // The average dinosaur wearing the pieces of `hand` and `head` (tier 0), in a fight against a
    // sturdy enemy in front of it, with half its health.
    void Fight(MergeFamily hand, MergeFamily head, float enemyDistance) {
        // Fatal assertions need a function returning void, which is why the enemy is handed over
        // in a member.
        ASSERT_TRUE(game && player && events);
        ASSERT_NE(DragInto(hand, 0, *game->handSlot), nullptr);
        ASSERT_NE(DragInto(head, 0, *game->headSlot), nullptr);
        StartFight(true);
        foe = enemy();
        foe->transform()->SetPosition(player->transform()->position() +
                                      player->transform()->forward() * enemyDistance);
        foe->stats.baseMaxHealthPoint = 5000;
        foe->SetCurrentHealthPoint(foe->maxHealthPoint());
        // Comes after the enemy's health is set, as in the table-driven test, to keep the set-up
        // out of the count.
        foe->onHealthChange.Subscribe([this] { ++foeHits; });
        player->SetCurrentHealthPoint(player->maxHealthPoint() / 2);
        Frames(2);
        events->entries.clear();
    }
    // Null until Fight() has run.
    EnemyBehaviour* foe = nullptr;
    int foeHits = 0;
};

}  // namespace

// Fireball fired, heal tapped while its animation plays: the heal is refused and keeps its cooldown,
// the fireball is thrown and hits; once the animation has ended the heal is taken.
TEST_F(SkillTaps, ASupportTapDuringAnAttacksAnimationIsRefusedAndTheAttackGoesOn) {
    Fight(MergeFamily::Attack, MergeFamily::Resource, kEnemyDistance);
    SkillBase* fireBall = player->currentAttackSkill();
    SkillBase* heal = player->currentSupportSkill();
    ASSERT_TRUE(fireBall && heal);
    ASSERT_EQ(SkillOfIcon(*fireBall), "FireBall");
    ASSERT_EQ(SkillOfIcon(*heal), "Heal");
    const int health = player->currentHealthPoint();

    ASSERT_TRUE(TapSkill(AttackButton()));
    Frames(15);
    ASSERT_EQ(events->Count("effect"), 0) << "0.3 s in, the fireball is not thrown yet";
    // The heal has not been used yet, so it is the running attack that blocks it, not its own
    // cooldown.
    EXPECT_FALSE(heal->CanUseSkill());
    // TapSkill returns true even though the skill is refused, so its result must not be read as
    // "the skill fired".
    ASSERT_TRUE(TapSkill(SupportButton()));
    EXPECT_TRUE(Interactable(SupportButton())) << "the refused tap costs no cooldown";
    for (int i = 0; i < 50 * 3 && events->Count("end") == 0; ++i) Frames(1);
    ASSERT_EQ(events->Count("effect"), 1);
    EXPECT_EQ(events->entries[0].state, "Spit");
    EXPECT_EQ(foeHits, 1) << "the fireball is thrown and hits";
    EXPECT_EQ(player->currentHealthPoint(), health) << "no heal came";

    Frames(10);
    EXPECT_TRUE(heal->CanUseSkill());
    ASSERT_TRUE(TapSkill(SupportButton()));
    EXPECT_FALSE(Interactable(SupportButton()));
    // The log still holds the fireball's end, so the heal's own end is the second one.
    for (int i = 0; i < 50 * 3 && events->Count("end") < 2; ++i) Frames(1);
    EXPECT_EQ(events->entries.back().state, "Buff");
    EXPECT_GT(player->currentHealthPoint(), health);
    ExpectNoError();
}

// The run starts against an enemy the dinosaur already touches: the contact began before the run.
TEST_F(SkillTaps, AChargeFiredWhileTouchingTheEnemyHitsIt) {
    // Done before Fight(), which dresses whichever dinosaur is current and does not switch types
    // itself.
    SwitchTo(PlayerDinosaurType::Attack);
    // Closer than kEnemyDistance, so the bodies already touch during the frames Fight() steps,
    // before the tap.
    Fight(MergeFamily::Speed, MergeFamily::Resource, 2.0f);
    ASSERT_EQ(SkillOfIcon(*player->currentAttackSkill()), "Charge");
    ASSERT_TRUE(TapSkill(AttackButton()));
    Frames(50);
    // Exactly one: contact that lasts through the second of frames must not hit again.
    EXPECT_EQ(foeHits, 1);
    EXPECT_FALSE(player->canHitByContact) << "the run stopped at the enemy";
    ExpectNoError();
}
