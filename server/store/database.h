#pragma once
// The server's SQLite store: one connection in WAL mode, guarded by a mutex because httplib
// answers requests on a thread pool. Every statement goes through Statement, so values are
// always bound, never pasted into SQL.

#include <QString>


#include <atomic>
#include <concepts>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

class DatabaseError final : public std::runtime_error {
public:
    DatabaseError(const std::string &message, int code)
        : std::runtime_error(message), m_code(code)
    {
    }
    // The SQLite result code (extended), e.g. for telling a constraint failure apart.
    [[nodiscard]] int code() const { return m_code; }
    [[nodiscard]] bool isConstraint() const;

private:
    int m_code;
};

class Database;

class Statement final {
public:
    Statement(Database &database, std::string_view sql);
    ~Statement();

    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Indexes start at 1, as in SQLite.
    template<std::integral T>
    Statement &bind(int index, T value)
    {
        return bindInteger(index, std::is_same_v<T, bool> ? (value ? 1 : 0) : std::int64_t(value));
    }
    Statement &bind(int index, std::string_view value);
    Statement &bind(int index, const std::string &value) { return bind(index, std::string_view(value)); }
    Statement &bind(int index, const char *value) { return bind(index, std::string_view(value)); }
    Statement &bind(int index, std::nullptr_t);
    Statement &bind(int index, const std::optional<std::string> &value);
    Statement &bind(int index, const std::optional<std::int64_t> &value);
    Statement &bind(int index, double value);
    Statement &bind(int index, const std::optional<double> &value);

    // True while a row is available; false when done.
    bool step();
    // Runs a statement that returns no rows.
    void run();
    void reset();

    [[nodiscard]] bool isNull(int column) const;
    [[nodiscard]] std::int64_t int64(int column) const;
    [[nodiscard]] bool boolean(int column) const { return int64(column) != 0; }
    [[nodiscard]] std::string text(int column) const;
    // The text where it lies, valid until the next step or reset.
    [[nodiscard]] std::string_view textView(int column) const;
    [[nodiscard]] std::optional<std::string> optionalText(int column) const;
    [[nodiscard]] std::optional<std::int64_t> optionalInt64(int column) const;
    [[nodiscard]] std::optional<double> optionalReal(int column) const;

private:
    Statement &bindInteger(int index, std::int64_t value);
    void check(int result, const char *what) const;

    Database &m_database;
    sqlite3 *m_db;
    std::string m_sql;
    sqlite3_stmt *m_statement = nullptr;
};

class Database final {
public:
    // Opens (creating when missing) the file, sets WAL, foreign keys and a busy timeout, and
    // applies pending migrations. Throws DatabaseError on failure.
    explicit Database(const QString &path);
    ~Database();

    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Runs fn as one transaction holding the connection, and returns once it is durable; rolls
    // back and rethrows when fn throws. Reads use it too, so they see one consistent state.
    // Transactions of other threads that wait for the connection meanwhile join the same
    // BEGIN IMMEDIATE ... COMMIT, each in a savepoint of its own (one fails alone), so that
    // concurrent writes share one commit; each returns after that commit, and a commit that fails
    // fails them all. Called inside another transaction on the same thread it becomes a
    // savepoint: its failure undoes only its own work, and nothing is durable before the
    // outermost one commits.
    template<typename Fn>
    auto transaction(Fn &&fn) -> decltype(fn())
    {
        using Result = decltype(fn());
        static_assert(!std::is_reference_v<Result>);
        if (m_owner.load() == std::this_thread::get_id()) {
            const std::lock_guard lock(m_mutex);
            const Level level = enter();
            try {
                if constexpr (std::is_void_v<Result>) {
                    fn();
                    leave(level);
                    return;
                } else {
                    auto result = fn();
                    leave(level);
                    return result;
                }
            } catch (...) {
                abandon(level);
                throw;
            }
        }
        if constexpr (std::is_void_v<Result>) {
            runOutermost([&] { fn(); });
        } else {
            std::optional<Result> result;
            runOutermost([&] { result.emplace(fn()); });
            return std::move(*result);
        }
    }

    // Inside a transaction: runs fn once the outermost transaction has committed, and drops it
    // when the level it was added in, or one around it, rolls back. Outside one: runs it now.
    void afterCommit(std::function<void()> fn);
    // Inside a transaction: runs fn when the level it was added in, or one around it, rolls back
    // (the undo of what it changed beside the store, such as a copy kept in memory), the latest
    // first; dropped once the outermost transaction has committed. Outside one: dropped.
    void onRollback(std::function<void()> fn);

    // Plain SQL without parameters (schema, pragmas); the caller holds the connection.
    void execute(std::string_view sql);
    [[nodiscard]] std::int64_t changes() const;

private:
    friend class Statement;
    // Prepared statements are kept for reuse, keyed by their SQL; the caller holds the mutex.
    sqlite3_stmt *takePrepared(const std::string &sql);
    void givePrepared(const std::string &sql, sqlite3_stmt *statement) noexcept;
    static constexpr std::size_t maximumPrepared = 256;
    void finalizePrepared() noexcept;

    // Copies the log into the database file on a second connection every half second, so that
    // no write waits for the copy and its flush to disk.
    void startCheckpoints(const QByteArray &file);
    void stopCheckpoints() noexcept;

    struct Level final {
        int depth;
        std::size_t pendingBefore; // m_afterCommit entries of the levels around this one
        std::size_t undoBefore;    // and m_onRollback entries
    };
    // A savepoint for one level of the thread's transaction (the outermost inside the shared
    // BEGIN); leave() releases it, abandon() rolls it back with its undo steps.
    Level enter();
    void leave(const Level &level);
    void abandon(const Level &level) noexcept;
    void rollback() noexcept;

    // The outermost transaction of a thread: joins the open shared transaction or begins one,
    // runs body in its savepoint, and commits unless another thread waits to join (then waits
    // for the commit whoever ends the shared transaction makes).
    void runOutermost(const std::function<void()> &body);
    // How a shared transaction ended, for the threads that wait for it.
    struct Shared final {
        bool ended = false;  // guarded by m_endedMutex
        bool failed = false; // guarded by m_endedMutex
    };
    // COMMIT of the shared transaction, then what waited for it; on failure everything is rolled
    // back. Tells the waiting threads either way.
    void endShared();
    // How many joined before a commit is made anyway, so that each waits a bounded time.
    static constexpr int mostJoined = 16;

    sqlite3 *m_db = nullptr;
    std::recursive_mutex m_mutex;
    // The thread whose outermost transaction runs now, inside the shared one.
    std::atomic<std::thread::id> m_owner{};
    // The thread running what waited for a commit, which must not wait for another.
    std::atomic<std::thread::id> m_ending{};
    // Threads waiting for the connection to begin an outermost transaction.
    std::atomic<int> m_queued{0};
    std::shared_ptr<Shared> m_open; // guarded by m_mutex: BEGIN made, COMMIT not yet
    int m_joined = 0;               // guarded by m_mutex: transactions in the open shared one
    std::mutex m_endedMutex;
    std::condition_variable m_endedWake;
    int m_depth = 0; // guarded by m_mutex: levels of the running thread's transaction
    std::vector<std::function<void()>> m_afterCommit; // guarded by m_mutex
    std::vector<std::function<void()>> m_onRollback; // guarded by m_mutex
    std::unordered_map<std::string, std::vector<sqlite3_stmt *>> m_prepared; // guarded by m_mutex
    std::size_t m_preparedCount = 0;

    sqlite3 *m_checkpointDb = nullptr;
    std::thread m_checkpointer;
    std::mutex m_checkpointMutex;
    std::condition_variable m_checkpointWake;
    bool m_checkpointStop = false;
};

// Whether the schema has the table, or the table the column; for code that reaches into the
// tables of other resources, which later schema steps may add.
[[nodiscard]] bool hasTable(Database &database, std::string_view table);
[[nodiscard]] bool hasColumn(Database &database, std::string_view table, std::string_view column);

} // namespace server
