// The shipped game's screens in the window under the virtual display, read as a player reads them:
// each text against the pixels drawn around it (the contrast ratio of relative luminances), and its
// size on the smallest phone screen the game is played on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/desktop/UiRenderer.h"
#include "app/velquin/FrameLoop.h"
#include "app/velquin/GameStart.h"
#include "app/velquin/HeadlessFrontEnd.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputScript.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/Menus/MenuHome.h"
#include "game/Results/ResultsScreen.h"
#include "merge/Objects/BaseBubble.h"
#include "services/Gdpr/GdprManager.h"
#include "services/Hub/VQManager.h"
#include "services/Settings/SettingManager.h"
#include "tests/app/desktop/WindowShot.h"
#include "tests/support/TempDirectory.h"

namespace {

namespace fs = std::filesystem;
using velquin::test::Picture;

const std::string kSource = VQ_SOURCE_DIR;

// The portrait reference screen the game's scripts and recordings are written for.
constexpr float kReferenceWidth = 1248.0f;
constexpr float kReferenceHeight = 2688.0f;

struct WindowSize {
    int width;
    int height;
};
// The window of the README's pictures, and the smallest phone screen.
constexpr WindowSize kUsual{velquin::test::kShotWidth, velquin::test::kShotHeight};
constexpr WindowSize kSmall{360, 780};

// The smallest text a player reads on the small screen, in pixels of its font size.
constexpr float kSmallestText = 12.0f;
// A text over 24 pixels needs 3:1 against what is behind it, any other 4.5:1.
constexpr float kLargeText = 24.0f;
constexpr double kContrast = 4.5;
constexpr double kLargeContrast = 3.0;

double Channel(uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Luminance(engine::Color32 c) {
    return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b);
}
double Contrast(engine::Color32 a, engine::Color32 b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A text as the in-process run of the same frames lays it out.
struct PlacedText {
    std::string path;
    std::string text;
    engine::Rect rect;  // screen pixels, origin bottom-left
    float fontPixels = 0.0f;
    engine::Color32 color;
};

std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name();
    for (const engine::GameObject* g = object.parent(); g; g = g->parent()) path = g->name() + "/" + path;
    return path;
}

bool UnderDisabledButton(const engine::GameObject& object) {
    for (const engine::GameObject* g = &object; g; g = g->parent())
        if (const auto* b = g->GetComponent<engine::Button>();
            b && b->enabled() && b->currentSelectionState() == engine::SelectionState::Disabled)
            return true;
    return false;
}

// Where a text of a canvas lying in the world lands on the screen, and its size there.
bool PlaceInWorld(const engine::Text& text, const engine::Canvas& canvas, const engine::Camera& camera,
                  PlacedText& out) {
    const engine::GameObject& root = *canvas.gameObject();
    engine::LayoutFrame frame;
    const auto* layout = root.GetComponent<engine::RectLayout>();
    const engine::Vector2 size = layout ? layout->sizeDelta : engine::Vector2(100.0f, 100.0f);
    const engine::Vector2 pivot = layout ? layout->pivot : engine::Vector2(0.5f, 0.5f);
    frame.rect = engine::Rect(-size.x * pivot.x, -size.y * pivot.y, size.x, size.y);
    std::vector<const engine::GameObject*> chain;
    for (const engine::GameObject* g = text.gameObject(); g && g != &root; g = g->parent())
        chain.push_back(g);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        frame = engine::RectLayout::ChildFrame(frame, **it);
    const engine::Matrix4x4 model = root.transform()->localToWorldMatrix();
    auto onScreen = [&](engine::Vector2 p) {
        const engine::Vector3 s = camera.WorldToScreenPoint(model.MultiplyPoint3x4({p.x, p.y, 0.0f}));
        return engine::Vector2(s.x, s.y);
    };
    const engine::Rect local = frame.ScreenRect();
    const engine::Vector2 a = onScreen(local.min()), b = onScreen(local.max());
    out.rect = engine::Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                                        std::max(a.y, b.y));
    const engine::Vector2 c = onScreen(local.center());
    const engine::Vector2 up = onScreen(local.center() + engine::Vector2(0.0f, 1.0f));
    out.fontPixels = static_cast<float>(text.fontSize) * frame.scale.y * (up - c).magnitude();
    return true;
}

// Every text drawn under `root`, as it is laid out and coloured on the screen.
std::vector<PlacedText> TextsUnder(const engine::GameObject& root, const engine::Camera* camera) {
    std::vector<PlacedText> out;
    for (const engine::Text* text : root.GetComponentsInChildren<engine::Text>()) {
        const engine::GameObject& object = *text->gameObject();
        if (!object.activeInHierarchy() || !text->enabled() || text->text.empty() || text->color.a <= 0.0f)
            continue;
        PlacedText placed;
        placed.path = PathOf(object);
        placed.text = text->text;
        engine::Color color = text->color;
        if (UnderDisabledButton(object)) color = velquin::desktop::UiRenderer::DisabledLook(color);
        placed.color = color.ToColor32();
        const engine::Canvas* canvas = nullptr;
        for (const engine::GameObject* g = &object; g; g = g->parent())
            if (const auto* c = g->GetComponent<engine::Canvas>(); c && c->isRootCanvas()) canvas = c;
        if (canvas && canvas->renderMode == engine::CanvasRenderMode::WorldSpace) {
            if (!camera || !PlaceInWorld(*text, *canvas, *camera, placed)) continue;
        } else {
            const engine::LayoutFrame frame = engine::RectLayout::FrameOf(object);
            placed.rect = frame.ScreenRect();
            placed.fontPixels = static_cast<float>(text->fontSize) * frame.scale.y;
        }
        out.push_back(placed);
    }
    return out;
}

// What the picture shows of one text: the height of its letters and how they stand out of the
// pixels right around them.
struct Reading {
    int inkPixels = 0;
    int inkHeight = 0;
    // The contrast that 95 % of the pixels around the letters reach.
    double contrast = 0.0;
};

// `others`: the rectangles of the other texts, whose letters are not what this one is read against.
Reading Read(const Picture& shot, const PlacedText& text, const std::vector<engine::Rect>& others) {
    Reading reading;
    // The lines stand in the middle of the text's rectangle, and are no wider than their characters,
    // at most two thirds of the font size each. A line longer than the rectangle wraps: it takes as
    // many lines as it would fill at an average character of 0.6 of the font size.
    float lines = 0.0f;
    size_t longest = 0, count = 0;
    auto endLine = [&] {
        const float width = 0.6f * text.fontPixels * static_cast<float>(count);
        lines += text.rect.width > 0.0f ? std::max(1.0f, std::ceil(width / text.rect.width)) : 1.0f;
        count = 0;
    };
    for (const char c : text.text) {
        if (c == '\n')
            endLine();
        else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            longest = std::max(longest, ++count);
    }
    endLine();
    const float half = std::min(0.5f * text.rect.height, 0.6f * text.fontPixels * lines);
    const float halfWidth =
        std::min(0.5f * text.rect.width,
                 0.33f * text.fontPixels * static_cast<float>(longest) + 0.15f * text.fontPixels);
    const int x0 = std::max(0, int(std::floor(text.rect.center().x - halfWidth)));
    const int x1 = std::min(shot.width, int(std::ceil(text.rect.center().x + halfWidth)));
    const int y0 = std::max(0, int(std::floor(text.rect.center().y - half)));
    const int y1 = std::min(shot.height, int(std::ceil(text.rect.center().y + half)));
    auto pixel = [&](int x, int y) { return shot.At({x + 0.5f, y + 0.5f}); };
    auto distance = [](engine::Color32 a, engine::Color32 b) {
        return std::abs(int(a.r) - b.r) + std::abs(int(a.g) - b.g) + std::abs(int(a.b) - b.b);
    };
    // Most of a line's box is what is behind the letters: its median colour stands for it, and every
    // pixel a quarter of the way from it toward the text's colour is touched by a letter.
    std::vector<int> reds, greens, blues;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const engine::Color32 p = pixel(x, y);
            reds.push_back(p.r), greens.push_back(p.g), blues.push_back(p.b);
        }
    if (reds.empty()) return reading;
    auto median = [](std::vector<int>& v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return static_cast<uint8_t>(v[v.size() / 2]);
    };
    const engine::Color32 behind{median(reds), median(greens), median(blues), 255};
    const int span = distance(text.color, behind);
    auto isInk = [&](engine::Color32 p) {
        return 4 * distance(p, behind) > span && distance(p, text.color) < span;
    };
    int minX = x1, maxX = x0 - 1, minY = y1, maxY = y0 - 1;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (isInk(pixel(x, y))) {
                ++reading.inkPixels;
                minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
                maxY = std::max(maxY, y);
            }
    if (reading.inkPixels == 0) return reading;
    reading.inkHeight = maxY - minY + 1;
    // The band two to five pixels out of the letters' box: what the eye reads them against.
    std::vector<double> around;
    for (int y = minY - 5; y <= maxY + 5; ++y)
        for (int x = minX - 5; x <= maxX + 5; ++x) {
            const int out = std::max({minX - x, x - maxX, minY - y, y - maxY});
            if (out < 2 || x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
            const engine::Vector2 at(x + 0.5f, y + 0.5f);
            if (std::any_of(others.begin(), others.end(),
                            [&](const engine::Rect& r) { return r.Contains(at); }))
                continue;
            around.push_back(Contrast(text.color, pixel(x, y)));
        }
    std::sort(around.begin(), around.end());
    reading.contrast = around.empty() ? 0.0 : around[around.size() / 20];
    return reading;
}

// How a screen is reached: a fresh save at `level`, the seed, a script in the window's pixels, and
// the frames after which it is shot.
struct Road {
    int frames = 0;
    uint64_t seed = 3;
    int level = 1;
    std::string script;
    // A player in the United Kingdom, where the consent rules apply and the privacy button opens the
    // consent screen.
    bool inEurope = false;
};

// One screen of the game: how to get there and which parts of the interface it shows.
struct ScreenCase {
    std::string name;
    std::function<Road(const fs::path& dir, WindowSize size)> road;
    std::function<std::vector<engine::GameObject*>(engine::Engine&)> shown;
};

bool NewSave(const fs::path& data, int level) {
    if (!engine::DataDirectory::Prepare(data)) return false;
    if (level <= 1) return true;
    engine::KeyValueStore store;
    if (!store.Open(engine::DataDirectory::StoreFile(data))) return false;
    store.SetInt("LEVEL1", level);
    return true;
}

// The same run in process, on a screen of the window's size, from a fresh save of its own.
struct InProcess {
    engine::Engine engine;
    velquin::HeadlessFrontEnd frontEnd;
    velquin::FrameLoop loop{engine, frontEnd, {1.0f / 60.0f, -1}};
    bool ok = false;
    InProcess(const fs::path& data, const Road& road, WindowSize size) {
        engine.screen().width = size.width;
        engine.screen().height = size.height;
        velquin::Options o;
        o.dataDir = data.string();
        o.scriptFile = road.script;
        o.seed = road.seed;
        o.seedGiven = true;
        if (road.inEurope) velquin::test::PlayInEurope(engine);
        engine::InputScript script;
        ok = NewSave(data, road.level) && (o.scriptFile.empty() || velquin::LoadRunScript(o, script, false));
        o.scriptFile.clear();
        ok = ok && velquin::StartGame(engine, o);
        // The script plays through the window's input path, as it does in the window.
        loop.input().PlayScript(std::move(script));
    }
    ~InProcess() { engine.Quit(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.RunFrame();
    }
    engine::GameObject* Find(const std::string& path) { return FindIn(engine, path); }
    static engine::GameObject* FindIn(engine::Engine& engine, const std::string& path) {
        for (engine::RectLayout* r : engine.FindObjectsOfType<engine::RectLayout>(true))
            if (PathOf(*r->gameObject()) == path) return r->gameObject();
        return nullptr;
    }
};

std::function<std::vector<engine::GameObject*>(engine::Engine&)> Paths(std::vector<std::string> paths) {
    return [paths](engine::Engine& engine) {
        std::vector<engine::GameObject*> out;
        for (const std::string& p : paths) {
            const size_t before = out.size();
            for (engine::RectLayout* r : engine.FindObjectsOfType<engine::RectLayout>(true))
                if (PathOf(*r->gameObject()) == p) out.push_back(r->gameObject());
            EXPECT_GT(out.size(), before) << "no " << p << " in the scene";
        }
        return out;
    };
}

// A tap on a widget's centre at `frame`, in the window's pixels.
std::string TapOn(const std::string& path, int frame, const fs::path& dir, WindowSize size) {
    InProcess probe(dir / "tap", Road{}, size);
    probe.Frames(frame - 1);
    engine::GameObject* object = probe.Find(path);
    if (!object) {
        ADD_FAILURE() << "no widget " << path;
        return "";
    }
    const engine::Vector2 at = object->GetComponent<engine::RectLayout>()->GetScreenRect().center();
    std::ostringstream out;
    out << frame << " pointer down " << at.x << " " << at.y << "\n"
        << frame + 1 << " pointer up " << at.x << " " << at.y << "\n";
    return out.str();
}

// A tap at `frame` on the centre of what `find` finds once `before` has played until then, added to
// `before`'s script.
void TapOnFound(Road& before, const std::function<engine::GameObject*(engine::Engine&)>& find, int frame,
                const fs::path& dir, WindowSize size) {
    InProcess probe(dir / ("tap" + std::to_string(frame)), before, size);
    probe.Frames(frame - 1);
    engine::GameObject* object = probe.ok ? find(probe.engine) : nullptr;
    const auto* rect = object ? object->GetComponent<engine::RectLayout>() : nullptr;
    if (!rect || !object->activeInHierarchy()) {
        ADD_FAILURE() << "nothing to tap at frame " << frame;
        return;
    }
    const engine::Vector2 at = rect->GetScreenRect().center();
    std::ofstream(before.script, std::ios::app) << frame << " pointer down " << at.x << " " << at.y << "\n"
                                                << frame + 1 << " pointer up " << at.x << " " << at.y << "\n"
                                                << frame + 2 << " pointer move 1 1\n";
}

Velquin::GameUtils::GdprManager* Consent(engine::Engine& engine) {
    return engine.FindObjectOfType<Velquin::GameUtils::GdprManager>(true);
}

// The consent screen at its `step`: opened from the settings panel's privacy button once the ad
// network has said the rules apply, then refused (step 2), then its details asked for (step 3).
Road ConsentRoad(const fs::path& dir, WindowSize size, int step) {
    Road road;
    road.inEurope = true;
    road.script = (dir / "consent.txt").string();
    std::ofstream(road.script).close();
    auto button = [](engine::Ref<engine::Button> Velquin::GameUtils::GdprManager::*which) {
        return [which](engine::Engine& e) -> engine::GameObject* {
            auto* consent = Consent(e);
            engine::Button* b = consent ? (consent->*which).get() : nullptr;
            return b ? b->gameObject() : nullptr;
        };
    };
    TapOnFound(
        road, [](engine::Engine& e) { return InProcess::FindIn(e, "Game/Canvas/MenuHome/Settings"); }, 50,
        dir, size);
    TapOnFound(
        road,
        [](engine::Engine& e) -> engine::GameObject* {
            auto* panel = e.FindObjectOfType<Velquin::GameUtils::SettingManager>(true);
            return panel && panel->bDataPrivacy ? panel->bDataPrivacy->gameObject() : nullptr;
        },
        62, dir, size);
    if (step >= 2) TapOnFound(road, button(&Velquin::GameUtils::GdprManager::bS1No), 80, dir, size);
    if (step >= 3) TapOnFound(road, button(&Velquin::GameUtils::GdprManager::bS2Next), 95, dir, size);
    road.frames = 80 + 15 * step;
    return road;
}

std::vector<engine::GameObject*> ConsentScreen(engine::Engine& engine) {
    auto* consent = Consent(engine);
    if (!consent || !consent->gameObject()->activeInHierarchy()) return {};
    return {consent->gameObject()};
}

Road HomeRoad(const fs::path&, WindowSize) {
    Road road;
    road.frames = 150;
    return road;
}

Road SettingsRoad(const fs::path& dir, WindowSize size) {
    Road road;
    road.frames = 140;
    road.script = (dir / "settings.txt").string();
    std::ofstream(road.script) << TapOn("Game/Canvas/MenuHome/Settings", 100, dir, size);
    return road;
}

// The bot plays a first fight headless; its input, moved into the window's pixels, is played again
// in process until the results screen is up.
Road ResultsRoad(const fs::path& dir, WindowSize size) {
    Road road;
    const fs::path record = dir / "record.txt";
    std::string out;
    if (velquin::test::RunVelquin("--headless --autoplay --levels 1 --seed " + std::to_string(road.seed) +
                                      " --data-dir " + (dir / "bot").string() + " --record " +
                                      record.string(),
                                  &out) != 0) {
        ADD_FAILURE() << out;
        return road;
    }
    road.script = (dir / "results.txt").string();
    {
        std::ifstream in(record);
        std::ofstream scaled(road.script);
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string frame, kind, action;
            float x = 0.0f, y = 0.0f;
            if (line.empty() || line[0] == '#' || !(words >> frame >> kind >> action >> x >> y) ||
                kind != "pointer")
                continue;
            scaled << frame << " pointer " << action << " " << x * float(size.width) / kReferenceWidth << " "
                   << y * float(size.height) / kReferenceHeight << "\n";
        }
    }
    InProcess run(dir / "find", road, size);
    if (!run.ok) return road;
    for (int frame = 1; frame < 4000; ++frame) {
        run.Frames(1);
        const Velquin::Game* game = Velquin::VQBehaviour::GAME.get();
        if (!game || !game->resultsScreen || !game->resultsScreen->gameObject()->activeInHierarchy())
            continue;
        // The bot's later taps are left out: the results wait for the player.
        std::ifstream in(road.script);
        std::string kept;
        for (std::string line; std::getline(in, line);)
            if (std::stoi(line) < frame) kept += line + "\n";
        in.close();
        std::ofstream(road.script) << kept;
        road.frames = frame + 120;  // its panel has popped in
        return road;
    }
    ADD_FAILURE() << "the bot's fight never reached the results screen";
    return road;
}

// The README's fight: the first item worn and play pressed (a script of a 540 x 1163 window), as
// the camera has come down behind the dinosaur.
Road FightRoad(const fs::path& dir, WindowSize size) {
    Road road;
    road.frames = 150;
    road.script = (dir / "fight.txt").string();
    std::ifstream in(kSource + "/docs/fight.txt");
    std::ofstream scaled(road.script);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string frame, kind, action;
        float x = 0.0f, y = 0.0f;
        if (line.empty() || line[0] == '#' || !(words >> frame >> kind >> action >> x >> y) ||
            std::stoi(frame) >= road.frames)
            continue;
        scaled << frame << " pointer " << action << " " << x * float(size.width) / 540.0f << " "
               << y * float(size.height) / 1163.0f << "\n";
    }
    return road;
}

// A level-2 save whose first home entry offers a bubble, with one of a few seeds.
Road BubbleRoad(const fs::path& dir, WindowSize size) {
    for (uint64_t seed = 1; seed < 80; ++seed) {
        Road road;
        road.frames = 90;
        road.seed = seed;
        road.level = 2;
        InProcess run(dir / ("seed" + std::to_string(seed)), road, size);
        run.Frames(2);
        if (!run.engine.FindObjectsOfType<Velquin::BaseBubble>().empty()) return road;
    }
    ADD_FAILURE() << "no seed offers a bubble";
    return Road{};
}

std::vector<engine::GameObject*> Bubbles(engine::Engine& engine) {
    std::vector<engine::GameObject*> out;
    for (Velquin::BaseBubble* b : engine.FindObjectsOfType<Velquin::BaseBubble>())
        out.push_back(b->gameObject());
    return out;
}

void PrintTo(const ScreenCase& screen, std::ostream* out) {
    *out << screen.name;
}

const ScreenCase kScreens[] = {
    // The equipment slots' labels lie on the board in the world.
    {"home", HomeRoad,
     Paths({"Game/Canvas/MenuHome", "EquipmentBoard/Slots/HandSlot/Label",
            "EquipmentBoard/Slots/HeadSlot/Label", "EquipmentBoard/Slots/BodySlot/Label",
            "EquipmentBoard/Slots/LegSlot/Label"})},
    {"settings", SettingsRoad, Paths({"VQManager/SettingManager"})},
    {"results", ResultsRoad,
     Paths({"Game/Canvas/ResultsScreen", "Game/Canvas/MenuWin", "Game/Canvas/MenuLose"})},
    {"bubble", BubbleRoad, Bubbles},
    {"fight", FightRoad, Paths({"Game/Canvas/MenuGame"})},
    {"consent", [](const fs::path& d, WindowSize s) { return ConsentRoad(d, s, 1); }, ConsentScreen},
    {"consentRefused", [](const fs::path& d, WindowSize s) { return ConsentRoad(d, s, 2); }, ConsentScreen},
    {"consentChoices", [](const fs::path& d, WindowSize s) { return ConsentRoad(d, s, 3); }, ConsentScreen},
};

struct Measured {
    PlacedText text;
    Reading reading;
};

// Shoots the screen in a window of `size` and reads each of its texts.
std::vector<Measured> MeasureScreen(const ScreenCase& screen, WindowSize size, const fs::path& dir) {
    std::vector<Measured> out;
    const Road road = screen.road(dir, size);
    if (road.frames <= 0) return out;
    const fs::path data = dir / "shot";
    if (!NewSave(data, road.level)) return out;
    Picture shot;
    std::string log;
    const fs::path png = dir / (screen.name + ".png");
    const std::string args = "--seed " + std::to_string(road.seed) + " --data-dir " + data.string() +
                             (road.script.empty() ? "" : " --script " + road.script);
    if (!velquin::test::ShootAt(size.width, size.height, png, road.frames, args, shot, &log,
                                road.inEurope ? velquin::test::kEuropeanLocale : "")) {
        ADD_FAILURE() << log;
        return out;
    }
    if (const char* keep = std::getenv("VQ_KEEP_SHOTS"))
        fs::copy_file(png, fs::path(keep) / (screen.name + "-" + std::to_string(size.width) + ".png"),
                      fs::copy_options::overwrite_existing);
    InProcess layout(dir / "layout", road, size);
    EXPECT_TRUE(layout.ok);
    layout.Frames(road.frames);
    const engine::Camera* camera = engine::Camera::main(layout.engine);
    const std::vector<engine::GameObject*> shown = screen.shown(layout.engine);
    EXPECT_FALSE(shown.empty()) << screen.name << ": nothing of it is on screen";
    std::vector<PlacedText> texts;
    std::vector<engine::Rect> pictures;
    for (const engine::GameObject* object : shown) {
        for (const PlacedText& t : TextsUnder(*object, camera)) texts.push_back(t);
        for (const engine::Image* image : object->GetComponentsInChildren<engine::Image>())
            if (const auto* r = image->gameObject()->GetComponent<engine::RectLayout>();
                r && image->gameObject()->activeInHierarchy() && !image->sprite.empty())
                pictures.push_back(r->GetScreenRect());
    }
    for (const PlacedText& t : texts) {
        // Neither other texts nor a picture set into the line (an icon between words) are behind it.
        std::vector<engine::Rect> others;
        for (const PlacedText& o : texts)
            if (&o != &t && !o.rect.Contains(t.rect.center())) others.push_back(o.rect);
        for (const engine::Rect& p : pictures)
            if (t.rect.Contains(p.min()) && t.rect.Contains(p.max())) others.push_back(p);
        out.push_back({t, Read(shot, t, others)});
    }
    return out;
}

std::string Describe(const Measured& m) {
    std::ostringstream out;
    out << m.text.path << " \"" << m.text.text << "\": " << m.text.fontPixels << " px, letters "
        << m.reading.inkHeight << " px high, contrast " << m.reading.contrast << ":1";
    return out.str();
}

class InterfaceLegibility : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(InterfaceLegibility, EveryTextStandsOutOfWhatIsBehindIt) {
    REQUIRE_VIRTUAL_DISPLAY();
    engine::test::TempDirectory dir;
    const std::vector<Measured> texts = MeasureScreen(GetParam(), kUsual, dir.Path());
    ASSERT_FALSE(texts.empty());
    for (const Measured& m : texts) {
        const double needed = m.text.fontPixels > kLargeText ? kLargeContrast : kContrast;
        EXPECT_GE(m.reading.inkPixels, 10) << "the letters are drawn in their colour: " << Describe(m);
        EXPECT_GE(m.reading.contrast, needed) << Describe(m);
        std::cout << "[contrast] " << GetParam().name << " " << Describe(m) << "\n";
    }
}

TEST_P(InterfaceLegibility, NoTextIsSmallerThanTwelvePixelsOnASmallPhone) {
    REQUIRE_VIRTUAL_DISPLAY();
    engine::test::TempDirectory dir;
    const std::vector<Measured> texts = MeasureScreen(GetParam(), kSmall, dir.Path());
    ASSERT_FALSE(texts.empty());
    for (const Measured& m : texts) {
        EXPECT_GE(m.text.fontPixels, kSmallestText) << Describe(m);
        // The letters drawn are that size: a capital or a digit of a 12-pixel font stands 8 high.
        EXPECT_GE(m.reading.inkHeight, int(kSmallestText * 2.0f / 3.0f)) << Describe(m);
        std::cout << "[size] " << GetParam().name << " " << Describe(m) << "\n";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, InterfaceLegibility, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return info.param.name; });

}  // namespace
