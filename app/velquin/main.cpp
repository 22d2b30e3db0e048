/*
 * Parses the command line, then hands over to the desktop module or the headless runner, whose
 * result becomes the exit code; options that do not parse give 2, help gives 0.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/velquin/DesktopLoader.h"
#include "app/velquin/HeadlessRunner.h"
#include "app/velquin/Options.h"
#include "app/velquin/RunFiles.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    velquin::ParseResult parsed = velquin::ParseOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "velquin: %s\nTry 'velquin --help'.\n", parsed.error.c_str());
        return 2;
    }
    const velquin::Options& options = *parsed.options;
    if (options.help) {
        std::fputs(velquin::UsageText().c_str(), stdout);
        return 0;
    }
    // A non-zero code ends the run here, before either runner starts.
    if (const int code = velquin::CheckRunFiles(options); code != 0) return code;
    if (!options.headless) return velquin::RunDesktopModule(options);
    return velquin::RunHeadless(options);
}
