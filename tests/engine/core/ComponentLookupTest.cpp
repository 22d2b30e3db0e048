// Component lookups by type: the answer for each component type is remembered, so lookups over
// many types, through base classes and to an interface beside Component must stay exact, cold and
// warm, and with more types than the memory keeps.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {
struct Base : Component {};
struct Mid : Base {};
struct Leaf final : Mid {};
struct Face {
    virtual ~Face() = default;
    int faceValue = 7;
};
struct WithFace : Component, Face {};

template <int N>
struct Numbered : Component {};
constexpr int kNumbered = 70;  // more types than the lookups remember at once

template <int... N>
void AddNumbered(GameObject& g, std::integer_sequence<int, N...>) {
    (g.AddComponent<Numbered<N>>(), ...);
}
template <int... N>
std::vector<int> FoundNumbered(const GameObject& g, std::integer_sequence<int, N...>) {
    std::vector<int> found;
    ((g.GetComponent<Numbered<N>>() ? found.push_back(N) : void()), ...);
    return found;
}
}  // namespace

TEST(ComponentLookup, FindsEachTypeThroughItsBasesAndOnlyThose) {
    Engine engine;
    GameObject* g = engine.CreateGameObject("g");
    AddNumbered(*g, std::make_integer_sequence<int, kNumbered>{});
    Leaf* leaf = g->AddComponent<Leaf>();
    Mid* mid = g->AddComponent<Mid>();
    WithFace* withFace = g->AddComponent<WithFace>();
    GameObject* bare = engine.CreateGameObject("bare");
    bare->AddComponent<Numbered<3>>();

    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(g->GetComponent<Base>(), leaf);
        EXPECT_EQ(g->GetComponent<Mid>(), leaf);
        EXPECT_EQ(g->GetComponent<Leaf>(), leaf);
        EXPECT_EQ(g->GetComponents<Mid>(), (std::vector<Mid*>{leaf, mid}));
        EXPECT_EQ(g->GetComponents<Leaf>(), (std::vector<Leaf*>{leaf}));
        EXPECT_EQ(g->GetComponents<Component>().size(), static_cast<size_t>(kNumbered) + 4)
            << "the transform counts too";
        EXPECT_EQ(g->GetComponent<Transform>(), g->transform());

        Face* face = g->GetComponent<Face>();
        ASSERT_EQ(face, static_cast<Face*>(withFace));
        EXPECT_EQ(face->faceValue, 7);

        std::vector<int> all(kNumbered);
        for (int i = 0; i < kNumbered; ++i) all[static_cast<size_t>(i)] = i;
        EXPECT_EQ(FoundNumbered(*g, std::make_integer_sequence<int, kNumbered>{}), all);
        EXPECT_EQ(FoundNumbered(*bare, std::make_integer_sequence<int, kNumbered>{}), std::vector<int>{3});
        EXPECT_EQ(bare->GetComponent<Base>(), nullptr);
        EXPECT_EQ(bare->GetComponent<Face>(), nullptr);
    }
}
