#pragma once
// The one seam between the board's queries and its two engines: SQLite in a
// file (database_sqlite.cpp) and PostgreSQL through libpq
// (database_postgres.cpp). The queries themselves are the same text on both
// (parameters written $1, $2, ...); each engine makes its own tables.
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

struct Blob {
    std::vector<unsigned char> bytes;
};
using Value = std::variant<std::nullptr_t, int64_t, std::string, Blob>;
using Row = std::vector<Value>;

struct Result {
    std::vector<Row> rows;
    int64_t changed = 0;  // rows an INSERT, UPDATE or DELETE touched
};

struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

int64_t AsInt(const Value& v);       // 0 for NULL
std::string AsText(const Value& v);  // "" for NULL

class Connection {
  public:
    virtual ~Connection() = default;
    // One statement; throws DatabaseError.
    virtual Result Run(const std::string& sql, const std::vector<Value>& params = {}) = 0;
    // A transaction that writes: SQLite takes its write lock at once, so two
    // writers never deadlock on an upgrade.
    virtual void Begin() = 0;
    // False once the engine has lost the connection: the pool drops it.
    virtual bool Healthy() const { return true; }
    void Commit() { Run("COMMIT"); }
    void Rollback() { Run("ROLLBACK"); }
};

// Rolled back unless committed.
class Transaction {
  public:
    explicit Transaction(Connection& c) : connection(c) { connection.Begin(); }
    ~Transaction();
    void Commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

  private:
    Connection& connection;
    bool done = false;
};

class Database {
  public:
    virtual ~Database() = default;
    // A connection of the pool for one task, given back when the handle goes.
    class Handle {
      public:
        Handle(Database& d, std::unique_ptr<Connection> c) : db(d), connection(std::move(c)) {}
        ~Handle();
        Handle(Handle&&) = default;
        Connection* operator->() { return connection.get(); }
        Connection& operator*() { return *connection; }

      private:
        Database& db;
        std::unique_ptr<Connection> connection;
    };
    Handle Take();
    // What a queue claim adds to its inner SELECT: PostgreSQL's row lock that
    // lets other workers pass by; SQLite has one writer at a time anyway.
    virtual const char* ClaimLock() const = 0;
    virtual const char* Engine() const = 0;

  protected:
    virtual std::unique_ptr<Connection> Connect() = 0;

  private:
    std::mutex lock;
    std::vector<std::unique_ptr<Connection>> idle;
};

// "postgresql://..." or "postgres://..." (a libpq connection URI), else an
// SQLite file name. Makes the tables on first use.
std::unique_ptr<Database> OpenDatabase(const std::string& where);
std::unique_ptr<Database> OpenSqlite(const std::string& file);
std::unique_ptr<Database> OpenPostgres(const std::string& uri);
