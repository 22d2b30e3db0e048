#pragma once
// What every SDK behind the host shares: the host advances it once a frame on real time, and its
// callbacks arrive from that update, on the main thread, never inside a call made to it.
namespace sdk {

class Sdk {
public:
    virtual ~Sdk() = default;

    // Advances the SDK by `realDelta` seconds of real time and delivers what is due.
    virtual void Update(double realDelta) { (void)realDelta; }
};

}  // namespace sdk
