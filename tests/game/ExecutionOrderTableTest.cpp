#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "combat/Player/Player.h"
#include "engine/core/Component.h"
#include "engine/core/ExecutionOrder.h"
#include "framework/Data/DataManager.h"
#include "framework/Resources/IconResourceManager.h"
#include "framework/Resources/ResourcesManager.h"
#include "game/Camera/Cam.h"
#include "game/ExecutionOrderTable.h"
#include "game/Game.h"
#include "game/Hud/HPBar.h"
#include "merge/Cursor/GridManagerExample.h"
#include "merge/Grid/MergeGrid.h"
#include "services/Ads/AdsManager.h"
#include "services/Data/VQDataManager.h"
#include "services/Hub/VQManager.h"
#include "services/I18n/I18nManager.h"
#include "services/I18n/I18nResourcesManager.h"
#include "services/Mmp/MmpManager.h"
#include "services/Sound/SoundManager.h"

using namespace Velquin;
using namespace Velquin::GameUtils;

namespace {

// A component type the table does not name: it keeps the default order.
struct Unlisted : engine::Component {};

struct Ordered {
    std::string name;
    std::function<std::unique_ptr<engine::Component>()> make;
};

template <class T>
Ordered Of(const char* name) {
    return {name, [] { return std::make_unique<T>(); }};
}

// Each row must run its creation step after the row above it, because it reads the one above at its
// own creation.
TEST(ExecutionOrderTable, CreationStepsRunAfterWhatTheyReadAtCreation) {
    engine::ExecutionOrder order;
    ApplyExecutionOrder(order);
    const Ordered chain[] = {
        Of<VQManager>("VQManager"),          // the hub names itself first
        Of<VQDataManager>("VQDataManager"),  // the settings store
        Of<MmpManager>("MmpManager"),        // the attribution hub
        Of<AdsManager>("AdsManager"),        // reads both above
        Of<SoundManager>("SoundManager"),
        Of<I18nResourcesManager>("I18nResourcesManager"),  // the tables
        Of<I18nManager>("I18nManager"),                    // chooses the language from them
        Of<DataManager>("DataManager"),                    // the game's stores, after every service
        Of<ResourcesManager>("ResourcesManager"),
        Of<IconResourceManager>("IconResourceManager"),
        Of<Game>("Game"),      // GAME, read by everything below
        Of<Player>("Player"),  // PLAYER
        Of<Cam>("Cam"),
        Of<Unlisted>("a component the table leaves out"),  // labels facing the camera read the rig
        Of<MergeGrid>("MergeGrid"),                        // a restored board reaches all of the above
        Of<GridManagerExample>("GridManagerExample"),      // loads its board after the board's start-up
    };
    for (size_t i = 1; i < std::size(chain); ++i) {
        const int before = order.Get(*chain[i - 1].make());
        const int after = order.Get(*chain[i].make());
        EXPECT_LT(before, after) << chain[i - 1].name << " should run before " << chain[i].name;
    }
    EXPECT_EQ(order.Get(Unlisted{}), 0);
    EXPECT_LT(order.Get(Player{}), order.Get(HPBar{})) << "the health bar reads PLAYER at creation";
}

}  // namespace
