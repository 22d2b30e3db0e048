/*
 * Checks that a template document becomes a detached tree of objects, and that instantiating it
 * gives an independent copy in the scene. Field values are copied, references within the tree are
 * moved to the copy, and referenced assets stay shared. Later tests nest templates in one another,
 * where a reference reaches into an instance through a path of ids. The rest covers templates that
 * contain themselves, fields of base classes, data assets, and alternative or custom value
 * formats.
 */
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "TestTypes.h"
#include "engine/core/Transform.h"
#include "engine/resources/TemplateAsset.h"

using engine::test::ContentFixture;

namespace {

using engine::GameObject;
using engine::TemplateAsset;
using engine::test::Everything;

// Provides the Board template, which sets fields of many kinds, and the assets it refers to. Tests
// that need other documents write them on their own.
class TemplateTest : public ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        Write("Templates/Cell.json",
              R"({"name": "Cell", "components": [{"type": "Recorder", "fields": {"order": 5}}]})");
        Write("Sprites/Dot.json", R"({"shape": "Circle", "color": "#FFFFFF", "size": [4, 4]})");
        Write("Sounds/Pop.wav", Wav(8000, 1, 0.5));
        // Main and inner refer to each other, and main also names slots declared after it, so no
        // single pass in document order could resolve everything. References use the id, such as
        // slotA, and not the object's name SlotA. When a value changes here, ExpectAuthoredValues
        // must change with it.
        Write("Templates/Board.json", R"({
          "name": "Board", "tag": "Grid", "layer": 5,
          "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
          "components": [{"type": "Everything", "id": "main", "fields": {
            "_flag": true, "_count": -42, "_ratio": 0.25, "_label": "board",
            "_family": "Speed", "_flags": ["A", "C"],
            "_v2": [1, 2], "_v3": [1, 2, 3], "_v4": [1, 2, 3, 4], "_gridSize": [5, 7],
            "_rotation": [0, 0, 90], "_color": "#FF000080",
            "_target": "slotA", "_anchor": "slotA", "_peer": "inner",
            "_prefab": "Templates/Cell", "_icon": "Sprites/Dot", "_clip": "Sounds/Pop",
            "_numbers": [3, 1, 2], "_targets": ["slotA", "slotB", null],
            "_tiers": [{"label": "t0", "conditions": [{"family": 2, "conditions": 1}]}, {"label": "t1"}],
            "_condition": {"family": "Shield"}}}],
          "children": [
            {"name": "SlotA", "id": "slotA", "active": false},
            {"name": "SlotB", "id": "slotB", "children": [
              {"name": "Inner", "components": [{"type": "Everything", "id": "inner", "enabled": false,
                                                "fields": {"_peer": "main", "_target": "slotB"}}]}]}]
        })");
    }
};

// Used for both the template and its clone, so a field that loads properly but is lost in copying
// fails in the second case. The ASSERT lines leave this helper only, and the calling test carries
// on.
void ExpectAuthoredValues(const Everything& e) {
    EXPECT_TRUE(e.flag());
    EXPECT_EQ(e.count(), -42);
    EXPECT_FLOAT_EQ(e.ratio(), 0.25f);
    EXPECT_EQ(e.label(), "board");
    EXPECT_EQ(e.family(), engine::test::Family::Speed);
    // The names A and C are combined bit by bit into 5.
    EXPECT_EQ(static_cast<int>(e.flags()), 5);
    EXPECT_EQ(e.v2(), engine::Vector2(1, 2));
    EXPECT_EQ(e.v3(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(e.v4(), engine::Vector4(1, 2, 3, 4));
    EXPECT_EQ(e.gridSize(), engine::Vector2Int(5, 7));
    // The angle is converted to a rotation and back, hence the tolerance.
    EXPECT_NEAR(e.rotation().eulerAngles().z, 90.0f, 1e-3f);
    // FF gives 1 for red, and the last pair, 80, gives 128 / 255 for alpha.
    EXPECT_EQ(e.color(), engine::Color(1, 0, 0, 128.0f / 255.0f));
    EXPECT_EQ(e.numbers(), (std::vector<int>{3, 1, 2}));
    ASSERT_EQ(e.tiers().size(), 2u);
    EXPECT_EQ(e.tiers()[0].label, "t0");
    ASSERT_EQ(e.tiers()[0].conditions.size(), 1u);
    // The document gives the number 2 here and the name Shield for _condition: both forms must
    // lead to the same value.
    EXPECT_EQ(e.tiers()[0].conditions[0].family, engine::test::Family::Shield);
    EXPECT_EQ(e.tiers()[0].conditions[0].conditions, 1);
    // The second tier leaves its conditions out, which gives an empty list and no error.
    EXPECT_TRUE(e.tiers()[1].conditions.empty());
    EXPECT_EQ(e.condition().family, engine::test::Family::Shield);
    ASSERT_NE(e.prefab(), nullptr);
    // The path in the document has become a loaded template, not a stored string.
    EXPECT_EQ(e.prefab()->root().name(), "Cell");
    ASSERT_NE(e.icon(), nullptr);
    EXPECT_EQ(e.icon()->size(), engine::Vector2Int(4, 4));
    ASSERT_NE(e.clip(), nullptr);
    EXPECT_FLOAT_EQ(e.clip()->length(), 0.5f);
}

// The references of a tree rooted at `board` point inside that same tree.
void ExpectReferencesInside(const GameObject& board) {
    // Children are looked up by name from the given root, so the expected pointers belong to the
    // tree being checked. A reference that still led to the template would differ when a clone is
    // passed in.
    const GameObject* slotA = board.transform()->Find("SlotA")->gameObject();
    const GameObject* slotB = board.transform()->Find("SlotB")->gameObject();
    const Everything* main = board.GetComponent<Everything>();
    // The slash in the path descends one level, from SlotB to its child.
    const Everything* inner =
        board.transform()->Find("SlotB/Inner")->gameObject()->GetComponent<Everything>();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(main->target().get(), slotA);
    // The id slotA names an object, but this field holds a transform, so the object's own
    // transform is chosen.
    EXPECT_EQ(main->anchor().get(), slotA->transform());
    EXPECT_EQ(main->peer().get(), inner);
    EXPECT_EQ(inner->peer().get(), main);
    EXPECT_EQ(inner->target().get(), slotB);
    ASSERT_EQ(main->targets().size(), 3u);
    EXPECT_EQ(main->targets()[0].get(), slotA);
    EXPECT_EQ(main->targets()[1].get(), slotB);
    // A null in the list keeps its position as an empty reference, which is why the size above is
    // 3 and not 2.
    EXPECT_TRUE(main->targets()[2].IsEmpty());
    // Being disabled or inactive does not stop an object or component from being the target of a
    // reference.
    EXPECT_FALSE(inner->enabled());
    EXPECT_FALSE(slotA->activeSelf());
}

TEST_F(TemplateTest, ATemplateHoldsTheAuthoredTreeAndFieldValues) {
    auto board = store().Load<TemplateAsset>("Templates/Board");
    ASSERT_NE(board, nullptr);
    const GameObject& root = board->root();
    // The template's tree is a model held by the asset. It belongs to no scene, so the engine has
    // no roots after the load.
    EXPECT_FALSE(root.isInScene());
    EXPECT_TRUE(engine.Roots().empty());
    EXPECT_EQ(root.name(), "Board");
    EXPECT_EQ(root.tag(), "Grid");
    EXPECT_EQ(root.layer(), 5);
    EXPECT_EQ(root.transform()->localPosition(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(root.transform()->localScale(), engine::Vector3(2, 2, 2));
    EXPECT_NEAR(root.transform()->localEulerAngles().y, 90.0f, 1e-3f);
    // Asking the asset for a component finds the one on its root object.
    ExpectAuthoredValues(*board->GetComponent<Everything>());
    ExpectReferencesInside(root);
}

// The clone has to pass the same two checks as the template itself. The second one proves the
// retargeting, since it compares pointers within the clone's own tree.
TEST_F(TemplateTest, InstantiatingCopiesFieldsAndRetargetsLocalReferencesToTheClone) {
    auto board = store().Load<TemplateAsset>("Templates/Board");
    ASSERT_NE(board, nullptr);
    GameObject* clone = board->Instantiate();
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->isInScene());
    const Everything* copy = clone->GetComponent<Everything>();
    ExpectAuthoredValues(*copy);
    ExpectReferencesInside(*clone);
    // Asset references are shared, not copied.
    EXPECT_EQ(copy->prefab(), board->GetComponent<Everything>()->prefab());
    // The store returns the same Cell because Board still holds it, so clones do not each load
    // their own.
    EXPECT_EQ(copy->prefab(), store().Load<TemplateAsset>("Templates/Cell"));
}

TEST_F(TemplateTest, InstancesOfOtherTemplatesAreBuiltInPlaceWithOverrides) {
    // The id self is declared inside this document. Row does not declare it, so the reference can
    // only be resolved within Peer.
    Write(
        "Templates/Peer.json",
        R"({"name": "Peer", "id": "self", "components": [{"type": "Everything", "fields": {"_target": "self"}}]})");
    // The first instance overrides its name, the second its active state and position. What an
    // instance leaves out comes from its template.
    Write(
        "Templates/Row.json",
        R"({"name": "Row", "components": [{"type": "Everything", "fields": {"_peer": "second", "_target": "first"}}],
      "children": [{"template": "Templates/Cell", "id": "first", "name": "Cell0"},
                   {"template": "Templates/Peer", "id": "second", "active": false, "transform": {"position": [4, 0, 0]}}]})");
    auto row = store().Load<TemplateAsset>("Templates/Row");
    ASSERT_NE(row, nullptr);
    GameObject* clone = row->Instantiate();
    ASSERT_EQ(clone->children().size(), 2u);
    const GameObject& first = *clone->children()[0];
    const GameObject& second = *clone->children()[1];
    EXPECT_EQ(first.name(), "Cell0");
    // No name was given for this instance, so the template's own name remains.
    EXPECT_EQ(second.name(), "Peer");
    EXPECT_FALSE(second.activeSelf());
    EXPECT_EQ(second.transform()->localPosition(), engine::Vector3(4, 0, 0));
    // The value 5 comes from Cell's document: overriding the name leaves the components as they
    // were.
    EXPECT_EQ(first.GetComponent<engine::test::Recorder>()->order, 5);
    const Everything* e = clone->GetComponent<Everything>();
    // For an object field the instance's id stands for the root object of that instance.
    EXPECT_EQ(e->target().get(), &first);
    // An id on an instance, given to a component field, picks the instance's component of that type.
    EXPECT_EQ(e->peer().get(), second.GetComponent<Everything>());
    // The instance's own references stay inside the instance.
    EXPECT_EQ(second.GetComponent<Everything>()->target().get(), &second);
}

TEST_F(TemplateTest, ADocumentNamesObjectsInsideAnInstanceThroughTheInstancesId) {
    // Arm has no id on purpose: it lies between the root and Hand, but takes no part in
    // references.
    Write("Templates/Rig.json",
          R"({"name": "Rig", "id": "self", "components": [{"type": "Everything", "id": "own"}],
      "children": [{"name": "Arm", "children": [{"name": "Hand", "id": "hand",
                                                   "components": [{"type": "Everything", "id": "grip"}]}]}]})");
    // Two instances of one template mean that the id hand exists twice. The part before the slash
    // chooses between them.
    Write("Templates/Stage.json", R"({"name": "Stage",
      "components": [{"type": "Everything", "fields": {
        "_anchor": "rig/hand", "_target": "rig/hand", "_peer": "rig/grip", "_targets": ["rig/self", "rig/hand"]}}],
      "children": [{"template": "Templates/Rig", "id": "rig"}, {"template": "Templates/Rig", "id": "spare"}]})");
    auto stage = store().Load<TemplateAsset>("Templates/Stage");
    ASSERT_NE(stage, nullptr);
    GameObject* clone = stage->Instantiate();
    ASSERT_EQ(clone->children().size(), 2u);
    GameObject& rig = *clone->children()[0];
    // This lookup goes by object names and must pass through Arm, whereas the reference rig/hand
    // goes by ids and skips it.
    GameObject* hand = rig.transform()->Find("Arm/Hand")->gameObject();
    const Everything* e = clone->GetComponent<Everything>();
    EXPECT_EQ(e->anchor().get(), hand->transform());
    EXPECT_EQ(e->target().get(), hand);
    // The id grip names a component directly, so the field receives that component and not the
    // object that carries it.
    EXPECT_EQ(e->peer().get(), hand->GetComponent<Everything>());
    ASSERT_EQ(e->targets().size(), 2u);
    // An id on the template's root object can be reached from outside too, and leads to the
    // instance itself.
    EXPECT_EQ(e->targets()[0].get(), &rig);
    EXPECT_EQ(e->targets()[1].get(), hand) << "the first instance's hand, not the spare's";
}

TEST_F(TemplateTest, APathOfInstanceIdsReachesIntoAnInstanceInsideAnInstance) {
    Write("Templates/Rig.json",
          R"({"name": "Rig", "children": [{"name": "Hand", "id": "hand",
                                           "components": [{"type": "Everything", "id": "grip"}]}]})");
    // The spare is listed first, so taking the first hand found anywhere in the deck would give
    // the wrong object for deck/rig/hand.
    Write("Templates/Deck.json", R"({"name": "Deck", "children": [
      {"template": "Templates/Rig", "id": "spare"}, {"template": "Templates/Rig", "id": "rig"}]})");
    // Each part before the last names an instance within the previous one: deck in this document,
    // rig in Deck, then hand in Rig.
    Write("Templates/Show.json", R"({"name": "Show",
      "components": [{"type": "Everything", "fields": {
        "_target": "deck/rig/hand", "_peer": "deck/rig/grip", "_anchor": "deck/spare/hand"}}],
      "children": [{"template": "Templates/Deck", "id": "deck"}]})");
    auto show = store().Load<TemplateAsset>("Templates/Show");
    ASSERT_NE(show, nullptr);
    GameObject* clone = show->Instantiate();
    ASSERT_EQ(clone->children().size(), 1u);
    const GameObject& deck = *clone->children()[0];
    ASSERT_EQ(deck.children().size(), 2u);
    const Everything* e = clone->GetComponent<Everything>();
    EXPECT_EQ(e->target().get(), deck.children()[1]->transform()->Find("Hand")->gameObject())
        << "the second rig's hand, not the spare's";
    EXPECT_EQ(e->peer().get(), e->target()->GetComponent<Everything>());
    // The anchor goes through the other instance, which shows that both hands can be reached
    // separately from one document.
    EXPECT_EQ(e->anchor().get(), deck.children()[0]->transform()->Find("Hand"));

    // A path that loses its way says at which step.
    const struct {
        // The three paths fail at different places: at the last id, at an instance id in the
        // middle, and one step beyond an object that is not an instance.
        const char* reference;
        const char* error;
    } wrong[] = {
        {"deck/rig/foot", "no object or component with id \"foot\" in the instance \"rig\""},
        {"deck/crew/hand", "no object or component with id \"crew\" in the instance \"deck\""},
        {"deck/rig/hand/grip", "id \"hand\" names no template instance"},
    };
    for (const auto& w : wrong) {
        // Subtracting the array's start from the element's address gives its index, so the files
        // are Wrong0, Wrong1 and Wrong2. This needs w to be a reference, because a copy would have
        // an unrelated address.
        const std::string name = std::string("Templates/Wrong") + std::to_string(&w - wrong);
        // The JSON quotes around the reference are split between the two raw strings: the first
        // ends with the opening quote and the second begins with the closing one.
        Write(name + ".json",
              std::string(
                  R"({"name": "Wrong", "components": [{"type": "Everything", "fields": {"_target": ")") +
                  w.reference + R"("}}], "children": [{"template": "Templates/Deck", "id": "deck"}]})");
        engine::LogCapture log;
        EXPECT_EQ(store().Load<TemplateAsset>(name), nullptr) << w.reference;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, w.error)) << w.reference;
    }
}

// Loading must notice that the same template is already being loaded, or it would recurse without
// end.
TEST_F(TemplateTest, ATemplateThatContainsItselfIsRefused) {
    Write("Templates/Loop.json", R"({"name": "Loop", "children": [{"template": "Templates/Loop"}]})");
    engine::LogCapture log;
    EXPECT_EQ(store().Load<TemplateAsset>("Templates/Loop"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Templates/Loop.json: refers back to itself"));
    // Two errors are expected: one where the circle is found, and one from the outer document,
    // whose child template could not be loaded as a result.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Templates/Loop.json: template: no loadable template"));
}

// Both fields are written in one flat list, and the document does not say which class each belongs
// to.
TEST_F(TemplateTest, FieldsRegisteredOnABaseClassAreSetOnDerivedComponents) {
    Write("Templates/Derived.json",
          R"({"components": [{"type": "Derived", "fields": {"baseValue": 7, "derivedValue": 1.5}}]})");
    auto t = store().Load<TemplateAsset>("Templates/Derived");
    ASSERT_NE(t, nullptr);
    // The document gives no name, so the object gets the default one.
    EXPECT_EQ(t->root().name(), "GameObject");
    EXPECT_EQ(t->GetComponent<engine::test::Derived>()->baseValue, 7);
    EXPECT_FLOAT_EQ(t->GetComponent<engine::test::Derived>()->derivedValue, 1.5f);
}

TEST_F(TemplateTest, DataAssetsAreLoadedByPathWithReferencesToOtherAssets) {
    Write("Families/Shield.json", R"({"type": "Catalogue", "fields": {"family": "Shield"}})");
    // Gives the family by number, while Shield.json uses a name. The check below expects 7 to mean
    // Speed.
    Write("Families/Speed.json", R"({"type": "Catalogue", "fields": {"family": 7}})");
    Write("MergeDatas.json",
          R"({"type": "Catalogue", "fields": {"families": ["Families/Shield", "Families/Speed"],
      "prefab": "Templates/Cell", "conditions": [{"family": "Speed", "conditions": 1}]}})");
    auto catalogue = store().Load<engine::test::Catalogue>("MergeDatas");
    ASSERT_NE(catalogue, nullptr);
    // The flag is set by the asset's own hook, which shows that loading a data asset calls it.
    EXPECT_TRUE(catalogue->loadedHookRan);
    EXPECT_EQ(catalogue->typeName(), "Catalogue");
    ASSERT_EQ(catalogue->families.size(), 2u);
    // A referenced asset and one loaded directly by its path are the same object.
    EXPECT_EQ(catalogue->families[0], store().Load<engine::test::Catalogue>("Families/Shield"));
    EXPECT_EQ(catalogue->families[1]->family, engine::test::Family::Speed);
    EXPECT_EQ(catalogue->prefab->root().name(), "Cell");
    ASSERT_EQ(catalogue->conditions.size(), 1u);
    EXPECT_EQ(catalogue->conditions[0].conditions, 1);

    engine::LogCapture log;
    // The path is valid and its asset is still held as a Catalogue. Asking for another type must
    // give null and an error, not the existing object under a wrong type.
    EXPECT_EQ(store().Load<engine::test::OtherData>("MergeDatas"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MergeDatas (a Catalogue) is not a OtherData"));
}

}  // namespace

namespace {

TEST_F(TemplateTest, AlternativeValueFormsDecodeToTheSameValues) {
    // Uses the other accepted spellings: a colour as four numbers, flags and an enum as integers,
    // an id as a number, and null for an asset.
    Write("Templates/Forms.json", R"({"id": 7, "components": [{"type": "Everything", "fields": {
      "_color": [1, 0, 0, 0.5], "_flags": 6, "_target": 7, "_family": 0, "_icon": null, "_v2": [0.5, -1]}}]})");
    auto t = store().Load<TemplateAsset>("Templates/Forms");
    ASSERT_NE(t, nullptr);
    const Everything& e = *t->GetComponent<Everything>();
    EXPECT_EQ(e.color(), engine::Color(1, 0, 0, 0.5f));
    EXPECT_EQ(static_cast<int>(e.flags()), 6);
    // The id and the reference are both the number 7, and they match just as two equal strings
    // would.
    EXPECT_EQ(e.target().get(), &t->root());
    EXPECT_EQ(e.family(), engine::test::Family::None);
    // Null is a valid way to leave an asset field empty, unlike a path that cannot be loaded,
    // which refuses the template.
    EXPECT_EQ(e.icon(), nullptr);
    EXPECT_EQ(e.v2(), engine::Vector2(0.5f, -1.0f));
}

}  // namespace

namespace {

TEST_F(TemplateTest, FieldTypesWithTheirOwnDecoderAreDecodedAndRefusedLikeOthers) {
    // The decoder for this field splits the text at the two dots, giving 1.5 and 4. The single dot
    // in 1.5 must not be taken for the separator.
    Write("Templates/Range.json", R"({"components": [{"type": "Ranged", "fields": {"range": "1.5..4"}}]})");
    auto t = store().Load<TemplateAsset>("Templates/Range");
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->GetComponent<engine::test::Ranged>()->range.min, 1.5f);
    EXPECT_FLOAT_EQ(t->GetComponent<engine::test::Ranged>()->range.max, 4.0f);

    // These two fail in different ways: a number is the wrong kind of value and gets the decoder's
    // own message, while the text 3 has the right kind but no dots and gets the general one.
    Write("Templates/BadRange.json", R"({"components": [{"type": "Ranged", "fields": {"range": 3}}]})");
    Write("Templates/NoDots.json", R"({"components": [{"type": "Ranged", "fields": {"range": "3"}}]})");
    engine::LogCapture log;
    EXPECT_EQ(store().Load<TemplateAsset>("Templates/BadRange"), nullptr);
    EXPECT_EQ(store().Load<TemplateAsset>("Templates/NoDots"), nullptr);
    EXPECT_TRUE(
        log.Contains("Templates/BadRange.json: component Ranged: field range: expected \"min..max\""));
    // Even without a message of its own, the refusal still names the file, the component and the
    // field.
    EXPECT_TRUE(log.Contains("Templates/NoDots.json: component Ranged: field range: value refused"));
}

}  // namespace
