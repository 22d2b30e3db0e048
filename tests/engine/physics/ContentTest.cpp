/*
 * Checks that physics components written in scene JSON reach the engine with their values, and
 * that wrong values are refused with a useful message. Parse turns the text into a scene
 * definition, or null with an error; DocumentBuilder then creates the objects in the fixture's
 * engine, where the test looks them up by tag or name. Objects built this way do not pass through
 * the fixture's helpers, so they have no ContactJournal unless a test adds one.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "PhysicsFixture.h"
#include "engine/json/Json.h"
#include "engine/resources/DocumentBuilder.h"
#include "engine/resources/DocumentParser.h"
#include "engine/resources/ResourceStore.h"

using namespace engine::test;

namespace {

using engine::Vector3;

class PhysicsContentTest : public PhysicsFixture {
protected:
    // The text must be well-formed JSON, since only its content is on trial here. The path is just
    // the name that errors are expected to quote. A null result means the scene was refused and
    // the reason is in `error`.
    std::shared_ptr<engine::DocumentDef> Parse(const std::string& text, std::string& error) {
        auto json = engine::Json::Parse(text);
        EXPECT_TRUE(json.has_value());
        return engine::DocumentParser::ParseScene(*json, "Scenes/Fight.json",
                                                  engine.GetSystem<engine::ResourceStore>(), error);
    }
};

TEST_F(PhysicsContentTest, BodiesAndCollidersAreAuthoredWithTheirFields) {
    std::string error;
    auto doc = Parse(R"({"roots": [
      {"name": "Ground", "transform": {"position": [0, -0.5, 0]},
       "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
      {"name": "Player", "tag": "Player", "layer": 8, "transform": {"position": [0, 0, 0]},
       "components": [
         {"type": "Rigidbody", "fields": {"mass": 2, "drag": 0.5, "useGravity": false, "isKinematic": true,
                                          "constraints": ["FreezeRotationX", "FreezeRotationZ"]}},
         {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.8, "center": [0, 0.9, 0], "direction": "Y"}}]},
      {"name": "Zone", "transform": {"position": [0, 0.9, 1]},
       "components": [{"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 1.5}},
                      {"type": "BoxCollider", "enabled": false}]}
    ]})",
                     error);
    ASSERT_NE(doc, nullptr) << error;
    engine::DocumentBuilder::BuildSceneRoots(engine, *doc);

    engine::GameObject* player = engine.FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    auto* rb = player->GetComponent<engine::Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->mass(), 2.0f);
    EXPECT_EQ(rb->drag(), 0.5f);
    EXPECT_FALSE(rb->useGravity());
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_EQ(rb->constraints(),
              engine::RigidbodyConstraints::FreezeRotationX | engine::RigidbodyConstraints::FreezeRotationZ);
    auto* capsule = player->GetComponent<engine::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->radius(), 0.4f);
    EXPECT_EQ(capsule->height(), 1.8f);
    EXPECT_EQ(capsule->center(), Vector3(0.0f, 0.9f, 0.0f));
    // The capsule is tied to the body on its object as soon as the scene is built, with no step
    // needed.
    EXPECT_EQ(capsule->attachedRigidbody(), rb);

    engine::GameObject* zone = engine.Find("Zone");
    EXPECT_TRUE(zone->GetComponent<engine::SphereCollider>()->isTrigger());
    EXPECT_EQ(zone->GetComponent<engine::SphereCollider>()->radius(), 1.5f);
    EXPECT_FALSE(zone->GetComponent<engine::BoxCollider>()->enabled());
    // The three are the ground's box, the player's capsule and the zone's sphere.
    EXPECT_EQ(world().colliderCount(), 3);  // the disabled box is not in the world

    // The authored scene works: the kinematic player is in the zone and stands on the ground.
    auto* watcher = zone->AddComponent<ContactJournal>();
    watcher->journal = &journal;
    Step();
    EXPECT_EQ(journal, Journal{"Zone:TriggerEnter(Player)"});
    engine::RaycastHit hit;
    // The mask 1u << 8 lets the ray see layer 8 only, the player's. On this line the zone's sphere
    // reaches up to about y = 2.02, above the capsule's top, so the mask rules it out as the
    // answer.
    ASSERT_TRUE(world().Raycast(engine::Ray({0.0f, 5.0f, 0.0f}, {0, -1, 0}), hit, 10.0f, 1u << 8));
    EXPECT_EQ(hit.collider.get(), capsule);
    // The capsule's centre is at 0.9 and half its height is 0.9, so its top is at 1.8 and the ray
    // travels 5 - 1.8 = 3.2.
    EXPECT_NEAR(hit.distance, 5.0f - 1.8f, 1e-5f);
}

TEST_F(PhysicsContentTest, ABrokenColliderFieldIsRefusedWithTheFileAndField) {
    std::string error;
    // A string where a number belongs. The checks look only for the file and the field in the
    // message, so its wording can change freely.
    auto doc = Parse(R"({"roots": [{"name": "Zone", "components": [
        {"type": "SphereCollider", "fields": {"radius": "big"}}]}]})",
                     error);
    EXPECT_EQ(doc, nullptr);
    EXPECT_NE(error.find("Scenes/Fight.json"), std::string::npos) << error;
    EXPECT_NE(error.find("radius"), std::string::npos) << error;

    // Here the type is right, a list of strings, but the name in it is not a known constraint; the
    // whole scene must be refused, not just that entry skipped.
    doc = Parse(R"({"roots": [{"name": "Body", "components": [
        {"type": "Rigidbody", "fields": {"constraints": ["FreezeEverything"]}}]}]})",
                error);
    EXPECT_EQ(doc, nullptr);
    EXPECT_NE(error.find("constraints"), std::string::npos) << error;
}

}  // namespace
