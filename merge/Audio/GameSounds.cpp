/*
 * Gives each sound effect its fixed clip, volume and pitch, so callers name the event and nothing
 * else. Effects pass through PlayEffect and the music goes straight to the manager. The manager is
 * looked up on each call and not kept, so a missing hub or manager just makes that call do
 * nothing, and later calls work once it exists.
 */
#include "merge/Audio/GameSounds.h"

#include "framework/Core/VQBehaviour.h"
#include "services/Hub/VQManager.h"
#include "services/Sound/SoundManager.h"

namespace Velquin {

namespace {
GameUtils::SoundManager* Sound() {
    GameUtils::VQManager* hub = VQBehaviour::VQMANAGER.get();
    return hub ? hub->soundManager().get() : nullptr;
}

constexpr float kMusicVolume = 0.5f;
constexpr float kMergeVolume = 0.8f;
constexpr float kHitVolume = 0.7f;
constexpr float kPlayerHitPitch = 0.85f;
constexpr float kFightEndVolume = 0.9f;
constexpr float kClickVolume = 0.6f;
constexpr float kPopVolume = 0.8f;
constexpr float kRewardVolume = 0.9f;
constexpr float kWhooshVolume = 0.6f;
}  // namespace

void GameSounds::PlayEffect(const std::string& name, float volume, float pitch) {
    if (GameUtils::SoundManager* sound = Sound()) sound->PlayEffect(name, volume, pitch, "");
}

void GameSounds::PlayHomeMusic() {
    if (GameUtils::SoundManager* sound = Sound()) sound->PlayMusic(kHomeMusic, kMusicVolume);
}

void GameSounds::PlayMerge() {
    PlayEffect(kMerge, kMergeVolume, 1.0f);
}

void GameSounds::PlayHit(bool playerIsHit) {
    // One clip serves both sides: pitch 0.85 when the player is hit, 1.0 when the opponent is.
    PlayEffect(kHit, kHitVolume, playerIsHit ? kPlayerHitPitch : 1.0f);
}

void GameSounds::PlayFightEnd(bool isWin) {
    PlayEffect(isWin ? kWin : kLose, kFightEndVolume, 1.0f);
}

void GameSounds::PlayClick() {
    PlayEffect(kClick, kClickVolume, 1.0f);
}

void GameSounds::PlayPop() {
    PlayEffect(kPop, kPopVolume, 1.0f);
}

void GameSounds::PlayReward() {
    PlayEffect(kReward, kRewardVolume, 1.0f);
}

void GameSounds::PlayWhoosh() {
    PlayEffect(kWhoosh, kWhooshVolume, 1.0f);
}

}  // namespace Velquin
