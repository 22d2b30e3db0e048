/*
 * Exercises the saved-data component together with the engine's key-value store, so a test can
 * compare what the component reports with the raw entry behind it. Values go in through one side
 * and are read back through the other. The raw keys show the composition rule the checks depend
 * on: "1" is appended to the name, so "LEVEL" is stored as "LEVEL1". Tests that depend on engine
 * events drive them by stepping, pausing or quitting the engine.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/storage/PersistentStore.h"
#include "framework/Data/DataManager.h"

using namespace engine;
using namespace Velquin;

namespace {
struct Cell {
    bool isEmpty = true;
    int tier = 0;
};
VQ_JSON_RECORD(Cell, isEmpty, tier)

struct DataManagerTest : ::testing::Test {
    // Must stay the first member: members are initialised in declaration order, and both raw and
    // data are obtained from the engine.
    Engine engine;
    KeyValueStore& raw = engine.GetSystem<PersistentStore>().store();
    DataManager* data = engine.CreateGameObject("data")->AddComponent<DataManager>();
};
}  // namespace

TEST_F(DataManagerTest, RegistersItselfAndComposesKeys) {
    EXPECT_EQ(VQBehaviour::DATAMANAGER.get(), data);
    EXPECT_EQ(data->GetKey("LEVEL"), "LEVEL1");
    DataManager* second = engine.CreateGameObject("data2")->AddComponent<DataManager>();
    EXPECT_EQ(VQBehaviour::DATAMANAGER.get(), second) << "the last one created wins";
}

TEST_F(DataManagerTest, LevelStartsAtOneAndNeverFallsBelow) {
    EXPECT_EQ(data->GetLevel(), 1);
    EXPECT_EQ(data->PrevLevel(), 1);
    // The fallback of -5 differs from the expected 1, so this passes only if PrevLevel really
    // wrote the entry.
    EXPECT_EQ(raw.GetInt("LEVEL1", -5), 1) << "PrevLevel stores its result";
    EXPECT_EQ(data->NextLevel(), 2);
    EXPECT_EQ(data->NextLevel(), 3);
    EXPECT_EQ(data->PrevLevel(), 2);
    EXPECT_EQ(raw.GetInt("LEVEL1", 0), 2);
}

TEST_F(DataManagerTest, CharactersAndDinosaurTypesUseTheirKeys) {
    EXPECT_EQ(data->GetNumCharacter(), -1);
    EXPECT_EQ(data->GetPseudo(), "Player");
    EXPECT_FALSE(data->IsUnlockNumCharacter(3));
    // The key is the name, the character number and then the "1" suffix, so character 0 is
    // "NUMCHARACTER01". The entry exists although the test never unlocked that character.
    EXPECT_EQ(raw.GetInt("NUMCHARACTER01", 0), 1) << "character 0 is always unlocked";
    data->UnlockNumCharacter(3);
    EXPECT_TRUE(data->IsUnlockNumCharacter(3));
    // Character 3 plus the suffix, not character 31.
    EXPECT_EQ(raw.GetInt("NUMCHARACTER31", 0), 1);
    EXPECT_FALSE(data->GetDinosaurTypeUnlocked(PlayerDinosaurType::Average));
    data->SetDinosaurTypeUnlocked(PlayerDinosaurType::Attack);
    EXPECT_TRUE(data->GetDinosaurTypeUnlocked(PlayerDinosaurType::Attack));
    // The enumerator's name goes into the key, not its number.
    EXPECT_EQ(raw.GetInt("DINO_TYPEAttack1", 0), 1);
}

TEST_F(DataManagerTest, BoolsAreExactlyOne) {
    struct Case {
        int stored;
        bool present;
        bool defaultValue;
        bool expected;
    } cases[] = {{1, true, false, true},
                 {0, true, true, false},
                 {2, true, true, false},
                 {0, false, true, true},
                 {0, false, false, false}};
    for (const Case& c : cases) {
        raw.DeleteKey("FLAG1");
        // Rows marked absent skip the write, so the default comes back. A stored 2 reads as false
        // even when the default is true.
        if (c.present) raw.SetInt("FLAG1", c.stored);
        EXPECT_EQ(data->GetBool("FLAG", c.defaultValue), c.expected) << c.stored << " " << c.present;
    }
}

TEST_F(DataManagerTest, DeleteAllOnlyWhenForcedAndAcrossPrefixes) {
    data->SetInt("LEVEL", 4);
    // Written raw and without the "1" suffix, so its removal shows that a forced delete reaches
    // beyond the composed keys.
    raw.SetString("VQ_PLAYER_LAUNCH_COUNT", "x");
    data->DeleteAll(false);
    EXPECT_EQ(data->GetLevel(), 4);
    data->DeleteAll(true);
    EXPECT_EQ(data->GetLevel(), 1);
    EXPECT_FALSE(raw.HasKey("VQ_PLAYER_LAUNCH_COUNT"));
}

TEST_F(DataManagerTest, RecordsRoundTripAndBadTextIsReportedNotThrown) {
    data->SetObject("CELL", Cell{false, 3});
    EXPECT_EQ(raw.GetString("CELL1", ""), "{\"isEmpty\":false,\"tier\":3}");
    std::optional<Cell> back = data->GetObject<Cell>("CELL", "{}");
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->isEmpty);
    EXPECT_EQ(back->tier, 3);
    LogCapture log;
    // The "{}" default replaces a missing key, not a bad value: text that is present but unusable
    // gives an empty optional.
    for (const char* bad : {"not json", "{\"tier\":\"three\"}", "[1,2]", ""}) {
        raw.SetString("CELL1", bad);
        EXPECT_FALSE(data->GetObject<Cell>("CELL", "{}")) << bad;
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "CELL1"));
    // The default text is parsed like stored text, and it may leave out fields, here isEmpty.
    EXPECT_TRUE(data->GetObject<Cell>("ABSENT", "{\"tier\":2}").has_value());
}

TEST_F(DataManagerTest, SaveEventOnSaveQuitAndPauseButNotResume) {
    int saves = 0;
    data->onSave().Subscribe([&] { ++saves; });
    data->Save();
    engine.Step(0.02f);
    engine.SetPaused(true);
    engine.Step(0.02f);
    engine.SetPaused(false);
    engine.Step(0.02f);
    // One save comes from Save and one from the pause; the resume adds none, and quitting below
    // brings the third.
    EXPECT_EQ(saves, 2);
    engine.Quit();
    EXPECT_EQ(saves, 3);
}
