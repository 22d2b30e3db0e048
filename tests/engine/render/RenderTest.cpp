/*
 * Follows render content from JSON documents to the lists that get drawn: materials, sprites and
 * templates are written to disk, loaded through the resource store, instantiated and collected
 * with DrawList::Gather. The fixture writes the shared documents before each of its tests, and
 * some tests add their own. A DrawList is a snapshot, so it has to be gathered again after an
 * object changes. One test does without files and builds its material in code.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Light.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/TemplateAsset.h"
#include "tests/engine/resources/ContentFixture.h"

using namespace engine;
using engine::test::ContentFixture;

namespace {

class RenderContent : public ContentFixture {
protected:
    void SetUp() override {
        // The base points the store at the content root; without it the documents below would be
        // written but not found.
        ContentFixture::SetUp();
        Write("Materials/Glass.json",
              R"({"type": "Material", "fields": {"color": "#BFE8FF80", "translucent": true,
                  "emission": [0.1, 0.2, 0.3]}})");
        Write("Materials/Clay.json", R"({"type": "Material", "fields": {"color": "#D15656"}})");
        // The cone uses the opaque Clay and the dome the translucent Glass, so one instance yields
        // an entry for each of Gather's opaque and blended lists. Documents refer to materials by
        // path without the .json ending.
        Write("Templates/Gem.json", R"({"name": "Gem", "components": [
                {"type": "ShapeRenderer", "fields": {"shape": "Cone", "size": [0.5, 1, 0.5],
                 "center": [0, 0.5, 0], "materials": ["Materials/Clay"]}}],
              "children": [{"name": "Dome", "components": [
                {"type": "ShapeRenderer", "fields": {"shape": "Sphere", "materials": ["Materials/Glass"]}}]},
                {"name": "Sun", "transform": {"rotation": [90, 0, 0]}, "components": [
                {"type": "Light", "fields": {"color": "#FFF0E0", "intensity": 1.5, "ambient": [0.2, 0.2, 0.3]}}]}]})");
    }
};

}  // namespace

TEST_F(RenderContent, MaterialsLoadAsSharedContent) {
    auto glass = store().Load<Material>("Materials/Glass");
    ASSERT_NE(glass, nullptr);
    EXPECT_EQ(glass->name(), "Glass");
    // Each pair of hex digits is divided by 255, so an alpha of 80 becomes 128 / 255, about 0.502.
    EXPECT_EQ(glass->color, Color(0xBF / 255.0f, 0xE8 / 255.0f, 1.0f, 0x80 / 255.0f));
    EXPECT_TRUE(glass->translucent);
    EXPECT_TRUE(glass->IsBlended());
    EXPECT_EQ(glass->emission, Color(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(store().Load<Material>("Materials/Glass"), glass) << "one shared asset";

    auto clay = store().Load<Material>("Materials/Clay");
    ASSERT_NE(clay, nullptr);
    EXPECT_FALSE(clay->translucent);
    EXPECT_EQ(clay->emission, Color::black()) << "defaults for what the document leaves out";
    EXPECT_FALSE(Material("x", Color::red().WithAlpha(0.5f)).IsBlended()) << "opaque ignores alpha";
}

TEST_F(RenderContent, BrokenMaterialIsRefusedNamingFileAndField) {
    Write("Materials/Bad.json", R"({"type": "Material", "fields": {"color": "pink"}})");
    LogCapture log;
    // A colour that cannot be read refuses the whole material, unlike a field left out, which
    // takes its default.
    EXPECT_EQ(store().Load<Material>("Materials/Bad"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Materials/Bad.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "color"));
}

TEST_F(RenderContent, AuthoredShapesAndLightAreGatheredForDrawing) {
    auto gem = store().Load<TemplateAsset>("Templates/Gem");
    ASSERT_NE(gem, nullptr);
    // Two instances of one template are then changed differently, a moved and b scaled, so mixing
    // them up would show in the matrices below. The checks rely on Gather listing a's shapes
    // before b's.
    GameObject* a = engine.Instantiate(gem->root());
    GameObject* b = engine.Instantiate(gem->root());
    a->transform()->SetPosition({2, 0, 0});
    b->transform()->SetLocalScale({2, 2, 2});
    auto* cone = a->GetComponent<ShapeRenderer>();
    ASSERT_NE(cone, nullptr);
    EXPECT_EQ(cone->shape, ShapeKind::Cone);
    EXPECT_EQ(cone->sharedMaterial(), b->GetComponent<ShapeRenderer>()->sharedMaterial()) << "clones share";
    EXPECT_EQ(b->GetComponent<ShapeRenderer>()->WorldSize(), Vector3(1, 2, 1));

    DrawList list = DrawList::Gather(engine);
    ASSERT_EQ(list.opaque.size(), 2u);
    ASSERT_EQ(list.blended.size(), 2u) << "the glass domes";
    // The unit cone's apex (0, 0.5, 0): sized, lifted by the centre, moved with the object.
    EXPECT_EQ(list.opaque[0].shapeToWorld.MultiplyPoint3x4({0, 0.5f, 0}), Vector3(2, 1, 0));
    // For b, the point is sized to (0.25, -0.5, 0), lifted by the centre to (0.25, 0, 0) and
    // doubled to (0.5, 0, 0).
    EXPECT_EQ(list.opaque[1].shapeToWorld.MultiplyPoint3x4({0.5f, -0.5f, 0}), Vector3(0.5f, 0, 0));
    EXPECT_EQ(list.opaque[0].color, Color(0xD1 / 255.0f, 0x56 / 255.0f, 0x56 / 255.0f));
    EXPECT_EQ(list.blended[0].emission, Color(0.1f, 0.2f, 0.3f));
    EXPECT_FLOAT_EQ(list.light.intensity, 1.5f);
    // A rotation of 90 degrees about x turns the forward axis from +z to -y. Both instances bring
    // a Sun with the same values, so the light checks hold whichever one Gather takes.
    EXPECT_EQ(list.light.direction, Vector3(0, -1, 0)) << "pitched down: the light falls straight down";
    EXPECT_EQ(list.light.ambient, Color(0.2f, 0.2f, 0.3f));

    // Hidden, disabled and inactive renderers are left out; a missing material draws grey.
    cone->visible = false;
    b->GetComponent<ShapeRenderer>()->SetEnabled(false);
    a->transform()->Find("Dome")->gameObject()->SetActive(false);
    b->transform()->Find("Dome")->gameObject()->GetComponent<ShapeRenderer>()->SetSharedMaterials({});
    // Three of the four shapes drop out, each for a different reason: a's cone, b's cone and a's
    // dome. b's dome remains, and without a material it moves from the blended to the opaque list.
    list = DrawList::Gather(engine);
    EXPECT_TRUE(list.blended.empty());
    ASSERT_EQ(list.opaque.size(), 1u);
    EXPECT_EQ(list.opaque[0].shape, ShapeKind::Sphere);
    EXPECT_EQ(list.opaque[0].color, DrawList::kDefaultColor);
}

TEST(Renderer, OwnMaterialCopiesLeaveTheSharedAssetAlone) {
    Engine engine;
    auto clay = std::make_shared<Material>("clay", Color::red());
    auto* first = engine.CreateGameObject("first")->AddComponent<ShapeRenderer>();
    auto* second = engine.CreateGameObject("second")->AddComponent<ShapeRenderer>();
    first->SetSharedMaterials({clay, clay});
    second->SetSharedMaterial(clay);
    // The first call to material() puts the renderer's own copies in place of the shared materials
    // and returns the first. Each slot gets a separate copy although both held clay, so slot 1
    // stays red when slot 0 turns blue.
    first->material()->color = Color::blue();
    EXPECT_EQ(first->sharedMaterials()[0]->color, Color::blue());
    EXPECT_EQ(first->sharedMaterials()[1]->color, Color::red()) << "its own copy, still red";
    EXPECT_NE(first->sharedMaterials()[1], clay);
    EXPECT_EQ(first->material(), first->material()) << "copied once";
    EXPECT_EQ(clay->color, Color::red());
    EXPECT_EQ(second->sharedMaterial(), clay);
    EXPECT_EQ(first->material()->name(), "clay");

    second->SetSharedMaterial(nullptr);
    // With no material set there is nothing to copy, so material() gives null and callers have to
    // check for it.
    EXPECT_EQ(second->material(), nullptr);
    EXPECT_EQ(engine.CreateGameObject("bare")->AddComponent<ShapeRenderer>()->material(), nullptr);
}

TEST_F(RenderContent, SpritesStandInTheWorldSizedByTheirPicture) {
    Write("Sprites/Hand.json", R"({"shape": "Circle", "color": "#FFE0C0", "size": [64, 128]})");
    Write("Templates/Hint.json", R"({"name": "Hint", "children": [
            {"name": "Finger", "transform": {"position": [1, 0, 0]}, "components": [
              {"type": "SpriteRenderer", "fields": {"sprite": "Sprites/Hand", "color": "#FFFFFF80", "flipX": true}}]},
            {"name": "Sized", "components": [
              {"type": "SpriteRenderer", "fields": {"sprite": "Sprites/Hand", "size": [2, 1]}}]},
            {"name": "Empty", "components": [{"type": "SpriteRenderer"}]}]})");
    auto hint = store().Load<TemplateAsset>("Templates/Hint");
    ASSERT_NE(hint, nullptr);
    GameObject* root = engine.Instantiate(hint->root());
    root->transform()->SetLocalScale({2, 2, 2});

    DrawList list = DrawList::Gather(engine);
    ASSERT_EQ(list.sprites.size(), 2u) << "a renderer without a sprite draws nothing";
    // The corner checked below starts at half the width, 0.32, is flipped to -0.32, moved by 1 to
    // 0.68 and doubled to 1.36, which is 2 - 0.64.
    const DrawSprite& finger = list.sprites[0];
    EXPECT_EQ(finger.sprite, store().Load<Sprite>("Sprites/Hand"));
    EXPECT_EQ(finger.tint, Color(1, 1, 1, 128.0f / 255.0f));
    // 64 x 128 pixels are 0.64 x 1.28 units, flipped in x, then doubled with the parent.
    EXPECT_EQ(finger.quadToWorld.MultiplyPoint3x4({0.5f, 0.5f, 0}), Vector3(2 - 0.64f, 1.28f, 0));
    // The authored size replaces the one derived from the picture: half of 2 x 1 is (1, 0.5),
    // doubled by the root's scale to (2, 1).
    EXPECT_EQ(list.sprites[1].quadToWorld.MultiplyPoint3x4({0.5f, 0.5f, 0}), Vector3(2, 1, 0))
        << "authored size";

    root->transform()->Find("Finger")->gameObject()->GetComponent<SpriteRenderer>()->visible = false;
    EXPECT_EQ(DrawList::Gather(engine).sprites.size(), 1u);
}
