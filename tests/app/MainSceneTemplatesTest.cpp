// The main scene is a document that places templates (the hub, the settings panel, the menus, the
// main board...). Placed, they load to the object tree the one hand-written document made: the
// same objects in the same order, with the same components and layout, which
// tests/app/data/MainSceneTree.txt holds (VQ_WRITE_SCENE_TREE=FILE writes the tree anew).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/SceneAsset.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "tests/app/RunVelquin.h"
#include "tests/support/TempDirectory.h"

namespace {

std::string Number(float v) {
    std::ostringstream out;
    out << (std::abs(v) < 5e-5f ? 0.0f : std::round(v * 1e4f) / 1e4f);
    return out.str();
}

std::string Vector(engine::Vector3 v) {
    return Number(v.x) + " " + Number(v.y) + " " + Number(v.z);
}

std::string Vector(engine::Vector2 v) {
    return Number(v.x) + " " + Number(v.y);
}

// One line per object, depth first in the tree's order: its path, state and local placement, then a
// line per component with what an interface component lays out and says.
void Dump(const engine::GameObject& object, const std::string& parent, std::ostream& out) {
    const std::string path = parent.empty() ? object.name() : parent + "/" + object.name();
    const engine::Transform* t = object.transform();
    out << path << (object.activeSelf() ? "" : " (inactive)") << " tag " << object.tag() << " layer "
        << object.layer() << " at " << Vector(t->localPosition()) << " turned "
        << Vector(t->localEulerAngles()) << " scaled " << Vector(t->localScale()) << "\n";
    for (const auto& component : object.components()) {
        const engine::Component& c = *component;
        out << "  " << typeid(c).name() << (c.enabled() ? "" : " (off)");
        if (const auto* r = dynamic_cast<const engine::RectLayout*>(&c))
            out << " anchors " << Vector(r->anchorMin) << " " << Vector(r->anchorMax) << " at "
                << Vector(r->anchoredPosition) << " size " << Vector(r->sizeDelta);
        if (const auto* text = dynamic_cast<const engine::Text*>(&c))
            out << " \"" << text->text << "\" " << text->fontSize;
        if (const auto* image = dynamic_cast<const engine::Image*>(&c)) out << " " << image->sprite;
        out << "\n";
    }
    for (int i = 0; i < t->childCount(); ++i) Dump(*t->GetChild(i)->gameObject(), path, out);
}

std::string TreeOfMainScene() {
    engine::LogCapture quiet;
    engine::Engine engine;
    if (!velquin::test::LoadMainScene(engine)) return "";
    std::ostringstream out;
    for (const engine::GameObject* root : engine.Roots()) Dump(*root, "", out);
    engine.Quit();
    return out.str();
}

TEST(MainSceneTemplates, PlacedTheyLoadToTheTreeOfTheOneDocument) {
    const std::string tree = TreeOfMainScene();
    ASSERT_FALSE(tree.empty()) << "the main scene loads";
    if (const char* write = std::getenv("VQ_WRITE_SCENE_TREE")) std::ofstream(write) << tree;
    std::ifstream in(std::string(VQ_SOURCE_DIR) + "/tests/app/data/MainSceneTree.txt");
    std::stringstream expected;
    expected << in.rdbuf();
    ASSERT_FALSE(expected.str().empty());
    // Line by line, so a difference names the object.
    std::istringstream a(expected.str()), b(tree);
    std::string was, is;
    for (int line = 1; std::getline(a, was); ++line) {
        ASSERT_TRUE(std::getline(b, is)) << "the tree ends early, at line " << line << ": " << was;
        ASSERT_EQ(is, was) << "line " << line;
    }
    EXPECT_FALSE(std::getline(b, is)) << "the tree goes on: " << is;
}

// A part the scene places that does not read is refused with its own file and field, and the
// scene with it.
TEST(MainSceneTemplates, ABrokenPartNamesItsFileAndField) {
    engine::test::TempDirectory overlay;
    std::filesystem::create_directories(overlay.Path() / "Scenes" / "Main");
    std::ifstream in(std::string(VQ_SOURCE_DIR) + "/content/Resources/Scenes/Main/SettingsPanel.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string broken = text.str();
    const std::string fontSize = "\"fontSize\": ";
    const size_t at = broken.find(fontSize);
    ASSERT_NE(at, std::string::npos);
    broken.insert(at + fontSize.size(), "\"large\", \"was\": ");
    std::ofstream(overlay.Path() / "Scenes" / "Main" / "SettingsPanel.json") << broken;

    engine::LogCapture log;
    auto said = [&log] {
        std::string all;
        for (const engine::LogEntry& e : log.entries()) all += e.message + "\n";
        return all;
    };
    engine::Engine engine;
    EXPECT_FALSE(velquin::test::LoadMainScene(engine, overlay.Path()));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Scenes/Main/SettingsPanel.json: component Text: field fontSize"))
        << said();
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "template: no loadable template at Scenes/Main/SettingsPanel"))
        << said();
    engine.Quit();
}

}  // namespace
