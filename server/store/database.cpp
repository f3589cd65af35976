/*
 * Wraps one SQLite connection so that threads take turns on it and share commits. A Statement
 * borrows a prepared handle from the Database's cache and hands it back when destroyed, so
 * Statements must be gone before their Database. An outermost transaction joins the open BEGIN or
 * starts one, runs in a savepoint, then leaves the commit to a queued thread or makes it in
 * endShared(); nested ones only add savepoints. Meanwhile a second connection copies the log from
 * its own thread.
 */
#include "server/store/database.h"

#include "server/store/migrations.h"
#include "server/store/search_tokenizer.h"

#include <QFile>

#include <sqlite3.h>

#include <chrono>
#include <utility>

namespace server {

namespace {

[[noreturn]] void fail(sqlite3 *db, int code, const char *what)
{
    const std::string detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    throw DatabaseError(std::string(what) + ": " + detail, db ? sqlite3_extended_errcode(db) : code);
}

} // namespace

bool DatabaseError::isConstraint() const
{
    // An extended code keeps its primary code in the low byte: a unique violation is 2067, and
    // 2067 & 0xff is 19, SQLITE_CONSTRAINT.
    return (m_code & 0xff) == SQLITE_CONSTRAINT;
}

Statement::Statement(Database &database, std::string_view sql)
    : m_database(database)
    , m_db(database.m_db)
    , m_sql(sql)
{
    // The handle leaves the cache while in use, so two live Statements with the same SQL never
    // share a cursor; the second prepares its own.
    m_statement = database.takePrepared(m_sql);
    if (m_statement)
        return;
    const int result = sqlite3_prepare_v3(m_db, sql.data(), int(sql.size()),
                                          SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr);
    if (result != SQLITE_OK)
        fail(m_db, result, "prepare");
}

Statement::~Statement()
{
    m_database.givePrepared(m_sql, m_statement);
}

void Statement::check(int result, const char *what) const
{
    if (result != SQLITE_OK)
        fail(m_db, result, what);
}

Statement &Statement::bindInteger(int index, std::int64_t value)
{
    check(sqlite3_bind_int64(m_statement, index, value), "bind");
    return *this;
}

Statement &Statement::bind(int index, std::string_view value)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's view may end before step(). A
    // view with a null data pointer binds NULL, not empty text.
    check(sqlite3_bind_text64(m_statement, index, value.data(), value.size(), SQLITE_TRANSIENT,
                              SQLITE_UTF8),
          "bind");
    return *this;
}

Statement &Statement::bind(int index, std::nullptr_t)
{
    check(sqlite3_bind_null(m_statement, index), "bind");
    return *this;
}

Statement &Statement::bind(int index, const std::optional<std::string> &value)
{
    return value ? bind(index, std::string_view(*value)) : bind(index, nullptr);
}

Statement &Statement::bind(int index, const std::optional<std::int64_t> &value)
{
    return value ? bindInteger(index, *value) : bind(index, nullptr);
}

Statement &Statement::bind(int index, double value)
{
    check(sqlite3_bind_double(m_statement, index, value), "bind");
    return *this;
}

Statement &Statement::bind(int index, const std::optional<double> &value)
{
    return value ? bind(index, *value) : bind(index, nullptr);
}

bool Statement::step()
{
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    fail(m_db, result, "step");
}

void Statement::run()
{
    while (step()) {
    }
}

void Statement::reset()
{
    // A reset alone keeps the bound values; once cleared, a parameter not bound again is NULL.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

std::int64_t Statement::int64(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

std::string Statement::text(int column) const
{
    // Text first, then its size: the first call may convert the value, and the size is that of the
    // converted text. NULL gives a null pointer and so an empty string.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    const int size = sqlite3_column_bytes(m_statement, column);
    return data ? std::string(data, std::size_t(size)) : std::string();
}

std::string_view Statement::textView(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    const int size = sqlite3_column_bytes(m_statement, column);
    return data ? std::string_view(data, std::size_t(size)) : std::string_view();
}

std::optional<std::string> Statement::optionalText(int column) const
{
    // Asked before the value is read, since a conversion leaves the column's type undefined.
    if (isNull(column))
        return std::nullopt;
    return text(column);
}

std::optional<std::int64_t> Statement::optionalInt64(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return int64(column);
}

std::optional<double> Statement::optionalReal(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return sqlite3_column_double(m_statement, column);
}

Database::Database(const QString &path)
{
    const QByteArray file = QFile::encodeName(path);
    const int result = sqlite3_open_v2(file.constData(), &m_db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                           | SQLITE_OPEN_FULLMUTEX,
                                       nullptr);
    if (result != SQLITE_OK) {
        const std::string detail = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(result);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DatabaseError("cannot open " + file.toStdString() + ": " + detail, result);
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, 5000);
    try {
        const std::lock_guard lock(m_mutex);
        execute("PRAGMA journal_mode=WAL");
        execute("PRAGMA foreign_keys=ON");
        execute("PRAGMA synchronous=NORMAL");
        // Before the migrations, which create FTS5 tables naming a custom tokenizer that this
        // connection must know.
        registerSearchTokenizer(m_db);
        applyMigrations(*this);
        startCheckpoints(file);
    } catch (...) {
        // The destructor does not run when a constructor throws. Cached handles go first, as
        // sqlite3_close refuses a connection that still has statements.
        finalizePrepared();
        sqlite3_close(m_db);
        m_db = nullptr;
        throw;
    }
}

void Database::startCheckpoints(const QByteArray &file)
{
    if (sqlite3_open_v2(file.constData(), &m_checkpointDb, SQLITE_OPEN_READWRITE, nullptr)
        != SQLITE_OK) {
        // Without it the main connection keeps copying the log itself, as SQLite does.
        sqlite3_close(m_checkpointDb);
        m_checkpointDb = nullptr;
        return;
    }
    sqlite3_busy_timeout(m_checkpointDb, 1000);
    try {
        registerSearchTokenizer(m_checkpointDb);
    } catch (const DatabaseError &) {
        // A checkpoint reads no index; the tokenizer is there only so the schema is whole.
    }
    // A connection takes up the log only when it first reads; until then its checkpoints copy
    // nothing and the log grows for as long as the server runs.
    sqlite3_exec(m_checkpointDb, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr);
    // Turned off only once the second connection is open; otherwise nothing would copy the log.
    execute("PRAGMA wal_autocheckpoint=0");
    m_checkpointer = std::thread([this] {
        std::unique_lock lock(m_checkpointMutex);
        while (!m_checkpointWake.wait_for(lock, std::chrono::milliseconds(500),
                                          [this] { return m_checkpointStop; })) {
            lock.unlock();
            // Passive: copies what no reader still needs and never blocks a writer.
            sqlite3_wal_checkpoint_v2(m_checkpointDb, nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                      nullptr, nullptr);
            lock.lock();
        }
    });
}

void Database::stopCheckpoints() noexcept
{
    if (m_checkpointer.joinable()) {
        {
            const std::lock_guard lock(m_checkpointMutex);
            m_checkpointStop = true;
        }
        m_checkpointWake.notify_all();
        m_checkpointer.join();
    }
    if (m_checkpointDb) {
        sqlite3_wal_checkpoint_v2(m_checkpointDb, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                  nullptr);
        sqlite3_close(m_checkpointDb);
        m_checkpointDb = nullptr;
    }
}

Database::~Database()
{
    // The second connection closes first, so that the main one is the last, whose close normally
    // copies the rest of the log.
    stopCheckpoints();
    finalizePrepared();
    sqlite3_close(m_db);
}

void Database::finalizePrepared() noexcept
{
    for (auto &[sql, statements] : m_prepared)
        for (sqlite3_stmt *statement : statements)
            sqlite3_finalize(statement);
    m_prepared.clear();
    m_preparedCount = 0;
}

sqlite3_stmt *Database::takePrepared(const std::string &sql)
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_prepared.find(sql);
    if (found == m_prepared.end() || found->second.empty())
        return nullptr;
    sqlite3_stmt *statement = found->second.back();
    found->second.pop_back();
    --m_preparedCount;
    return statement;
}

void Database::givePrepared(const std::string &sql, sqlite3_stmt *statement) noexcept
{
    if (!statement)
        return;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    const std::lock_guard lock(m_mutex);
    // Queries built with a varying number of placeholders would grow the cache without end.
    if (m_preparedCount >= maximumPrepared) {
        sqlite3_finalize(statement);
        return;
    }
    // Storing can run out of memory and this function is noexcept, so the handle is freed instead.
    try {
        m_prepared[sql].push_back(statement);
        ++m_preparedCount;
    } catch (...) {
        sqlite3_finalize(statement);
    }
}

void Database::execute(std::string_view sql)
{
    // sqlite3_exec needs a terminating zero, which a view need not have.
    const std::string text(sql);
    char *message = nullptr;
    const int result = sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, &message);
    if (result != SQLITE_OK) {
        const std::string detail = message ? message : sqlite3_errstr(result);
        sqlite3_free(message);
        throw DatabaseError(detail, sqlite3_extended_errcode(m_db));
    }
}

std::int64_t Database::changes() const
{
    return sqlite3_changes64(m_db);
}

namespace {

std::string savepointName(int depth)
{
    return "level" + std::to_string(depth);
}

} // namespace

Database::Level Database::enter()
{
    // Notes the callback lists' lengths for abandon() to cut back to. If an earlier joined
    // transaction left three commit callbacks, the next one starts with depth 0 and pendingBefore
    // 3: it reuses the released name level0, and its failure keeps those three.
    const Level level{m_depth, m_afterCommit.size(), m_onRollback.size()};
    execute("SAVEPOINT " + savepointName(level.depth));
    ++m_depth;
    return level;
}

void Database::leave(const Level &level)
{
    // Merges the work into the level around it; nothing is committed, because a BEGIN is open. The
    // callbacks stay listed and now fall with that outer level.
    execute("RELEASE " + savepointName(level.depth));
    m_depth = level.depth;
}

void Database::runOutermost(const std::function<void()> &body)
{
    // Counted before blocking on the mutex, so the running thread can see that somebody will take
    // over the commit.
    ++m_queued;
    std::unique_lock lock(m_mutex);
    --m_queued;
    if (!m_open) {
        // Takes the write lock at once, so no later write has to upgrade a read and fail as busy.
        execute("BEGIN IMMEDIATE");
        m_open = std::make_shared<Shared>();
        m_joined = 0;
    }
    // A copy, since endShared() clears m_open while waiting threads still need the result.
    const std::shared_ptr<Shared> shared = m_open;
    ++m_joined;
    m_owner = std::this_thread::get_id();
    std::exception_ptr failure;
    try {
        const Level level = enter();
        try {
            body();
            leave(level);
        } catch (...) {
            abandon(level);
            throw;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Cleared while the mutex is held, or it could wipe the next thread's id.
    m_owner = std::thread::id();
    // Another transaction is about to join: the commit is its to make, or the last one's.
    if (m_queued.load() > 0 && m_joined < mostJoined && m_ending.load() != std::this_thread::get_id()) {
        // With A running and B queued, m_joined is 1, so A unlocks and waits; B joins as 2, finds
        // nobody queued and commits for both. The sixteenth commits regardless. A thread running
        // endShared()'s callbacks never waits here: it still holds the recursive mutex further up
        // its stack, so nobody else could commit.
        lock.unlock();
        if (failure)
            std::rethrow_exception(failure);
        std::unique_lock ended(m_endedMutex);
        m_endedWake.wait(ended, [&] { return shared->ended; });
        if (shared->failed)
            throw DatabaseError("the write could not be committed", SQLITE_IOERR);
        return;
    }
    // Made even when this body failed, as earlier joined transactions may depend on it; a failed
    // commit is thrown in place of the body's own error.
    endShared();
    if (failure)
        std::rethrow_exception(failure);
}

void Database::endShared()
{
    // Cleared first, so that abandon() below rolls back the whole transaction rather than a
    // savepoint, and a callback's own transaction begins a new one. The caller holds m_mutex.
    const std::shared_ptr<Shared> shared = std::exchange(m_open, nullptr);
    std::exception_ptr failure;
    try {
        execute("COMMIT");
    } catch (...) {
        failure = std::current_exception();
        // Undoes every joined transaction's work beside the store too.
        abandon(Level{0, 0, 0});
    }
    m_onRollback.clear();
    std::vector<std::function<void()>> committed = std::exchange(m_afterCommit, {});
    if (!failure) {
        const std::thread::id before = m_ending.exchange(std::this_thread::get_id());
        for (const std::function<void()> &fn : committed) {
            // The write is durable now: a failed side effect must not report it as failed.
            try {
                fn();
            } catch (...) {
            }
        }
        // Restored, not cleared: a callback's own transaction comes through here too, and the
        // outer loop must stay marked.
        m_ending = before;
    }
    {
        const std::lock_guard ended(m_endedMutex);
        // Set after the callbacks, so a waiting thread returns once they have run.
        shared->ended = true;
        shared->failed = failure != nullptr;
    }
    m_endedWake.notify_all();
    if (failure)
        std::rethrow_exception(failure);
}

void Database::afterCommit(std::function<void()> fn)
{
    {
        const std::lock_guard lock(m_mutex);
        // The running thread holds the mutex for its whole body, so a depth above zero seen here
        // is this thread's own.
        if (m_depth > 0) {
            m_afterCommit.push_back(std::move(fn));
            return;
        }
    }
    fn();
}

void Database::onRollback(std::function<void()> fn)
{
    const std::lock_guard lock(m_mutex);
    if (m_depth > 0)
        m_onRollback.push_back(std::move(fn));
}

void Database::abandon(const Level &level) noexcept
{
    m_depth = level.depth;
    m_afterCommit.erase(m_afterCommit.begin() + std::ptrdiff_t(level.pendingBefore),
                        m_afterCommit.end());
    // With undoBefore 1 and three entries, entry 2 runs, then entry 1, and entry 0 stays. Each is
    // removed before it runs, so one that throws is not repeated.
    while (m_onRollback.size() > level.undoBefore) {
        const std::function<void()> step = std::move(m_onRollback.back());
        m_onRollback.pop_back();
        try {
            step();
        } catch (...) {
        }
    }
    if (!m_open) {
        rollback();
        return;
    }
    const std::string name = savepointName(level.depth);
    // ROLLBACK TO leaves the savepoint itself in place; the RELEASE takes it off.
    const std::string undo = "ROLLBACK TO " + name + "; RELEASE " + name;
    sqlite3_exec(m_db, undo.c_str(), nullptr, nullptr, nullptr);
}

void Database::rollback() noexcept
{
    // Some errors make SQLite roll back by itself; autocommit is then on again and a ROLLBACK
    // would fail.
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool hasTable(Database &database, std::string_view table)
{
    Statement query(database, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    query.bind(1, table);
    return query.step();
}

bool hasColumn(Database &database, std::string_view table, std::string_view column)
{
    Statement query(database, "SELECT 1 FROM pragma_table_info(?) WHERE name = ?");
    query.bind(1, table).bind(2, column);
    return query.step();
}

} // namespace server
