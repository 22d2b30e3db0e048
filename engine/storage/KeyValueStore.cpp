#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/log/Log.h"
#include "engine/storage/StoreQuarantine.h"

namespace engine {
namespace {

constexpr std::string_view kSchema =
    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
    "WITHOUT ROWID";
constexpr std::string_view kUpsert =
    "INSERT INTO entries (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr std::string_view kSelect = "SELECT kind, value FROM entries WHERE key = ?1";
constexpr std::string_view kDelete = "DELETE FROM entries WHERE key = ?1";
constexpr std::string_view kDeleteAll = "DELETE FROM entries";
constexpr std::string_view kBegin = "BEGIN";
constexpr std::string_view kCommit = "COMMIT";
constexpr std::string_view kAllEntries = "SELECT key, kind, value FROM entries";
constexpr std::string_view kNotANumber = "NaN";
// Another process holding the file (a second copy of the game) may delay a write this long.
constexpr int kBusyTimeoutMilliseconds = 200;
// The log is folded into the file (a passive checkpoint, which syncs both) once it holds this many
// pages, about 16 MB: a board save adds a page or two, so that is thousands of saves apart, and
// pausing or quitting the game checkpoints long before in ordinary play.
constexpr int kCheckpointPages = 4000;
// What the checkpoint thread's connection may wait for the file (a second copy of the game).
constexpr int kCheckpointBusyMilliseconds = 1000;

// The file is opened with extended result codes, whose low byte is the primary code:
// SQLITE_CORRUPT_INDEX is 779, and 779 & 0xFF gives 11, SQLITE_CORRUPT.
bool IsDamage(int result) {
    const int primary = result & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// With SQLITE_STATIC SQLite keeps the pointer and makes no copy, so the text must stay alive until
// the statement has been stepped.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null pointer would bind SQL NULL, not the empty text.
    sqlite3_bind_text64(statement, index, text.data() != nullptr ? text.data() : "", text.size(),
                        SQLITE_STATIC, SQLITE_UTF8);
}

// Runs a pragma that answers one text row; the SQLite result code, the row's text in text.
int QueryText(sqlite3* db, const char* sql, std::string& text) {
    SqliteStatement statement;
    int result = statement.Prepare(db, sql);
    if (result != SQLITE_OK) return result;
    result = sqlite3_step(statement.Handle());
    // No row counts as success and leaves text as it was. In Configure that is still "ok" from the
    // integrity check, so a silent journal_mode fails the comparison with "wal".
    if (result != SQLITE_ROW) return result == SQLITE_DONE ? SQLITE_OK : result;
    const unsigned char* value = sqlite3_column_text(statement.Handle(), 0);
    text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    return SQLITE_OK;
}

constexpr const char* kReadOnlyFormat = "header declares a read-only format";

// The header's write version (byte 18) above 2 makes SQLite refuse every write. Our store is always
// written by this code, so such a header is damage, not a file meant to be read-only.
bool HeaderDeclaresReadOnlyFormat(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char header[20] = {};
    if (!in.read(header, sizeof header)) return false;
    return static_cast<unsigned char>(header[18]) > 2;
}

// A sound database made by something else is left as it is: empty, or holding our table.
bool IsOurs(sqlite3* db) {
    std::string objects;
    if (QueryText(db, "SELECT count(*) FROM sqlite_schema", objects) != SQLITE_OK) return false;
    if (objects == "0") return true;
    SqliteStatement probe;
    return probe.Prepare(db, kAllEntries) == SQLITE_OK;
}

// The file as a read-only "file:" address that tells SQLite nothing will change it, so it reads the
// file without the log's shared index, which a read-only folder cannot hold.
std::string ImmutableAddress(const std::filesystem::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string address = "file:";
    for (const unsigned char c : std::filesystem::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            address.push_back(static_cast<char>(c));
            continue;
        }
        address.push_back('%');
        address.push_back(kHex[c >> 4]);
        address.push_back(kHex[c & 0xF]);
    }
    return address + "?immutable=1";
}

bool FolderIsWritable(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    return access(folder.c_str(), W_OK) == 0;
}

bool HasNonEmptyCompanion(const std::filesystem::path& file, const char* suffix) {
    std::error_code error;
    std::filesystem::path companion = file;
    companion += suffix;
    const auto size = std::filesystem::file_size(companion, error);
    return !error && size > 0;
}

bool IsEmptyFile(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    return !error && size == 0;
}

// A passive checkpoint on a connection of its own: it folds what the log holds while the game's
// connection goes on writing, and syncs log and file as the game's own checkpoints do. The SQLite
// result code.
int CheckpointOnOwnConnection(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    int result = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (result == SQLITE_OK) {
        // Never the checkpoint and removal of the log that the last connection's close does.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(db, kCheckpointBusyMilliseconds);
        result = sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    }
    if (result == SQLITE_OK)
        result = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    sqlite3_close_v2(db);
    return result;
}

// What is wrong with whatever sits at the store's path before SQLite sees it; empty when nothing is.
std::string ProblemWithExistingFile(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) return {};
    // An empty file is a new store: SQLite writes its header with the first write, and a process
    // killed before that (or a disk that was full) leaves the file empty.
    if (!std::filesystem::is_regular_file(status)) return "not a regular file";
    return {};
}

}  // namespace

KeyValueStore::~KeyValueStore() {
    Close();
}

// True means the store is on disk. After false it normally still works, but in memory.
bool KeyValueStore::Open(const std::filesystem::path& file) {
    Close();
    _file = file;
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (error) return FallBackToMemory("folder cannot be created: " + error.message());

    std::string reason = ProblemWithExistingFile(file);
    if (!reason.empty() && !MoveAsideDamaged(reason))
        return FallBackToMemory("damaged file could not be moved aside");

    // Only the first Damaged result leads to a new file. A second one ends in memory, so a path
    // that keeps failing can't loop.
    OpenOutcome outcome = OpenFile(reason);
    if (outcome == OpenOutcome::Damaged) {
        CloseQuietly();
        if (!MoveAsideDamaged(reason)) return FallBackToMemory("damaged file could not be moved aside");
        outcome = OpenFile(reason);
    }
    if (outcome != OpenOutcome::Ready) return FallBackToMemory(reason);
    _persistent = true;
    return true;
}

KeyValueStore::OpenOutcome KeyValueStore::OpenFile(std::string& reason) {
    std::error_code error;
    // Asked before opening, since SQLITE_OPEN_CREATE may create the file. A failed open of an
    // existing file counts as damage; with no file there, the place can't be written.
    const bool existed = std::filesystem::exists(_file, error);
    // SQLITE_OPEN_NOMUTEX turns off SQLite's own locking of this connection, so only one thread at
    // a time may use the store.
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    const int result = sqlite3_open_v2(_file.c_str(), &_db, flags, nullptr);
    if (result != SQLITE_OK) {
        reason = std::string("cannot be opened: ") + sqlite3_errstr(result);
        CloseQuietly();
        return existed ? OpenOutcome::Damaged : OpenOutcome::Unwritable;
    }
    // Until the file is known to be sound, closing must not write the log back into it.
    sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // SQLite opens a file it may not write as read-only instead of failing, so this has to be
    // asked.
    if (sqlite3_db_readonly(_db, "main") == 1) {
        reason = "file is read-only";
        CloseQuietly();
        return OpenOutcome::Unwritable;
    }
    const OpenOutcome outcome = Configure(reason);
    if (outcome != OpenOutcome::Ready) {
        CloseQuietly();
        return outcome;
    }
    sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenOutcome::Ready;
}

// The integrity check runs before anything is written, so a damaged file is moved aside unchanged.
KeyValueStore::OpenOutcome KeyValueStore::Configure(std::string& reason) {
    const auto fail = [&](int result, std::string what) {
        reason = what + ": " + sqlite3_errstr(result);
        if (IsDamage(result)) return OpenOutcome::Damaged;
        // The log and its index cannot be made beside the file: say what the player can mend.
        if (!FolderIsWritable(_file)) reason = "folder is read-only";
        return OpenOutcome::Unwritable;
    };
    sqlite3_busy_timeout(_db, kBusyTimeoutMilliseconds);
    std::string answer;
    // The full check, not quick_check: only it sees rows out of key order, which read back as
    // duplicate keys. The store is small enough for it to cost little at start-up.
    int result = QueryText(_db, "PRAGMA integrity_check", answer);
    if (result != SQLITE_OK) return fail(result, "integrity check failed");
    if (answer != "ok") {
        reason = "integrity check failed: " + answer;
        return OpenOutcome::Damaged;
    }
    // SQLite learns from the header that a file is read-only only once it has read it.
    if (sqlite3_db_readonly(_db, "main") == 1) {
        if (HeaderDeclaresReadOnlyFormat(_file)) {
            reason = kReadOnlyFormat;
            return OpenOutcome::Damaged;
        }
        reason = "file is read-only";
        return OpenOutcome::Unwritable;
    }
    if (!IsOurs(_db)) {
        reason = "not a key-value store";
        return OpenOutcome::Damaged;
    }
    // A new file holds nothing yet: it becomes a store in write-ahead mode with its table without
    // a sync, where the switch from the rollback journal would sync journal, file and folder.
    const bool fresh = IsEmptyFile(_file);
    if (fresh) {
        result = sqlite3_exec(_db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
        if (result != SQLITE_OK) return fail(result, "cannot be configured");
    }
    result = QueryText(_db, "PRAGMA journal_mode = WAL", answer);
    if (result != SQLITE_OK) return fail(result, "write-ahead log unavailable");
    if (answer != "wal") {
        reason = "write-ahead log unavailable";
        return OpenOutcome::Unwritable;
    }
    if (fresh) {
        result = sqlite3_exec(_db, std::string(kSchema).c_str(), nullptr, nullptr, nullptr);
        if (result != SQLITE_OK) return fail(result, "table cannot be created");
    }
    result = sqlite3_exec(_db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (result != SQLITE_OK) return fail(result, "cannot be configured");
    sqlite3_wal_hook(_db, &KeyValueStore::OnLogGrown, this);
    if (!fresh) {
        result = sqlite3_exec(_db, std::string(kSchema).c_str(), nullptr, nullptr, nullptr);
        if (result != SQLITE_OK) return fail(result, "table cannot be created");
    }
    if (!PrepareStatements(reason)) return OpenOutcome::Damaged;
    return OpenOutcome::Ready;
}

bool KeyValueStore::PrepareStatements(std::string& reason) {
    struct Entry {
        SqliteStatement& statement;
        std::string_view sql;
    };
    const Entry entries[] = {{_upsert, kUpsert},       {_select, kSelect}, {_delete, kDelete},
                             {_deleteAll, kDeleteAll}, {_begin, kBegin},   {_commit, kCommit}};
    for (const Entry& entry : entries) {
        if (entry.statement.Prepare(_db, entry.sql) == SQLITE_OK) continue;
        reason = std::string("not a key-value store: ") + sqlite3_errmsg(_db);
        return false;
    }
    return true;
}

bool KeyValueStore::MoveAsideDamaged(const std::string& reason) {
    const std::optional<std::filesystem::path> aside = StoreQuarantine::MoveAside(_file);
    if (!aside) return false;
    Log::Error("Key-value store damaged (" + reason + "): " + _file.string() + " moved aside to " +
               aside->string() + "; starting with an empty store");
    return true;
}

bool KeyValueStore::FallBackToMemory(const std::string& reason) {
    CloseQuietly();
    OpenMemoryDatabase();
    std::string what = "entries are kept in memory for this run only";
    std::string problem;
    if (const std::optional<int> copied = CopyEntriesOfUnwritableFile(problem)) {
        what = "its " + std::to_string(*copied) +
               " entries are read, and changes are kept in memory for this run only";
    } else if (!problem.empty()) {
        what = "it cannot be read either (" + problem + "); " + what;
    }
    Log::Error("Key-value store cannot be written: " + _file.string() + " (" + reason + "); " + what);
    return false;
}

std::optional<int> KeyValueStore::CopyEntriesOfUnwritableFile(std::string& problem) {
    std::error_code error;
    if (!IsOpen() || _file.empty() || !std::filesystem::is_regular_file(_file, error)) return std::nullopt;
    // Without a log beside it the file holds everything: it is read as immutable, which needs no
    // shared index and makes no file. A log left by a killed run is read with it where SQLite can
    // (its index is there too); else only what the file itself holds can be read.
    const bool hasLog = HasNonEmptyCompanion(_file, "-wal");
    sqlite3* source = nullptr;
    std::string answer;
    int result = SQLITE_CANTOPEN;
    if (hasLog) {
        result = sqlite3_open_v2(_file.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        if (result == SQLITE_OK) result = QueryText(source, "PRAGMA integrity_check", answer);
    }
    const bool withoutLog = hasLog && result != SQLITE_OK && !IsDamage(result);
    if (!hasLog || withoutLog) {
        sqlite3_close_v2(source);
        source = nullptr;
        result = sqlite3_open_v2(ImmutableAddress(_file).c_str(), &source,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
        if (result == SQLITE_OK) result = QueryText(source, "PRAGMA integrity_check", answer);
    }
    std::optional<int> copied;
    SqliteStatement all;
    if (result != SQLITE_OK) {
        problem = sqlite3_errstr(result);
    } else if (answer != "ok") {
        problem = "integrity check failed: " + answer;
    } else if (!IsOurs(source)) {
        problem = "not a key-value store";
    } else if (all.Prepare(source, kAllEntries) != SQLITE_OK) {
        copied = 0;  // a store that never had an entry
    } else {
        copied = 0;
        while ((result = sqlite3_step(all.Handle())) == SQLITE_ROW) {
            SqliteStatement::Use use(_upsert);
            for (int column = 0; column < 3; ++column)
                sqlite3_bind_value(_upsert.Handle(), column + 1, sqlite3_column_value(all.Handle(), column));
            if (sqlite3_step(_upsert.Handle()) == SQLITE_DONE) ++*copied;
        }
        if (result != SQLITE_DONE) problem = std::string("read stopped: ") + sqlite3_errstr(result);
    }
    all.Finalize();
    sqlite3_close_v2(source);
    if (copied && withoutLog) problem = "the changes in its write-ahead log cannot be read";
    if (copied && !problem.empty()) {
        Log::Warning("Key-value store: " + _file.string() + ": " + problem + "; " + std::to_string(*copied) +
                     " entries read");
        problem.clear();
    }
    return copied;
}

void KeyValueStore::OpenInMemory() {
    Close();
    _file.clear();
    OpenMemoryDatabase();
}

// Uses the same table and statements as on disk, so the other methods need no separate path.
void KeyValueStore::OpenMemoryDatabase() {
    _persistent = false;
    std::string reason;
    const int result =
        sqlite3_open_v2(":memory:", &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (result == SQLITE_OK &&
        sqlite3_exec(_db, std::string(kSchema).c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
        PrepareStatements(reason))
        return;
    Log::Error("Key-value store cannot start in memory; nothing will be stored");
    CloseQuietly();
}

void KeyValueStore::Close() {
    // What a batch wrote is kept, as it would have been at the batch's end; and all that was
    // written is synced to the device, after every save of the game's leaving.
    Save();
    if (_inTransaction) CommitTransaction();
    _batching = false;
    CloseQuietly();
    _persistent = false;
}

int KeyValueStore::OnLogGrown(void* self, sqlite3*, const char*, int pages) {
    if (pages >= kCheckpointPages) static_cast<KeyValueStore*>(self)->StartBackgroundCheckpoint();
    return SQLITE_OK;
}

void KeyValueStore::StartBackgroundCheckpoint() {
#ifdef __EMSCRIPTEN__
    // The browser page has one thread, and its store's exclusive lock admits no second connection:
    // the frame pays for the checkpoint.
    sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return;
#endif
    if (_checkpointing.load(std::memory_order_acquire)) return;
    FinishBackgroundCheckpoint();
    _checkpointing.store(true, std::memory_order_release);
    try {
        _checkpointer = std::thread([this, file = _file] {
            _checkpointResult.store(CheckpointOnOwnConnection(file), std::memory_order_relaxed);
            _checkpointing.store(false, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        // No thread to be had: the frame pays for the checkpoint rather than the log growing on.
        _checkpointing.store(false, std::memory_order_release);
        sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
}

void KeyValueStore::FinishBackgroundCheckpoint() {
    if (!_checkpointer.joinable()) return;
    _checkpointer.join();
    const int result = _checkpointResult.exchange(SQLITE_OK);
    // Busy: a second copy of the game held the file; a later checkpoint folds the log.
    if (result == SQLITE_OK || (result & 0xFF) == SQLITE_BUSY) return;
    Log::Error("Key-value store checkpoint failed: " + _file.string() + " (" + sqlite3_errstr(result) +
               "); the log is folded at the next one");
}

void KeyValueStore::CloseQuietly() {
    FinishBackgroundCheckpoint();
    for (SqliteStatement* statement : {&_upsert, &_select, &_delete, &_deleteAll, &_begin, &_commit})
        statement->Finalize();
    // Closing with a transaction open rolls it back.
    sqlite3_close_v2(_db);
    _db = nullptr;
    _inTransaction = false;
}

void KeyValueStore::BeginBatch() {
    _batching = true;
}

bool KeyValueStore::CommitBatch() {
    _batching = false;
    return !_inTransaction || CommitTransaction();
}

bool KeyValueStore::JoinBatch() {
    int result = SQLITE_OK;
    {
        SqliteStatement::Use use(_begin);
        result = sqlite3_step(_begin.Handle());
    }
    if (result != SQLITE_DONE) {
        ReportFailure(result, "write");
        return false;
    }
    _inTransaction = true;
    return true;
}

bool KeyValueStore::CommitTransaction() {
    _inTransaction = false;
    int result = SQLITE_OK;
    {
        SqliteStatement::Use use(_commit);
        result = sqlite3_step(_commit.Handle());
    }
    if (result == SQLITE_DONE) return true;
    // A commit that could not finish (the file held by another process past the wait, a full disk)
    // is rolled back, so later writes do not pile onto a transaction that never ends.
    if (sqlite3_get_autocommit(_db) == 0) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    ReportFailure(result, "commit");
    return false;
}

template <typename Bind>
void KeyValueStore::Write(std::string_view key, Kind kind, Bind bindValue) {
    if (!IsOpen()) {
        ReportNotOpen();
        return;
    }
    // A write that finds the file damaged goes to the store that replaces it, so it is not lost.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (_batching && !_inTransaction && !JoinBatch() && !IsOpen()) return;
        int result = SQLITE_OK;
        {
            SqliteStatement::Use use(_upsert);
            sqlite3_stmt* statement = _upsert.Handle();
            BindText(statement, 1, key);
            sqlite3_bind_int(statement, 2, static_cast<int>(kind));
            bindValue(statement, 3);
            result = sqlite3_step(statement);
        }
        if (result == SQLITE_DONE) {
            Observe(key);
            return;
        }
        if (!ReportFailure(result, "write")) return;
    }
}

// True means the key has a row, whatever its kind; extract runs only if the kind matches or none
// was asked for. Getters set their default first, so a missing key, another kind or a failure
// leaves it in place. Column data belongs to the statement, so extract has to copy it.
template <typename Extract>
bool KeyValueStore::Read(std::string_view key, std::optional<Kind> kind, Extract extract) {
    if (!IsOpen()) {
        ReportNotOpen();
        return false;
    }
    int result = SQLITE_OK;
    {
        SqliteStatement::Use use(_select);
        sqlite3_stmt* statement = _select.Handle();
        BindText(statement, 1, key);
        result = sqlite3_step(statement);
        if (result == SQLITE_ROW && (!kind || sqlite3_column_int(statement, 0) == static_cast<int>(*kind)))
            extract(statement);
    }
    if (result == SQLITE_ROW) return true;
    if (result != SQLITE_DONE) ReportFailure(result, "read");
    return false;
}

// Gives one line per entry, with the kind as its number, sorted by key so equal contents give
// equal text. After a failure partway, the rows read so far are returned.
std::string KeyValueStore::DescribeEntries() {
    if (!IsOpen()) {
        ReportNotOpen();
        return {};
    }
    SqliteStatement all;
    if (all.Prepare(_db, "SELECT key, kind, value FROM entries ORDER BY key") != SQLITE_OK) return {};
    std::string out;
    int result = SQLITE_OK;
    while ((result = sqlite3_step(all.Handle())) == SQLITE_ROW) {
        auto text = [&](int column) {
            const unsigned char* t = sqlite3_column_text(all.Handle(), column);
            return t ? std::string(reinterpret_cast<const char*>(t),
                                   static_cast<size_t>(sqlite3_column_bytes(all.Handle(), column)))
                     : std::string();
        };
        out += text(0) + " " + text(1) + " " + text(2) + "\n";
    }
    if (result != SQLITE_DONE) ReportFailure(result, "read");
    return out;
}

void KeyValueStore::Execute(SqliteStatement& statement, std::string_view key, const char* action) {
    if (!IsOpen()) {
        ReportNotOpen();
        return;
    }
    if (_batching && !_inTransaction && !JoinBatch() && !IsOpen()) return;
    int result = SQLITE_OK;
    {
        SqliteStatement::Use use(statement);
        if (sqlite3_bind_parameter_count(statement.Handle()) > 0) BindText(statement.Handle(), 1, key);
        result = sqlite3_step(statement.Handle());
    }
    if (result == SQLITE_DONE) {
        Observe(key);
        return;
    }
    ReportFailure(result, action);
}

// SQLITE_READONLY can also come from file permissions, so it counts as damage only when the header
// explains it.
bool KeyValueStore::IsDamageOfFile(int result) const {
    if (IsDamage(result)) return true;
    return (result & 0xFF) == SQLITE_READONLY && HeaderDeclaresReadOnlyFormat(_file);
}

bool KeyValueStore::ReportFailure(int result, const char* action) {
    std::string detail = sqlite3_errmsg(_db);
    if (!_persistent || !IsDamageOfFile(result)) {
        // Some failures (a full disk) roll the whole transaction back: the batch's writes before
        // this one are gone too.
        if (_inTransaction && sqlite3_get_autocommit(_db) != 0) {
            _inTransaction = false;
            detail += "; the frame's earlier writes are rolled back";
        }
        Log::Error(std::string("Key-value store ") + action + " failed: " + _file.string() + " (" + detail +
                   ")");
        return false;
    }
    if (!IsDamage(result)) detail = kReadOnlyFormat;
    // Damage found while running: the same treatment as at open, so later writes are kept again.
    sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    CloseQuietly();
    _persistent = false;
    std::string reason = std::string(action) + " failed: " + detail;
    if (!MoveAsideDamaged(reason)) {
        FallBackToMemory("damaged file could not be moved aside");
        return IsOpen();
    }
    if (OpenFile(reason) != OpenOutcome::Ready) {
        FallBackToMemory(reason);
        return IsOpen();
    }
    _persistent = true;
    return true;
}

void KeyValueStore::ReportNotOpen() const {
    Log::Error("Key-value store used before it was opened");
}

void KeyValueStore::SetInt(std::string_view key, int32_t value) {
    Write(key, Kind::Int,
          [value](sqlite3_stmt* statement, int index) { sqlite3_bind_int(statement, index, value); });
}

int32_t KeyValueStore::GetInt(std::string_view key, int32_t defaultValue) {
    int32_t value = defaultValue;
    Read(key, Kind::Int, [&](sqlite3_stmt* statement) { value = sqlite3_column_int(statement, 1); });
    return value;
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    Write(key, Kind::Float, [value](sqlite3_stmt* statement, int index) {
        // SQLite turns a NaN into NULL; keep it as text instead.
        if (std::isnan(value)) {
            BindText(statement, index, kNotANumber);
            return;
        }
        // A double holds every float value exactly, so GetFloat returns the same float that was
        // stored.
        sqlite3_bind_double(statement, index, static_cast<double>(value));
    });
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) {
    float value = defaultValue;
    Read(key, Kind::Float, [&](sqlite3_stmt* statement) {
        // Float rows hold text only for NaN, so the storage class is enough to recognise it.
        const bool isNaN = sqlite3_column_type(statement, 1) == SQLITE_TEXT;
        value = isNaN ? std::numeric_limits<float>::quiet_NaN()
                      : static_cast<float>(sqlite3_column_double(statement, 1));
    });
    return value;
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Write(key, Kind::String,
          [value](sqlite3_stmt* statement, int index) { BindText(statement, index, value); });
}

namespace {
// The length is asked after the data, as SQLite requires for the two to match. Using it keeps NUL
// bytes inside the text, and an empty value may come back as a null pointer.
void AssignText(sqlite3_stmt* statement, std::string& value) {
    const auto* text = static_cast<const char*>(sqlite3_column_blob(statement, 1));
    value.assign(text != nullptr ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, 1)));
}
}  // namespace

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) {
    std::string value(defaultValue);
    Read(key, Kind::String, [&](sqlite3_stmt* statement) { AssignText(statement, value); });
    return value;
}

bool KeyValueStore::ReadString(std::string_view key, std::string& value) {
    // Cleared first, so a failed read leaves no old text. The result tells a stored empty string
    // from a missing key.
    value.clear();
    return Read(key, Kind::String, [&](sqlite3_stmt* statement) { AssignText(statement, value); });
}

bool KeyValueStore::HasKey(std::string_view key) {
    return Read(key, std::nullopt, [](sqlite3_stmt*) {});
}

void KeyValueStore::DeleteKey(std::string_view key) {
    Execute(_delete, key, "delete");
}

void KeyValueStore::DeleteAll() {
    Execute(_deleteAll, {}, "delete");
}

void KeyValueStore::Save() {
    if (!IsOpen() || !_persistent) return;
    // A checkpoint cannot run inside our own transaction; the batch goes on in a new one.
    if (_inTransaction) CommitTransaction();
    // Nor beside the checkpoint thread's.
    FinishBackgroundCheckpoint();
    const int result = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (result != SQLITE_OK) ReportFailure(result, "save");
}

}  // namespace engine
