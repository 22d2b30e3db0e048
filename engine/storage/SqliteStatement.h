#pragma once
// One prepared SQLite statement, finalized when it goes away; a Use resets it after each run so the
// cached statement can be run again with new bindings.
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStatement {
public:
    SqliteStatement() = default;
    ~SqliteStatement() { Finalize(); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Returns the SQLite result code.
    int Prepare(sqlite3* db, std::string_view sql);
    void Finalize();
    sqlite3_stmt* Handle() const { return _statement; }

    // Resets the statement and clears its bindings at the end of a scope.
    class Use {
    public:
        explicit Use(SqliteStatement& statement) : _statement(statement.Handle()) {}
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        sqlite3_stmt* _statement;
    };

private:
    sqlite3_stmt* _statement = nullptr;
};

}  // namespace engine
