#pragma once
// Whether the network can be reached, asked every frame, so it must stay cheap and never block. Without a
// platform source it reports reachable; tests force it off to show the no-network paths.
namespace engine {

class Reachability {
public:
    bool IsReachable() const;

    // Test control: while forced off, the network reads as unreachable.
    void SetForcedOff(bool forcedOff) { _forcedOff = forcedOff; }
    bool IsForcedOff() const { return _forcedOff; }

private:
    bool _forcedOff = false;
};

}  // namespace engine
