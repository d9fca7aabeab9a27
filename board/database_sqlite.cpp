// SQLite: one file in write-ahead-log mode, so readers never wait for the
// writer; the writers of this process take turns on one lock, and other
// processes (tobble-board hide, forget) wait on SQLite's busy timeout.
#include <sqlite3.h>

#include "board/database.h"
#include "board/schema.h"

namespace {

// One SQLite connection, used by one thread at a time because it is opened with NOMUTEX. The
// writer mutex is shared with the other connections of the same database object.
class SqliteConnection : public Connection {
  public:
    SqliteConnection(const std::string& file, std::mutex& writers) : writeLock(writers) {
        if (sqlite3_open_v2(file.c_str(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            // A failed open still leaves a handle that carries the message and has to be closed;
            // it is null only when memory ran out, and closing null does nothing.
            const std::string why = db ? sqlite3_errmsg(db) : "out of memory";
            sqlite3_close(db);
            throw DatabaseError("cannot open " + file + ": " + why);
        }
        // Set before the first statement, so that even the switch to WAL waits up to ten seconds
        // for another process.
        sqlite3_busy_timeout(db, 10000);
        Script("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
    }
    ~SqliteConnection() override { sqlite3_close(db); }

    // Takes no writer lock itself: Begin and the SqliteDatabase constructor hold it around their
    // calls.
    void Script(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string why = error ? error : sqlite3_errmsg(db);
            sqlite3_free(error);
            throw DatabaseError(why);
        }
    }

    Result Run(const std::string& sql, const std::vector<Value>& params) override {
        // A statement that writes outside a transaction takes the lock for itself.
        std::unique_lock<std::mutex> hold(writeLock, std::defer_lock);
        // Judged by the first word, in capitals and with nothing before it. Anything else counts
        // as a write and waits its turn, so a WITH statement must only read.
        const bool reads = sql.rfind("SELECT", 0) == 0 || sql.rfind("WITH", 0) == 0;
        const bool ends = sql == "COMMIT" || sql == "ROLLBACK";
        // Inside a transaction this thread already holds the mutex from Begin, and locking it
        // twice would be undefined.
        if (!reads && !inTransaction && !ends) hold.lock();
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement,
                               nullptr) != SQLITE_OK)
            throw DatabaseError(std::string(sqlite3_errmsg(db)) + " in: " + sql);
        for (size_t i = 0; i < params.size(); ++i) {
            // SQLite treats $1 as a name and numbers parameters by first appearance: in "a = $2
            // AND b = $1", $2 has index 1. Looking up the name keeps params[0] tied to $1.
            const int at =
                sqlite3_bind_parameter_index(statement, ("$" + std::to_string(i + 1)).c_str());
            // The statement does not mention this parameter.
            if (at == 0) continue;
            const Value& v = params[i];
            if (const int64_t* n = std::get_if<int64_t>(&v)) {
                sqlite3_bind_int64(statement, at, *n);
            } else if (const std::string* s = std::get_if<std::string>(&v)) {
                sqlite3_bind_text(statement, at, s->data(), static_cast<int>(s->size()),
                                  SQLITE_TRANSIENT);
            } else if (const Blob* b = std::get_if<Blob>(&v)) {
                sqlite3_bind_blob(statement, at, b->bytes.data(), static_cast<int>(b->bytes.size()),
                                  SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_null(statement, at);
            }
        }
        Result result;
        int step;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            Row row;
            const int columns = sqlite3_column_count(statement);
            for (int c = 0; c < columns; ++c) {
                // SQLite types each value rather than the column, so this is asked for every row.
                // Floating-point values fall to the default and come back as text.
                switch (sqlite3_column_type(statement, c)) {
                    case SQLITE_INTEGER:
                        row.emplace_back(static_cast<int64_t>(sqlite3_column_int64(statement, c)));
                        break;
                    case SQLITE_BLOB: {
                        const auto* at =
                            static_cast<const unsigned char*>(sqlite3_column_blob(statement, c));
                        row.emplace_back(Blob{{at, at + sqlite3_column_bytes(statement, c)}});
                        break;
                    }
                    case SQLITE_NULL:
                        row.emplace_back(nullptr);
                        break;
                    default:
                        row.emplace_back(std::string(
                            reinterpret_cast<const char*>(sqlite3_column_text(statement, c)),
                            sqlite3_column_bytes(statement, c)));
                }
            }
            result.rows.push_back(std::move(row));
        }
        // Taken before finalizing, and thrown only after it, so the statement is released on both
        // paths.
        const std::string why = step == SQLITE_DONE ? "" : sqlite3_errmsg(db);
        sqlite3_finalize(statement);
        if (!why.empty()) throw DatabaseError(why + " in: " + sql);
        // SQLite keeps the count of the last INSERT, UPDATE or DELETE, so after a SELECT this
        // number says nothing about it.
        result.changed = sqlite3_changes(db);
        // Reached only when the statement succeeded. After a failed COMMIT the mutex stays held,
        // and the ROLLBACK from Transaction's destructor runs under it and releases it here.
        if (ends && inTransaction) {
            inTransaction = false;
            writeLock.unlock();
        }
        return result;
    }

    // Queues on the mutex first, so writers of this process do not spend the busy timeout on each
    // other. The mutex must be unlocked by the thread that locked it, so a transaction has to
    // begin and end on one thread.
    void Begin() override {
        writeLock.lock();
        try {
            Script("BEGIN IMMEDIATE");
        } catch (...) {
            // When Begin throws, Transaction's constructor fails and its destructor never runs, so
            // nothing else would unlock this.
            writeLock.unlock();
            throw;
        }
        inTransaction = true;
    }

  private:
    sqlite3* db = nullptr;
    std::mutex& writeLock;
    bool inTransaction = false;
};

class SqliteDatabase : public Database {
  public:
    explicit SqliteDatabase(std::string f) : file(std::move(f)) {
        SqliteConnection first(file, writers);
        // Needed because Script does not lock; it keeps other writers of this object out while the
        // tables are made.
        std::lock_guard<std::mutex> hold(writers);
        first.Script(BoardSchema("BLOB").c_str());
    }
    const char* ClaimLock() const override { return ""; }
    const char* Engine() const override { return "sqlite"; }

  protected:
    std::unique_ptr<Connection> Connect() override {
        return std::make_unique<SqliteConnection>(file, writers);
    }

  private:
    std::string file;
    // Handed by reference to every connection made here, which is what makes them take turns.
    std::mutex writers;
};
}  // namespace

std::unique_ptr<Database> OpenSqlite(const std::string& file) {
    return std::make_unique<SqliteDatabase>(file);
}
