// The titles a user's texts can name, kept in memory: read once from the search index, then kept
// up by the index's own upkeep inside each write, rollbacks included, so no write re-reads them.
#include "server/links/title_index.h"
#include "server/search/search_indexer.h"
#include "server/store/database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace server_tests {
namespace {

using server::Database;
using server::Statement;

constexpr const char *kUser = "5d0c1e2a-0000-4000-8000-000000000001";
constexpr const char *kTask = "5d0c1e2a-0000-4000-8000-0000000000a1";
constexpr const char *kOther = "5d0c1e2a-0000-4000-8000-0000000000a2";

// Rows go in as plain SQL and the index is told separately, so a test controls both steps. Writes
// need a transaction opened by the caller, while named opens its own and so sees what the last
// finished transaction left.
class TitleIndexTest : public ::testing::Test {
protected:
    TitleIndexTest()
        : m_database(m_folder.filePath("varnoset.db"))
    {
        m_database.transaction([&] {
            Statement user(m_database, "INSERT INTO users (id, email, display_name, created_at, updated_at) "
                                       "VALUES (?, 'ann@example.com', 'Ann', 1, 1)");
            user.bind(1, kUser).run();
            for (const auto &[id, title] : {std::pair{kTask, "Launch plan"}, std::pair{kOther, "Ops"}}) {
                Statement task(m_database, "INSERT INTO tasks (user_id, id, title, created_at, updated_at) "
                                           "VALUES (?, ?, ?, 1, 1)");
                task.bind(1, kUser).bind(2, id).bind(3, title).run();
            }
        });
        (void)server::searchIndexer().rebuild(m_database);
    }

    // The ids of the tasks the text names.
    std::vector<std::string> named(const std::string &text)
    {
        // Kind and id are copied into new strings while the transaction is open, so the returned
        // list does not depend on the index's own storage.
        return m_database.transaction([&] {
            std::vector<std::string> ids;
            server::titleIndexOf(m_database, kUser).eachNamed({text}, [&](const server::TitleIndex::Named &item) {
                ids.push_back(std::string(item.kind) + ":" + std::string(item.entityId));
                return true;
            });
            return ids;
        });
    }

    // A rename as a task write makes it: the row, then the index's upkeep.
    void rename(const char *id, const std::string &title)
    {
        // No transaction is opened here: the caller's must cover both the row and the upkeep, so
        // that they commit or roll back together. The row is updated first because the upkeep call
        // passes only the table and id, not the new title.
        Statement update(m_database, "UPDATE tasks SET title = ? WHERE user_id = ? AND id = ?");
        update.bind(1, title).bind(2, kUser).bind(3, id).run();
        server::searchIndexer().changed(m_database, kUser, "tasks", id);
    }
    void remove(const char *id)
    {
        Statement remove(m_database, "DELETE FROM tasks WHERE user_id = ? AND id = ?");
        remove.bind(1, kUser).bind(2, id).run();
        server::searchIndexer().removed(m_database, kUser, "tasks", id);
    }
    template<typename Fn>
    void refused(Fn &&fn)
    {
        // The throw comes after fn has finished, so the row and the index have both been changed
        // by the time the rollback starts. The check also needs the transaction to pass the
        // exception on to its caller.
        EXPECT_THROW(m_database.transaction([&] {
            fn();
            throw std::runtime_error("refused");
        }),
                     std::runtime_error);
    }

    // Declared before the database because its path is used to open it. Members are destroyed in
    // reverse order, so the database goes before its folder is deleted.
    QTemporaryDir m_folder;
    Database m_database;
};

// Same "kind:id" form that named builds. The kind is "task", while the indexer calls use the table
// name "tasks".
const std::string kTaskName = std::string("task:") + kTask;

TEST_F(TitleIndexTest, FollowsEveryWriteOfTheIndexAndEveryRollback)
{
    using Ids = std::vector<std::string>;
    // The stored title is "Launch plan": the text differs in case and has two spaces between the
    // words, and must still match.
    EXPECT_EQ(named("We went over the LAUNCH  plan."), Ids{kTaskName});
    EXPECT_EQ(named("Ops first"), Ids{}) << "a title under four characters names nothing";

    m_database.transaction([&] { rename(kTask, "Harvest festival"); });
    EXPECT_EQ(named("the launch plan"), Ids{});
    EXPECT_EQ(named("the harvest festival"), Ids{kTaskName});

    refused([&] { rename(kTask, "Winter sale"); });
    EXPECT_EQ(named("the winter sale"), Ids{}) << "a refused rename leaves no title behind";
    EXPECT_EQ(named("the harvest festival"), Ids{kTaskName}) << "and takes none away";

    refused([&] { remove(kTask); });
    EXPECT_EQ(named("the harvest festival"), Ids{kTaskName}) << "a refused removal keeps the title";

    m_database.transaction([&] {
        rename(kTask, "Spring cleaning");
        // The inner exception is caught inside the outer lambda, which then returns normally. The
        // outer transaction therefore commits with "Spring cleaning", the title set before the
        // inner one began.
        EXPECT_THROW(m_database.transaction([&] {
            rename(kTask, "Autumn leaves");
            throw std::runtime_error("inner");
        }),
                     std::runtime_error);
    });
    EXPECT_EQ(named("spring cleaning, autumn leaves"), Ids{kTaskName})
        << "only the rolled back savepoint's rename is undone";

    m_database.transaction([&] { remove(kTask); });
    EXPECT_EQ(named("spring cleaning"), Ids{});

    m_database.transaction([&] {
        // Inserted without calling the indexer, so the rebuild below has to pick the title up.
        // Reusing the removed task's id keeps the expected key the same.
        Statement task(m_database, "INSERT INTO tasks (user_id, id, title, created_at, updated_at) "
                                   "VALUES (?, ?, 'Spring cleaning', 2, 2)");
        task.bind(1, kUser).bind(2, kTask).run();
    });
    (void)server::searchIndexer().rebuild(m_database);
    EXPECT_EQ(named("spring cleaning"), Ids{kTaskName}) << "a rebuild reads the titles again";
}

} // namespace
} // namespace server_tests
