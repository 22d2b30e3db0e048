/*
 * Checks how a particle effect plays, counts and samples its particles, and ends, by stepping an
 * engine 0.02 s at a time. The fixture writes a small template and loads it; tests that need
 * another setup change the template's fields before Spawn, then step the clone and compare it with
 * values worked out from those fields. Frame numbers in the tables are therefore times: frame 75
 * is 1.5 s, the 1 s of emission plus the 0.5 s a particle lives.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/resources/TemplateAsset.h"
#include "tests/engine/resources/ContentFixture.h"

using namespace engine;
using engine::test::ContentFixture;

namespace {

constexpr float kDt = 0.02f;

class EffectContent : public ContentFixture {
protected:
    // The template has to be written before Load can find it. The frames, counts, sizes and
    // distances expected further down follow from these values, so a change here changes them too.
    void SetUp() override {
        ContentFixture::SetUp();
        // A hit spark: a 1 s burst-and-stream whose particles live 0.5 s, then the object goes.
        Write("Effects/Spark.json", R"({"name": "Spark", "components": [{"type": "ParticleEffect", "fields": {
            "duration": 1, "looping": false, "startLifetime": 0.5, "stopAction": "Destroy",
            "startSpeed": 2, "startSize": 0.2, "endSizeFactor": 0, "startColor": "#FFCC00", "endColor": "#FF000000",
            "rateOverTime": 20, "burstCount": 10, "shape": "Sphere", "radius": 1}}]})");
        spark = store().Load<TemplateAsset>("Effects/Spark");
    }
    ParticleEffect* Spawn(const Vector3& at) {
        GameObject* g = engine.Instantiate(spark->root(), at, Quaternion::identity());
        return g ? g->GetComponent<ParticleEffect>() : nullptr;
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) engine.Step(kDt);
    }
    std::shared_ptr<TemplateAsset> spark;
};

}  // namespace

TEST(ParticleEffect, DefaultsPlayAtCreationAndLoopForever) {
    Engine engine;
    // AddComponent alone starts the effect: isPlaying() is checked before any step.
    auto* effect = engine.CreateGameObject("fx")->AddComponent<ParticleEffect>();
    EXPECT_FLOAT_EQ(effect->duration, 5.0f);
    EXPECT_TRUE(effect->looping);
    EXPECT_FLOAT_EQ(effect->startLifetime, 5.0f);
    EXPECT_EQ(effect->stopAction, ParticleStopAction::None);
    EXPECT_TRUE(effect->isPlaying());
    for (int i = 0; i < 1000; ++i) engine.Step(kDt);
    EXPECT_TRUE(effect->isEmitting()) << "a looping effect never stops by itself";
    // Four durations of 5 s have passed; time() runs on across the loops and does not start again
    // at 0.
    EXPECT_NEAR(effect->time(), 20.0f, 1e-3f);
}

TEST_F(EffectContent, StopActionRunsOnceTheLastParticleHasDied) {
    ASSERT_NE(spark, nullptr);
    const struct {
        const char* name;
        ParticleStopAction action;
        bool looping;
        int stopAfter;  // frames before Stop (-1: never)
        bool clear;
        int endsAfter;  // frames until the stop action (-1: never within 200)
    } cases[] = {
        {"destroy after duration and lifetime", ParticleStopAction::Destroy, false, -1, false, 75},
        {"disable instead", ParticleStopAction::Disable, false, -1, false, 75},
        {"no stop action", ParticleStopAction::None, false, -1, false, -1},
        {"looping runs until stopped", ParticleStopAction::Destroy, true, -1, false, -1},
        {"looping, stopped at 2 s", ParticleStopAction::Destroy, true, 100, false, 125},
        {"stopped and cleared", ParticleStopAction::Destroy, true, 10, true, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set on the template, so the clone that Spawn makes next starts with them. They stay set
        // for the following case, which is why each case writes both.
        spark->root().GetComponent<ParticleEffect>()->stopAction = c.action;
        spark->root().GetComponent<ParticleEffect>()->looping = c.looping;
        ParticleEffect* effect = Spawn({3, 0, 0});
        ASSERT_NE(effect, nullptr);
        Ref<GameObject> object(effect->gameObject());
        int ended = -1;
        for (int frame = 1; frame <= 200 && ended < 0; ++frame) {
            // Stopping before the step means that stopAfter 100 is 2 s of play; the effect then
            // lasts one more lifetime, 25 frames, and ends at 125. With clear nothing is left to
            // wait for, so the next frame, 11, ends it. As frame - 1 starts at 0, -1 never
            // matches.
            if (frame - 1 == c.stopAfter) effect->Stop(c.clear);
            engine.Step(kDt);
            // IsEmpty() has to come first: once the object is destroyed, neither it nor the effect
            // may be dereferenced.
            if (object.IsEmpty() || !object->activeSelf() || !effect->isPlaying()) ended = frame;
        }
        if (c.action == ParticleStopAction::None) {
            EXPECT_EQ(ended, 75) << "stops playing";
            EXPECT_FALSE(object.IsEmpty());
        } else {
            EXPECT_EQ(ended, c.endsAfter);
        }
        if (c.action == ParticleStopAction::Destroy && c.endsAfter > 0) {
            EXPECT_TRUE(object.IsEmpty());
        }
        if (c.action == ParticleStopAction::Disable) {
            EXPECT_FALSE(object->activeSelf());
            object->SetActive(true);
            EXPECT_TRUE(effect->isEmitting()) << "a pooled effect plays again when shown again";
            EXPECT_FLOAT_EQ(effect->time(), 0.0f);
        }
        // Destroy waits for the end of a frame, hence the extra step before the next case.
        if (!object.IsEmpty()) engine.Destroy(object.get());
        Steps(1);
    }
}

TEST_F(EffectContent, TimeStandsStillAtTimeScaleZero) {
    ParticleEffect* effect = Spawn({});
    Steps(10);
    engine.time().SetTimeScale(0.0f);
    // At normal scale these would be 10 s, far past the effect's end at 1.5 s.
    Steps(500);
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_NEAR(effect->time(), 0.2f, 1e-4f);
}

TEST_F(EffectContent, ParticlesAreTheBurstAndTheStreamStillAlive) {
    ParticleEffect* effect = Spawn({});
    // Born at 0 (the burst of 10) and every 0.05 s (the stream); each lives 0.5 s; emission ends at 1 s.
    const struct {
        int frames;
        // At frame 38, 0.76 s, the burst is dead and the stream's births from 0.30 to 0.75 s are
        // alive, which makes 10. At frame 61, 1.22 s, those from 0.75 to 0.95 s remain, 5; a birth
        // at 1 s would make it 6.
        int count;
    } cases[] = {{1, 11}, {13, 10 + 6}, {38, 10}, {61, 5}, {74, 0}};
    Ref<ParticleEffect> alive(effect);
    int stepped = 0;
    for (const auto& c : cases) {
        // Rows hold frames since the spawn, not steps to add, so they must be in ascending order.
        Steps(c.frames - stepped);
        stepped = c.frames;
        ASSERT_FALSE(alive.IsEmpty());
        EXPECT_EQ(effect->particleCount(), c.count) << "at " << c.frames * kDt << " s";
    }
    Steps(1);
    EXPECT_TRUE(alive.IsEmpty()) << "the last particle died at 1.45 s, the effect is over at 1.5 s";
}

TEST_F(EffectContent, SamplesFlyOutOfTheShapeAndFadeTheSameWayEveryTime) {
    ParticleEffect* a = Spawn({3, 1, 0});
    ParticleEffect* b = Spawn({3, 1, 0});
    ParticleEffect* c = Spawn({-3, 1, 0});
    a->maxParticles = 12;
    Steps(13);  // 0.26 s
    std::vector<ParticleEffect::Particle> pa, pb, pc;
    a->Sample(pa);
    b->Sample(pb);
    c->Sample(pc);
    ASSERT_EQ(pa.size(), 12u) << "capped";
    ASSERT_EQ(pb.size(), 16u);
    for (size_t i = 0; i < pa.size(); ++i) {
        const ParticleEffect::Particle& p = pa[i];
        SCOPED_TRACE(i);
        // Age is a share of the lifetime, so half of it is seconds. A burst particle at 0.26 s has
        // age 0.52, distance 1 + 2 * 0.26 = 1.52, size 0.2 * 0.48 = 0.096 and alpha 0.48.
        const float age = p.age * 0.5f;
        // From the sphere of radius 1, outwards at speed 2.
        EXPECT_NEAR((p.position - Vector3(3, 1, 0)).magnitude(), 1.0f + 2.0f * age, 1e-3f);
        EXPECT_NEAR(p.size, 0.2f * (1.0f - p.age), 1e-5f);
        EXPECT_NEAR(p.color.a, 1.0f - p.age, 1e-5f);
        EXPECT_EQ(p.position, pb[i].position) << "same place, same picture";
    }
    // Subtracting each effect's own place leaves only the random part to compare.
    EXPECT_NE(pa[0].position - Vector3(3, 1, 0), pc[0].position - Vector3(-3, 1, 0))
        << "another place varies";
    EXPECT_NE(pa[0].position, pa[1].position);
}

TEST_F(EffectContent, AnEffectMadeIdleWaitsForPlay) {
    spark->root().GetComponent<ParticleEffect>()->playOnAwake = false;
    ParticleEffect* effect = Spawn({});
    Steps(200);
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_EQ(effect->particleCount(), 0);
    effect->Play();
    // Play emits at once, before any step: the burst of 10 and the stream's first particle.
    EXPECT_EQ(effect->particleCount(), 11);
    Steps(1);
    EXPECT_TRUE(effect->isEmitting());
}
