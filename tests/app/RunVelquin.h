#pragma once
// Runs the built velquin executable with a command line and collects what it printed, and loads the
// main scene in-process. Both point the games API at a closed port on this machine, so no test sends
// anything beyond it.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/SceneAsset.h"
#include "game/ExecutionOrderTable.h"
#include "sdk/LocalSdks.h"

namespace velquin::test {

// A content overlay whose request settings name 127.0.0.1 port 9, where nothing listens.
inline std::filesystem::path LoopbackOverlay() {
    return std::filesystem::path(VQ_SOURCE_DIR) / "tests/app/data/LoopbackOverlay";
}

// The exit code of a shell command line (-1 when it did not exit normally); `output` gets stdout and
// stderr together.
inline int RunCommand(const std::string& command, std::string* output = nullptr) {
    const std::string cmd = command + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    std::string out;
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = pclose(p);
    if (output) *output = out;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The velquin command line that runs with `args`: the loopback overlay comes first, so an overlay in
// `args` still wins over it.
inline std::string VelquinCommand(const std::string& args) {
    return std::string(VQ_BINARY_DIR) + "/app/velquin --overlay " + LoopbackOverlay().string() + " " + args;
}

// RunCommand of VelquinCommand(args).
inline int RunVelquin(const std::string& args, std::string* output = nullptr) {
    return RunCommand(VelquinCommand(args), output);
}

// Loads the shipped main scene into `engine` as the executable does, with the loopback overlay (and
// `overlay` over it, when given); false when the scene cannot be loaded.
inline bool LoadMainScene(engine::Engine& engine, const std::filesystem::path& overlay = {}) {
    Velquin::ApplyExecutionOrder(engine.executionOrder());
    sdk::LocalSdks::Install(engine);
    auto& store = engine.GetSystem<engine::ResourceStore>();
    store.SetContentRoot(engine::ResourceStore::FindDefaultContentRoot());
    store.AddOverlay(LoopbackOverlay());
    if (!overlay.empty()) store.AddOverlay(overlay);
    auto scene = store.Load<engine::SceneAsset>("Scenes/Main");
    if (!scene) return false;
    scene->Load(engine);
    return true;
}

}  // namespace velquin::test
