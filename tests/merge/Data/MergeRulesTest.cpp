/*
 * Exercises the rules that decide whether two merge objects may combine, what a merge leaves on
 * the board, and how objects are built from a family and a tier. Table rows each get a fresh
 * MergeTestWorld and pass through three stages: the family's answer, the live object's answer,
 * then the merge itself in the direction that answer permits. The fixture tests adjust family
 * settings and query them directly, or create objects through SO_MergeDatas and inspect the result
 * and the log. The last test turns whole object trees into text, so two ways of building one
 * object can be compared.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "merge/Data/SO_MergeDatas.h"
#include "tests/merge/MergeTestWorld.h"

using namespace Velquin;
using Velquin::test::MergeTestWorld;

namespace {

// The family names of the worked outcomes: A has tiers 0 to 4, B follows A, C is another family
// with tiers 0 to 3, X is the family of a specific object.
constexpr MergeFamily A = MergeFamily::Resource;
constexpr MergeFamily B = MergeFamily::Attack;
constexpr MergeFamily C = MergeFamily::Defense;
constexpr MergeFamily X = MergeFamily::Shield;
// X has tiers 0 to 2, so k + 1 is still an existing tier. A refusal of k + 1 therefore comes from
// the rule about the specific tier, not from a missing one.
constexpr int k = 1;

struct Piece {
    MergeFamily family;
    int tier;
};

// One row of the table. The dropped piece is placed in cell 0 and the target in cell 1. An empty
// settings function leaves the families as AddFamily made them.
struct WorkedOutcome {
    const char* name;
    Piece dropped;
    Piece target;
    std::function<void(MergeTestWorld&)> settings;
    ResultCanMergeWith answer;
    // Where the merge result lands and what it is (for a positive answer).
    bool resultInTargetSlot;
    // Left as {} in rows that answer No, because the test moves on before reading it.
    Piece result;
};

// The flag and the family are set together. With them, A tier 4 onto A tier 4 gives B tier 0
// instead of No.
void NextFamilyB(MergeTestWorld& w) {
    w.Family(A)->hasNextFamily = true;
    w.Family(A)->nextFamily = B;
}

// Builds on NextFamilyB, so the result is still B tier 0, but the step up now comes from pairing
// the top tier of A with X at tier k.
void NextFamilyBWithSpecificX(MergeTestWorld& w) {
    NextFamilyB(w);
    w.Family(A)->_needSpecificObjectToUpgradeFamily = true;
    w.Family(A)->_specificObjectFamily = X;
    w.Family(A)->_specificObjectTier = k;
}

// The result's tier counts from the target, not from the dropped piece: A2 onto A3 with IgnoreTier
// gives A4. A step into the next family starts again at tier 0, and a merge through the additional
// list stays in the target's family, so A2 onto C2 gives C3.
const WorkedOutcome kWorkedOutcomes[] = {
    {"same tier", {A, 2}, {A, 2}, {}, ResultCanMergeWith::Yes, true, {A, 3}},
    {"higher target tier", {A, 2}, {A, 3}, {}, ResultCanMergeWith::No, true, {}},
    {"ignore tier",
     {A, 2},
     {A, 3},
     [](MergeTestWorld& w) { w.Family(A)->selfMergeConditions = MergeConditions::IgnoreTier; },
     ResultCanMergeWith::Yes,
     true,
     {A, 4}},
    {"top tiers without next family", {A, 4}, {A, 4}, {}, ResultCanMergeWith::No, true, {}},
    {"top tiers with next family", {A, 4}, {A, 4}, NextFamilyB, ResultCanMergeWith::Yes, true, {B, 0}},
    {"specific object onto top tier",
     {X, k},
     {A, 4},
     NextFamilyBWithSpecificX,
     ResultCanMergeWith::Yes,
     true,
     {B, 0}},
    {"top tier onto specific object",
     {A, 4},
     {X, k},
     NextFamilyBWithSpecificX,
     ResultCanMergeWith::No_ButYourTargetCan,
     false,
     {B, 0}},
    {"additional family",
     {A, 2},
     {C, 2},
     [](MergeTestWorld& w) {
         // The link is entered on A only. C's own list stays empty, which is enough here because A
         // is the dropped family.
         w.Family(A)->_listAdditionalFamiliesYouCanMergeWith.push_back({C, MergeConditions::Default});
     },
     ResultCanMergeWith::Yes,
     true,
     {C, 3}},
    {"no link either way", {A, 2}, {C, 2}, {}, ResultCanMergeWith::No, true, {}},
};

// Gives each test its own world, so settings changed on a family do not carry over. Top tiers are
// A 4, B 2, C 3 and X 2; Speed and Helmet are left out, which the missing family test relies on.
class MergeRules : public ::testing::Test {
protected:
    MergeRules() {
        world.AddFamily(A, 5);
        world.AddFamily(B, 3);
        world.AddFamily(C, 4);
        world.AddFamily(X, 3);
    }
    MergeTestWorld world;
};

TEST(MergeRulesTable, WorkedOutcomesAnswerAndMergeAsTabled) {
    for (const WorkedOutcome& row : kWorkedOutcomes) {
        SCOPED_TRACE(row.name);
        // A new world for each row, since the settings of one row would otherwise still be on the
        // families in the next.
        MergeTestWorld w;
        w.AddFamily(A, 5);
        w.AddFamily(B, 3);
        w.AddFamily(C, 4);
        w.AddFamily(X, 3);
        // Calling an empty std::function throws, so rows without settings must be skipped here.
        if (row.settings) row.settings(w);
        // The board has exactly two cells. Add is given no position and fills the first free one,
        // so the order of the two calls puts the dropped piece at (0, 0) and the target at (1, 0),
        // the cells read after the merge.
        MergeGrid* grid = w.MakeGrid("Board", {2, 1}, "Rules");
        auto* held = dynamic_cast<MergeGridObjectMergeable*>(grid->Add(row.dropped.family, row.dropped.tier));
        auto* target = dynamic_cast<MergeGridObjectMergeable*>(grid->Add(row.target.family, row.target.tier));
        ASSERT_TRUE(held && target);

        // The family is asked with bare tiers first, then the objects are asked below; both must
        // agree with the row. The last argument is false so that the reverse question may be
        // asked, which No_ButYourTargetCan depends on.
        EXPECT_EQ(w.Family(row.dropped.family)
                      ->CanMergeWith(row.dropped.tier, row.target.family, row.target.tier, false),
                  row.answer);
        const ResultCanMergeWith answer = held->CanMergeWith(target);
        ASSERT_EQ(answer, row.answer) << ToString(answer);
        if (answer == ResultCanMergeWith::No) continue;

        // For No_ButYourTargetCan the roles swap: X in cell 1 is merged onto A tier 4 in cell 0.
        // The result then lies in cell 0, which is why that row has resultInTargetSlot false.
        if (answer == ResultCanMergeWith::Yes)
            held->MergeWith(target);
        else
            target->MergeWith(held);
        MergeGridSlot* resultSlot = grid->GetSlot(row.resultInTargetSlot ? 1 : 0, 0, true);
        MergeGridSlot* emptied = grid->GetSlot(row.resultInTargetSlot ? 0 : 1, 0, true);
        // Checked before any frame has run, so the result must be in its slot as soon as MergeWith
        // returns.
        ASSERT_NE(resultSlot->gridObject(), nullptr);
        EXPECT_EQ(resultSlot->gridObject()->family(), row.result.family);
        EXPECT_EQ(resultSlot->gridObject()->tier(), row.result.tier);
        EXPECT_TRUE(emptied->IsEmpty());
        // The merged pieces outlive the call while their animations play. After 30 frames only the
        // result may be left.
        w.Frame(30);
        EXPECT_EQ(w.LiveObjects().size(), 1u) << "giver and receiver are gone once the animations end";
    }
}

// A has five tiers, so 4 is the last valid index and 5 is the first one past the end.
TEST_F(MergeRules, TiersOutsideTheListDoNotExist) {
    auto a = world.Family(A);
    EXPECT_EQ(a->GetTier(-1), nullptr);
    EXPECT_EQ(a->GetTier(5), nullptr);
    EXPECT_FALSE(a->DoesTierExist(-1));
    EXPECT_FALSE(a->DoesTierExist(5));
    EXPECT_TRUE(a->DoesTierExist(4));
    // The list keeps its length, so index 2 is still in range and only the null entry makes the
    // tier missing.
    a->listPrefabTier[2] = nullptr;
    EXPECT_FALSE(a->DoesTierExist(2)) << "an unset entry is no tier";
}

TEST_F(MergeRules, TopTiersOfAFamilyWithoutNextFamilyNeverMerge) {
    auto a = world.Family(A);
    for (MergeConditions conditions : {MergeConditions::Default, MergeConditions::IgnoreTier}) {
        a->selfMergeConditions = conditions;
        EXPECT_EQ(a->CanMergeWith(4, A, 4, false), ResultCanMergeWith::No);
        // Default refuses this because the tiers differ. IgnoreTier gets past that, but the result
        // would be tier 5, which A does not have.
        EXPECT_EQ(a->CanMergeWith(3, A, 4, false), ResultCanMergeWith::No);
    }
}

TEST_F(MergeRules, IgnoreTierMergesAHigherTierIntoTheTargetTierPlusOne) {
    world.Family(A)->selfMergeConditions = MergeConditions::IgnoreTier;
    MergeGrid* grid = world.MakeGrid("Board", {2, 1}, "Rules");
    auto* held = dynamic_cast<MergeGridObjectMergeable*>(grid->Add(A, 3));
    auto* target = dynamic_cast<MergeGridObjectMergeable*>(grid->Add(A, 1));
    ASSERT_EQ(held->CanMergeWith(target), ResultCanMergeWith::Yes);
    held->MergeWith(target);
    // The result is the target's tier 1 plus one. Counting from the dropped tier 3 would have
    // given 4.
    EXPECT_EQ(grid->GetSlot(1, 0, true)->gridObject()->tier(), 2)
        << "the dropped object's higher tier is lost";
}

TEST_F(MergeRules, ReverseAnswerCountsOnlyWhenItIsExactlyYes) {
    // Without a link either way the reverse question answers No; with A -> C it answers Yes.
    auto a = world.Family(A);
    auto c = world.Family(C);
    EXPECT_EQ(c->CanMergeWith(2, A, 2, false), ResultCanMergeWith::No);
    a->_listAdditionalFamiliesYouCanMergeWith.push_back({C, MergeConditions::Default});
    // C has no entry for A, so its own answer is No. The reverse question, A2 onto C2, is Yes
    // through A's new entry, and that turns the answer into No_ButYourTargetCan.
    EXPECT_EQ(c->CanMergeWith(2, A, 2, false), ResultCanMergeWith::No_ButYourTargetCan);
    EXPECT_EQ(c->CanMergeWith(2, A, 3, false), ResultCanMergeWith::No) << "A tier 3 onto C tier 2 is No";
    // Passing true marks this as already being the reverse question, so it is not turned round
    // again and the link from A goes unseen.
    EXPECT_EQ(c->CanMergeWith(2, A, 2, true), ResultCanMergeWith::No) << "the reverse question is asked once";
}

TEST_F(MergeRules, SpecificObjectFamilyWithoutAdditionalEntryAnswersNoBelowTheTopTier) {
    NextFamilyBWithSpecificX(world);
    auto x = world.Family(X);
    // The family question takes no tiers. It says only that some pair of X and A can merge, so it
    // is true even where the tier question below answers No.
    EXPECT_TRUE(x->CanMergeWithFamily(A));
    EXPECT_EQ(x->CanMergeWith(k, A, 2, false), ResultCanMergeWith::No);
    EXPECT_EQ(x->CanMergeWith(k, A, 4, false), ResultCanMergeWith::Yes);
    EXPECT_EQ(x->CanMergeWith(k + 1, A, 4, false), ResultCanMergeWith::No) << "the specific tier is required";
}

TEST_F(MergeRules, MissingFamilyIsLoggedByNameAndAnswersNo) {
    engine::LogCapture log;
    EXPECT_EQ(world.catalogue->GetFamily(MergeFamily::Speed, false), nullptr);
    EXPECT_EQ(log.entries().size(), 0u) << "no message without logError";
    // Unlike the silent lookup above, asking about a family that is not in the catalogue writes
    // the error as well as answering No.
    EXPECT_EQ(world.Family(A)->CanMergeWith(0, MergeFamily::Speed, 0, false), ResultCanMergeWith::No);
    EXPECT_FALSE(world.Family(A)->CanMergeWithFamily(MergeFamily::Speed));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "SO_MergeDatas : Cant find any MergeFamilly of type Speed"));
    // Cleared so that the exact count below covers CreateGridObject alone.
    log.Clear();
    EXPECT_EQ(SO_MergeDatas::CreateGridObject(world.engine, MergeFamily::Helmet, 0), nullptr);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].message, "SO_MergeDatas : Cant find any MergeFamilly of type Helmet");
}

TEST_F(MergeRules, CreateGridObjectSetsFamilyTierAndVisualFromTheFamilyOrTheCatalogueBase) {
    // SetCanBeSaved(false) serves as a marker: it shows later which base object a clone was made
    // from. C gets this base, while A has none of its own and falls back to the catalogue's.
    auto own = world.MakeTemplate("OwnBase", [](engine::GameObject& root) {
        root.AddComponent<MergeGridObjectMergeable>()->SetCanBeSaved(false);
    });
    world.Family(C)->_prefabBaseObject = own;
    MergeGridObject* fromCatalogue = SO_MergeDatas::CreateGridObject(world.engine, A, 3);
    MergeGridObject* fromFamily = SO_MergeDatas::CreateGridObject(world.engine, C, 1);
    ASSERT_TRUE(fromCatalogue && fromFamily);
    EXPECT_EQ(fromCatalogue->family(), A);
    EXPECT_EQ(fromCatalogue->tier(), 3);
    EXPECT_EQ(fromCatalogue->gameObject()->parent(), nullptr) << "made at the scene's top level";
    EXPECT_EQ(fromCatalogue->gridSlot(), nullptr);
    ASSERT_NE(fromCatalogue->visualObject(), nullptr);
    EXPECT_EQ(fromCatalogue->visualObject()->name(), "Resource3(Clone)");
    // The visual hangs under the visual transform, so it follows the pose of that holder.
    EXPECT_EQ(fromCatalogue->visualObject()->transform()->parent(), fromCatalogue->visualTransform());
    EXPECT_TRUE(fromCatalogue->canBeSaved());
    EXPECT_FALSE(fromFamily->canBeSaved()) << "made from the family's own base object";
    EXPECT_EQ(fromFamily->visualObject()->name(), "Defense1(Clone)");
}

TEST_F(MergeRules, MissingTierMakesNothingAndOnlyTheBubbleLogsIt) {
    engine::LogCapture log;
    EXPECT_EQ(SO_MergeDatas::CreateGridObject(world.engine, A, 9), nullptr);
    EXPECT_EQ(log.entries().size(), 0u);
    // The bubble is created before its visual is found to be missing. Comparing the number of
    // roots shows that it does not stay behind in the scene, and a frame is run first so the
    // destruction can finish.
    const size_t before = world.engine.Roots().size();
    EXPECT_EQ(SO_MergeDatas::CreateBubbleObject(world.engine, A, 9), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No prefab of tier 9 in mergeFamilly Resource"));
    world.Frame();
    EXPECT_EQ(world.engine.Roots().size(), before) << "the new bubble is destroyed";
    MergeGridObject* bubble = SO_MergeDatas::CreateBubbleObject(world.engine, B, 2);
    ASSERT_NE(bubble, nullptr);
    // A bubble is a plain MergeGridObject. It carries a family, tier and visual but does not have
    // the mergeable type.
    EXPECT_EQ(dynamic_cast<MergeGridObjectMergeable*>(bubble), nullptr);
    EXPECT_EQ(bubble->family(), B);
    EXPECT_EQ(bubble->visualObject()->name(), "Attack2(Clone)");
}

}  // namespace

// A tree's names, places and components, to compare two ways of making an object.
static std::string Describe(const engine::GameObject& g, int depth = 0) {
    const engine::Transform& t = *g.transform();
    const engine::Vector3 p = t.localPosition();
    const engine::Quaternion r = t.localRotation();
    const engine::Vector3 s = t.localScale();
    char line[256];
    // Nine significant digits tell any two different floats apart, so equal text means equal
    // poses. The first two arguments indent by depth, and the last number counts components
    // without naming them.
    std::snprintf(line, sizeof line, "%*s%s p(%.9g %.9g %.9g) r(%.9g %.9g %.9g %.9g) s(%.9g %.9g %.9g) %zu\n",
                  depth * 2, "", g.name().c_str(), p.x, p.y, p.z, r.x, r.y, r.z, r.w, s.x, s.y, s.z,
                  g.components().size());
    std::string out = line;
    // Children are written in sibling order, so two trees with the same children in another order
    // do not match.
    for (const auto& child : g.children()) out += Describe(*child, depth + 1);
    return out;
}

TEST_F(MergeRules, AnObjectMadeInOneCloneMatchesAVisualAddedToALiveObject) {
    // A moved, turned and scaled holder and a visual with a pose of its own: the visual must end up
    // where SetObjectVisual puts it on a live object.
    auto base = world.MakeTemplate("Base", [&](engine::GameObject& root) {
        root.transform()->SetLocalPosition({0.5f, 0.0f, 0.0f});
        engine::GameObject* holder = world.engine.CreateGameObject("Holder", &root);
        holder->transform()->SetLocalPosition({0.0f, 0.25f, 0.0f});
        holder->transform()->SetLocalRotation(engine::Quaternion::Euler(0.0f, 30.0f, 0.0f));
        holder->transform()->SetLocalScale({0.7f, 0.7f, 0.7f});
        root.AddComponent<MergeGridObjectMergeable>()->SetVisualTransform(holder->transform());
    });
    world.Family(C)->_prefabBaseObject = base;
    world.Family(C)->listPrefabTier[2] = world.MakeTemplate("Posed", [&](engine::GameObject& root) {
        root.transform()->SetLocalPosition({1.0f, 2.0f, 3.0f});
        root.transform()->SetLocalRotation(engine::Quaternion::Euler(10.0f, 20.0f, 0.0f));
        root.transform()->SetLocalScale({2.0f, 1.0f, 1.0f});
        world.engine.CreateGameObject("Part", &root)->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
    });

    // The long way: the base object, then its visual cloned under it and moved into the holder.
    MergeGridObject* reference = MergeTemplates::Instantiate<MergeGridObject>(base, nullptr);
    ASSERT_NE(reference, nullptr);
    // CreateObjectVisual is given only a tier, so the object must know its family before that
    // call.
    reference->SetTier(2);
    reference->SetFamily(C);
    reference->SetObjectVisual(reference->CreateObjectVisual(2));
    // Taken as text before the other objects are made, so nothing done to them can alter the
    // expectation.
    const std::string expected = Describe(*reference->gameObject());

    // The first makes the kept template, the second clones it again.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        MergeGridObject* made = SO_MergeDatas::CreateGridObject(world.engine, C, 2);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(Describe(*made->gameObject()), expected);
        ASSERT_NE(made->visualObject(), nullptr);
        EXPECT_EQ(made->visualObject()->name(), "Posed(Clone)");
        EXPECT_EQ(made->visualObject()->transform()->parent(), made->visualTransform());
        EXPECT_TRUE(made->isDirty()) << "its visual raised onSetVisual";
        EXPECT_EQ(made->family(), C);
        EXPECT_EQ(made->tier(), 2);
        // Renames the visual of this clone only. The second pass still expects "Posed(Clone)",
        // which would fail if the clone shared its visual with the kept template.
        made->visualObject()->SetName("changed");
    }
    // A visual replaced in the family is used from then on.
    world.Family(C)->listPrefabTier[2] = world.MakeTemplate("Other", {});
    MergeGridObject* replaced = SO_MergeDatas::CreateGridObject(world.engine, C, 2);
    ASSERT_TRUE(replaced && replaced->visualObject());
    // The template kept during the loop holds the Posed visual, so this name shows that it was not
    // reused after the family's entry changed.
    EXPECT_EQ(replaced->visualObject()->name(), "Other(Clone)");
}
