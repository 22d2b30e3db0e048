// The fighters of the shipped maps, played by the bot through the screen, never show one body inside
// the other: on every frame the parts each model draws stay apart, within a small tolerance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "combat/Enemy/EnemyBehaviour.h"
#include "combat/Enemy/EnemyPattern.h"
#include "combat/Map/Map.h"
#include "combat/Player/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ShapeRenderer.h"
#include "framework/Data/DataManager.h"
#include "game/Game.h"
#include "tests/app/velquin/BotOnMainScene.h"

using namespace Velquin;

namespace {

// How deep one body may reach into the other: what a frame's step leaves of a contact.
constexpr float kTolerance = 0.12f;
// A skill turns the dinosaur to the enemy at once, which can swing its head into a big enemy's body
// until the physics pushes it out: deeper than the tolerance for two frames at most, and never by
// more than this.
constexpr float kSwingDepth = 0.35f;
constexpr int kSwingFrames = 2;

// A part of a model as an oriented box. A round part stands as the box its surface runs through
// (0.8 of its width across its round axes, a cone's 0.6, a capsule's length as round as its ends
// make it), so two balls side by side do not touch by their boxes' corners.
struct Part {
    std::string name;
    engine::Vector3 centre;
    engine::Vector3 axis[3];
    float half[3];
};

std::vector<Part> PartsOf(const engine::GameObject& model) {
    std::vector<Part> parts;
    for (const engine::ShapeRenderer* r : model.GetComponentsInChildren<engine::ShapeRenderer>()) {
        if (!r->IsDrawn() || r->shape == engine::ShapeKind::Plane) continue;
        float round[3] = {1.0f, 1.0f, 1.0f};
        switch (r->shape) {
            case engine::ShapeKind::Sphere:
                round[0] = round[1] = round[2] = 0.8f;
                break;
            case engine::ShapeKind::Capsule:
                // Its ends are half-balls: the shorter it is, the rounder along its length too.
                round[0] = round[2] = 0.8f;
                round[1] =
                    1.0f - 0.2f * std::min(1.0f, std::max(r->size.x, r->size.z) / std::max(r->size.y, 1e-3f));
                break;
            case engine::ShapeKind::Cylinder:
                round[0] = round[2] = 0.8f;
                break;
            case engine::ShapeKind::Cone:
                round[0] = round[2] = 0.6f;
                break;
            default:
                break;
        }
        const engine::Matrix4x4 m = r->ShapeToWorld();
        Part p;
        p.name = r->gameObject()->parent()->name() + "/" + r->gameObject()->name();
        p.centre = m.MultiplyPoint3x4(engine::Vector3::zero());
        const engine::Vector3 columns[3] = {m.MultiplyVector({1, 0, 0}), m.MultiplyVector({0, 1, 0}),
                                            m.MultiplyVector({0, 0, 1})};
        for (int i = 0; i < 3; ++i) {
            const float length = columns[i].magnitude();
            p.axis[i] = length > 1e-6f ? columns[i] / length : engine::Vector3::zero();
            p.half[i] = 0.5f * length * round[i];
        }
        parts.push_back(p);
    }
    return parts;
}

// How far two boxes reach into each other: the least overlap of their shadows on the axes that can
// part them (0 when one of them does).
float Depth(const Part& a, const Part& b) {
    std::vector<engine::Vector3> axes;
    for (int i = 0; i < 3; ++i) {
        axes.push_back(a.axis[i]);
        axes.push_back(b.axis[i]);
        for (int j = 0; j < 3; ++j) axes.push_back(engine::Vector3::Cross(a.axis[i], b.axis[j]));
    }
    const engine::Vector3 between = b.centre - a.centre;
    float least = INFINITY;
    for (engine::Vector3 axis : axes) {
        const float length = axis.magnitude();
        if (length < 1e-4f) continue;
        axis = axis / length;
        float reach = 0.0f;
        for (int i = 0; i < 3; ++i)
            reach += a.half[i] * std::abs(engine::Vector3::Dot(a.axis[i], axis)) +
                     b.half[i] * std::abs(engine::Vector3::Dot(b.axis[i], axis));
        const float overlap = reach - std::abs(engine::Vector3::Dot(between, axis));
        if (overlap <= 0.0f) return 0.0f;
        least = std::min(least, overlap);
    }
    return std::isfinite(least) ? least : 0.0f;
}

TEST(FighterBodies, NeverReachIntoEachOtherOverWholeFightsOnFourMaps) {
    velquin::test::BotOnMainScene run(7);
    ASSERT_TRUE(run.game && VQBehaviour::PLAYER);
    // A two-legged and a four-legged kind at the first levels, and the largest ones late.
    const int levels[] = {1, 2, 12, 29};
    for (size_t round = 0; round < std::size(levels); ++round) {
        const int level = levels[round];
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_EQ(VQBehaviour::DATAMANAGER->GetLevel(), level);
        ASSERT_TRUE(run.PlayUntil([&] { return run.game->state() == Game::States::Playing; }, 60.0f))
            << run.bot.stopReason();
        const Player* player = VQBehaviour::PLAYER.get();
        const EnemyBehaviour* enemy = run.game->map()->enemy.get();
        ASSERT_TRUE(player && enemy);
        const engine::Transform* playerModel = player->transform()->Find("Model");
        const engine::Transform* enemyModel = enemy->transform()->Find("Model");
        ASSERT_TRUE(playerModel && enemyModel);
        float deepest = 0.0f;
        std::string where;
        int frames = 0, close = 0, inside = 0, longest = 0;
        for (; frames < 60 * 200 && run.game->state() == Game::States::Playing; ++frames) {
            run.Frame();
            if (run.game->state() != Game::States::Playing) break;
            const float apart =
                engine::Vector3::Distance(player->transform()->position(), enemy->transform()->position());
            if (apart < 4.0f) ++close;
            float frameDepth = 0.0f;
            for (const Part& a : PartsOf(*playerModel->gameObject()))
                for (const Part& b : PartsOf(*enemyModel->gameObject()))
                    if (const float d = Depth(a, b); d > frameDepth) {
                        frameDepth = d;
                        if (d <= deepest) continue;
                        deepest = d;
                        where = "player's " + a.name + " in the enemy's " + b.name + " at frame " +
                                std::to_string(frames) + ", " + std::to_string(apart) + " apart" +
                                (player->canHitByContact ? ", the player charging" : "") +
                                (player->canMove ? "" : ", the player held") + ", the enemy in pattern " +
                                std::to_string(enemy->currentPatternIndex());
                    }
            inside = frameDepth > kTolerance ? inside + 1 : 0;
            longest = std::max(longest, inside);
        }
        EXPECT_NE(run.game->state(), Game::States::Playing) << "the fight ends within its time";
        EXPECT_GT(close, 60) << "the fighters come to blows";
        EXPECT_LE(deepest, kSwingDepth) << where;
        EXPECT_LE(longest, kSwingFrames)
            << "frames in a row with a body inside the other; the deepest: " << where;
        std::cout << "[bodies] level " << level << ": deepest " << deepest << " (" << where << ")\n";
        if (round + 1 < std::size(levels))
            VQBehaviour::DATAMANAGER->SetInt(DataManager::LEVEL, levels[round + 1]);
        ASSERT_TRUE(run.PlayUntil([&] { return run.game->state() == Game::States::Home; }, 60.0f));
    }
}

}  // namespace
