// PostgreSQL through libpq: parameters go as text (bytes as binary), results
// come back binary so numbers and bytes need no parsing of their text. The
// tables are made under an advisory lock, as a server and its workers may
// start together.
#include <libpq-fe.h>

#include <cstring>

#include "board/database.h"
#include "board/schema.h"

namespace {

// PostgreSQL's type numbers (pg_type.oid) of what the queries give back.
enum : Oid { BoolOid = 16, ByteaOid = 17, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23 };

// Joins the bytes, highest first, then copies the sign bit upward. The two bytes FF FE make 65534;
// bit 15 is set, so the bits above are filled and the result is -2. Eight bytes skip that step, as
// shifting a 64-bit value by 64 is undefined. A one-byte boolean comes out as 0 or 1.
int64_t BigEndian(const char* at, int size) {
    uint64_t v = 0;
    for (int i = 0; i < size; ++i) v = v << 8 | static_cast<unsigned char>(at[i]);
    if (size < 8 && (v >> (8 * size - 1) & 1)) v |= ~uint64_t{0} << (8 * size);
    return static_cast<int64_t>(v);
}

class PostgresConnection : public Connection {
  public:
    explicit PostgresConnection(const std::string& uri) : pg(PQconnectdb(uri.c_str())) {
        if (PQstatus(pg) != CONNECTION_OK) {
            // The message lives inside the connection, so it is copied before PQfinish frees it.
            // The destructor does not run when a constructor throws, which is why the connection
            // is closed here.
            const std::string why = PQerrorMessage(pg);
            PQfinish(pg);
            throw DatabaseError("cannot connect to PostgreSQL: " + why);
        }
    }
    ~PostgresConnection() override { PQfinish(pg); }

    bool Healthy() const override { return PQstatus(pg) == CONNECTION_OK; }

    // PQexec accepts several statements in one string, which PQexecParams in Run does not; the
    // schema needs that. Rows are discarded.
    void Script(const char* sql) {
        PGresult* r = PQexec(pg, sql);
        const bool ok =
            PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        PQclear(r);
        if (!ok) throw DatabaseError(PQerrorMessage(pg));
    }

    Result Run(const std::string& sql, const std::vector<Value>& params) override {
        // texts owns the converted strings while values points into them. Both get their full size
        // up front, since growing texts later could move the strings and leave those pointers
        // dangling.
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size());
        std::vector<int> lengths(params.size()), formats(params.size());
        for (size_t i = 0; i < params.size(); ++i) {
            const Value& v = params[i];
            if (const int64_t* n = std::get_if<int64_t>(&v)) {
                texts[i] = std::to_string(*n);
            } else if (const std::string* s = std::get_if<std::string>(&v)) {
                texts[i] = *s;
            } else if (const Blob* b = std::get_if<Blob>(&v)) {
                values[i] = reinterpret_cast<const char*>(b->bytes.data());
                lengths[i] = static_cast<int>(b->bytes.size());
                formats[i] = 1;
                continue;
            } else {
                // The pointer in values stays null, which libpq sends as NULL.
                continue;  // NULL
            }
            values[i] = texts[i].c_str();
            lengths[i] = static_cast<int>(texts[i].size());
        }
        // With no parameter types given, the server infers each from the statement. The final 1
        // asks for every result column in binary, which the switch below relies on.
        PGresult* r = PQexecParams(pg, sql.c_str(), static_cast<int>(params.size()), nullptr,
                                   values.data(), lengths.data(), formats.data(), 1);
        const ExecStatusType status = PQresultStatus(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            // Copied before PQclear, which frees the message along with the result.
            const std::string why = PQresultErrorMessage(r);
            PQclear(r);
            throw DatabaseError(why + " in: " + sql);
        }
        Result result;
        // Empty for commands that report no row count, which then gives 0.
        const char* changed = PQcmdTuples(r);
        result.changed = changed && *changed ? std::strtoll(changed, nullptr, 10) : 0;
        for (int row = 0; row < PQntuples(r); ++row) {
            Row out;
            for (int c = 0; c < PQnfields(r); ++c) {
                if (PQgetisnull(r, row, c)) {
                    out.emplace_back(nullptr);
                    continue;
                }
                const char* at = PQgetvalue(r, row, c);
                const int size = PQgetlength(r, row, c);
                switch (PQftype(r, c)) {
                    case BoolOid:
                    case Int2Oid:
                    case Int4Oid:
                    case Int8Oid:
                        // The length sent by the server picks the width: 1, 2, 4 or 8 bytes.
                        out.emplace_back(BigEndian(at, size));
                        break;
                    case ByteaOid:
                        out.emplace_back(Blob{{reinterpret_cast<const unsigned char*>(at),
                                               reinterpret_cast<const unsigned char*>(at) + size}});
                        break;
                    default:
                        // The binary form of a text column is the text itself. Other types arrive
                        // here as their raw wire bytes, so a query that wants a number must yield
                        // one of the integer types above.
                        out.emplace_back(std::string(at, size));
                }
            }
            result.rows.push_back(std::move(out));
        }
        PQclear(r);
        return result;
    }

    void Begin() override { Script("BEGIN"); }

  private:
    PGconn* pg;
};

class PostgresDatabase : public Database {
  public:
    // Runs the schema script at every start, on a connection of its own that closes afterwards and
    // never joins the pool. A failure on the way throws, and closing the connection abandons the
    // transaction.
    explicit PostgresDatabase(std::string u) : uri(std::move(u)) {
        PostgresConnection first(uri);
        first.Script("SET client_min_messages = warning");
        first.Begin();
        // Held until the commit below. A second process starting now waits here and then runs the
        // same script, so the script must accept tables that already exist.
        first.Script("SELECT pg_advisory_xact_lock(7406)");
        first.Script(BoardSchema("BYTEA").c_str());
        first.Commit();
    }
    const char* ClaimLock() const override { return "FOR UPDATE SKIP LOCKED"; }
    const char* Engine() const override { return "postgresql"; }

  protected:
    std::unique_ptr<Connection> Connect() override {
        return std::make_unique<PostgresConnection>(uri);
    }

  private:
    std::string uri;
};
}  // namespace

std::unique_ptr<Database> OpenPostgres(const std::string& uri) {
    return std::make_unique<PostgresDatabase>(uri);
}
