/*
 * Checks the rules that component registrations put on authored documents, and the wording of the
 * refusals. Fighter, Boss and Arena are registered at namespace scope with bounds, a list size and
 * a placement check. Each case goes through Expect, which writes its document, loads it as a
 * template and compares the outcome with the captured log. A refused document gives no asset at
 * all, and an accepted one must log nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "ContentFixture.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/resources/DocumentDef.h"
#include "engine/resources/Registration.h"
#include "engine/resources/TemplateAsset.h"

using engine::test::ContentFixture;

namespace {

// A fighter with bounded values, a list with one entry per kind, and a subclass that narrows a
// field of its base.
class Fighter : public engine::Component {
public:
    int health = 1;
    float reach = 1.0f;
    std::vector<engine::Ref<engine::GameObject>> perKind;
};
class Boss : public Fighter {};

// An arena needs a fighter somewhere active below it.
class Arena : public engine::Component {};

// Returns an empty string when satisfied, otherwise the middle of the error message: the loader
// puts the file and component before it and the object after it.
std::string ArenaNeedsAFighter(const engine::ObjectDef& arena) {
    return engine::CarriesInActiveTree(arena, typeid(Fighter)) ? ""
                                                               : "field fighter: no Fighter below the arena";
}

// Bounds include both ends, and their optional third argument is a reason quoted in the message.
// OnePer wants exactly two entries, none null, though the same object may appear twice. Boss takes
// over Fighter's fields through base and registers health again, which replaces 0 to 100 by 50 to
// 100 while reach keeps its bounds.
VQ_REGISTER_COMPONENT(Fighter, field(&Fighter::health, "health", engine::Within(0, 100)),
                      field(&Fighter::reach, "reach", engine::Within(0.5, 10, "metres")),
                      field(&Fighter::perKind, "perKind", engine::OnePer(2, "one per kind (Left, Right)")))
VQ_REGISTER_COMPONENT(Boss, base<Fighter>(), field(&Boss::health, "health", engine::Within(50, 100)))
VQ_REGISTER_COMPONENT(Arena, placement(&ArenaNeedsAFighter))

struct Case {
    const char* what;
    std::string document;
    const char* error;  // empty: the document loads
};

// From here on plain Fighter means this function, since a function hides a class of the same name
// in its scope; code that needs the type has to stand above or say class Fighter. The id "me" lets
// perKind refer to the object itself. The fields are pasted in as JSON text, without escaping.
std::string Fighter(const std::string& type, const std::string& fields) {
    return R"({"name": "Hero", "id": "me", "components": [{"type": ")" + type + R"(", "fields": {)" + fields +
           "}}]}";
}

class FieldCheckTest : public ContentFixture {
protected:
    void Expect(const Case& c) {
        SCOPED_TRACE(c.what);
        Write("Templates/Doc.json", c.document);
        engine::LogCapture log;
        // The loaded pointer is dropped at the end of this statement, so UnloadUnused finds the
        // asset without an owner here. Holding on to it would let the next case receive this
        // template again.
        const bool loaded = store().Load<engine::TemplateAsset>("Templates/Doc") != nullptr;
        std::string all;
        for (const auto& e : log.entries()) all += e.message + "\n";
        if (*c.error == '\0') {
            EXPECT_TRUE(loaded) << all;
            EXPECT_EQ(all, "");
        } else {
            EXPECT_FALSE(loaded);
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error)) << all;
        }
        // The next case writes the same file again.
        store().UnloadUnused();
    }
};

}  // namespace

TEST_F(FieldCheckTest, CheckedFieldsAreRefusedWithTheAllowedValuesAndBoundsAreInclusive) {
    // The first case spells out the whole message from file to object; the others quote a part, as
    // Expect looks for a substring. A health of 20 suits a Fighter but not a Boss, so its refusal
    // shows that the narrower bounds win.
    const Case cases[] = {
        {"integer below", Fighter("Fighter", R"("health": -1)"),
         "Templates/Doc.json: component Fighter: field health: expected an integer from 0 to 100, not -1 "
         "(object Hero)"},
        {"integer above", Fighter("Fighter", R"("health": 101)"),
         "field health: expected an integer from 0 to 100, not 101"},
        {"number below, with the reason of the bounds", Fighter("Fighter", R"("reach": -2.5)"),
         "field reach: expected a number from 0.5 to 10 (metres), not -2.5"},
        {"wrong kind still says so first", Fighter("Fighter", R"("health": "lots")"),
         "field health: expected an integer"},
        {"a list short of an entry", Fighter("Fighter", R"("perKind": ["me"])"),
         "field perKind: expected 2 entries, one per kind (Left, Right), not 1"},
        {"a list with a null entry", Fighter("Fighter", R"("perKind": ["me", null])"),
         "field perKind[1]: expected an entry, one per kind (Left, Right), not null"},
        {"a subclass narrows its base's field", Fighter("Boss", R"("health": 20)"),
         "component Boss: field health: expected an integer from 50 to 100, not 20"},
        {"the subclass keeps the base's other checks", Fighter("Boss", R"("reach": 20)"),
         "component Boss: field reach: expected a number from 0.5 to 10 (metres), not 20"},
        {"bounds included", Fighter("Fighter", R"("health": 0, "reach": 10, "perKind": ["me", "me"])"), ""},
        {"other bound included", Fighter("Boss", R"("health": 100, "reach": 0.5)"), ""},
    };
    for (const Case& c : cases) Expect(c);
}

TEST_F(FieldCheckTest, AComponentMayRequireSomethingActiveBelowItsObject) {
    // 60 lies within Boss's 50 to 100, so a refusal below comes from the arena's check and not
    // from this field.
    Write("Templates/Boss.json",
          R"({"name": "Boss", "components": [{"type": "Boss", "fields": {"health": 60}}]})");
    Write("Templates/Off.json", R"({"name": "Off", "active": false, "components": [{"type": "Fighter"}]})");
    // Holds no component itself, just a reference to Boss, so the search has to follow two
    // references to reach the fighter.
    Write("Templates/BossAgain.json", R"({"template": "Templates/Boss"})");
    // An inactive object hides everything below it from the arena's search. An instance's own
    // active value overrides its template's, so Off counts once set to true and Boss stops
    // counting when set to false. A Fighter without fields loads here although its perKind is
    // empty: the list check applies when the document gives the field.
    const Case cases[] = {
        {"nothing below", R"({"name": "Ring", "components": [{"type": "Arena"}]})",
         "Templates/Doc.json: component Arena: field fighter: no Fighter below the arena (object Ring)"},
        {"on the object itself", R"({"components": [{"type": "Arena"}, {"type": "Fighter"}]})", ""},
        {"deep below, of a derived type", R"({"components": [{"type": "Arena"}],
            "children": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Boss", "fields": {"health": 60}}]}]}]})",
         ""},
        {"only under an inactive object", R"({"name": "Ring", "components": [{"type": "Arena"}],
            "children": [{"name": "A", "active": false, "children": [{"components": [{"type": "Fighter"}]}]}]})",
         "component Arena: field fighter: no Fighter below the arena"},
        {"inside a template instance",
         R"({"components": [{"type": "Arena"}], "children": [{"template": "Templates/Boss"}]})", ""},
        {"inside an instance of an instance", R"({"components": [{"type": "Arena"}],
            "children": [{"template": "Templates/BossAgain"}]})",
         ""},
        {"an instance made inactive", R"({"components": [{"type": "Arena"}],
            "children": [{"template": "Templates/Boss", "active": false}]})",
         "component Arena: field fighter"},
        {"an instance of an inactive template",
         R"({"components": [{"type": "Arena"}], "children": [{"template": "Templates/Off"}]})",
         "component Arena: field fighter"},
        {"an inactive template made active", R"({"components": [{"type": "Arena"}],
            "children": [{"template": "Templates/Off", "active": true}]})",
         ""},
    };
    for (const Case& c : cases) Expect(c);
}
