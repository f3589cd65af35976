// The server's store on its own: migrations, transactions and constraints.
#include "server/store/database.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <string>
#include <vector>

namespace server_tests {
namespace {

using server::Database;
using server::DatabaseError;
using server::Statement;

// Reads the first column of the first row, or -1 when the query gives no row, which keeps "no row"
// apart from a count of 0. It opens a transaction of its own, so called inside another one it
// would nest.
std::int64_t count(Database &database, const char *sql)
{
    return database.transaction([&] {
        Statement query(database, sql);
        return query.step() ? query.int64(0) : -1;
    });
}

TEST(Database, MigrationsRunOnceAndAreRecorded)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("varnoset.db");
    // Declared outside the block so that the count outlives the first connection, which closes at
    // the end of the block before the file is opened again.
    std::int64_t applied = 0;
    {
        Database first(path);
        applied = count(first, "SELECT COUNT(*) FROM schema_migrations");
        EXPECT_GE(applied, 1);
        EXPECT_EQ(count(first, "SELECT MIN(version) FROM schema_migrations"), 1);
        // With a minimum of 1, a maximum equal to the number of rows rules out gaps between
        // distinct versions: 1, 2, 3 gives 3 and 3, while 1, 2, 4 would give a maximum of 4 for 3
        // rows.
        EXPECT_EQ(count(first, "SELECT MAX(version) FROM schema_migrations"), applied)
            << "steps are numbered without gaps";
    }
    Database reopened(path);
    // An unchanged count shows that opening an existing store records no step a second time.
    EXPECT_EQ(count(reopened, "SELECT COUNT(*) FROM schema_migrations"), applied);
    EXPECT_EQ(count(reopened, "SELECT COUNT(*) FROM users"), 0);
    const std::string mode = reopened.transaction([&] {
        Statement query(reopened, "PRAGMA journal_mode");
        query.step();
        return query.text(0);
    });
    // In this mode commits go to a separate log first, which is why the next test has to wait for
    // the main file to grow.
    EXPECT_EQ(mode, "wal");
}

TEST(Database, CopiesTheLogIntoTheFileWhileOpen)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("varnoset.db");
    Database database(path);
    // Measured after the store is open, so that the growth looked for below comes on top of what
    // creating the tables has already put in the file.
    const qint64 before = QFileInfo(path).size();
    database.transaction([&] {
        Statement insert(database, "INSERT INTO users (id, email, display_name, created_at, "
                                   "updated_at) VALUES (?, ?, ?, 0, 0)");
        // 500 rows with names of 500 characters are about 250,000 bytes of names alone, too much
        // to vanish in the free space of existing pages.
        for (int i = 0; i < 500; ++i) {
            const std::string id = "u" + std::to_string(i);
            insert.bind(1, id).bind(2, id + "@example.com").bind(3, std::string(500, 'n')).run();
            // SQLite refuses new bindings on a statement that has been stepped and not reset, so
            // the one prepared insert needs this before its next round.
            insert.reset();
        }
    });
    // Nothing but the store's own checkpoints, every half second, writes the file.
    QDeadlineTimer deadline(5000);
    // The connection stays open during the wait, because closing the last one would also copy the
    // log and hide a missing checkpoint. Five seconds leave room for about ten half-second rounds,
    // and the loop ends early once the file has grown.
    while (QFileInfo(path).size() <= before && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_GT(QFileInfo(path).size(), before);
}

TEST(Database, TransactionRollsBackWhenItsBodyThrows)
{
    QTemporaryDir folder;
    Database database(folder.filePath("varnoset.db"));
    const auto insertUser = [&](const char *id, const char *email) {
        Statement insert(database, "INSERT INTO users (id, email, display_name, created_at, "
                                   "updated_at) VALUES (?, ?, ?, 0, 0)");
        insert.bind(1, id).bind(2, email).bind(3, "Name").run();
    };
    // The body's own exception must come out with its type unchanged, and the insert made before
    // it must be gone.
    EXPECT_THROW(database.transaction([&] {
        insertUser("u1", "a@example.com");
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(count(database, "SELECT COUNT(*) FROM users"), 0);

    // A constraint failure is reported as one, and undoes the whole transaction.
    try {
        // The first insert is valid by itself and the second repeats its e-mail, so a count of 0
        // afterwards proves that the good row went with the bad one.
        database.transaction([&] {
            insertUser("u2", "b@example.com");
            insertUser("u3", "b@example.com");
        });
        ADD_FAILURE() << "no error for a duplicate e-mail";
    } catch (const DatabaseError &error) {
        // A plain try block is used because the caught error itself is inspected, not just its
        // type.
        EXPECT_TRUE(error.isConstraint()) << error.what();
    }
    EXPECT_EQ(count(database, "SELECT COUNT(*) FROM users"), 0);
}

TEST(Database, ANestedTransactionIsUndoneAloneAndCommitsWithTheOuterOne)
{
    QTemporaryDir folder;
    Database database(folder.filePath("varnoset.db"));
    const auto insertUser = [&](const char *id, const char *email) {
        Statement insert(database, "INSERT INTO users (id, email, display_name, created_at, "
                                   "updated_at) VALUES (?, ?, ?, 0, 0)");
        insert.bind(1, id).bind(2, email).bind(3, "Name").run();
    };
    // The inner exception is caught by EXPECT_THROW within the outer body, so the outer
    // transaction carries on and can still commit.
    database.transaction([&] {
        insertUser("u1", "a@example.com");
        EXPECT_THROW(database.transaction([&] {
            insertUser("u2", "b@example.com");
            throw std::runtime_error("inner");
        }),
                     std::runtime_error);
        // Opens a second nested level after the first was rolled back. Together with u1 this
        // leaves two users, u1 and u3.
        database.transaction([&] { insertUser("u3", "c@example.com"); });
    });
    EXPECT_EQ(count(database, "SELECT COUNT(*) FROM users"), 2);
    EXPECT_EQ(count(database, "SELECT COUNT(*) FROM users WHERE id = 'u2'"), 0);

    // The outer failure takes the inner work along, and the store is usable afterwards.
    EXPECT_THROW(database.transaction([&] {
        // This level ends normally, but its row is only as permanent as the outer transaction,
        // whose exception removes it, so the count stays at 2.
        database.transaction([&] { insertUser("u4", "d@example.com"); });
        throw std::runtime_error("outer");
    }),
                 std::runtime_error);
    EXPECT_EQ(count(database, "SELECT COUNT(*) FROM users"), 2);
    // A failed rollback would leave a transaction open or the connection unusable, and this write
    // would not bring the count to 3.
    database.transaction([&] { insertUser("u5", "e@example.com"); });
    EXPECT_EQ(count(database, "SELECT COUNT(*) FROM users"), 3);
}

// What waits for the commit (the realtime wake-up of a write) runs only once the outermost
// transaction is durable, and never for work that was rolled back.
TEST(Database, AfterCommitWaitsForTheOutermostCommitAndIsDroppedOnRollback)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("varnoset.db");
    Database database(path);
    // A second connection sees only committed rows, so it can tell whether a callback runs before
    // or after the commit.
    Database other(path);
    std::vector<std::string> ran;
    // Each callback notes whether the other connection sees the user the write added.
    const auto note = [&](std::string name) {
        // The name is captured by value because the callback runs after note has returned and its
        // parameter is gone. The other captures belong to the test and outlive the callback.
        return [&, name] {
            const bool seen = count(other, "SELECT COUNT(*) FROM users") > 0;
            ran.push_back(name + (seen ? " seen" : " unseen"));
        };
    };
    const auto insertUser = [&](const char *id) {
        Statement insert(database, "INSERT INTO users (id, email, display_name, created_at, "
                                   "updated_at) VALUES (?, ?, 'Name', 0, 0)");
        insert.bind(1, id).bind(2, std::string(id) + "@example.com").run();
    };

    database.transaction([&] {
        insertUser("u1");
        database.afterCommit(note("outer"));
        // Ending the nested level must not run its callback: it passes to the outer transaction,
        // and ran is still empty at the check below.
        database.transaction([&] { database.afterCommit(note("released")); });
        EXPECT_THROW(database.transaction([&] {
            database.afterCommit(note("undone"));
            throw std::runtime_error("inner");
        }),
                     std::runtime_error);
        EXPECT_TRUE(ran.empty()) << "ran before the commit";
    });
    // The surviving callbacks run in the order they were registered. The one named "undone" was
    // dropped with its level although the outer transaction committed.
    EXPECT_EQ(ran, (std::vector<std::string>{"outer seen", "released seen"}));

    ran.clear();
    EXPECT_THROW(database.transaction([&] {
        database.transaction([&] { database.afterCommit(note("inside a rolled back one")); });
        throw std::runtime_error("outer");
    }),
                 std::runtime_error);
    // An empty transaction that commits: a callback wrongly kept from the rollback above would run
    // here.
    database.transaction([] {});
    // The message is evaluated only when the check fails, and then ran has a first element.
    EXPECT_TRUE(ran.empty()) << ran.front();

    // Outside a transaction there is nothing to wait for.
    database.afterCommit(note("at once"));
    // The callback has run by the time afterCommit returns. It notes "seen" because u1 was
    // committed by the first transaction of this test.
    EXPECT_EQ(ran, std::vector<std::string>{"at once seen"});
}

TEST(Database, OnRollbackUndoesOnlyWhatTheRolledBackLevelsDidLatestFirst)
{
    QTemporaryDir folder;
    Database database(folder.filePath("varnoset.db"));
    std::vector<std::string> undone;
    // The name is copied into the callback, since the rollback happens after this lambda has
    // returned.
    const auto undo = [&](std::string name) { database.onRollback([&, name] { undone.push_back(name); }); };

    database.transaction([&] {
        undo("kept by the commit");
        // A level that ends normally hands its undo step to the level around it, where it runs
        // only if that one rolls back.
        database.transaction([&] { undo("released, then committed"); });
        EXPECT_THROW(database.transaction([&] {
            undo("inner 1");
            undo("inner 2");
            throw std::runtime_error("inner");
        }),
                     std::runtime_error);
        // Checked while the outer transaction is still open: the undo steps run as their own level
        // rolls back, newest first, and leave the two registered outside that level alone.
        EXPECT_EQ(undone, (std::vector<std::string>{"inner 2", "inner 1"}));
    });
    EXPECT_EQ(undone.size(), 2u) << "a commit runs none";

    undone.clear();
    EXPECT_THROW(database.transaction([&] {
        undo("outer");
        database.transaction([&] { undo("released into the outer"); });
        throw std::runtime_error("outer");
    }),
                 std::runtime_error);
    // The nested step was registered after "outer", so it runs first even though its own level had
    // ended normally.
    EXPECT_EQ(undone, (std::vector<std::string>{"released into the outer", "outer"}));

    undone.clear();
    // With no transaction open there is nothing to undo. The failing transaction that follows
    // would expose a step that had been kept.
    undo("outside a transaction");
    EXPECT_THROW(database.transaction([] { throw std::runtime_error("later"); }), std::runtime_error);
    EXPECT_TRUE(undone.empty()) << "dropped, not kept for a later rollback";
}

// Writes that wait for the connection join the running one's commit: each still succeeds or
// fails alone, and each returns only once its work is durable.
TEST(Database, TransactionsThatWaitJoinOneCommitAndFailAlone)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("varnoset.db");
    Database database(path);
    Database other(path);
    const auto insertUser = [&](const char *id) {
        Statement insert(database, "INSERT INTO users (id, email, display_name, created_at, "
                                   "updated_at) VALUES (?, ?, 'Name', 0, 0)");
        insert.bind(1, id).bind(2, std::string(id) + "@example.com").run();
    };
    // Both flags are atomic because threads set and read them without a lock: inside says that the
    // first transaction is running, joinedRan that the body of the second has run.
    std::atomic<bool> inside{false};
    std::atomic<bool> joinedRan{false};
    std::vector<std::string> committed;
    std::thread first([&] {
        database.transaction([&] {
            insertUser("u1");
            database.afterCommit([&] { committed.push_back("u1"); });
            inside = true;
            // Long enough for both others to wait for the connection.
            QThread::msleep(150);
        });
        // The first call may return only after the shared commit, so the joined body must have run
        // by then although it began waiting later.
        EXPECT_TRUE(joinedRan) << "returned before the commit it shares";
        // The second connection must see both rows at this point, which it could not do before the
        // commit.
        EXPECT_EQ(count(other, "SELECT COUNT(*) FROM users WHERE id IN ('u1', 'u2')"), 2)
            << "returned before its work was durable";
    });
    // The other two threads start only once the first body holds the connection, otherwise one of
    // them could get in first and there would be nothing to join.
    while (!inside)
        QThread::msleep(1);
    std::thread joined([&] {
        database.transaction([&] {
            insertUser("u2");
            database.afterCommit([&] { committed.push_back("u2"); });
            joinedRan = true;
        });
    });
    // This body shares the group with the others, but its exception must reach its own caller
    // alone and take only u3 and its callback along.
    std::thread failing([&] {
        EXPECT_THROW(database.transaction([&] {
            insertUser("u3");
            database.afterCommit([&] { committed.push_back("u3"); });
            throw std::runtime_error("refused");
        }),
                     std::runtime_error);
    });
    first.join();
    joined.join();
    failing.join();
    EXPECT_EQ(count(other, "SELECT COUNT(*) FROM users WHERE id = 'u3'"), 0);
    // Sorted because the test makes no claim about the order of the callbacks, only about which
    // ones ran.
    std::sort(committed.begin(), committed.end());
    EXPECT_EQ(committed, (std::vector<std::string>{"u1", "u2"}));
}

TEST(Database, ForeignKeysAreEnforcedAndCascade)
{
    QTemporaryDir folder;
    Database database(folder.filePath("varnoset.db"));
    const auto addSession = [&](const char *id, const char *userId) {
        // The id doubles as the token hash, which gives each session a different one without
        // another parameter.
        Statement insert(database, "INSERT INTO sessions (id, user_id, token_hash, created_at, "
                                   "expires_at) VALUES (?, ?, ?, 0, 1)");
        insert.bind(1, id).bind(2, userId).bind(3, id).run();
    };
    // SQLite leaves foreign keys unchecked unless a connection turns them on, so this refusal
    // shows that the store does.
    EXPECT_THROW(database.transaction([&] { addSession("s0", "nobody"); }), DatabaseError);
    database.transaction([&] {
        Statement insert(database, "INSERT INTO users (id, email, display_name, created_at, "
                                   "updated_at) VALUES ('u1', 'a@example.com', 'A', 0, 0)");
        // The user has to be inserted before the session that refers to it.
        insert.run();
        addSession("s1", "u1");
    });
    EXPECT_EQ(count(database, "SELECT COUNT(*) FROM sessions"), 1);
    // Only the user is deleted here, so the session can disappear only through the cascade.
    database.transaction([&] { Statement(database, "DELETE FROM users WHERE id = 'u1'").run(); });
    EXPECT_EQ(count(database, "SELECT COUNT(*) FROM sessions"), 0);
}

TEST(Database, NullAndTextBindRoundTrip)
{
    QTemporaryDir folder;
    Database database(folder.filePath("varnoset.db"));
    database.transaction([&] {
        Statement query(database, "SELECT ?, ?, ?");
        // Parameters are numbered from 1 and result columns from 0, so bind(1) is read back as
        // column 0. The quote and semicolon in the second value must come back as plain text,
        // which shows that it never became part of the SQL.
        query.bind(1, std::optional<std::string>()).bind(2, std::string("it's; DROP TABLE users"))
            .bind(3, std::optional<std::int64_t>(7));
        // A failed ASSERT returns from the enclosing function, here the lambda, which therefore
        // must not return a value.
        ASSERT_TRUE(query.step());
        EXPECT_TRUE(query.isNull(0));
        EXPECT_EQ(query.optionalText(0), std::nullopt);
        EXPECT_EQ(query.text(1), "it's; DROP TABLE users");
        EXPECT_EQ(query.optionalInt64(2), 7);
    });
}

} // namespace
} // namespace server_tests
