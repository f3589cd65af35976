// The plain text of a stored note document, read from its parsed tree and straight from its
// stored text, over the case table the server's reader is held to; and stored texts whose keys
// come twice, which only the text shows.

#include "app/models/note_document_text.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using toolkit::json::Json;

TEST(NoteDocumentText, BothReadingsGiveTheTextOfTheSharedTable)
{
    QFile file(QStringLiteral(VARNOSET_SOURCE_DIR "/tests/data/note_plain_text.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::optional<Json> table = toolkit::json::tryParse(file.readAll());
    ASSERT_TRUE(table && (*table)["cases"].is_array()) << "unreadable case table";
    for (const Json &c : (*table)["cases"]) {
        SCOPED_TRACE(c["name"].get<std::string>());
        const QString expected = QString::fromStdString(c["text"].get<std::string>());
        EXPECT_EQ(models::noteDocumentPlainText(c["document"]), expected);
        EXPECT_EQ(models::storedDocumentPlainText(toolkit::json::dump(c["document"])), expected);
    }
}

TEST(NoteDocumentText, AKeyGivenTwiceCountsAsItsLastValue)
{
    const struct {
        const char *stored;
        std::optional<QString> text;
    } cases[] = {
        {R"({"document":{"children":[{"type":"paragraph","data":{"delta":[{"insert":"old"}]},)"
         R"("data":{"delta":[{"insert":"new"}]}}]}})",
         QStringLiteral("new")},
        {R"({"document":{"children":[{"type":"divider","type":"paragraph","data":{"delta":[{"insert":"A"}]}}]}})",
         QStringLiteral("A")},
        {R"({"document":{"children":[{"data":{"delta":[{"insert":"A"}],"delta":5}}]}})", QString()},
        {R"({"document":{"children":[{"data":{"delta":[{"insert":"x","insert":"y"}]}}]}})", QStringLiteral("y")},
        {R"({"document":{"children":[{"data":{"delta":[{"insert":"A"}]}}]},"document":{"children":[]}})", QString()},
        // A last element that is no block leaves the break after the block before it.
        {R"({"document":{"children":[{"data":{"delta":[{"insert":"A"}]}},null]}})", QStringLiteral("A\n")},
        {R"([{"insert":"A"}])", std::nullopt},
        {R"({"document":)", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(models::storedDocumentPlainText(c.stored), c.text);
        if (const std::optional<Json> tree = toolkit::json::tryParse(std::string_view(c.stored));
            tree && tree->is_object())
            EXPECT_EQ(models::noteDocumentPlainText(*tree), c.text.value_or(QString()));
    }
}

TEST(StoredDocumentPlainText, MentionsNamingTheirItemsStandAsLinksInTheFormTyped)
{
    const auto stored = [](const char *mention) {
        return std::string(R"({"document":{"children":[{"data":{"delta":[{"insert":"See "},)"
                           R"({"insert":"\uFFFC","attributes":{"mention":)")
             + mention + "}}]}}]}}";
    };
    const struct {
        const char *mention;
        const char *text;
    } cases[] = {
        {R"({"id":"p1","type":"person","name":"Ann"})", "See [@Ann](person:p1)"},
        {R"({"id":"p1","type":"person","name":"Ann","triggerType":"at"})", "See [@Ann](person:p1)"},
        {R"({"id":"n1","type":"note","name":"Plan","triggerType":"wikiLink"})", "See [[[Plan]]](note:n1)"},
        {R"({"id":"g1","type":"tag","name":"home","triggerType":"hash"})", "See [#home](tag:g1)"},
        // Without its item it stays a name.
        {R"({"type":"person","name":"Ann"})", "See @Ann"},
        {R"({"id":"p1","name":"Ann"})", "See @Ann"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mention);
        EXPECT_EQ(models::storedDocumentPlainText(stored(c.mention), true), QString::fromUtf8(c.text));
        // The plain text keeps the names only.
        EXPECT_FALSE(models::storedDocumentPlainText(stored(c.mention))->contains(u'('));
    }
}

} // namespace
