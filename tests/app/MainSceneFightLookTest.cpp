/*
 * Measures what a player can see, frame by frame, during whole fights and type switches. The free
 * helpers turn drawn shapes into world boxes and test sight lines against them, and the fight
 * fixture projects those results through the game camera while the autoplay bot drives the scene.
 * Visibility and health bar failures are counted, with the last one kept for the message, so one
 * bad frame does not end the run. The type switch test is driven by taps instead and shares the
 * box helper.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/velquin/AutoplayBot.h"
#include "app/velquin/FightLog.h"
#include "app/velquin/FrontEndInput.h"
#include "combat/Enemy/AttackPreviewPulse.h"
#include "combat/Enemy/EnemyBehaviour.h"
#include "combat/Enemy/EnemyPattern.h"
#include "combat/Entity/HitFeedback.h"
#include "combat/Map/Map.h"
#include "combat/Player/Player.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/Data/DataManager.h"
#include "game/Camera/Cam.h"
#include "game/Game.h"
#include "game/Hud/HPBar.h"
#include "tests/app/MainSceneFighter.h"
#include "tests/app/RunVelquin.h"

using namespace Velquin;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The object itself counts as below the root, and a null transform gives false.
bool Below(const engine::Transform* t, const engine::GameObject* root) {
    for (; t; t = t->parent())
        if (t->gameObject() == root) return true;
    return false;
}

// The world box of the body `object` draws (not the flat marker of an attack on the ground).
bool Bounds(const engine::GameObject& object, engine::Vector3& lo, engine::Vector3& hi) {
    // Until a first corner is found, lo and hi are left untouched, so callers must check the
    // result before using them.
    bool any = false;
    for (const engine::ShapeRenderer* r : object.GetComponentsInChildren<engine::ShapeRenderer>()) {
        if (!r->IsDrawn() || r->shape == engine::ShapeKind::Plane || r->size.y < 0.05f) continue;
        const engine::Matrix4x4 m = r->ShapeToWorld();
        // The three low bits of corner choose the sign on x, y and z: corner 5, binary 101, gives
        // (0.5, -0.5, 0.5). Transforming all eight corners keeps the box right for rotated shapes.
        for (int corner = 0; corner < 8; ++corner) {
            const engine::Vector3 unit((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                                       (corner & 4) ? 0.5f : -0.5f);
            const engine::Vector3 p = m.MultiplyPoint3x4(unit);
            lo = any ? engine::Vector3::Min(lo, p) : p;
            hi = any ? engine::Vector3::Max(hi, p) : p;
            any = true;
        }
    }
    return any;
}

// The segment from `from` to `to` passes through the solid of `shape` (its unit box, which holds
// every kind of shape).
bool Crosses(const engine::ShapeRenderer& shape, const engine::Vector3& from, const engine::Vector3& to) {
    // In the shape's own space the solid is a box from -0.5 to 0.5 on each axis, whatever its
    // rotation or scale in the world.
    const engine::Matrix4x4 toUnit = shape.ShapeToWorld().inverse();
    const engine::Vector3 a = toUnit.MultiplyPoint3x4(from), b = toUnit.MultiplyPoint3x4(to);
    // Fractions along the segment, 0 at from and 1 at to. Starting with this range ignores shapes
    // behind the start or beyond the end.
    float enter = 0.0f, leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float d = b[axis] - a[axis];
        // A segment parallel to this pair of faces would divide by almost zero. It misses if it
        // runs outside them; otherwise this axis sets no limit.
        if (std::abs(d) < 1e-7f) {
            if (std::abs(a[axis]) > 0.5f) return false;
            continue;
        }
        // Going from -1 to 1 on an axis, d is 2, so the faces are met at 0.25 and 0.75. Travelling
        // the other way gives them in reverse, hence the swap.
        float t0 = (-0.5f - a[axis]) / d, t1 = (0.5f - a[axis]) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        // The segment leaves one pair of faces before entering another, so it is never inside all
        // three at once. Equal values, a mere touch, still count as crossing.
        if (enter > leave) return false;
    }
    return true;
}

// The shipped main scene with the autoplay bot at the controls, as a player's finger plays it.
struct FightLook : ::testing::Test {
    FightLook() {
        // Seeded before the scene loads, so draws from the engine's generator made during loading
        // repeat between runs too.
        engine.random().Seed(7);
        engine.GetSystem<engine::Input>();
        engine.GetSystem<engine::EventSystem>();
        if (!velquin::test::LoadMainScene(engine)) ADD_FAILURE() << "no main scene";
        engine.Step(kFrame);
        game = VQBehaviour::GAME.get();
        player = VQBehaviour::PLAYER.get();
        log.Attach();
    }
    // Quit runs before the members are destroyed, so the bot, log and input helper still exist
    // while the engine shuts down.
    ~FightLook() override { engine.Quit(); }

    // The order matters: the input helper prepares first, the bot acts on that, the engine
    // consumes the input, and the bot then sees the outcome.
    void Frame() {
        frontEnd.BeforeFrame();
        bot.BeforeFrame();
        engine.Step(kFrame);
        bot.AfterFrame();
    }
    // Looked up on every call because the map, and its enemy with it, changes between rounds.
    EnemyBehaviour* enemy() const { return game->map() ? game->map()->enemy.get() : nullptr; }

    // What keeps `fighter` from being seen whole this frame, or "".
    std::string Unseen(const engine::GameObject& fighter) const {
        engine::Camera* camera = VQBehaviour::CAM->vqCamera.get();
        engine::Vector3 lo, hi;
        if (!Bounds(fighter, lo, hi)) return "draws nothing";
        const engine::Vector3 centre = (lo + hi) * 0.5f;
        // Two opposite corners and the centre stand for the body. A depth of zero or less means
        // the point is not in front of the camera, so its x and y cannot be trusted.
        for (const engine::Vector3& p : {lo, hi, centre}) {
            const engine::Vector3 s = camera->WorldToScreenPoint(p);
            if (s.z <= 0.0f || s.x < 0.0f || s.y < 0.0f || s.x > camera->pixelWidth() ||
                s.y > camera->pixelHeight())
                return "out of the frame at " + std::to_string(s.x) + "," + std::to_string(s.y) + "," +
                       std::to_string(s.z) + " world " + std::to_string(p.x) + "," + std::to_string(p.y) +
                       "," + std::to_string(p.z);
        }
        const engine::Vector3 eye = camera->transform()->position();
        const engine::GameObject* ground = game->map()->transform()->Find("Arena/Ground")->gameObject();
        for (const engine::ShapeRenderer* r :
             game->map()->gameObject()->GetComponentsInChildren<engine::ShapeRenderer>()) {
            // The fighters' own shapes are skipped because the sight line ends inside a body, and
            // the ground is skipped as the surface they stand on.
            if (!r->IsDrawn() || Below(r->transform(), player->gameObject()) ||
                Below(r->transform(), enemy()->gameObject()) || Below(r->transform(), ground))
                continue;
            // Blended shapes let the fighter show through. A shape without a material is treated
            // as opaque.
            const auto m = r->sharedMaterial();
            if (m && m->IsBlended()) continue;
            if (Crosses(*r, eye, centre))
                return "hidden by " + r->gameObject()->name() + " of " + r->gameObject()->parent()->name();
        }
        return "";
    }

    // Declared before the engine, so it is built first and outlives it, covering log output from
    // start-up to shutdown. The helpers below take a reference to the engine and therefore come
    // after it.
    engine::LogCapture quiet;
    engine::Engine engine;
    Game* game = nullptr;
    Player* player = nullptr;
    velquin::FrontEndInput frontEnd{engine};
    velquin::FightLog log{engine, 1};
    velquin::AutoplayBot bot{engine, frontEnd, log, {}};
};

// A whole fight on three maps, played by the bot through the screen: on every frame both fighters
// are inside the picture and nothing opaque stands between the camera and either of them, every hit
// flashes the body it hit and pops its number over it, the health bars say each fighter's health, and the
// enemy's markers beat red while it aims.
TEST_F(FightLook, BothFightersStayInThePictureAndInSightAndEveryHitShowsItsNumber) {
    ASSERT_TRUE(game && player);
    const int levels[] = {1, 4, 12};
    for (size_t round = 0; round < std::size(levels); ++round) {
        const int level = levels[round];
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_EQ(VQBehaviour::DATAMANAGER->GetLevel(), level);
        // At 60 frames a second this allows the bot one simulated minute to get from home into the
        // fight.
        for (int i = 0; i < 60 * 60 && game->state() != Game::States::Playing; ++i) Frame();
        ASSERT_EQ(game->state(), Game::States::Playing) << bot.stopReason();
        EnemyBehaviour* foe = enemy();
        ASSERT_NE(foe, nullptr);
        // hits counts damage events, while hitFrames counts frames with at least one: two hits in
        // one frame add 2 and 1. The number check compares with hits, the flash check with
        // hitFrames.
        int hits = 0, shown = 0, aiming = 0, beats = 0, hitFrames = 0, flashes = 0;
        std::string lastProblem, lastBarProblem;
        int barProblems = 0;
        int problems = 0;
        // The casts give the list a single pointer type, so one loop can listen to both fighters.
        for (EntityDamageable* fighter :
             {static_cast<EntityDamageable*>(player), static_cast<EntityDamageable*>(foe)})
            fighter->onDamage.Subscribe(*foe, [&hits](int) { ++hits; });
        // A negative value means no beat has been seen yet, so the first marker frame is not
        // counted as a change.
        float lastBeat = -1.0f;
        int frames = 0;
        for (; frames < 60 * 150 && game->state() == Game::States::Playing; ++frames) {
            const int hitsBefore = hits;
            Frame();
            // The frame that ends the fight is not measured, since the scene is already leaving
            // it.
            if (game->state() != Game::States::Playing) break;
            for (const engine::GameObject* fighter : {player->gameObject(), foe->gameObject()}) {
                const std::string why = Unseen(*fighter);
                if (!why.empty()) {
                    ++problems;
                    lastProblem = fighter->name() + " at frame " + std::to_string(frames) + ": " + why;
                }
            }
            for (const HPBar* bar : engine.FindObjectsOfType<HPBar>()) {
                // Bars are compared only on frames where damage arrived, the moments when their
                // text has to change.
                if (hits == hitsBefore) break;
                const EntityDamageable* owner = bar->owner();
                const engine::Transform* value = bar->transform()->Find("ValuePill/Value");
                ASSERT_TRUE(owner && value);
                const std::string says = value->gameObject()->GetComponent<engine::Text>()->text;
                // The expected text has spaces around the slash, such as "80 / 100". The comma
                // after the message keeps the counter's increment under this same condition.
                if (says != std::to_string(owner->currentHealthPoint()) + " / " +
                                std::to_string(owner->maxHealthPoint()))
                    lastBarProblem = bar->gameObject()->name() + " says " + says + " at " +
                                     std::to_string(owner->currentHealthPoint()) + "/" +
                                     std::to_string(owner->maxHealthPoint()) + " frame " +
                                     std::to_string(frames) + " slider " +
                                     std::to_string(bar->slider()->value()),
                    ++barProblems;
            }
            if (hits > hitsBefore) {
                ++hitFrames;
                // One flashing body is enough, and the frame counts once even if both flash.
                if (player->gameObject()->GetComponent<HitFeedback>()->flashing() ||
                    foe->gameObject()->GetComponent<HitFeedback>()->flashing())
                    ++flashes;
                for (const HitFeedback* feedback : {player->gameObject()->GetComponent<HitFeedback>(),
                                                    foe->gameObject()->GetComponent<HitFeedback>()}) {
                    ASSERT_NE(feedback, nullptr);
                    // The age limit is 1.5 frames, or 0.025 seconds, so a number one frame old
                    // (about 0.017) counts as new and one two frames old (about 0.033) does not.
                    for (const HitFeedback::Number& n : feedback->numbers())
                        if (n.age <= kFrame * 1.5f && n.text && n.text->gameObject()->activeInHierarchy() &&
                            n.text->color.a > 0.5f && !n.text->text.empty())
                            ++shown;
                }
            }
            for (const auto& pattern : foe->patterns()) {
                const engine::Transform* marker = pattern->attackPreview.get();
                if (!marker || !marker->gameObject()->activeInHierarchy()) continue;
                ++aiming;
                const auto* flat = marker->gameObject()->GetComponent<engine::ShapeRenderer>();
                const auto* pulse = marker->gameObject()->GetComponent<AttackPreviewPulse>();
                ASSERT_TRUE(flat && pulse && flat->sharedMaterial());
                const engine::Color c = flat->sharedMaterial()->color;
                // A red of 0.9 with a green of 0.3 passes, since 0.9 exceeds 0.6; a tan with green
                // near its red fails.
                EXPECT_GT(c.r, 2.0f * c.g) << "red, not tan";
                EXPECT_GE(c.a, 0.75f) << "opaque enough not to take the ground's colour";
                // Changes up to 0.001 are ignored, so a marker that merely stays visible earns no
                // beats.
                if (lastBeat >= 0.0f && std::abs(pulse->beat() - lastBeat) > 1e-3f) ++beats;
                lastBeat = pulse->beat();
            }
        }
        EXPECT_NE(game->state(), Game::States::Playing) << "the fight ends within its time";
        EXPECT_EQ(problems, 0) << lastProblem;
        EXPECT_EQ(barProblems, 0) << "each health bar says its fighter's health: " << lastBarProblem;
        EXPECT_GT(hits, 0);
        EXPECT_GE(shown, hits) << "each hit pops its number";
        EXPECT_EQ(flashes, hitFrames) << "the body hit flashes";
        EXPECT_GT(aiming, 0) << "the enemy aimed at least once";
        // The beat must change on more than half of the marker frames: with 101 of them, at least
        // 51 times.
        EXPECT_GT(beats, aiming / 2) << "the marker beats while the enemy aims";
        // The next map is built on the way home, from the results.
        if (round + 1 < std::size(levels))
            VQBehaviour::DATAMANAGER->SetInt(DataManager::LEVEL, levels[round + 1]);
        // Waiting for home lets the next map be built for the level just stored, which the next
        // round asserts before fighting.
        for (int i = 0; i < 60 * 60 && game->state() != Game::States::Home; ++i) Frame();
    }
}

// A type switch through the home screen's arrow: the dinosaur leaps out and back in with its new
// look, and is whole in the home camera's picture on every frame of it.
struct TypeSwitchLook : velquin::test::MainSceneFighter {};

TEST_F(TypeSwitchLook, TheDinosaurStaysInThePictureOnEveryFrameOfASwitch) {
    ASSERT_NE(player, nullptr);
    Velquin::TypeSwitchButton* next = nullptr;
    // More than one arrow exists, and the one with addType set is wanted. Inactive arrows are
    // searched as well, so visibility is asserted separately.
    for (Velquin::TypeSwitchButton* arrow : engine.FindObjectsOfType<Velquin::TypeSwitchButton>(true))
        if (arrow->addType) next = arrow;
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(next->gameObject()->activeInHierarchy()) << "the arrows show on this launch";
    engine::Camera* camera = VQBehaviour::CAM->vqCamera.get();
    for (int turn = 0; turn < 3; ++turn) {
        const PlayerDinosaurType before = player->currentType;
        Tap(Centre(*next));
        // Counts points rather than frames, so one bad frame can add up to three.
        int away = 0;
        float farthest = 0.0f;
        for (int f = 0; f < 150; ++f) {
            Frames(1);
            engine::Vector3 lo, hi;
            // Stops the test when nothing is drawn, because lo and hi would hold no values to
            // project.
            ASSERT_TRUE(Bounds(*player->gameObject(), lo, hi)) << "drawn at frame " << f;
            const engine::Vector3 a = camera->WorldToScreenPoint(lo), b = camera->WorldToScreenPoint(hi);
            const engine::Vector3 c = camera->WorldToScreenPoint((lo + hi) * 0.5f);
            for (const engine::Vector3& s : {a, b, c})
                if (s.z <= 0.0f || s.x < 0.0f || s.y < 0.0f || s.x > camera->pixelWidth() ||
                    s.y > camera->pixelHeight())
                    ++away;
            farthest =
                std::max(farthest, (player->transform()->position() - player->initialPosition()).magnitude());
        }
        EXPECT_NE(player->currentType, before);
        EXPECT_EQ(away, 0) << "turn " << turn;
        // Without this, a dinosaur that never moved would pass the picture check trivially.
        EXPECT_GT(farthest, 1.0f) << "the switch still leaps";
        EXPECT_LT((player->transform()->position() - player->initialPosition()).magnitude(), 1e-3f)
            << "home again";
    }
}

}  // namespace
