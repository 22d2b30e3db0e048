/*
 * Feeds malformed JSON documents to the resource store and checks that each load returns null and
 * logs an error with the expected text. Template cases sit in a table that drives one
 * parameterized test, which writes each row to the same Templates/Bad.json beside a valid
 * Templates/Good.json that rows can instantiate. Scenes and data assets get the same treatment in
 * two plain tests. Besides the message, the tests check what a refusal must not leave behind: no
 * new roots in the engine and no cached result that would hide a corrected file.
 */
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "TestTypes.h"
#include "engine/resources/SceneAsset.h"
#include "engine/resources/TemplateAsset.h"

using engine::test::ContentFixture;

namespace {

// One refused document with its expected message. The members point at string literals, so rows
// can be copied freely and own nothing. The data asset test below uses the same type for its own
// local cases.
struct Refusal {
    // For table rows this becomes part of the test's name, with characters other than letters and
    // digits replaced, so two labels that differ just in punctuation would clash. The data asset
    // cases use it as trace text.
    const char* what;
    // Written to disk unchanged, so it may be invalid JSON: the first row stops after a comma.
    // Most rows have one defect in an otherwise acceptable document, which ties the message to
    // that defect. For example 3000000000 is a well-formed number but exceeds 2147483647, the
    // largest 32-bit signed integer.
    const char* document;
    const char* error;  // fragment of the one error line
};

// Each document is refused as a whole with an error naming the file, the component and the field.
const Refusal kRefusals[] = {
    {"broken JSON text", R"({"name": "Board", )", "Templates/Bad.json: broken JSON text"},
    {"not an object", R"([1, 2])", "Templates/Bad.json: expected an object"},
    {"unknown component type", R"({"name": "Board", "components": [{"type": "MergeGrid"}]})",
     "Templates/Bad.json: component MergeGrid: unknown component type (object Board)"},
    {"unknown field", R"({"components": [{"type": "Everything", "fields": {"_gridSiz": [1, 2]}}]})",
     "Templates/Bad.json: component Everything: field _gridSiz: unknown field"},
    {"integer vector of the wrong kind",
     R"({"components": [{"type": "Everything", "fields": {"_gridSize": [1.5, 2]}}]})",
     "Templates/Bad.json: component Everything: field _gridSize: expected an integer vector"},
    {"vector of the wrong length", R"({"components": [{"type": "Everything", "fields": {"_v3": [1, 2]}}]})",
     "field _v3: expected a vector [x, y, z]"},
    {"string for an integer", R"({"components": [{"type": "Everything", "fields": {"_count": "3"}}]})",
     "field _count: expected an integer"},
    {"integer out of range", R"({"components": [{"type": "Everything", "fields": {"_count": 3000000000}}]})",
     "field _count: integer out of range"},
    {"number for a boolean", R"({"components": [{"type": "Everything", "fields": {"_flag": 1}}]})",
     "field _flag: expected a boolean"},
    {"unknown enum name", R"({"components": [{"type": "Everything", "fields": {"_family": "Sword"}}]})",
     "field _family: a value of Family: unknown name Sword"},
    {"undefined enum number", R"({"components": [{"type": "Everything", "fields": {"_family": 3}}]})",
     "field _family: a value of Family: no value 3"},
    {"flag outside the set", R"({"components": [{"type": "Everything", "fields": {"_flags": 8}}]})",
     "field _flags: a value of Flags: no value 8"},
    {"bad colour", R"({"components": [{"type": "Everything", "fields": {"_color": "#12"}}]})",
     "field _color: expected a colour"},
    {"reference to a missing id",
     R"({"components": [{"type": "Everything", "fields": {"_target": "nobody"}}]})",
     "field _target: no object or component with id \"nobody\""},
    {"reference of the wrong type",
     R"({"components": [{"type": "Recorder", "id": "r"}, {"type": "Everything", "fields": {"_peer": "r"}}]})",
     "field _peer: id \"r\" names a Recorder, not a Everything"},
    {"component id on an object field",
     R"({"components": [{"type": "Recorder", "id": "r"}, {"type": "Everything", "fields": {"_target": "r"}}]})",
     "field _target: id \"r\" names a component, not an object"},
    {"missing element reference",
     R"({"id": "me", "components": [{"type": "Everything", "fields": {"_targets": ["me", "ghost"]}}]})",
     "field _targets[1]: no object or component with id \"ghost\""},
    {"duplicate id", R"({"id": "x", "children": [{"name": "Child", "id": "x"}]})",
     "duplicate id \"x\" (object GameObject/Child)"},
    {"nested record unknown field",
     R"({"components": [{"type": "Everything", "fields": {"_tiers": [{"conditions": [{"family": 2}, {"bogus": 1}]}]}}]})",
     "field _tiers[0].conditions[1].bogus: unknown field"},
    {"missing asset",
     R"({"components": [{"type": "Everything", "fields": {"_prefab": "Templates/Missing"}}]})",
     "field _prefab: no loadable asset at Templates/Missing"},
    {"asset path leaving the root",
     R"({"components": [{"type": "Everything", "fields": {"_icon": "../secret"}}]})",
     "field _icon: no loadable asset at ../secret"},
    {"unknown object member", R"({"name": "Board", "componets": []})",
     "unknown member \"componets\" (object Board)"},
    {"layer out of range", R"({"layer": 40})", "layer: expected an integer from 0 to 31"},
    {"transform of the wrong kind", R"({"transform": {"position": "here"}})",
     "transform.position: expected a vector [x, y, z]"},
    {"instance with components of its own",
     R"({"children": [{"template": "Templates/Good", "components": []}]})",
     "a template instance has no \"components\" of its own"},
    {"id inside an object that is no instance",
     R"({"id": "me", "components": [{"type": "Everything", "fields": {"_target": "me/hand"}}]})",
     "field _target: id \"me\" names no template instance"},
    {"id missing inside an instance",
     R"({"components": [{"type": "Everything", "fields": {"_target": "good/hand"}}],
        "children": [{"template": "Templates/Good", "id": "good"}]})",
     "field _target: no object or component with id \"hand\" in the instance \"good\""},
    {"instance id missing before the slash",
     R"({"components": [{"type": "Everything", "fields": {"_target": "ghost/hand"}}]})",
     "field _target: no object or component with id \"ghost\""},
    {"scene flag in a template", R"({"dontDestroyOnLoad": true})", "unknown member \"dontDestroyOnLoad\""},
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base, since ContentFixture already is one, as its use with TEST_F requires.
class RefusalTest : public ContentFixture, public ::testing::WithParamInterface<Refusal> {};

// Runs once per table row, each time with a new fixture object. The order matters: both files are
// written, the log is captured, then the load is tried.
TEST_P(RefusalTest, ABrokenTemplateIsRefusedWithOneErrorNamingFileAndField) {
    // Needed by the rows that instantiate Templates/Good. It declares no ids, so the reference
    // good/hand gets as far as the instance and fails on hand, which is the message that row
    // expects.
    Write("Templates/Good.json", R"({"name": "Good"})");
    Write("Templates/Bad.json", GetParam().document);
    // Must exist before the load, or the messages the load writes would be missed.
    engine::LogCapture log;
    EXPECT_EQ(store().Load<engine::TemplateAsset>("Templates/Bad"), nullptr);
    // The streamed lambda runs when the check fails, and then lists each captured message, so a
    // changed wording can be read straight from the test output.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, GetParam().error)) << [&] {
        std::string all;
        for (const auto& e : log.entries()) all += e.message + "\n";
        return all;
    }();
    // A template's objects live outside the scene, so a load that fails halfway must not leave any
    // of them among the engine's roots.
    EXPECT_TRUE(engine.Roots().empty());
    // Nothing of it was cached: a fixed file loads on the next try.
    Write("Templates/Bad.json", R"({"name": "Fixed"})");
    // Same path as the refused load: had the store remembered the failure, this would still be
    // null.
    EXPECT_NE(store().Load<engine::TemplateAsset>("Templates/Bad"), nullptr);
}

// ValuesIn copies the rows out of the table. A new row becomes a new test without further code.
INSTANTIATE_TEST_SUITE_P(Documents, RefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // names must be unique within the suite. The label "not an object"
                             // becomes not_an_object.
                             std::string name;
                             // The cast is required because std::isalnum has undefined behaviour
                             // for negative values, which a plain char can hold.
                             for (const char* c = info.param.what; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

using SceneRefusalTest = ContentFixture;

// The first root is valid and the second is broken, so the fault lies behind content that could
// already have been built. The whole scene must be refused, not just its broken root.
TEST_F(SceneRefusalTest, ARefusedSceneLeavesTheRunningSceneUntouched) {
    Write("Scenes/Bad.json", R"({"roots": [{"name": "Fine", "components": [{"type": "Recorder"}]},
                                           {"name": "Broken", "components": [{"type": "Recorder", "fields": {"order": "x"}}]}]})");
    // Made before the load, so that a refused scene which cleared or added roots would show up in
    // the checks below.
    engine.CreateGameObject("Existing");
    engine::LogCapture log;
    // The refusal comes when the asset is loaded from the store. With a null result there is no
    // scene object left to load into the engine.
    EXPECT_EQ(store().Load<engine::SceneAsset>("Scenes/Bad"), nullptr);
    EXPECT_TRUE(log.Contains(
        engine::LogLevel::Error,
        "Scenes/Bad.json: component Recorder: field order: expected an integer (object Broken)"));
    // An assertion rather than an expectation, because the next line indexes the first root.
    ASSERT_EQ(engine.Roots().size(), 1u);
    EXPECT_EQ(engine.Roots()[0]->name(), "Existing");
}

// Data assets carry a type of their own and are loaded by C++ type, so their cases also cover a
// type that is unknown, absent, or registered as something other than a data asset.
TEST_F(SceneRefusalTest, DataAssetsAreRefusedTheSameWay) {
    // Everything is a registered component, so finding the name in the registry is not enough: its
    // kind must match too. The wrong asset type case refers to Other.json, written below.
    const Refusal cases[] = {
        {"unknown type", R"({"type": "Nope"})", "MergeDatas.json: unknown data asset type Nope"},
        {"component type", R"({"type": "Everything"})",
         "MergeDatas.json: unknown data asset type Everything"},
        {"unknown field", R"({"type": "Catalogue", "fields": {"famly": 1}})",
         "MergeDatas.json: data asset Catalogue: field famly: unknown field"},
        {"boolean for an enum", R"({"type": "Catalogue", "fields": {"conditions": [{"family": true}]}})",
         "field conditions[0].family: expected a value of Family (name or integer)"},
        {"wrong asset type", R"({"type": "Catalogue", "fields": {"families": ["Other"]}})",
         "field families[0]: asset Other is not a Catalogue"},
        {"no type", R"({"fields": {}})", "MergeDatas.json: expected a data asset document"},
    };
    // A valid asset of another type. Without this file the families case would fail for a missing
    // asset instead of a type mismatch.
    Write("Other.json", R"({"type": "OtherData"})");
    for (const Refusal& c : cases) {
        // All cases share the same check lines, so the label is what tells them apart in a
        // failure.
        SCOPED_TRACE(c.what);
        // Each case overwrites the same file, so a result kept from one case would disturb the
        // next.
        Write("MergeDatas.json", c.document);
        // A new capture for each case keeps an earlier message from satisfying a later check.
        engine::LogCapture log;
        EXPECT_EQ(store().Load<engine::test::Catalogue>("MergeDatas"), nullptr);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
    }
}

}  // namespace
