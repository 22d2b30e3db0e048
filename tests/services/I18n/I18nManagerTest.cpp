/*
 * Checks how the localisation manager chooses, stores and applies a language. Most tests build an
 * I18nScene, whose setup can seed the LANGUAGE1 setting, choose the system language and name
 * another content root. The scene uses that setup only while it is constructed, so table files,
 * seeds and log captures that concern loading must be ready before it. After that the tests switch
 * language and read the outcome from the store, the data manager, the loader or the labels' texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/platform/SystemLocale.h"
#include "engine/resources/Sprite.h"
#include "tests/services/I18n/I18nScene.h"
#include "tests/support/TempDirectory.h"

using namespace Velquin::GameUtils;
using namespace Velquin::GameUtils::test;
using engine::SystemLanguage;

namespace {

// Makes the parent folder first because tables sit one level down, as in "I18n/EN.json". A folder
// that already exists is no error, so several tables can share one.
void Write(const std::filesystem::path& root, const std::string& relative, const std::string& text) {
    std::filesystem::create_directories((root / relative).parent_path());
    engine::test::WriteBytes(root / relative, text);
}

// Stores the language as an earlier run would have.
I18nSetup Stored(const std::string& lang) {
    I18nSetup setup;
    // The language is captured by value: the seed runs inside the scene's constructor, after this
    // function has returned and its parameter may be gone.
    setup.seed = [lang](engine::KeyValueStore& store) { store.SetString("LANGUAGE1", lang); };
    return setup;
}

}  // namespace

// Several languages share one code: Basque and Catalan give ES, Belarusian and Ukrainian give RU,
// all three Chinese entries give ZH, and Unknown gives EN. Hebrew and Indonesian use the older
// codes IW and IN rather than HE and ID, so a table for them would have to carry those names.
TEST(I18nLanguageCode, SystemLanguagesMapToTheGameCodes) {
    struct Case {
        SystemLanguage language;
        const char* code;
    };
    const Case cases[] = {
        {SystemLanguage::Afrikaans, "AF"},
        {SystemLanguage::Arabic, "AR"},
        {SystemLanguage::Basque, "ES"},
        {SystemLanguage::Belarusian, "RU"},
        {SystemLanguage::Bulgarian, "BG"},
        {SystemLanguage::Catalan, "ES"},
        {SystemLanguage::Chinese, "ZH"},
        {SystemLanguage::Czech, "CS"},
        {SystemLanguage::Danish, "DA"},
        {SystemLanguage::Dutch, "NL"},
        {SystemLanguage::English, "EN"},
        {SystemLanguage::Estonian, "ET"},
        {SystemLanguage::Faroese, "FO"},
        {SystemLanguage::Finnish, "FI"},
        {SystemLanguage::French, "FR"},
        {SystemLanguage::German, "DE"},
        {SystemLanguage::Greek, "EL"},
        {SystemLanguage::Hebrew, "IW"},
        {SystemLanguage::Hungarian, "HU"},
        {SystemLanguage::Icelandic, "IS"},
        {SystemLanguage::Indonesian, "IN"},
        {SystemLanguage::Italian, "IT"},
        {SystemLanguage::Japanese, "JA"},
        {SystemLanguage::Korean, "KO"},
        {SystemLanguage::Latvian, "LV"},
        {SystemLanguage::Lithuanian, "LT"},
        {SystemLanguage::Norwegian, "NO"},
        {SystemLanguage::Polish, "PL"},
        {SystemLanguage::Portuguese, "PT"},
        {SystemLanguage::Romanian, "RO"},
        {SystemLanguage::Russian, "RU"},
        {SystemLanguage::SerboCroatian, "SH"},
        {SystemLanguage::Slovak, "SK"},
        {SystemLanguage::Slovenian, "SL"},
        {SystemLanguage::Spanish, "ES"},
        {SystemLanguage::Swedish, "SV"},
        {SystemLanguage::Thai, "TH"},
        {SystemLanguage::Turkish, "TR"},
        {SystemLanguage::Ukrainian, "RU"},
        {SystemLanguage::Vietnamese, "VI"},
        {SystemLanguage::ChineseSimplified, "ZH"},
        {SystemLanguage::ChineseTraditional, "ZH"},
        {SystemLanguage::Unknown, "EN"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(I18nManager::LanguageCode(c.language), c.code) << engine::SystemLocale::Name(c.language);
}

// With nothing seeded, the code derived from the system is stored as it is, while GetLanguage()
// answers only with a language that has a table. Catalan therefore stores ES but is answered as
// EN.
TEST(I18nFirstRun, StoresTheSystemLanguageCodeEvenWithoutATable) {
    struct Case {
        SystemLanguage system;
        const char* stored;
        const char* language;  // what GetLanguage() answers with the shipped EN and FR tables
    };
    const Case cases[] = {
        {SystemLanguage::French, "FR", "FR"},
        {SystemLanguage::Catalan, "ES", "EN"},
        {SystemLanguage::Ukrainian, "RU", "EN"},
        {SystemLanguage::Unknown, "EN", "EN"},
    };
    for (const Case& c : cases) {
        I18nSetup setup;
        setup.system = c.system;
        // The scene is local to the loop body, so its hub is gone before the next case builds
        // another; two live hubs would conflict.
        I18nScene scene(setup);
        // The default "-" is no language code, so a setting that was never written fails the
        // comparison, even in the English case.
        EXPECT_EQ(scene.store().GetString("LANGUAGE1", "-"), c.stored) << c.stored;
        EXPECT_EQ(scene.i18n->GetLanguage(), c.language) << c.stored;
    }
}

// German maps to a code of its own, DE, so an overwrite of the stored FR would show.
TEST(I18nFirstRun, ALaterRunKeepsTheStoredLanguageWhateverTheSystemSays) {
    I18nSetup setup = Stored("FR");
    setup.system = SystemLanguage::German;
    I18nScene scene(setup);
    EXPECT_EQ(scene.data->GetLanguage(), "FR");
}

TEST(I18nLookup, AStoredLanguageWithoutATableKeepsKeysAndShowsTheEnglishFlag) {
    I18nScene scene(Stored("ES"));
    EXPECT_EQ(scene.i18n->GetLanguage(), "EN");
    // The fall-back to English covers the reported language and the flag but not the texts: the
    // lookup gives the key "PLAY", not the English "Play".
    EXPECT_EQ(scene.i18n->GetString("PLAY"), "PLAY");
    auto flag = scene.i18n->GetCurrentStrite();
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag->path(), "Sprites/I18n/EN");
}

TEST(I18nShippedContent, EnglishAndFrenchTranslateTheSameKeysAndHaveFlags) {
    I18nScene scene;
    // Asserted rather than expected, because the at() calls below would throw if either table were
    // absent.
    ASSERT_EQ(scene.loader->GetLanguages(), (std::vector<std::string>{"EN", "FR"}));
    const auto& en = scene.loader->i18ns.at("EN");
    const auto& fr = scene.loader->i18ns.at("FR");
    // Equal sizes together with every English key being found in French mean that both tables hold
    // exactly the same keys.
    ASSERT_EQ(en.size(), fr.size());
    for (const auto& [key, text] : en) {
        EXPECT_TRUE(fr.contains(key)) << key;
        EXPECT_FALSE(text.empty()) << key;
    }
    for (const char* code : {"EN", "FR"}) EXPECT_TRUE(scene.loader->GetSprite(code)) << code;
    // The game's own text wins over the shared one; a shared text fills what the game lacks.
    EXPECT_EQ(scene.loader->GetString("CLOSE", "FR"), "Fermer");
    EXPECT_EQ(scene.loader->GetString("MUSIC", "FR"), "Musique");
}

namespace {

// Writes a small set of tables into a temporary content root, so that merging, refusal and cycling
// can be tested apart from the shipped texts.
class I18nTables : public ::testing::Test {
protected:
    void SetUp() override {
        // The English pair covers three cases of merging: A is in both tables, B is empty in the
        // game's but filled in the base, and C is in the base alone.
        Write(root(), "I18n/EN.json", R"({"A": "game a", "B": "", "PLAY": "Play"})");
        Write(root(), "I18nBase/EN.json", R"({"A": "base a", "B": "base b", "C": "base c"})");
        Write(root(), "I18n/FR.json", R"({"PLAY": "Jouer"})");
        // DE and IT are valid JSON of the wrong shape: a number where a text belongs, and an array
        // in place of an object.
        Write(root(), "I18n/DE.json", R"({"PLAY": 1})");
        Write(root(), "I18n/IT.json", R"(["PLAY", "Gioca"])");
        // This base table is malformed while the game's French one is good, which shows that the
        // two are judged separately.
        Write(root(), "I18nBase/FR.json", R"({"C": 3})");
    }
    std::filesystem::path root() const { return _folder.Path(); }
    I18nSetup StoredWithTables(const std::string& lang) {
        I18nSetup setup = Stored(lang);
        setup.content = root();
        return setup;
    }

private:
    // Being a fixture member, the folder outlives the scene that a test body creates locally.
    engine::test::TempDirectory _folder;
};

}  // namespace

// B shows that merging goes by the presence of a key, not by its content: the game's empty text
// still beats "base b", and the empty result then gives the key "B". MISSING is in neither table
// and gives its key too.
TEST_F(I18nTables, GameEntriesWinOverBaseEntriesAndEmptyTextsGiveTheKey) {
    I18nScene scene(StoredWithTables("EN"));
    const struct {
        const char* key;
        const char* text;
    } cases[] = {{"A", "game a"}, {"B", "B"}, {"C", "base c"}, {"MISSING", "MISSING"}};
    for (const auto& c : cases) EXPECT_EQ(scene.i18n->GetString(c.key), c.text) << c.key;
}

TEST_F(I18nTables, TablesThatAreNotObjectsOfStringsAreRefusedWithTheirFileNamed) {
    // The capture has to open before the scene, since the tables are loaded and refused during its
    // construction.
    engine::LogCapture log;
    I18nScene scene(StoredWithTables("EN"));
    EXPECT_EQ(scene.loader->GetLanguages(), (std::vector<std::string>{"EN", "FR"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "I18n/DE"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "I18n/IT"));
    // A broken base table leaves the game table as it is.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "I18nBase/FR"));
    EXPECT_EQ(scene.loader->GetString("PLAY", "FR"), "Jouer");
}

// The usable tables are EN and FR, in that order, so a step from FR wraps round to EN. DE and IT
// were refused and are never stopped at.
TEST_F(I18nTables, NextLanguagesCyclesInTableOrderFromWhereverItStands) {
    struct Case {
        const char* stored;
        std::vector<std::string> after;  // the stored language after each NextLanguages()
    };
    const Case cases[] = {
        {"FR", {"EN", "FR", "EN"}},
        {"EN", {"FR", "EN"}},
        // No table: it stands at English, so the next one is French.
        {"ES", {"FR", "EN"}},
    };
    for (const Case& c : cases) {
        I18nScene scene(StoredWithTables(c.stored));
        int changes = 0;
        scene.i18n->onChange.Subscribe([&] { ++changes; });
        for (const std::string& expected : c.after) {
            scene.i18n->NextLanguages();
            EXPECT_EQ(scene.data->GetLanguage(), expected) << c.stored;
        }
        // Each call must raise onChange exactly once: three steps from FR give 3, two from EN give
        // 2.
        EXPECT_EQ(changes, static_cast<int>(c.after.size())) << c.stored;
    }
}

// With a single table the cycle leads back to the same language, and with none there is nothing to
// step to; in both cases the stored EN must survive the call. Only the text differs: "Play" from
// the table, or the key when no table exists.
TEST(I18nTablesAbsent, WithOneTableOrNoneNextLanguagesStaysPut) {
    engine::test::TempDirectory one;
    Write(one.Path(), "I18n/EN.json", R"({"PLAY": "Play"})");
    engine::test::TempDirectory none;
    for (const auto* folder : {&one, &none}) {
        I18nSetup setup = Stored("EN");
        setup.content = folder->Path();
        I18nScene scene(setup);
        scene.i18n->NextLanguages();
        EXPECT_EQ(scene.data->GetLanguage(), "EN");
        EXPECT_EQ(scene.i18n->GetString("PLAY"), folder == &one ? "Play" : "PLAY");
    }
}

TEST(I18nFirstRun, ALabelCreatedBeforeTheManagersStillShowsTheSystemLanguage) {
    engine::Text* label = nullptr;
    I18nSetup setup;
    setup.system = SystemLanguage::French;
    // The hook runs inside the scene's constructor and fills in the label pointer through the
    // reference capture, so the pointer is usable once the scene exists. The label's creation step
    // may come before the managers', yet it must end up translated without a further step.
    setup.beforeHub = [&](engine::Engine& engine) {
        engine::GameObject* object = engine.CreateGameObject("EarlyLabel");
        label = object->AddComponent<engine::Text>();
        label->text = "PLAY";
        object->AddComponent<I18nElement>();
    };
    I18nScene scene(setup);
    EXPECT_EQ(label->text, "Jouer");
}

namespace {

// A fresh scene is made for each test, starting in French on the shipped tables. As those are EN
// and FR, one NextLanguages() call moves it to English.
class I18nLabels : public ::testing::Test {
protected:
    I18nScene scene{Stored("FR")};
};

}  // namespace

// The second translation works only if the label remembers its authored key: by then it shows
// "Jouer", which could not be looked up as "PLAY".
TEST_F(I18nLabels, ALabelShowsTheTranslationOfItsAuthoredTextOrKeepsIt) {
    engine::Text* play = scene.AddLabel("PLAY");
    engine::Text* unknown = scene.AddLabel("NOT_A_KEY");
    EXPECT_EQ(play->text, "Jouer");
    EXPECT_EQ(unknown->text, "NOT_A_KEY");
    scene.i18n->NextLanguages();
    EXPECT_EQ(play->text, "Play");
    EXPECT_EQ(unknown->text, "NOT_A_KEY");
}

// SetLanguage changes what later lookups return but does not reach existing labels, unlike
// NextLanguages. A caller using it has to call UpdateText on each label that should follow.
TEST_F(I18nLabels, SetLanguageAloneLeavesLabelsUntilTheyAreRefreshed) {
    engine::Text* play = scene.AddLabel("PLAY");
    scene.i18n->SetLanguage("EN");
    EXPECT_EQ(play->text, "Jouer");
    play->gameObject()->GetComponent<I18nElement>()->UpdateText();
    EXPECT_EQ(play->text, "Play");
}

TEST_F(I18nLabels, LabelsMadeAfterAChangeTranslateThemselves) {
    scene.i18n->NextLanguages();
    EXPECT_EQ(scene.AddLabel("LEVEL")->text, "Level");
}

// The copy is made while the original shows "Jouer". If it took that shown text as its key, the
// lookup after the change would fail and it would stay French.
TEST_F(I18nLabels, ACopyOfATranslatedLabelKeepsItsKey) {
    engine::Text* play = scene.AddLabel("PLAY");
    engine::GameObject* copy = scene.engine.Instantiate(*play->gameObject(), scene.menu);
    auto* copied = copy->GetComponent<engine::Text>();
    EXPECT_EQ(copied->text, "Jouer");
    scene.i18n->NextLanguages();
    EXPECT_EQ(copied->text, "Play");
}

TEST_F(I18nLabels, ADestroyedLabelIsNoLongerRefreshed) {
    engine::Text* play = scene.AddLabel("PLAY");
    engine::Text* level = scene.AddLabel("LEVEL");
    scene.engine.Destroy(play->gameObject());
    // A step passes between the destruction and the language change, so the refresh runs when the
    // first label is gone. The play pointer must not be used from here on.
    scene.engine.Step(0.02f);
    scene.i18n->NextLanguages();
    EXPECT_EQ(level->text, "Level");
}

TEST_F(I18nLabels, AnElementWithoutATextLogsAndStaysUnregistered) {
    engine::LogCapture log;
    engine::GameObject* object = scene.engine.CreateGameObject("NoText", scene.menu);
    object->AddComponent<I18nElement>();
    // Checked without a step in between, so the error has to be logged while the component is
    // being added.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Text component not found for translation"));
    // Adding the text later changes nothing: the element gave up at its creation.
    auto* text = object->AddComponent<engine::Text>();
    text->text = "PLAY";
    // A registered element would turn this text into "Play" here.
    scene.i18n->NextLanguages();
    EXPECT_EQ(text->text, "PLAY");
}

TEST_F(I18nLabels, TheFlagFollowsTheLanguage) {
    auto flag = scene.i18n->GetCurrentStrite();
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag->path(), "Sprites/I18n/FR");
    scene.i18n->NextLanguages();
    EXPECT_EQ(scene.i18n->GetCurrentStrite()->path(), "Sprites/I18n/EN");
}
