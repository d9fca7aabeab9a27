/*
 * Pools connections and ends transactions alike for both engines. Take hands out an idle
 * connection or opens one, and its handle puts it back if still healthy; a Transaction left
 * uncommitted rolls back as it goes.
 */
#include "board/database.h"

int64_t AsInt(const Value& v) {
    if (const int64_t* i = std::get_if<int64_t>(&v)) return *i;
    // Throws when the text does not begin with a number.
    if (const std::string* s = std::get_if<std::string>(&v)) return std::stoll(*s);
    return 0;
}

std::string AsText(const Value& v) {
    if (const std::string* s = std::get_if<std::string>(&v)) return *s;
    if (const int64_t* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    return "";
}

Transaction::~Transaction() {
    if (done) return;
    try {
        connection.Rollback();
    } catch (const DatabaseError&) {
        // The connection is gone with its transaction.
    }
}

void Transaction::Commit() {
    connection.Commit();
    // Set only after COMMIT succeeds, so a failed one still gets its rollback.
    done = true;
}

Database::Handle::~Handle() {
    // A handle that was moved from holds no connection.
    if (!connection || !connection->Healthy()) return;
    std::lock_guard<std::mutex> hold(db.lock);
    db.idle.push_back(std::move(connection));
}

Database::Handle Database::Take() {
    {
        std::lock_guard<std::mutex> hold(lock);
        if (!idle.empty()) {
            std::unique_ptr<Connection> c = std::move(idle.back());
            idle.pop_back();
            return Handle(*this, std::move(c));
        }
    }
    // Connects outside the lock, so a slow connect holds up no other taker.
    return Handle(*this, Connect());
}

std::unique_ptr<Database> OpenDatabase(const std::string& where) {
    if (where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0)
        return OpenPostgres(where);
    return OpenSqlite(where);
}
