// RAII wrappers over SQLite: one connection per thread, prepared statements, and the transaction
// helper.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace veyrak::standin {

class DatabaseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Statement {
  public:
    Statement(sqlite3* connection, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds parameters by position (1-based); returns *this so that calls chain.
    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, const std::string& text) {
        return bind(index, std::string_view(text));
    }
    Statement& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
    Statement& bind(int index, std::int64_t number);
    Statement& bind(int index, std::nullopt_t);
    Statement& bind(int index, const std::optional<std::string>& text);
    // Named apart from bind: an int argument would fit an overload for double as well as one for
    // std::int64_t.
    Statement& bind_real(int index, double number);

    // Advances to the next row; false when there is none left.
    bool step();
    // Runs a statement that returns no rows.
    void run();

    std::string text(int column) const;
    std::optional<std::string> optional_text(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    bool is_null(int column) const;

  private:
    sqlite3* connection_;
    sqlite3_stmt* statement_ = nullptr;
};

class Connection {
  public:
    explicit Connection(const std::filesystem::path& file);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Statement prepare(std::string_view sql) { return Statement(handle_, sql); }
    // Runs one or more statements without parameters (migrations, pragmas).
    void execute(std::string_view sql);
    // Rows changed by the last INSERT, UPDATE or DELETE on this connection.
    int changes() const;

  private:
    friend class Transaction;

    sqlite3* handle_ = nullptr;
    int open_transactions_ = 0;
};

// One level of Database::immediate. The outermost level is BEGIN IMMEDIATE … COMMIT; an inner one
// is a savepoint, so an inner failure rolls back only its own part and the outer level decides.
class Transaction {
  public:
    explicit Transaction(Connection& db);
    // Rolls back unless commit() succeeded.
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

  private:
    Connection& db_;
    int level_;
    bool finished_ = false;
};

// The database file of a data folder. Each thread gets its own connection on first use, so readers
// never queue behind one another; writers are serialised by SQLite in WAL mode with a busy timeout.
class Database {
  public:
    explicit Database(std::filesystem::path file);

    Connection& connection();

    // Runs `work` inside BEGIN IMMEDIATE ... COMMIT, rolling back when it throws; called inside
    // another `immediate` on the same thread, it runs in a savepoint instead. Read-then-write
    // sequences must use this: a deferred transaction that later writes can fail with SQLITE_BUSY
    // despite the busy timeout.
    template <class Work>
    auto immediate(Work&& work) -> decltype(work(std::declval<Connection&>())) {
        auto& db = connection();
        Transaction transaction(db);
        if constexpr (std::is_void_v<decltype(work(db))>) {
            work(db);
            transaction.commit();
        } else {
            auto result = work(db);
            transaction.commit();
            return result;
        }
    }

    const std::filesystem::path& file() const { return file_; }

  private:
    std::filesystem::path file_;
    std::uint64_t generation_;
};

}  // namespace veyrak::standin
