/*
 * Finds the desktop module beside the running executable, loads it with dlopen, looks up its entry
 * point and hands the options over. A step that fails prints its reason and the headless hint to
 * stderr and returns 2; otherwise the exit code is the one the entry point returns.
 */
#include "app/velquin/DesktopLoader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>

namespace velquin {
namespace {

constexpr const char* kHeadlessHint = "run without a window with: velquin --headless --frames N";

#define VQ_STRINGIFY_NAME(name) #name
// The extra level expands the argument first, so VQ_DESKTOP_ENTRY becomes "VelquinRunDesktop";
// with # alone dlsym would be asked for "VQ_DESKTOP_ENTRY".
#define VQ_STRINGIFY(name) VQ_STRINGIFY_NAME(name)

}  // namespace

std::string DesktopModulePath() {
    char self[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length <= 0) return {};
    std::string path(self, static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return path.substr(0, slash + 1) + kDesktopModuleName;
}

int RunDesktopModule(const Options& options) {
    const std::string path = DesktopModulePath();
    if (path.empty()) {
        std::fprintf(stderr, "velquin: cannot find the executable's own folder to load %s; %s\n",
                     kDesktopModuleName, kHeadlessHint);
        return 2;
    }
    // The module stays loaded until the process ends: SDL and the GL driver keep threads and handlers.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        // Reading dlerror clears it, so it is called once and kept.
        const char* why = dlerror();
        std::fprintf(stderr, "velquin: the desktop front end cannot be loaded (%s); %s\n",
                     why ? why : path.c_str(), kHeadlessHint);
        return 2;
    }
    using Entry = int (*)(const Options&);
    auto entry = reinterpret_cast<Entry>(dlsym(module, VQ_STRINGIFY(VQ_DESKTOP_ENTRY)));
    if (!entry) {
        std::fprintf(stderr, "velquin: %s is not a desktop front end (no entry point); %s\n", path.c_str(),
                     kHeadlessHint);
        return 2;
    }
    return entry(options);
}

}  // namespace velquin
