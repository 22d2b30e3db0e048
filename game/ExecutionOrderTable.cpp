#include "game/ExecutionOrderTable.h"

#include "combat/Player/Player.h"
#include "engine/core/ExecutionOrder.h"
#include "framework/Data/DataManager.h"
#include "framework/Resources/IconResourceManager.h"
#include "framework/Resources/ResourcesManager.h"
#include "game/Camera/Cam.h"
#include "game/Game.h"
#include "game/Hud/HPBar.h"
#include "game/Menus/ABDinosaurTypeDisplayOrHide.h"
#include "merge/Cursor/GridManagerExample.h"
#include "merge/Cursor/MergeGridCursor_SlotCollision.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSlot_Collisionable.h"
#include "services/ABTesting/ABTestingManager.h"
#include "services/Ads/AdsManager.h"
#include "services/Analytics/AnalyticsManager.h"
#include "services/Analytics/RequestManager.h"
#include "services/CrossPromo/Ads.h"
#include "services/CrossPromo/UtilsAds.h"
#include "services/Data/VQDataManager.h"
#include "services/Gdpr/GdprManager.h"
#include "services/Hub/VQManager.h"
#include "services/I18n/I18nManager.h"
#include "services/I18n/I18nResourcesManager.h"
#include "services/Mmp/AdjustManager.h"
#include "services/Mmp/MmpManager.h"
#include "services/Mmp/NoInternetManager.h"
#include "services/Mmp/RateManager.h"
#include "services/Mmp/TenjinManager.h"
#include "services/Settings/SettingManager.h"
#include "services/Social/FBManager.h"
#include "services/Social/FirebaseManager.h"
#include "services/Social/PushNotificationManager.h"
#include "services/Sound/SoundManager.h"
#include "services/Sound/SoundResourcesManager.h"
#include "services/Vibration/VibrationManager.h"

namespace Velquin {

// Types without an entry run at order 0, after every negative entry, in creation order. The hub and
// its managers take negative orders so they come before every game component.
void ApplyExecutionOrder(engine::ExecutionOrder& order) {
    using namespace GameUtils;
    order.Set<VQManager>(-1000);
    // The settings store and the attribution hub are read by the ads manager's creation step.
    order.Set<VQDataManager>(-990);
    order.Set<MmpManager>(-980);
    order.Set<RequestManager>(-970);
    order.Set<AnalyticsManager>(-960);
    order.Set<AdsManager>(-950);
    order.Set<SoundManager>(-940);
    order.Set<SoundResourcesManager>(-939);
    order.Set<VibrationManager>(-930);
    order.Set<SettingManager>(-920);
    order.Set<FBManager>(-910);
    order.Set<NoInternetManager>(-900);
    order.Set<PushNotificationManager>(-890);
    order.Set<FirebaseManager>(-880);
    order.Set<RateManager>(-870);
    // Inactive until the attribution hub starts them; listed to stay ahead of the game all the same.
    order.Set<AdjustManager>(-860);
    order.Set<TenjinManager>(-850);
    // The language is chosen before labels translate themselves; the consent screen and the A/B
    // sample are read by the game side from its first frame.
    order.Set<I18nResourcesManager>(-840);
    order.Set<I18nManager>(-830);
    order.Set<ABTestingManager>(-820);
    order.Set<GdprManager>(-810);
    order.Set<UtilsAds>(-800);
    order.Set<Ads>(-790);
    // The game's stores come first among the game's components: the others read them at creation.
    order.Set<DataManager>(-100);
    order.Set<ResourcesManager>(-90);
    order.Set<IconResourceManager>(-80);
    // The game before everything that reads GAME at creation; the player before its health bar,
    // which reads PLAYER at its own. The camera rig reads the game at creation, and the labels that
    // face the camera (order 0) read the rig at theirs.
    order.Set<Game>(-70);
    order.Set<Player>(-60);
    order.Set<Cam>(-50);
    order.Set<HPBar>(-40);
    order.Set<ABDinosaurTypeDisplayOrHide>(-40);
    // The slot-collision cursor casts its rays from the rig's camera, so it comes after the rig.
    order.Set<MergeGridCursor_SlotCollision>(-30);
    // Boards come after every other game component, so a saved board restored at creation reaches
    // whatever listens to its slots in code (equipment and unlock slots), the player and the game;
    // the driver loads its board again at its own creation, after the board's own start-up.
    order.Set<MergeGrid>(100);
    // Authored ray-found slots take their collider before the boards load items into them.
    order.Set<MergeGridSlot_Collisionable>(90);
    order.Set<GridManagerExample>(110);
}

}  // namespace Velquin
