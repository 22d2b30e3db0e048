/*
 * Heals the player in repeated steps from a routine that the effect event starts. The routine runs
 * on the Player, so it is also stopped there, while its handle and the game state listener stay in
 * this skill. Both are cleared when the heals finish, the player dies or ForceStopSkill runs.
 */
#include "combat/Skills/HealRegenSupportSkill.h"

#include "combat/Player/Player.h"
#include "combat/Skills/HealSupportSkill.h"
#include "engine/resources/Registration.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(HealRegenSupportSkill, base<SkillBase>(),
                      field(&HealRegenSupportSkill::duration, "duration"),
                      field(&HealRegenSupportSkill::regenTimes, "regenTimes"))

void HealRegenSupportSkill::StartSkillEffect() {
    SkillBase::StartSkillEffect();
    Player* p = PLAYER.get();
    if (!p) return;
    // A new use replaces a regeneration still running.
    if (p->IsRoutineRunning(_regen)) p->StopRoutine(_regen);
    _regen = p->StartRoutine(StartRegen());
}

engine::Routine HealRegenSupportSkill::StartRegen() {
    engine::Ref<HealRegenSupportSkill> self(this);
    _stateListener = ListenToGameState([this](GameStates state) { ChangeGameState(state); });
    // With 4 seconds and 4 heals the wait is 1 second, so heals fall at 0, 1, 2 and 3. The test
    // avoids a division by zero, and the loop is then skipped.
    const float wait = regenTimes > 0 ? duration / static_cast<float>(regenTimes) : 0.0f;
    for (int32_t i = 0; i < regenTimes; ++i) {
        Player* p = PLAYER.get();
        if (!p) break;
        // The share is not divided among the steps: a power of 0.1 with a maximum of 200 heals 20
        // each time.
        p->Heal(HealSupportSkill::HealAmount(skillPower, p->maxHealthPoint()));
        SpawnHitEffect(p->transform()->position() + engine::Vector3::up());
        co_await engine::WaitForSeconds{wait};
        // The routine belongs to the player and can outlast this skill, so no member may be
        // touched before this test.
        if (!self.get()) co_return;
        p = PLAYER.get();
        if (!p || p->isDead()) {
            // The stop of ForceStopSkill without stopping this very routine from inside itself.
            SkillBase::ForceStopSkill();
            _regen = {};
            _stateListener.Disconnect();
            co_return;
        }
    }
    _regen = {};
    _stateListener.Disconnect();
}

void HealRegenSupportSkill::ForceStopSkill() {
    SkillBase::ForceStopSkill();
    Player* p = PLAYER.get();
    if (p && p->IsRoutineRunning(_regen)) p->StopRoutine(_regen);
    _regen = {};
    _stateListener.Disconnect();
}

void HealRegenSupportSkill::ChangeGameState(GameStates gameState) {
    if (gameState != GameStates::Playing) ForceStopSkill();
}

}  // namespace Velquin
