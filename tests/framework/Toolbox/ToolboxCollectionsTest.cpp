/*
 * Covers the collection and enum helpers: shuffling, removing elements, visiting a sequence and
 * listing or drawing enum values. Random helpers take their generator as an argument, so fixed
 * seeds make the runs repeatable and let two calls be compared draw for draw. The two enums
 * declared here provide their values through a VqEnumValues overload, and the enum helpers are
 * called with them as template or argument types. Statistical checks compare counts with the
 * expected share and leave a wide margin.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "framework/Toolbox/ExtensionMethods.h"
#include "framework/Toolbox/VQEnumExtensions.h"
#include "framework/Toolbox/VqArrayExtensions.h"

using namespace engine;
using namespace Velquin;

namespace {
enum class Bits { A = 1, B = 2, C = 4 };
// C++ cannot list an enum's values by itself, so they are written out here in declaration order.
// The unnamed parameter only selects the overload by type; a new enumerator must be added to the
// array and its size as well.
constexpr std::array<Bits, 3> VqEnumValues(Bits) {
    return {Bits::A, Bits::B, Bits::C};
}

// Includes a zero value and a combined one, Both = Ground | Water, because these are the edge
// cases when values are picked by their bits.
enum class Layers { None = 0, Ground = 1, Water = 2, Both = 3, Air = 4 };
constexpr std::array<Layers, 5> VqEnumValues(Layers) {
    return {Layers::None, Layers::Ground, Layers::Water, Layers::Both, Layers::Air};
}

// Adds nothing to Component; the test needs only its enabled state.
struct Toggle : Component {};
}  // namespace

TEST(Shuffle, EveryOrderOfThreeIsEquallyLikely) {
    engine::Random rng(11);
    std::map<std::vector<int>, int> seen;
    // Three elements have 6 orders, so 6000 shuffles should give about 1000 of each. The standard
    // deviation is near 29, which makes the margin of 150 about five deviations.
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> v{0, 1, 2};
        ExtensionMethods::Shuffle(v, rng);
        ++seen[v];
    }
    ASSERT_EQ(seen.size(), 6u) << "the identity and every other order can come out";
    for (const auto& [order, count] : seen) EXPECT_NEAR(count, 1000, 150);
}

TEST(Shuffle, KeepsTheElementsAndRepeatsWithTheSeed) {
    std::vector<int> a(50), b(50);
    std::iota(a.begin(), a.end(), 0);
    std::iota(b.begin(), b.end(), 0);
    engine::Random r1(5), r2(5);
    ExtensionMethods::Shuffle(a, r1);
    ExtensionMethods::Shuffle(b, r2);
    EXPECT_EQ(a, b);
    // Sorting the shuffled values must give back 0 to 49, which proves that nothing was lost or
    // duplicated.
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(50);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(sorted, expected);
    EXPECT_NE(a, expected);
    std::vector<int> empty, one{9};
    // Zero and one element are the sizes with nothing to swap; the single value must survive.
    ExtensionMethods::Shuffle(empty, r1);
    ExtensionMethods::Shuffle(one, r1);
    EXPECT_EQ(one, std::vector<int>{9});
}

TEST(VqArrayExtensions, RandomSelfShufflesInPlaceAndRandomLeavesTheArray) {
    std::vector<int> original(20);
    std::iota(original.begin(), original.end(), 0);
    std::vector<int> array = original;
    // Equal seeds give both calls the same draws, so the copying and the in-place version must end
    // in the same order.
    engine::Random r1(2), r2(2);
    const std::vector<int> copy = VqArrayExtensions::Random(array, r1);
    EXPECT_EQ(array, original);
    std::vector<int>& self = VqArrayExtensions::RandomSelf(array, r2);
    EXPECT_EQ(&self, &array);
    EXPECT_EQ(array, copy) << "both shuffle the same way for the same draws";
    EXPECT_NE(array, original);
}

TEST(VqArrayExtensions, RemoveAtDropsOneElementAndRefusesIndexesOutside) {
    const std::vector<char> array{'a', 'b', 'c'};
    struct Case {
        int index;
        std::vector<char> result;
    } const cases[] = {
        {0, {'b', 'c'}}, {1, {'a', 'c'}}, {2, {'a', 'b'}}, {-1, {'a', 'b', 'c'}}, {3, {'a', 'b', 'c'}},
    };
    LogCapture log;
    for (const Case& c : cases) EXPECT_EQ(VqArrayExtensions::RemoveAt(array, c.index), c.result) << c.index;
    // One error for index -1 and one for index 3. Both calls return the array whole, while the
    // three valid indexes log nothing.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST(VqArrayExtensions, RemoveDisableKeepsEnabledComponentsInOrder) {
    Engine engine;
    GameObject* object = engine.CreateGameObject("toggles");
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 4; ++i) toggles.push_back(object->AddComponent<Toggle>());
    toggles[1]->SetEnabled(false);
    toggles[3]->SetEnabled(false);
    // A null entry is dropped along with the disabled ones, so the helper has to test the pointer
    // before asking whether it is enabled.
    toggles.push_back(nullptr);
    const std::vector<Toggle*> expected{toggles[0], toggles[2]};
    EXPECT_EQ(VqArrayExtensions::RemoveDisable(toggles), expected);
}

TEST(ExtensionMethodsForEach, VisitsInOrderAndReturnsTheSequence) {
    std::vector<int> values{3, 1, 2};
    std::vector<int> visited;
    // The callback takes its element by reference, so multiplying changes the sequence itself. The
    // value is recorded first, which is why visited holds 3, 1, 2 and not the results.
    std::vector<int>& result = ExtensionMethods::ForEach(values, [&](int& v) {
        visited.push_back(v);
        v *= 10;
    });
    EXPECT_EQ(&result, &values);
    EXPECT_EQ(visited, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(values, (std::vector<int>{30, 10, 20}));
}

TEST(VQEnumExtensions, ListsValuesInDeclarationOrder) {
    EXPECT_EQ(VQEnumExtensions::GetAllItems<Bits>(), (std::vector<Bits>{Bits::A, Bits::B, Bits::C}));
    EXPECT_EQ(VQEnumExtensions::GetAllItems<Layers>().size(), 5u);
}

TEST(VQEnumExtensions, SelectedItemsAreTheValuesWhoseBitsLieInTheFlags) {
    // 5 is 1 + 4, so A and C are selected and B = 2 is not. Bits has no zero value, so flags of 0
    // select nothing.
    EXPECT_EQ(VQEnumExtensions::GetAllSelectedItems(static_cast<Bits>(5)),
              (std::vector<Bits>{Bits::A, Bits::C}));
    EXPECT_EQ(VQEnumExtensions::GetAllSelectedItems(static_cast<Bits>(0)), std::vector<Bits>{});
    // A value is selected when its bits all lie within the flags. Flags 3 therefore include Both,
    // while 5 does not because the Water bit is missing. None has no bits and appears in every
    // row, even for 8, which matches no declared bit.
    struct Case {
        int flags;
        std::vector<Layers> items;
    } const cases[] = {
        {0, {Layers::None}},
        {5, {Layers::None, Layers::Ground, Layers::Air}},
        {3, {Layers::None, Layers::Ground, Layers::Water, Layers::Both}},
        {2, {Layers::None, Layers::Water}},
        {8, {Layers::None}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VQEnumExtensions::GetAllSelectedItems(static_cast<Layers>(c.flags)), c.items) << c.flags;
}

TEST(VQEnumExtensions, RandomValueIsAlwaysADeclaredOneAndEachComesUp) {
    engine::Random R(4);
    std::map<Bits, int> counts;
    for (int i = 0; i < 3000; ++i) ++counts[VQEnumExtensions::RandomEnumValue<Bits>(R)];
    for (int i = 0; i < 3000; ++i) ++counts[ExtensionMethods::RandomEnumValue<Bits>(R)];
    // Must come before the loop below, since operator[] would insert a missing value with a count
    // of 0. Two runs of 3000 draws over three values give about 2000 each.
    ASSERT_EQ(counts.size(), 3u);
    for (Bits value : {Bits::A, Bits::B, Bits::C}) EXPECT_NEAR(counts[value], 2000, 200);
}
