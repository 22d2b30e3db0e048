#pragma once
// The engine's persistent key-value store as an engine service: every component reaches the one
// store of the run through Engine::GetSystem<PersistentStore>(). Until the application opens a file
// the store lives in memory, so tests and tools need no disk.
//
// A frame's writes, from its first updates to the end of its after-update steps (where the boards
// save), are one transaction committed there: what a frame saved is kept whole or not at all.
// Writes outside that span (creation steps of a scene load, pause and quit notifications, tools
// between frames) are each committed at once.
#include <filesystem>

#include "engine/core/EngineSystem.h"
#include "engine/storage/KeyValueStore.h"

namespace engine {

class PersistentStore : public EngineSystem {
public:
    PersistentStore() { _store.OpenInMemory(); }

    // Last in every phase: the batch opens once input is read and commits after every other
    // system's after-update step.
    int order() const override { return SystemOrder::kStore; }
    void OnInput() override { _store.BeginBatch(); }
    void OnAfterLateUpdate() override { _store.CommitBatch(); }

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
