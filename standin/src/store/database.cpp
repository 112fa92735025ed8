// SQLite connections opened in WAL mode with a busy timeout, and statements that throw on every
// failure.
#include "store/database.hpp"

#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <unordered_map>

namespace veyrak::standin {

namespace {

// How long a connection waits on a locked database before a statement fails with SQLITE_BUSY.
constexpr int kBusyTimeoutMs = 5000;

// Throws with SQLite's message for the connection's latest error; because it is noreturn, step can
// end after it without a return.
[[noreturn]] void fail(sqlite3* connection, std::string_view what) {
    throw DatabaseError(std::string(what) + ": " + sqlite3_errmsg(connection));
}

// A process-wide counter starting at 1; the atomic fetch_add gives every Database a distinct
// generation, even when Databases are built on different threads.
std::atomic<std::uint64_t> next_generation{1};

}  // namespace

Statement::Statement(sqlite3* connection, std::string_view sql) : connection_(connection) {
    if (sqlite3_prepare_v2(connection, sql.data(), static_cast<int>(sql.size()), &statement_,
                           nullptr) != SQLITE_OK) {
        fail(connection, "prepare");
    }
}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

Statement& Statement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes now, so a temporary such as a dump() result may
    // be destroyed before the statement runs.
    if (sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
        fail(connection_, "bind");
    }
    return *this;
}

Statement& Statement::bind(int index, std::int64_t number) {
    if (sqlite3_bind_int64(statement_, index, number) != SQLITE_OK) fail(connection_, "bind");
    return *this;
}

Statement& Statement::bind(int index, std::nullopt_t) {
    if (sqlite3_bind_null(statement_, index) != SQLITE_OK) fail(connection_, "bind");
    return *this;
}

Statement& Statement::bind(int index, const std::optional<std::string>& text) {
    return text ? bind(index, std::string_view(*text)) : bind(index, std::nullopt);
}

Statement& Statement::bind_real(int index, double number) {
    if (sqlite3_bind_double(statement_, index, number) != SQLITE_OK) fail(connection_, "bind");
    return *this;
}

bool Statement::step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    // Any result other than a row or done throws, for example SQLITE_BUSY after the timeout or a
    // constraint failure.
    fail(connection_, "step");
}

void Statement::run() {
    // Steps until done and discards any rows, so the statement has fully executed before changes()
    // is read.
    while (step()) {
    }
}

std::string Statement::text(int column) const {
    const auto* data = sqlite3_column_text(statement_, column);
    // The length is read after the text pointer, so it counts the converted text; SQL NULL gives a
    // null pointer and therefore an empty string.
    const int size = sqlite3_column_bytes(statement_, column);
    return data ? std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(size))
                : std::string();
}

std::optional<std::string> Statement::optional_text(int column) const {
    if (is_null(column)) return std::nullopt;
    return text(column);
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double Statement::real(int column) const {
    return sqlite3_column_double(statement_, column);
}

bool Statement::is_null(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

Connection::Connection(const std::filesystem::path& file) {
    // NOMUTEX drops SQLite's per-connection locking, which fits because each connection stays on
    // one thread.
    if (sqlite3_open_v2(file.c_str(), &handle_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails, and that handle must be closed;
        // a null handle means allocation failed.
        const std::string message = handle_ ? sqlite3_errmsg(handle_) : "out of memory";
        sqlite3_close(handle_);
        throw DatabaseError("cannot open " + file.string() + ": " + message);
    }
    sqlite3_busy_timeout(handle_, kBusyTimeoutMs);
    // foreign_keys is a per-connection setting, so every new connection turns it on again.
    execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
}

Connection::~Connection() {
    sqlite3_close(handle_);
}

void Connection::execute(std::string_view sql) {
    // sqlite3_exec needs a NUL-terminated string, which a string_view does not promise.
    const std::string text(sql);
    char* message = nullptr;
    if (sqlite3_exec(handle_, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string error = message ? message : "unknown error";
        sqlite3_free(message);
        throw DatabaseError("execute: " + error);
    }
}

int Connection::changes() const {
    return sqlite3_changes(handle_);
}

namespace {

std::string savepoint_name(int level) {
    return "nested_" + std::to_string(level);
}

}  // namespace

// level_ is the depth before this level opens: the outermost gets 0 and BEGIN IMMEDIATE, and one
// nested inside it gets 1 and SAVEPOINT nested_1.
Transaction::Transaction(Connection& db) : db_(db), level_(db.open_transactions_) {
    db_.execute(level_ == 0 ? std::string("BEGIN IMMEDIATE")
                            : "SAVEPOINT " + savepoint_name(level_));
    ++db_.open_transactions_;
}

void Transaction::commit() {
    db_.execute(level_ == 0 ? std::string("COMMIT") : "RELEASE " + savepoint_name(level_));
    finished_ = true;
    // The depth drops only after COMMIT or RELEASE succeeds; if either throws, finished_ stays
    // false and the destructor rolls back.
    --db_.open_transactions_;
}

Transaction::~Transaction() {
    if (finished_) return;
    --db_.open_transactions_;
    try {
        if (level_ == 0) {
            db_.execute("ROLLBACK");
        } else {
            const auto name = savepoint_name(level_);
            // ROLLBACK TO undoes the inner work but leaves the savepoint open, so RELEASE removes
            // it and the outer transaction carries on.
            db_.execute("ROLLBACK TO " + name + "; RELEASE " + name);
        }
    } catch (const DatabaseError&) {
        // SQLite has already rolled the transaction back itself after some failures (a full disk,
        // an interrupted statement); nothing is left to undo.
    }
}

Database::Database(std::filesystem::path file)
    : file_(std::move(file)), generation_(next_generation.fetch_add(1)) {}

Connection& Database::connection() {
    // Keyed by a generation number rather than the address, so a new Database at a reused address
    // never picks up a connection to a previous file. Connections close when their thread ends.
    thread_local std::unordered_map<std::uint64_t, std::unique_ptr<Connection>> connections;
    auto& slot = connections[generation_];
    if (!slot) slot = std::make_unique<Connection>(file_);
    return *slot;
}

}  // namespace veyrak::standin
