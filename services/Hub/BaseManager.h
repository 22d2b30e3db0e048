#pragma once
// Base of every service manager (and of the hub): the class-wide links to the hub and to the
// cross-promotion box, and destruction during play told apart from destruction at quit.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Velquin::GameUtils {

class VQManager;
class VQConfig;
class Ads;

class BaseManager : public engine::Component {
public:
    static engine::Ref<VQManager> VQMANAGER;
    static engine::Ref<Ads> CROSSPROMO;

    // Both the hub and the cross-promotion box are known.
    static bool IsInit();
    VQManager* vqManager() const;
    Ads* crossPromo() const;
    // The hub's manager of type M (its settings asset for VQConfig); null without a hub or when the
    // hub has none. The one way a manager reaches another; defined with the hub, in VQManager.h.
    template <class M>
    M* Manager() const;
    // The hub's settings asset: Manager<VQConfig>().
    VQConfig* Config() const;

    bool isQuitting = false;

protected:
    // Creation step: every override calls it first. Finds the hub and the box among the scene's
    // root objects (inactive ones included) while either is unknown.
    void Awake() override;
    void OnApplicationQuit() override { isQuitting = true; }
    void OnDestroy() override {
        if (!isQuitting) OnDestroyNotQuitting();
    }
    virtual void OnDestroyNotQuitting() {}
};

}  // namespace Velquin::GameUtils
