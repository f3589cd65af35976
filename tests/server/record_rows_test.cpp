// A record's columns written as a tree and as text give the same JSON, and the hand-made ISO 8601
// stamps are the general formatter's.
#include "server/store/database.h"
#include "server/store/record_rows.h"
#include "server/store/record_values.h"
#include "toolkit/time/timestamp.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace server_tests::record_rows {
namespace {

using server::RecordColumn;

// Compares two pairs of writers that must agree. The first test stores two rows, reads them once
// through listText and once through recordJson, and expects the dumped tree to equal the text byte
// for byte. The second sets isoTimestamp against the toolkit's Timestamp, over picked edge values
// and then a long sweep.
TEST(RecordRows, TreeAndTextAgreeOnEveryKindOfValue)
{
    QTemporaryDir folder;
    server::Database database(folder.filePath(QStringLiteral("rows.db")));
    database.execute("CREATE TABLE t (a TEXT, b TEXT, c INTEGER, d INTEGER)");
    // Quotes, a backslash, control characters, DEL, a two-byte letter and a four-byte emoji:
    // escaping is where two JSON writers would most easily differ.
    const std::string awkward = std::string("quote \" back \\ tab \t line \n bell \x07 del \x7f caf\xc3\xa9 ") + "\xf0\x9f\x98\x80";
    server::Statement insert(database, "INSERT INTO t VALUES (?, ?, ?, ?), (NULL, '', NULL, -5)");
    insert.bind(1, awkward).bind(2, "plain").bind(3, std::int64_t(1709986800123)).bind(4, std::int64_t(42)).run();
    // The last number is the column's place in the SELECT lists below, counted from 0, while bind
    // counts from 1.
    constexpr RecordColumn columns[] = {
        {"a", RecordColumn::Text, 0},
        {"b", RecordColumn::RequiredText, 1},
        {"c", RecordColumn::Time, 2},
        {"d", RecordColumn::Integer, 3},
    };
    server::Statement rows(database, "SELECT a, b, c, d FROM t ORDER BY rowid");
    const std::string text = server::listText("rows", rows, columns);
    server::Statement again(database, "SELECT a, b, c, d FROM t ORDER BY rowid");
    toolkit::json::Json tree = toolkit::json::Json{{"rows", toolkit::json::Json::array()}};
    while (again.step())
        tree["rows"].push_back(server::recordJson(again, columns));
    EXPECT_EQ(text, toolkit::json::dump(tree)) << "the same text the tree's dump writes";
    EXPECT_EQ(tree["rows"][0]["c"], "2024-03-09T12:20:00.123Z");
    EXPECT_TRUE(tree["rows"][1]["a"].is_null());
    EXPECT_TRUE(tree["rows"][1]["c"].is_null());
}

TEST(RecordRows, HandMadeStampsAreTheGeneralFormattersOnes)
{
    // Before 1970 the count is negative: -1 is 1969-12-31T23:59:59.999Z, so a division that rounds
    // towards zero would land on the wrong day.
    for (const std::int64_t ms : {std::int64_t(0), std::int64_t(-1), std::int64_t(951782400000) /* 2000-02-29 */,
                                  std::int64_t(4102444799999), std::int64_t(1709986800123), std::int64_t(-86400001),
                                  std::int64_t(253402300799999) /* the last of 9999 */})
        EXPECT_EQ(server::isoTimestamp(ms),
                  toolkit::time::Timestamp::fromMicrosecondsSinceEpoch(ms * 1000, true).toIso8601().toStdString())
            << ms;
    // The step is 37 days, 5 hours, 61 seconds and 7 ms, so every field of the stamp keeps
    // changing on the way to 2100.
    for (std::int64_t ms = 0; ms < 4102444800000; ms += std::int64_t(86400000) * 37 + 3600 * 1000 * 5 + 61 * 1000 + 7)
        ASSERT_EQ(server::isoTimestamp(ms),
                  toolkit::time::Timestamp::fromMicrosecondsSinceEpoch(ms * 1000, true).toIso8601().toStdString())
            << ms;
}

} // namespace
} // namespace server_tests::record_rows
