#include "app/velquin/Relaunch.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "app/velquin/GameStart.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/storage/PersistentStore.h"

namespace velquin {
namespace {

// Frames the relaunched game plays before it is read: its creation, its first frame and its home.
constexpr int kSettleFrames = 3;

// Writes back the "key kind value" lines of KeyValueStore::DescribeEntries, each with its kind.
void Restore(engine::KeyValueStore& store, const std::string& entries) {
    std::istringstream lines(entries);
    for (std::string line; std::getline(lines, line);) {
        const size_t key = line.find(' ');
        const size_t kind = key == std::string::npos ? key : line.find(' ', key + 1);
        if (kind == std::string::npos) continue;
        const std::string name = line.substr(0, key);
        const std::string value = line.substr(kind + 1);
        switch (line[key + 1]) {
            case '1':
                store.SetInt(name, static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10)));
                break;
            case '2':
                store.SetFloat(name, std::strtof(value.c_str(), nullptr));
                break;
            default:
                store.SetString(name, value);
                break;
        }
    }
}

}  // namespace

std::string Relaunch::CaptureStore(engine::Engine& engine) {
    return engine.GetSystem<engine::PersistentStore>().store().DescribeEntries();
}

std::optional<GameSnapshot> Relaunch::Reload(const std::string& entries, const Options& given) {
    Options o = given;
    o.memoryStore = true;
    o.scriptFile.clear();
    o.recordFile.clear();
    o.seedGiven = true;
    // Only what went wrong is worth a line: a relaunch per level would bury the run's own log.
    engine::Log::Sink previous = engine::Log::SetSink(nullptr);
    engine::Log::SetSink([&previous](engine::LogLevel level, std::string_view message) {
        if (level != engine::LogLevel::Error) return;
        const std::string line = "velquin: relaunch: " + std::string(message);
        if (previous)
            previous(level, line);
        else
            std::fprintf(stderr, "[error] %s\n", line.c_str());
    });
    std::optional<GameSnapshot> found;
    {
        engine::Engine engine;
        Restore(engine.GetSystem<engine::PersistentStore>().store(), entries);
        if (StartGame(engine, o)) {
            for (int i = 0; i < kSettleFrames; ++i) engine.Step(o.dt);
            found = GameSnapshot::Read();
        }
        engine.Quit();
    }
    engine::Log::SetSink(std::move(previous));
    return found;
}

}  // namespace velquin
