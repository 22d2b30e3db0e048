#include "framework/Core/ExecutionOrderTable.h"

#include "engine/core/ExecutionOrder.h"
#include "services/Ads/AdsManager.h"
#include "services/Analytics/AnalyticsManager.h"
#include "services/Analytics/RequestManager.h"
#include "services/Data/VQDataManager.h"
#include "services/Hub/VQManager.h"
#include "services/Mmp/MmpManager.h"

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
}

}  // namespace Velquin
