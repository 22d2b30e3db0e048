/*
 * Builds each shipped map in a world of its own and checks what a fight there relies on: the
 * arena's parts, the enemy and its patterns, colours that can be told apart, attacks that land,
 * and ground that reaches past the wall. The fixture's Build replaces the world, loads the map for
 * an index, hands it to the game, places the player and runs a frame. Tests then inspect the live
 * objects, and Problems turns the captured log into one text that must be empty. Pointers into a
 * map are good only until the next Build.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "combat/Enemy/BitePattern.h"
#include "combat/Enemy/ChargePattern.h"
#include "combat/Enemy/EnemyBehaviour.h"
#include "combat/Enemy/EnemyPattern.h"
#include "combat/Entity/ArenaBounds.h"
#include "combat/Map/Map.h"
#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/TemplateAsset.h"
#include "framework/Resources/ResourcesManager.h"
#include "tests/combat/CombatTestWorld.h"

using namespace Velquin;
using Velquin::test::CombatTestWorld;

namespace {

// Maps are numbered from 0, so the loops below visit Map0 to Map29, played at levels 1 to 30.
constexpr int kMaps = 30;

// A map of the content built under the game, as the home screen builds it.
class MapContent : public ::testing::Test {
protected:
    // A fresh world at the map's level with the map of `index` built in it.
    Map* Build(int index) {
        // Replaces the world of the call before, and with it every map, enemy and transform taken
        // from that world.
        world = std::make_unique<CombatTestWorld>();
        // The game's first frame comes before the map is built by hand.
        world->Frames(1);
        // Feet on the ground, as the player's dinosaur stands.
        world->capsule->SetCenter({0.0f, 1.0f, 0.0f});
        // Each map is the arena of its own level, and its enemy is tuned for that level.
        world->SetLevel(index + 1);
        world->engine.GetSystem<engine::ResourceStore>().SetContentRoot(std::string(VQ_SOURCE_DIR) +
                                                                        "/content/Resources");
        auto prefab = world->engine.GetSystem<engine::ResourceStore>().Load<engine::TemplateAsset>(
            "Maps/Map" + std::to_string(index));
        // A map that can't be loaded comes back as null, so callers assert on the result before
        // using it.
        if (!prefab) return nullptr;
        engine::GameObject* instance = world->engine.Instantiate(prefab->root(), world->game->gameObject());
        Map* map = instance ? instance->GetComponent<Map>() : nullptr;
        // The game gets its map before the frame below runs, so objects that start in that frame
        // find it in place.
        world->game->SetMap(map);
        // The player's home: ten units in front of the enemy, facing it.
        if (EnemyBehaviour* enemy = map ? map->enemy.get() : nullptr)
            world->player->transform()->SetPosition(enemy->transform()->position() +
                                                    enemy->transform()->forward() * 10.0f);
        world->Frames(1);
        return map;
    }
    // Joins every message above Info level, one per line, so an empty text means no complaint. The
    // log keeps growing across builds unless a test clears it, and a complaint about one map is
    // then reported again for the later ones.
    std::string Problems() const {
        std::string text;
        for (const auto& e : log.entries())
            if (e.level != engine::LogLevel::Info) text += e.message + "\n";
        return text;
    }
    // Walks the tree depth first and includes the root itself, with a parent listed before its
    // children.
    static std::vector<engine::GameObject*> Tagged(engine::GameObject& root, const std::string& tag) {
        std::vector<engine::GameObject*> found;
        if (root.CompareTag(tag)) found.push_back(&root);
        for (const auto& child : root.children()) {
            auto below = Tagged(*child, tag);
            found.insert(found.end(), below.begin(), below.end());
        }
        return found;
    }
    // A shape, or a group of shapes, whose name starts with `name`.
    static bool HasPart(engine::GameObject& root, const std::string& name) {
        // Matches by the start of the name, so "Leg" also accepts "LegLeft". A match with nothing
        // drawn in it doesn't count, and the search goes on among its children.
        if (root.name().rfind(name, 0) == 0 && root.GetComponentInChildren<engine::ShapeRenderer>())
            return true;
        for (const auto& child : root.children())
            if (HasPart(*child, name)) return true;
        return false;
    }

    // Declared before the world so that it is destroyed after it, and messages from the world's
    // teardown still find a log.
    engine::LogCapture log;
    std::unique_ptr<CombatTestWorld> world;
};

TEST_F(MapContent, TheLoaderFindsEveryMap) {
    world = std::make_unique<CombatTestWorld>();
    world->engine.GetSystem<engine::ResourceStore>().SetContentRoot(std::string(VQ_SOURCE_DIR) +
                                                                    "/content/Resources");
    // Filled inside the batch and read right after it, so the count has to be ready once the batch
    // has ended.
    ResourcesManager* resources = nullptr;
    world->engine.CreateInBatch(
        [&] { resources = world->engine.CreateGameObject("Resources")->AddComponent<ResourcesManager>(); });
    // A lower bound: further maps would pass here, but the loops of the other tests wouldn't visit
    // them.
    EXPECT_GE(resources->numberMaps, kMaps);
}

TEST_F(MapContent, EveryMapHasItsArenaAndItsOwnEnemy) {
    // Collects one signature per enemy; since a set drops duplicates, its final size tells whether
    // two enemies share a cycle.
    std::set<std::string> cycles;
    for (int i = 0; i < kMaps; ++i) {
        SCOPED_TRACE("Map" + std::to_string(i));
        Map* map = Build(i);
        ASSERT_NE(map, nullptr) << Problems();
        EXPECT_EQ(Problems(), "");
        engine::GameObject& root = *map->gameObject();

        std::vector<engine::GameObject*> trees = Tagged(root, "Tree");
        EXPECT_GE(trees.size(), 20u) << "a ring of trees closes the arena";
        for (engine::GameObject* tree : trees) {
            const auto* trunk = tree->GetComponent<engine::Collider>();
            ASSERT_NE(trunk, nullptr) << tree->name();
            // A trigger would let the fighters walk through the trunk.
            EXPECT_FALSE(trunk->isTrigger());
        }
        engine::Transform* ground = root.transform()->Find("Arena/Ground");
        ASSERT_NE(ground, nullptr);
        EXPECT_NE(ground->gameObject()->GetComponent<engine::Collider>(), nullptr);
        engine::Transform* rocks = root.transform()->Find("Arena/Rocks");
        ASSERT_NE(rocks, nullptr);
        EXPECT_GE(rocks->gameObject()->children().size(), 3u);

        EnemyBehaviour* enemy = map->enemy.get();
        ASSERT_NE(enemy, nullptr);
        engine::GameObject& dino = *enemy->gameObject();
        EXPECT_TRUE(dino.CompareTag("Enemy"));
        const auto* body = dino.GetComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isKinematic()) << "the enemy is moved by its cycle, not pushed around";
        EXPECT_NE(dino.GetComponent<engine::Collider>(), nullptr);
        for (const char* part : {"Body", "Skull", "Jaw", "Tail", "Leg"})
            EXPECT_TRUE(HasPart(dino, part)) << part;
        EXPECT_GE(enemy->materials.size(), 2u);
        ASSERT_NE(enemy->renderer.get(), nullptr);
        // The material being drawn must be one of the enemy's listed skins.
        EXPECT_NE(
            std::find(enemy->materials.begin(), enemy->materials.end(), enemy->renderer->sharedMaterial()),
            enemy->materials.end());
        ASSERT_NE(enemy->animator.get(), nullptr);

        // The signature is the way of choosing plus the pattern types in their order, in the
        // manner of "order:Bite,Charge,". Powers and ranges aren't part of it, so two enemies that
        // differ only in those count as equal and fail the test.
        std::string cycle = enemy->nextPatternIsRandom ? "random:" : "order:";
        ASSERT_GE(enemy->patterns().size(), 2u);
        for (const auto& ref : enemy->patterns()) {
            EnemyPattern* pattern = ref.get();
            // Taking the type of the dereferenced pointer gives the concrete pattern class. The
            // spelling depends on the compiler, which is harmless because the names are only
            // compared with each other.
            cycle += std::string(typeid(*pattern).name()) + ",";
            EXPECT_GT(pattern->attackPower, 0.0f);
            EXPECT_NE(pattern->attackVFX, nullptr);
            if (pattern->shouldBeCloseEnoughToStartPattern) {
                EXPECT_GT(pattern->attackRange, 2.8f) << "reachable before the bodies touch";
            }
            ASSERT_NE(pattern->attackPreview.get(), nullptr) << "a marker helps the player dodge";
            engine::GameObject* marker = pattern->attackPreview->gameObject();
            // Hidden until its attack; a marker that is visible from the start would warn of
            // nothing.
            EXPECT_FALSE(marker->activeSelf());
            const auto* flat = marker->GetComponent<engine::ShapeRenderer>();
            ASSERT_NE(flat, nullptr);
            // The thickness limit is 0.05 for a solid shape. A plane is flat whatever its y size,
            // so for it the limit rises to 1.05.
            EXPECT_LT(flat->size.y, 0.05f + (flat->shape == engine::ShapeKind::Plane ? 1.0f : 0.0f));
            // Accepts heights from 0.01 to 0.05: above the floor, so the marker isn't buried in
            // it, yet low enough to look painted on.
            EXPECT_NEAR(marker->transform()->position().y, 0.03f, 0.02f) << "on the ground";
            if (auto* charge = dynamic_cast<ChargePattern*>(pattern)) {
                ASSERT_NE(charge->coll.get(), nullptr);
                // Has to be a trigger and start switched off, or the enemy would carry a second
                // active collider outside its run.
                EXPECT_TRUE(charge->coll->isTrigger());
                EXPECT_FALSE(charge->coll->enabled()) << "only on during the run";
            }
        }
        cycles.insert(cycle);
    }
    // With 30 maps, a size of 29 means that one signature occurred twice.
    EXPECT_EQ(cycles.size(), static_cast<size_t>(kMaps))
        << "each enemy has its own set and order of patterns";
}

// CIELAB (D65) of a colour given by its sRGB channels.
std::array<double, 3> Lab(const engine::Color& c) {
    // Undoes the sRGB curve for a channel between 0 and 1, as the matrix below needs linear light;
    // 0.5 becomes about 0.214.
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const double r = linear(c.r), g = linear(c.g), b = linear(c.b);
    // X and Z are divided by the white point's values, while Y of white is already 1. White
    // therefore gives about (1, 1, 1), which ends up with no colour cast.
    const double xyz[3] = {(0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047,
                           0.2126 * r + 0.7152 * g + 0.0722 * b,
                           (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883};
    double f[3];
    // Cube root for brighter values and a straight line near black, where the two meet at
    // 216/24389. Black gives 16/116, which the lightness formula below turns into exactly 0.
    for (int i = 0; i < 3; ++i)
        f[i] = xyz[i] > 216.0 / 24389.0 ? std::cbrt(xyz[i]) : (24389.0 / 27.0 * xyz[i] + 16.0) / 116.0;
    return {116.0 * f[1] - 16.0, 500.0 * (f[0] - f[1]), 200.0 * (f[1] - f[2])};
}

// Straight-line distance, so a difference in lightness weighs as much as an equal one in hue.
// Alpha plays no part, because the conversion reads only red, green and blue.
double LabDistance(const engine::Color& a, const engine::Color& b) {
    const auto x = Lab(a), y = Lab(b);
    return std::sqrt((x[0] - y[0]) * (x[0] - y[0]) + (x[1] - y[1]) * (x[1] - y[1]) +
                     (x[2] - y[2]) * (x[2] - y[2]));
}

// Pins the conversion to known values first, since the contrast test on the maps is only as good
// as this distance.
TEST(LabDistanceOfColours, MatchesKnownValues) {
    // White against black is the whole lightness scale; pure red sits at the textbook (53.2, 80.1, 67.2).
    EXPECT_NEAR(LabDistance(engine::Color::white(), engine::Color::black()), 100.0, 0.1);
    const auto red = Lab(engine::Color::red());
    EXPECT_NEAR(red[0], 53.24, 0.1);
    EXPECT_NEAR(red[1], 80.09, 0.2);
    EXPECT_NEAR(red[2], 67.20, 0.2);
}

// A fighter must stand out at a glance from the ground and from the other fighter, whichever skin
// the enemy draws and whichever type the player wears.
TEST_F(MapContent, FightersStandOutFromEachOtherAndFromTheGroundOnEveryMap) {
    // The least distance allowed. Two greys with lightness 40 and 60 are only 20 apart and would
    // fail.
    constexpr double kApart = 25.0;
    world = std::make_unique<CombatTestWorld>();
    auto& store = world->engine.GetSystem<engine::ResourceStore>();
    store.SetContentRoot(std::string(VQ_SOURCE_DIR) + "/content/Resources");
    // The colours are copied out of the materials because Build, called below, replaces this world
    // together with its store.
    std::vector<std::pair<std::string, engine::Color>> players;
    for (const char* type : {"Average", "Attack", "Defense"}) {
        auto material = store.Load<engine::Material>(std::string("Combat/Player/Materials/Type") + type);
        ASSERT_NE(material, nullptr) << type;
        players.emplace_back(type, material->color);
    }
    for (int i = 0; i < kMaps; ++i) {
        SCOPED_TRACE("Map" + std::to_string(i));
        Map* map = Build(i);
        ASSERT_NE(map, nullptr);
        // The colour comes from the field, the part of the ground that the fighters are seen
        // against.
        engine::Transform* field = map->transform()->Find("Arena/Ground/Field");
        ASSERT_NE(field, nullptr);
        const auto* floor = field->gameObject()->GetComponent<engine::ShapeRenderer>();
        ASSERT_TRUE(floor && floor->sharedMaterial());
        const engine::Color ground = floor->sharedMaterial()->color;
        for (const auto& [type, colour] : players)
            EXPECT_GE(LabDistance(colour, ground), kApart) << "player " << type << " on the ground";
        EnemyBehaviour* enemy = map->enemy.get();
        ASSERT_NE(enemy, nullptr);
        // Every listed skin is checked, not just the one drawn in this build, as the enemy may
        // wear another next time.
        for (const auto& skin : enemy->materials) {
            ASSERT_NE(skin, nullptr);
            EXPECT_GE(LabDistance(skin->color, ground), kApart)
                << "enemy skin " << skin->name() << " on the ground";
            for (const auto& [type, colour] : players)
                EXPECT_GE(LabDistance(skin->color, colour), kApart)
                    << skin->name() << " against player " << type;
        }
    }
}

// The player gets no input here and stays a target at its home in front of the enemy, so any
// damage it takes comes from the enemy reaching it.
TEST_F(MapContent, EveryEnemyFightsWithoutAnyComplaint) {
    for (int i = 0; i < kMaps; ++i) {
        SCOPED_TRACE("Map" + std::to_string(i));
        // Cleared before the build, so complaints from loading the map count, but those about an
        // earlier map don't.
        log.Clear();
        Map* map = Build(i);
        ASSERT_NE(map, nullptr);
        EnemyBehaviour* enemy = map->enemy.get();
        ASSERT_NE(enemy, nullptr);
        int attacks = 0;
        // Subscribed before the fight begins, so the first pattern is counted too. Starts of all
        // patterns add up in one counter.
        for (const auto& p : enemy->patterns()) p->onStartPattern.Subscribe([&] { ++attacks; });
        world->game->SetState(Game::States::Playing);
        // Runs 25 s of game time, in which at least three patterns must start and at least one hit
        // must land.
        world->Seconds(25.0f);
        EXPECT_GE(attacks, 3);
        EXPECT_LT(world->player->currentHealthPoint(), world->player->maxHealthPoint())
            << "the enemy lands hits";
        EXPECT_EQ(Problems(), "");
    }
}

}  // namespace

namespace {

// Where a ray straight down from high above the point at `angle` and `distance` from the arena's
// centre first meets something without a body, or no hit.
bool GroundUnder(engine::PhysicsWorld& physics, const engine::Vector3& centre, float angle, float distance,
                 engine::RaycastHit& ground) {
    // Starts 20 units above the point and looks 40 down, so ground up to 20 units below the
    // centre's height is still found. Angle 0 with distance 5 starts at (5, 20, 0) from the
    // centre.
    const engine::Vector3 from = centre + engine::Vector3(std::cos(angle), 0.0f, std::sin(angle)) * distance +
                                 engine::Vector3::up() * 20.0f;
    // The hits aren't assumed to be sorted, so the nearest one is kept. Fighters and other objects
    // with a body are skipped, as is anything not named "Ground", such as the wall or a tree. The
    // caller must pass in an empty hit, or an old one would compete.
    for (const engine::RaycastHit& hit :
         physics.RaycastAll(engine::Ray(from, engine::Vector3::down()), 40.0f))
        if (hit.collider && !hit.collider->attachedRigidbody() &&
            hit.transform()->gameObject()->name() == "Ground")
            if (!ground.collider || hit.distance < ground.distance) ground = hit;
    return static_cast<bool>(ground.collider);
}

}  // namespace

// The arena ends a little past the wall's inner face, and the ground's collider reaches beyond the
// wall's outer face all round, deep enough that a fighter pushed into it comes back up, so whatever
// is pushed off the floor or past the wall lands on it.
TEST_F(MapContent, EveryArenaEndsAtItsWallAndItsGroundCatchesBeyondIt) {
    for (int i = 0; i < kMaps; ++i) {
        SCOPED_TRACE("Map" + std::to_string(i));
        Map* map = Build(i);
        ASSERT_NE(map, nullptr) << Problems();
        const auto* arena = map->gameObject()->GetComponentInChildren<ArenaBounds>();
        ASSERT_NE(arena, nullptr);
        const engine::Vector3 centre = arena->transform()->position();
        engine::Transform* wall = map->transform()->Find("Arena/Wall");
        ASSERT_NE(wall, nullptr);
        // Both start beyond any real value on the wrong side, so the first wall box sets them.
        // They then hold the nearest inner face and the farthest outer face.
        float outer = 0.0f;
        float inner = 1.0e9f;
        for (const auto& box : wall->gameObject()->children()) {
            const auto* collider = box->GetComponent<engine::BoxCollider>();
            ASSERT_NE(collider, nullptr);
            engine::Vector3 offset = box->transform()->position() - centre;
            // Height is dropped, so a box whose centre sits above the floor is measured by its
            // flat distance alone.
            offset.y = 0.0f;
            // The box's depth runs along its local z, towards the centre.
            inner = std::min(inner, offset.magnitude() - collider->size().z / 2);
            outer = std::max(outer, offset.magnitude() + collider->size().z / 2);
        }
        // With a box 20 units from the centre and 2 deep, the faces lie at 19 and 21, so the
        // radius has to be above 19 and at most 20.01, the middle of the wall.
        EXPECT_GT(arena->radius, inner);
        EXPECT_LE(arena->radius, (inner + outer) / 2 + 0.01f)
            << "it may be pressed into the wall, not through it";
        engine::PhysicsWorld& physics = world->engine.GetSystem<engine::PhysicsWorld>();
        // Brings the colliders in line with the current transforms before the rays are cast.
        physics.SyncTransforms();
        // 72 directions put a ray every 5 degrees, which would reveal a gap between ground pieces
        // or a corner that is too short.
        for (int side = 0; side < 72; ++side) {
            const float angle = 2.0f * 3.14159265f * static_cast<float>(side) / 72.0f;
            // Tests the centre, the wall's inner face, the edge of the arena and a point half a
            // unit past the outer face.
            for (const float distance : {0.0f, inner, arena->radius, outer + 0.5f}) {
                // A new, empty hit for each ray, as GroundUnder compares against whatever it is
                // given.
                engine::RaycastHit ground;
                ASSERT_TRUE(GroundUnder(physics, centre, angle, distance, ground))
                    << side << " at " << distance;
                // The height must match the floor at all four distances, so there is no step down
                // behind the wall either.
                EXPECT_NEAR(ground.point.y, arena->floorHeight(), 0.01f);
                // From far below, the ground's underside is deep under the floor.
                bool deep = false;
                // The ray rises from 30 units below the point just found and meets the underside
                // first. With the floor at height 0, that underside has to lie below -3; if no
                // ground is hit, the flag stays false and the check fails.
                for (const engine::RaycastHit& hit : physics.RaycastAll(
                         engine::Ray(ground.point - engine::Vector3::up() * 30.0f, engine::Vector3::up()),
                         30.0f))
                    if (hit.transform()->gameObject()->name() == "Ground")
                        deep = hit.point.y < arena->floorHeight() - 3.0f;
                EXPECT_TRUE(deep);
            }
        }
    }
}
