/*
 * Checks that the content loader turns down documents that would break a fight, and accepts the
 * shipped ones. Each table row names a document, an edit to its JSON and the error expected. The
 * fixture writes the edited copy into a temporary overlay laid over the real content, loads the
 * document through the store, and looks for the error in the captured log. Two plain tests
 * complete this without an overlay: one ties the skill checks to the controller the player really
 * uses, the other loads all fight documents and the main scene and accepts nothing above
 * information in the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/SceneAsset.h"
#include "engine/resources/TemplateAsset.h"
#include "tests/support/TempDirectory.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// The real source tree, which these tests only read; damaged copies go to the overlay.
const fs::path kContent = fs::path(VQ_SOURCE_DIR) / "content/Resources";

// The "fields" of the first component of `type` in the document's object tree.
Json* FieldsOf(Json& object, const std::string& type) {
    // An object's own components are tried before its children, depth first, so the match nearest
    // the start of the tree wins. The result points into the document, so writing through it
    // changes what is saved later. It is null when the type is absent, and the table rows
    // dereference it unchecked, so a row has to name a component its document really has.
    if (object.contains("components"))
        for (Json& c : object["components"])
            if (c.value("type", "") == type) return &c["fields"];
    if (!object.contains("children")) return nullptr;
    for (Json& child : object["children"])
        if (Json* found = FieldsOf(child, type)) return found;
    return nullptr;
}

// The child object called `name`, anywhere below.
Json* ObjectNamed(Json& object, const std::string& name) {
    // The search starts at the children, so the object passed in is never returned, even if its
    // own name matches.
    if (!object.contains("children")) return nullptr;
    for (Json& child : object["children"]) {
        if (child.value("name", "") == name) return &child;
        if (Json* found = ObjectNamed(child, name)) return found;
    }
    return nullptr;
}

// One row of the table. The name of the test case is made from `what`, so it must be unique among
// the rows.
struct Damage {
    const char* what;
    const char* file;  // a shipped document, without ".json"
    std::function<void(Json&)> damage;
    // A '*' leaves room for text a row does not fix, such as further allowed values after "4, 5".
    // The line may also run on after the last fragment, so some rows leave out the closing
    // "(object ...)".
    const char* error;              // fragments of the one error line, in order, between '*'
    // Needed when the fault lies in one document and shows in another: the row that strands a
    // state edits the controller but loads, and expects to be refused, the Headbutt skill.
    const char* damaged = nullptr;  // the document damaged, when another than `file`
};

// The player's controller with the transition into `state` leaving from a new state nothing reaches.
void StrandState(Json& controller, const std::string& state) {
    // The state stays in the controller and keeps an incoming transition, so a check that merely
    // looked for either would still accept it. Only following the transitions from the start shows
    // that it cannot be reached, which is why the expected list for Headbutt skips 1 and reads 0,
    // 2, 3, 4, 5.
    Json& fields = controller["fields"];
    fields["states"].push_back({{"name", "Stranded"}, {"length", 1.0}});
    for (Json& t : fields["transitions"])
        if (t["to"] == state && t["from"] == "AnyState") t["from"] = "Stranded";
}

// Shipped documents, each damaged in one value that would make a fight impossible, are refused as a
// whole with one error naming the file, the component, the field and what it allows.
const Damage kDamages[] = {
    {"a negative skill range", "Combat/Skills/Bite",
     [](Json& d) { (*FieldsOf(d, "BiteAttackSkill"))["range"] = -2; },
     "Combat/Skills/Bite.json: component BiteAttackSkill: field range: expected a number from 0.1 to 100 "
     "(world "
     "units), not -2 (object Bite)"},
    {"a charge going nowhere", "Combat/Skills/Charge",
     [](Json& d) { (*FieldsOf(d, "ChargeAttackSkill"))["range"] = 0.0; },
     "Combat/Skills/Charge.json: component ChargeAttackSkill: field range: expected a number from 0.1 to 100 "
     "(world "
     "units), not 0"},
    {"a skill animation the dinosaur has no state for", "Combat/Skills/Bite",
     [](Json& d) { (*FieldsOf(d, "BiteAttackSkill"))["attackAnimationType"] = 9; },
     "Combat/Skills/Bite.json: component BiteAttackSkill: field attackAnimationType: expected one of 0, 1, "
     "2, 3, "
     "4, 5*(the AttackType values Animators/PlayerDinosaur has a state for), not 9 (object Bite)"},
    {"a skill animation of a negative type", "Combat/Skills/Headbutt",
     [](Json& d) { (*FieldsOf(d, "HeadbuttAttackSkill"))["attackAnimationType"] = -1; },
     "Combat/Skills/Headbutt.json: component HeadbuttAttackSkill: field attackAnimationType: expected one of "
     "0, "
     "1*, not -1 (object Headbutt)"},
    {"a skill whose state only an unreachable state leads to", "Combat/Skills/Headbutt",
     [](Json& d) { StrandState(d, "Headbutt"); },
     "Combat/Skills/Headbutt.json: component HeadbuttAttackSkill: field attackAnimationType: expected one of "
     "0, 2, "
     "3, 4, 5*, not 1 (object Headbutt)",
     "Animators/PlayerDinosaur"},
    {"a piece that takes the health away", "Combat/Equipment/Head/Attack0",
     [](Json& d) { (*FieldsOf(d, "Equipment"))["healthPoint"] = -1000; },
     "Combat/Equipment/Head/Attack0.json: component Equipment: field healthPoint: expected an integer from 0 "
     "to "
     "9999, not -1000"},
    {"a piece that takes the attack away", "Combat/Equipment/Hand/Attack0",
     [](Json& d) { (*FieldsOf(d, "Equipment"))["attack"] = -5; },
     "Combat/Equipment/Hand/Attack0.json: component Equipment: field attack: expected an integer from 0 to "
     "999, "
     "not -5"},
    {"a piece that stops the dinosaur", "Combat/Equipment/Leg/Attack0",
     [](Json& d) { (*FieldsOf(d, "Equipment"))["speed"] = -3; },
     "Combat/Equipment/Leg/Attack0.json: component Equipment: field speed: expected an integer from 0 to 99, "
     "not -3"},
    {"a skill giver short of a dinosaur type", "Combat/Equipment/Hand/Attack0",
     [](Json& d) { (*FieldsOf(d, "EquipmentSkillGiver"))["skill"] = Json::array({"skill0"}); },
     "Combat/Equipment/Hand/Attack0.json: component EquipmentSkillGiver: field skill: expected 3 entries, a "
     "skill "
     "per dinosaur type (Average, Attack, Defense), not 1"},
    {"a skill giver with an empty entry", "Combat/Equipment/Head/Attack0",
     [](Json& d) { (*FieldsOf(d, "EquipmentSkillGiver"))["skill"][2] = nullptr; },
     "Combat/Equipment/Head/Attack0.json: component EquipmentSkillGiver: field skill[2]: expected an entry, "
     "a skill "
     "per dinosaur type (Average, Attack, Defense), not null"},
    {"a player short of a dinosaur type's stats", "Combat/Player/PlayerDinosaur",
     [](Json& d) { (*FieldsOf(d, "Player"))["statsType"].erase(2); },
     "Combat/Player/PlayerDinosaur.json: component Player: field statsType: expected 3 entries, a stat "
     "record per "
     "dinosaur type (Average, Attack, Defense), not 2"},
    {"a dinosaur type without health", "Combat/Player/PlayerDinosaur",
     [](Json& d) { (*FieldsOf(d, "Player"))["statsType"][1]["baseMaxHealthPoint"] = 0; },
     "Combat/Player/PlayerDinosaur.json: component Player: field statsType[1].baseMaxHealthPoint: expected "
     "an "
     "integer from 1 to 9999, not 0"},
    {"a dinosaur type losing health with its levels", "Combat/Player/PlayerDinosaur",
     [](Json& d) { (*FieldsOf(d, "Player"))["statsType"][2]["addedHealthPerLevel"] = -4; },
     "Combat/Player/PlayerDinosaur.json: component Player: field statsType[2].addedHealthPerLevel: expected "
     "an "
     "integer from 0 to 9999, not -4"},
    {"an enemy that falls to the first hit", "Maps/Map0",
     [](Json& d) { (*FieldsOf(d, "EnemyBehaviour"))["addedMaxHealthPerLevel"] = -6; },
     "Maps/Map0.json: component EnemyBehaviour: field addedMaxHealthPerLevel: expected an integer from -5 to "
     "9999 "
     "(the enemy keeps at least 10 health a level), not -6 (object Map0/Arena/Raptor)"},
    {"an enemy without health", "Maps/Map7",
     [](Json& d) { (*FieldsOf(d, "EnemyBehaviour"))["addedMaxHealthPerLevel"] = -25; },
     "Maps/Map7.json: component EnemyBehaviour: field addedMaxHealthPerLevel: expected an integer from -5 to "
     "9999"},
    {"a map whose enemy is switched off", "Maps/Map0",
     [](Json& d) { (*ObjectNamed(d, "Raptor"))["active"] = false; },
     "Maps/Map0.json: component Map: field enemy: no EnemyBehaviour on the map's object or its active "
     "children (a "
     "fight needs an enemy) (object Map0)"},
    {"a map without an enemy", "Maps/Map12",
     [](Json& d) {
         Json& children = d["children"];
         // Removes each child whose subtree holds an enemy, however deep. Erasing moves the next
         // child into the same index, so the index steps back to avoid skipping it. At index 0 the
         // unsigned value wraps to its maximum and the loop's increment brings it back to 0.
         for (size_t i = 0; i < children.size(); ++i)
             if (FieldsOf(children[i], "EnemyBehaviour")) children.erase(i--);
     },
     "Maps/Map12.json: component Map: field enemy: no EnemyBehaviour on the map's object or its active "
     "children"},
};

// Each row runs with its own engine and overlay, so no cached asset or damaged file carries over
// to the next one.
class ContentRefusal : public ::testing::TestWithParam<Damage> {
protected:
    ContentRefusal() {
        // The overlay is laid over the content root, so the damaged copy is loaded in place of the
        // shipped file, while everything it refers to still comes from the real content.
        store().SetContentRoot(kContent);
        store().AddOverlay(overlay.Path());
    }
    engine::ResourceStore& store() { return engine.GetSystem<engine::ResourceStore>(); }
    // Writes the shipped document `file`, damaged, into the overlay.
    void WriteDamaged(const Damage& d) {
        const std::string file = std::string(d.damaged ? d.damaged : d.file) + ".json";
        std::ifstream in(kContent / file);
        // Parsing throws if the shipped file is missing or malformed, so a mistyped path in a row
        // fails its test instead of writing an empty document.
        Json document = Json::parse(in);
        d.damage(document);
        const fs::path out = overlay.Path() / file;
        // The copy must have the same relative path as the original to take its place, and an
        // output stream does not create directories by itself.
        fs::create_directories(out.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the test loads it.
        std::ofstream(out) << document.dump(2);
    }

    // Declared before the engine, so it is destroyed after it: the directory outlives the store
    // that reads from it.
    engine::test::TempDirectory overlay;
    engine::Engine engine;
};

// Whether one error line holds the fragments of `pattern` (split at '*') in order.
bool HasError(const engine::LogCapture& log, const std::string& pattern) {
    for (const auto& e : log.entries()) {
        if (e.level != engine::LogLevel::Error) continue;
        // Both positions start afresh for each entry, so all fragments have to be in the same
        // message. `from` walks through the pattern and `at` through the message. For "one of 0,
        // 1*, not -1" it first finds "one of 0, 1", then looks for ", not -1" only behind that
        // point, so "one of 0, 1, 2, not -1" matches.
        size_t at = 0, from = 0;
        for (;;) {
            const size_t star = pattern.find('*', from);
            const std::string part =
                pattern.substr(from, star == std::string::npos ? std::string::npos : star - from);
            at = e.message.find(part, at);
            if (at == std::string::npos) break;
            // Moving past the fragment just found keeps the order and stops two fragments from
            // sharing the same characters.
            at += part.size();
            // No further '*' means that the fragment just found was the last one, so the whole
            // pattern has matched.
            if (star == std::string::npos) return true;
            from = star + 1;
        }
    }
    return false;
}

// Joins the captured messages of all levels, so that a failed match shows what was logged instead.
std::string Lines(const engine::LogCapture& log) {
    std::string all;
    for (const auto& e : log.entries()) all += e.message + "\n";
    return all;
}

}  // namespace

TEST_P(ContentRefusal, ADamagedDocumentIsRefusedNamingFileFieldAndTheAllowedValues) {
    const Damage& d = GetParam();
    // The file is written before the capture starts and before the first load, so the store meets
    // the damaged copy at once and the log holds only what the load reports.
    WriteDamaged(d);
    engine::LogCapture log;
    // Loads `file` even when another document was damaged, because the refusal has to reach the
    // document that depends on it.
    EXPECT_EQ(store().Load<engine::TemplateAsset>(d.file), nullptr);
    EXPECT_TRUE(HasError(log, d.error)) << Lines(log);
}

INSTANTIATE_TEST_SUITE_P(ShippedDocuments, ContentRefusal, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "a negative skill range" becomes
                             // "a_negative_skill_range". The cast to unsigned char is needed
                             // because `isalnum` is undefined for negative values. Descriptions
                             // that differ only in punctuation would give the same name.
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// Skill animations are checked against the controller the player's dinosaur plays.
TEST(ShippedContent, SkillAnimationsAreCheckedAgainstThePlayersController) {
    engine::Engine engine;
    engine::ResourceStore& store = engine.GetSystem<engine::ResourceStore>();
    store.SetContentRoot(kContent);
    auto player = store.Load<engine::TemplateAsset>("Combat/Player/PlayerDinosaur");
    ASSERT_NE(player, nullptr);
    const auto* animator = player->root().GetComponentInChildren<engine::Animator>();
    ASSERT_TRUE(animator && animator->controller());
    // The skill errors expected in the table name this controller, and one row damages it by this
    // path. If the player's template moves to another controller, this fails and points to the
    // rows that need the same change.
    EXPECT_EQ(animator->controller()->path(), "Animators/PlayerDinosaur");
}

TEST(ShippedContent, EveryFightDocumentAndTheMainSceneLoadWithoutAComplaint) {
    engine::Engine engine;
    engine::ResourceStore& store = engine.GetSystem<engine::ResourceStore>();
    store.SetContentRoot(kContent);
    // Opened before the first load and kept to the end, so one check at the bottom covers the
    // templates and the scene together.
    engine::LogCapture log;
    size_t loaded = 0;
    for (const char* folder : {"Combat", "Maps", "Effects"})
        for (const std::string& path : store.ListAssets(folder, engine::AssetKind::Template)) {
            if (path.find("/Materials/") != std::string::npos) continue;  // data assets beside them
            EXPECT_NE(store.Load<engine::TemplateAsset>(path), nullptr) << path;
            // Counts the attempts, whether or not the load succeeded; failures are already
            // reported one line above.
            ++loaded;
        }
    // Guards against an empty pass: if the listing found nothing, the loop would check nothing and
    // the test would still succeed. At least 151 templates must have been tried.
    EXPECT_GT(loaded, 150u);
    EXPECT_NE(store.Load<engine::SceneAsset>("Scenes/Main"), nullptr);
    // Stricter than looking for errors: a warning fails the test too, with its message shown.
    for (const auto& e : log.entries()) EXPECT_EQ(e.level, engine::LogLevel::Info) << e.message;
}
