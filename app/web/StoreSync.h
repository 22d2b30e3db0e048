#pragma once
// The page's save on the browser's IndexedDB: the data folder is emscripten's IndexedDB file system,
// filled from the browser's database before the game starts (the page's start-up script), and
// written back after every frame that changed a file in it, so each committed transaction of the
// key-value store outlives a reload. One write-back runs at a time; a change made while it runs
// gets another one after it.
#include <cstdint>
#include <map>
#include <string>

namespace velquin::web {

class StoreSync {
public:
    explicit StoreSync(std::string folder) : _folder(std::move(folder)) {}

    // After each frame: starts a write-back when a file of the folder changed since the last one.
    void AfterFrame();
    // The browser finished a write-back (`ok` false: it failed and is tried again at the next
    // change).
    void Finished(bool ok);
    // Nothing changed is waiting to be written and no write-back runs.
    bool idle() const { return !_running && !_pending; }

private:
    // Size and change time of every file of the folder, as one comparable text per file.
    std::map<std::string, std::string> Scan() const;
    void Start();

    std::string _folder;
    std::map<std::string, std::string> _seen;
    bool _scanned = false;
    bool _running = false;
    bool _pending = false;
};

}  // namespace velquin::web
