#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "app/velquin/HeadlessRunner.h"
#include "combat/Enemy/EnemyBehaviour.h"
#include "combat/Equipment/EquipmentSlot.h"
#include "combat/Map/Map.h"
#include "combat/Player/Player.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "game/Camera/Cam.h"
#include "game/Game.h"
#include "game/Menus/MenuHome.h"
#include "game/Tutorial/Tutorial.h"
#include "merge/Grid/MergeGrid.h"
#include "sdk/LocalSdks.h"
#include "tests/app/desktop/TutorialDrag.h"
#include "tests/app/desktop/WindowShot.h"
#include "tests/support/BoardText.h"
#include "tests/support/TempDirectory.h"

namespace {

using velquin::test::Picture;
namespace fs = std::filesystem;

const std::string kSource = VQ_SOURCE_DIR;
const std::string kProbe = kSource + "/tests/app/data/UiProbe";

// The same scene loaded headless on a screen of the screenshot's size, to ask where things are.
struct Layout {
    engine::Engine engine;
    // Runs as many frames as the shot, at the same frame time.
    Layout(const velquin::Options& options, int frames) {
        engine.screen().width = velquin::test::kShotWidth;
        engine.screen().height = velquin::test::kShotHeight;
        // The script plays through the window's input path, as it does in the window.
        ok = velquin::PlayHeadless(engine, options, frames);
    }
    ~Layout() { engine.Quit(); }
    engine::Rect RectOf(const std::string& name) {
        for (engine::RectLayout* r : engine.FindObjectsOfType<engine::RectLayout>(true))
            if (r->gameObject()->name() == name) return r->GetScreenRect();
        ADD_FAILURE() << "no widget named " << name;
        return {};
    }
    bool ok = false;
};

engine::Vector2 Inside(const engine::Rect& r, float fx, float fy) {
    return {r.x + r.width * fx, r.y + r.height * fy};
}

engine::Color Hex(const char* text) {
    engine::Color c;
    engine::Color::FromHex(text, c);
    return c;
}

// The in-process twin of ProbeArgs: overlay and scene must be kept the same in both, or the
// headless layout describes a different scene from the picture.
velquin::Options ProbeOptions(const fs::path& dataDir) {
    velquin::Options o;
    o.overlays = {kProbe};
    o.scene = "Scenes/UiProbe";
    o.dataDir = dataDir.string();
    return o;
}

std::string ProbeArgs(const fs::path& dataDir) {
    return "--overlay " + kProbe + " --scene Scenes/UiProbe --data-dir " + dataDir.string();
}

TEST(Screenshot, InterfaceWidgetsAreDrawnInTheirRectanglesWithTheirColoursFillsAndStates) {
    REQUIRE_VIRTUAL_DISPLAY();
    engine::test::TempDirectory dir;
    Picture shot;
    std::string out;
    ASSERT_TRUE(velquin::test::Shoot(dir.Path() / "probe.png", 6, ProbeArgs(dir.Path() / "data"), shot, &out))
        << out;
    ASSERT_EQ(shot.width, velquin::test::kShotWidth);
    ASSERT_EQ(shot.height, velquin::test::kShotHeight);

    Layout layout(ProbeOptions(dir.Path() / "data2"), 6);
    ASSERT_TRUE(layout.ok);
    const engine::Rect play = layout.RectOf("bPlay");
    EXPECT_TRUE(velquin::test::Near(shot.At(Inside(play, 0.05f, 0.5f)), Hex("#2E9E4F")))
        << "the button's colour fills its rectangle: "
        << velquin::test::Describe(shot.At(Inside(play, 0.05f, 0.5f)));
    EXPECT_FALSE(velquin::test::Near(shot.At(Inside(play, -0.05f, 0.5f)), Hex("#2E9E4F")))
        << "and stops at its edge";
    int white = 0;
    for (float fx = 0.1f; fx < 0.9f; fx += 0.005f)
        for (float fy = 0.3f; fy < 0.7f; fy += 0.02f)
            white += velquin::test::Near(shot.At(Inside(play, fx, fy)), Hex("#FFFFFF"), 40);
    EXPECT_GT(white, 40) << "the label's letters are drawn over the button";

    const struct {
        const char* widget;
        float fx, fy;
        const char* colour;
        bool shown;
    } spots[] = {
        {"iCooldown", 0.75f, 0.75f, "#E03C31", true},  // a quarter, from the top, clockwise
        {"iCooldown", 0.25f, 0.75f, "#E03C31", false},
        {"iCooldown", 0.25f, 0.25f, "#E03C31", false},
        {"iBar", 0.25f, 0.5f, "#3050E0", true},  // half, from the left
        {"iBar", 0.75f, 0.5f, "#3050E0", false},
        {"iCircle", 0.5f, 0.5f, "#FFCC00", true},
        {"iCircle", 0.05f, 0.05f, "#FFCC00", false},  // outside the circle
        {"iPicture", 0.5f, 0.9f, "#FF0000", true},    // the PNG's top rows at the top
        {"iPicture", 0.5f, 0.1f, "#0000FF", true},
        {"togMusic", 0.80f, 0.5f, "#4DC766", true},  // the switch's track, on: the knob on the right
        {"togMusic", 0.93f, 0.5f, "#FFFFFF", true},
    };
    // The toggle's row, tinted a little when the virtual display's mouse happens to rest over it.
    const engine::Color32 row = shot.At(Inside(layout.RectOf("togMusic"), 0.05f, 0.5f));
    EXPECT_TRUE(velquin::test::Near(row, Hex("#DDDDDD")) || velquin::test::Near(row, Hex("#D4D4D4")))
        << velquin::test::Describe(row);
    for (const auto& s : spots) {
        const engine::Color32 got = shot.At(Inside(layout.RectOf(s.widget), s.fx, s.fy));
        EXPECT_EQ(velquin::test::Near(got, Hex(s.colour), 6), s.shown)
            << s.widget << " at (" << s.fx << ", " << s.fy << "): " << velquin::test::Describe(got);
    }

    // Under the interface, the scene: a particle drawn as a disc facing the camera, and a
    // translucent box through which the ground shows.
    engine::Camera* camera = engine::Camera::main(layout.engine);
    ASSERT_NE(camera, nullptr);
    auto onScreen = [&](const char* name) {
        const engine::Vector3 p =
            camera->WorldToScreenPoint(layout.engine.Find(name)->transform()->position());
        return engine::Vector2(p.x, p.y);
    };
    EXPECT_TRUE(velquin::test::Near(shot.At(onScreen("Burst")), Hex("#FF00FF")))
        << velquin::test::Describe(shot.At(onScreen("Burst")));
    // A world-space canvas lying in the scene: its image fills the left half of its rectangle.
    const engine::Transform* plate = layout.engine.Find("Nameplate")->transform();
    for (const auto& [x, cyan] : {std::pair{-40.0f, true}, std::pair{40.0f, false}}) {
        const engine::Vector3 p = camera->WorldToScreenPoint(plate->TransformPoint({x, 0.0f, 0.0f}));
        EXPECT_EQ(velquin::test::Near(shot.At({p.x, p.y}), Hex("#00FFFF")), cyan)
            << "the nameplate at " << x << ": " << velquin::test::Describe(shot.At({p.x, p.y}));
    }
    const engine::Color32 glass = shot.At(onScreen("Glass"));
    EXPECT_TRUE(glass.b > glass.r + 40 && glass.b > glass.g + 20 && glass.g > 20)
        << "blue, with the green ground showing through: " << velquin::test::Describe(glass);
}

TEST(Screenshot, APressedButtonDarkensAndAClickedToggleTurnsOff) {
    REQUIRE_VIRTUAL_DISPLAY();
    engine::test::TempDirectory dir;
    Layout layout(ProbeOptions(dir.Path() / "data2"), 1);
    ASSERT_TRUE(layout.ok);
    const engine::Rect play = layout.RectOf("bPlay");
    const engine::Rect toggle = layout.RectOf("togMusic");
    const engine::Vector2 press = Inside(play, 0.05f, 0.5f);
    const engine::Vector2 flip = Inside(toggle, 0.5f, 0.5f);
    const fs::path script = dir.Path() / "press.txt";
    std::ofstream(script) << "2 pointer down " << flip.x << " " << flip.y << "\n3 pointer up " << flip.x
                          << " " << flip.y << "\n5 pointer down " << press.x << " " << press.y << "\n";
    Picture shot;
    std::string out;
    ASSERT_TRUE(velquin::test::Shoot(dir.Path() / "pressed.png", 8,
                                     ProbeArgs(dir.Path() / "data") + " --script " + script.string(), shot,
                                     &out))
        << out;
    const engine::Color green = Hex("#2E9E4F");
    const engine::Color pressed(green.r * 0.78f, green.g * 0.78f, green.b * 0.78f);
    EXPECT_TRUE(velquin::test::Near(shot.At(press), pressed)) << velquin::test::Describe(shot.At(press));
    for (const auto& [fx, colour] : {std::pair{0.80f, "#FFFFFF"}, std::pair{0.93f, "#9E9EA8"}})
        EXPECT_TRUE(velquin::test::Near(shot.At(Inside(toggle, fx, 0.5f)), Hex(colour), 6))
            << "once off, the knob is on the left of a grey track: " << fx << " "
            << velquin::test::Describe(shot.At(Inside(toggle, fx, 0.5f)));
}

void StoreBoard(const fs::path& dataDir) {
    ASSERT_TRUE(engine::DataDirectory::Prepare(dataDir));
    engine::KeyValueStore store;
    ASSERT_TRUE(store.Open(engine::DataDirectory::StoreFile(dataDir)));
    store.SetString(
        "MergeGridMain1",
        engine::test::BoardText(
            {{{0, 0}, {1, 4}}, {{1, 0}, {1, 4}}, {{2, 2}, {0, 2}}, {{4, 3}, {2, 3}}, {{3, 5}, {0, 5}}}));
}

// The largest shape of a fighter (its body): where it is in the world and its material's colour.
struct Body {
    engine::Vector3 centre;
    engine::Color colour;
};
// Picks the part with the largest box: 1 x 2 x 1 gives 2 and beats a 0.8 cube with 0.512. Equal
// volumes keep the first, parts without a material are passed over, and with no usable part the
// Body comes back as constructed.
Body BodyOf(const engine::GameObject& fighter) {
    Body body;
    float largest = 0.0f;
    for (const engine::ShapeRenderer* r : fighter.GetComponentsInChildren<engine::ShapeRenderer>()) {
        const engine::Vector3 size = r->WorldSize();
        const float volume = size.x * size.y * size.z;
        if (volume <= largest || r->sharedMaterials().empty() || !r->sharedMaterials()[0]) continue;
        largest = volume;
        body.centre = r->ShapeToWorld().MultiplyPoint3x4(engine::Vector3::zero());
        body.colour = r->sharedMaterials()[0]->color;
    }
    return body;
}

// Sums the channel differences without alpha, from 0 for equal colours to 765 for black against
// white. It tells which of two pixels is closer to a colour where lighting rules out an exact
// match.
int Distance(engine::Color32 a, engine::Color b) {
    const engine::Color32 e = b.ToColor32();
    return std::abs(int(a.r) - e.r) + std::abs(int(a.g) - e.g) + std::abs(int(a.b) - e.b);
}

// A drawn shape of the home's boards: its kind, where it lies and its material's colour.
struct BoardShape {
    engine::ShapeKind shape;
    engine::Matrix4x4 shapeToWorld;
    engine::Color colour;
};

// The tiles, badges and items of a board (each item by its main shape, not the studs and parts of its
// tier's detail), without the tray and its shadow under them.
void CollectBoardShapes(const engine::GameObject& board, std::vector<BoardShape>& out) {
    for (const engine::ShapeRenderer* r : board.GetComponentsInChildren<engine::ShapeRenderer>()) {
        const std::string& name = r->gameObject()->name();
        if (name == "Tray" || name == "Shadow" || r->sharedMaterials().empty() || !r->sharedMaterials()[0])
            continue;
        const engine::Transform* parent = r->transform()->parent();
        if (parent && parent->parent() && parent->parent()->gameObject()->name() == "Visual") continue;
        if (r->sharedMaterials()[0]->translucent) continue;
        out.push_back({r->shape, r->ShapeToWorld(), r->sharedMaterials()[0]->color});
    }
}

TEST(Screenshot, HomeScreenShowsTheBoardsTheirItemsAndTheDinosaurWhereTheCameraPutsThem) {
    REQUIRE_VIRTUAL_DISPLAY();
    engine::test::TempDirectory dir;
    StoreBoard(dir.Path() / "data");
    Picture shot;
    std::string out;
    // 2 s: the ad network has started and the banner has loaded.
    ASSERT_TRUE(velquin::test::Shoot(dir.Path() / "home.png", 120,
                                     "--seed 3 --data-dir " + (dir.Path() / "data").string(), shot, &out))
        << out;

    std::set<uint32_t> colours;
    for (size_t i = 0; i < shot.rgba.size(); i += 4)
        colours.insert(uint32_t(shot.rgba[i]) << 16 | uint32_t(shot.rgba[i + 1]) << 8 | shot.rgba[i + 2]);
    EXPECT_GT(colours.size(), 8u) << "not a blank picture";

    velquin::Options options;
    options.dataDir = (dir.Path() / "data").string();
    options.seed = 3;
    options.seedGiven = true;
    Layout layout(options, 120);
    ASSERT_TRUE(layout.ok);
    engine::Camera* camera = engine::Camera::main(layout.engine);
    ASSERT_NE(camera, nullptr);
    Velquin::Game* game = Velquin::VQBehaviour::GAME.get();
    ASSERT_TRUE(game && game->mainMergeGrid && game->equipmentMergeGrid);
    const engine::DrawList list = engine::DrawList::Gather(layout.engine);
    // A face turned up, as the camera above the boards sees the tops of tiles and items.
    const engine::DrawLight& light = list.light;
    const float direct = std::max(0.0f, -light.direction.normalized().y);
    auto lit = [&](engine::Color c) {
        auto channel = [&](float base, float ambient, float sun) {
            return std::min(1.0f,
                            base * (ambient + 0.12f + (sun * light.intensity - ambient - 0.12f) * direct));
        };
        return engine::Color(channel(c.r, light.ambient.r, light.color.r),
                             channel(c.g, light.ambient.g, light.color.g),
                             channel(c.b, light.ambient.b, light.color.b));
    };
    auto distance = [](engine::Color32 a, engine::Color b) {
        const engine::Color32 e = b.ToColor32();
        return std::abs(int(a.r) - e.r) + std::abs(int(a.g) - e.g) + std::abs(int(a.b) - e.b);
    };

    // The top of each shape of the boards, highest first; one covered by a higher one, or by a
    // shape nearer the camera, is not checked.
    std::vector<BoardShape> shapes;
    CollectBoardShapes(*game->mainMergeGrid->gameObject(), shapes);
    CollectBoardShapes(*game->equipmentMergeGrid->gameObject(), shapes);
    const float boardTop = game->mainMergeGrid->transform()->position().y;
    struct Top {
        const BoardShape* shape;
        engine::Vector3 world;
    };
    std::vector<Top> tops;
    for (const BoardShape& shape : shapes) {
        const engine::Vector3 top = shape.shapeToWorld.MultiplyPoint3x4({0.0f, 0.5f, 0.0f});
        const engine::Vector3 onScreen = camera->WorldToScreenPoint(top);
        ASSERT_TRUE(onScreen.z > 0.0f && onScreen.x >= 0.0f && onScreen.y >= 0.0f &&
                    onScreen.x < float(shot.width) && onScreen.y < float(shot.height))
            << "every shape of the boards is in view: " << onScreen.x << ", " << onScreen.y;
        tops.push_back({&shape, top});
    }
    std::sort(tops.begin(), tops.end(), [](const Top& a, const Top& b) { return a.world.y > b.world.y; });
    const engine::Color tile = tops.back().shape->colour;  // the lowest shapes are the main board's tiles
    std::vector<engine::Rect> covered;
    int tiles = 0, items = 0;
    for (const Top& t : tops) {
        const engine::Vector3 centre = camera->WorldToScreenPoint(t.world);
        const engine::Vector2 at(centre.x, centre.y);
        const bool hidden = std::any_of(covered.begin(), covered.end(),
                                        [&](const engine::Rect& r) { return r.Contains(at); });
        // The shape's outline on screen, from its corners.
        engine::Rect outline(at, engine::Vector2::zero());
        for (float x : {-0.5f, 0.5f})
            for (float y : {-0.5f, 0.5f})
                for (float z : {-0.5f, 0.5f}) {
                    const engine::Vector3 c =
                        camera->WorldToScreenPoint(t.shape->shapeToWorld.MultiplyPoint3x4({x, y, z}));
                    outline = engine::Rect::MinMaxRect(
                        std::min(outline.xMin(), c.x), std::min(outline.yMin(), c.y),
                        std::max(outline.xMax(), c.x), std::max(outline.yMax(), c.y));
                }
        covered.push_back(outline);
        if (hidden) continue;
        const bool isTile = t.shape->shape == engine::ShapeKind::Box && t.world.y < boardTop + 0.01f;
        if (isTile) {
            ++tiles;
            // Near a corner, clear of the type icon an equipment slot shows in its middle.
            const engine::Vector3 corner =
                camera->WorldToScreenPoint(t.shape->shapeToWorld.MultiplyPoint3x4({0.42f, 0.5f, 0.42f}));
            const engine::Color32 got = shot.At({corner.x, corner.y});
            EXPECT_TRUE(velquin::test::Near(got, lit(t.shape->colour), 8))
                << "a tile at (" << at.x << ", " << at.y << "): " << velquin::test::Describe(got);
        } else {
            ++items;
            // An item is looked at where it shows best, down its middle or round it: seen at a slant a
            // pointed top is only its outline, and a part of its tier's detail may cover its top.
            const engine::Vector3 spots[] = {{0.0f, 0.3f, 0.0f},  {0.0f, 0.0f, 0.0f},   {0.0f, -0.3f, 0.0f},
                                             {0.35f, 0.0f, 0.0f}, {-0.35f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.35f},
                                             {0.0f, 0.0f, -0.35f}};
            engine::Color32 got;
            int best = 1 << 30;
            for (const engine::Vector3& spot : spots) {
                const engine::Vector3 look =
                    camera->WorldToScreenPoint(t.shape->shapeToWorld.MultiplyPoint3x4(spot));
                const engine::Color32 c = shot.At({look.x, look.y});
                if (distance(c, lit(t.shape->colour)) < best) best = distance(got = c, lit(t.shape->colour));
            }
            EXPECT_LT(distance(got, lit(t.shape->colour)), distance(got, lit(tile)))
                << "an item at (" << at.x << ", " << at.y
                << ") shows its own colour: " << velquin::test::Describe(got);
        }
    }
    // The stored five and the item a first launch puts on the board.
    EXPECT_EQ(items, 6);
    // Each empty equipment slot shows the picture of its type in its colour.
    for (const Velquin::EquipmentSlot* slot : {game->headSlot.get(), game->handSlot.get()}) {
        ASSERT_NE(slot, nullptr);
        const engine::SpriteRenderer* icon =
            slot->gameObject()->GetComponentInChildren<engine::SpriteRenderer>();
        ASSERT_TRUE(icon && icon->sprite) << slot->gameObject()->name();
        EXPECT_EQ(icon->sprite->shape(), engine::SpriteShape::Image);
        const engine::Vector3 middle = camera->WorldToScreenPoint(slot->transform()->position());
        const engine::Color32 got = shot.At({middle.x, middle.y});
        EXPECT_LT(distance(got, icon->color), distance(got, lit(tile)))
            << slot->gameObject()->name() << " shows its type's picture: " << velquin::test::Describe(got);
    }
    EXPECT_EQ(tiles, 5 * 6 + 2 * 2 - 6) << "every tile of both boards that holds no item was in sight";

    // The dinosaur stands in view behind the equipment board, in its type's colour, clear of the
    // interface above it.
    const Velquin::Player* player = Velquin::VQBehaviour::PLAYER.get();
    ASSERT_NE(player, nullptr);
    const Body body = BodyOf(*player->gameObject());
    const engine::Vector3 dino = camera->WorldToScreenPoint(body.centre);
    ASSERT_TRUE(dino.z > 0.0f && dino.x > 0.0f && dino.x < float(shot.width)) << "the dinosaur is in view";
    const engine::Vector3 equipment =
        camera->WorldToScreenPoint(game->equipmentMergeGrid->transform()->position());
    EXPECT_GT(dino.y, equipment.y) << "above the equipment board on screen";
    EXPECT_LT(dino.y, layout.RectOf("StatsPanel").yMin()) << "below the stats panel";
    const engine::Color32 dinoPixel = shot.At({dino.x, dino.y});
    const engine::Color32 ground = shot.At({dino.x, (dino.y + equipment.y) * 0.5f});
    EXPECT_LT(Distance(dinoPixel, body.colour), Distance(ground, body.colour))
        << "the dinosaur shows its body's colour " << velquin::test::Describe(body.colour.ToColor32()) << ": "
        << velquin::test::Describe(dinoPixel);

    // The banner ad, a light strip over the place the game keeps for it at the bottom.
    const engine::Rect place = layout.RectOf("BannerArea");
    const engine::Color32 banner = shot.At(Inside(place, 0.02f, 0.5f));
    EXPECT_TRUE(velquin::test::Near(banner, engine::Color(0.97f, 0.97f, 0.92f)))
        << velquin::test::Describe(banner);
    EXPECT_FALSE(velquin::test::Near(shot.At(Inside(place, 0.5f, 1.2f)), engine::Color(0.97f, 0.97f, 0.92f)))
        << "the strip stays at the bottom";
}

TEST(Screenshot, AFightShowsTheDinosaurAndTheEnemyWhereTheCameraPutsThemAndTheirHealthBars) {
    REQUIRE_VIRTUAL_DISPLAY();
    engine::test::TempDirectory dir;
    velquin::Options options;
    options.seed = 3;
    options.seedGiven = true;
    // A first launch: the tutorial's item dragged into the hand slot, then the play button.
    const fs::path script = dir.Path() / "fight.txt";
    {
        options.dataDir = (dir.Path() / "probe").string();
        Layout home(options, 5);
        ASSERT_TRUE(home.ok);
        Velquin::Game* game = Velquin::VQBehaviour::GAME.get();
        const engine::Vector2 play =
            game->menuHome->bPlay->gameObject()->GetComponent<engine::RectLayout>()->GetScreenRect().center();
        std::ofstream out(script);
        ASSERT_TRUE(velquin::test::WriteTutorialDrag(out, 10));
        out << "30 pointer down " << play.x << " " << play.y << "\n31 pointer up " << play.x << " " << play.y
            << "\n32 pointer move 1 1\n";
    }
    constexpr int kFrames = 120;  // the camera has come down behind the dinosaur
    Picture shot;
    std::string out;
    ASSERT_TRUE(velquin::test::Shoot(
        dir.Path() / "fight.png", kFrames,
        "--seed 3 --data-dir " + (dir.Path() / "data").string() + " --script " + script.string(), shot, &out))
        << out;

    options.dataDir = (dir.Path() / "probe2").string();
    options.scriptFile = script.string();
    Layout layout(options, kFrames);
    ASSERT_TRUE(layout.ok);
    Velquin::Game* game = Velquin::VQBehaviour::GAME.get();
    ASSERT_TRUE(game && game->map() && game->map()->enemy);
    ASSERT_EQ(game->state(), Velquin::Game::States::Playing);
    engine::Camera* camera = engine::Camera::main(layout.engine);
    ASSERT_NE(camera, nullptr);
    auto onScreen = [&](engine::Vector3 world) {
        const engine::Vector3 p = camera->WorldToScreenPoint(world);
        return engine::Vector2(p.x, p.y);
    };
    std::set<uint32_t> colours;
    for (size_t i = 0; i < shot.rgba.size(); i += 16)
        colours.insert(uint32_t(shot.rgba[i]) << 16 | uint32_t(shot.rgba[i + 1]) << 8 | shot.rgba[i + 2]);
    EXPECT_GT(colours.size(), 200u) << "a lit, shaded scene, not a blank picture";

    const struct {
        const char* who;
        const engine::GameObject* fighter;
    } fighters[] = {{"the dinosaur", Velquin::VQBehaviour::PLAYER->gameObject()},
                    {"the enemy", game->map()->enemy->gameObject()}};
    for (const auto& f : fighters) {
        const Body body = BodyOf(*f.fighter);
        const engine::Vector2 at = onScreen(body.centre);
        ASSERT_TRUE(at.x > 0.0f && at.y > 0.0f && at.x < float(shot.width) && at.y < float(shot.height))
            << f.who << " is in view";
        const engine::Color32 fighterPixel = shot.At(at);
        // The field a few steps away on either side.
        const engine::Vector3 feet = f.fighter->transform()->position();
        for (float dx : {-3.0f, 3.0f}) {
            const engine::Color32 field = shot.At(onScreen(feet + engine::Vector3(dx, 0.0f, 0.0f)));
            EXPECT_GT(std::abs(int(fighterPixel.r) - field.r) + std::abs(int(fighterPixel.g) - field.g) +
                          std::abs(int(fighterPixel.b) - field.b),
                      24)
                << f.who << " stands out of the field: " << velquin::test::Describe(fighterPixel)
                << " against " << velquin::test::Describe(field);
            EXPECT_LT(Distance(fighterPixel, body.colour), Distance(field, body.colour))
                << f.who << " shows its body's colour " << velquin::test::Describe(body.colour.ToColor32())
                << ": " << velquin::test::Describe(fighterPixel);
        }
    }

    // The two health bars of the fight's interface, full, each in its fill's colour.
    for (const char* bar : {"PlayerHPBar", "EnemyHPBar"}) {
        const engine::GameObject* object = layout.engine.Find(bar);
        ASSERT_NE(object, nullptr) << bar;
        const engine::Image* fill = nullptr;
        for (const engine::Image* image : object->GetComponentsInChildren<engine::Image>())
            if (image->gameObject()->name() == "Fill") fill = image;
        ASSERT_NE(fill, nullptr) << bar;
        const engine::Color32 got = shot.At(Inside(layout.RectOf(bar), 0.9f, 0.5f));
        EXPECT_TRUE(velquin::test::Near(got, fill->color, 8))
            << bar << " is drawn full: " << velquin::test::Describe(got);
    }
}

}  // namespace

namespace {

TEST(Screenshot, TheBannersPlaceShowsTheSceneUntilTheBannerLoads) {
    REQUIRE_VIRTUAL_DISPLAY();
    engine::test::TempDirectory dir;
    // The ad network has started and the banner is shown, but has not loaded yet.
    constexpr int kFrames = 50;
    Picture shot;
    std::string out;
    ASSERT_TRUE(velquin::test::Shoot(dir.Path() / "early.png", kFrames,
                                     "--seed 3 --data-dir " + (dir.Path() / "data").string(), shot, &out))
        << out;
    velquin::Options options;
    options.dataDir = (dir.Path() / "probe").string();
    options.seed = 3;
    options.seedGiven = true;
    Layout layout(options, kFrames);
    ASSERT_TRUE(layout.ok);
    sdk::LocalAdMediation& ads = sdk::LocalSdks::Install(layout.engine).localAdMediation();
    ASSERT_FALSE(ads.BannerUnits().empty());
    const std::string unit = ads.BannerUnits().front();
    ASSERT_TRUE(ads.IsBannerVisible(unit) && !ads.IsBannerLoaded(unit))
        << "the moment before the banner loads";
    const engine::Rect place = layout.RectOf("BannerArea");
    int dark = 0, strip = 0, all = 0;
    for (float fx = 0.02f; fx < 1.0f; fx += 0.04f)
        for (float fy = 0.1f; fy < 1.0f; fy += 0.2f) {
            const engine::Color32 p = shot.At(Inside(place, fx, fy));
            ++all;
            dark += p.r + p.g + p.b < 3 * 40;
            strip += velquin::test::Near(p, engine::Color(0.97f, 0.97f, 0.92f));
        }
    EXPECT_EQ(dark, 0) << "no black bar: " << dark << " of " << all << " dark";
    EXPECT_EQ(strip, 0) << "nor the banner yet";
}

}  // namespace

// A window resized to landscape keeps the portrait game whole in its middle column, as tall as the
// window, with bands of the scene's grass beside it: no black, nothing of the layout pushed under
// anything else.
TEST(Screenshot, ALandscapeWindowShowsThePortraitGameBetweenGrassBands) {
    REQUIRE_VIRTUAL_DISPLAY();
    engine::test::TempDirectory dir;
    Picture shot;
    std::string out;
    ASSERT_TRUE(velquin::test::ShootAt(1200, 700, dir.Path() / "landscape.png", 60,
                                       "--seed 3 --data-dir " + (dir.Path() / "data").string(), shot, &out))
        << out;
    ASSERT_EQ(shot.width, 1200);
    ASSERT_EQ(shot.height, 700);
    // The portrait column: 700 high at the reference aspect, in the middle.
    const int column = static_cast<int>(std::lround(700.0 * 1248.0 / 2688.0));
    const int left = (1200 - column) / 2, right = left + column;
    const engine::Color32 band = shot.At({10.0f, 350.0f});
    EXPECT_GT(int(band.r) + band.g + band.b, 150) << "not black: " << velquin::test::Describe(band);
    EXPECT_GT(band.g, band.r) << "the scene's grass: " << velquin::test::Describe(band);
    for (float x : {5.0f, float(left) - 3.0f, float(right) + 3.0f, 1195.0f})
        for (float y : {5.0f, 350.0f, 695.0f}) {
            const engine::Color32 p = shot.At({x, y});
            EXPECT_EQ(velquin::test::Describe(p), velquin::test::Describe(band))
                << "band at " << x << "," << y;
        }
    // Inside the column the game is drawn edge to edge, down to the banner at its foot.
    int differing = 0;
    for (float y = 5.0f; y < 700.0f; y += 20.0f)
        for (float x : {float(left) + 3.0f, float(right) - 4.0f, 600.0f})
            differing += velquin::test::Describe(shot.At({x, y})) != velquin::test::Describe(band) ? 1 : 0;
    EXPECT_GT(differing, 90) << "the game fills its column";
}
