/*
 * Turns run and fight records into a JSON document, a plain text table and an SVG chart. Levels()
 * is the common step: it folds the fights into one summary per level, and all three outputs take
 * their per-level figures from it. Write() puts the JSON and the chart into two neighbouring
 * files. Nothing is cached, so a call works from the records as they stand at that moment, and
 * fights without a win or loss stay out of rates and durations.
 */
#include "app/velquin/AutoplayReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/json/JsonWriter.h"
#include "engine/log/Log.h"

namespace velquin {
namespace {

// Levels() and the summary in ToJson() share this test, so their fight counts agree; any other
// result text counts as cut short.
bool Finished(const FightRecord& f) {
    return f.result == "win" || f.result == "lose";
}

// Writes a fight whatever its result, so the array can be longer than the summary's fight count,
// which takes finished ones only.
void WriteFight(engine::JsonWriter& w, const FightRecord& f) {
    w.BeginObject();
    w.Key("run"), w.Int(f.run);
    w.Key("level"), w.Int(f.level);
    w.Key("attempt"), w.Int(f.attempt);
    w.Key("map"), w.String(f.map);
    w.Key("dinosaurType"), w.String(f.dinosaurType);
    w.Key("equipment");
    w.BeginArray();
    for (const WornPiece& p : f.equipment) {
        w.BeginObject();
        w.Key("slot"), w.String(p.slot);
        w.Key("family"), w.String(p.family);
        w.Key("tier"), w.Int(p.tier);
        w.EndObject();
    }
    w.EndArray();
    w.Key("result"), w.String(f.result);
    // Rounds to the millisecond: 12.34567 becomes 12345.67, then 12346, then 12.346.
    w.Key("durationSeconds"), w.Double(std::round(f.durationSeconds * 1000.0) / 1000.0);
    w.Key("damageDealt"), w.Int(f.damageDealt);
    w.Key("damageTaken"), w.Int(f.damageTaken);
    w.Key("skillsUsed");
    w.BeginObject();
    w.Key("attack"), w.Int(f.attackSkillsUsed);
    w.Key("support"), w.Int(f.supportSkillsUsed);
    w.EndObject();
    w.Key("rewards");
    w.BeginArray();
    for (const RewardItem& r : f.rewards) {
        w.BeginObject();
        w.Key("family"), w.String(r.family);
        w.Key("tier"), w.Int(r.tier);
        w.EndObject();
    }
    w.EndArray();
    w.Key("adsShown");
    w.BeginObject();
    w.Key("interstitial"), w.Int(f.interstitialsShown);
    w.Key("rewarded"), w.Int(f.rewardedShown);
    w.Key("rewardedWatched"), w.Int(f.rewardedWatched);
    w.EndObject();
    w.EndObject();
}

void WriteRun(engine::JsonWriter& w, const RunRecord& r) {
    w.BeginObject();
    w.Key("run"), w.Int(r.run);
    w.Key("seed"), w.UInt(r.seed);
    w.Key("levelsWon"), w.Int(r.levelsWon);
    w.Key("stop"), w.String(r.stop);
    w.Key("frames"), w.Int(r.frames);
    w.Key("gameSeconds"), w.Double(std::round(r.gameSeconds * 1000.0) / 1000.0);
    // The wall time stays on the printed line: the report is the same file under any load.
    w.EndObject();
}

// Gives a fixed count of decimals, so Number(111, 1) is 111.0. The decimal sign comes from the C
// locale, and SVG numbers need a point.
std::string Number(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace

// A run that loses level 3 and wins it on the second try adds 2 fights, 1 win, 1 run reached and 0
// first-try wins. A run's records must be in playing order, because the first one met for a level
// is taken as its first try.
std::vector<LevelSummary> AutoplayReport::Levels() const {
    std::map<int, LevelSummary> byLevel;
    std::map<int, double> durationSum;
    std::set<std::pair<int, int>> reached;  // (run, level)
    for (const FightRecord& f : fights) {
        LevelSummary& s = byLevel[f.level];
        s.level = f.level;
        // A run's first fight at a level is its first try, whatever became of it.
        if (reached.insert({f.run, f.level}).second) {
            // Counted ahead of the Finished() check below, so a first fight cut short still marks
            // the level as reached, and a later win is no first-try win.
            ++s.runsReached;
            s.firstTryWins += f.result == "win" ? 1 : 0;
        }
        if (!Finished(f)) continue;
        // The minimum starts at 0.0, so the first finished fight has to set it outright. This must
        // run before fights is raised.
        if (s.fights == 0 || f.durationSeconds < s.minDuration) s.minDuration = f.durationSeconds;
        s.maxDuration = std::max(s.maxDuration, f.durationSeconds);
        ++s.fights;
        s.wins += f.result == "win" ? 1 : 0;
        durationSum[f.level] += f.durationSeconds;
    }
    std::vector<LevelSummary> out;
    // The map yields levels in ascending order, which ToSvg() needs when it takes the last entry
    // as the highest level.
    for (auto& [level, s] : byLevel) {
        // A level with only unfinished fights is dropped here, which also keeps the division below
        // from a zero count.
        if (s.fights == 0) continue;
        s.meanDuration = durationSum[level] / s.fights;
        out.push_back(s);
    }
    return out;
}

std::string AutoplayReport::ToJson() const {
    engine::JsonWriter w;
    w.BeginObject();
    w.Key("adPolicy"), w.String(adPolicy);
    w.Key("runs");
    w.BeginArray();
    for (const RunRecord& r : runs) WriteRun(w, r);
    w.EndArray();
    w.Key("fights");
    w.BeginArray();
    for (const FightRecord& f : fights) WriteFight(w, f);
    w.EndArray();

    int wins = 0, finished = 0, levelsWon = 0;
    double gameSeconds = 0.0, fightSeconds = 0.0;
    for (const FightRecord& f : fights) {
        if (!Finished(f)) continue;
        ++finished;
        wins += f.result == "win" ? 1 : 0;
        fightSeconds += f.durationSeconds;
    }
    for (const RunRecord& r : runs) {
        levelsWon += r.levelsWon;
        gameSeconds += r.gameSeconds;
    }
    w.Key("summary");
    w.BeginObject();
    w.Key("runs"), w.Int(static_cast<int64_t>(runs.size()));
    w.Key("fights"), w.Int(finished);
    w.Key("wins"), w.Int(wins);
    // The factor 1000.0 makes the division a floating one and leaves three decimals: 2 wins in 3
    // fights give 0.667. Without finished fights the rate is 0.
    w.Key("winRate"), w.Double(finished ? std::round(1000.0 * wins / finished) / 1000.0 : 0.0);
    w.Key("meanLevelsWon"),
        w.Double(runs.empty() ? 0.0 : std::round(100.0 * levelsWon / runs.size()) / 100.0);
    w.Key("meanFightSeconds"), w.Double(finished ? std::round(100.0 * fightSeconds / finished) / 100.0 : 0.0);
    w.Key("gameSeconds"), w.Double(std::round(gameSeconds));
    w.Key("levels");
    w.BeginArray();
    for (const LevelSummary& s : Levels()) {
        w.BeginObject();
        w.Key("level"), w.Int(s.level);
        w.Key("fights"), w.Int(s.fights);
        w.Key("wins"), w.Int(s.wins);
        w.Key("winRate"), w.Double(std::round(1000.0 * s.winRate()) / 1000.0);
        w.Key("runsReached"), w.Int(s.runsReached);
        w.Key("firstTryWins"), w.Int(s.firstTryWins);
        w.Key("meanDurationSeconds"), w.Double(std::round(100.0 * s.meanDuration) / 100.0);
        w.Key("minDurationSeconds"), w.Double(std::round(100.0 * s.minDuration) / 100.0);
        w.Key("maxDurationSeconds"), w.Double(std::round(100.0 * s.maxDuration) / 100.0);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    w.EndObject();
    return w.TakeText() + "\n";
}

std::string AutoplayReport::ToTable() const {
    std::string out = "level  fights  wins  win rate  first try  duration s (mean, min-max)\n";
    char line[160];
    for (const LevelSummary& s : Levels()) {
        std::snprintf(line, sizeof line, "%5d  %6d  %4d  %7.0f%%  %4d/%-4d  %6.1f  %5.1f-%-5.1f\n", s.level,
                      s.fights, s.wins, 100.0 * s.winRate(), s.firstTryWins, s.runsReached, s.meanDuration,
                      s.minDuration, s.maxDuration);
        out += line;
    }
    return out;
}

// SVG paints in document order, so the order of the appends is the stacking: background, duration
// band, grid, bars, duration ranges, mean line, dots, axis and legend.
std::string AutoplayReport::ToSvg() const {
    const std::vector<LevelSummary> levels = Levels();
    constexpr double kWidth = 960, kHeight = 480, kLeft = 70, kRight = 70, kTop = 60, kBottom = 60;
    const double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    // With no levels this stays 1, so that slot has a divisor.
    const int lastLevel = levels.empty() ? 1 : levels.back().level;
    // Starts at 90 so that the 15 to 90 s band fits, then grows to the longest fight, rounded up
    // to a multiple of 30: 100 s gives a 120 s axis.
    double maxSeconds = 90.0;
    for (const LevelSummary& s : levels) maxSeconds = std::max(maxSeconds, s.maxDuration);
    maxSeconds = std::ceil(maxSeconds / 30.0) * 30.0;
    const double slot = plotW / lastLevel;
    // Levels count from 1 and sit mid-slot. With a last level of 10, the 820 units of plot give
    // slots of 82, and level 1 lands at 70 + 41 = 111.
    auto x = [&](int level) { return kLeft + slot * (level - 0.5); };
    // SVG's y grows downwards, so the value is flipped: rate 1 is at 60, the top of the plot, and
    // rate 0 at 60 + 360 = 420.
    auto yRate = [&](double rate) { return kTop + plotH * (1.0 - rate); };
    auto ySeconds = [&](double s) { return kTop + plotH * (1.0 - s / maxSeconds); };

    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(kWidth, 0) +
                      "\" height=\"" + Number(kHeight, 0) + "\" viewBox=\"0 0 " + Number(kWidth, 0) + " " +
                      Number(kHeight, 0) + "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"#fbfaf6\"/>\n";
    int finished = 0;
    for (const LevelSummary& s : levels) finished += s.fights;
    svg += "<text x=\"" + Number(kLeft, 0) +
           "\" y=\"28\" font-size=\"17\" font-weight=\"bold\" fill=\"#222\">" +
           "Autoplay: win rate and fight duration by level</text>\n";
    svg += "<text x=\"" + Number(kLeft, 0) + "\" y=\"46\" fill=\"#666\">" + std::to_string(runs.size()) +
           " run(s), " + std::to_string(finished) + " fights, rewarded ads: " + adPolicy + "</text>\n";
    // The fight length aimed at, behind everything.
    svg += "<rect x=\"" + Number(kLeft, 1) + "\" y=\"" + Number(ySeconds(90.0), 1) + "\" width=\"" +
           Number(plotW, 1) + "\" height=\"" + Number(ySeconds(15.0) - ySeconds(90.0), 1) +
           "\" fill=\"#e3f0e0\"><title>15 to 90 s</title></rect>\n";
    // Five grid lines serve both axes, as both scales fill the same height. On a 120 s axis the
    // line for 50% also reads 60 s.
    for (int i = 0; i <= 4; ++i) {
        const double rate = i / 4.0;
        const std::string y = Number(yRate(rate), 1);
        svg += "<line x1=\"" + Number(kLeft, 1) + "\" x2=\"" + Number(kLeft + plotW, 1) + "\" y1=\"" + y +
               "\" y2=\"" + y + "\" stroke=\"#ddd\"/>\n";
        svg += "<text x=\"" + Number(kLeft - 8, 1) + "\" y=\"" + y +
               "\" dy=\"4\" text-anchor=\"end\" fill=\"#3a6ea5\">" + Number(100 * rate, 0) + "%</text>\n";
        svg += "<text x=\"" + Number(kLeft + plotW + 8, 1) + "\" y=\"" +
               Number(ySeconds(maxSeconds * rate), 1) + "\" dy=\"4\" fill=\"#c0612b\">" +
               Number(maxSeconds * rate, 0) + " s</text>\n";
    }
    for (const LevelSummary& s : levels) {
        const double top = yRate(s.winRate());
        // The bar covers 0.7 of its slot and reaches down to the baseline: a rate of 0.75 starts
        // at 150 and is 270 high.
        svg += "<rect x=\"" + Number(x(s.level) - slot * 0.35, 1) + "\" y=\"" + Number(top, 1) +
               "\" width=\"" + Number(slot * 0.7, 1) + "\" height=\"" + Number(kTop + plotH - top, 1) +
               "\" fill=\"#3a6ea5\"><title>level " + std::to_string(s.level) + ": " + std::to_string(s.wins) +
               " of " + std::to_string(s.fights) + " won</title></rect>\n";
        if (lastLevel <= 40 || s.level % 5 == 0)
            svg += "<text x=\"" + Number(x(s.level), 1) + "\" y=\"" + Number(kTop + plotH + 16, 1) +
                   "\" text-anchor=\"middle\" fill=\"#444\">" + std::to_string(s.level) + "</text>\n";
    }
    std::string path;
    // Levels without finished fights are absent from the list, so the mean line runs straight
    // across their empty slots. M starts the path and L extends it.
    for (const LevelSummary& s : levels) {
        path +=
            (path.empty() ? "M" : " L") + Number(x(s.level), 1) + " " + Number(ySeconds(s.meanDuration), 1);
        svg += "<line x1=\"" + Number(x(s.level), 1) + "\" x2=\"" + Number(x(s.level), 1) + "\" y1=\"" +
               Number(ySeconds(s.minDuration), 1) + "\" y2=\"" + Number(ySeconds(s.maxDuration), 1) +
               "\" stroke=\"#c0612b\" stroke-opacity=\"0.45\" stroke-width=\"2\"/>\n";
    }
    if (!path.empty())
        svg += "<path d=\"" + path + "\" fill=\"none\" stroke=\"#c0612b\" stroke-width=\"2.5\"/>\n";
    for (const LevelSummary& s : levels)
        svg += "<circle cx=\"" + Number(x(s.level), 1) + "\" cy=\"" + Number(ySeconds(s.meanDuration), 1) +
               "\" r=\"3.5\" fill=\"#c0612b\"><title>level " + std::to_string(s.level) + ": " +
               Number(s.meanDuration, 1) + " s mean</title></circle>\n";
    svg += "<line x1=\"" + Number(kLeft, 1) + "\" x2=\"" + Number(kLeft + plotW, 1) + "\" y1=\"" +
           Number(kTop + plotH, 1) + "\" y2=\"" + Number(kTop + plotH, 1) + "\" stroke=\"#444\"/>\n";
    svg += "<text x=\"" + Number(kLeft + plotW / 2, 1) + "\" y=\"" + Number(kHeight - 18, 1) +
           "\" text-anchor=\"middle\" fill=\"#444\">level</text>\n";
    const double legendX = kLeft + plotW - 330;
    svg += "<rect x=\"" + Number(legendX, 1) +
           "\" y=\"38\" width=\"12\" height=\"12\" fill=\"#3a6ea5\"/>"
           "<text x=\"" +
           Number(legendX + 17, 1) + "\" y=\"48\" fill=\"#333\">win rate</text>\n";
    svg += "<line x1=\"" + Number(legendX + 90, 1) + "\" x2=\"" + Number(legendX + 110, 1) +
           "\" y1=\"44\" y2=\"44\" stroke=\"#c0612b\" stroke-width=\"2.5\"/>"
           "<text x=\"" +
           Number(legendX + 115, 1) + "\" y=\"48\" fill=\"#333\">fight seconds (mean, min-max)</text>\n";
    svg += "</svg>\n";
    return svg;
}

// out/report.json gives out/report.svg. With equal names Write() would overwrite the JSON with the
// chart, so report.svg leads to report.svg.svg.
std::string AutoplayReport::ChartPath(const std::string& reportPath) {
    std::string chart = std::filesystem::path(reportPath).replace_extension(".svg").string();
    // A report named .svg keeps its own name.
    return chart == reportPath ? reportPath + ".svg" : chart;
}

bool AutoplayReport::Write(const std::string& path) const {
    auto writeFile = [](const std::string& file, const std::string& text) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing flushes the buffer, so a late failure such as a full disk shows in the state
        // tested next.
        out.close();
        if (out) return true;
        engine::Log::Error("velquin: cannot write " + file);
        return false;
    };
    // Both results go into variables before the && so that a failed JSON write does not skip the
    // chart.
    const bool json = writeFile(path, ToJson());
    const bool chart = writeFile(ChartPath(path), ToSvg());
    return json && chart;
}

}  // namespace velquin
