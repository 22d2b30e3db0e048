#pragma once
// The engine's persistent key-value store: integers, floats and strings under string keys, kept in
// one SQLite file. Every write is durable when it returns; a damaged file is moved aside at open.
//
// Each write is its own transaction in a write-ahead log with synchronous=NORMAL: a committed write
// is in the operating system's hands before the call returns, so killing the process at any moment
// loses at most the write in flight, and the log keeps the file consistent. NORMAL (not FULL) skips
// the per-write fsync that would cost milliseconds; Save() checkpoints, which also syncs to the device.
//
// An entry has one type. Reading it as another type gives the caller's default, as the reference
// engine's store does; HasKey is true whatever the type, and a write of another type replaces it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/SqliteStatement.h"

struct sqlite3;

namespace engine {

class KeyValueStore {
public:
    KeyValueStore() = default;
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Opens (creating folder and file when missing) the store at file. True when entries persist
    // there; false when it had to fall back to memory for this run (logged; the store still works).
    // A damaged file is moved aside ("<name>.corrupt-<time>", logged) and an empty store starts.
    // Damage includes rows out of key order (the full integrity check runs) and a header that
    // declares a read-only format.
    bool Open(const std::filesystem::path& file);
    // An empty store that lives only as long as this object (tests, or when nothing may be written).
    void OpenInMemory();
    void Close();

    bool IsOpen() const { return _db != nullptr; }
    bool IsPersistent() const { return _persistent; }
    const std::filesystem::path& File() const { return _file; }

    void SetInt(std::string_view key, int32_t value);
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    void SetFloat(std::string_view key, float value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f);
    void SetString(std::string_view key, std::string_view value);
    std::string GetString(std::string_view key, std::string_view defaultValue = {});
    // HasKey and GetString in one look-up: true when the key exists; `value` holds its text when the
    // entry is a string, else it is empty.
    bool ReadString(std::string_view key, std::string& value);

    bool HasKey(std::string_view key);
    // Every entry as a line "key kind value" in key order, to compare whole stores (replays, tests).
    std::string DescribeEntries();
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Folds the write-ahead log into the database file and syncs it to the device.
    void Save();

private:
    enum class Kind : int { Int = 1, Float = 2, String = 3 };
    enum class OpenOutcome { Ready, Damaged, Unwritable };

    OpenOutcome OpenFile(std::string& reason);
    OpenOutcome Configure(std::string& reason);
    bool PrepareStatements(std::string& reason);
    bool MoveAsideDamaged(const std::string& reason);
    bool FallBackToMemory(const std::string& reason);
    void OpenMemoryDatabase();
    void CloseQuietly();

    // Runs the cached write with key, kind and the value bound by bindValue(statement, index).
    template <typename Bind>
    void Write(std::string_view key, Kind kind, Bind bindValue);
    // Looks key up; calls extract(statement) on its row when the entry is of kind (any kind when
    // empty). True when the key exists.
    template <typename Extract>
    bool Read(std::string_view key, std::optional<Kind> kind, Extract extract);
    void Execute(SqliteStatement& statement, std::string_view key, const char* action);
    // Logs a failed statement; damage found while running is moved aside like at open. True when
    // the store was replaced by a fresh one (on file, else in memory), so the statement may run again.
    bool ReportFailure(int result, const char* action);
    // Damage of the file: corruption, or a header that forbids writing.
    bool IsDamageOfFile(int result) const;
    void ReportNotOpen() const;

    sqlite3* _db = nullptr;
    std::filesystem::path _file;
    bool _persistent = false;
    SqliteStatement _upsert;
    SqliteStatement _select;
    SqliteStatement _delete;
    SqliteStatement _deleteAll;
};

}  // namespace engine
