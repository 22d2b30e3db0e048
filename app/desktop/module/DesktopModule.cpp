// The entry point of the desktop front end's loadable module (see app/velquin/DesktopLoader.h).
#include "app/desktop/DesktopRunner.h"
#include "app/velquin/DesktopLoader.h"

extern "C" __attribute__((visibility("default"))) int VQ_DESKTOP_ENTRY(const velquin::Options& options) {
    return velquin::RunDesktop(options);
}
