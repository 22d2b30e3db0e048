/*
 * Plays a scripted drag on the test scene and compares the board text that ends up in the store.
 * The first test steps an engine inside the process, and the second runs the built executable on a
 * temporary data directory. Both put kBefore in the store before the scene loads, play the same
 * script file and expect kAfter, so the two ways of running the game have to agree.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/SceneAsset.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PersistentStore.h"
#include "tests/support/TempDirectory.h"

namespace {

// Has to stay above kScript, which reads it: constants in one file are initialised from top to
// bottom.
const std::string kSource = VQ_SOURCE_DIR;
const std::string kScript = kSource + "/tests/merge/data/DragOntoTwin.txt";
constexpr const char* kMainKey = "MergeGridMain1";  // the game store appends its version

// The stored text of a 5 x 6 board, written from the grammar: `filled` names "x;y" -> (tier, family).
std::string BoardText(const std::map<std::string, std::pair<int, int>>& filled) {
    std::string text = R"({"matrixSave":{"listArrays":[)";
    for (int y = 0; y < 6; ++y) {
        text += y ? "," : "";
        text += R"({"listCells":[)";
        for (int x = 0; x < 5; ++x) {
            // Cells are named column;row but written row by row, so "3;5" is the fourth cell of
            // the last row.
            auto it = filled.find(std::to_string(x) + ";" + std::to_string(y));
            const bool empty = it == filled.end();
            // An empty cell still writes an object with tier 0 and family 0. The tests compare
            // whole strings, so these zeros cannot be left out.
            const int tier = empty ? 0 : it->second.first;
            const int family = empty ? 0 : it->second.second;
            text += x ? "," : "";
            text += R"({"isEmpty":)" + std::string(empty ? "true" : "false") + R"(,"objectSave":{"tier":)" +
                    std::to_string(tier) + R"(,"famillyType":)" + std::to_string(family) + "}}";
        }
        text += R"(],"Count":5})";
    }
    return text + R"(],"Count":6}})";
}

// Two objects of tier 1 and family 4 lie side by side. The drag turns them into one of tier 2 in
// 1;0 and leaves 0;0 empty, while the object in 3;5 takes no part and has to come through
// unchanged.
const std::string kBefore = BoardText({{"0;0", {1, 4}}, {"1;0", {1, 4}}, {"3;5", {0, 5}}});
const std::string kAfter = BoardText({{"1;0", {2, 4}}, {"3;5", {0, 5}}});

TEST(MergeEndToEnd, ScriptedDragMergesTwinsAndTheBoardIsSavedThatWay) {
    // Lives outside the inner block, so errors logged while the engine is being destroyed count as
    // well.
    engine::LogCapture log;
    {
        engine::Engine engine;
        engine.GetSystem<engine::PersistentStore>().store().SetString(kMainKey, kBefore);
        auto& resources = engine.GetSystem<engine::ResourceStore>();
        resources.SetContentRoot(kSource + "/content/Resources");
        auto scene = resources.Load<engine::SceneAsset>("Scenes/MergeTest");
        ASSERT_NE(scene, nullptr);
        scene->Load(engine);
        engine::InputScriptParseResult script = engine::InputScript::LoadFile(kScript);
        ASSERT_TRUE(script.ok());
        engine.GetSystem<engine::Input>().PlayScript(std::move(script.script));

        // Nine frames end while the item is still held. The thirty after them, 39 in total, cover
        // the release, the merge and the save that follows it.
        engine.RunFrames(9, 1.0f / 60.0f);
        EXPECT_EQ(engine.GetSystem<engine::PersistentStore>().store().GetString(kMainKey), kBefore)
            << "nothing changes while the item is dragged";
        engine.RunFrames(30, 1.0f / 60.0f);
        EXPECT_EQ(engine.GetSystem<engine::PersistentStore>().store().GetString(kMainKey), kAfter)
            << "saved after the frame of the merge";
        engine.Quit();
        // Quitting must leave the merged board in the store as it was.
        EXPECT_EQ(engine.GetSystem<engine::PersistentStore>().store().GetString(kMainKey), kAfter);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// The same drag through the executable, when it is built beside the tests.
TEST(MergeEndToEnd, HeadlessExecutablePlaysTheScriptAndKeepsTheMergedBoard) {
    const std::filesystem::path velquin = std::filesystem::path(VQ_BINARY_DIR) / "app" / "velquin";
    if (!std::filesystem::exists(velquin)) GTEST_SKIP() << "velquin is not built in " << VQ_BINARY_DIR;
    const engine::test::TempDirectory folder{"vq-merge-e2e"};
    const std::filesystem::path dataDir = folder.Path() / "data";
    // The inner block destroys this store before the executable starts on the same directory. A
    // new store reads the result afterwards, so the compared text comes from the file and not from
    // memory.
    ASSERT_TRUE(engine::DataDirectory::Prepare(dataDir));
    {
        engine::KeyValueStore store;
        ASSERT_TRUE(store.Open(engine::DataDirectory::StoreFile(dataDir)));
        store.SetString(kMainKey, kBefore);
    }
    // Runs 40 frames at 1/60 s, one more than the 39 of the test above, so the script has the same
    // time to finish.
    const std::string command = velquin.string() +
                                " --headless --frames 40 --dt 0.0166667 --scene Scenes/MergeTest" +
                                " --content " + kSource + "/content/Resources --data-dir " +
                                dataDir.string() + " --script " + kScript + " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    engine::KeyValueStore store;
    ASSERT_TRUE(store.Open(engine::DataDirectory::StoreFile(dataDir)));
    EXPECT_EQ(store.GetString(kMainKey), kAfter);
    store.Close();
}

}  // namespace
