/*
 * Tests the main scene inside the process and the built executable from outside. The scene tests
 * load it into an engine, step some frames and inspect the service hub, the stores and what a tap
 * would hit. The executable tests run the game headless with a temporary data directory, then
 * examine what it left behind: the saved store, or the requests a local server received.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/SceneAsset.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/EventSystem.h"
#include "framework/Data/DataManager.h"
#include "framework/Resources/ResourcesManager.h"
#include "game/ExecutionOrderTable.h"
#include "services/Analytics/RequestManager.h"
#include "services/Hub/VQManager.h"
#include "services/Mmp/NoInternetManager.h"
#include "services/Settings/SettingManager.h"
#include "services/Sound/SoundResourcesManager.h"
#include "tests/app/RunVelquin.h"
#include "tests/support/AnalyticsSession.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempDirectory.h"

namespace fs = std::filesystem;
using Velquin::GameUtils::VQManager;

TEST(MainScene, LoadsWithoutErrorsAndWiresTheHubAndTheGameStores) {
    // Made before the engine, so messages logged while the scene loads are captured too.
    engine::LogCapture log;
    engine::Engine engine;
    ASSERT_TRUE(velquin::test::LoadMainScene(engine));
    EXPECT_EQ(Velquin::GameUtils::RequestManager::URL_PROD, "http://127.0.0.1:9/v")
        << "the API stays on this machine";
    // 60 frames of 0.02 s are 1.2 s of play, so the check below covers errors from the first
    // frames as well as from loading.
    engine.RunFrames(60, 0.02f);

    for (const auto& e : log.entries()) EXPECT_NE(e.level, engine::LogLevel::Error) << e.message;
    VQManager* hub = VQManager::instance.get();
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(hub->vqConfig) << "the configuration asset is assigned in the scene";
    EXPECT_TRUE(hub->dataManager() && hub->abTestingManager() && hub->adsManager() &&
                hub->analyticsManager() && hub->fbManager() && hub->gdprManager() && hub->i18nManager() &&
                hub->mmpManager() && hub->noInternetManager() && hub->pushNotificationManager() &&
                hub->rateManager() && hub->requestManager() && hub->settingManager() && hub->soundManager() &&
                hub->vibrationManager())
        << "every manager of the hub is in the scene";
    const auto& settings = hub->settingManager();
    EXPECT_TRUE(settings->bClose && settings->bSoundEffect && settings->bSoundMusic && settings->bVibration &&
                settings->bLang && settings->tVersion && settings->content)
        << "the settings panel's widgets are authored in the scene";
    EXPECT_TRUE(hub->noInternetManager()->canvas);
    EXPECT_FALSE(settings->gameObject()->activeSelf()) << "hidden until shown";
    ASSERT_TRUE(Velquin::VQBehaviour::DATAMANAGER);
    ASSERT_TRUE(Velquin::VQBehaviour::RESOURCESMANAGER);
    EXPECT_TRUE(Velquin::VQBehaviour::RESOURCESMANAGER->GetMap()) << "level 1 has its map";
    // The sound manager makes its own loader: one more would load both sound folders twice.
    EXPECT_EQ(engine.FindObjectsOfType<Velquin::GameUtils::SoundResourcesManager>(true).size(), 1u);
}

TEST(Executable, StoreSurvivesARestart) {
    engine::test::TempDirectory data;
    std::string out;
    // Both runs are separate processes sharing one data directory, so the launch count can reach 2
    // only through the file on disk. A store lost between them would leave 1.
    for (int run = 0; run < 2; ++run)
        ASSERT_EQ(velquin::test::RunVelquin(
                      "--headless --frames 600 --dt 0.02 --data-dir " + data.Path().string(), &out),
                  0)
            << out;
    // Opened once both runs have exited, to read what they really wrote.
    engine::KeyValueStore store;
    ASSERT_TRUE(store.Open(data.Path() / "store.sqlite3"));
    EXPECT_EQ(store.GetInt("VQ_PLAYER_LAUNCH_COUNT", 0), 2);
    EXPECT_TRUE(store.HasKey("MergeGridMain1")) << "the main board saved itself";
    // "NoDate" is also the fallback for a missing key, so a different value proves that a day was
    // saved.
    EXPECT_NE(store.GetString("VQ_PLAYER_FIRST_DAY", "NoDate"), "NoDate");
}

TEST(Executable, HeadlessRunPostsOneSessionOnQuit) {
    engine::test::LocalHttpServer server;
    // The routes are set before the server starts, so it can answer from the first request.
    Velquin::GameUtils::test::RouteAnalyticsSession(server);
    ASSERT_TRUE(server.Start());
    engine::test::TempDirectory data;
    engine::test::TempDirectory overlay;
    // An output stream does not create directories, so the path has to exist before the file is
    // written.
    fs::create_directories(overlay.Path() / "GameUtils");
    // The overlay's settings point both addresses at the local server, so the run reports there
    // whichever it picks. The temporary stream closes at the end of the statement, before the game
    // reads the file.
    std::ofstream(overlay.Path() / "GameUtils" / "RequestSettings.json")
        << "{\"URL_PROD\": \"" << server.Url("/v") << "\", \"URL_DEV\": \"" << server.Url("/v") << "\"}";

    std::string out;
    ASSERT_EQ(velquin::test::RunVelquin("--headless --frames 120 --dt 0.02 --data-dir " +
                                            data.Path().string() + " --overlay " + overlay.Path().string(),
                                        &out),
              0)
        << out;
    // Read after the process has exited, since the session is posted on quitting.
    const auto received = server.Received();
    // Exactly one request, and a fatal check, because the next line indexes the first.
    ASSERT_EQ(received.size(), 1u) << out;
    EXPECT_NE(received[0].body.find("\"session\""), std::string::npos);
}

TEST(MainScene, ServiceWidgetsWaitingOffScreenOrHiddenCatchNoTap) {
    engine::Engine engine;
    ASSERT_TRUE(velquin::test::LoadMainScene(engine));
    engine.RunFrames(10, 0.02f);
    auto& events = engine.GetSystem<engine::EventSystem>();
    // The centre (the ad cover's loader) and where the box shows once it plays (the right edge).
    const float w = static_cast<float>(engine.screen().width), h = static_cast<float>(engine.screen().height);
    // On a screen of 1080 x 1920, for example, the spots are (540, 960) and (1032, 960).
    for (engine::Vector2 spot : {engine::Vector2(w / 2, h / 2), engine::Vector2(w - 48, h / 2)}) {
        // Goes through all hits at the spot, so a service widget lying beneath another is found as
        // well.
        for (const auto& hit : events.RaycastAll(spot)) {
            // Climbs from the hit object itself up to its root, so a widget at any depth under the
            // hub is caught.
            for (const engine::GameObject* g = hit.gameObject.get(); g; g = g->parent())
                EXPECT_NE(g->name(), "VQManager")
                    << "a service widget lies over the board: " << hit.gameObject->name();
        }
    }
}
