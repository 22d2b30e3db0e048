/*
 * Owns one prepared statement: Prepare drops the earlier handle first, so it can run again for
 * another connection, and Use readies the statement for its next run.
 */
#include "engine/storage/SqliteStatement.h"

#include <sqlite3.h>

namespace engine {

int SqliteStatement::Prepare(sqlite3* db, std::string_view sql) {
    Finalize();
    return sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                              &_statement, nullptr);
}

void SqliteStatement::Finalize() {
    // SQLite ignores a null handle here, so finalizing twice does no harm.
    sqlite3_finalize(_statement);
    _statement = nullptr;
}

SqliteStatement::Use::~Use() {
    sqlite3_reset(_statement);
    sqlite3_clear_bindings(_statement);
}

}  // namespace engine
