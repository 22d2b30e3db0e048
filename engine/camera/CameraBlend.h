#pragma once
// A running blend of a brain from one source to a virtual camera. The source is a virtual
// camera, a fixed state, or the blend that was running when the switch came (it goes on running
// inside this one until it completes), so switching in mid-blend never jumps.
#include <memory>

#include "engine/camera/CameraState.h"
#include "engine/core/Ref.h"

namespace engine {

class VirtualCamera;

enum class BlendStyle { Cut, EaseInOut, Linear };

// How a brain blends: the curve and its length in seconds.
struct BlendDefinition {
    BlendStyle style = BlendStyle::EaseInOut;
    float time = 2.0f;

    // Eased progress for linear progress t in 0..1.
    float Evaluate(float t) const;
    bool isCut() const { return style == BlendStyle::Cut || !(time > 0.0f); }
};

class CameraBlend {
public:
    // From a virtual camera, or (camera empty) from the fixed state `from`.
    CameraBlend(VirtualCamera* from, const CameraState& fromState, VirtualCamera* to,
                BlendDefinition definition);
    // From the blend that was running.
    CameraBlend(std::unique_ptr<CameraBlend> from, VirtualCamera* to, BlendDefinition definition);

    // The reverse of this blend back to its source camera: it starts where this one is and retraces
    // its path, taking the definition's time x the fraction of this blend already done. Null when
    // the source is not a single camera.
    std::unique_ptr<CameraBlend> Reversed(BlendDefinition definition) const;

    VirtualCamera* fromCamera() const { return _from.get(); }
    VirtualCamera* toCamera() const { return _to.get(); }
    // True when the source is another blend still running.
    bool fromIsBlend() const { return _fromBlend != nullptr; }
    float duration() const { return _definition.time; }
    float timeInBlend() const { return _time; }
    // Weight of the destination, 0..1.
    float weight() const;
    bool isComplete() const { return _time >= _definition.time; }

    void Advance(float dt);
    // The blended state (a camera that is no longer live stands at its last state).
    CameraState State();

private:
    CameraState FromState();
    CameraState ToState();

    Ref<VirtualCamera> _from;
    std::unique_ptr<CameraBlend> _fromBlend;
    CameraState _fromLast;
    Ref<VirtualCamera> _to;
    CameraState _toLast;
    BlendDefinition _definition;
    float _time = 0.0f;
    // A reversed blend runs its curve backwards, so it retraces the blend it undoes.
    bool _reversed = false;
};

}  // namespace engine
