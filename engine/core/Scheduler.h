#pragma once
// Runs routines and delayed callbacks owned by components. Resumed by the frame loop once per frame,
// after all updates. A routine stops, without calling anything further, when its owner is destroyed
// or its owner's object leaves the active hierarchy; delayed calls by name survive deactivation
// (only the owner's destruction or a cancel stops them).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
class Time;

// Names one routine; stays safe to use (and reads as not running) after the routine ended.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle a, RoutineHandle b) { return a.id == b.id; }
};

class Scheduler {
public:
    explicit Scheduler(const Time& time) : _time(&time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    RoutineHandle After(Component& owner, double delay, std::function<void()> fn, bool realtime);
    RoutineHandle Repeating(Component& owner, double delay, double rate, std::function<void()> fn,
                            bool realtime);
    // A delayed call by name (game time): survives deactivation; CancelInvoke(name) stops it.
    RoutineHandle Invoke(Component& owner, std::string name, double delay, std::function<void()> fn);

    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    // An empty name cancels every delayed call by name of the owner.
    void CancelInvoke(const Component& owner, std::string_view name);
    bool IsInvoking(const Component& owner, std::string_view name) const;
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const;

    // The frame's routine phase.
    void Resume();
    // Ends every routine without resuming it (engine shutdown).
    void Clear();

private:
    struct Entry {
        uint64_t id = 0;
        TokenPtr ownerToken;
        uint32_t ownerSerial = 0;
        bool stopsOnDeactivate = true;
        bool dead = false;
        bool running = false;
        std::string name;  // delayed calls by name only
        WaitRequest wait;
        double wakeAt = 0.0;
        int64_t requestFrame = 0;
        std::function<void()> callback;
        double repeatRate = -1.0;  // < 0: runs once
        Routine::Handle coroutine;
    };

    Entry& Add(Component& owner, bool stopsOnDeactivate);
    void SetWait(Entry& e, WaitRequest wait);
    bool Ready(Entry& e) const;
    bool OwnerGone(const Entry& e) const;
    void Compact();
    void Destroy(Entry& e);

    std::vector<std::unique_ptr<Entry>> _entries;
    std::unordered_map<uint64_t, Entry*> _byId;
    uint64_t _nextId = 1;
    const Time* _time;
    bool _resuming = false;
};

}  // namespace engine
