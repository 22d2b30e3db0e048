/*
 * Checks how maps and other content are found on disk and how a level picks its map. A test writes
 * small files under a temporary content root and then creates the loader, which counts the maps at
 * that moment, so the files have to exist before MakeLoader is called. GetMap combines that count
 * with the level held by the data component and keeps its result until SetMapLast(nullptr) clears
 * it. Log captures confirm that a null result comes with a message naming the cause.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "combat/Map/Map.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/TextAsset.h"
#include "framework/Data/DataManager.h"
#include "framework/Resources/ResourcesManager.h"
#include "tests/support/TempDirectory.h"

using namespace engine;
using namespace Velquin;
namespace fs = std::filesystem;

namespace {
struct Numbers {
    int a = 0;
    std::vector<int> list;
};
VQ_JSON_RECORD(Numbers, a, list)

// A map is only read with an enemy to fight.
const std::string kEnemy = R"("children": [{"name": "Enemy", "components": [{"type": "EnemyBehaviour"}]}])";

struct ResourcesManagerTest : ::testing::Test {
    // Declared ahead of root, which is built from it, and ahead of the engine. Members are
    // destroyed in reverse order, so the engine is gone before the folder object is.
    engine::test::TempDirectory folder{"vq-resources-manager"};
    fs::path root = folder.Path();
    Engine engine;
    DataManager* data = nullptr;

    // The content root is set before a test can create a loader, because the loader probes that
    // root as soon as it is added.
    void SetUp() override {
        fs::create_directories(root / "Maps");
        engine.GetSystem<ResourceStore>().SetContentRoot(root);
        data = engine.CreateGameObject("data")->AddComponent<DataManager>();
    }
    // An output stream does not create missing folders, so the parent path is made first. The
    // stream is a temporary that closes at the end of its statement, which leaves the file
    // complete before anything loads it.
    void Write(const std::string& relative, const std::string& text) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
    }
    // Numbers the maps from zero without gaps: a count of 3 writes Map0, Map1 and Map2, each with
    // a Map component and an enemy child.
    void WriteMaps(int count) {
        for (int i = 0; i < count; ++i)
            Write("Maps/Map" + std::to_string(i) + ".json", R"({"name": "Map)" + std::to_string(i) +
                                                                R"(", "components": [{"type": "Map"}], )" +
                                                                kEnemy + "}");
    }
    ResourcesManager* MakeLoader() {
        return engine.CreateGameObject("res")->AddComponent<ResourcesManager>();
    }
};
}  // namespace

TEST_F(ResourcesManagerTest, LevelsPickMapsAndPastTheLastReuseIt) {
    WriteMaps(5);
    ResourcesManager* res = MakeLoader();
    EXPECT_EQ(VQBehaviour::RESOURCESMANAGER.get(), res);
    EXPECT_EQ(res->numberMaps, 5) << "counted by probing Map0, Map1, ...";
    // Levels start at 1 and map numbers at 0, so level 3 gives Map2. With five maps, levels 6 and
    // 7 are held at the last one, Map4.
    const char* expected[] = {"Map0", "Map1", "Map2", "Map3", "Map4", "Map4", "Map4"};
    for (int level = 1; level <= 7; ++level) {
        data->SetInt(DataManager::LEVEL, level);
        res->SetMapLast(nullptr);  // as a win does
        auto map = res->GetMap();
        ASSERT_TRUE(map) << level;
        EXPECT_EQ(map->name(), expected[level - 1]) << "level " << level;
        EXPECT_NE(Map::Of(map.get()), nullptr);
    }
}

TEST_F(ResourcesManagerTest, MapLastIsKeptUntilCleared) {
    WriteMaps(3);
    ResourcesManager* res = MakeLoader();
    // No level has been saved yet, so it counts as 1 and gives Map0. Moving to level 2 changes
    // nothing until the kept map is cleared; the next call then gives Map1.
    auto first = res->GetMap();
    data->NextLevel();  // a lost fight does not clear mapLast
    EXPECT_EQ(res->GetMap(), first);
    res->SetMapLast(nullptr);
    EXPECT_EQ(res->GetMap()->name(), "Map1");
}

TEST_F(ResourcesManagerTest, WithoutTheGameStoreTheFirstMapIsUsed) {
    WriteMaps(3);
    ResourcesManager* res = MakeLoader();
    // Destroyed at once rather than at a later step, so the data component is already gone when
    // GetMap asks for the level.
    engine.DestroyImmediate(data->gameObject());
    LogCapture log;
    auto map = res->GetMap();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->name(), "Map0");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no DataManager"));
}

TEST_F(ResourcesManagerTest, GapStopsTheCountAndMissingMapsGiveNothing) {
    WriteMaps(2);
    // Map2 does not exist, so probing ends there and Map3 is left out of the count although its
    // file is present.
    Write("Maps/Map3.json", R"({"components": [{"type": "Map"}], )" + kEnemy + "}");
    ResourcesManager* res = MakeLoader();
    EXPECT_EQ(res->numberMaps, 2);
    fs::remove_all(root / "Maps");
    fs::create_directories(root / "Maps");
    engine.GetSystem<ResourceStore>().SetContentRoot(root);
    LogCapture log;
    // Counting happens when a loader is created, so a new one is needed to probe the emptied
    // folder.
    ResourcesManager* empty = MakeLoader();
    EXPECT_EQ(empty->numberMaps, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Maps/Map0.json: not found; numberMaps counts Map0, Map1, ... under "
                             "Maps/ and is 0, so no level has a fight"));
    empty->SetMapLast(nullptr);
    EXPECT_EQ(empty->GetMap(), nullptr);
}

TEST_F(ResourcesManagerTest, ARefusedMapSaysWhichLevelItLeavesWithoutAFight) {
    WriteMaps(3);
    // Overwrites the valid Map1 with one that has no enemy child. It still counts towards the
    // three maps; the refusal comes when GetMap tries to load it.
    Write("Maps/Map1.json", R"({"name": "Map1", "components": [{"type": "Map"}]})");
    ResourcesManager* res = MakeLoader();
    EXPECT_EQ(res->numberMaps, 3);
    data->SetInt(DataManager::LEVEL, 2);
    LogCapture log;
    EXPECT_EQ(res->GetMap(), nullptr);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Maps/Map1.json: component Map: field enemy: no EnemyBehaviour"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "ResourcesManager: level 2 has no map: Maps/Map1.json could not be loaded"));
    // No SetMapLast call is needed here: the failed load left no kept map behind, so the next call
    // goes on to read Map2.
    data->SetInt(DataManager::LEVEL, 3);
    EXPECT_EQ(res->GetMap()->name(), "Map2") << "the next level's map is read on its own";
}

// The count always comes from the content, so a scene cannot author one that would go stale.
TEST_F(ResourcesManagerTest, AMapCountWrittenInADocumentIsRefusedNamingTheField) {
    WriteMaps(2);
    Write("Templates/Loader.json",
          R"({"name": "Loader", "components": [{"type": "ResourcesManager", "fields": {"numberMaps": 5}}]})");
    LogCapture log;
    EXPECT_EQ(engine.GetSystem<ResourceStore>().Load<TemplateAsset>("Templates/Loader"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Templates/Loader.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "numberMaps"));
}

TEST_F(ResourcesManagerTest, JsonAssetsAndSeries) {
    Write("Data/Numbers.json", R"({"a": 3, "list": [1, 2]})");
    // Valid JSON whose field has the wrong type: a is an int in Numbers, so the load gives an
    // empty optional.
    Write("Data/Broken.json", R"({"a": "x"})");
    Write("Series/Item0.txt", "zero");
    Write("Series/Item1.txt", "one");
    // Item2 is skipped on purpose. Counting up from 0 finds Item0 and Item1 and stops at the gap;
    // starting from -1 later adds one more, which makes three.
    Write("Series/Item3.txt", "three");
    ResourcesManager* res = MakeLoader();
    std::optional<Numbers> n = res->LoadJson<Numbers>("Data/Numbers");
    ASSERT_TRUE(n);
    EXPECT_EQ(n->a, 3);
    EXPECT_EQ(n->list, (std::vector<int>{1, 2}));
    LogCapture log;
    EXPECT_FALSE(res->LoadJson<Numbers>("Data/Missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[JSON]: Data/Missing not found !"));
    EXPECT_FALSE(res->LoadJson<Numbers>("Data/Broken"));
    EXPECT_EQ(res->LoadIterator<TextAsset>("Series/Item", 0).size(), 2u);
    Write("Series/Item-1.txt", "minus one");
    EXPECT_EQ(res->LoadIterator<TextAsset>("Series/Item", -1).size(), 3u) << "a series may start below zero";
    // The dictionary takes the folder's contents whatever their numbering, so Item3 is included
    // after the gap. Its keys are file names without the extension.
    auto dict = res->LoadDictionary<TextAsset>("Series");
    EXPECT_EQ(dict.size(), 4u);
    EXPECT_EQ(dict.count("Item3"), 1u);
}

TEST_F(ResourcesManagerTest, UnloadRequestsInOneFrameReleaseOnceNextFrame) {
    Write("Data/Numbers.json", R"({"a": 3})");
    ResourcesManager* res = MakeLoader();
    engine.Step(0.02f);
    res->Load<TextAsset>("Data/Numbers");  // dropped at once: only the cache holds it
    auto& store = engine.GetSystem<ResourceStore>();
    const size_t cached = store.cachedCount();
    // Guards the last check: with an empty cache the count could not drop, and the test would say
    // nothing about unloading.
    ASSERT_GE(cached, 1u);
    res->UnloadUnusedAssets();
    res->UnloadUnusedAssets();
    EXPECT_EQ(store.cachedCount(), cached) << "nothing happens inside the request";
    // The release happens during this step, after both requests were made in the same frame.
    engine.Step(0.02f);
    EXPECT_LT(store.cachedCount(), cached);
}
