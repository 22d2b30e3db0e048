#pragma once
// A particle effect: a burst or stream of small coloured particles thrown from a shape, for a time.
// Headless it only keeps time (emission, particle lifetimes, the stop action), on game time; a
// renderer asks Sample() for where the particles are, which is worked out from the effect's time, so
// nothing is simulated per particle and the same time always gives the same picture.
//
// Timing: playing starts when the effect is enabled (playOnAwake: at creation and at every later
// activation) or on Play(). A non-looping effect
// emits for `duration` seconds; a looping one until Stop(). It is alive until its last particle has
// died (`startLifetime` after emission ends); then its stop action runs: Destroy destroys its object,
// Disable deactivates it.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class ParticleStopAction { None, Destroy, Disable };
// Where particles start and which way they fly, in the effect's own space (+y up):
//   Sphere      from the sphere of `radius`, outwards
//   Hemisphere  the upper half of it
//   Cone        from a disc of `radius`, upwards within `angle` degrees of +y
//   Box         from a cube of half-size `radius`, straight up
//   Circle      from the circle of `radius` on the ground, outwards along it
enum class ParticleShape { Sphere, Hemisphere, Cone, Box, Circle };

class ParticleEffect : public Component {
public:
    ParticleEffect() = default;
    ParticleEffect(const ParticleEffect&) = default;
    ~ParticleEffect() override;

    // --- authored
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    ParticleStopAction stopAction = ParticleStopAction::None;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    // The size at the end of a particle's life, as a factor of startSize.
    float endSizeFactor = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    // Pulls particles down, in units of the world's gravity (9.81 m/s^2).
    float gravityModifier = 0.0f;
    // Particles per second while emitting, plus a burst at the start of every cycle.
    float rateOverTime = 10.0f;
    int burstCount = 0;
    // No more than this many at once: the oldest stay, newer ones are left out.
    int maxParticles = 1000;
    ParticleShape shape = ParticleShape::Cone;
    float radius = 1.0f;
    float angle = 25.0f;
    // Varies the particles' directions between effects; 0 takes one from where the effect plays.
    uint32_t randomSeed = 0;

    // --- control
    // Starts again from time 0 (a playing effect restarts).
    void Play();
    // Stops emitting; particles already out live on. With `clear` they vanish at once.
    void Stop(bool clear = false);
    // Emitting, or particles still alive.
    bool IsAlive() const;
    bool isPlaying() const { return _run.playing; }
    bool isEmitting() const;
    // Seconds since the effect started playing.
    float time() const { return static_cast<float>(_run.elapsed); }
    // How many particles are out now.
    int particleCount() const;

    struct Particle {
        Vector3 position;  // world
        float size = 1.0f;
        Color color;
        float age = 0.0f;  // 0 at birth, 1 at death
    };
    // Appends the live particles (at most maxParticles) as they are now.
    void Sample(std::vector<Particle>& out) const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    // Seconds since play at which emission ends: the duration, the moment of Stop, or never.
    double EmissionEnd() const;
    // Calls fn(id, birth) for every live particle, oldest bursts first, at most maxParticles.
    template <class Fn>
    void ForEachLiveParticle(Fn&& fn) const;
    void Finish();

    // Playback state; a clone starts afresh (it plays from its own creation).
    struct Run {
        double elapsed = 0.0;
        double stoppedAt = -1.0;  // negative: not stopped
        bool playing = false;
        bool cleared = false;
        uint32_t seed = 0;
        Run() = default;
        Run(const Run&) : Run() {}
        Run& operator=(const Run&) = default;
    };
    Run _run;
};

}  // namespace engine
