#pragma once
// The engine context: the running scene, its clocks, routines, random draws and engine systems.
//
// One frame (Step), in this order:
//   1. time advances (a time-scale change made during the previous frame applies from here);
//   2. input systems (EngineSystem::OnInput);
//   3. Start of every component enabled since the last frame;
//   4. fixed steps: while a 0.02 s step of game time is due, FixedUpdate of every component, then
//      EngineSystem::OnFixedStep (physics and its contact callbacks); none at time scale 0;
//   5. Update of every active, enabled, started component;
//   6. routines resumed (Scheduler): waits that are over continue, delayed callbacks fire;
//   7. EngineSystem::OnAfterRoutines (tweens advance);
//   8. LateUpdate of every component, then EngineSystem::OnAfterLateUpdate;
//   9. pause or resume notifications detected during the frame (OnApplicationPause);
//  10. deferred destruction: objects and components whose Destroy is due get OnDisable and
//      OnDestroy and are removed; references to them read as empty from here on; a scene load
//      requested during the frame happens here;
//  11. render systems (EngineSystem::OnRender).
// In steps 4, 5 and 8 components run in the order they joined the scene, and only those whose type
// overrides that step are visited. Objects made during a frame get their Awake and OnEnable at once
// and their Start in step 3 of the next frame. Quit() sends OnApplicationQuit to every component,
// then destroys every object.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"

namespace engine {

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return _time; }
    const Time& time() const { return _time; }
    Scheduler& scheduler() { return _scheduler; }
    Random& random() { return _random; }
    ExecutionOrder& executionOrder() { return _executionOrder; }
    Screen& screen() { return _screen; }
    const Screen& screen() const { return _screen; }

    // --- objects
    // A new active object in the running scene, under `parent` when given (a child of a template
    // becomes part of that template).
    GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr);
    // A detached object tree that is never live: a template to clone with Instantiate.
    std::unique_ptr<GameObject> CreateTemplate(std::string name);
    // A template copy of `original` (a template or a scene object) with its children, as a template
    // root or as the last child of the template object `parent` (null when `parent` is live).
    // References inside the copied tree are retargeted to the copies, as Instantiate does.
    std::unique_ptr<GameObject> CloneTemplate(const GameObject& original);
    GameObject* CloneTemplate(const GameObject& original, GameObject& parent);
    // Clones `original` (a template or a scene object) with its components, their field values and
    // its children into the scene. References inside the cloned tree are retargeted to the clones.
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr,
                            bool worldPositionStays = false);
    GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                            GameObject* parent = nullptr);
    // Clones the object of `component` and returns the matching component of the clone.
    template <class T>
    T* Instantiate(const T& component, GameObject* parent = nullptr) {
        int index = IndexOfComponent(component);
        GameObject* clone = Instantiate(*component.gameObject(), parent);
        return clone ? static_cast<T*>(clone->components()[static_cast<size_t>(index)].get()) : nullptr;
    }
    // Destroys an object (with its children) or a component at the end of the frame, or `delay`
    // seconds of game time later.
    void Destroy(Object* object, float delay = 0.0f);
    // Destroys at once. Not for use on an object whose callbacks are on the stack.
    void DestroyImmediate(Object* object);
    // Keeps a root object (and its subtree) through scene loads.
    void DontDestroyOnLoad(GameObject* object);

    // Destroys the scene's objects (not the kept ones), then runs `build` to make the new scene. All
    // creation steps of the objects `build` makes run after it returns, in execution order. Inside a
    // frame the load happens at the end of that frame.
    void LoadScene(std::function<void(Engine&)> build);

    // Makes every object created inside `build` first, then runs their creation steps in execution
    // order (used by scene loads and by Instantiate).
    // (A template, so that a lambda with several captures is not copied into a std::function.)
    template <class Build>
    void CreateInBatch(Build&& build) {
        ++_batchDepth;
        build();
        EndBatch();
    }

    // --- lookups over the scene (active objects only unless said)
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* root : Roots())
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* root : Roots()) {
            auto found = root->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), found.begin(), found.end());
        }
        return out;
    }
    // Root objects: the kept ones first, then the scene's, in creation order.
    std::vector<GameObject*> Roots() const;

    // --- the frame
    // Runs one frame that lasted `unscaledDelta` seconds of real time.
    void Step(float unscaledDelta);
    // Runs one frame timed by the wall clock.
    void StepRealtime();
    void RunFrames(int frames, float unscaledDelta);
    // Application pause or resume, as detected by the platform; announced at the end of the frame.
    void SetPaused(bool paused);
    bool paused() const { return _paused; }
    // Sends OnApplicationQuit to every component, then destroys every object.
    void Quit();
    bool hasQuit() const { return _quit; }
    bool isQuitting() const { return _quitting; }
    bool inFrame() const { return _inFrame; }

    // --- systems
    template <class S>
    S& GetSystem() {
        if (S* found = FindSystem<S>()) return *found;
        auto sys = std::make_unique<S>();
        S& ref = *sys;
        AddSystem(SystemKey<S>(), std::move(sys), HooksOf<S>());
        return ref;
    }
    template <class S>
    S* FindSystem() const {
        const size_t key = SystemKey<S>();
        // A system already gone while the engine shuts down reads as none.
        if (key >= _systemByKey.size() || _systemByKey[key] >= _systems.size()) return nullptr;
        return static_cast<S*>(_systems[_systemByKey[key]].get());
    }

private:
    friend class GameObject;
    friend class Component;

    // Components in creation order, each in the slot it keeps in Component::_listSlot, so that one
    // leaves in constant time: its slot goes empty, and holes are compacted at the end of the frame.
    struct ComponentList {
        std::vector<Component*> items;
        int list = 0;  // which of the component's slots
        bool hasHoles = false;
        void Add(Component& c);
        void Remove(Component& c);
        void Compact();
    };
    // Every live component in the scene (not transforms), then, per step with per-component work
    // (FixedUpdate, Update, LateUpdate), those whose type overrides it: most components have no work
    // in any of them, and the frame does not visit those. A disabled component stays listed, skipped.
    enum ComponentListId { kAllComponents, kFixedUpdateList, kUpdateList, kLateUpdateList, kListCount };

    // Systems are found on hot paths (every tween, every destroyed object): by a small number per
    // system type, given out on first use, rather than by hashing the type's name.
    static size_t NextSystemKey();
    template <class S>
    static size_t SystemKey() {
        static const size_t key = NextSystemKey();
        return key;
    }
    static constexpr size_t kNoSystem = static_cast<size_t>(-1);
    // The hooks of EngineSystem, as bits of the mask HooksOf gives.
    enum SystemHook {
        kOnInput,
        kOnFixedStep,
        kOnAfterRoutines,
        kOnAfterLateUpdate,
        kOnRender,
        kOnSceneUnload,
        kHookCount
    };
    // The hooks a system type overrides (&S::OnInput names EngineSystem's own exactly when none
    // does; an override this class may not name counts as one): a phase calls only those systems.
    template <class S>
    static constexpr unsigned HooksOf() {
        unsigned hooks = 0;
        using Hook = void (EngineSystem::*)();
        if constexpr (!requires { requires std::is_same_v<decltype(&S::OnInput), Hook>; })
            hooks |= 1u << kOnInput;
        if constexpr (!requires { requires std::is_same_v<decltype(&S::OnFixedStep), Hook>; })
            hooks |= 1u << kOnFixedStep;
        if constexpr (!requires { requires std::is_same_v<decltype(&S::OnAfterRoutines), Hook>; })
            hooks |= 1u << kOnAfterRoutines;
        if constexpr (!requires { requires std::is_same_v<decltype(&S::OnAfterLateUpdate), Hook>; })
            hooks |= 1u << kOnAfterLateUpdate;
        if constexpr (!requires { requires std::is_same_v<decltype(&S::OnRender), Hook>; })
            hooks |= 1u << kOnRender;
        if constexpr (!requires { requires std::is_same_v<decltype(&S::OnSceneUnload), Hook>; })
            hooks |= 1u << kOnSceneUnload;
        return hooks;
    }
    void AddSystem(size_t key, std::unique_ptr<EngineSystem> system, unsigned hooks);
    GameObject* AdoptRoot(std::unique_ptr<GameObject> root);
    std::unique_ptr<GameObject> CloneTree(const GameObject& original, CloneContext& ctx);
    void EnterScene(GameObject& root);
    void QueueFreshTree(GameObject& g);
    void QueueForBatch(Component& c);
    std::unique_ptr<GameObject> ReleaseFromOwner(GameObject& object);
    static int IndexOfComponent(const Component& component);

    // Activity and lifecycle.
    void Register(Component& c);
    void OnEnteredActiveHierarchy(GameObject& root);
    void OnLeftActiveHierarchy(GameObject& root);
    void Activate(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void RunStarts();
    // Calls `fn` on each component of a list, in its order; one added during the walk is not visited,
    // one removed during it is not visited from then on.
    template <class Fn>
    void ForEachComponent(ComponentListId list, Fn&& fn);
    static void CallHook(EngineSystem& system, SystemHook hook);
    void ForEachSystem(SystemHook hook);
    void SortSystemRun();
    void EndBatch();

    void ProcessDestroyQueue();
    void DestroyNow(Object& object);
    void TearDown(GameObject& object);
    void TearDownComponent(Component& c);
    void UnloadScene();
    void CompactComponents();

    Time _time;
    Scheduler _scheduler;
    Random _random;
    ExecutionOrder _executionOrder;
    Screen _screen;

    std::vector<std::unique_ptr<GameObject>> _sceneRoots;
    std::vector<std::unique_ptr<GameObject>> _keptRoots;
    ComponentList _lists[kListCount];
    std::vector<Ref<Component>> _pendingStart;
    struct PendingDestroy {
        TokenPtr token;
        double dueAt;
    };
    std::vector<PendingDestroy> _destroyQueue;

    // Creation batches: Awake/OnEnable are held back until the outermost batch ends, then run by
    // execution order (read when the component is queued).
    int _batchDepth = 0;
    struct BatchEntry {
        Ref<Component> component;
        int order;
    };
    std::vector<BatchEntry> _batchAwake;

    // Systems in the order they were made (destroyed in reverse).
    std::vector<std::unique_ptr<EngineSystem>> _systems;
    // Index in _systems by system key; kNoSystem where this engine has none of that type.
    std::vector<size_t> _systemByKey;
    // The order the systems' hooks run in (see EngineSystem::order), and per hook the systems that
    // override it, in that order.
    std::vector<EngineSystem*> _systemRun;
    std::vector<EngineSystem*> _hookRun[kHookCount];
    int _systemWalks = 0;
    bool _systemRunUnsorted = false;

    std::function<void(Engine&)> _pendingScene;
    bool _paused = false;
    bool _pauseChanged = false;
    bool _inFrame = false;
    bool _quitting = false;
    bool _quit = false;
    double _lastWallClock = -1.0;
};

}  // namespace engine
