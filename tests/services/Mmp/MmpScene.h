/*
 * Builds the scene the attribution tests run in. `AttributionConfig` supplies the switches and
 * keys, and `MmpRig` passes them to a scene whose build callback adds the hub and wires two child
 * managers to it. A test then calls `Init` on the hub and reads the outcome from the local SDKs.
 */
#pragma once
// The attribution hub with both attribution managers (inactive, as authored) under the service hub,
// on the attribution SDK stand-ins of the engine's host.
#include <memory>

#include "services/Mmp/AdjustManager.h"
#include "services/Mmp/MmpManager.h"
#include "services/Mmp/TenjinManager.h"
#include "tests/services/Hub/ManagerScene.h"

namespace Velquin::GameUtils::test {

inline constexpr const char* kTenjinKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
inline constexpr const char* kAdjustToken = "adjust-token-7f3a";

inline std::shared_ptr<VQConfig> AttributionConfig(bool adjust = true, bool tenjin = true) {
    auto config = OfferedConfig();
    config->MmpAdjust = adjust;
    config->MmpTenjin = tenjin;
    config->MmpAdjustAppToken = kAdjustToken;
    config->TenjinApiKey = kTenjinKey;
    return config;
}

template <class Adjust = AdjustManager>
struct MmpRig {
    explicit MmpRig(std::shared_ptr<VQConfig> config = AttributionConfig(), ManagerScene::Build more = {},
                    std::function<void(engine::KeyValueStore&)> seed = {})
        : scene(
              [&](ManagerScene& s) {
                  // The hub comes first because both managers are created as children of its
                  // object.
                  mmp = s.Add<MmpManager>("Mmp");
                  adjust = s.Add<Adjust>("Adjust", false, mmp->gameObject());
                  tenjin = s.Add<TenjinManager>("Tenjin", false, mmp->gameObject());
                  mmp->adjustManager = adjust;
                  mmp->tenjinManager = tenjin;
                  if (more) more(s);
              },
              std::move(config), std::move(seed)) {}

    sdk::LocalAdjustSdk& adjustSdk() { return scene.sdks().localAdjust(); }
    sdk::LocalTenjinSdk& tenjinSdk() { return scene.sdks().localTenjin(); }

    MmpManager* mmp = nullptr;
    Adjust* adjust = nullptr;
    TenjinManager* tenjin = nullptr;
    // Must stay the last member: its constructor runs the build callback that sets the pointers
    // above, and their null initialisers would wipe them if they ran afterwards.
    ManagerScene scene;
};

}  // namespace Velquin::GameUtils::test
