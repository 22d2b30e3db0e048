/*
 * Turns the command line into an Options value, or into one message saying why it can't.
 * ParseOptions reads the arguments from left to right, checking each value by itself with the
 * small parsers, and only then checks which options go together, so their order on the line does
 * not matter for those rules. A result holds either options with an empty message or no options
 * with a message. FramesFor turns a length in seconds into a count of frames, and UsageText is the
 * help text, kept by hand.
 */
#include "app/velquin/Options.h"

#include <charconv>
#include <cmath>

namespace velquin {
namespace {

constexpr int kMaxLevels = 1000;
// Also the upper limit of --jobs. The help text spells that limit out as 1000, so a change here
// needs one there.
constexpr int kMaxRuns = 1000;

// Accepts the text only if all of it is one number that fits the type. "12x" stops at the x, an
// empty text has no digits, and a value too large gives an error code; all return false.
// from_chars also refuses leading blanks and a plus sign. `out` may already be written when "12x"
// fails, so a caller must not use it after false.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// stof throws when there is no number or it is out of range, hence the catch. It also stops early
// at other text, so "0.5s" uses 3 of 4 characters and fails. "nan" and "inf" do parse, and
// isfinite turns them away.
bool ParseFloat(const std::string& text, float& out) {
    try {
        size_t used = 0;
        out = std::stof(text, &used);
        return used == text.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// Splits at the first 'x': "480x1034" gives 480 and 1034, while "480x10x3" fails because "10x3" is
// no number. Both limits are allowed values. The results are written only once both sides have
// passed, so a failure leaves the caller's size as it was.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
    constexpr int kMin = 64, kMax = 8192;
    if (w < kMin || h < kMin || w > kMax || h > kMax) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace

// Rounds up, so the frames cover the whole time: 1.1 seconds at 0.25 is 4.4 and gives 5 frames.
int64_t FramesFor(double seconds, float dt) {
    constexpr double kMaxFrames = 0x1p62;
    const double frames = std::ceil(seconds / static_cast<double>(dt));
    // Written as a negation so that NaN, which fails every comparison, gives 0 just as a negative
    // length does.
    if (!(frames >= 0.0)) return 0;
    // A double beyond the range of int64_t has no defined conversion, so larger counts, infinity
    // included, stop at 2 to the power 62.
    return frames < kMaxFrames ? static_cast<int64_t>(frames) : static_cast<int64_t>(kMaxFrames);
}

// Plain text with no link to the parser: a new option, a changed default or a changed range has to
// be edited here as well.
std::string UsageText() {
    return "Usage: velquin [options]\n"
           "\n"
           "Runs the game in a desktop window, or without one with --headless.\n"
           "\n"
           "Options:\n"
           "  --headless         run without a window (for tests and tools)\n"
           "  --frames N         run N frames, then quit (headless: required, N >= 1)\n"
           "  --dt S             frame time in seconds of headless, scripted and screenshot frames\n"
           "                     (0.001 to 1, default 1/60)\n"
           "  --seed K           seed of the engine's random generator (unsigned integer;\n"
           "                     default: drawn from the system's entropy, logged for replays)\n"
           "  --data-dir DIR     folder of the saved game (default: $XDG_DATA_HOME/velquin,\n"
           "                     else ~/.local/share/velquin)\n"
           "  --content DIR      content root replacing the shipped content/Resources\n"
           "  --overlay DIR      content folder whose files take precedence (repeatable)\n"
           "  --script FILE      timed pointer and key events to play (headless or in the window)\n"
           "  --scene PATH       scene to load (default Scenes/Main)\n"
           "  --screenshot FILE  write a PNG of the window after the last frame (with --frames;\n"
           "                     the frames are then stepped by --dt, so the picture repeats)\n"
           "  --window WxH       window size in pixels (default: fitted to the display)\n"
           "  --autoplay         headless: a bot plays the game from a fresh save (or --data-dir)\n"
           "                     until it has won --levels levels or cannot progress\n"
           "  --levels N         levels the bot plays through (N >= 1, default 30)\n"
           "  --runs R           runs of the bot, seeded K, K+1, ... (R >= 1, default 1)\n"
           "  --jobs N           plays N of the --runs at once, one process each (1 to 1000,\n"
           "                     default 1); output and report are as with one after another\n"
           "  --report FILE      the bot's JSON report, with its SVG chart beside it (FILE.svg)\n"
           "  --ads watch|skip   whether the bot watches rewarded ads or skips them (default watch)\n"
           "  --check            headless: report every breach of the game's invariants (a fight\n"
           "                     that never ends, a fighter out of its arena, a lost effect or\n"
           "                     reward, growing objects, a relaunch that loses what was left)\n"
           "  --record FILE      write the run's input as a --script file, with the seed and\n"
           "                     options in its header, to replay the run\n"
           "  --help             show this text\n";
}

// The first bad argument ends the parse, and the half-filled options are dropped with it. That is
// why values can be read straight into their fields. An option given twice keeps its last value,
// except --overlay, which adds to a list.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    Options o;
    // The values can't show whether an option was given: --runs 1 looks like the default. The
    // check that these go with --autoplay needs to know.
    bool levelsGiven = false, runsGiven = false, adsGiven = false, jobsGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` on, so the loop does not read the value as an option. It takes whatever comes
        // next, dashes or not: in "--frames -5" the "-5" reaches the number check and is refused
        // there.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            if (!value(v)) return {std::nullopt, "--frames needs a number of frames"};
            // The lower bound matters later too: the checks at the end read a negative count as
            // --frames not given.
            if (!ParseNumber(v, o.frames) || o.frames < 1)
                return {std::nullopt, "--frames expects a whole number of at least 1, got '" + v + "'"};
            o.framesGiven = true;
        } else if (a == "--dt") {
            if (!value(v)) return {std::nullopt, "--dt needs a frame time in seconds"};
            if (!ParseFloat(v, o.dt) || !IsFrameTime(o.dt))
                return {std::nullopt, "--dt expects seconds from 0.001 to 1, got '" + v + "'"};
            o.dtGiven = true;
        } else if (a == "--seed") {
            if (!value(v)) return {std::nullopt, "--seed needs a number"};
            if (!ParseNumber(v, o.seed))
                return {std::nullopt, "--seed expects an unsigned integer, got '" + v + "'"};
            o.seedGiven = true;
        } else if (a == "--data-dir") {
            // An empty value is refused here and for the other files and folders; the checks below
            // read an empty field as an option left out.
            if (!value(o.dataDir) || o.dataDir.empty()) return {std::nullopt, "--data-dir needs a folder"};
        } else if (a == "--content") {
            if (!value(o.contentDir) || o.contentDir.empty())
                return {std::nullopt, "--content needs a folder"};
        } else if (a == "--overlay") {
            if (!value(v) || v.empty()) return {std::nullopt, "--overlay needs a folder"};
            o.overlays.push_back(v);
        } else if (a == "--script") {
            if (!value(o.scriptFile) || o.scriptFile.empty()) return {std::nullopt, "--script needs a file"};
        } else if (a == "--scene") {
            if (!value(o.scene) || o.scene.empty()) return {std::nullopt, "--scene needs a scene path"};
        } else if (a == "--screenshot") {
            if (!value(o.screenshotFile) || o.screenshotFile.empty())
                return {std::nullopt, "--screenshot needs a file"};
        } else if (a == "--window") {
            if (!value(v) || !ParseWindowSize(v, o.windowWidth, o.windowHeight))
                return {std::nullopt, "--window expects a size such as 480x1034 (each 64 to 8192)"};
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--levels") {
            levelsGiven = true;
            if (!value(v)) return {std::nullopt, "--levels needs a number of levels"};
            // The range is tested only after the text has parsed, so the comparisons see a number
            // that was really given.
            if (!ParseNumber(v, o.levels) || o.levels < 1 || o.levels > kMaxLevels)
                return {std::nullopt, "--levels expects a whole number from 1 to " +
                                          std::to_string(kMaxLevels) + ", got '" + v + "'"};
        } else if (a == "--runs") {
            runsGiven = true;
            if (!value(v)) return {std::nullopt, "--runs needs a number of runs"};
            if (!ParseNumber(v, o.runs) || o.runs < 1 || o.runs > kMaxRuns)
                return {std::nullopt, "--runs expects a whole number from 1 to " + std::to_string(kMaxRuns) +
                                          ", got '" + v + "'"};
        } else if (a == "--jobs") {
            jobsGiven = true;
            if (!value(v)) return {std::nullopt, "--jobs needs a number of processes"};
            if (!ParseNumber(v, o.jobs) || o.jobs < 1 || o.jobs > kMaxRuns)
                return {std::nullopt, "--jobs expects a whole number from 1 to " + std::to_string(kMaxRuns) +
                                          ", got '" + v + "'"};
        } else if (a == "--report") {
            if (!value(o.reportFile) || o.reportFile.empty()) return {std::nullopt, "--report needs a file"};
        } else if (a == "--ads") {
            if (!value(v)) return {std::nullopt, "--ads needs watch or skip"};
            if (v == "watch")
                o.adPolicy = Options::AdPolicy::Watch;
            else if (v == "skip")
                o.adPolicy = Options::AdPolicy::Skip;
            else
                return {std::nullopt, "--ads expects watch or skip, got '" + v + "'"};
            adsGiven = true;
        } else if (a == "--check") {
            o.check = true;
        } else if (a == "--record") {
            if (!value(o.recordFile) || o.recordFile.empty()) return {std::nullopt, "--record needs a file"};
        } else {
            return {std::nullopt, "unknown option '" + a + "'"};
        }
    }
    // Help skips the rules on combinations, so "--autoplay --help" shows the text although
    // --headless is missing. A bad argument anywhere on the line still wins, because the loop has
    // returned by then.
    if (o.help) return {o, ""};
    // From here on the first broken rule gives the message. "--autoplay --script a" without
    // --headless is told about --headless, not about the script.
    if (!o.autoplay && (levelsGiven || runsGiven || adsGiven || jobsGiven || !o.reportFile.empty()))
        return {std::nullopt, "--levels, --runs, --jobs, --report and --ads go with --autoplay"};
    if (o.autoplay && !o.headless) return {std::nullopt, "--autoplay needs --headless"};
    if (o.autoplay && !o.scriptFile.empty())
        return {std::nullopt, "--autoplay plays by itself: leave out --script"};
    if (!o.recordFile.empty() && !o.headless) return {std::nullopt, "--record needs --headless"};
    if (o.check && !o.headless) return {std::nullopt, "--check needs --headless"};
    // Tests the number and not whether the option was given, so --record with --autoplay --runs 1
    // is accepted.
    if (!o.recordFile.empty() && o.runs > 1)
        return {std::nullopt, "--record records one run: leave out --runs"};
    // A single run may continue a saved game; several may not, as each has to start from the same
    // fresh state.
    if (o.autoplay && o.runs > 1 && !o.dataDir.empty())
        return {std::nullopt, "--runs starts every run from a fresh save: leave out --data-dir"};
    // Autoplay runs until its levels are played; a replay takes its length from the record's header.
    const bool lengthKnown = o.autoplay || !o.scriptFile.empty();
    // "--headless" alone is refused, for nothing would end the run, while "--headless --script a"
    // passes without --frames.
    if (o.headless && o.frames < 0 && !lengthKnown) return {std::nullopt, "--headless needs --frames N"};
    if (!o.screenshotFile.empty() && o.frames < 0) return {std::nullopt, "--screenshot needs --frames N"};
    if (!o.screenshotFile.empty() && o.headless)
        return {std::nullopt, "--screenshot draws the window: leave out --headless"};
    return {o, ""};
}

}  // namespace velquin
