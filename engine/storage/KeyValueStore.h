#pragma once
// The engine's persistent key-value store: integers, floats and strings under string keys, kept in
// one SQLite file. A damaged file is moved aside at open.
//
// Writes go to a write-ahead log with synchronous=NORMAL. Outside a batch every write is its own
// transaction; inside one (BeginBatch .. CommitBatch: the engine brackets each frame's updates with
// them) the writes are one transaction, so a move that changes two boards is kept whole or not at
// all. A committed transaction is in the operating system's hands when the call returns: killing
// the process at any moment loses at most what was not committed, and the log keeps the file
// consistent. NORMAL (not FULL) skips the per-commit fsync that would cost milliseconds a frame;
// Save() and Close() checkpoint, which syncs to the device. The occasional checkpoint that keeps
// the log short runs on a thread of its own with its own connection, so no frame waits for its
// syncs. SQLite's own checkpoint after every thousand pages is off.
//
// A new file is made in write-ahead mode with its table before anything is kept in it, without
// syncs: a power loss then can leave at worst an empty or damaged new file, which holds nothing.
//
// A file that can be read but not written (a read-only data folder) is read into memory: the game
// goes on with what it holds, and nothing is written back.
//
// An entry has one type. Reading it as another type gives the caller's default (a stored int never
// reads as a float or a text); HasKey is true whatever the type, and a write of another type
// replaces it.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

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
    // Folds the write-ahead log into the database file and syncs it to the device (commits an open
    // batch first). Close() does it too.
    void Save();

    // Writes from here to CommitBatch are one transaction, opened at the first of them; a batch
    // without writes costs nothing.
    void BeginBatch();
    // Commits the batch's writes; they are durable against the process's death when it returns.
    // Nothing to commit is success; a failed commit is logged and its writes are lost.
    bool CommitBatch();
    bool InBatch() const { return _batching; }

    // Called with the key after each write or deletion has run (DeleteAll: an empty key), before any
    // batch around it commits; for tests that stop the process between two writes.
    using WriteObserver = std::function<void(std::string_view key)>;
    void SetWriteObserver(WriteObserver observer) { _writeObserver = std::move(observer); }

private:
    enum class Kind : int { Int = 1, Float = 2, String = 3 };
    enum class OpenOutcome { Ready, Damaged, Unwritable };

    OpenOutcome OpenFile(std::string& reason);
    OpenOutcome Configure(std::string& reason);
    bool PrepareStatements(std::string& reason);
    bool MoveAsideDamaged(const std::string& reason);
    bool FallBackToMemory(const std::string& reason);
    void OpenMemoryDatabase();
    // Copies the entries of the unwritable file into the memory database; the number copied, or
    // nothing (with why in `problem`) when the file cannot be read as a store.
    std::optional<int> CopyEntriesOfUnwritableFile(std::string& problem);
    // Opens the transaction of a batch before its first write; false when it could not be opened.
    bool JoinBatch();
    // Commits the open transaction; false (logged, rolled back) when it could not be committed.
    bool CommitTransaction();
    void Observe(std::string_view key) const {
        if (_writeObserver) _writeObserver(key);
    }
    void CloseQuietly();
    // The log has grown long: a checkpoint starts on the checkpoint thread unless one is running.
    static int OnLogGrown(void* self, sqlite3* db, const char* schema, int pages);
    void StartBackgroundCheckpoint();
    // Waits for the checkpoint thread; logs what it could not do.
    void FinishBackgroundCheckpoint();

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
    SqliteStatement _begin;
    SqliteStatement _commit;
    bool _batching = false;
    // The batch's transaction is open on _db.
    bool _inTransaction = false;
    WriteObserver _writeObserver;
    std::thread _checkpointer;
    std::atomic<bool> _checkpointing{false};
    // The SQLite result code of the last background checkpoint.
    std::atomic<int> _checkpointResult{0};
};

}  // namespace engine
