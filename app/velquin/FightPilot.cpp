/*
 * Picks one action from the view alone and keeps nothing between calls. The order of the checks in
 * Decide is the priority: leaving a marker comes first, then waiting, returning to the open,
 * attacking, supporting and closing in.
 */
#include "app/velquin/FightPilot.h"

#include <cmath>

namespace velquin {
namespace {

engine::Vector2 Unit(engine::Vector2 v) {
    const float m = v.magnitude();
    // A near-zero vector, as when standing on a marker's centre, has no direction, so +x stands in
    // and avoids dividing by zero.
    return m > 1e-4f ? v / m : engine::Vector2(1.0f, 0.0f);
}

FightAction Steer(engine::Vector2 direction) {
    return {FightAction::Kind::Steer, Unit(direction)};
}

}  // namespace

bool FightPilot::Inside(const Threat& threat, engine::Vector2 point) {
    return (point - threat.centre).magnitude() < threat.radius + kSafetyMargin;
}

FightAction FightPilot::Escape(const FightView& view, const Threat& threat) {
    // Straight out of the marker, turned a quarter towards the side that keeps the enemy close:
    // leaving sideways costs less ground to win back than running off.
    const engine::Vector2 out = Unit(view.me - threat.centre);
    const engine::Vector2 side(-out.y, out.x);
    const engine::Vector2 toEnemy = view.enemy - view.me;
    const engine::Vector2 turn = engine::Vector2::Dot(side, toEnemy) >= 0.0f ? side : side * -1.0f;
    // With out (1, 0) and the enemy towards (0, -5), turn is (0, -1) and the sum (1, -0.5), about
    // 27 degrees off straight out.
    return Steer(out + turn * 0.5f);
}

FightAction FightPilot::Decide(const FightView& view) const {
    // The first threat in the list that covers the bot decides, not the nearest.
    for (const Threat& threat : view.threats)
        if (Inside(threat, view.me)) return Escape(view, threat);
    if (!view.canAct) return {};
    if (view.stuck && (view.open - view.me).magnitude() > kOpenRadius) return Steer(view.open - view.me);
    const float distance = (view.enemy - view.me).magnitude();
    if (view.attackReady && view.attackReach > 0.0f && distance <= view.attackReach)
        return {FightAction::Kind::FireAttack, {}};
    if (view.supportReady) return {FightAction::Kind::FireSupport, {}};
    // With a reach of 8 the bot stops at 6, or at 2.4 when its attacks miss.
    const float approach = view.attackReach * (view.missing ? kCloseShare : kApproachShare);
    if (distance > approach) return Steer(view.enemy - view.me);
    return {};
}

}  // namespace velquin
