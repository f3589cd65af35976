// The plain text the server derives from a note's block document, over the case table the
// client's own reader is held to.
#include "server/text/note_plain_text.h"
#include "toolkit/json/json.h"

#include <QFile>
#include <gtest/gtest.h>

namespace server_tests::note_text {
namespace {

using toolkit::json::Json;

Json caseTable()
{
    QFile file(QStringLiteral(VARNOSET_TEST_DATA_DIR "/note_plain_text.json"));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    return toolkit::json::tryParse(file.readAll()).value_or(Json(nullptr));
}

TEST(NotePlainText, EachBlockDocumentGivesTheTextOfTheTable)
{
    const Json table = caseTable();
    ASSERT_TRUE(table.is_object() && table["cases"].is_array()) << "unreadable case table";
    for (const Json &c : table["cases"]) {
        SCOPED_TRACE(c["name"].get<std::string>());
        EXPECT_EQ(server::documentPlainText(toolkit::json::dump(c["document"])),
                  std::optional<std::string>(c["text"].get<std::string>()));
    }
}

// Their plain text is the content the client sent, which the server keeps.
TEST(NotePlainText, ADeltaThatHoldsNoDocumentGivesNone)
{
    for (const char *delta : {R"([{"insert":"Agreed\n"}])", "not json", "5", R"({"ops":[]})",
                              R"({"document":[]})"}) {
        SCOPED_TRACE(delta);
        EXPECT_EQ(server::documentPlainText(delta), std::nullopt);
    }
}

} // namespace
} // namespace server_tests::note_text
