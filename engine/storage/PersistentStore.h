#pragma once
// The engine's persistent key-value store as an engine service: every component reaches the one
// store of the run through Engine::GetSystem<PersistentStore>(). Until the application opens a file
// the store lives in memory, so tests and tools need no disk.
#include <filesystem>

#include "engine/core/EngineSystem.h"
#include "engine/storage/KeyValueStore.h"

namespace engine {

class PersistentStore : public EngineSystem {
public:
    PersistentStore() { _store.OpenInMemory(); }

    // Opens the store file; see KeyValueStore::Open for what happens to a damaged one.
    bool Open(const std::filesystem::path& file) {
        _store.Close();
        return _store.Open(file);
    }
    KeyValueStore& store() { return _store; }

private:
    KeyValueStore _store;
};

}  // namespace engine
