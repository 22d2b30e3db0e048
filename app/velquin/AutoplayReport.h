#pragma once
// What the bot saw: one record per fight, gathered over one or more runs, with a summary by level;
// written as JSON, and as an SVG chart of win rate and fight duration by level beside it.
#include <cstdint>
#include <string>
#include <vector>

namespace velquin {

struct WornPiece {
    std::string slot;    // "Hand", "Head", "Body", "Leg"
    std::string family;  // merge family of the worn item
    int tier = 0;
};

struct RewardItem {
    std::string family;
    int tier = 0;
};

struct FightRecord {
    int run = 0;
    int level = 0;
    // The how-manieth try at this level in this run, from 1.
    int attempt = 1;
    std::string map;
    std::string dinosaurType;
    std::vector<WornPiece> equipment;
    // "win", "lose", or "unfinished" when the run stopped mid-fight.
    std::string result = "unfinished";
    double durationSeconds = 0.0;  // game time, from the fight's start to its end
    int damageDealt = 0;
    int damageTaken = 0;
    int attackSkillsUsed = 0;
    int supportSkillsUsed = 0;
    std::vector<RewardItem> rewards;
    int interstitialsShown = 0;
    int rewardedShown = 0;
    int rewardedWatched = 0;
};

struct RunRecord {
    int run = 0;
    uint64_t seed = 0;
    int levelsWon = 0;
    // Why the run ended: "levels played", "no progress", "frame limit".
    std::string stop;
    int64_t frames = 0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
};

// One level's line of the summary.
struct LevelSummary {
    int level = 0;
    int fights = 0;
    int wins = 0;
    // Runs that reached the level, and those of them that won it on their first try.
    int runsReached = 0;
    int firstTryWins = 0;
    double meanDuration = 0.0;
    double minDuration = 0.0;
    double maxDuration = 0.0;
    double winRate() const { return fights > 0 ? static_cast<double>(wins) / fights : 0.0; }
};

class AutoplayReport {
public:
    std::string adPolicy = "watch";
    std::vector<RunRecord> runs;
    std::vector<FightRecord> fights;

    // Levels in order, from the finished fights.
    std::vector<LevelSummary> Levels() const;
    std::string ToJson() const;
    std::string ToSvg() const;
    // The balance table as plain text, one line per level.
    std::string ToTable() const;
    // Writes the JSON to `path` and the chart to ChartPath(path); false, logged, when either fails.
    bool Write(const std::string& path) const;
    // The report's path with its extension replaced by .svg.
    static std::string ChartPath(const std::string& reportPath);
};

}  // namespace velquin
