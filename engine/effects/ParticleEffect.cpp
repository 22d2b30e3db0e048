/*
 * Keeps an effect's clock and works out its particles from that clock on demand. Play resets the
 * run and picks a seed, Update advances the elapsed time, and Finish runs the stop action once
 * IsAlive turns false. ForEachLiveParticle derives the id and birth time of the live particles
 * from the elapsed time; particleCount counts them, and Sample turns each pair into position, size
 * and colour. Since no particle is stored, changing an authored field during play also alters
 * particles already out.
 */
#include "engine/effects/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/resources/Registration.h"

namespace engine {

// The component's list below names the authored fields and leaves out the playback state in _run.
VQ_REGISTER_ENUM(ParticleStopAction, {ParticleStopAction::None, "None"},
                 {ParticleStopAction::Destroy, "Destroy"}, {ParticleStopAction::Disable, "Disable"})
VQ_REGISTER_ENUM(ParticleShape, {ParticleShape::Sphere, "Sphere"}, {ParticleShape::Hemisphere, "Hemisphere"},
                 {ParticleShape::Cone, "Cone"}, {ParticleShape::Box, "Box"},
                 {ParticleShape::Circle, "Circle"})
VQ_REGISTER_COMPONENT(
    ParticleEffect, field(&ParticleEffect::duration, "duration"), field(&ParticleEffect::looping, "looping"),
    field(&ParticleEffect::playOnAwake, "playOnAwake"), field(&ParticleEffect::stopAction, "stopAction"),
    field(&ParticleEffect::startLifetime, "startLifetime"), field(&ParticleEffect::startSpeed, "startSpeed"),
    field(&ParticleEffect::startSize, "startSize"), field(&ParticleEffect::endSizeFactor, "endSizeFactor"),
    field(&ParticleEffect::startColor, "startColor"), field(&ParticleEffect::endColor, "endColor"),
    field(&ParticleEffect::gravityModifier, "gravityModifier"),
    field(&ParticleEffect::rateOverTime, "rateOverTime"), field(&ParticleEffect::burstCount, "burstCount"),
    field(&ParticleEffect::maxParticles, "maxParticles"), field(&ParticleEffect::shape, "shape"),
    field(&ParticleEffect::radius, "radius"), field(&ParticleEffect::angle, "angle"),
    field(&ParticleEffect::randomSeed, "randomSeed"))

namespace {

// Infinity passes through the min, the added lifetime and the comparisons unchanged, so a looping
// effect needs no special case there.
constexpr double kNever = std::numeric_limits<double>::infinity();
// Frame times add up with rounding errors: an effect of 1.5 s is over on the frame that reaches 1.5 s.
constexpr double kTimeEpsilon = 1e-5;
constexpr float kGravity = 9.81f;
constexpr float kPi = 3.14159265358979f;

uint32_t FloatBits(float f) {
    uint32_t u = 0;
    static_assert(sizeof u == sizeof f);
    std::memcpy(&u, &f, sizeof u);
    return u;
}

}  // namespace

ParticleEffect::~ParticleEffect() = default;

void ParticleEffect::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleEffect::Play() {
    // Replacing the whole Run also drops an earlier stop or clear, which would otherwise end the
    // new run at once.
    _run = Run{};
    _run.playing = true;
    _run.seed = randomSeed;
    if (_run.seed == 0) {
        // Effects played at different places look different; the same run looks the same every time.
        const Vector3 p = transform()->position();
        Random place((static_cast<uint64_t>(FloatBits(p.x)) << 32) | FloatBits(p.z));
        // The lowest bit is forced on so the derived seed is never 0, the value that means no seed
        // was chosen. The position is read once here, so an effect that moves later keeps its
        // seed.
        _run.seed = (place.NextUInt() ^ FloatBits(p.y)) | 1u;
    }
}

void ParticleEffect::Stop(bool clear) {
    if (!_run.playing) return;
    // Only the first Stop sets the moment, so a repeated call can't prolong emission; a later call
    // with clear still takes effect. The stop action is left to the next Update, which finds the
    // effect no longer alive.
    if (_run.stoppedAt < 0.0) _run.stoppedAt = _run.elapsed;
    if (clear) _run.cleared = true;
}

double ParticleEffect::EmissionEnd() const {
    double end = looping ? kNever : static_cast<double>(std::max(0.0f, duration));
    // The earlier moment wins: with a duration of 2, a stop at 1.5 ends emission at 1.5, while a
    // stop at 3, when only leftovers are alive, leaves it at 2.
    if (_run.stoppedAt >= 0.0) end = std::min(end, _run.stoppedAt);
    return end;
}

bool ParticleEffect::isEmitting() const {
    return _run.playing && !_run.cleared && _run.elapsed + kTimeEpsilon < EmissionEnd();
}

// Judged by time and not by particle count: an effect that emits nothing still lives for its
// duration plus startLifetime before its stop action runs.
bool ParticleEffect::IsAlive() const {
    if (!_run.playing || _run.cleared) return false;
    return _run.elapsed + kTimeEpsilon < EmissionEnd() + std::max(0.0f, startLifetime);
}

void ParticleEffect::Update() {
    if (!_run.playing) return;
    _run.elapsed += engine()->time().deltaTime();
    if (!IsAlive()) Finish();
}

void ParticleEffect::Finish() {
    // Cleared before the action so that the effect already reads as finished while it runs, and
    // Update's guard keeps the action to once per play.
    _run.playing = false;
    switch (stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Destroy:
            engine()->Destroy(gameObject());
            break;
        case ParticleStopAction::Disable:
            gameObject()->SetActive(false);
            break;
    }
}

// A particle is live when its birth lies after now - life, not after now, and before the end of
// emission. Both loops jump straight to the first index in that window, so the cost doesn't grow
// with how long the effect has played. Bursts draw on the budget first and the stream gets what is
// left.
template <class Fn>
void ParticleEffect::ForEachLiveParticle(Fn&& fn) const {
    if (!_run.playing || _run.cleared || maxParticles <= 0) return;
    const double now = _run.elapsed;
    const double life = std::max(0.0f, startLifetime);
    const double end = EmissionEnd();
    const double oldest = now - life;  // born after this, still alive
    int budget = maxParticles;
    // Bursts at the start of each cycle.
    if (burstCount > 0) {
        // A looping effect without a positive duration would divide by zero below, so it gets a
        // single burst at time 0, as a non-looping one does.
        const bool cycles = looping && duration > 0.0f;
        const double cycle = cycles ? duration : 1.0;
        // The first cycle starting strictly after oldest. With duration 2, lifetime 3 and now 7,
        // oldest is 4, so the first is floor(4 / 2) + 1 = 3 and the last floor(7 / 2) = 3: only
        // the burst born at 6 is live.
        const double firstCycle = cycles ? std::max(0.0, std::floor(oldest / cycle) + 1.0) : 0.0;
        const double lastCycle = cycles ? std::floor(now / cycle) : 0.0;
        for (double k = firstCycle; k <= lastCycle && budget > 0; k += 1.0) {
            const double birth = k * cycle;
            // Needed for the single burst too, whose cycle numbers are fixed at 0 and say nothing
            // about its age. A burst due exactly when emission ends is not emitted.
            if (birth >= end || birth > now || birth <= oldest) continue;
            // Burst ids are odd and stream ids even, so the two never share a random stream. With
            // burstCount 3, particle 1 of cycle 2 gets 2 * 7 + 1 = 15.
            for (int b = 0; b < burstCount && budget > 0; ++b, --budget)
                fn(2u * static_cast<uint32_t>(static_cast<int64_t>(k) * burstCount + b) + 1u, birth);
        }
    }
    // The steady stream: particle j is born at j / rate.
    if (rateOverTime > 0.0f) {
        const double rate = rateOverTime;
        // At rate 10, now 5.03 and lifetime 0.5, oldest is 4.53, so the first is floor(45.3) + 1 =
        // 46 and the last floor(50.3) = 50: five particles.
        double first = std::max(0.0, std::floor(oldest * rate) + 1.0);
        double last = std::floor(std::min(now, end) * rate);
        // Leaves out a birth exactly at the end: at rate 10 and end 2, particle 20 would be born
        // at 2, so the last is 19 and the effect emits 20 in all.
        if (last / rate >= end) last -= 1.0;
        for (double j = first; j <= last && budget > 0; j += 1.0, --budget)
            fn(2u * static_cast<uint32_t>(static_cast<int64_t>(j)), j / rate);
    }
}

int ParticleEffect::particleCount() const {
    int count = 0;
    ForEachLiveParticle([&](uint32_t, double) { ++count; });
    return count;
}

void ParticleEffect::Sample(std::vector<Particle>& out) const {
    const Matrix4x4 toWorld = transform()->localToWorldMatrix();
    // The lower bound keeps the division by life defined when startLifetime is zero or negative.
    const float life = std::max(1e-6f, startLifetime);
    const float spread = std::clamp(angle, 0.0f, 180.0f) * kPi / 180.0f;
    ForEachLiveParticle([&](uint32_t id, double birth) {
        const float age = static_cast<float>(_run.elapsed - birth);
        // Each particle draws from its own stream, so it keeps its path whatever else is alive.
        Random draw((static_cast<uint64_t>(_run.seed) << 32) | id);
        // All three are drawn for every shape, in this fixed order; reordering them would change
        // the look of an effect with a given seed.
        const float u1 = draw.Value(), u2 = draw.Value(), u3 = draw.Value();
        const float around = 2.0f * kPi * u1;
        Vector3 origin, direction;
        switch (shape) {
            case ParticleShape::Sphere:
            case ParticleShape::Hemisphere: {
                // Mapping u2 to height rather than to an angle covers the sphere evenly by area
                // when u2 is uniform; an angle would crowd the poles. The max below stops rounding
                // from putting a negative number under the root.
                float y = 2.0f * u2 - 1.0f;
                if (shape == ParticleShape::Hemisphere) y = std::fabs(y);
                const float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
                direction = Vector3(ring * std::cos(around), y, ring * std::sin(around));
                origin = direction * radius;
                break;
            }
            case ParticleShape::Cone: {
                // The root offsets the growth of area with radius, which would otherwise crowd the
                // centre: u2 = 0.25 lands at half the radius. The tilt uses the same root, so with
                // an angle of 25 that particle leans 12.5 degrees.
                const float r = radius * std::sqrt(u2);
                origin = Vector3(r * std::cos(around), 0.0f, r * std::sin(around));
                const float tilt = spread * std::sqrt(u2);  // the rim leans out the most
                direction = Vector3(std::sin(tilt) * std::cos(around), std::cos(tilt),
                                    std::sin(tilt) * std::sin(around));
                break;
            }
            case ParticleShape::Box:
                origin = Vector3((2 * u1 - 1) * radius, (2 * u2 - 1) * radius, (2 * u3 - 1) * radius);
                direction = Vector3::up();
                break;
            case ParticleShape::Circle:
                direction = Vector3(std::cos(around), 0.0f, std::sin(around));
                origin = direction * radius;
                break;
        }
        const float t = std::clamp(age / life, 0.0f, 1.0f);
        Particle p;
        // Flight is worked out in the effect's space and mapped by its present matrix, so live
        // particles follow the effect when it moves, turns or scales. The drop is added after the
        // mapping to stay along world down: at gravityModifier 1 and age 2 it is 0.5 * 9.81 * 4 =
        // 19.62.
        p.position = toWorld.MultiplyPoint3x4(origin + direction * (startSpeed * age)) +
                     Vector3(0.0f, -0.5f * kGravity * gravityModifier * age * age, 0.0f);
        // Linear from startSize to startSize * endSizeFactor: a size of 2 with factor 0.5 is 1.5
        // at half life.
        p.size = startSize * (1.0f + (endSizeFactor - 1.0f) * t);
        p.color = Color::LerpUnclamped(startColor, endColor, t);
        p.age = t;
        out.push_back(p);
    });
}

}  // namespace engine
