#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

using namespace engine::test;

namespace {

using engine::Vector3;

// What a run leaves behind: every contact callback with its step, and the bits of every pose.
struct Replay {
    Journal journal;
    std::vector<float> poses;
};

// A small fight in physics terms, driven only by the seed: balls dropped onto the ground, a
// kinematic pusher moved by code through them, a zone cloned onto the heap and a ball destroyed
// mid-run (so slots are freed and reused), a trigger carried by a dynamic body.
Replay RunArena(uint64_t seed) {
    engine::Engine e;
    e.random().Seed(seed);
    Replay out;
    auto object = [&](const std::string& name, Vector3 position) {
        engine::GameObject* g = e.CreateGameObject(name);
        g->transform()->SetPosition(position);
        g->AddComponent<ContactJournal>()->journal = &out.journal;
        return g;
    };
    engine::GameObject* ground = object("Ground", {0.0f, -0.5f, 0.0f});
    ground->AddComponent<engine::BoxCollider>()->SetSize({20.0f, 1.0f, 20.0f});
    std::vector<engine::GameObject*> balls;
    for (int i = 0; i < 8; ++i) {
        engine::GameObject* b =
            object("Ball" + std::to_string(i),
                   {e.random().Range(-1.5f, 1.5f), 0.5f + i * 0.7f, e.random().Range(-1.5f, 1.5f)});
        b->AddComponent<engine::Rigidbody>();
        b->AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
        balls.push_back(b);
    }
    engine::GameObject* pusher = object("Pusher", {-4.0f, 0.5f, 0.0f});
    pusher->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    pusher->AddComponent<engine::BoxCollider>();
    engine::GameObject* carried = object("Aura", balls[3]->transform()->position());
    carried->transform()->SetParent(balls[3]->transform());
    auto* aura = carried->AddComponent<engine::SphereCollider>();
    aura->SetRadius(0.9f);
    aura->SetIsTrigger(true);
    std::unique_ptr<engine::GameObject> zoneTemplate = e.CreateTemplate("Zone");
    auto* zoneCollider = zoneTemplate->AddComponent<engine::SphereCollider>();
    zoneCollider->SetRadius(1.2f);
    zoneCollider->SetIsTrigger(true);

    for (int step = 0; step < 150; ++step) {
        out.journal.push_back("step " + std::to_string(step));
        pusher->transform()->SetPosition(pusher->transform()->position() + Vector3(0.06f, 0.0f, 0.0f));
        if (step == 40) {
            engine::GameObject* zone =
                e.Instantiate(*zoneTemplate, {0.0f, 0.5f, 0.0f}, engine::Quaternion::identity());
            zone->SetName("Zone");
            zone->AddComponent<ContactJournal>()->journal = &out.journal;
        }
        if (step == 70) e.Destroy(balls[5]);
        if (step == 90) {
            engine::GameObject* late = object("Late", {e.random().Range(-1.0f, 1.0f), 3.0f, 0.0f});
            late->AddComponent<engine::Rigidbody>();
            late->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 0.6f, 0.6f});
            balls.push_back(late);
        }
        e.Step(engine::Time::kFixedDeltaTime);
    }
    for (engine::GameObject* g : balls) {
        if (g == balls[5]) continue;
        const Vector3 p = g->transform()->position();
        const engine::Quaternion q = g->transform()->rotation();
        out.poses.insert(out.poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return out;
}

TEST(PhysicsReplayTest, TheSameSeedReplaysTheSameContactsAndBitIdenticalPoses) {
    const Replay first = RunArena(11);
    const Replay second = RunArena(11);
    EXPECT_EQ(first.journal, second.journal);
    ASSERT_EQ(first.poses.size(), second.poses.size());
    EXPECT_EQ(std::memcmp(first.poses.data(), second.poses.data(), first.poses.size() * sizeof(float)), 0);

    // The run really exercised what it claims: collisions, the pushed heap, the cloned zone and the
    // carried trigger all reported.
    auto heard = [&](const std::string& what) {
        for (const std::string& line : first.journal)
            if (line.find(what) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(heard("Ground:CollisionEnter(Ball"));
    EXPECT_TRUE(heard("Pusher:CollisionEnter(Ball") || heard(":CollisionEnter(Pusher)"));
    EXPECT_TRUE(heard("Zone:TriggerEnter("));
    EXPECT_TRUE(heard("Aura:TriggerEnter(") || heard("Ball3:TriggerEnter("));
    EXPECT_TRUE(heard("Late:CollisionEnter("));

    const Replay other = RunArena(12);
    EXPECT_NE(first.journal, other.journal);
}

}  // namespace
