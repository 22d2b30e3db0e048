/*
 * Owns the scene's objects and runs their whole life: creation, cloning, activation, frame steps
 * and destruction. Scene and kept roots own the trees, while the component and hook lists hold raw
 * pointers that the frame walks by index. Creation inside a batch queues components, and the
 * outermost EndBatch wakes them in execution order; enabling queues Start for a later RunStarts.
 * Destroy requests, and a scene load asked for during a frame, wait for the end of Step, after the
 * updates. Teardown runs the callbacks first, then empties the references, and only then is memory
 * freed.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "engine/core/CloneContext.h"
#include "engine/log/Log.h"

namespace engine {

Engine::Engine() : _scheduler(_time) {
    for (int i = 0; i < kListCount; ++i) _lists[i].list = i;
}

Engine::~Engine() {
    if (!_quit) {
        // Shutting down without a quit: objects still get their disable and destruction steps.
        for (GameObject* root : Roots()) TearDown(*root);
        _sceneRoots.clear();
        _keptRoots.clear();
    }
    _scheduler.Clear();
    // The run lists hold raw pointers, so they are emptied before the systems go. Systems are then
    // destroyed from the last made to the first, so one may still use those made before it.
    _systemRun.clear();
    for (auto& run : _hookRun) run.clear();
    while (!_systems.empty()) _systems.pop_back();
}

size_t Engine::NextSystemKey() {
    static std::atomic<size_t> next{0};
    return next++;
}

void Engine::AddSystem(size_t key, std::unique_ptr<EngineSystem> system, unsigned hooks) {
    system->_engine = this;
    system->_hooks = hooks;
    if (key >= _systemByKey.size()) _systemByKey.resize(key + 1, kNoSystem);
    _systemByKey[key] = _systems.size();
    system->_order = system->order();
    _systemRun.push_back(system.get());
    // A system made inside a hook joins that walk at its end and takes its place after it.
    for (int hook = 0; hook < kHookCount; ++hook)
        if (hooks & (1u << hook)) _hookRun[hook].push_back(system.get());
    _systems.push_back(std::move(system));
    // Sorting during a walk would shift entries under its index, so that a system could be skipped
    // or run twice; ForEachSystem sorts when the outermost walk ends.
    if (_systemWalks > 0)
        _systemRunUnsorted = true;
    else
        SortSystemRun();
}

void Engine::SortSystemRun() {
    // Stable: systems of one order keep the order they were made in.
    std::stable_sort(_systemRun.begin(), _systemRun.end(),
                     [](const EngineSystem* a, const EngineSystem* b) { return a->_order < b->_order; });
    for (int hook = 0; hook < kHookCount; ++hook) {
        _hookRun[hook].clear();
        for (EngineSystem* system : _systemRun)
            if (system->_hooks & (1u << hook)) _hookRun[hook].push_back(system);
    }
    _systemRunUnsorted = false;
}

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateGameObject(std::string name, GameObject* parent) {
    // Under a template parent the new object is part of that template.
    const bool inScene = !parent || parent->_inScene;
    std::unique_ptr<GameObject> g(new GameObject(this, std::move(name), inScene));
    GameObject* raw = g.get();
    if (parent) {
        raw->_parent = parent;
        parent->_children.push_back(std::move(g));
    } else {
        _sceneRoots.push_back(std::move(g));
    }
    raw->_activeInHierarchy = inScene && (parent ? parent->_activeInHierarchy : true);
    return raw;
}

// The caller owns the template. It joins neither root list, so Roots, the searches and the
// engine's teardown do not reach it.
std::unique_ptr<GameObject> Engine::CreateTemplate(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(this, std::move(name), false));
}

namespace {
// Objects and components of a tree.
size_t CountTree(const GameObject& g) {
    // The object itself plus its components: one with 3 components and a child with 1 gives (1 +
    // 3) + (1 + 1) = 6 reservations.
    size_t count = 1 + g.components().size();
    for (const auto& child : g.children()) count += CountTree(*child);
    return count;
}
// Every identity is reserved before the first copy is made, so a reference to a later sibling or
// child can already be retargeted. The order must stay that of the copying, which CloneContext's
// lookups are quickest with.
void ReserveTree(CloneContext& ctx, const GameObject& g) {
    ctx.Reserve(g.token());
    for (const auto& c : g.components()) ctx.Reserve(c->token());
    for (const auto& child : g.children()) ReserveTree(ctx, *child);
}
}  // namespace

std::unique_ptr<GameObject> Engine::CloneTemplate(const GameObject& original) {
    CloneContext ctx;
    ctx.ReserveCapacity(CountTree(original));
    ReserveTree(ctx, original);
    return CloneTree(original, ctx);
}

// Ownership passes to the parent template, and the returned pointer only observes the clone. A
// parent in the scene is refused, since this path neither registers nor wakes the clone.
GameObject* Engine::CloneTemplate(const GameObject& original, GameObject& parent) {
    if (parent._inScene) {
        Log::Error("CloneTemplate: parent " + parent.name() + " is not a template");
        return nullptr;
    }
    std::unique_ptr<GameObject> clone = CloneTemplate(original);
    clone->_parent = &parent;
    parent._children.push_back(std::move(clone));
    return parent._children.back().get();
}

GameObject* Engine::Instantiate(const GameObject& original, GameObject* parent, bool worldPositionStays) {
    if (parent && !parent->_inScene) {
        Log::Error("Instantiate: parent " + parent->name() + " is a template");
        parent = nullptr;
    }
    GameObject* result = nullptr;
    CreateInBatch([&] {
        std::unique_ptr<GameObject> clone;
        {
            CloneContext ctx;
            ctx.ReserveCapacity(CountTree(original));
            ReserveTree(ctx, original);
            clone = CloneTree(original, ctx);
        }
        clone->_name = original._name + "(Clone)";
        Vector3 worldPos = original._transform->position();
        Quaternion worldRot = original._transform->rotation();
        result = clone.get();
        if (parent) {
            clone->_parent = parent;
            parent->_children.push_back(std::move(clone));
        } else {
            _sceneRoots.push_back(std::move(clone));
        }
        // World values can be applied only once the parent is known, so this follows the linking.
        // EnterScene comes last and only queues here, so Awake finds parent and pose in place.
        if (worldPositionStays) {
            result->_transform->SetPosition(worldPos);
            result->_transform->SetRotation(worldRot);
        }
        EnterScene(*result);
    });
    return result;
}

GameObject* Engine::Instantiate(const GameObject& original, const Vector3& position,
                                const Quaternion& rotation, GameObject* parent) {
    GameObject* result = nullptr;
    // The outer batch holds back Awake until the pose is set: called outside any batch, the nested
    // Instantiate raises the depth to 2 and its end brings it back to 1, so nothing wakes before
    // this lambda is done.
    CreateInBatch([&] {
        result = Instantiate(original, parent, false);
        if (result) {
            result->_transform->SetPosition(position);
            result->_transform->SetRotation(rotation);
        }
    });
    return result;
}

std::unique_ptr<GameObject> Engine::CloneTree(const GameObject& original, CloneContext& ctx) {
    std::unique_ptr<GameObject> g(new GameObject(original, ctx));
    g->_children.reserve(original._children.size());
    for (const auto& child : original._children) {
        std::unique_ptr<GameObject> c = CloneTree(*child, ctx);
        c->_parent = g.get();
        g->_children.push_back(std::move(c));
    }
    return g;
}

int Engine::IndexOfComponent(const Component& component) {
    const auto& list = component.gameObject()->components();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &component) return static_cast<int>(i);
    return 0;
}

// Marks the tree as part of the scene and registers its components, leaving out transforms, which
// get no lifecycle calls. Children are handled before the activation below, so once the top object
// wakes, everything under it is already registered.
void Engine::EnterScene(GameObject& root) {
    root._inScene = true;
    for (const auto& c : root._components)
        if (c.get() != root._transform) Register(*c);
    for (const auto& child : root._children) EnterScene(*child);
    if (root._parent == nullptr || root._parent->_inScene) {
        root._activeInHierarchy = false;
        if (root._activeSelf && (!root._parent || root._parent->_activeInHierarchy)) {
            if (_batchDepth > 0)
                QueueFreshTree(root);
            else
                OnEnteredActiveHierarchy(root);
        }
    }
}

void Engine::QueueFreshTree(GameObject& g) {
    // What OnEnteredActiveHierarchy does for a tree none of whose components has woken, inside a
    // creation batch: activation only queues the components, so no callback can change the tree on
    // the way and it needs no snapshots.
    g._activeInHierarchy = true;
    for (const auto& c : g._components)
        if (c.get() != g._transform) QueueForBatch(*c);
    for (const auto& kid : g._children)
        if (kid->_activeSelf) QueueFreshTree(*kid);
}

// The order is looked up when queued. The Ref goes empty if the component is destroyed before the
// batch ends, and EndBatch then skips it.
void Engine::QueueForBatch(Component& c) {
    _batchAwake.push_back({Ref<Component>(&c), _executionOrder.Get(c)});
}

// Only queues; ProcessDestroyQueue does the work at the end of a frame. A delay of 2 asked for at
// time 10 is due at 12, and a negative delay counts as 0. The entry holds the token, not the
// object, so an object destroyed meanwhile is noticed there.
void Engine::Destroy(Object* object, float delay) {
    if (!object) return;
    if (delay <= 0.0f) object->_destroying = true;
    _destroyQueue.push_back({object->token(), _time.time() + std::max(0.0f, delay)});
}

void Engine::DestroyImmediate(Object* object) {
    if (!object) return;
    DestroyNow(*object);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object || !object->_inScene) return;
    if (object->_parent) {
        Log::Warning("DontDestroyOnLoad only works for root objects: " + object->name());
        return;
    }
    auto it = std::find_if(_sceneRoots.begin(), _sceneRoots.end(),
                           [object](const auto& r) { return r.get() == object; });
    if (it == _sceneRoots.end()) return;
    object->_persistent = true;
    // UnloadScene clears only the scene roots, so moving the owning pointer is what lets the
    // object outlive a load.
    _keptRoots.push_back(std::move(*it));
    _sceneRoots.erase(it);
}

GameObject* Engine::AdoptRoot(std::unique_ptr<GameObject> root) {
    GameObject* raw = root.get();
    if (raw->_persistent)
        _keptRoots.push_back(std::move(root));
    else
        _sceneRoots.push_back(std::move(root));
    return raw;
}

std::unique_ptr<GameObject> Engine::ReleaseFromOwner(GameObject& object) {
    auto take = [&object](auto& v) -> std::unique_ptr<GameObject> {
        // From the back: the object moved or destroyed is most often the one made last.
        auto it = std::find_if(v.rbegin(), v.rend(), [&object](const auto& p) { return p.get() == &object; });
        if (it == v.rend()) return nullptr;
        std::unique_ptr<GameObject> out = std::move(*it);
        // A reverse iterator's base is one past its element: in a, b, c with it at b, it.base() is
        // c, and std::next(it).base() is b, the one to erase.
        v.erase(std::next(it).base());
        return out;
    };
    if (object._parent) {
        // A child moving to the root keeps the kept/scene status of the tree it leaves.
        const GameObject* root = &object;
        while (root->_parent) root = root->_parent;
        std::unique_ptr<GameObject> out = take(object._parent->_children);
        object._persistent = root->_persistent;
        return out;
    }
    if (auto out = take(_sceneRoots)) return out;
    return take(_keptRoots);
}

// A copy, so callbacks that add or remove roots do not disturb a loop over it. Kept roots come
// first and so win in Find and FindWithTag.
std::vector<GameObject*> Engine::Roots() const {
    std::vector<GameObject*> out;
    out.reserve(_keptRoots.size() + _sceneRoots.size());
    for (const auto& r : _keptRoots) out.push_back(r.get());
    for (const auto& r : _sceneRoots) out.push_back(r.get());
    return out;
}

// ---------------------------------------------------------------- lookups

namespace {
GameObject* FindIn(GameObject& g, const std::function<bool(const GameObject&)>& pred) {
    if (!g.activeInHierarchy()) return nullptr;
    if (pred(g)) return &g;
    for (const auto& c : g.children())
        if (GameObject* found = FindIn(*c, pred)) return found;
    return nullptr;
}
void CollectIn(GameObject& g, const std::function<bool(const GameObject&)>& pred,
               std::vector<GameObject*>& out) {
    if (!g.activeInHierarchy()) return;
    if (pred(g)) out.push_back(&g);
    for (const auto& c : g.children()) CollectIn(*c, pred, out);
}
}  // namespace

GameObject* Engine::Find(std::string_view name) const {
    for (GameObject* root : Roots())
        if (GameObject* g = FindIn(*root, [name](const GameObject& o) { return o.name() == name; })) return g;
    return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (GameObject* root : Roots())
        if (GameObject* g = FindIn(*root, [tag](const GameObject& o) { return o.CompareTag(tag); })) return g;
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* root : Roots())
        CollectIn(
            *root, [tag](const GameObject& o) { return o.CompareTag(tag); }, out);
    return out;
}

// ---------------------------------------------------------------- lifecycle

void Engine::Register(Component& c) {
    if (c._listSlot[kAllComponents] >= 0) return;
    _lists[kAllComponents].Add(c);
    if (c._phases == 0) return;  // most components
    // Bit 0 of the mask belongs to the first step list: a mask of 6 (2 + 4) skips the fixed-update
    // list and joins the update and late-update lists.
    for (int list = kFixedUpdateList; list < kListCount; ++list)
        if (c._phases & (1u << (list - kFixedUpdateList))) _lists[list].Add(c);
}

void Engine::ComponentList::Add(Component& c) {
    c._listSlot[list] = static_cast<int32_t>(items.size());
    items.push_back(&c);
}

// Leaves a null instead of erasing, so the indexes of a walk in progress and the slots of the
// other components stay right until Compact.
void Engine::ComponentList::Remove(Component& c) {
    const int32_t slot = c._listSlot[list];
    if (slot < 0) return;
    items[static_cast<size_t>(slot)] = nullptr;
    c._listSlot[list] = -1;
    hasHoles = true;
}

// Closes the holes in order: A, null, B, null, C becomes A, B, C with slots 0, 1 and 2. Entries
// move, so this must not run while the list is being walked; Step calls it after the last
// component walk.
void Engine::ComponentList::Compact() {
    if (!hasHoles) return;
    size_t w = 0;
    for (Component* c : items) {
        if (!c) continue;
        c->_listSlot[list] = static_cast<int32_t>(w);
        items[w++] = c;
    }
    items.resize(w);
    hasHoles = false;
}

void Engine::EndBatch() {
    // Only the outermost batch wakes anything. The depth is then 0, so Activate below calls Awake
    // directly instead of queueing again.
    if (--_batchDepth > 0) return;
    std::vector<BatchEntry> batch = std::move(_batchAwake);
    _batchAwake.clear();
    auto earlier = [](const BatchEntry& a, const BatchEntry& b) { return a.order < b.order; };
    // Most batches (a clone of a small template) are in order already; sorting would allocate.
    if (!std::is_sorted(batch.begin(), batch.end(), earlier))
        std::stable_sort(batch.begin(), batch.end(), earlier);
    // Awake and OnEnable run together per component. Activate checks the hierarchy again, so a
    // component whose object an earlier one deactivated does not wake.
    for (const BatchEntry& entry : batch)
        if (Component* c = entry.component.get()) Activate(*c);
    // The room goes back for the next batch, unless a batch made during these steps took its place.
    batch.clear();
    if (_batchAwake.capacity() == 0) _batchAwake.swap(batch);
}

namespace {
// A snapshot of an object's components or children, held by reference so that one destroyed by a
// callback of another is seen and skipped. Most objects have a few: those stay on the stack.
template <class T>
class Snapshot {
public:
    template <class List>
    explicit Snapshot(const List& items) : _count(items.size()) {
        if (_count > kInline) _heap.reserve(_count);
        for (size_t i = 0; i < _count; ++i) {
            if (_count > kInline)
                _heap.emplace_back(items[i].get());
            else
                _inline[i] = items[i].get();
        }
    }
    const Ref<T>* begin() const { return _count > kInline ? _heap.data() : _inline; }
    const Ref<T>* end() const { return begin() + _count; }

private:
    static constexpr size_t kInline = 6;
    Ref<T> _inline[kInline];
    std::vector<Ref<T>> _heap;
    size_t _count;
};
}  // namespace

void Engine::OnEnteredActiveHierarchy(GameObject& g) {
    if (!g._activeSelf) return;
    g._activeInHierarchy = true;
    const Snapshot<Component> comps(g._components);
    for (const Ref<Component>& ref : comps) {
        Component* c = ref.get();
        // A component destroyed by an earlier callback is skipped, and so is each one reached
        // while the object is deactivated.
        if (!c || !g._activeInHierarchy) continue;
        Activate(*c);
    }
    const Snapshot<GameObject> kids(g._children);
    for (const Ref<GameObject>& kid : kids)
        if (GameObject* k = kid.get(); k && g._activeInHierarchy && !k->_activeInHierarchy)
            OnEnteredActiveHierarchy(*k);
}

void Engine::OnLeftActiveHierarchy(GameObject& g) {
    if (!g._activeInHierarchy) return;
    g._activeInHierarchy = false;
    const Snapshot<Component> comps(g._components);
    for (const Ref<Component>& ref : comps) {
        Component* c = ref.get();
        if (!c) continue;
        // Raised for disabled components too, since routines outlive disabling but not the
        // object's deactivation.
        ++c->_activationSerial;
        if (c->_enableCalled) DisableComponent(*c);
    }
    const Snapshot<GameObject> kids(g._children);
    for (const Ref<GameObject>& kid : kids)
        if (GameObject* k = kid.get()) OnLeftActiveHierarchy(*k);
}

void Engine::Activate(Component& c) {
    if (c._gameObject->_transform == &c) return;
    if (!c._awoken) {
        if (_batchDepth > 0) {
            QueueForBatch(c);
            return;
        }
        if (!c._gameObject->activeInHierarchy()) return;
        // Set before the call, so nothing done inside Awake can cause a second one. If Awake
        // enables the component itself, OnEnable runs there, and the _enableCalled test below
        // stops a repeat.
        c._awoken = true;
        Ref<Component> alive(&c);
        c.Awake();
        if (!alive || c._destroying) return;
    }
    if (c._enabled && !c._enableCalled && c._gameObject->activeInHierarchy()) EnableComponent(c);
}

// The flag goes up before OnEnable, so a component that disables itself there gets its matching
// OnDisable. It is still queued for Start, and RunStarts drops it if it is not enabled by then.
void Engine::EnableComponent(Component& c) {
    c._enableCalled = true;
    Ref<Component> alive(&c);
    c.OnEnable();
    if (!alive) return;
    if (!c._started && !c._startQueued) {
        c._startQueued = true;
        _pendingStart.emplace_back(&c);
    }
}

void Engine::DisableComponent(Component& c) {
    c._enableCalled = false;
    c.OnDisable();
}

void Engine::RunStarts() {
    if (_pendingStart.empty()) return;
    // Taken out as a whole: components enabled by a Start go into the emptied queue and wait for
    // the next RunStarts.
    std::vector<Ref<Component>> pending = std::move(_pendingStart);
    _pendingStart.clear();
    for (const Ref<Component>& ref : pending) {
        Component* c = ref.get();
        if (!c) continue;
        c->_startQueued = false;
        // Disabled again before its first frame: it is queued anew when next enabled.
        if (c->_started || !c->_enableCalled) continue;
        c->_started = true;
        c->Start();
    }
}

void Engine::CallHook(EngineSystem& system, SystemHook hook) {
    switch (hook) {
        case kOnInput:
            return system.OnInput();
        case kOnFixedStep:
            return system.OnFixedStep();
        case kOnAfterRoutines:
            return system.OnAfterRoutines();
        case kOnAfterLateUpdate:
            return system.OnAfterLateUpdate();
        case kOnRender:
            return system.OnRender();
        case kOnSceneUnload:
            return system.OnSceneUnload();
        case kHookCount:
            return;
    }
}

void Engine::ForEachSystem(SystemHook hook) {
    // By index: a hook may make another system (it joins the walk at the end).
    ++_systemWalks;
    const std::vector<EngineSystem*>& run = _hookRun[hook];
    for (size_t i = 0; i < run.size(); ++i) CallHook(*run[i], hook);
    if (--_systemWalks == 0 && _systemRunUnsorted) SortSystemRun();
}

template <class Fn>
void Engine::ForEachComponent(ComponentListId list, Fn&& fn) {
    // By index: a callback may add components, which may move the items.
    const std::vector<Component*>& items = _lists[list].items;
    // The count is fixed first, so components added by a callback are not visited in this walk;
    // ones removed are null and skipped.
    const size_t n = items.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = items[i]) fn(*c);
}

// ---------------------------------------------------------------- destruction

void Engine::ProcessDestroyQueue() {
    // Destruction steps may destroy more; those due now go in the same pass.
    while (!_destroyQueue.empty()) {
        std::vector<PendingDestroy> due;
        due.reserve(_destroyQueue.size());
        // What is not due stays in the queue, which keeps its capacity for the next frame's destructions.
        size_t later = 0;
        // Due entries move out and the others close up in place: with A due, B later, C due, D
        // later, B moves to 0 and D to 1, later ends at 2 and the queue keeps two.
        for (size_t i = 0; i < _destroyQueue.size(); ++i) {
            PendingDestroy& p = _destroyQueue[i];
            if (_time.Reached(p.dueAt))
                due.push_back(std::move(p));
            else if (later++ != i)
                _destroyQueue[later - 1] = std::move(p);
        }
        _destroyQueue.resize(later);
        // The queue may still hold entries for later frames; without this exit the loop would not
        // end.
        if (due.empty()) return;
        // Destroying one entry can take others with it, such as a child queued after its parent;
        // their tokens then hold no object.
        for (const PendingDestroy& p : due)
            if (Object* o = p.token->object) DestroyNow(*o);
    }
}

void Engine::DestroyNow(Object& object) {
    if (object.isGameObject()) {
        auto* g = static_cast<GameObject*>(&object);
        if (!g->_inScene) {
            Log::Error("Destroy: " + g->name() + " is a template; its owner releases it");
            return;
        }
        if (g->_tornDown) return;  // re-entered from one of its own destruction steps
        TearDown(*g);
        std::unique_ptr<GameObject> owned = ReleaseFromOwner(*g);
        return;  // `owned` frees the tree here
    }
    auto* c = static_cast<Component*>(&object);
    GameObject* g = c->_gameObject;
    if (c == g->_transform) {
        Log::Error("Destroy: the transform of " + g->name() + " cannot be removed");
        return;
    }
    TearDownComponent(*c);
    auto& list = g->_components;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

// Disable comes before destroy, and a component that never woke gets neither. References are
// emptied only after both, so the callbacks can still reach the component through them. The lists
// get holes here, since this may run inside a walk.
void Engine::TearDownComponent(Component& c) {
    if (c._tornDown) return;
    c._tornDown = true;
    c._destroying = true;
    if (c._enableCalled) DisableComponent(c);
    if (c._awoken) c.OnDestroy();
    c.Invalidate();
    _lists[kAllComponents].Remove(c);
    if (c._phases == 0) return;
    for (int list = kFixedUpdateList; list < kListCount; ++list) _lists[list].Remove(c);
}

namespace {
// An object tree in depth-first pre-order, read before any destruction step runs.
class PreOrder {
public:
    explicit PreOrder(GameObject& root) { Collect(root); }
    GameObject* const* begin() const { return _heap.empty() ? _inline : _heap.data(); }
    GameObject* const* end() const { return begin() + _count; }

private:
    void Collect(GameObject& o) {
        if (_count < kInline) {
            _inline[_count] = &o;
        } else {
            // The 17th object moves the first 16 to the heap, so from then on the heap holds the
            // full order.
            if (_heap.empty()) _heap.assign(_inline, _inline + kInline);
            _heap.push_back(&o);
        }
        ++_count;
        for (const auto& child : o.children()) Collect(*child);
    }
    static constexpr size_t kInline = 16;
    GameObject* _inline[kInline];
    std::vector<GameObject*> _heap;
    size_t _count = 0;
};
}  // namespace

void Engine::TearDown(GameObject& g) {
    // Disable the whole subtree first, then the destruction steps, then the references go empty.
    g._destroying = true;
    g._tornDown = true;
    if (g._activeInHierarchy) OnLeftActiveHierarchy(g);
    // The tree as it stands now (depth first), so objects made or moved by the steps below are
    // not visited. A typical tree fits on the stack.
    PreOrder order(g);
    for (GameObject* o : order) {
        o->_destroying = true;
        o->_tornDown = true;
        for (const auto& c : o->_components)
            if (c.get() != o->_transform) TearDownComponent(*c);
    }
    // Transforms and objects are invalidated in a second pass, so an OnDestroy in the tree can
    // still use references to them.
    for (GameObject* o : order) {
        o->_transform->Invalidate();
        o->Invalidate();
    }
}

// Every root listed here is torn down before the scene's roots are freed, so a callback may still
// use objects of another root. Kept roots are left alone.
void Engine::UnloadScene() {
    std::vector<GameObject*> roots;
    for (const auto& r : _sceneRoots) roots.push_back(r.get());
    for (GameObject* r : roots) TearDown(*r);
    _sceneRoots.clear();
    // References into the unloaded scene are empty by now; waiting starts of kept objects stay.
    _pendingStart.erase(std::remove_if(_pendingStart.begin(), _pendingStart.end(),
                                       [](const Ref<Component>& r) { return !r; }),
                        _pendingStart.end());
}

void Engine::CompactComponents() {
    for (ComponentList& list : _lists) list.Compact();
}

// ---------------------------------------------------------------- scenes

void Engine::LoadScene(std::function<void(Engine&)> build) {
    // Loading now would destroy objects whose callbacks are running. Step loads at the end of the
    // frame, and a second request in one frame replaces the first.
    if (_inFrame) {
        _pendingScene = std::move(build);
        return;
    }
    ForEachSystem(kOnSceneUnload);
    UnloadScene();
    CompactComponents();
    CreateInBatch([&] { build(*this); });
}

// ---------------------------------------------------------------- the frame

void Engine::Step(float unscaledDelta) {
    if (_quit || _inFrame) return;
    _inFrame = true;
    _time.BeginFrame(unscaledDelta);

    ForEachSystem(kOnInput);
    RunStarts();

    while (_time.BeginFixedStep()) {
        ForEachComponent(kFixedUpdateList, [](Component& c) {
            if (c._started && c._enableCalled) c.FixedUpdate();
        });
        ForEachSystem(kOnFixedStep);
        _time.EndFixedStep();
    }

    ForEachComponent(kUpdateList, [](Component& c) {
        if (c._started && c._enableCalled) c.Update();
    });
    _scheduler.Resume();
    ForEachSystem(kOnAfterRoutines);
    ForEachComponent(kLateUpdateList, [](Component& c) {
        if (c._started && c._enableCalled) c.LateUpdate();
    });
    ForEachSystem(kOnAfterLateUpdate);

    if (_pauseChanged) {
        // Cleared before the calls, so a change made by one of them is reported in the next frame.
        _pauseChanged = false;
        bool paused = _paused;
        ForEachComponent(kAllComponents, [paused](Component& c) { c.OnApplicationPause(paused); });
    }

    ProcessDestroyQueue();
    if (_pendingScene) {
        auto build = std::move(_pendingScene);
        // A moved-from std::function has no defined content, so it is emptied to keep this load
        // from repeating next frame. With _inFrame down, LoadScene runs at once instead of
        // deferring again.
        _pendingScene = nullptr;
        _inFrame = false;
        LoadScene(std::move(build));
        _inFrame = true;
    }
    CompactComponents();

    ForEachSystem(kOnRender);
    _inFrame = false;
}

void Engine::StepRealtime() {
    using clock = std::chrono::steady_clock;
    double now = std::chrono::duration<double>(clock::now().time_since_epoch()).count();
    // The first call has no earlier reading, shown by a negative value, and steps by 0. The
    // difference is taken in double, as large clock readings would lose small steps in float.
    float dt = _lastWallClock < 0.0 ? 0.0f : static_cast<float>(now - _lastWallClock);
    _lastWallClock = now;
    Step(dt);
}

void Engine::RunFrames(int frames, float unscaledDelta) {
    for (int i = 0; i < frames && !_quit; ++i) Step(unscaledDelta);
}

// Only records the change, which Step reports after its late updates. Pausing and resuming before
// then gives one report, with the final state.
void Engine::SetPaused(bool paused) {
    if (paused == _paused) return;
    _paused = paused;
    _pauseChanged = true;
}

void Engine::Quit() {
    if (_quit || _quitting) return;
    // Stops a Quit called from one of the callbacks below. _quit is set last; from then on Step
    // does nothing and the destructor skips teardown.
    _quitting = true;
    ForEachComponent(kAllComponents, [](Component& c) { c.OnApplicationQuit(); });
    for (GameObject* root : Roots()) TearDown(*root);
    _sceneRoots.clear();
    _keptRoots.clear();
    for (ComponentList& list : _lists) list.items.clear();
    _pendingStart.clear();
    _destroyQueue.clear();
    _scheduler.Clear();
    _quit = true;
}

}  // namespace engine
