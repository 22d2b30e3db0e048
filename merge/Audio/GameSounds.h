#pragma once
// The game's own sounds: the home screen's music loop, the effects of a merge, a hit, a win and a
// loss, and the interface's click, pop, reward and whoosh. They go through the hub's sound manager, which
// obeys the offered features and the player's sound and music switches; without a hub they are silent.
#include <string>

namespace Velquin {

class GameSounds {
public:
    // Clip names under "Sounds/Effects" and "Sounds/Musics".
    static constexpr const char* kHomeMusic = "MainTheme";
    static constexpr const char* kMerge = "Merge";
    static constexpr const char* kHit = "Hit";
    static constexpr const char* kWin = "Win";
    static constexpr const char* kLose = "Lose";
    static constexpr const char* kClick = "Click";
    static constexpr const char* kPop = "Pop";
    static constexpr const char* kReward = "Reward";
    static constexpr const char* kWhoosh = "Whoosh";

    static void PlayHomeMusic();
    static void PlayMerge();
    // The player's dinosaur sounds a little lower when it is the one hit.
    static void PlayHit(bool playerIsHit);
    static void PlayFightEnd(bool isWin);
    // A button pressed.
    static void PlayClick();
    // A bubble coming onto the board or popping into its item.
    static void PlayPop();
    // Rewards put onto the board.
    static void PlayReward();
    // Boards or a panel sliding in or out.
    static void PlayWhoosh();

private:
    static void PlayEffect(const std::string& name, float volume, float pitch);
};

}  // namespace Velquin
