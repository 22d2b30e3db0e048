/*
 * Finds changed files by comparing the folder's listing with the previous one, and asks the page
 * to write them back. AfterFrame compares and may call Start; the page's answer comes in through
 * Finished, which may call Start again. Two flags keep one write running and fold all changes made
 * meanwhile into a single follow-up.
 */
#include "app/web/StoreSync.h"

#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <filesystem>

#include "engine/log/Log.h"

namespace velquin::web {

std::map<std::string, std::string> StoreSync::Scan() const {
    std::map<std::string, std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(_folder, error)) {
        struct stat info {};
        if (stat(entry.path().c_str(), &info) != 0) continue;
        files[entry.path().filename().string()] = std::to_string(info.st_size) + "@" +
                                                  std::to_string(info.st_mtim.tv_sec) + "." +
                                                  std::to_string(info.st_mtim.tv_nsec);
    }
    return files;
}

void StoreSync::AfterFrame() {
    std::map<std::string, std::string> now = Scan();
    if (!_scanned) {
        // What the browser's database gave at start is already there.
        _scanned = true;
        _seen = std::move(now);
        return;
    }
    if (now == _seen) return;
    // Remembered even while a write runs, so the same change is not counted again next frame;
    // _pending carries it instead.
    _seen = std::move(now);
    if (_running) {
        _pending = true;
        return;
    }
    Start();
}

void StoreSync::Start() {
    _running = true;
    _pending = false;
    // The page's script (app/web/page.js) runs FS.syncfs and reports back through
    // velquin_store_synced.
    EM_ASM({ Module.velquinSyncStore(); });
}

void StoreSync::Finished(bool ok) {
    _running = false;
    if (!ok) engine::Log::Error("velquin: the save could not be written to the browser's storage");
    if (_pending) Start();
}

}  // namespace velquin::web
